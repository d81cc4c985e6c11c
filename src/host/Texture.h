#pragma once
// Textures: images the rasteriser samples, and render textures that are drawn into and then
// sampled.
//
// Texels are RGBA8 and stored like a RenderTarget's pixels: row-major, the top row first.
// Texture coordinates follow the GL convention: u = 0 is the left edge and u = 1 the right,
// v = 0 the bottom edge and v = 1 the top. Texel (column i, stored row j) covers
// u in [i / W, (i + 1) / W) and v in [(H - 1 - j) / H, (H - j) / H).
//
// Sampling today is nearest-texel whatever the filter says; the filter and the wrap mode are
// kept for the image layer.
//
// Pixel access for the image layer (TexturePixels.cpp) counts rows from the bottom, as the
// phone's engine did: pixel (x, y) of GetPixels/SetPixels is stored row H - 1 - y. Writes go to
// a CPU copy, quantised to the texture's format, and reach the texels the rasteriser samples
// only with Apply (the upload).

#include <cstdint>
#include <span>
#include <vector>

#include "host/RenderTarget.h"

namespace host {

/// Numbers are those the image layer hands to the engine.
enum class TextureFormat : int32_t { ARGB4444 = 2, RGB24 = 3, ARGB32 = 5, RGB565 = 7 };
enum class FilterMode : int32_t { Point = 0, Bilinear = 1, Trilinear = 2 };
/// How coordinates outside 0..1 sample: the edge texel (Clamp) or the texture again (Repeat).
enum class WrapMode : int32_t { Repeat = 0, Clamp = 1 };

class Texture {
public:
    /// A texture of the given size (0..16384 a side), every texel transparent black.
    Texture(int32_t width, int32_t height);
    /// The same in a pixel format; mipmaps are only remembered (sampling has one level).
    Texture(int32_t width, int32_t height, TextureFormat format, bool mipmaps);
    virtual ~Texture();
    Texture(const Texture&) = default;
    Texture& operator=(const Texture&) = default;

    int32_t Width() const { return surface_.Width(); }
    int32_t Height() const { return surface_.Height(); }
    TextureFormat Format() const { return format_; }
    bool Mipmaps() const { return mipmaps_; }
    FilterMode Filter() const { return filter_; }
    void SetFilter(FilterMode filter) { filter_ = filter; }
    WrapMode Wrap() const { return wrap_; }
    void SetWrap(WrapMode wrap) { wrap_ = wrap; }

    /// The texels, top row first. Writing through the span must be done before the next draw
    /// that samples the texture (the alpha runs below are learned again then).
    std::span<Color32> Texels() {
        runsValid_ = false;
        return surface_.Pixels();
    }
    std::span<const Color32> Texels() const { return surface_.Pixels(); }
    /// The texel at column x of stored row y (top row 0). Throws HostError outside.
    Color32 TexelAt(int32_t x, int32_t y) const { return surface_.At(x, y); }

    /// What the blend kernels know of the alpha ahead of each texel, one AlphaRun a texel in
    /// the texels' order: kind (AlphaRunKind) in the top two bits, and in the low fourteen the
    /// length (1..kMaxAlphaRun) of the run of texels of that kind from it rightwards along its
    /// row. A texel is clear or opaque only inside a run of at least kMinAlphaRun such texels,
    /// mixed otherwise. Learned when first asked for after the texels change; null for a
    /// render texture, whose texels change as it is drawn into.
    using AlphaRun = uint16_t;
    const AlphaRun* AlphaRuns() const { return runsValid_ ? alphaRuns_.data() : LearnRuns(); }
    /// Learned with the runs, one a stored row: the first column whose texel is not clear
    /// (alpha 0) in the low 16 bits, one past the last such in the next 15 (0 and 0 for a row
    /// clear all along), so that a strip of a row is known clear at one look; the top bit is
    /// set when every texel between the two is opaque (alpha 255), so that the row is copied
    /// there without a look at its runs. Null with the runs.
    const uint32_t* RowBounds() const { return AlphaRuns() != nullptr ? rowBounds_.data() : nullptr; }
    /// Learned with the runs: the stored rows from the first to one past the last that hold a
    /// texel not clear (0 and 0 for a texture clear all over), so that a sprite's rows above
    /// and below them are known clear without a look at each. Only where RowBounds() is set.
    int32_t FirstRowNotClear() const { return firstRowNotClear_; }
    int32_t EndRowNotClear() const { return endRowNotClear_; }
    /// The same two for the strip of `width` columns from `column` alone, the bounds
    /// relative to its first column: a picture drawn again and again from a few strips of its
    /// own (a map chip's frames side by side) has each strip's clear ends and rows skipped,
    /// not only those clear across the picture. Learned when first asked for after the runs,
    /// up to kStrips kept; null with the runs or for a strip not inside.
    struct Strip {
        int32_t column = 0, width = 0;
        int32_t firstRow = 0, endRow = 0;
        std::vector<uint32_t> bounds;
    };
    const Strip* StripOf(int32_t column, int32_t width) const;
    static constexpr size_t kStrips = 8;
    /// RowBounds' parts.
    static constexpr uint32_t kBoundsOpaque = 1u << 31;
    static constexpr uint32_t kBoundsEndMask = 0x7FFF;
    enum AlphaRunKind : uint16_t { kRunMixed = 0, kRunClear = 1, kRunOpaque = 2 };
    static constexpr int kAlphaRunShift = 14;
    static constexpr int32_t kMaxAlphaRun = (1 << kAlphaRunShift) - 1;
    static constexpr int32_t kMinAlphaRun = 16;

