/*
 * Draws part of an image as two triangles, mirrored by a flip mode kept outside the drawing
 * object. The mode is held in a map under the object's address, so it stays in force from draw to
 * draw until it is set again, and DrawImage looks it up each time. Only the texture coordinates
 * are scaled and mirrored; place and size on the target stay as the caller gave them.
 */
#include "resources/ImageDrawing.h"

#include <mutex>
#include <unordered_map>
#include <utility>

#include "draw/Graphics.h"
#include "resources/Image.h"
#include "services/Config.h"

namespace tfw {

namespace {
// Flip modes by drawing object; drawing runs on the UI thread only.
std::unordered_map<const ui::Graphics*, int32_t>& Modes() {
    static std::unordered_map<const ui::Graphics*, int32_t> modes;
    return modes;
}
}  // namespace

void ImageDrawing::SetFlipMode(ui::Graphics& g, int32_t mode) {
    if (mode == ui::Graphics::FLIP_NONE) {
        // Only modes other than FLIP_NONE are stored, so a missing entry reads back as FLIP_NONE.
        Modes().erase(&g);
    } else {
        Modes()[&g] = mode;
    }
}

int32_t ImageDrawing::GetFlipMode(const ui::Graphics& g) {
    auto it = Modes().find(&g);
    return it == Modes().end() ? ui::Graphics::FLIP_NONE : it->second;
}

void ImageDrawing::DrawImage(ui::Graphics& g, Image* image, float dx, float dy, int32_t sx, int32_t sy,
                             int32_t w, int32_t h) {
    if (!image) return;
    image->CheckUse();
    // Source coordinates are in standard-size units when the image has a standard size.
    float kx = 1, ky = 1;
    if (image->standardWidth_ > 0 && image->GetWidth() > 0) {
        kx = static_cast<float>(image->GetWidth()) / static_cast<float>(image->standardWidth_);
    }
    if (image->standardHeight_ > 0 && image->GetHeight() > 0) {
        ky = static_cast<float>(image->GetHeight()) / static_cast<float>(image->standardHeight_);
    }
    // With GetWidth() 512 and standardWidth_ 256, kx is 2, so sx 10 and w 20 give u from 20 to 60.
    float u0 = static_cast<float>(sx) * kx, u1 = static_cast<float>(sx + w) * kx;
    float v0 = static_cast<float>(sy) * ky, v1 = static_cast<float>(sy + h) * ky;
    int32_t flip = GetFlipMode(g);
    // FLIP_ROTATE swaps both axes, which makes a half turn.
    if (flip == ui::Graphics::FLIP_HORIZONTAL || flip == ui::Graphics::FLIP_ROTATE) std::swap(u0, u1);
    if (flip == ui::Graphics::FLIP_VERTICAL || flip == ui::Graphics::FLIP_ROTATE) std::swap(v0, v1);
    const auto fw = static_cast<float>(w), fh = static_cast<float>(h);
    const float vertices[] = {dx, dy, 0, dx + fw, dy, 0, dx + fw, dy + fh, 0, dx, dy + fh, 0};
    const float texCoords[] = {u0, v0, u1, v0, u1, v1, u0, v1};
    const int32_t indices[] = {0, 1, 2, 0, 2, 3};
    g.DrawPolygons(image, vertices, texCoords, {}, indices, nullptr);
    image->checkCount_ = Config::checkCount_;
}

}  // namespace tfw
