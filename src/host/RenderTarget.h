#pragma once
// A CPU render target: the screen's framebuffer and, later, render textures.
//
// Colour is RGBA8, stored row-major with the top row first and no padding between rows:
// pixel (x, y) is Pixels()[y * Width() + x], its bytes r, g, b, a in that order in memory.
// The software rasteriser grows this type in place: a float depth plane and an 8-bit
// stencil plane of the same size (allocated on demand), triangles, textures and blend
// states. Today it can clear and fill rectangles, which always replace (no blending).

#include <cstdint>
#include <span>
#include <vector>

namespace host {

struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    friend bool operator==(const Color32&, const Color32&) = default;
};
static_assert(sizeof(Color32) == 4, "pixels are packed RGBA8");

struct RectInt {
    int32_t x = 0, y = 0, width = 0, height = 0;
};

class RenderTarget {
  public:
    RenderTarget() = default;
    /// A target of the given size, every pixel transparent black. Sizes must be 0..16384.
    RenderTarget(int32_t width, int32_t height);

    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    /// Changes the size; the contents become transparent black.
    void Resize(int32_t width, int32_t height);

    std::span<Color32> Pixels() { return pixels_; }
    std::span<const Color32> Pixels() const { return pixels_; }
    /// One row, top row 0. Throws HostError outside 0..Height()-1.
    std::span<Color32> Row(int32_t y);
    std::span<const Color32> Row(int32_t y) const;
    /// The pixel at (x, y), top-left origin. Throws HostError outside the target.
    Color32 At(int32_t x, int32_t y) const;
    /// Bytes per row (Width() * 4).
    size_t Stride() const { return static_cast<size_t>(width_) * sizeof(Color32); }

    /// Sets every colour pixel. (Depth and stencil clears join this when those planes exist.)
    void Clear(Color32 colour);
    /// Sets the pixels of the rectangle (top-left origin) that lie inside the target;
    /// an empty or negative-sized rectangle changes nothing.
    void FillRect(const RectInt& rect, Color32 colour);
    /// The part of a rectangle that lies inside the target (width or height 0 when none).
    RectInt Clip(const RectInt& rect) const;

  private:
    int32_t width_ = 0;
    int32_t height_ = 0;
    std::vector<Color32> pixels_;
};

}  // namespace host
