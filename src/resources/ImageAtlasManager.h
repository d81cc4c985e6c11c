#pragma once
// The single keeper of one texture atlas per atlas id. The resource manager hands it the images
// of each atlas id after loading a list; an image loaded later with an atlas id packs itself.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "core/String.h"
#include "resources/Image.h"
#include "resources/ImageAtlas.h"

namespace tfw {

class ImageAtlasManager {
public:
    /// Created on first use and kept for the whole run (images may outlive any owner of it).
    static ImageAtlasManager& GetInstance();

    /// Grows the list up to `id`, then creates or renews atlas `id` (UI thread, waiting).
    void CreateImageAtlas(int32_t id, int32_t width, int32_t height, Image::Format format,
                          Image::Filter filterMode);
    /// The entry (null when empty); an id beyond the list throws IndexOutOfRangeException.
    ImageAtlas* GetAtlas(int32_t id) const;
    /// Makes sure atlas `id` exists and, with a size above 0, is size by size.
    void CheckAtlas(int32_t id, int32_t size);
    /// Packs one image; Success for a valid or hinted region, Over without place, Failure on error.
    Image::Result ImageToAtlas(int32_t id, Image* image);
    void ImageToAtlas(int32_t id, int32_t size, std::span<Image*> images, const String& hint);
    /// Packs a set into atlas `id` and, when it overflows, into the ids up to id + max - 1.
    void ImageToAtlas(int32_t id, int32_t max, int32_t size, std::span<Image*> images, const String& hint);
    /// Out of its atlas; an image without its own texture gets one with its pixels.
    void AtlasToImage(Image* image);
    /// Out of its atlas without restoring the pixels.
    void RemoveAtlas(Image* image);
    /// Disposes every atlas from the last id to the first.
    void Dispose();

    int32_t GetAtlasCount() const { return static_cast<int32_t>(imageAtlas_.size()); }

private:
    ImageAtlasManager() = default;
    std::vector<std::unique_ptr<ImageAtlas>> imageAtlas_;
};

}  // namespace tfw
