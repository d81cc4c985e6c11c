/*
 * Paints a text in a speech balloon whose frame is assembled from a set of sprite pieces, with an
 * optional tail and text shadow. On a GUI surface `Draw` measures the text, sizes the frame to
 * fit, clips and paints at once. On any other surface it hands over to `Queue`, which stores a
 * rescaled copy as a task on the render image. The sprite set is chosen at `Init`, from an
 * installed source or else the framework's resources, and is held by plain pointer, so it must
 * outlive the balloon. Drawing and queuing share one scratch rectangle and therefore must not run
 * on two threads at once.
 */
#include "draw/Balloon.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/LanguageHooks.h"
#include "core/TovraException.h"
#include "draw/DrawHooks.h"
#include "draw/Graphics.h"
#include "draw/Matrix.h"
#include "draw/Offscreen.h"
#include "draw/TextLayout.h"
#include "resources/Image.h"
#include "resources/ResourceManager.h"
#include "resources/Seb.h"
#include "core/Finally.h"

namespace tfw::ui {

using graphics::RectangleF;

namespace {

// A function-local static is built on first use, so the source can be set or read even during the
// start-up of other static objects.
std::function<::tfw::Seb*()>& SebSource() {
    static std::function<::tfw::Seb*()> source;
    return source;
}

// The framework pack's balloon set.
constexpr size_t kBalloonSet = 3;

::tfw::Seb* DefaultSeb() {
    // An installed source decides alone. If it returns null, that null is kept: the pieces then
    // measure 0 and the text is drawn without a frame.
    if (const auto& source = SebSource()) return source();
    const auto& framework = graphics::DrawHooks::FrameworkResources;
    ResourceManager* resources = framework ? framework() : nullptr;
    // A missing hook, a pack with too few sets and an empty slot all end in the exception, which
    // leaves through `Init` and so through the text constructor.
    if (resources == nullptr || resources->seb.size() <= kBalloonSet || !resources->seb[kBalloonSet]) {
        throw TovraException(String("Balloon: the framework's sprite sets are not loaded"), String::Empty());
    }
    return resources->seb[kBalloonSet].get();
}

// Width and height of a piece; 0 for a set without that frame.
std::array<int32_t, 2> PieceSize(const ::tfw::Seb* seb, int32_t frame) {
    if (seb == nullptr || frame >= seb->GetMaxFrame()) return {0, 0};
    const std::array<int16_t, 4>& r = seb->GetBoundingRect(frame);
    return {r[2], r[3]};
}

// Float to int that saturates, because casting a value outside the int range is undefined. NaN
// gives 0. The upper literal rounds to 2147483648 as a float, so the test with >= catches that
// value too.
int32_t Trunc(float v) {
    if (!(v == v)) return 0;
    if (v >= 2147483647.0f) return INT32_MAX;
    if (v <= -2147483648.0f) return INT32_MIN;
    return static_cast<int32_t>(v);
}

// Shared by every draw; used within one draw only.
RectangleF Draw_tmp;

}  // namespace

Balloon::Balloon(const String& text, int32_t color) {
    Init(text, color);
}

Balloon::Balloon(const Balloon& other) {
    Init(other);
}

void Balloon::Init(const String& text, int32_t color) {
    // Comes first because it can throw; a balloon being initialised again then keeps its earlier
    // state.
    seb_ = DefaultSeb();
    SetText(text);
    textColor_ = color;
    scale_ = 1;
    scale2_ = 1;
    fontSize_ = 9;
    isTail_ = true;
    shadowColor_ = COLOR_SHADOW;
    isShadow_ = true;
    isClip_ = false;
    clip_.Set(0, 0, 0, 0);
}

// Copies the settings and shares the sprite set by pointer, without asking the default source
// again. The text goes through `SetText`, so the copy is translated on the way.
void Balloon::Init(const Balloon& other) {
    SetText(other.text_);
    textColor_ = other.textColor_;
    scale_ = other.scale_;
    scale2_ = other.scale2_;
    seb_ = other.seb_;
    fontSize_ = other.fontSize_;
    isTail_ = other.isTail_;
    shadowColor_ = other.shadowColor_;
    isShadow_ = other.isShadow_;
    isClip_ = other.isClip_;
    clip_.Set(other.clip_);
}

void Balloon::SetText(const String& text) {
    text_ = LanguageHooks::LT(text, String::Empty());
    // A null result becomes the empty string, so the measuring and searching in `Draw` have a real
    // string to work on.
    if (text_.IsNull()) text_ = String::Empty();
}

void Balloon::SetClip(int32_t x, int32_t y, int32_t width, int32_t height) {
    // Stored as edges, not as a size: (10, 20, 100, 50) becomes 10, 20, 110, 70. The sums are made
    // in 64 bits because x + width may exceed the int range.
    clip_.Set(static_cast<float>(x), static_cast<float>(y),
              static_cast<float>(static_cast<int64_t>(x) + width),
              static_cast<float>(static_cast<int64_t>(y) + height));
    isClip_ = true;
}

void Balloon::SetDefaultSebSource(std::function<::tfw::Seb*()> source) {
    // Affects balloons initialised from now on; existing ones keep their set. An empty function
    // brings the framework's set back.
    SebSource() = std::move(source);
}

void Balloon::Draw(Graphics& g, float x, float y, const Matrix4x4& transform) {
    // A text stays translated after a language change.
    SetText(text_);
    if (!g.IsGUI()) {
        Queue(g, x, y);
        return;
    }
    const float S = scale_;
    const float total = S * scale2_;
    // A balloon of no size shows nothing (and the clip below would divide by zero).
    if (!(total != 0) || !std::isfinite(total)) return;
    const float x0 = x, y0 = y;

    // Each push is paired with a guard that undoes it at scope exit, also on an early end by
    // exception. Guards run in reverse order, so clip, font, local coordinates and matrix come off
    // as they were stacked.
    g.PushMatrix(&Matrix::ScaleTemporary(total, total, 0, 0));
    Finally popMatrix{[&] { g.PopMatrix(); }};
    g.BeginLocalCoordination(x, y);
    Finally endLocal{[&] { g.EndLocalCoordination(); }};
    g.PushFont(fontSize_);
    Finally popFont{[&] { g.PopFont(); }};

    // Must follow PushFont, since the width depends on the font size.
    const int32_t textW = g.StringWidth(text_);
    // The stretchable middle is the text width less 3, rounded down to an even number: 40 gives
    // 36. Widths below 2 are caught first, as 1 would otherwise give -2.
    const int32_t inner = textW - 3 < -1 ? 0 : ((textW - 3) / 2) * 2;
    const auto [TLw, TLh] = PieceSize(seb_, 0);
    const int32_t TRw = PieceSize(seb_, 2)[0];
    const int32_t BLh = PieceSize(seb_, 6)[1];
    const int32_t W = TLw + inner + TRw;
    const int32_t H = TLh + BLh;

    // The frame is centred on x, one unit to the left, and ends 2 above y. With W 48, H 16 and the
    // point (100, 50) it spans 75 to 123 and 32 to 48.
    const float left = x - static_cast<float>(W / 2) - 1;
    const float top = y - static_cast<float>(H) - 2;
    const float right = left + static_cast<float>(W);
    const float bottom = top + static_cast<float>(H);

    // Without a clip of its own the balloon gets a margin of 200 on each side, in units divided by
    // S; ClipRect below multiplies by S again.
    float cl = left / S - 200, ct = top / S - 200, cr = right / S + 200;
    float cb = (isTail_ ? bottom + 2 : bottom) / S + 200;
    if (isClip_) {
        const auto& m = transform.m;
        auto map = [&m](float px, float py) {
            // The matrix is stored by columns, so entries 12 and 13 are the translation.
            return std::array<float, 2>{m[0] * px + m[4] * py + m[12], m[1] * px + m[5] * py + m[13]};
        };
        const auto p1 = map(clip_.left, clip_.top);
        const auto p2 = map(clip_.right, clip_.bottom);
        const float ox = x0 / S / S / scale2_, oy = y0 / S / S / scale2_;
        Draw_tmp.Set(p1[0] / S / S - ox, p1[1] / S / S - oy, p2[0] / S / S - ox, p2[1] / S / S - oy);
        cb = std::min(cb, Draw_tmp.bottom);
        ct = std::max(ct, Draw_tmp.top);
        cr = std::min(cr, Draw_tmp.right);
        cl = std::max(cl, Draw_tmp.left);
        // If the two areas do not overlap, the low edge is pulled back to the high one. A top of
        // 300 with a bottom of 250 becomes 250, a height of 0 and not -50.
        ct = std::min(ct, cb);
        cl = std::min(cl, cr);
    }
    g.ClipRect(cl * S, ct * S, (cr - cl) * S, (cb - ct) * S, true);
    Finally popClip{[&] { g.PopClip(); }};

    ResourceManager* manager = seb_ != nullptr ? seb_->GetManager() : nullptr;
    if (manager != nullptr) {
        const ::tfw::Seb::ImageTable img(manager->img);
        auto piece = [&](float px, float py, int32_t frame) {
            if (frame < seb_->GetMaxFrame()) seb_->DrawFrame(g, px, py, img, frame, -1);
        };
        const float l = left, t = top, r = right, b = bottom;
        const auto tlw = static_cast<float>(TLw), trw = static_cast<float>(TRw);
        const auto tlh = static_cast<float>(TLh), blh = static_cast<float>(BLh);
        const int32_t middle = W - TLw - TRw;
        const int32_t rows = H - TLh - BLh;
        // Frames 0 to 8 form a three by three grid, read row by row. Corners are drawn once, while
        // the parts between are tiled; -1 asks for the sprite's own size in that direction.
        piece(l, t, 0);
        DrawRepeat(g, l + tlw, t, middle, -1, seb_, 1);
        piece(r - trw, t, 2);
        DrawRepeat(g, l, t + tlh, -1, rows, seb_, 3);
        DrawRepeat(g, l + tlw, t + tlh, middle, rows, seb_, 4);
        DrawRepeat(g, r - trw, t + tlh, -1, rows, seb_, 5);
        piece(l, b - blh, 6);
        DrawRepeat(g, l + tlw, b - blh, middle, -1, seb_, 7);
        piece(r - trw, b - blh, 8);
        // Drawn after the bottom row so that it covers the edge: it starts at y - 6, which is 4
        // above the frame's bottom.
        if (isTail_) piece(x - 5, y - 6, 9);
    }

    // Centres the text over the middle part. A width of 40 over a middle of 36 starts 2 before
    // that part and ends 2 after it.
    const float tx = left + static_cast<float>(TLw) - static_cast<float>(textW - inner) * 0.5f;
    // Smaller fonts are moved down by half the difference from 9: size 7 moves by 1.
    const float ty = y - static_cast<float>(H) + 2 + static_cast<float>(9 - fontSize_) * 0.5f;
    // Decided once from the full text, so the shadow goes through the same call as the text even
    // after its colour tags are removed.
    const bool marked = text_.IndexOf(u'<') >= 0;
    auto draw = [&](const String& text, float px, float py) {
        if (marked) {
            g.DrawString2(nullptr, text, px, py, Graphics::ANCHOR_LEFT | Graphics::ANCHOR_TOP);
        } else {
            g.DrawString(nullptr, text, px, py, Graphics::ANCHOR_LEFT | Graphics::ANCHOR_TOP);
        }
    };
    // The shadow goes first, so the text lies over it. Colour tags are stripped to keep it in one
    // colour, and pictographs are hidden for its two passes; the guard restores the former setting
    // at the end of this block, before the real text is drawn.
    if (isShadow_) {
        const bool visible = TextLayout::IsPictographVisible();
        TextLayout::SetPictographVisible(false);
        Finally restore{[&] { TextLayout::SetPictographVisible(visible); }};
        g.SetColor(shadowColor_);
        const String shadow = TextLayout::RemoveColorTag(text_);
        draw(shadow, tx, ty + 0.5f);
        draw(shadow, tx, ty + 0.25f);
    }
    g.SetColor(textColor_);
    draw(text_, tx, ty);
}

void Balloon::Queue(Graphics& g, float x, float y) {
    Image* image = g.GetRenderImage();
    // With no render image there is nowhere to queue, and the balloon is dropped for this frame.
    if (image == nullptr) return;
    const RectangleF& r = g.GetTransRectGUI(0, 0, 60, 20, Draw_tmp);
    // A 60 by 20 probe shows how much the current transform enlarges; the smaller ratio wins, so
    // 120 by 60 gives 2 and not 3.
    const float f = std::min(r.Width() / 60, r.Height() / 20);
    // The task owns a copy, so later changes to this balloon do not reach it, and the factor does
    // not pile up in this balloon's `scale_` from frame to frame.
    auto copy = std::make_shared<Balloon>(*this);
    copy->scale_ *= f;
    // An active drawing clip takes precedence over the image's clip. With neither, the copy keeps
    // the clip it took over from this balloon.
    if (g.IsClipEnable()) {
        const std::array<int32_t, 4>& c = g.GetClip();
        copy->SetClip(c[0], c[1], c[2], c[3]);
    } else if (const std::array<float, 4>* c = g.GetImageClip()) {
        copy->SetClip(Trunc((*c)[0]), Trunc((*c)[1]), Trunc((*c)[2]), Trunc((*c)[3]));
    }
    // In the image's pixels, as the texts queued on it.
    const Vector2 p = g.GetTransPoint(x, y);
    Image::BalloonRenderTask task;
    task.Balloon = std::move(copy);
    task.X = p.x;
    task.Y = p.y;
    task.Offscreen = g.GetOffscreen();
    image->balloonRenderTasks_.push_back(std::move(task));
}

void Balloon::DrawRepeat(Graphics& g, float x, float y, int32_t width, int32_t height, ::tfw::Seb* seb,
                         int32_t frame) {
    if (seb == nullptr || frame >= seb->GetMaxFrame() || seb->GetManager() == nullptr) return;
    const int32_t* sp = seb->GetSprite(frame, 0);
    if (sp == nullptr) return;
    const int32_t imageNo = sp[::tfw::Seb::SP_TEX_ID];
    const int32_t u = sp[::tfw::Seb::SP_U], v = sp[::tfw::Seb::SP_V];
    const int32_t w = sp[::tfw::Seb::SP_W], h = sp[::tfw::Seb::SP_H];
    const auto& img = seb->GetManager()->img;
    if (imageNo < 0 || static_cast<size_t>(imageNo) >= img.size() || !img[static_cast<size_t>(imageNo)])
        return;
    Image* image = img[static_cast<size_t>(imageNo)].get();
    if (width == -1) width = w;
    if (height == -1) height = h;
    // An empty sprite would tile forever.
    if (w <= 0 || h <= 0) return;
    // Tiles the area with the frame's first sprite and crops the last column and row: a width of
    // 36 with a sprite of 10 gives 10, 10, 10 and 6. A width or height of 0 draws nothing. The
    // counters are 64-bit so the last step cannot overflow.
    for (int64_t row = 0; row < height; row += h) {
        const auto rh = static_cast<int32_t>(std::min<int64_t>(h, height - row));
        for (int64_t col = 0; col < width; col += w) {
            const auto cw = static_cast<int32_t>(std::min<int64_t>(w, width - col));
            g.DrawImage(image, x + static_cast<float>(col), y + static_cast<float>(row), u, v, cw, rh);
        }
    }
}

}  // namespace tfw::ui
