/*
 * Packs the pixels of many images into shared textures, so that an image can be drawn from a
 * rectangle of an atlas instead of its own texture. Callers enter through the manager, which works
 * on the UI thread, finds or creates the atlas of an id and asks it for a region. The atlas tries
 * its hints, then places given up by removed images, then a height map, and tests for overlap
 * through a coarse grid of cells. A packed image loses its own texture, so pixels still wanted
 * must be copied back before its region goes. The grid holds bare pointers, whose targets must
 * outlive their entries.
 */
#include "resources/ImageAtlas.h"

#include <algorithm>
#include <string>

#include "core/ArrayUtil.h"
#include "core/Config.h"
#include "core/Exception.h"
#include "core/JInteger.h"
#include "core/Log.h"
#include "core/UiThreadDispatcher.h"
#include "host/Texture.h"
#include "resources/ImageAtlasManager.h"

namespace tfw {

namespace {

std::function<bool()>& TerminationQuery() {
    static std::function<bool()> query;
    return query;
}

// Without an installed query the answer is false, and Dispose then hands the pixels back to the
// images.
bool IsTerminating() {
    return TerminationQuery() && TerminationQuery()();
}

String Decimal(int32_t v) {
    return String(std::to_string(v).c_str());
}

// Keeps empty parts: "a,,b" gives "a", "" and "b", and a text without the separator comes back as
// one part.
std::vector<String> SplitOn(const String& text, char16_t separator) {
    std::vector<String> parts;
    const std::u16string_view all = text.View();
    size_t start = 0;
    for (;;) {
        const size_t end = all.find(separator, start);
        parts.emplace_back(
            all.substr(start, end == std::u16string_view::npos ? std::u16string_view::npos : end - start));
        if (end == std::u16string_view::npos) break;
        start = end + 1;
    }
    return parts;
}

}  // namespace

void ImageAtlasRegion::Dispose() {
    // The image is unlinked only while it still points here, because it may have received another
    // region since. A second call finds Image null and leaves the image alone.
    if (Image != nullptr && Image->atlasRegion_ == this) Image->atlasRegion_ = nullptr;
    Pixels.clear();
    Atlas = nullptr;
    Image = nullptr;
    Valid = false;
    Hint = false;
}

void ImageAtlas::SetTerminationQuery(std::function<bool()> query) {
    TerminationQuery() = std::move(query);
}

std::unique_ptr<ImageAtlas> ImageAtlas::CreateImageAtlas(int32_t id, int32_t width, int32_t height,
                                                         Image::Format format, Image::Filter filterMode) {
    // Below 32 the cell grid would have no cell.
    width = std::max(Image::GetPowerOf2Value(width), BSP_WIDTH);
    height = std::max(Image::GetPowerOf2Value(height), BSP_HEIGHT);
    if (format == Image::Format::Default) format = Image::Format::ARGB32;
    if (filterMode == Image::Filter::Default) filterMode = Image::DEFAULT_FILTER;
    std::unique_ptr<ImageAtlas> atlas(new ImageAtlas());
    atlas->id_ = id;
    UiThreadDispatcher::Wait([&] {
        auto texture =
            std::make_shared<host::Texture>(width, height, static_cast<host::TextureFormat>(format), false);
        texture->SetWrap(host::WrapMode::Clamp);
        texture->SetFilter(static_cast<host::FilterMode>(filterMode));
        atlas->imgAtlas_ = std::make_unique<Image>(std::move(texture));
        // The manager compares this format when it decides whether an existing atlas can be
        // reused.
        atlas->imgAtlas_->format_ = format;
        atlas->imgAtlas_->SetName(String("ImageAtlas") + Decimal(id));
        atlas->imgAtlas_->Clear(0, 0, width, height, 0);
    });
    // One point per pixel column, all at height 0; a 512 wide atlas starts with 512 points.
    for (int32_t x = 0; x < width; ++x)
        atlas->heightMap_.emplace_back(x, 0);
    atlas->bspColumns_ = width / BSP_WIDTH;
    // Cells are stored row by row: cell (column, row) is at row * bspColumns_ + column.
    atlas->bspMap_.resize(static_cast<size_t>(height / BSP_HEIGHT) * static_cast<size_t>(atlas->bspColumns_));
    return atlas;
}

// Unlinks the images so that none keeps a pointer to a freed region. Pixels are not handed back
// here; that is the work of Dispose.
ImageAtlas::~ImageAtlas() {
    for (auto& region : regions_)
        region->Dispose();
}

ImageAtlasRegion* ImageAtlas::FindRegion(const Image* image) const {
    for (const auto& region : regions_)
        if (region->Image == image) return region.get();
    return nullptr;
}

const std::vector<ImageAtlasRegion*>& ImageAtlas::Cell(int32_t column, int32_t row) const {
    // The column needs its own check, since a too large one would land in a later row: with 16
    // columns, column 17 of row 0 would read column 1 of row 1.
    if (column < 0 || column >= bspColumns_ || row < 0) throw IndexOutOfRangeException("no such cell");
    const size_t at =
        static_cast<size_t>(row) * static_cast<size_t>(bspColumns_) + static_cast<size_t>(column);
    if (at >= bspMap_.size()) throw IndexOutOfRangeException("no such cell");
    return bspMap_[at];
}

// Gives the range of cells {left, top, right, bottom}, ends included, that the rectangle covers or
// borders on; it is widened because Pack counts touching rectangles as overlapping. With cells of
// 32 pixels, x 64 and width 32 give columns (64 - 1) / 32 = 1 to (64 + 32 + 32) / 32 = 4, then cut
// to the grid. The result is shared and overwritten by the next call, so the callers here copy it.
const std::array<int32_t, 4>& ImageAtlas::GetBspRect(int32_t x, int32_t y, int32_t width, int32_t height) {
    const int32_t rows = bspColumns_ == 0 ? 0 : static_cast<int32_t>(bspMap_.size()) / bspColumns_;
    int32_t left = (x - 1) / BSP_WIDTH;
    int32_t top = (y - 1) / BSP_HEIGHT;
    int32_t right = static_cast<int32_t>((int64_t{x} + width + BSP_WIDTH) / BSP_WIDTH);
    int32_t bottom = static_cast<int32_t>((int64_t{y} + height + BSP_HEIGHT) / BSP_HEIGHT);
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, bspColumns_ - 1);
    bottom = std::min(bottom, rows - 1);
    GetBspRect_Result = {left, top, right, bottom};
    return GetBspRect_Result;
}

