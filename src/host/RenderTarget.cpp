/*
 * Holds a target's colour, depth and stencil planes, and postpones or narrows work on them. Depth
 * and stencil clears only mark 8 x 8 tiles as lazy; the value then lives in the tile until a
 * reader or writer has it copied into the plane, so code that touches depth_ or stencil_ directly
 * must materialize first. Mutable spans of depth or stencil mark the tiles stale, and
 * RasterTiles() rebuilds them from the planes. Colour writes are counted and, once tracking is on,
 * logged as rectangles, so that a caller holding an earlier mark can ask what changed since.
 * Resizing or changing planes resets the tiles.
 */
#include "host/RenderTarget.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#include <string>

#include "host/HostError.h"
#include "host/RasterKernels.h"

namespace host {

namespace {
// At this limit a target has 2^28 pixels and 2048 x 2048 = 2^22 tiles, so pixel and tile counts
// both fit in int32_t.
constexpr int32_t kMaxSide = 16384;
// Rectangles the colour log keeps; the older half goes when it is full.
constexpr size_t kColourLog = 32;

int64_t Area(const RectInt& r) {
    return int64_t{r.width} * r.height;
}
}  // namespace

// Numbers start at 1, so a default ColourStamp, whose target is 0, matches no target. Relaxed
// order is enough because the number only has to be unique; it publishes no other data.
uint64_t RenderTarget::Identity::Next() {
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

void RenderTarget::TrackColour() const {
    // A repeated call must leave the floor alone: moving it up would make ColourWrittenSince
    // refuse marks handed out since tracking began.
    if (colourTracked_) return;
    colourTracked_ = true;
    // Writes were not counted until now: what was asked before is not known.
    colourFloor_ = ++colourWrites_;
}

// Entries stay in rising order of their counts, which the searches from the back rely on. Dropping
// or merging a rectangle is allowed only against entries newer than colourPinned_, because a
// question asked from the last mark or an earlier one then still finds the area.
void RenderTarget::LogColour(const RectInt& rect) {
    // Counted before anything else, so even a write that is clipped away or already covered gives
    // a new ColourNow().
    ++colourWrites_;
    if (colourFloor_ > colourPinned_) {
        // The log lost the last mark handed out: nothing it could answer for that is left, so
        // it starts again at the next (a busy frame's thousands of triangles cost a count each).
        colourFloor_ = colourWrites_;
        colourLog_.clear();
        return;
    }
    // Clipped first, so the log holds only rectangles inside the target and their areas stay small
    // enough to add.
    const RectInt r = Clip(rect);
    if (r.width == 0 || r.height == 0) return;
    // Inside a rectangle logged since the last mark (a draw scissored to the rectangles of
    // another): every question the log can still be asked finds that one.
    const size_t look = std::min<size_t>(colourLog_.size(), 4);
    // Looks at up to four of the newest entries and stops at the first one not newer than the
    // mark. With the mark at 10 and (0, 0, 100, 100) logged at 12, a write to (10, 10, 5, 5) adds
    // nothing: a question from 10 already returns the larger rectangle.
    for (size_t i = colourLog_.size();
         i > colourLog_.size() - look && colourLog_[i - 1].first > colourPinned_; --i) {
        const RectInt& e = colourLog_[i - 1].second;
        if (r.x >= e.x && r.y >= e.y && r.x + r.width <= e.x + e.width && r.y + r.height <= e.y + e.height)
            return;
    }
    if (!colourLog_.empty() && colourLog_.back().first > colourPinned_) {
        // Into the last rectangle where their bounds add little (a label's rows, a glyph beside
        // the last), unless a count was handed out between them.
        auto& [count, last] = colourLog_.back();
        // The smallest rectangle around both. It may include pixels neither write touched, which
        // is harmless as the log reports where colour may have changed.
        const int32_t x0 = std::min(last.x, r.x), y0 = std::min(last.y, r.y);
        const RectInt both{x0, y0, std::max(last.x + last.width, r.x + r.width) - x0,
                           std::max(last.y + last.height, r.y + r.height) - y0};
        // With last = (0, 0, 10, 10), a write to (12, 0, 10, 10) gives bounds of 22 x 10 = 220,
        // within 100 + 100 + 64, and is merged. At x = 30 the bounds are 40 x 10 = 400 and the
        // write gets its own entry.
        if (Area(both) <= Area(last) + Area(r) + 64) {
            last = both;
            // The merged entry takes the newest count, so a stamp taken between the two writes
            // with ColourNow() still finds it.
            count = colourWrites_;
            return;
        }
    }
    if (colourLog_.size() >= kColourLog) {
        // The floor becomes the count of the newest entry about to go, the sixteenth of 32. It
        // must be read before the erase; questions from before it are then refused instead of
        // answered with part of the writes.
        colourFloor_ = colourLog_[kColourLog / 2 - 1].first;
        colourLog_.erase(colourLog_.begin(), colourLog_.begin() + kColourLog / 2);
    }
    colourLog_.emplace_back(colourWrites_, r);
}

// Walks from the newest entry back to the first one the stamp already covers. True with nothing
// appended means no colour was written; false leaves `rects` as it was. The rectangles may
// overlap, and are added after whatever the vector already holds.
bool RenderTarget::ColourWrittenSince(const ColourStamp& since, std::vector<RectInt>& rects) const {
    if (!colourTracked_ || since.target != identity_.id || since.writes < colourFloor_) return false;
    for (auto it = colourLog_.rbegin(); it != colourLog_.rend() && it->first > since.writes; ++it)
        rects.push_back(it->second);
    return true;
}

RenderTarget::RenderTarget(int32_t width, int32_t height) {
    Resize(width, height);
}

RenderTarget::RenderTarget(int32_t width, int32_t height, TargetPlanes planes)
    : hasDepth_(planes.depth), hasStencil_(planes.stencil) {
    Resize(width, height);
}

void RenderTarget::Resize(int32_t width, int32_t height) {
    ++writes_;
    // Checked before the casts to size_t, where a negative side would turn into a huge count, and
    // before a plane is touched, so a refused size leaves the old contents in place.
    CheckSize(width, height);
    const size_t n = static_cast<size_t>(width) * static_cast<size_t>(height);
    pixels_.assign(n, Color32{});
    SetSize(width, height);
    // Noted after SetSize because LogColour clips to width_ and height_: with the old size, a
    // target that grew would log too small a rectangle.
    NoteColour({0, 0, width_, height_});
}

void RenderTarget::Resize(int32_t width, int32_t height, std::vector<Color32>&& pixels) {
    ++writes_;
    CheckSize(width, height);
    // Tested before the move, so on a mismatch the target keeps its planes and the caller's vector
    // still has its pixels.
    if (pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height))
        throw HostError("pixel count does not match the render target's size");
    pixels_ = std::move(pixels);
    SetSize(width, height);
    NoteColour({0, 0, width_, height_});
}

void RenderTarget::CheckSize(int32_t width, int32_t height) {
    if (width < 0 || height < 0 || width > kMaxSide || height > kMaxSide) {
        throw HostError("render target size out of range: " + std::to_string(width) + "x" +
                        std::to_string(height));
    }
}

void RenderTarget::SetSize(int32_t width, int32_t height) {
    width_ = width;
    height_ = height;
    // An absent plane is kept as an empty vector, which is what its span then shows.
    const size_t n = static_cast<size_t>(width) * static_cast<size_t>(height);
    depth_.assign(hasDepth_ ? n : 0, 1.0f);
    stencil_.assign(hasStencil_ ? n : 0, uint8_t{0});
    ResetTiles();
}

// Drops the lazy marks without filling the planes, so the planes must already hold their real
// values: SetSize has just reassigned them, and SetPlanes materializes them first.
void RenderTarget::ResetTiles() {
    const int32_t size = 1 << kTileShift;
    // Rounded up so that a partial tile at the right or bottom edge counts: a width of 20 gives
    // (20 + 7) >> 3 = 3 columns, the last 4 pixels wide.
    tiles_.columns = (width_ + size - 1) >> kTileShift;
    tiles_.rows = (height_ + size - 1) >> kTileShift;
    const size_t n = static_cast<size_t>(tiles_.columns) * static_cast<size_t>(tiles_.rows);
    tiles_.depthLow.assign(hasDepth_ ? n : 0, 0.0f);
    tiles_.stencil.assign(hasStencil_ ? n : 0, int16_t{-1});
    tiles_.depthLazy.assign(hasDepth_ ? n : 0, uint8_t{0});
    tiles_.stencilLazy.assign(hasStencil_ ? n : 0, uint8_t{0});
    lazyDepthTiles_ = lazyStencilTiles_ = 0;
    depthCleared_ = false;
    tiles_.depthLowAll = 0;
    tiles_.stencilAll = -1;
    // The bounds and stencil values set above are placeholders; the stale marks make the next
    // RasterTiles() work them out from the planes. An absent plane has no tiles to rebuild.
    depthTilesStale_ = hasDepth_;
    stencilTilesStale_ = hasStencil_;
}

// Both ends are inclusive. Pixels 5 to 14 (x = 5, width = 10) give columns 0 and 1; pixels 8 to 15
// give column 1 alone. A tile touched by a single pixel is in the range. On false, `range` is not
// set.
bool RenderTarget::TileRange(int32_t x, int32_t y, int32_t width, int32_t height, int32_t (&range)[4]) const {
    const RectInt c = Clip({x, y, width, height});
    if (c.width == 0 || c.height == 0) return false;
    range[0] = c.x >> kTileShift;
    range[1] = (c.x + c.width - 1) >> kTileShift;
    range[2] = c.y >> kTileShift;
    range[3] = (c.y + c.height - 1) >> kTileShift;
    return true;
}

namespace {
// The lazy marks among n tiles' (each 0 or 1), eight at a time: a clear of a whole target
// sets thousands of tiles, and these loops stay scalar at -O2.
int32_t CountMarks(const uint8_t* marks, size_t n) {
    int32_t count = 0;
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t word;
        std::memcpy(&word, marks + i, sizeof word);
        // The multiplication adds all eight bytes into the top byte, which the shift brings down.
        // Marks 1, 0, 1, 1, 0, 0, 0, 1 give 4. It holds because each mark is 0 or 1: the sum is at
        // most 8 and no byte carries into the next. Byte order does not matter.
        count += static_cast<int32_t>((word * 0x0101010101010101ull) >> 56);
    }
    for (; i < n; ++i)
        count += marks[i];
    return count;
}

// Sets n values, four or two at a time.
template <typename T>
void FillValues(T* at, size_t n, T value) {
    static_assert(sizeof(T) == 2 || sizeof(T) == 4);
    // Four int16_t or two float values to a word. The word is built and stored with memcpy, which
    // asks for no alignment and breaks no aliasing rule.
    constexpr size_t kPer = sizeof(uint64_t) / sizeof(T);
    T pattern[kPer];
    std::fill(pattern, pattern + kPer, value);
    uint64_t word;
    std::memcpy(&word, pattern, sizeof word);
    size_t i = 0;
    for (; i + kPer <= n; i += kPer)
        std::memcpy(at + i, &word, sizeof word);
    for (; i < n; ++i)
        at[i] = value;
}

// Sets the pixels of tile (tx, ty) of a plane.
template <typename T>
void FillTile(std::vector<T>& plane, int32_t width, int32_t height, int32_t tx, int32_t ty, T value) {
    const int32_t shift = RenderTarget::kTileShift;
    const int32_t x0 = tx << shift, y0 = ty << shift;
    constexpr int32_t kSize = 1 << RenderTarget::kTileShift;
    // Edge tiles are cut to the plane: at a width of 20, column 2 covers x from 16 to 19. Such a
    // narrow tile must take the slower loop below, since a copy of 8 values would run into the
    // next row.
    const int32_t x1 = std::min(x0 + kSize, width), y1 = std::min(y0 + kSize, height);
    if (x1 - x0 == kSize) {
        // A whole tile row is one fixed-size copy (a few vector stores).
        T line[kSize];
        std::fill(line, line + kSize, value);
        for (int32_t y = y0; y < y1; ++y)
            std::memcpy(plane.data() + static_cast<size_t>(y) * static_cast<size_t>(width) + x0, line, sizeof line);
        return;
    }
    for (int32_t y = y0; y < y1; ++y) {
        T* row = plane.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
        std::fill(row + x0, row + x1, value);
    }
}
}  // namespace

