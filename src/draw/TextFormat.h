#pragma once
// A small format string that overrides the size, position and anchor of a text draw:
// "size,x,y,anchor", each part optional ("16,+4,*2,33"; "-1,,,-1" changes nothing). A coordinate
// may start with an operation on the coordinate passed in: '+' add, '-' subtract, '*' multiply,
// '/' divide; without one it replaces it.

#include <array>
#include <cstdint>
#include <optional>

#include "core/String.h"

namespace tfw {

class TextFormat {
public:
    static constexpr int32_t OP_ABSOLUTE = 0;
    static constexpr int32_t OP_ADD = 1;
    static constexpr int32_t OP_SUBTRACT = 2;
    static constexpr int32_t OP_MULTIPLY = 3;
    static constexpr int32_t OP_DIVIDE = 4;
    /// {operation, value in tenths}.
    using Element = std::optional<std::array<int32_t, 2>>;

    /// Everything kept.
    TextFormat() = default;
    /// Reads a format string; null keeps everything. A part that is not a number throws
    /// FormatException.
    void Init(const String& format);
    /// The one shared instance, initialised with `format`; the next call overwrites it.
    static TextFormat& Create(const String& format);

    /// The font size, -1 to keep the current one.
    int32_t GetFont() const { return font_; }
    float GetX(float x) const { return GetXY(x, x_); }
    float GetY(float y) const { return GetXY(y, y_); }
    static float GetXY(float basis, const Element& element);
    /// The anchor with the format's horizontal and vertical groups put in place of its own.
    int32_t GetAnchor(int32_t anchor) const;

private:
    int32_t font_ = -1;
    Element x_;
    Element y_;
    int32_t anchor_ = -1;
};

}  // namespace tfw