// Enters the region in every cell of its range. Its rectangle must not change while it is entered,
// because UnregistBSP works out the cells from it again.
void ImageAtlas::RegistBSP(AtlasRegion* region) {
    const std::array<int32_t, 4> r = GetBspRect(region->X, region->Y, region->Width, region->Height);
    for (int32_t row = r[1]; row <= r[3]; ++row)
        for (int32_t col = r[0]; col <= r[2]; ++col)
            bspMap_[static_cast<size_t>(row) * bspColumns_ + col].push_back(region);
}

void ImageAtlas::UnregistBSP(AtlasRegion* region) {
    const std::array<int32_t, 4> r = GetBspRect(region->X, region->Y, region->Width, region->Height);
    for (int32_t row = r[1]; row <= r[3]; ++row) {
        for (int32_t col = r[0]; col <= r[2]; ++col) {
            auto& cell = bspMap_[static_cast<size_t>(row) * bspColumns_ + col];
            auto it = std::find(cell.begin(), cell.end(), region);
            if (it != cell.end()) cell.erase(it);
        }
    }
}

ImageAtlasRegion* ImageAtlas::ImageToAtlas(Image* image) {
    // An image that has a region gets it back as it is, even one that found no place; it is packed
    // anew only once that region has been removed.
    if (AtlasRegion* existing = FindRegion(image)) return existing;
    AtlasRegion* region = Pack(image, 0, 0, {});
    // Writing native pixels does not upload them, so this does it once. A region that is not Valid
    // has written nothing.
    if (region->Valid) imgAtlas_->Apply();
    return region;
}