// Lets the callers mark tiles in as few runs as possible. With 10 columns, a range over all of
// them and rows 2 to 4 becomes one run of 30 tiles, so `rows` comes back as 1 and not 3; a loop
// over tile rows must use it in place of range[3].
void RenderTarget::TileRuns(const int32_t (&range)[4], size_t& length, int32_t& rows) const {
    length = static_cast<size_t>(range[1] - range[0] + 1);
    rows = range[3] - range[2] + 1;
    if (range[1] - range[0] + 1 == tiles_.columns) {
        length *= static_cast<size_t>(rows);  // whole rows lie one after another
        rows = 1;
    }
}

// Fills each lazy tile the rectangle touches as a whole, even for one pixel, because one mark
// stands for the entire tile. The count of lazy tiles makes the call cheap when there are none, so
// it must be kept in step with the marks wherever they change.
void RenderTarget::MaterializeDepth(int32_t x, int32_t y, int32_t width, int32_t height) const {
    int32_t r[4];
    if (lazyDepthTiles_ == 0 || !TileRange(x, y, width, height, r)) return;
    for (int32_t ty = r[2]; ty <= r[3]; ++ty) {
        for (int32_t tx = r[0]; tx <= r[1]; ++tx) {
            const size_t t =
                static_cast<size_t>(ty) * static_cast<size_t>(tiles_.columns) + static_cast<size_t>(tx);
            if (!tiles_.depthLazy[t]) continue;
            FillTile(depth_, width_, height_, tx, ty, tiles_.depthLow[t]);
            tiles_.depthLazy[t] = 0;
            --lazyDepthTiles_;
        }
    }
}

