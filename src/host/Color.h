#pragma once
// The host's colours: packed RGBA8 pixels and float colours.

#include <cstdint>
#include <cstring>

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

/// The same bits, so the same fixed values whatever they are (NaNs too): quicker than four float
/// comparisons; where it tells equal floats apart (zeros of either sign) a caller takes its longer
/// way to the same bytes.
inline bool SameBits(const ColorF& a, const ColorF& b) {
    static_assert(sizeof(ColorF) == 16);
    uint64_t x[2], y[2];
    std::memcpy(x, &a, sizeof x);
    std::memcpy(y, &b, sizeof y);
    return ((x[0] ^ y[0]) | (x[1] ^ y[1])) == 0;
}

}  // namespace host
