#pragma once
// The host's colours: packed RGBA8 pixels and float colours.

#include <cstdint>

namespace host {

/// One pixel: bytes r, g, b, a in that order in memory (not premultiplied).
struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    friend bool operator==(const Color32&, const Color32&) = default;
};
static_assert(sizeof(Color32) == 4, "pixels are packed RGBA8");

/// A float colour, each channel 0..1. Drawing clamps channels outside that range (NaN is 0).
struct ColorF {
    float r = 0, g = 0, b = 0, a = 0;
    friend bool operator==(const ColorF&, const ColorF&) = default;
    static constexpr ColorF White() { return {1, 1, 1, 1}; }
};

}  // namespace host