// Saves filling a tile that is about to be overwritten. Once the mark is gone the plane counts as
// current, so a pixel the caller leaves out would show whatever depth was there before the clear.
// The tile's depthLow stays at its old value.
bool RenderTarget::TakeLazyDepthTile(int32_t tx, int32_t ty) {
    if (lazyDepthTiles_ == 0 || tx < 0 || ty < 0 || tx >= tiles_.columns || ty >= tiles_.rows) return false;
    const size_t t = static_cast<size_t>(ty) * static_cast<size_t>(tiles_.columns) + static_cast<size_t>(tx);
    if (!tiles_.depthLazy[t]) return false;
    tiles_.depthLazy[t] = 0;
    --lazyDepthTiles_;
    return true;
}

void RenderTarget::MaterializeStencil(int32_t x, int32_t y, int32_t width, int32_t height) const {
    int32_t r[4];
    if (lazyStencilTiles_ == 0 || !TileRange(x, y, width, height, r)) return;
    for (int32_t ty = r[2]; ty <= r[3]; ++ty) {
        for (int32_t tx = r[0]; tx <= r[1]; ++tx) {
            const size_t t =
                static_cast<size_t>(ty) * static_cast<size_t>(tiles_.columns) + static_cast<size_t>(tx);
            if (!tiles_.stencilLazy[t]) continue;
            // The cast loses nothing: a tile is made lazy together with a value of 0 to 255, and
            // ScanStencilTile, which can give -1, is not run on lazy tiles.
            FillTile(stencil_, width_, height_, tx, ty, static_cast<uint8_t>(tiles_.stencil[t]));
            tiles_.stencilLazy[t] = 0;
            --lazyStencilTiles_;
        }
    }
}

