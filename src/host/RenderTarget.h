#pragma once
// A CPU render target: the screen's framebuffer, and the surface of textures and render
// textures.
//
// Colour is RGBA8, stored row-major with the top row first and no padding between rows:
// pixel (x, y) is Pixels()[y * Width() + x], its bytes r, g, b, a in that order in memory.
// A target may also carry a float depth plane and an 8-bit stencil plane of the same size and
// layout (TargetPlanes). Depth is window depth: 0 is nearest, 1 farthest, and a clear sets 1;
// the rasteriser (Rasterizer.h) passes a fragment by default when its depth is <= the stored
// one. Stencil clears to 0.
//
// Drawing into a target goes through Rasterizer, ImmediateGL or ImmediateGui; the operations
// here only clear, fill (replace, no blending) and read.

#include <cstdint>
#include <span>
#include <vector>

#include "host/Color.h"
#include "host/Rect.h"

namespace host {

/// The planes a target carries besides colour.
struct TargetPlanes {
    bool depth = false;
    bool stencil = false;
    friend bool operator==(const TargetPlanes&, const TargetPlanes&) = default;
};

class RenderTarget {
  public:
    RenderTarget() = default;
    /// A target of the given size, every pixel transparent black. Sizes must be 0..16384.
    RenderTarget(int32_t width, int32_t height);
    /// The same with depth and/or stencil planes, cleared (depth 1, stencil 0).
    RenderTarget(int32_t width, int32_t height, TargetPlanes planes);

    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    /// Changes the size and keeps the planes; colour becomes transparent black, depth 1 and
    /// stencil 0.
    void Resize(int32_t width, int32_t height);

    TargetPlanes Planes() const { return {hasDepth_, hasStencil_}; }
    bool HasDepth() const { return hasDepth_; }
    bool HasStencil() const { return hasStencil_; }
    /// Adds or drops planes; a plane added is cleared, one kept keeps its contents.
    void SetPlanes(TargetPlanes planes);

    std::span<Color32> Pixels() { return pixels_; }
    std::span<const Color32> Pixels() const { return pixels_; }
    /// One row, top row 0. Throws HostError outside 0..Height()-1.
    std::span<Color32> Row(int32_t y);
    std::span<const Color32> Row(int32_t y) const;
    /// The pixel at (x, y), top-left origin. Throws HostError outside the target.
    Color32 At(int32_t x, int32_t y) const;
    /// Bytes per row (Width() * 4).
    size_t Stride() const { return static_cast<size_t>(width_) * sizeof(Color32); }

    /// The depth and stencil planes, laid out like the colour plane; empty when absent.
    std::span<float> Depth() { return depth_; }
    std::span<const float> Depth() const { return depth_; }
    std::span<uint8_t> Stencil() { return stencil_; }
    std::span<const uint8_t> Stencil() const { return stencil_; }
    /// Depth and stencil at (x, y), top-left origin. Throw HostError outside the target or
    /// when the plane is absent.
    float DepthAt(int32_t x, int32_t y) const;
    uint8_t StencilAt(int32_t x, int32_t y) const;

    /// Sets every colour pixel.
    void Clear(Color32 colour);
    /// Sets every depth value (when the plane exists).
    void ClearDepth(float depth = 1.0f);
    /// Sets every stencil value (when the plane exists).
    void ClearStencil(uint8_t value = 0);
    /// Sets the pixels of the rectangle (top-left origin) that lie inside the target;
    /// an empty or negative-sized rectangle changes nothing.
    void FillRect(const RectInt& rect, Color32 colour);
    /// The part of a rectangle that lies inside the target (width or height 0 when none).
    RectInt Clip(const RectInt& rect) const;

  private:
    size_t Index(int32_t x, int32_t y, const char* what) const;

    int32_t width_ = 0;
    int32_t height_ = 0;
    bool hasDepth_ = false;
    bool hasStencil_ = false;
    std::vector<Color32> pixels_;
    std::vector<float> depth_;
    std::vector<uint8_t> stencil_;
};

}  // namespace host
