#pragma once
// The framework's font: a requested size (a pixel height or a preset index), a style and a face.
//
// Stand-in: the state that Graphics copies, pushes and scales. Measuring, the engine's dynamic
// fonts and the localised settings come with the fonts work.

#include <cstdint>

#include "core/String.h"

namespace tfw {

class Font {
public:
    static constexpr int32_t SIZE_SMALL = 0;
    static constexpr int32_t SIZE_MEDIUM = 1;
    static constexpr int32_t SIZE_LARGE = 2;
    static constexpr int32_t STYLE_PLAIN = 0;

    /// Back to the default: medium preset, plain, default face.
    static void Init(Font& font);
    /// Copies size, style and face of `from` into `to`.
    static void Copy(const Font& from, Font& to);
    /// `Copy` into a pooled stack entry.
    static void Set(Font& to, const Font& from) { Copy(from, to); }
    /// A pixel height, or a preset index when `preset` is set and the value is 0 to 2.
    static void SetSize(Font& font, int32_t size, bool preset);
    /// Re-derives the rendering height for a drawing scale in percent.
    static void AdjustFontSize(Font& font, float scale);
    static void UnlockLocalizeSetting() {}
    static void ClearLocalizeSettings() {}

    int32_t Size() const { return size_; }
    int32_t Style() const { return style_; }
    /// Pixel height at which text is rendered (the size at the last `AdjustFontSize`).
    int32_t PixelHeight() const { return pixelHeight_; }

private:
    int32_t size_ = SIZE_MEDIUM;
    bool preset_ = true;
    int32_t style_ = STYLE_PLAIN;
    String face_;
    int32_t pixelHeight_ = 24;
};

}  // namespace tfw