// Marks each tile the rectangle touches in full, so the rectangle must end on tile borders or at
// the target's edge; otherwise pixels outside it would take the value too.
void RenderTarget::SetStencilTiles(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t value) {
    int32_t r[4];
    if (!hasStencil_ || !TileRange(x, y, width, height, r)) return;
    // Row by row of tiles, or at once over whole rows (clip windows cover most of the target).
    size_t n = 0;
    int32_t rows = 0;
    TileRuns(r, n, rows);
    for (int32_t ty = r[2]; ty < r[2] + rows; ++ty) {
        const size_t t = static_cast<size_t>(ty) * static_cast<size_t>(tiles_.columns) + static_cast<size_t>(r[0]);
        int16_t* const stencil = tiles_.stencil.data() + t;
        uint8_t* const lazy = tiles_.stencilLazy.data() + t;
        // Adds only the tiles that were not lazy yet, so it must come before the memset. For a run
        // of 30 with 12 already marked, the count rises by 18.
        lazyStencilTiles_ += static_cast<int32_t>(n) - CountMarks(lazy, n);
        FillValues(stencil, n, int16_t{value});
        std::memset(lazy, 1, n);
    }
    // With the whole target covered, its common value is known. A part keeps the common value only
    // if it was already the same; otherwise the target counts as mixed.
    const bool whole = r[0] == 0 && r[2] == 0 && r[1] == tiles_.columns - 1 && r[3] == tiles_.rows - 1;
    if (whole) {
        tiles_.stencilAll = value;
    } else if (tiles_.stencilAll != value) {
        tiles_.stencilAll = -1;
    }
}

