#pragma once
// The framework's font: a requested size (a pixel height, or an index into three preset heights),
// a style and a face; from them the pixel height text is rendered at, and the engine text style
// that carries the engine font asset and measures rendered text.
//
// The class also owns the process-wide font choices: the font asset of the display language
// (chosen again when the language code changes), the global font scale and vertical offset that
// language packs set, and the switchable localised scaling that draws non-Japanese text at 83 %.
//
// Operations that touch the engine style run on the UI thread (they hand themselves over and
// wait when called elsewhere); the plain getters read fields from any thread.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/String.h"
#include "draw/GUIStyle.h"

namespace tfw {

class TextFormat;
namespace ui {
class Graphics;
}

class Font {
public:
    static constexpr int32_t SIZE_SMALL = 0;
    static constexpr int32_t SIZE_MEDIUM = 1;
    static constexpr int32_t SIZE_LARGE = 2;
    static constexpr int32_t STYLE_PLAIN = 0;
    static constexpr int32_t STYLE_BOLD = 1;
    static constexpr int32_t STYLE_ITALIC = 2;
    static constexpr int32_t FACE_SYSTEM = 0;
    static constexpr int32_t FACE_MONOSPACE = 1;
    static constexpr int32_t FACE_PROPORTIONAL = 2;
    /// Pixel heights of the three presets.
    static constexpr std::array<int32_t, 3> HEIGHT = {12, 24, 30};
    /// Engine font style of each style index (normal, bold, italic).
    static constexpr std::array<int32_t, 3> STYLE = {0, 1, 2};

    /// The small preset, plain, proportional face, at the global font scale.
    Font();
    /// A new engine style set from `source` (`Set`); the rendered height uses the global font scale
    /// in force now, not the source's.
    Font(const Font& source);
    /// Takes the other font's state and engine style over; the other is left disposed.
    Font(Font&& other) noexcept;
    Font& operator=(const Font&) = delete;
    ~Font();

    /// Back to the defaults of a new font (keeps the engine style, makes one when there is none).
    void Init();
    /// Asset (brought up to date), size with its preset flag and style of `source`; face, scale
    /// and font scale stay this font's own.
    void Set(const Font& source);
    /// Every field but the preset flag, and the engine style's asset, pixel size, style and colour.
    void Copy(const Font& source);
    /// Drops the engine style; widths then measure 0.
    void Dispose();
    bool IsDisposed() const { return guiStyle_ == nullptr; }

    /// A pixel height, or a preset index when `usePreset` and the size is 0 to 2; the rendered
    /// height is that times the font scale / 100, truncated.
    void SetSize(int32_t size, bool usePreset);
    int32_t GetSize() const { return size_; }
    /// The requested size in pixels: a preset's height for a preset index, before the font scale.
    static int32_t PixelSize(const Font& font) {
        const int32_t s = font.size_;
        return font.usePreset_ && s >= 0 && s < static_cast<int32_t>(HEIGHT.size()) ? HEIGHT[static_cast<size_t>(s)] : s;
    }
    /// The rendered pixel height.
    int32_t GetHeight() const { return usedSize_; }
    /// The nominal glyph width: half the height.
    float GetWidth() const { return static_cast<float>(usedSize_) * 0.5f; }
    bool IsUsePreset() const { return usePreset_; }
    /// Style 0 to 2; any other value throws IndexOutOfRangeException and changes nothing.
    void SetStyle(int32_t style);
    int32_t GetStyle() const { return style_; }
    int32_t GetFontStyle() const { return STYLE.at(static_cast<size_t>(style_)); }
    int32_t GetFace() const { return face_; }
    /// The drawing scale / 100 of the last `AdjustFontSize` (1 before).
    float GetScaleFactor() const { return scale_; }
    /// The global font scale the font was last sized with.
    int32_t GetFontScale() const { return fontScale_; }

    /// Takes a changed global font scale, then records the drawing scale (percent).
    void AdjustFontSize(float scaleRatio);
    /// When the global font scale changed since the last sizing: takes it and sizes again with the
    /// preset flag set.
    void UpdateFontScale();

    // ---- Global settings -----------------------------------------------------------------------

    /// Global font scale in percent: new fonts take it, existing ones at their next AdjustFontSize.
    static void SetScale(int32_t percent);
    static int32_t GetRequestScale() { return requestFontScale_; }
    /// Global vertical text offset at scale 100.
    static void SetOffset(float offset);
    /// The offset at this font's scale.
    float GetOffset() const;