    /// The colour surface the texels live in (a render texture draws into it).
    const RenderTarget& Surface() const { return surface_; }

    // ---- Pixel access, rows from the bottom (TexturePixels.cpp) ------------------------------

    /// One pixel as read back (pending writes included); coordinates outside wrap or clamp by
    /// the wrap mode. An empty texture answers transparent black.
    ColorF GetPixel(int32_t x, int32_t y) const;
    /// The block's pixels, bottom row first. Throws HostError for a block not inside.
    std::vector<ColorF> GetPixels(int32_t x, int32_t y, int32_t width, int32_t height) const;
    /// Writes width x height colours, bottom row first, quantised to the format; not uploaded.
    /// Throws HostError for a block not inside or too few colours.
    void SetPixels(int32_t x, int32_t y, int32_t width, int32_t height, std::span<const ColorF> pixels);
    /// Bilinear sample at (u, v), v = 0 the bottom edge, texel centres at (i + 0.5) / W.
    ColorF GetPixelBilinear(float u, float v) const;
    /// Uploads pending writes to the sampled texels.
    void Apply();
    bool HasPendingPixels() const { return !pending_.empty(); }
    /// Uploads so far (Apply calls and image loads).
    int64_t UploadCount() const { return uploads_; }
    /// New size and format; every texel transparent black, pending writes dropped.
    void Reinitialize(int32_t width, int32_t height, TextureFormat format);
    /// Replaces every texel by these (top row first, Width() x Height() of them), quantised to
    /// the format, and counts an upload. Used by image decoding.
    void LoadTexels(std::span<const Color32> topRowFirst);
    /// Reinitialize to width x height and LoadTexels in one, keeping the format: the texels
    /// given become the texture's own, quantised where they are (a decoded picture that
    /// nothing else needs is taken without a copy).
    void LoadTexels(int32_t width, int32_t height, std::vector<Color32>&& topRowFirst);
    /// The colour a texel of this format keeps of `c` (rounded, clamped, alpha 1 without alpha).
    static Color32 Quantize(TextureFormat format, ColorF c);
    static Color32 Quantize(TextureFormat format, Color32 c);

protected:
    Texture(int32_t width, int32_t height, TargetPlanes planes);
    RenderTarget surface_;

private:
    std::span<const Color32> ReadTexels() const;
    const AlphaRun* LearnRuns() const;  // AlphaRuns' learning, out of line
    size_t StoredIndex(int32_t x, int32_t yFromBottom) const;

    TextureFormat format_ = TextureFormat::ARGB32;
    FilterMode filter_ = FilterMode::Point;
    WrapMode wrap_ = WrapMode::Clamp;
    bool mipmaps_ = false;
    std::vector<Color32> pending_;  // CPU copy with writes not yet uploaded, top row first
    int64_t uploads_ = 0;
    bool renderTexture_ = false;
    mutable bool runsValid_ = false;
    mutable std::vector<AlphaRun> alphaRuns_;
    mutable std::vector<uint32_t> rowBounds_;
    mutable int32_t firstRowNotClear_ = 0, endRowNotClear_ = 0;
    mutable std::vector<Strip> strips_;
    mutable size_t nextStrip_ = 0;  // the strip learnt over next once kStrips are kept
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