// Works as SetStencilTiles does, with the same demand for whole tiles, but keeps a lower bound for
// the target in place of a common value.
void RenderTarget::SetDepthTiles(int32_t x, int32_t y, int32_t width, int32_t height, float value) {
    int32_t r[4];
    if (!hasDepth_ || !TileRange(x, y, width, height, r)) return;
    size_t n = 0;
    int32_t rows = 0;
    TileRuns(r, n, rows);
    // Compared by bits, so 0.0 and -0.0 count as different. Once another value is set, ClearDepth
    // may no longer take its shortcut, which assumes that each lazy tile holds clearedDepth_.
    if (std::bit_cast<uint32_t>(value) != std::bit_cast<uint32_t>(clearedDepth_)) depthCleared_ = false;
    for (int32_t ty = r[2]; ty < r[2] + rows; ++ty) {
        const size_t t = static_cast<size_t>(ty) * static_cast<size_t>(tiles_.columns) + static_cast<size_t>(r[0]);
        float* const low = tiles_.depthLow.data() + t;
        uint8_t* const lazy = tiles_.depthLazy.data() + t;
        lazyDepthTiles_ += static_cast<int32_t>(n) - CountMarks(lazy, n);
        FillValues(low, n, value);
        std::memset(lazy, 1, n);
    }
    // Over the whole target the bound is the value itself. Over a part it can only fall: a bound
    // of 0.5 stays 0.5 when tiles are set to 0.9 and becomes 0.2 when they are set to 0.2.
    const bool whole = r[0] == 0 && r[2] == 0 && r[1] == tiles_.columns - 1 && r[3] == tiles_.rows - 1;
    // Still a lower bound of every depth (tiles set higher than it keep it one).
    tiles_.depthLowAll = whole ? value : std::min(tiles_.depthLowAll, value);
}

