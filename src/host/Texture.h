#pragma once
// Textures: images the rasteriser samples, and render textures that are drawn into and then
// sampled.
//
// Texels are RGBA8 and stored like a RenderTarget's pixels: row-major, the top row first.
// Texture coordinates follow the GL convention: u = 0 is the left edge and u = 1 the right,
// v = 0 the bottom edge and v = 1 the top. Texel (column i, stored row j) covers
// u in [i / W, (i + 1) / W) and v in [(H - 1 - j) / H, (H - j) / H).
//
// Sampling today is nearest-texel whatever the filter says; the filter, the wrap mode and
// the format are kept for the image layer, which adds formats, filtering and row access
// from the bottom on top of this class.

#include <cstdint>
#include <span>

#include "host/RenderTarget.h"

namespace host {

/// Numbers are those the image layer hands to the engine.
enum class TextureFormat : int32_t { ARGB32 = 5 };
enum class FilterMode : int32_t { Point = 0, Bilinear = 1, Trilinear = 2 };
/// How coordinates outside 0..1 sample: the edge texel (Clamp) or the texture again (Repeat).
enum class WrapMode : int32_t { Repeat = 0, Clamp = 1 };

class Texture {
  public:
    /// A texture of the given size (0..16384 a side), every texel transparent black.
    Texture(int32_t width, int32_t height);
    virtual ~Texture();
    Texture(const Texture&) = default;
    Texture& operator=(const Texture&) = default;

    int32_t Width() const { return surface_.Width(); }
    int32_t Height() const { return surface_.Height(); }
    TextureFormat Format() const { return format_; }
    FilterMode Filter() const { return filter_; }
    void SetFilter(FilterMode filter) { filter_ = filter; }
    WrapMode Wrap() const { return wrap_; }
    void SetWrap(WrapMode wrap) { wrap_ = wrap; }

    /// The texels, top row first.
    std::span<Color32> Texels() { return surface_.Pixels(); }
    std::span<const Color32> Texels() const { return surface_.Pixels(); }
    /// The texel at column x of stored row y (top row 0). Throws HostError outside.
    Color32 TexelAt(int32_t x, int32_t y) const { return surface_.At(x, y); }

    /// The colour surface the texels live in (a render texture draws into it).
    const RenderTarget& Surface() const { return surface_; }

  protected:
    Texture(int32_t width, int32_t height, TargetPlanes planes);
    RenderTarget surface_;

  private:
    TextureFormat format_ = TextureFormat::ARGB32;
    FilterMode filter_ = FilterMode::Point;
    WrapMode wrap_ = WrapMode::Clamp;
};

/// A texture that is also a render target, optionally with depth and stencil planes.
/// Any size is allowed; power-of-two rounding, if wanted, is the caller's.
class RenderTexture : public Texture {
  public:
    RenderTexture(int32_t width, int32_t height, TargetPlanes planes = {true, true});

    /// The target to draw into; its colour plane is this texture's texels.
    RenderTarget& Target() { return surface_; }
    const RenderTarget& Target() const { return surface_; }
    /// New size; colour, depth and stencil are cleared.
    void Resize(int32_t width, int32_t height) { surface_.Resize(width, height); }
};

}  // namespace host
