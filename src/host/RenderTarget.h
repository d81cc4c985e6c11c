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
#include <utility>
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
    /// The same, with these pixels (width x height of them, top row first) as its colour, taken
    /// without a copy. Throws HostError for a size out of range or a count that does not match.
    void Resize(int32_t width, int32_t height, std::vector<Color32>&& pixels);

    TargetPlanes Planes() const { return {hasDepth_, hasStencil_}; }
    bool HasDepth() const { return hasDepth_; }
    bool HasStencil() const { return hasStencil_; }
    /// Adds or drops planes; a plane added is cleared, one kept keeps its contents.
    void SetPlanes(TargetPlanes planes);

    std::span<Color32> Pixels() {
        ++writes_;
        NoteColour({0, 0, width_, height_});
        return pixels_;
    }
    std::span<const Color32> Pixels() const { return pixels_; }
    /// One row, top row 0. Throws HostError outside 0..Height()-1.
    std::span<Color32> Row(int32_t y);
    std::span<const Color32> Row(int32_t y) const;
    /// The pixel at (x, y), top-left origin. Throws HostError outside the target.
    Color32 At(int32_t x, int32_t y) const;
    /// Bytes per row (Width() * 4).
    size_t Stride() const { return static_cast<size_t>(width_) * sizeof(Color32); }

    /// The depth and stencil planes, laid out like the colour plane; empty when absent.
    std::span<float> Depth();
    std::span<const float> Depth() const;
    std::span<uint8_t> Stencil();
    std::span<const uint8_t> Stencil() const;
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

    // The rasteriser's view ---------------------------------------------------------------
    /// Tiles of 8 x 8 pixels over the depth and stencil planes: a lower bound of each tile's
    /// depth, and the tile's stencil value when all its pixels hold the same one (else -1).
    /// They let the rasteriser skip reading the planes where a whole tile is known to pass.
    /// A lazy tile holds its value only in the tile (after a clear, or a stencil write over
    /// the whole tile); its pixels in the plane are filled in when something needs them.
    /// Writing through the non-const Depth() or Stencil() makes the tiles stale, and the next
    /// RasterTiles() rebuilds them.
    static constexpr int32_t kTileShift = 3;
    struct Tiles {
        int32_t columns = 0, rows = 0;
        std::vector<float> depthLow;  // a lazy tile's depth exactly
        std::vector<int16_t> stencil;
        std::vector<uint8_t> depthLazy;    // 1: every pixel holds depthLow, the plane is stale
        std::vector<uint8_t> stencilLazy;  // 1: every pixel holds stencil, the plane is stale
        // The whole target: a lower bound of every depth; the stencil of every pixel, or -1.
        float depthLowAll = 0;
        int16_t stencilAll = -1;
    };
    Tiles& RasterTiles() {
        if (depthTilesStale_ || stencilTilesStale_) RebuildTiles();
        return tiles_;
    }
    /// The planes' storage, for the rasteriser, which keeps the tiles up to date itself and
    /// fills lazy tiles in (Materialize...) before it reads or writes their pixels.
    float* RasterDepth() { return depth_.data(); }
    uint8_t* RasterStencil() {
        ++writes_;
        return stencil_.data();
    }
    /// Counts the accesses that may change colour or stencil (not depth): the same count says
    /// neither changed.
    uint64_t Writes() const { return writes_; }
    /// The colour plane, for the rasteriser, which logs where it writes itself (NoteColour).
    Color32* RasterColor() {
        ++writes_;
        return pixels_.data();
    }

    // Where colour was written ---------------------------------------------------------------
    /// One state of a target's colour: the target (a copy of a target is another) and its
    /// count of colour writes.
    struct ColourStamp {
        uint64_t target = 0, writes = 0;
        friend bool operator==(const ColourStamp&, const ColourStamp&) = default;
    };
    ColourStamp ColourNow() const { return {identity_.id, colourWrites_}; }
    /// The same, for asking ColourWrittenSince later: no logged rectangle will span it.
    ColourStamp ColourMark() const {
        colourPinned_ = colourWrites_;
        return ColourNow();
    }
    /// From now on the target counts and logs the rectangles its colour is written in (a short
    /// log: a draw repeated with the same inputs redraws only where others drew since,
    /// Rasterizer); until then writes are not counted. A write through a span of Pixels() or
    /// Row() counts when the span is taken, so it must be done before the next draw.
    void TrackColour() const;
    /// Appends the rectangles (top-left origin, inside the target) where colour may have been
    /// written since `since` (a ColourMark); false when that is not known (another target,
    /// untracked then, or further back than the log reaches).
    bool ColourWrittenSince(const ColourStamp& since, std::vector<RectInt>& rects) const;
    bool ColourTracked() const { return colourTracked_; }
    /// Counts a colour write over a rectangle into the log (nothing while untracked).
    void NoteColour(const RectInt& rect) {
        if (colourTracked_) LogColour(rect);
    }
    /// Fills in the pixels of the lazy tiles over a rectangle (top-left origin).
    void MaterializeDepth(int32_t x, int32_t y, int32_t width, int32_t height) const;
    void MaterializeStencil(int32_t x, int32_t y, int32_t width, int32_t height) const;
    /// Marks lazy depth tile (tx, ty) filled in without filling its pixels, for a caller that
    /// writes every depth pixel of the tile next. False, nothing changed, when it is not lazy.
    bool TakeLazyDepthTile(int32_t tx, int32_t ty);
    /// Makes the tiles over a rectangle lazy with one stencil value (the rasteriser wrote it
    /// to every pixel of those whole tiles).
    void SetStencilTiles(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t value);
    /// The same for one depth value.
    void SetDepthTiles(int32_t x, int32_t y, int32_t width, int32_t height, float value);
    /// Recomputes the stencil value of the tiles over a rectangle after the rasteriser wrote
    /// stencil there.
    void RescanStencilTiles(int32_t x, int32_t y, int32_t width, int32_t height);

  private:
    size_t Index(int32_t x, int32_t y, const char* what) const;
    static void CheckSize(int32_t width, int32_t height);
    void LogColour(const RectInt& rect);
    // The new size for the colour plane already sized: the other planes and tiles follow it.
    void SetSize(int32_t width, int32_t height);
    void ResetTiles();
    void RebuildTiles();
    int16_t ScanStencilTile(int32_t tx, int32_t ty) const;
    // The tiles over a rectangle: first and last column and row; false when it is empty.
    bool TileRange(int32_t x, int32_t y, int32_t width, int32_t height, int32_t (&range)[4]) const;
    // A tile range as runs of tiles in memory: each `length` long, one a row of `rows` from its
    // first (one run over whole rows).
    void TileRuns(const int32_t (&range)[4], size_t& length, int32_t& rows) const;

    // A number no other target (nor copy) has.
    struct Identity {
        uint64_t id = Next();
        Identity() = default;
        Identity(const Identity&) : id(Next()) {}
        Identity& operator=(const Identity&) {
            id = Next();
            return *this;
        }
        static uint64_t Next();
    };

    int32_t width_ = 0;
    int32_t height_ = 0;
    bool hasDepth_ = false;
    bool hasStencil_ = false;
    std::vector<Color32> pixels_;
    // Filling in lazy tiles changes no value, so const readers may do it.
    mutable std::vector<float> depth_;
    mutable std::vector<uint8_t> stencil_;
    mutable Tiles tiles_;
    mutable int32_t lazyDepthTiles_ = 0, lazyStencilTiles_ = 0;
    // Set by ClearDepth: its value is that of every lazy tile (so, with every tile lazy, the
    // depth of the whole target); a tile set to another value ends it.
    bool depthCleared_ = false;
    float clearedDepth_ = 1.0f;
    uint64_t writes_ = 0;
    Identity identity_;
    mutable uint64_t colourWrites_ = 0;  // counted while tracked
    // Tracking is asked for by readers (a texture's surface is const to them).
    mutable bool colourTracked_ = false;
    mutable uint64_t colourFloor_ = 0;   // the log holds every write counted after this one
    mutable uint64_t colourPinned_ = 0;  // the last count handed out: no rectangle spans it
    mutable std::vector<std::pair<uint64_t, RectInt>> colourLog_;  // count after the write, where
    bool depthTilesStale_ = false;
    bool stencilTilesStale_ = false;
};

}  // namespace host