std::span<float> RenderTarget::Depth() {
    // The caller may read or write through the span wherever it likes, so no value may be left
    // only in a tile. writes_ is not raised, as it covers colour and stencil but not depth.
    MaterializeDepth(0, 0, width_, height_);
    depthTilesStale_ = hasDepth_;
    return depth_;
}

std::span<const float> RenderTarget::Depth() const {
    MaterializeDepth(0, 0, width_, height_);
    return depth_;
}

std::span<uint8_t> RenderTarget::Stencil() {
    // Taking the span counts as a possible change, whether or not the caller writes through it.
    ++writes_;
    MaterializeStencil(0, 0, width_, height_);
    stencilTilesStale_ = hasStencil_;
    return stencil_;
}

std::span<const uint8_t> RenderTarget::Stencil() const {
    MaterializeStencil(0, 0, width_, height_);
    return stencil_;
}

// Reads the plane directly, so the tile must not be lazy. Returns the common value, or -1 at the
// first pixel that differs.
int16_t RenderTarget::ScanStencilTile(int32_t tx, int32_t ty) const {
    const int32_t size = 1 << kTileShift;
    const int32_t x0 = tx << kTileShift, y0 = ty << kTileShift;
    const int32_t x1 = std::min(x0 + size, width_), y1 = std::min(y0 + size, height_);
    const size_t w = static_cast<size_t>(width_);
    const uint8_t first = stencil_[static_cast<size_t>(y0) * w + static_cast<size_t>(x0)];
    if (x1 - x0 == 8) {
        // A whole row of the tile at once.
        const uint64_t all = first * 0x0101010101010101ull;
        for (int32_t y = y0; y < y1; ++y) {
            uint64_t row;
            std::memcpy(&row, stencil_.data() + static_cast<size_t>(y) * w + static_cast<size_t>(x0), 8);
            if (row != all) return -1;
        }
        return first;
    }
    for (int32_t y = y0; y < y1; ++y) {
        const uint8_t* row = stencil_.data() + static_cast<size_t>(y) * w;
        for (int32_t x = x0; x < x1; ++x)
            if (row[x] != first) return -1;
    }
    return first;
}

void RenderTarget::RebuildTiles() {
    // The minima come straight from depth_. Depth() and ResetTiles leave no lazy depth tile behind
    // when they set the stale mark, so the plane is complete at that moment.
    if (depthTilesStale_) {
        // Exact minima, tile by tile.
        std::fill(tiles_.depthLow.begin(), tiles_.depthLow.end(), 2.0f);
        for (int32_t y = 0; y < height_; ++y) {
            const float* row = depth_.data() + static_cast<size_t>(y) * static_cast<size_t>(width_);
            float* low = tiles_.depthLow.data() +
                         static_cast<size_t>(y >> kTileShift) * static_cast<size_t>(tiles_.columns);
            for (int32_t x = 0; x < width_; ++x) {
                // Eight neighbouring pixels share one entry, and eight pixel rows share one row of
                // entries, so the plane can be read in memory order instead of tile by tile.
                float& l = low[x >> kTileShift];
                if (!(row[x] >= l)) l = row[x];  // NaN too, which no test passes
            }
        }
        depthTilesStale_ = false;
        tiles_.depthLowAll = 2.0f;
        for (float l : tiles_.depthLow)
            if (!(l >= tiles_.depthLowAll)) tiles_.depthLowAll = l;
    }
    if (stencilTilesStale_) {
        // Starts from the first pixel as the candidate for the whole target; the rescan below
        // drops it to -1 as soon as a tile is mixed or holds another value.
        tiles_.stencilAll = hasStencil_ && !stencil_.empty() ? stencil_[0] : -1;
        RescanStencilTiles(0, 0, width_, height_);
        stencilTilesStale_ = false;
    }
}