ImageAtlasRegion* ImageAtlas::Pack(Image* image, int32_t width, int32_t height, std::span<const Color>) {
    // Settled while the image still has its own texture to scan.
    image->GetAlphaType();
    auto owned = std::make_unique<AtlasRegion>(this);
    AtlasRegion* region = owned.get();
    region->Image = image;
    region->Width = width != 0 ? width : image->GetWidth();
    region->Height = height != 0 ? height : image->GetHeight();
    // The region is stored and linked before the search. If no place is found it stays, and Valid
    // being false tells the caller.
    regions_.push_back(std::move(owned));
    image->atlasRegion_ = region;
    Pack(*region);
    return region;
}

// Both calls use texture row order, so no rows are turned over. The image must still have its own
// texture to read, so this has to run before Succeed.
void ImageAtlas::WritePixels(AtlasRegion& region) {
    region.Pixels = region.Image->GetNativePixels(0, 0, region.Image->GetWidth(), region.Image->GetHeight());
    imgAtlas_->SetNativePixels(region.X, region.Y, region.Width, region.Height, region.Pixels);
}

void ImageAtlas::Succeed(AtlasRegion& region) {
    region.Pixels.clear();
    region.Pixels.shrink_to_fit();
    region.Valid = true;
    // From here on the atlas holds the only copy of the pixels that this code keeps, and the
    // image's own texture goes.
    region.Image->Release();
}

void ImageAtlas::TakePlace(AtlasRegion& region, size_t spaceIndex) {
    AtlasRegion* place = spaces_[spaceIndex].get();
    region.X = place->X;
    region.Y = place->Y;
    WritePixels(region);
    // The place must leave the grid before erase frees it, or the cells would keep a dangling
    // pointer. Its cells follow from its own size, which may be larger than the region's.
    UnregistBSP(place);
    spaces_.erase(spaces_.begin() + static_cast<std::ptrdiff_t>(spaceIndex));
    Succeed(region);
    RegistBSP(&region);
}

