#pragma once
// Stand-in for the drawing engine's image drawing (`Graphics.SetFlipMode`, `Graphics.DrawImage`
// with a source rectangle), which the sprite sets need before it exists: the source rectangle
// of an image, scaled by texture size over standard size, drawn as two textured triangles in
// the current render mode, mirrored by the flip mode; the image is stamped with the paint frame.
// Grey copies, optimised pieces and the attached tasks come with the real image drawing, which
// replaces this file.

#include <cstdint>

namespace tfw {

class Image;
namespace ui {
class Graphics;
}

class ImageDrawing {
public:
    ImageDrawing() = delete;
    /// Flip mode of the following image draws on `g`: Graphics::FLIP_NONE to FLIP_ROTATE.
    static void SetFlipMode(ui::Graphics& g, int32_t mode);
    static int32_t GetFlipMode(const ui::Graphics& g);
    /// Draws (sx, sy, w, h) of `image` at (dx, dy); nothing for null.
    static void DrawImage(ui::Graphics& g, Image* image, float dx, float dy, int32_t sx, int32_t sy,
                          int32_t w, int32_t h);
};

}  // namespace tfw