void RenderTarget::RescanStencilTiles(int32_t x, int32_t y, int32_t width, int32_t height) {
    const RectInt c = Clip({x, y, width, height});
    if (!hasStencil_ || c.width == 0 || c.height == 0) return;
    const int32_t tx1 = (c.x + c.width - 1) >> kTileShift, ty1 = (c.y + c.height - 1) >> kTileShift;
    for (int32_t ty = c.y >> kTileShift; ty <= ty1; ++ty) {
        for (int32_t tx = c.x >> kTileShift; tx <= tx1; ++tx) {
            const size_t t =
                static_cast<size_t>(ty) * static_cast<size_t>(tiles_.columns) + static_cast<size_t>(tx);
            // A lazy tile keeps its value, because its pixels in the plane are out of date.
            if (!tiles_.stencilLazy[t]) tiles_.stencil[t] = ScanStencilTile(tx, ty);
            // This can only take the common value away. After it has become -1, a rescan does not
            // bring it back even if all tiles agree again; a full SetStencilTiles, a ClearStencil
            // or a rebuild does.
            if (tiles_.stencil[t] != tiles_.stencilAll) tiles_.stencilAll = -1;
        }
    }
}

void RenderTarget::SetPlanes(TargetPlanes planes) {
    ++writes_;
    // Must come before ResetTiles, which forgets the lazy marks: a plane that is kept would
    // otherwise lose values that so far exist only in its tiles.
    MaterializeDepth(0, 0, width_, height_);
    MaterializeStencil(0, 0, width_, height_);
    const size_t n = pixels_.size();
    // Compared with the old flags, so only a plane that is added or dropped is reassigned. The
    // flags change afterwards, and ResetTiles then sizes the tile arrays by them.
    if (planes.depth != hasDepth_) depth_.assign(planes.depth ? n : 0, 1.0f);
    if (planes.stencil != hasStencil_) stencil_.assign(planes.stencil ? n : 0, uint8_t{0});
    hasDepth_ = planes.depth;
    hasStencil_ = planes.stencil;
    ResetTiles();
}

std::span<Color32> RenderTarget::Row(int32_t y) {
    ++writes_;
    if (y < 0 || y >= height_) throw HostError("row out of range: " + std::to_string(y));
    // The whole row is logged when the span is taken, since later writes through it cannot be seen
    // here. Row 3 of a target 640 wide covers pixels 1920 to 2559.
    NoteColour({0, y, width_, 1});
    return std::span<Color32>(pixels_).subspan(static_cast<size_t>(y) * static_cast<size_t>(width_),
                                               static_cast<size_t>(width_));
}

std::span<const Color32> RenderTarget::Row(int32_t y) const {
    if (y < 0 || y >= height_) throw HostError("row out of range: " + std::to_string(y));
    return std::span<const Color32>(pixels_).subspan(static_cast<size_t>(y) * static_cast<size_t>(width_),
                                                     static_cast<size_t>(width_));
}

// `what` names the thing asked for in the error text. The index is computed in size_t after the
// range check, so no negative value reaches the cast.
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
    // The position is checked before materializing, which would silently do nothing outside the
    // target. Only the tile holding the pixel is filled in.
    const size_t i = Index(x, y, "depth");
    MaterializeDepth(x, y, 1, 1);
    return depth_[i];
}

uint8_t RenderTarget::StencilAt(int32_t x, int32_t y) const {
    if (!hasStencil_) throw HostError("render target has no stencil plane");
    const size_t i = Index(x, y, "stencil");
    MaterializeStencil(x, y, 1, 1);
    return stencil_[i];
}

namespace {
// One row by hand, then whole rows by memcpy: far quicker than a value-by-value fill.
template <typename T>
void FillPlane(std::vector<T>& plane, size_t width, T value) {
    // An empty plane also covers a width of 0, with which the loop below would not advance. The
    // plane's size must be a multiple of the width, as each copy is a full row.
    if (plane.empty()) return;
    std::fill(plane.begin(), plane.begin() + static_cast<std::ptrdiff_t>(width), value);
    for (size_t at = width; at < plane.size(); at += width)
        std::memcpy(plane.data() + at, plane.data(), width * sizeof(T));
}
}  // namespace