void ImageAtlas::Pack(AtlasRegion& region) {
    const int32_t w = region.Width;
    const int32_t h = region.Height;
    const int32_t aw = imgAtlas_->GetWidth();
    const int32_t ah = imgAtlas_->GetHeight();

    if (!hintRegions_.empty()) {
        // A hint matches on name and size together, for example "icon,32,16"; the same name in
        // another size is packed by the normal search.
        const String key = region.Image->name_ + "," + Decimal(w) + "," + Decimal(h);
        auto found = hintRegions_.find(key);
        if (found != hintRegions_.end()) {
            region.X = found->second->X;
            region.Y = found->second->Y;
            region.Hint = true;
            // An x of -1 keeps the image out of the atlas: it is neither written nor released, and
            // Valid is not set. The manager still reports success because Hint is set.
            if (region.X == -1) return;
            WritePixels(region);
            // The region itself is not entered in the grid; the hint's own entry, made by SetHint
            // or Reset, already marks the rectangle as taken.
            Succeed(region);
            return;
        }
    }

    region.Valid = false;
    std::ptrdiff_t best = -1;
    int64_t bestScore = 0;
    for (size_t i = 0; i < spaces_.size(); ++i) {
        const AtlasRegion& s = *spaces_[i];
        if (s.Width < w || s.Height < h) continue;
        // The score is the spare width times the spare height, so a place that matches in one
        // direction scores 0 whatever the other leaves over.
        const int64_t score = int64_t{s.Width - w} * (s.Height - h) * 1001;
        if (best < 0 || score < bestScore) {
            best = static_cast<std::ptrdiff_t>(i);
            bestScore = score;
        }
    }
    // Below 5000 means a product of at most 4: spare 2 by 2 gives 4004 and is taken at once, spare
    // 5 by 1 gives 5005 and waits until the height map has been tried.
    if (best >= 0 && bestScore < 5000) {
        TakePlace(region, static_cast<size_t>(best));
        return;
    }

    // The points merely propose top-left corners, in sorted order; the overlap test below decides.
    // The first corner that fits inside the atlas and is not blocked wins.
    for (const HeightPoint& p : heightMap_) {
        if (!(int64_t{p.X} + w - 1 < aw && int64_t{p.Y} + h - 1 < ah)) continue;
        bspList_.clear();
        // A region is entered in several cells, so it is collected once, however many of the cells
        // hold it.
        const std::array<int32_t, 4> cells = GetBspRect(p.X, p.Y, w, h);
        for (int32_t row = cells[1]; row <= cells[3]; ++row)
            for (int32_t col = cells[0]; col <= cells[2]; ++col)
                for (AtlasRegion* r : bspMap_[static_cast<size_t>(row) * bspColumns_ + col])
                    if (std::find(bspList_.begin(), bspList_.end(), r) == bspList_.end())
                        bspList_.push_back(r);
        bool blocked = false;
        for (const AtlasRegion* r : bspList_) {
            // Freed places carry Valid and therefore block here too; they are refilled through
            // TakePlace. Hints block even before their image arrives.
            if (!(r->Valid || r->Hint)) continue;
            // Touching counts as overlap, which leaves at least one pixel between neighbours:
            // beside a region at x 0 with width 32, x 32 is blocked and x 33 is the first free
            // column.
            if (p.X <= r->X + r->Width && p.Y + h >= r->Y && p.X + w >= r->X && p.Y <= r->Y + r->Height) {
                blocked = true;
                break;
            }
        }
        if (blocked) continue;
        region.X = p.X;
        region.Y = p.Y;
        WritePixels(region);
        // Each column under the region now proposes a row below it. The height is set without
        // comparing, so it can also drop, which the overlap test makes up for.
        for (HeightPoint& q : heightMap_)
            if (q.X >= region.X && q.X <= region.X + w - 1) q.Y = region.Y + h + MARGIN;
        // Sorting moves the points that p refers to, so the search has to end after it.
        util::ArrayUtil::QuickSort(&heightMap_,
                                   util::ArrayUtil::CompareMethod<HeightPoint>(
                                       [](const HeightPoint& a, const HeightPoint& b) -> int64_t {
                                           // One row weighs as much as 100 columns: the point
                                           // (250, 0) has key 250 and comes after (0, 2) with key
                                           // 200.
                                           return (int64_t{a.Y} * 100 + a.X) - (int64_t{b.Y} * 100 + b.X);
                                       }));
        Succeed(region);
        RegistBSP(&region);
        return;
    }

    // Nothing was free along the height map, so the tightest freed place is used despite its
    // waste. Without one, Valid stays false and the manager reports Over.
    if (best >= 0) TakePlace(region, static_cast<size_t>(best));
}

void ImageAtlas::RemoveRegion(const AtlasRegion* region) {
    for (auto it = regions_.begin(); it != regions_.end(); ++it) {
        if (it->get() == region) {
            regions_.erase(it);
            return;
        }
    }
}

// Drops the region without saving its pixels. If it was packed, its rectangle becomes a freed
// place for later images.
void ImageAtlas::RemoveAtlas(Image* image) {
    AtlasRegion* r = FindRegion(image);
    if (r == nullptr) return;
    if (r->Valid) {
        auto place = std::make_unique<AtlasRegion>(nullptr);
        place->X = r->X;
        place->Y = r->Y;
        place->Width = r->Width;
        place->Height = r->Height;
        // Marks the place as occupied for the height map search.
        place->Valid = true;
        const std::array<int32_t, 4> cells = GetBspRect(r->X, r->Y, r->Width, r->Height);
        for (int32_t row = cells[1]; row <= cells[3]; ++row) {
            for (int32_t col = cells[0]; col <= cells[2]; ++col) {
                auto& cell = bspMap_[static_cast<size_t>(row) * bspColumns_ + col];
                auto it = std::find(cell.begin(), cell.end(), r);
                // The place has the same rectangle and so the same cells, and can take over the
                // region's entries before the region is freed.
                if (it != cell.end()) *it = place.get();
            }
        }
        spaces_.push_back(std::move(place));
        imgAtlas_->Clear(r->X, r->Y, r->Width, r->Height, 0);
    }
    // Comes after the last use of the rectangle, since RemoveRegion frees r; Dispose also clears
    // the image's link to it.
    r->Dispose();
    RemoveRegion(r);
    image->imageAtlasId_ = -1;
}