    /// Localised scaling applies: the setting is on, not locked, the display is not Japanese and
    /// the font is above 5 px.
    bool IsNeedLocalizeScale() const;
    /// The size to draw at when localised: 83 % of the height.
    int32_t GetLocalizeScale() const;
    static void LockLocalizeSetting() { localizeSettingLock_ = true; }
    static void UnlockLocalizeSetting() { localizeSettingLock_ = false; }
    static bool IsLocalizeSettingLocked() { return localizeSettingLock_; }
    static void PushLocalizeSetting(bool enable);
    /// Nothing at depth 0.
    static void PopLocalizeSetting();
    static void ClearLocalizeSettings() { localizeSettingCount_ = 0; }
    /// The top of the stack, else the configuration's LOCALIZE_FONT_SCALE.
    static bool GetLocalizeSetting();

    // ---- Engine font ---------------------------------------------------------------------------

    /// `UpdateGUIFont`.
    FontAsset GetFont() const { return UpdateGUIFont(); }
    /// Replaces the style's asset by the language's default when a language change superseded
    /// it; returns the style's asset. Const: the style's asset follows the language.
    FontAsset UpdateGUIFont() const;
    /// The font asset of the current language code, chosen again when the code changed.
    static FontAsset GetDefaultGUIFont();
    /// The asset's name, "*" for none.
    static String GetFontKey(const FontAsset& font);
    /// The engine style; null after Dispose.
    const GUIStyle* GetGUIStyle() const { return guiStyle_.get(); }
    GUIStyle* GetGUIStyle() { return guiStyle_.get(); }

    /// How assets are loaded by path; the engine's resource loader unless replaced (tests record
    /// the candidates). An empty function puts the engine's back.
    using FontLoader = std::function<FontAsset(const String& path)>;
    static void SetFontLoader(FontLoader loader);
    /// The drawing scale of the application in percent (IApplication.GetScaleRatio without
    /// forcing); the application frame registers it, until then 100. Empty function: back to 100.
    static void SetScaleRatioQuery(std::function<float()> query);
    static float GetScaleRatio();

    // ---- Drawing and measuring -----------------------------------------------------------------

    /// Draws left-top with this font made current in `g` for the call.
    void Draw(ui::Graphics& g, const String& text, float x, float y);
    int32_t StringWidth(const String& text) { return StringWidth(nullptr, text); }
    float StringWidthF(const String& text) { return StringWidthF(nullptr, text); }
    /// Translated; marked-up text through the layout when automatic layout is on; else the
    /// engine width + 0.01, truncated.
    int32_t StringWidth(const TextFormat* lf, const String& text);
    /// The engine's width in logical pixels; 0 for a null text or a disposed font.
    float StringWidthF(const TextFormat* lf, const String& text);
    /// The engine's width of the text as it is: not translated, no mark-up, no localised size.
    float MeasureAsIs(const String& text);
    int32_t StringWidth2(const TextFormat* lf, const String& text);
    /// The marked-up text laid out on one line.
    float StringWidthF2(const TextFormat* lf, const String& text);

    /// Runs a task on the UI thread and waits (IApplication.RunOnUiThread with waiting).
    static void RunOnUiThread(const std::function<void()>& task);

    /// While set, StringWidthF does not translate (the layout measures translated text).
    static inline bool LT_DISABLE_TEXTLAYOUT = false;

    /// The process-wide font state back to its start (tests).
    static void ResetStatics();

private:
    void _init();
    static FontAsset _getDefaultGUIFont();
    float _stringWidthF(const TextFormat* lf, const String& text);

    int32_t size_ = 0;
    int32_t style_ = STYLE_PLAIN;
    int32_t face_ = FACE_PROPORTIONAL;
    int32_t usedSize_ = 0;
    bool usePreset_ = false;
    std::unique_ptr<GUIStyle> guiStyle_;
    float scale_ = 1;
    int32_t fontScale_ = 100;

    static inline FontAsset defaultGUIFont_;
    static inline String defaultGUIFontLanguage_;
    static inline std::vector<String> invalidFontNames_;
    static inline bool localizeSettingLock_ = false;
    static inline std::vector<bool> localizeSettingStack_;
    static inline int32_t localizeSettingCount_ = 0;
    static inline int32_t requestFontScale_ = 100;
    static inline float requestFontOffset_ = 0;
};

}  // namespace tfw