void RenderTarget::Clear(Color32 colour) {
    ++writes_;
    NoteColour({0, 0, width_, height_});
    FillPlane(pixels_, static_cast<size_t>(width_), colour);
}

// Clears only mark the tiles: the planes are filled in tile by tile when something needs them.
void RenderTarget::ClearDepth(float depth) {
    // Leaves depth_ untouched: clearing 640 x 480 sets 80 x 60 = 4800 tiles in place of 307200
    // depths.
    if (!hasDepth_) return;
    const auto n = static_cast<int32_t>(tiles_.depthLazy.size());
    // Every tile still lazy with this very value (a layer's camera clears each frame, and a
    // steady frame draws nothing into the layer): nothing to set but the bound of them all.
    if (depthCleared_ && lazyDepthTiles_ == n &&
        std::bit_cast<uint32_t>(clearedDepth_) == std::bit_cast<uint32_t>(depth)) {
        tiles_.depthLowAll = depth;
        return;
    }
    FillValues(tiles_.depthLow.data(), tiles_.depthLow.size(), depth);
    std::memset(tiles_.depthLazy.data(), 1, tiles_.depthLazy.size());
    lazyDepthTiles_ = n;
    depthCleared_ = true;
    clearedDepth_ = depth;
    tiles_.depthLowAll = depth;
    // The tiles now hold the truth and the plane does not, so a pending rebuild has to be
    // cancelled: it would read the outdated plane.
    depthTilesStale_ = false;
}

void RenderTarget::ClearStencil(uint8_t value) {
    // Raised before the check for a plane, so Writes() moves even on a target without stencil.
    ++writes_;
    if (!hasStencil_) return;
    // Tiles store int16_t so that a stencil of 255 stays distinct from -1, the mark for mixed
    // values.
    FillValues(tiles_.stencil.data(), tiles_.stencil.size(), int16_t{value});
    std::memset(tiles_.stencilLazy.data(), 1, tiles_.stencilLazy.size());
    lazyStencilTiles_ = static_cast<int32_t>(tiles_.stencilLazy.size());
    tiles_.stencilAll = value;
    stencilTilesStale_ = false;
}

// In a 100 x 50 target, (-5, 10, 20, 4) becomes (0, 10, 15, 4). A rectangle outside, or one with a
// negative size, comes back with width and height 0 and its corner held within 0..width and
// 0..height, so (200, 10, 5, 5) gives (100, 10, 0, 0).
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
    ++writes_;
    RectInt c = Clip(rect);
    if (c.width == 0 || c.height == 0) return;
    // Logs the clipped rectangle; an empty one has already returned, leaving the colour count as
    // it was although writes_ has gone up.
    NoteColour(c);
    // The rasteriser's row kernel for a replace with no tests: vector stores, masked at the end.
    raster::RowsJob job;
    job.color = pixels_.data() + static_cast<size_t>(c.y) * static_cast<size_t>(width_) + static_cast<size_t>(c.x);
    job.stride = static_cast<size_t>(width_);
    job.rows = c.height;
    job.n = c.width;
    job.constFrag = colour;
    job.x0 = c.x, job.y0 = c.y;
    job.colorMode = raster::ColorMode::Replace;
    // True means the kernel has filled the rows. Otherwise the loop below writes the same colour
    // row by row.
    if (raster::RunRows(job)) return;
    for (int32_t y = c.y; y < c.y + c.height; ++y) {
        Color32* row = pixels_.data() + static_cast<size_t>(y) * static_cast<size_t>(width_);
        std::fill(row + c.x, row + c.x + c.width, colour);
    }
}

}  // namespace host
