#pragma once
// The engine's float colour: red, green, blue, alpha, each 0.0 to 1.0.

namespace tfw {

struct Color {
    float r = 0, g = 0, b = 0, a = 0;
    friend bool operator==(const Color&, const Color&) = default;

    static constexpr Color White() { return Color{1, 1, 1, 1}; }
};

}  // namespace tfw
