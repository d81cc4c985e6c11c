#include "host/RenderTarget.h"

#include <algorithm>
#include <string>

#include "host/HostError.h"

namespace host {

namespace {
constexpr int32_t kMaxSide = 16384;
}

RenderTarget::RenderTarget(int32_t width, int32_t height) {
    Resize(width, height);
}

RenderTarget::RenderTarget(int32_t width, int32_t height, TargetPlanes planes)
    : hasDepth_(planes.depth), hasStencil_(planes.stencil) {
    Resize(width, height);
}

void RenderTarget::Resize(int32_t width, int32_t height) {
    if (width < 0 || height < 0 || width > kMaxSide || height > kMaxSide) {
        throw HostError("render target size out of range: " + std::to_string(width) + "x" +
                        std::to_string(height));
    }
    width_ = width;
    height_ = height;
    const size_t n = static_cast<size_t>(width) * static_cast<size_t>(height);
    pixels_.assign(n, Color32{});
    depth_.assign(hasDepth_ ? n : 0, 1.0f);
    stencil_.assign(hasStencil_ ? n : 0, uint8_t{0});
}

void RenderTarget::SetPlanes(TargetPlanes planes) {
    const size_t n = pixels_.size();
    if (planes.depth != hasDepth_) depth_.assign(planes.depth ? n : 0, 1.0f);
    if (planes.stencil != hasStencil_) stencil_.assign(planes.stencil ? n : 0, uint8_t{0});
    hasDepth_ = planes.depth;
    hasStencil_ = planes.stencil;
}

std::span<Color32> RenderTarget::Row(int32_t y) {
    if (y < 0 || y >= height_) throw HostError("row out of range: " + std::to_string(y));
    return std::span<Color32>(pixels_).subspan(static_cast<size_t>(y) * static_cast<size_t>(width_),
                                               static_cast<size_t>(width_));
}

std::span<const Color32> RenderTarget::Row(int32_t y) const {
    if (y < 0 || y >= height_) throw HostError("row out of range: " + std::to_string(y));
    return std::span<const Color32>(pixels_).subspan(static_cast<size_t>(y) * static_cast<size_t>(width_),
                                                     static_cast<size_t>(width_));
}

size_t RenderTarget::Index(int32_t x, int32_t y, const char* what) const {
    if (x < 0 || x >= width_ || y < 0 || y >= height_) {
        throw HostError(std::string(what) + " out of range: " + std::to_string(x) + "," + std::to_string(y));
    }
    return static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x);
}

Color32 RenderTarget::At(int32_t x, int32_t y) const {
    return pixels_[Index(x, y, "pixel")];
}

float RenderTarget::DepthAt(int32_t x, int32_t y) const {
    if (!hasDepth_) throw HostError("render target has no depth plane");
    return depth_[Index(x, y, "depth")];
}

uint8_t RenderTarget::StencilAt(int32_t x, int32_t y) const {
    if (!hasStencil_) throw HostError("render target has no stencil plane");
    return stencil_[Index(x, y, "stencil")];
}

void RenderTarget::Clear(Color32 colour) {
    std::fill(pixels_.begin(), pixels_.end(), colour);
}

void RenderTarget::ClearDepth(float depth) {
    std::fill(depth_.begin(), depth_.end(), depth);
}

void RenderTarget::ClearStencil(uint8_t value) {
    std::fill(stencil_.begin(), stencil_.end(), value);
}

RectInt RenderTarget::Clip(const RectInt& rect) const {
    // 64-bit edges: x + width may not fit in 32 bits.
    int64_t x0 = std::max<int64_t>(rect.x, 0);
    int64_t y0 = std::max<int64_t>(rect.y, 0);
    int64_t x1 = std::min<int64_t>(int64_t{rect.x} + rect.width, width_);
    int64_t y1 = std::min<int64_t>(int64_t{rect.y} + rect.height, height_);
    if (x1 <= x0 || y1 <= y0)
        return RectInt{static_cast<int32_t>(std::min<int64_t>(x0, width_)),
                       static_cast<int32_t>(std::min<int64_t>(y0, height_)), 0, 0};
    return RectInt{static_cast<int32_t>(x0), static_cast<int32_t>(y0), static_cast<int32_t>(x1 - x0),
                   static_cast<int32_t>(y1 - y0)};
}

void RenderTarget::FillRect(const RectInt& rect, Color32 colour) {
    RectInt c = Clip(rect);
    if (c.width == 0 || c.height == 0) return;
    for (int32_t y = c.y; y < c.y + c.height; ++y) {
        Color32* row = pixels_.data() + static_cast<size_t>(y) * static_cast<size_t>(width_);
        std::fill(row + c.x, row + c.x + c.width, colour);
    }
}

}  // namespace host
