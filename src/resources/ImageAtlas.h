#pragma once
// A texture atlas: one power-of-two texture into which small images are copied, so that the
// drawing engine draws them all from one texture.
//
// The packer puts an image into a freed place that fits it almost exactly, else at the first
// point of a skyline (one height point per pixel column) where it overlaps no placed image.
// A grid of 32 by 32-pixel cells lists the regions near a candidate rectangle; touching
// rectangles count as overlapping, so one pixel (MARGIN) stays between images. A hint text
// can reserve places for named images. UI thread only.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "core/String.h"
#include "draw/Color.h"
#include "resources/Image.h"

namespace tfw {

class ImageAtlas;

/// An image's place in an atlas, a freed place (no image) or a hint entry.
struct ImageAtlasRegion {
    explicit ImageAtlasRegion(ImageAtlas* atlas) : Atlas(atlas) {}

    bool IsValid() const { return Valid; }
    /// Detaches the region: the image's `atlasRegion_` becomes null, and the region forgets
    /// its atlas, image and pixels.
    void Dispose();

    ImageAtlas* Atlas = nullptr;
    tfw::Image* Image = nullptr;
    /// Rectangle in the atlas texture (y from the top); a hint with X -1 reserves no place.
    int32_t X = 0;
    int32_t Y = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    std::vector<Color> Pixels;
    /// An image's pixels are at X, Y; freed places are always valid (occupied for the skyline).
    bool Valid = false;
    bool Hint = false;
};

class ImageAtlas {
public:
    using AtlasRegion = ImageAtlasRegion;

    static constexpr int32_t BSP_WIDTH = 32;
    static constexpr int32_t BSP_HEIGHT = 32;
    static constexpr int32_t MARGIN = 1;

    /// One column of the skyline: the first free row below everything placed there.
    struct HeightPoint {
        HeightPoint(int32_t x, int32_t y) : X(x), Y(y) {}
        void Set(int32_t x, int32_t y) {
            X = x;
            Y = y;
        }
        void Set(int32_t y) { Y = y; }
        int32_t X;
        int32_t Y;
    };

    /// A new atlas: sizes raised to powers of two (at least 32), format -1 ARGB32, filter -1
    /// the default; its texture cleared to transparent black.
    static std::unique_ptr<ImageAtlas> CreateImageAtlas(int32_t id, int32_t width, int32_t height,
                                                        Image::Format format, Image::Filter filterMode);
    ~ImageAtlas();
    ImageAtlas(const ImageAtlas&) = delete;
    ImageAtlas& operator=(const ImageAtlas&) = delete;

    /// The image's region: the existing one, else a new packing (uploaded when valid).
    AtlasRegion* ImageToAtlas(Image* image);
    /// Makes and places the region of an image (0 takes the image's own size); `pixels` is not read.
    AtlasRegion* Pack(Image* image, int32_t width, int32_t height, std::span<const Color> pixels);
    /// Gives the image its pixels back in a texture of its own, then removes it.
    void AtlasToImage(Image* image);
    void AtlasToImages();
    /// Removes the image; its place becomes a freed place and is cleared.
    void RemoveAtlas(Image* image);
    /// Detaches every region and empties the atlas (the texture keeps its pixels).
    void Reset();
    /// Clears the hints, gives packed images their pixels back (not while the application
    /// terminates), resets and disposes the atlas image.
    void Dispose();
    /// Installs a hint text: skyline points and reserved places.
    void SetHint(const String& data);
    /// Every point of the skyline to its highest row, sorted by column.
    void RaiseHeightMap();
    /// Sorts images for packing (height x 100 + width, descending, stable; no atlas id last).
    static std::span<Image*> SortForAtlas(std::span<Image*> images);

    Image* GetImage() const { return imgAtlas_.get(); }
    int32_t GetId() const { return id_; }
    /// The cell rectangle {left, top, right, bottom} of a pixel rectangle (shared).
    const std::array<int32_t, 4>& GetBspRect(int32_t x, int32_t y, int32_t width, int32_t height);
    void RegistBSP(AtlasRegion* region);
    void UnregistBSP(AtlasRegion* region);

    /// Whether the application is terminating (installed by the application object).
    static void SetTerminationQuery(std::function<bool()> query);

    // Read by tests and the drawing statistics.
    const std::vector<HeightPoint>& HeightMap() const { return heightMap_; }
    const std::vector<std::unique_ptr<AtlasRegion>>& Spaces() const { return spaces_; }
    /// The image's region, or null.
    AtlasRegion* FindRegion(const Image* image) const;
    int32_t RegionCount() const { return static_cast<int32_t>(regions_.size()); }
    /// The regions listed in a cell.
    const std::vector<AtlasRegion*>& Cell(int32_t column, int32_t row) const;

private:
    ImageAtlas() = default;
    void Pack(AtlasRegion& region);
    void TakePlace(AtlasRegion& region, size_t spaceIndex);
    void WritePixels(AtlasRegion& region);
    void Succeed(AtlasRegion& region);
    void CopyHintHeightMap();
    void RemoveRegion(const AtlasRegion* region);

    int32_t id_ = 0;
    std::unique_ptr<Image> imgAtlas_;
    // Packed images in packing order, with their regions.
    std::vector<std::unique_ptr<AtlasRegion>> regions_;
    std::vector<std::unique_ptr<AtlasRegion>> spaces_;
    std::vector<HeightPoint> heightMap_;
    int32_t bspColumns_ = 0;
    std::vector<std::vector<AtlasRegion*>> bspMap_;  // row-major cells
    std::vector<AtlasRegion*> bspList_;
    std::unordered_map<String, std::unique_ptr<AtlasRegion>> hintRegions_;
    // Hint regions that are no longer looked up but may still be listed in cells until the next
    // reset (a replaced key, a hint text that failed half way).
    std::vector<std::unique_ptr<AtlasRegion>> retiredHints_;
    std::vector<HeightPoint> hintHeightMap_;
    std::array<int32_t, 4> GetBspRect_Result{};
};

}  // namespace tfw
