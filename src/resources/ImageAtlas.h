#pragma once
// A texture atlas: one image whose regions hold other images' pixels.
//
// Stand-in: only the atlas's own image, which the drawing code draws instead of an image that
// has a valid region.

#include <memory>

#include "resources/Image.h"

namespace tfw {

class ImageAtlas {
public:
    explicit ImageAtlas(std::shared_ptr<Image> image) : image_(std::move(image)) {}

    /// The atlas's own image, the texture that holds all its regions.
    Image* GetImage() const { return image_.get(); }

private:
    std::shared_ptr<Image> image_;
};

}  // namespace tfw
