// Image drawing: whole images, source rectangles, flips, optimised images from their pieces,
// atlas regions, grey copies and the render cache of repeated draws.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "core/Config.h"
#include "core/Exception.h"
#include "core/Finally.h"
#include "core/Log.h"
#include "draw/DrawHooks.h"
#include "draw/GL.h"
#include "draw/Graphics.h"
#include "draw/Material.h"
#include "draw/MaterialManager.h"
#include "draw/MeshManager.h"
#include "host/Texture.h"
#include "resources/Image.h"
#include "resources/ImageAtlas.h"

namespace tfw::ui {

using graphics::MeshBuilder;
using graphics::RectangleF;

namespace {

// Shared scratch of every Graphics: one image draw runs at a time.
RectangleF _drawBitmap_rc1;
// Destination rectangle of _drawBitmap after imageExpand_ is applied, read by its GUI, cached and
// full paths.
RectangleF _drawBitmap_rc2;
// Source rectangle as asked, kept for imageTaskReplay_; _drawBitmap_rc4 is the matching
// destination.
RectangleF _drawBitmap_rc3;
RectangleF _drawBitmap_rc4;
std::array<Vector3, 4> _drawBitmap_vertices;
// Destination of the piece being cut in DrawPiece, whose numbers are copied out before anything is
// drawn with them.
RectangleF drawImageRect_;

// Converting a float beyond the int32_t range is undefined, so such values give 0 instead. The
// test is written negated because any comparison with NaN is false, which sends NaN to 0 as well.
int32_t Trunc(float v) {
    if (!(std::fabs(v) < 2.0e9f)) return 0;
    return static_cast<int32_t>(v);
}

// Adds an image's full area once per value of Config::checkCount_. The image's own checkCount_
// tells whether it was already counted, so this has to run before that stamp is renewed.
void CountDrawnSource(Image* image) {
    if (Config::COUNT_ENABLE && image->checkCount_ != Config::checkCount_) {
        // The sum is made in unsigned arithmetic, which wraps on overflow where signed addition
        // would be undefined. The product is taken in 64 bits for the same reason.
        Config::drawSourceImageArea_ =
            static_cast<int32_t>(static_cast<uint32_t>(Config::drawSourceImageArea_) +
                                 static_cast<uint32_t>(int64_t{image->GetWidth()} * image->GetHeight()));
    }
}

// An image draw counted, and the image and the copy drawn of it marked in use this frame (a grey
// copy drawn every frame must not expire under its drawer).
__attribute__((always_inline)) inline void NoteImageDrawn(Image* image, Image* drawn, bool valid,
                                                          float swidth, float sheight) {
    if (Config::COUNT_ENABLE) {
        ++Config::drawImageCount_;
        if (valid) {
            Config::drawImageArea_ = static_cast<int32_t>(static_cast<uint32_t>(Config::drawImageArea_) +
                                                          static_cast<uint32_t>(Trunc(swidth * sheight)));
        }
        // Has to come before the stamps below: once image->checkCount_ equals Config::checkCount_
        // the area would no longer be added.
        CountDrawnSource(image);
    }
    image->checkCount_ = Config::checkCount_;
    drawn->checkCount_ = Config::checkCount_;
}

// A source rectangle cut to the image; whether anything of it is left.
__attribute__((always_inline)) inline bool ClampSource(const Image& image, float& sx, float& sy,
                                                       float& swidth, float& sheight) {
    // For an image 100 wide, sx -10 with swidth 30 becomes 0 and 20, sx 90 with 30 keeps 10, and
    // sx 120 with 30 gives -20 and so false. The arguments are changed even when the answer is
    // false, so a caller that needs the asked rectangle must save it first.
    const auto iw = static_cast<float>(image.GetWidth());
    const auto ih = static_cast<float>(image.GetHeight());
    if (sx < 0) {
        swidth += sx;
        sx = 0;
    }
    if (sx + swidth > iw) swidth = iw - sx;
    if (sy < 0) {
        sheight += sy;
        sy = 0;
    }
    if (sy + sheight > ih) sheight = ih - sy;
    return swidth > 0 && sheight > 0;
}

}  // namespace

void Graphics::ImageCheckUse(Image* image) {
    if (image != nullptr) image->CheckUse();
}

// NaN in the first element stands for no clip. The pointer given out is to the member itself, so
// it shows later changes and lasts only as long as this Graphics.
const std::array<float, 4>* Graphics::GetImageClip() const {
    return std::isnan(imageClip_[0]) ? nullptr : &imageClip_;
}

void Graphics::DrawImage(Image* image, float x, float y) {
    if (image == nullptr) {
        if (Config::PRINT) Log::Info(String("[drawImage] image=null"));
        return;
    }
    image->CheckUse();
    // An optimised image is drawn block by block on its grid, and _drawImage finds the pieces of
    // each. With blocks of 64 by 64, the block at j = 2, i = 1 is read from (128, 64) and drawn at
    // x + 128, y + 64.
    if (image->optimizePass_ > 0) {
        const auto bw = static_cast<float>(image->optimizeBlockWidth_);
        const auto bh = static_cast<float>(image->optimizeBlockHeight_);
        for (int32_t i = 0; i < image->optimizeHeightNum_; ++i) {
            for (int32_t j = 0; j < image->optimizeWidthNum_; ++j) {
                _drawImage(image, x + static_cast<float>(j) * bw, y + static_cast<float>(i) * bh, bw, bh,
                           j * image->optimizeBlockWidth_, i * image->optimizeBlockHeight_, bw, bh);
            }
        }
        return;
    }
    const auto w = static_cast<float>(image->GetWidth());
    const auto h = static_cast<float>(image->GetHeight());
    // A standard size replaces the pixel size as the destination size: 200 pixels with
    // standardWidth_ 100 give 200 / (200 / 100) = 100. Without one, the image is drawn at its
    // pixel size.
    const float dw = image->standardWidth_ > 0 ? w / (w / static_cast<float>(image->standardWidth_)) : w;
    const float dh = image->standardHeight_ > 0 ? h / (h / static_cast<float>(image->standardHeight_)) : h;
    _drawImage(image, x, y, dw, dh, 0, 0, w, h);
}

void Graphics::DrawImage(Image* image, float dx, float dy, int32_t sx, int32_t sy, int32_t width,
                         int32_t height) {
    if (image == nullptr) {
        if (Config::PRINT) Log::Info(String("[drawImage] image=null"));
        return;
    }
    // _drawImage's way for the usual sprite of an image in use (its CheckUse has nothing to do),
    // here: a sprite set's parts come this way, half of them to be left out, and need no frame
    // between.
    const bool inUse =
        image->GetImage() != nullptr || (image->atlasRegion_ != nullptr && image->atlasRegion_->IsValid());
    // Only a plain sprite may skip _drawImage: a flip needs a matrix pushed around the draw, and
    // an optimised image has to be put together from its pieces.
    if (inUse && flipmode_ == FLIP_NONE && image->optimizePass_ == 0) {
        return _drawBitmap(image, dx, dy, static_cast<float>(width), static_cast<float>(height),
                           static_cast<float>(sx), static_cast<float>(sy), static_cast<float>(width),
                           static_cast<float>(height));
    }
    // Destination and source share one size, so this overload never scales; DrawScaledImage takes
    // the two apart.
    _drawImage(image, dx, dy, static_cast<float>(width), static_cast<float>(height), sx, sy,
               static_cast<float>(width), static_cast<float>(height));
}

void Graphics::DrawScaledImage(Image* image, float dx, float dy, float width, float height, int32_t sx,
                               int32_t sy, int32_t swidth, int32_t sheight) {
    if (image == nullptr) {
        if (Config::PRINT) Log::Info(String("[drawImage] image=null"));
        return;
    }
    _drawImage(image, dx, dy, width, height, sx, sy, static_cast<float>(swidth), static_cast<float>(sheight));
}

// Common way of the public draws. It sets up the flip matrix if there is one, then either hands
// the rectangle to _drawBitmap or looks up the pieces that make it up and hands each to DrawPiece.
void Graphics::_drawImage(Image* image, float dx, float dy, float width, float height, int32_t sx, int32_t sy,
                          float swidth, float sheight) {
    if (image == nullptr) return;
    image->CheckUse();
    const bool flipped = flipmode_ != FLIP_NONE;
    if (!flipped && image->optimizePass_ == 0) {
        // The usual sprite, with no matrix to pop after it: handed on with nothing kept here.
        return _drawBitmap(image, dx, dy, width, height, static_cast<float>(sx), static_cast<float>(sy), swidth,
                           sheight);
    }
    if (flipped) {
        if (flipmode_ == FLIP_ROTATE_LEFT || flipmode_ == FLIP_ROTATE_RIGHT) {
            PushMatrix(&Matrix::RotateTemporary(-90, swidth * 0.5f, sheight * 0.5f));
        } else {
            // The two low bits of flipmode_ work independently: bit 1 mirrors in x and bit 2 in y,
            // so both together amount to a half turn. The pivot is half the source size, not half
            // the destination size.
            PushMatrix(&Matrix::ScaleTemporary((flipmode_ & 1) != 0 ? -1.0f : 1.0f,
                                               (flipmode_ & 2) != 0 ? -1.0f : 1.0f, swidth * 0.5f,
                                               sheight * 0.5f));
        }
    }
    // Several returns follow, and a draw may throw; the guard keeps the matrix stack balanced on
    // each way out.
    Finally pop{[&] {
        if (flipped) PopMatrix();
    }};

    if (image->optimizePass_ == 0) {
        _drawBitmap(image, dx, dy, width, height, static_cast<float>(sx), static_cast<float>(sy), swidth,
                    sheight);
        return;
    }
    const int32_t pass = image->optimizePass_;
    // With a sprite list, a request is answered only if it equals a listed rectangle exactly in x,
    // y, width and height. The first match is drawn and ends the search; a rectangle not in the
    // list draws nothing.
    if (image->optimizeSeb_) {
        const auto sprites = static_cast<int32_t>(image->optimizeSeb_->size() / 4);
        for (int32_t i = 0; i < sprites; ++i) {
            const std::array<int32_t, 4>& s = image->GetOptimizeSeb(i);
            if (static_cast<float>(s[0]) != static_cast<float>(sx) ||
                static_cast<float>(s[1]) != static_cast<float>(sy) || static_cast<float>(s[2]) != swidth ||
                static_cast<float>(s[3]) != sheight) {
                continue;
            }
            for (int32_t p = 0; p < pass; ++p) {
                // The access tables hold one code per sprite and pass, with the passes of a sprite
                // side by side: with 2 passes, sprite 3 in pass 1 is slot 3 * 2 + 1 = 7. The code
                // -1 means that the sprite has no piece in that pass.
                const size_t slot =
                    static_cast<size_t>(i) * static_cast<size_t>(pass) + static_cast<size_t>(p);
                const std::array<int32_t, 7>* piece = nullptr;
                if (image->optimizeAccess_) {
                    const int8_t code = image->optimizeAccess_->at(slot);
                    if (code != -1) piece = &image->GetOptimize(code);
                } else if (image->optimizeAccessL_) {
                    const int16_t code = image->optimizeAccessL_->at(slot);
                    if (code != -1) piece = &image->GetOptimize(code);
                }
                if (piece == nullptr) continue;
                // The record is copied, so the draw below does not depend on the image's own table
                // staying unchanged.
                const std::array<int32_t, 7> record = *piece;
                // The request starts at the sprite's corner and the stored piece starts OPT_X,
                // OPT_Y further in, hence the negated offsets: with OPT_X 5, DrawPiece gets rx -5
                // and starts 5 source units later.
                DrawPiece(image, record, dx, dy, width, height, swidth, sheight, -record[Image::OPT_X],
                          -record[Image::OPT_Y]);
            }
            return;
        }
        return;
    }
    const int32_t bw = image->optimizeBlockWidth_;
    const int32_t bh = image->optimizeBlockHeight_;
    // Guards the divisions below against a zero block size.
    if (bw <= 0 || bh <= 0) return;
    const int32_t bx = sx / bw;
    const int32_t by = sy / bh;
    // The signs are tested apart from the block numbers because integer division rounds towards
    // zero: sx -5 with blocks of 64 would give block 0. A request is served only from the block
    // that holds its top left corner.
    if (sx < 0 || sy < 0 || bx >= image->optimizeWidthNum_ || by >= image->optimizeHeightNum_) return;
    for (int32_t p = 0; p < pass; ++p) {
        const std::array<int32_t, 7>* piece = image->GetOptimize(bx, by, p);
        if (piece == nullptr) continue;
        const std::array<int32_t, 7> record = *piece;
        // Offset inside the block, less the start of the piece in it: sx 150 with blocks of 64 is
        // block 2, offset 22, and with OPT_X 6 rx becomes 16.
        DrawPiece(image, record, dx, dy, width, height, swidth, sheight, sx - bx * bw - record[Image::OPT_X],
                  sy - by * bh - record[Image::OPT_Y]);
    }
}

// Draws the part of one stored piece that the request covers. rx and ry are the request's corner
// measured from the corner of the stored pixels, negative where the request begins before them.
// Source and destination are cut together, so the scale stays the same.
void Graphics::DrawPiece(Image* image, const std::array<int32_t, 7>& piece, float dx, float dy, float width,
                         float height, float swidth, float sheight, int32_t rx, int32_t ry) {
    Image* holder = image;
    // An OPT_REF of -1 means the pixels lie in the image itself; any other value is an index into
    // images_. An index out of range or an empty entry drops the piece.
    if (piece[Image::OPT_REF] != -1) {
        const int32_t ref = piece[Image::OPT_REF];
        holder = ref >= 0 && static_cast<size_t>(ref) < image->images_.size()
                     ? image->images_[static_cast<size_t>(ref)]
                     : nullptr;
        if (holder == nullptr) return;
        holder->CheckUse();
    }
    // Destination units per source unit, used to turn each cut of the source into a cut of the
    // destination.
    const float d = width / swidth;
    const float f = height / sheight;
    RectangleF& r = drawImageRect_;
    r.Set(dx, dy, dx + width, dy + height);
    const auto srcW = static_cast<float>(piece[Image::OPT_SRCW]);
    const auto srcH = static_cast<float>(piece[Image::OPT_SRCH]);
    float ox;
    float w;
    // With width 200, swidth 100 and rx -10, d is 2: the left edge moves 20 to the right, the
    // source starts at 0 and 90 units of it remain.
    if (rx < 0) {
        r.left += d * static_cast<float>(-rx);
        ox = 0;
        w = swidth + static_cast<float>(rx);
    } else {
        ox = static_cast<float>(rx);
        w = swidth;
    }
    // Continuing with srcW 60, the 90 units reach 30 too far: the right edge comes back by 60 and
    // w becomes 60, leaving a destination 120 wide. A request that misses the piece ends with w at
    // 0 or less, a size ClampSource refuses.
    if (ox + w > srcW) {
        r.right -= d * (ox + w - srcW);
        w = srcW - ox;
    }
    float oy;
    float h;
    if (ry < 0) {
        r.top += f * static_cast<float>(-ry);
        oy = 0;
        h = sheight + static_cast<float>(ry);
    } else {
        oy = static_cast<float>(ry);
        h = sheight;
    }
    if (oy + h > srcH) {
        r.bottom -= f * (oy + h - srcH);
        h = srcH - oy;
    }
    const float left = r.left;
    const float top = r.top;
    const float rw = r.Width();
    const float rh = r.Height();
    const float sx = ox + static_cast<float>(piece[Image::OPT_SRCX]);
    const float sy = oy + static_cast<float>(piece[Image::OPT_SRCY]);
    // With a local matrix, _drawBitmap passes its dx, dy to BeginRenderMatrix. Each piece
    // therefore keeps the request's corner and is shifted by a translation; passing left, top
    // would give every piece an origin of its own and pull a flipped image apart.
    if (CheckLocalMatrix()) {
        PushMatrix(&Matrix::TranslateTemporary(left - dx, top - dy));
        Finally pop{[&] { PopMatrix(); }};
        _drawBitmap(holder, dx, dy, rw, rh, sx, sy, w, h);
    } else {
        _drawBitmap(holder, left, top, rw, rh, sx, sy, w, h);
    }
    if (Config::COUNT_ENABLE) {
        ++Config::drawImageCount_;
        Config::drawImageArea_ =
            static_cast<int32_t>(static_cast<uint32_t>(Config::drawImageArea_) +
                                 static_cast<uint32_t>(piece[Image::OPT_SRCW] * piece[Image::OPT_SRCH]));
        CountDrawnSource(holder);
    }
    holder->checkCount_ = Config::checkCount_;
}

// Finds or makes a grey copy of just the source rectangle. The copies are keyed by the asked image
// and its rectangle before the atlas offset, while the pixels are read from drawn at the offset
// coordinates. The returned pointer stays owned by the entry in grayscaleImages_.
Image* Graphics::GrayscaleCopy(Image* asked, Image* drawn, float sx, float sy, float swidth, float sheight,
                               float atlasSx, float atlasSy) {
    // The added 0.1 keeps a value that scaling left just under a whole number from losing a pixel:
    // 63.95 becomes 64 rather than 63.
    const int32_t x = Trunc(sx + 0.1f);
    const int32_t y = Trunc(sy + 0.1f);
    const int32_t w = Trunc(swidth + 0.1f);
    const int32_t h = Trunc(sheight + 0.1f);
    for (auto it = grayscaleImages_.begin(); it != grayscaleImages_.end(); ++it) {
        if (it->Source != asked || it->X != x || it->Y != y || it->Width != w || it->Height != h) continue;
        // A copy already disposed cannot be drawn, so its entry is removed and a new one made
        // below. The loop must be left at once, as erase makes the iterator invalid.
        if (!it->Image->IsDisposed()) return it->Image.get();
        grayscaleImages_.erase(it);
        break;
    }
    // Also keeps a negative size from turning into a huge one in the size_t product below.
    if (w <= 0 || h <= 0) return nullptr;
    // Pixels outside the image stay clear (the source may reach past its edge).
    const int32_t ax = Trunc(atlasSx + 0.1f);
    const int32_t ay = Trunc(atlasSy + 0.1f);
    std::vector<Color> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
    const int32_t left = std::max(ax, 0);
    const int32_t top = std::max(ay, 0);
    // The sums are made in 64 bits so that ax + w cannot overflow, and right never falls below
    // left. With ax -4, w 10 and an image 100 wide, columns 0 to 5 are read and land in columns 4
    // to 9 of the copy.
    const int32_t right = std::min(int64_t{ax} + w, int64_t{drawn->GetWidth()}) > left
                              ? static_cast<int32_t>(std::min(int64_t{ax} + w, int64_t{drawn->GetWidth()}))
                              : left;
    const int32_t bottom = std::min(int64_t{ay} + h, int64_t{drawn->GetHeight()}) > top
                               ? static_cast<int32_t>(std::min(int64_t{ay} + h, int64_t{drawn->GetHeight()}))
                               : top;
    if (right > left && bottom > top) {
        const std::vector<Color> read = drawn->GetPixels(left, top, right - left, bottom - top);
        for (int32_t row = top; row < bottom; ++row)
            for (int32_t col = left; col < right; ++col)
                pixels[static_cast<size_t>(row - ay) * w + (col - ax)] =
                    read[static_cast<size_t>(row - top) * (right - left) + (col - left)];
    }
    for (Color& c : pixels) {
        // Plain mean of the three channels with alpha kept, so the copy has the same transparent
        // areas as its source.
        const float grey = (c.r + c.g + c.b) / 3;
        c = {grey, grey, grey, c.a};
    }
    GrayscaleImage entry;
    entry.Source = asked;
    entry.Image = Image::CreateImage(w, h, Image::Format::ARGB32, Image::DEFAULT_FILTER);
    entry.Image->SetPixels(0, 0, w, h, pixels, 0);
    entry.Image->SetExpiration(true, 20);
    entry.X = x;
    entry.Y = y;
    entry.Width = w;
    entry.Height = h;
    grayscaleImages_.push_back(std::move(entry));
    return grayscaleImages_.back().Image.get();
}

// Draws one rectangle of one image. It first settles which texture and coordinates are really read
// (standard size, atlas, grey copy), then either hands a simple GUI sprite to DrawGUIBitmap or
// sets up queue and matrix and takes one of three ways: GUI texture call, cached mesh builders, or
// full render passes.
void Graphics::_drawBitmap(Image* image, float dx, float dy, float width, float height, float sx, float sy,
                           float swidth, float sheight) {
    image->CheckUse();
    // Source coordinates come in standard units and are turned into pixels here: with 200 pixels
    // and standardWidth_ 100, sx 10 becomes 20. The destination is left as it is.
    if (image->standardWidth_ >= 1) {
        const float u = static_cast<float>(image->GetWidth()) / static_cast<float>(image->standardWidth_);
        sx *= u;
        swidth *= u;
    }
    if (image->standardHeight_ >= 1) {
        const float u = static_cast<float>(image->GetHeight()) / static_cast<float>(image->standardHeight_);
        sy *= u;
        sheight *= u;
    }
    Image* drawn = image;
    // Kept from before the atlas offset, as the key GrayscaleCopy searches by.
    const float plainSx = sx;
    const float plainSy = sy;
    // The region's position is added to the source: a region at (256, 64) turns (10, 5) into (266,
    // 69).
    if (image->atlasRegion_ != nullptr && image->atlasRegion_->IsValid()) {
        drawn = image->atlasRegion_->Atlas->GetImage();
        sx += static_cast<float>(image->atlasRegion_->X);
        sy += static_cast<float>(image->atlasRegion_->Y);
        // Images in one atlas share its image, so the alpha type has to be set anew at each draw,
        // before it is read for the cache and the blending.
        drawn->SetAlphaType(image->GetAlphaType());
    }
    // Render textures are left out and drawn as they are, without a grey copy.
    if (blendMode_ == BLEND_GRAYSCALE && drawn->GetImage() != nullptr &&
        dynamic_cast<const host::RenderTexture*>(drawn->GetImage()) == nullptr) {
        drawn = GrayscaleCopy(image, drawn, plainSx, plainSy, swidth, sheight, sx, sy);
        // The copy holds the source rectangle alone, so reading starts at its corner.
        sx = 0;
        sy = 0;
        if (drawn == nullptr) return;
    }
    const host::Texture* texture = drawn->GetImage();
    if (texture == nullptr) return;
    // The GUI pass's usual sprite: no queue, local matrix, task or blend, and the cache empty (a
    // GUI draw leaves it so), so nothing to pop after it and no cache to serve it.
    if (isGUI_ && !glRender_ && renderIsReplace_ && blendMode_ == BLEND_NONE && localMatrixIndex_ == -1 &&
        localCoordinateCount_ <= 0 && image->renderQueue_ == 0 && renderCache_.Empty &&
        image->touchTasks_.empty() &&
        !(imageTaskReplay_ && (!image->textRenderTasks_.empty() || !image->balloonRenderTasks_.empty()))) {
        return DrawGUIBitmap(image, drawn, *texture, dx, dy, width, height, sx, sy, swidth, sheight);
    }

    const bool queued = image->renderQueue_ != 0;
    if (queued) {
        PushRenderQueue();
        // The image's queue is added to the current one rather than replacing it; the guard below
        // restores the old value. Guards run in reverse order, so the matrix is ended before the
        // queue is popped.
        renderQueue_ += image->renderQueue_;
    }
    Finally popQueue{[&] {
        if (queued) PopRenderQueue();
    }};
    const bool moved = CheckLocalMatrix() && BeginRenderMatrix(dx, dy);
    Finally endMatrix{[&] {
        if (moved) EndRenderMatrix();
    }};
    // True when the sprite is drawn at once; otherwise its quad is collected in a mesh builder.
    const bool immediate = isGUI_ && !glRender_;
    const bool replay = isGUI_ && imageTaskReplay_ &&
                        (!image->textRenderTasks_.empty() || !image->balloonRenderTasks_.empty());
    // Both rectangles are stored now because ClampSource may cut sx, sy, swidth and sheight before
    // the replay at the end reads them.
    if (replay) {
        _drawBitmap_rc4.Set(dx, dy, dx + width, dy + height);
        _drawBitmap_rc3.Set(sx, sy, sx + swidth, sy + sheight);
    }
    // Touch areas registered while the image was drawn into land where the image does.
    if (isGUI_ && !image->touchTasks_.empty() && graphics::DrawHooks::ReplayTouchTask) {
        for (const Image::TouchTask& task : image->touchTasks_) {
            if (task.Surface != nullptr && task.Component)
                graphics::DrawHooks::ReplayTouchTask(*task.Surface, *task.Component, dx, dy, sx, sy);
        }
    }

    RenderCache& cache = renderCache_;
    const int32_t alphaType = drawn->GetAlphaType();
    bool candidate = !cache.Empty && cache.Image == drawn && cache.AlphaType == alphaType;
    // Builders of another mesh manager are not this draw's.
    if (candidate && cache.Count > 0 && cache.Meshes[0] != nullptr && !immediate &&
        cache.Meshes[0]->meshMan != GetMeshManager()) {
        candidate = false;
    }
    // From here on Empty means that the stored builders must not be used; only the full path below
    // clears it again.
    if (!candidate) cache.Empty = true;
    cache.Image = drawn;
    cache.AlphaType = alphaType;
    // Compared with the rectangle as asked. On a match, Valid and SourceRect are taken over from
    // the draw before and no clamping is done.
    const bool sameSource = candidate && cache.Source == std::array<float, 4>{sx, sy, swidth, sheight};
    // The texture rectangle of a new source is worked out where it is used: half a busy
    // store's sprites are left out by the GUI pass and need none.
    bool rectPending = false;
    float tw = 0;
    float th = 0;
    auto sourceRect = [&]() __attribute__((always_inline)) -> const RectangleF& {
        if (rectPending) {
            rectPending = false;
            RectangleF& r = _drawBitmap_rc1;
            // The rectangle is drawn in slightly on all sides, so that sampling at its border does
            // not pick up neighbouring pixels.
            r.Set(sx + 0.005f, sy + 0.005f, sx + swidth - 0.01f, sy + sheight - 0.01f);
            const float u = r.left / tw;
            // Texture rows count from the bottom here, so v belongs to the lower edge of the
            // source. With th 100, sy 20 and sheight 30, v is (100 - 29.985 - 20.005) / 100 =
            // 0.5001, and the upper edge lies at 0.79995.
            const float v = (th - r.Height() - r.top) / th;
            cache.SourceRect.Set(u, v, u + r.Width() / tw, v + r.Height() / th);
        }
        return cache.SourceRect;
    };
    if (!sameSource) {
        // Stored before ClampSource cuts the values; otherwise a repeated sprite reaching past the
        // image's edge would not match its own entry.
        cache.Source = {sx, sy, swidth, sheight};
        cache.Valid = ClampSource(*drawn, sx, sy, swidth, sheight);
        if (cache.Valid) {
            rectPending = true;
            tw = static_cast<float>(texture->Width());
            th = static_cast<float>(texture->Height());
        }
    }

    if (cache.Valid) {
        // imageExpand_ is the total growth, half of it on each side: a value of 1 moves every edge
        // out by 0.5.
        const float e = imageExpand_ * 0.5f;
        _drawBitmap_rc2.Set(dx - e, dy - e, dx + width + e, dy + height + e);
        if (immediate && renderIsReplace_ && (blendMode_ == BLEND_NONE || blendMode_ == BLEND_GRAYSCALE) &&
            localMatrixIndex_ == -1) {
            // Has to come before OutsideGUIGroup, which tests the position against the group.
            UpdateGUIGroup();
            RectangleF position;
            GetTransRectGUI(_drawBitmap_rc2, position);
            if (!OutsideGUIGroup(position)) {
                const RectangleF& st = sourceRect();
                GUI::DrawTextureWithTexCoords(
                    graphics::Rect{position.left, position.top, position.Width(), position.Height()}, drawn,
                    graphics::Rect{st.left, st.top, st.Width(), st.Height()},
                    alphaType != Image::ALPHATYPE_OPAQUE);
            }
            if (Log::IsLoggingDrawCall) Log::AddLogDrawCall(image, 1);
            // A cache that may serve the next draw keeps its rectangle (an emptied one is not read).
            if (!cache.Empty) sourceRect();
        } else if (candidate && !immediate) {
            // A repeated draw only adds its quad to the builders of the draw before, with no new
            // clip, passes or materials. The candidate test compares just image, alpha type and
            // mesh manager, so a change of colour, clip or blending between draws must empty the
            // cache to take effect.
            const RectangleF& st = sourceRect();
            GetTransRectGL(_drawBitmap_rc2, _drawBitmap_vertices);
            for (int32_t i = 0; i < cache.Count; ++i) {
                MeshBuilder* builder = cache.Meshes[static_cast<size_t>(i)];
                builder->AddQuad(
                    _drawBitmap_vertices, st.left, st.top, st.Width(), st.Height(),
                    builder->vertexColor ? cache.Colors[static_cast<size_t>(i)] : Color::White());
            }
        } else {
            const RectangleF& st = sourceRect();
            UpdateGLClip();
            GetTransRectGL(_drawBitmap_rc2, _drawBitmap_vertices);
            std::span<RenderPass> passes = GetRenderPass(drawn);
            // Limited to the size of Meshes, since the loop writes one entry of the cache per
            // pass.
            cache.Count = static_cast<int32_t>(std::min<size_t>(passes.size(), cache.Meshes.size()));
            for (int32_t i = 0; i < cache.Count; ++i) {
                RenderPass& pass = passes[static_cast<size_t>(i)];
                const std::span<const Color> colours = pass.Begin();
                Finally end{[&] { pass.End(); }};
                // A pass that gives no colours is drawn in white.
                const Color c0 = colours.empty() ? Color::White() : colours[0];
                cache.Colors[static_cast<size_t>(i)] = c0;
                graphics::Material* material = mateMan_->GetMaterial(
                    *this, drawn, c0.a, false, pass.opaqueTransOrder_, false, false, false);
                if (immediate) {
                    cache.Meshes[static_cast<size_t>(i)] = nullptr;
                    material->SetPass(0);
                    GL::Begin(GL::QUADS);
                    GL::Color(c0);
                    // st.bottom is the larger v and so the top row of the picture; the corners run
                    // top left, top right, bottom right, bottom left, and must stay in step with
                    // _drawBitmap_vertices.
                    const float tex[4][2] = {
                        {st.left, st.bottom}, {st.right, st.bottom}, {st.right, st.top}, {st.left, st.top}};
                    for (size_t k = 0; k < 4; ++k) {
                        GL::TexCoord2(tex[k][0], tex[k][1]);
                        GL::Vertex3(_drawBitmap_vertices[k].x, _drawBitmap_vertices[k].y,
                                    _drawBitmap_vertices[k].z);
                    }
                    GL::End();
                    if (Log::IsLoggingDrawCall) Log::AddLogDrawCall(image, 1);
                } else {
                    MeshBuilder* builder = GetMeshManager()->GetMeshBuilder(material);
                    cache.Meshes[static_cast<size_t>(i)] = builder;
                    builder->AddQuad(_drawBitmap_vertices, st.left, st.top, st.Width(), st.Height(),
                                     builder->vertexColor ? c0 : Color::White());
                }
            }
            cache.Image = image;
            cache.Empty = false;
        }
    }

    // Comes after the image so that the replayed text and balloons lie on top of it.
    if (replay) imageTaskReplay_(*this, *image, _drawBitmap_rc3, _drawBitmap_rc4);

    NoteImageDrawn(image, drawn, cache.Valid, swidth, sheight);
}

// What the general way does for such a sprite, in its order: the cache written as it leaves it
// (empty), the sprite handed to the GUI pass unless it lies outside the group, logged and counted.
void Graphics::DrawGUIBitmap(Image* image, Image* drawn, const host::Texture& texture, float dx, float dy,
                             float width, float height, float sx, float sy, float swidth, float sheight) {
    // The caller enters only with an empty cache, and Empty is not touched here, so the next GUI
    // sprite can take this short way too.
    RenderCache& cache = renderCache_;
    const int32_t alphaType = drawn->GetAlphaType();
    cache.Image = drawn;
    cache.AlphaType = alphaType;
    cache.Source = {sx, sy, swidth, sheight};
    cache.Valid = ClampSource(*drawn, sx, sy, swidth, sheight);
    if (cache.Valid) {
        // Same growth as in _drawBitmap; the two must agree or a sprite would change size with the
        // way it takes.
        const float e = imageExpand_ * 0.5f;
        const float x0 = dx - e, y0 = dy - e, x1 = dx + width + e, y1 = dy + height + e;
        UpdateGUIGroup();
        // GetTransRectGUI of the rectangle, inline: its two corners through the screen matrix
        // (MapPoints' float operations in their order), less the clip region's corner.
        const auto& m = screenMatrix_.Values();
        // With m[0] 2, m[6] 10, no skew and a clip corner at 4, an x0 of 5 lands at 5 * 2 + 10 - 4
        // = 16. Mapping two opposite corners is enough for a matrix that only scales and moves.
        const auto cl = static_cast<float>(clipRegion_.left);
        const auto ct = static_cast<float>(clipRegion_.top);
        const RectangleF position(x0 * m[0] + y0 * m[3] + m[6] - cl, x0 * m[1] + y0 * m[4] + m[7] - ct,
                                  x1 * m[0] + y1 * m[3] + m[6] - cl, x1 * m[1] + y1 * m[4] + m[7] - ct);
#ifndef NDEBUG
        // Checked builds: the same bits as GetTransRectGUI's.
        RectangleF mapped;
        GetTransRectGUI(RectangleF(x0, y0, x1, y1), mapped);
        const float want[4] = {mapped.left, mapped.top, mapped.right, mapped.bottom};
        const float got[4] = {position.left, position.top, position.right, position.bottom};
        // Compares bits rather than values, so even 0 and -0 count as different. A change to the
        // arithmetic of GetTransRectGUI has to be repeated above in the same order of operations.
        if (std::memcmp(want, got, sizeof want) != 0)
            throw InvalidOperationException(String("GUI sprite: mapped otherwise than by GetTransRectGUI"));
#endif
        if (!OutsideGUIGroup(position)) {
            const auto tw = static_cast<float>(texture.Width());
            const auto th = static_cast<float>(texture.Height());
            // Same inset and same upward v as sourceRect in _drawBitmap. It is worked out only for
            // a sprite inside the group, which is enough because SourceRect of an empty cache is
            // not read.
            const RectangleF r(sx + 0.005f, sy + 0.005f, sx + swidth - 0.01f, sy + sheight - 0.01f);
            const float u = r.left / tw;
            const float v = (th - r.Height() - r.top) / th;
            RectangleF& st = cache.SourceRect;
            st.Set(u, v, u + r.Width() / tw, v + r.Height() / th);
            GUI::DrawTextureWithTexCoords(
                graphics::Rect{position.left, position.top, position.Width(), position.Height()}, drawn,
                graphics::Rect{st.left, st.top, st.Width(), st.Height()},
                alphaType != Image::ALPHATYPE_OPAQUE);
        }
        if (Log::IsLoggingDrawCall) Log::AddLogDrawCall(image, 1);
    }
    NoteImageDrawn(image, drawn, cache.Valid, swidth, sheight);
}

}  // namespace tfw::ui
