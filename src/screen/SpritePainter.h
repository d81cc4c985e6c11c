#pragma once
// Sprite-set frames drawn part by part straight from a source image, with simple variations:
// one image for every part, per-mille cut-outs, cell-shifted sources, mirrored placement and
// stretching. A part is a layer's sprite record at the frame; a frame outside the set, a missing
// set or image draws nothing (logged once by the packs).

#include <array>
#include <cstdint>

#include "resources/Seb.h"
#include "screen/ScreenPacks.h"

namespace tfw {
class Image;
}

namespace game {

class ScreenGraphics;

class SpritePainter {
public:
    explicit SpritePainter(const ScreenPacks& packs) : packs_(packs) {}

    /// Every part with an image drawn from the one given image at (x + trans x, y + trans y).
    void DrawSeb(ScreenGraphics& g, int32_t x, int32_t y, tfw::Seb* seb, tfw::Image* image, int32_t frame) const;
    /// Each part's top-left share (width and height per mille, 0..1000) of a base size (the maximum,
    /// or the part's own size for -1); returns the largest right edge, x when nothing is drawn.
    int32_t DrawSeb(ScreenGraphics& g, int32_t x, int32_t y, tfw::Seb* seb, tfw::Seb::ImageTable images,
                    int32_t frame, int32_t widthPermil, int32_t heightPermil, int32_t maxWidth,
                    int32_t maxHeight) const;
    int32_t DrawSeb(ScreenGraphics& g, int32_t x, int32_t y, tfw::Seb* seb, tfw::Seb::ImageTable images,
                    int32_t frame, int32_t widthPermil, int32_t heightPermil) const {
        return DrawSeb(g, x, y, seb, images, frame, widthPermil, heightPermil, -1, -1);
    }
    /// Every part with its source x moved by cell x its width.
    void DrawSeb(ScreenGraphics& g, int32_t x, int32_t y, tfw::Seb* seb, tfw::Seb::ImageTable images,
                 int32_t frame, int32_t cell) const;
    /// Every part with its source y moved by cell x its height.
    void DrawSebV(ScreenGraphics& g, int32_t x, int32_t y, tfw::Seb* seb, tfw::Seb::ImageTable images,
                  int32_t frame, int32_t cell) const;
    /// Parts placed mirrored about x (the pictures themselves are not flipped).
    void DrawSebReverse(ScreenGraphics& g, int32_t x, int32_t y, tfw::Seb* seb, int32_t frame,
                        tfw::Seb::ImageTable images) const;
    /// Parts from the images of the set's own pack stretched into width by height (-1: own size).
    void DrawSebScale(ScreenGraphics& g, int32_t x, int32_t y, tfw::Seb* seb, int32_t frame, int32_t width,
                      int32_t height) const;
    /// The set's bounding rectangle with its first two values moved by x and y (the next call
    /// overwrites it); the frame is not used.
    const std::array<int32_t, 4>& GetBRectSeb(const tfw::Seb& seb, int32_t x, int32_t y, int32_t frame);

    /// Width of layer 0 of a frame (0 when it has none).
    int32_t LayerWidth(tfw::Seb* seb, int32_t frame) const;

    std::array<int32_t, 4> tmpInt4_{};

private:
    /// The frame's parts, or an empty list when the set or frame is missing.
    std::span<const int32_t* const> Parts(tfw::Seb* seb, int32_t frame) const;
    static tfw::Image* ImageAt(tfw::Seb::ImageTable images, int32_t index);

    const ScreenPacks& packs_;
};

}  // namespace game