// Gives the image a texture of its own again, then drops its region. The new texture is ARGB32
// with point filter, whatever the image had before. A disposed image, or one that has a texture,
// just loses its region.
void ImageAtlas::AtlasToImage(Image* image) {
    AtlasRegion* r = FindRegion(image);
    if (!image->IsDisposed() && r != nullptr && r->Valid && image->GetImage() == nullptr) {
        // Must be read before RemoveAtlas, which clears this rectangle.
        const std::vector<Color> native = imgAtlas_->GetNativePixels(r->X, r->Y, r->Width, r->Height);
        auto texture =
            std::make_shared<host::Texture>(r->Width, r->Height, host::TextureFormat::ARGB32, false);
        texture->SetFilter(host::FilterMode::Point);
        std::vector<host::ColorF> pixels;
        pixels.reserve(native.size());
        for (const Color& c : native)
            pixels.push_back({c.r, c.g, c.b, c.a});
        texture->SetPixels(0, 0, r->Width, r->Height, pixels);
        texture->Apply();
        image->ReplaceTexture(std::move(texture));
    }
    RemoveAtlas(image);
}

void ImageAtlas::AtlasToImages() {
    // The images are listed first because AtlasToImage erases from regions_, which would break a
    // loop over it.
    std::vector<Image*> images;
    for (const auto& region : regions_)
        images.push_back(region->Image);
    for (Image* image : images)
        AtlasToImage(image);
}

// Overwrites the points by index and keeps their number; points beyond the hint's keep their
// values.
void ImageAtlas::CopyHintHeightMap() {
    const size_t n = std::min(hintHeightMap_.size(), heightMap_.size());
    for (size_t i = 0; i < n; ++i)
        heightMap_[i] = hintHeightMap_[i];
}

// Empties the atlas but keeps its hints in force. Pixels are not copied back, so a caller that
// wants them kept runs AtlasToImages first, as the manager does before reusing an atlas.
void ImageAtlas::Reset() {
    for (auto& region : regions_)
        region->Dispose();
    regions_.clear();
    spaces_.clear();
    for (auto& cell : bspMap_)
        cell.clear();
    // Retired hints may still be entered in the grid, so they can be freed only after the cells
    // have been emptied.
    retiredHints_.clear();
    for (size_t j = 0; j < heightMap_.size(); ++j)
        heightMap_[j].Set(static_cast<int32_t>(j), 0);
    if (!hintRegions_.empty() || !hintHeightMap_.empty()) {
        for (auto& [key, region] : hintRegions_)
            if (region->X != -1) RegistBSP(region.get());
        CopyHintHeightMap();
    }
}

