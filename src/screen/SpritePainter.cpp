/*
 * Draws one frame of a sprite set by walking its parts and issuing one image draw per part; the
 * variants differ in source rectangle, placement or target size. The drawing methods take their
 * parts from Parts, which checks the set and the frame, so a bad request becomes an empty loop.
 * Those that work from an image table then resolve a part's texture index through ImageAt. Nothing
 * is kept between calls except the rectangle buffer that GetBRectSeb returns.
 */
#include "screen/SpritePainter.h"

#include <algorithm>

#include "resources/Image.h"
#include "resources/ResourceManager.h"
#include "screen/ScreenGraphics.h"

namespace game {

using tfw::Seb;

// The result is a view, not a copy, so use it only while the set is alive and unchanged. The frame
// is checked before GetSprites is asked for it.
std::span<const int32_t* const> SpritePainter::Parts(Seb* seb, int32_t frame) const {
    if (seb == nullptr) {
        packs_.Miss(3, nullptr, 0, [] { return std::string("a sprite set to draw is missing"); });
        return {};
    }
    if (!packs_.HasFrame(*seb, frame)) return {};
    return seb->GetSprites(frame);
}

tfw::Image* SpritePainter::ImageAt(Seb::ImageTable images, int32_t index) {
    // With three images, indices 0 to 2 pass, while -1 and 3 give null. An empty slot gives null
    // too, so callers need a single check.
    if (index < 0 || static_cast<size_t>(index) >= images.size()) return nullptr;
    return images[static_cast<size_t>(index)].get();
}

void SpritePainter::DrawSeb(ScreenGraphics& g, int32_t x, int32_t y, Seb* seb, tfw::Image* image,
                            int32_t frame) const {
    if (image == nullptr) {
        packs_.Miss(4, seb, frame, [] { return std::string("a sprite set has no image to draw from"); });
        return;
    }
    for (const int32_t* sp : Parts(seb, frame)) {
        // Just the sign of the texture index matters here, since the given image replaces whatever
        // the index would select.
        if (sp == nullptr || sp[Seb::SP_TEX_ID] < 0) continue;
        g.DrawImage(*image, x + sp[Seb::SP_TRANS_X], y + sp[Seb::SP_TRANS_Y], sp[Seb::SP_U], sp[Seb::SP_V],
                    sp[Seb::SP_W], sp[Seb::SP_H]);
    }
}

int32_t SpritePainter::DrawSeb(ScreenGraphics& g, int32_t x, int32_t y, Seb* seb, Seb::ImageTable images,
                               int32_t frame, int32_t widthPermil, int32_t heightPermil, int32_t maxWidth,
                               int32_t maxHeight) const {
    widthPermil = std::clamp(widthPermil, 0, 1000);
    heightPermil = std::clamp(heightPermil, 0, 1000);
    // A share of zero leaves nothing to draw, so the left edge comes back as the right edge.
    if (widthPermil < 1 || heightPermil < 1) return x;
    int32_t right = x;
    bool any = false;
    for (const int32_t* sp : Parts(seb, frame)) {
        if (sp == nullptr) continue;
        int32_t bw = maxWidth == -1 ? sp[Seb::SP_W] : maxWidth;
        int32_t bh = maxHeight == -1 ? sp[Seb::SP_H] : maxHeight;
        // The product is formed in 64 bits so a large base cannot overflow, and the division
        // rounds down: a base of 45 at 500 per mille gives 22.
        int32_t w = static_cast<int32_t>(int64_t{bw} * widthPermil / 1000);
        int32_t h = static_cast<int32_t>(int64_t{bh} * heightPermil / 1000);
        if (tfw::Image* img = ImageAt(images, sp[Seb::SP_TEX_ID])) {
            g.DrawImage(*img, x + sp[Seb::SP_TRANS_X], y + sp[Seb::SP_TRANS_Y], sp[Seb::SP_U], sp[Seb::SP_V], w, h);
        } else {
            packs_.Miss(5, seb, sp[Seb::SP_TEX_ID],
                        [&] { return "image " + std::to_string(sp[Seb::SP_TEX_ID]) + " of a part missing"; });
        }
        // The edge is counted even when the part's image is missing, so the returned width does
        // not depend on which images are loaded.
        int32_t edge = x + w + sp[Seb::SP_TRANS_X];
        // The first part sets the edge outright instead of competing with x, so parts with
        // negative offsets can give a result left of x.
        right = any ? std::max(right, edge) : edge;
        any = true;
    }
    return right;
}

void SpritePainter::DrawSeb(ScreenGraphics& g, int32_t x, int32_t y, Seb* seb, Seb::ImageTable images,
                            int32_t frame, int32_t cell) const {
    for (const int32_t* sp : Parts(seb, frame)) {
        if (sp == nullptr) continue;
        tfw::Image* img = ImageAt(images, sp[Seb::SP_TEX_ID]);
        if (img == nullptr) continue;
        // Cells lie side by side in the source: with source x 16, width 24 and cell 2, reading
        // starts at 16 + 48 = 64. The place on screen stays the same.
        g.DrawImage(*img, x + sp[Seb::SP_TRANS_X], y + sp[Seb::SP_TRANS_Y], sp[Seb::SP_U] + cell * sp[Seb::SP_W],
                    sp[Seb::SP_V], sp[Seb::SP_W], sp[Seb::SP_H]);
    }
}

void SpritePainter::DrawSebV(ScreenGraphics& g, int32_t x, int32_t y, Seb* seb, Seb::ImageTable images,
                             int32_t frame, int32_t cell) const {
    for (const int32_t* sp : Parts(seb, frame)) {
        if (sp == nullptr) continue;
        tfw::Image* img = ImageAt(images, sp[Seb::SP_TEX_ID]);
        if (img == nullptr) continue;
        // Here the cells are stacked downwards, so the step is the part's height.
        g.DrawImage(*img, x + sp[Seb::SP_TRANS_X], y + sp[Seb::SP_TRANS_Y], sp[Seb::SP_U],
                    sp[Seb::SP_V] + cell * sp[Seb::SP_H], sp[Seb::SP_W], sp[Seb::SP_H]);
    }
}

void SpritePainter::DrawSebReverse(ScreenGraphics& g, int32_t x, int32_t y, Seb* seb, int32_t frame,
                                   Seb::ImageTable images) const {
    for (const int32_t* sp : Parts(seb, frame)) {
        if (sp == nullptr || sp[Seb::SP_TEX_ID] < 0) continue;
        tfw::Image* img = ImageAt(images, sp[Seb::SP_TEX_ID]);
        if (img == nullptr) continue;
        // The width is subtracted as well because drawing starts at the left edge. With x 100,
        // offset 10 and width 30, a part normally covering 110 to 140 lands on 60 to 90.
        g.DrawImage(*img, x - sp[Seb::SP_TRANS_X] - sp[Seb::SP_W], y + sp[Seb::SP_TRANS_Y], sp[Seb::SP_U],
                    sp[Seb::SP_V], sp[Seb::SP_W], sp[Seb::SP_H]);
    }
}

void SpritePainter::DrawSebScale(ScreenGraphics& g, int32_t x, int32_t y, Seb* seb, int32_t frame, int32_t width,
                                 int32_t height) const {
    // This check must precede GetManager, which is called on the set itself.
    if (seb == nullptr) return;
    Seb::ImageTable images = ScreenPacks::Images(seb->GetManager());
    for (const int32_t* sp : Parts(seb, frame)) {
        if (sp == nullptr || sp[Seb::SP_TEX_ID] < 0) continue;
        tfw::Image* img = ImageAt(images, sp[Seb::SP_TEX_ID]);
        if (img == nullptr) continue;
        // The target size applies to each part separately, and the offsets are not scaled with it.
        g.DrawScaledImage(*img, x + sp[Seb::SP_TRANS_X], y + sp[Seb::SP_TRANS_Y],
                          width == -1 ? sp[Seb::SP_W] : width, height == -1 ? sp[Seb::SP_H] : height,
                          sp[Seb::SP_U], sp[Seb::SP_V], sp[Seb::SP_W], sp[Seb::SP_H]);
    }
}

const std::array<int32_t, 4>& SpritePainter::GetBRectSeb(const Seb& seb, int32_t x, int32_t y, int32_t) {
    // The rectangle is copied before it is moved, so repeated calls do not add up their offsets in
    // the set.
    tmpInt4_ = seb.GetBoundingRect();
    tmpInt4_[0] += x;
    tmpInt4_[1] += y;
    return tmpInt4_;
}

int32_t SpritePainter::LayerWidth(Seb* seb, int32_t frame) const {
    if (seb == nullptr || !packs_.HasFrame(*seb, frame) || seb->GetLayersNum() < 1) return 0;
    const int32_t* sp = seb->GetSprite(frame, 0);
    return sp == nullptr ? 0 : sp[Seb::SP_W];
}

}  // namespace game