// Reads a count of points, lines "x,y", a count of places and lines "name,x,y,width,height", for
// example "1", "0,34", "1", "icon,0,0,32,32". The atlas is emptied first.
void ImageAtlas::SetHint(const String& data) {
    for (auto& [key, region] : hintRegions_)
        retiredHints_.push_back(std::move(region));
    // With the hints gone from the map, Reset does not enter them again and frees them along with
    // the older retired ones.
    hintRegions_.clear();
    hintHeightMap_.clear();
    Reset();
    try {
        const std::vector<String> lines = SplitOn(data.Checked(), u'\n');
        size_t at = 0;
        auto line = [&]() -> const String& {
            if (at >= lines.size()) throw FormatException("hint text ends early");
            return lines[at++];
        };
        // Every number must lie in the atlas, so the packing's sums cannot overflow.
        const int64_t aw = imgAtlas_->GetWidth(), ah = imgAtlas_->GetHeight();
        auto outside = [](int64_t v, int64_t low, int64_t high) { return v < low || v > high; };
        const int32_t points = JInteger::ParseInt(line());
        for (int32_t i = 0; i < points; ++i) {
            const std::vector<String> f = SplitOn(line(), u',');
            if (f.size() < 2) throw FormatException("hint point without x and y");
            const int32_t x = JInteger::ParseInt(f[0]), y = JInteger::ParseInt(f[1]);
            // A height may exceed the atlas by MARGIN, because Pack sets it to the lower edge of a
            // region plus MARGIN.
            if (outside(x, 0, aw - 1) || outside(y, 0, ah + MARGIN))
                throw FormatException("hint point outside the atlas");
            hintHeightMap_.emplace_back(x, y);
        }
        const int32_t places = JInteger::ParseInt(line());
        for (int32_t i = 0; i < places; ++i) {
            const std::vector<String> f = SplitOn(line(), u',');
            if (f.size() < 5) throw FormatException("hint place without name, x, y, width and height");
            auto region = std::make_unique<AtlasRegion>(this);
            region->X = JInteger::ParseInt(f[1]);
            region->Y = JInteger::ParseInt(f[2]);
            region->Width = JInteger::ParseInt(f[3]);
            region->Height = JInteger::ParseInt(f[4]);
            const bool skipped = region->X == -1;  // not in the atlas: drawn from its own texture
            if (outside(region->Width, 0, aw) || outside(region->Height, 0, ah) ||
                (!skipped && (outside(region->X, 0, aw - region->Width) || outside(region->Y, 0, ah - region->Height))))
                throw FormatException("hint place outside the atlas");
            region->Hint = true;
            if (region->X != -1) RegistBSP(region.get());
            // The key uses the numbers as written, so they must be plain decimals as Pack forms
            // them; "032" would not match 32. A comma in a name would shift the fields.
            const String key = f[0] + "," + f[3] + "," + f[4];
            auto found = hintRegions_.find(key);
            if (found != hintRegions_.end()) {
                // A repeated key replaces the earlier hint, but the grid still points to that one,
                // so it is retired instead of freed.
                retiredHints_.push_back(std::move(found->second));
                found->second = std::move(region);
            } else {
                hintRegions_.emplace(key, std::move(region));
            }
        }
        CopyHintHeightMap();
    } catch (...) {
        // A faulty hint text is not passed on to the caller: packing goes on without hints. The
        // height map is still untouched, as it is copied last, while places already read stay
        // alive in retiredHints_ and keep blocking until the next Reset.
        if (Config::PRINT) Log::Info(String("ImageAtlas.SetHint"), std::current_exception());
        for (auto& [key, region] : hintRegions_)
            retiredHints_.push_back(std::move(region));
        hintRegions_.clear();
        hintHeightMap_.clear();
    }
}

// Lifts all columns to the highest one, so heights 34, 66 and 0 all become 66. A wide image that
// was blocked by a taller neighbour at each lower corner can then start below everything, at the
// cost of the gaps above.
void ImageAtlas::RaiseHeightMap() {
    int32_t top = 0;
    for (const HeightPoint& p : heightMap_)
        top = std::max(top, p.Y);
    for (HeightPoint& p : heightMap_)
        p.Y = top;
    util::ArrayUtil::QuickSort(&heightMap_, util::ArrayUtil::CompareMethod<HeightPoint>(
                                                [](const HeightPoint& a, const HeightPoint& b) -> int64_t {
                                                    return int64_t{a.X} - b.X;
                                                }));
}

// Sorts the caller's own array, largest first, by height * 100 + width: 64 wide and 32 high gives
// 3264. Null entries and images without an atlas id get 0 and sink to the end; equal keys keep
// their order.
std::span<Image*> ImageAtlas::SortForAtlas(std::span<Image*> images) {
    std::vector<int64_t> keys(images.size());
    for (size_t i = 0; i < images.size(); ++i) {
        const Image* image = images[i];
        keys[i] = image != nullptr && image->imageAtlasId_ != -1
                      ? int64_t{image->GetHeight()} * 100 + image->GetWidth()
                      : 0;
    }
    // Written as i + 1 < size so that an empty span does not wrap around below zero.
    for (size_t i = 0; i + 1 < images.size(); ++i) {
        for (size_t j = images.size() - 1; j > i; --j) {
            if (keys[j - 1] < keys[j]) {
                std::swap(keys[j - 1], keys[j]);
                std::swap(images[j - 1], images[j]);
            }
        }
    }
    return images;
}

void ImageAtlas::Dispose() {
    // Hints are retired before Reset so that it does not enter them in the grid again.
    for (auto& [key, region] : hintRegions_)
        retiredHints_.push_back(std::move(region));
    hintRegions_.clear();
    hintHeightMap_.clear();
    // The pixels must be copied back while the atlas texture still exists; at termination that is
    // skipped.
    if (!IsTerminating()) AtlasToImages();
    Reset();
    if (imgAtlas_) imgAtlas_->Dispose();
}

// ---- The manager ------------------------------------------------------------------------------

ImageAtlasManager& ImageAtlasManager::GetInstance() {
    // Allocated once and not destroyed at exit; the atlases are given up through Dispose.
    static auto* instance = new ImageAtlasManager();
    return *instance;
}

void ImageAtlasManager::CreateImageAtlas(int32_t id, int32_t width, int32_t height, Image::Format format,
                                         Image::Filter filterMode) {
    if (id < 0) throw ArgumentOutOfRangeException("negative atlas id");
    if (imageAtlas_.size() <= static_cast<size_t>(id)) imageAtlas_.resize(static_cast<size_t>(id) + 1);
    UiThreadDispatcher::Wait([&] {
        if (format == Image::Format::Default) format = Image::Format::ARGB32;
        if (filterMode == Image::Filter::Default) filterMode = Image::DEFAULT_FILTER;
        auto& entry = imageAtlas_[static_cast<size_t>(id)];
        if (entry) {
            // Images still packed here get their own textures back before the atlas is emptied or
            // replaced.
            entry->AtlasToImages();
            const Image* image = entry->GetImage();
            // Size and format are fixed with the texture, so another value needs a new atlas; the
            // filter can be changed in place.
            if (image->GetWidth() == width && image->GetHeight() == height && image->GetFormat() == format) {
                entry->Reset();
                entry->GetImage()->SetFilterMode(filterMode);
            } else {
                entry->Dispose();
                entry.reset();
            }
        }
        if (!entry) entry = ImageAtlas::CreateImageAtlas(id, width, height, format, filterMode);
    });
}

// An id inside the list can still give null, when a higher id made the list grow or after Dispose.
ImageAtlas* ImageAtlasManager::GetAtlas(int32_t id) const {
    if (id < 0 || static_cast<size_t>(id) >= imageAtlas_.size())
        throw IndexOutOfRangeException("no such atlas id");
    return imageAtlas_[static_cast<size_t>(id)].get();
}

// Makes sure that atlas `id` exists. A size of 0 or less accepts an existing atlas of any size;
// otherwise one that is not size by size is rebuilt. A missing atlas without a given size becomes
// 512 by 512.
void ImageAtlasManager::CheckAtlas(int32_t id, int32_t size) {
    if (id >= 0 && static_cast<size_t>(id) < imageAtlas_.size() && imageAtlas_[static_cast<size_t>(id)]) {
        const Image* image = imageAtlas_[static_cast<size_t>(id)]->GetImage();
        if (size <= 0 || (image->GetWidth() == size && image->GetHeight() == size)) return;
    }
    const int32_t side = size > 0 ? size : 512;
    CreateImageAtlas(id, side, side, Image::Format::ARGB32, Image::Filter::Default);
}

// Over means that no place was found, Failure that something threw. A negative id ends as Failure,
// since the exception from CreateImageAtlas is caught here.
Image::Result ImageAtlasManager::ImageToAtlas(int32_t id, Image* image) {
    Image::Result result = Image::Result::Failure;
    UiThreadDispatcher::Wait([&] {
        try {
            if (id < 0 || static_cast<size_t>(id) >= imageAtlas_.size() ||
                !imageAtlas_[static_cast<size_t>(id)]) {
                CreateImageAtlas(id, 512, 512, Image::Format::ARGB32, Image::Filter::Default);
            }
            const ImageAtlasRegion* region = GetAtlas(id)->ImageToAtlas(image);
            if (region != nullptr)
                result = region->Hint || region->Valid ? Image::Result::Success : Image::Result::Over;
        } catch (...) {
            if (Config::PRINT) Log::Info(String("ImageAtlasManager.ImageToAtlas"), std::current_exception());
            result = Image::Result::Failure;
        }
    });
    return result;
}

void ImageAtlasManager::ImageToAtlas(int32_t id, int32_t size, std::span<Image*> images, const String& hint) {
    ImageToAtlas(id, 1, size, images, hint);
}

// Spreads the images over up to `max` atlases with consecutive ids. The hint applies to the first
// one, and the caller's array is reordered by SortForAtlas.
void ImageAtlasManager::ImageToAtlas(int32_t id, int32_t max, int32_t size, std::span<Image*> images,
                                     const String& hint) {
    UiThreadDispatcher::Wait([&] {
        if (size < 1) size = 512;
        CheckAtlas(id, size);
        if (!hint.IsNull()) GetAtlas(id)->SetHint(hint);
        ImageAtlas::SortForAtlas(images);
        const int32_t last = id + max - 1;
        std::vector<Image*> pending;
        for (Image* image : images) {
            // Images that report Failure are not tried again; Over alone leads to another attempt.
            if (image != nullptr && image->SetImageAtlasId(id) == Image::Result::Over)
                pending.push_back(image);
        }
        bool raising = true;
        // Each atlas gets two rounds, one as it is and one after raising its height map. With id 3
        // and max 2 the order is 3, 3 raised, 4, 4 raised, and then the rest is left over.
        while (!pending.empty()) {
            if (raising) GetAtlas(id)->RaiseHeightMap();
            std::vector<Image*> still;
            for (Image* image : pending)
                if (image->SetImageAtlasId(id) == Image::Result::Over) still.push_back(image);
            pending = std::move(still);
            if (pending.empty()) break;
            if (raising) {
                if (id >= last) break;
                ++id;
                CheckAtlas(id, size);
                raising = false;
            } else {
                raising = true;
            }
        }
    });
}

void ImageAtlasManager::AtlasToImage(Image* image) {
    UiThreadDispatcher::Wait([&] {
        ImageAtlasRegion* region = image->atlasRegion_;
        if (region == nullptr || region->Atlas == nullptr) return;
        // An image with its own texture needs no copy, so its region is simply dropped.
        if (image->GetImage() != nullptr) {
            region->Atlas->RemoveAtlas(image);
        } else {
            region->Atlas->AtlasToImage(image);
        }
    });
}

// Unlike AtlasToImage this copies nothing back; an image without its own texture is left without
// pixels.
void ImageAtlasManager::RemoveAtlas(Image* image) {
    UiThreadDispatcher::Wait([&] {
        ImageAtlasRegion* region = image->atlasRegion_;
        if (region != nullptr && region->Atlas != nullptr) region->Atlas->RemoveAtlas(image);
    });
}

void ImageAtlasManager::Dispose() {
    UiThreadDispatcher::Wait([&] {
        for (size_t i = imageAtlas_.size(); i-- > 0;) {
            if (imageAtlas_[i]) imageAtlas_[i]->Dispose();
            // The slots stay in the list as null, so CheckAtlas can build an atlas under the same
            // id again.
            imageAtlas_[i].reset();
        }
    });
}

}  // namespace tfw
