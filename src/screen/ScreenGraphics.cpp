/*
 * Builds the painters' composite calls (outlined text, text shrunk to a width, touch regions) out
 * of a few primitive virtual calls, and forwards those primitives to the framework's Graphics. The
 * base class asks Native() for a Graphics: with one, the origin, layouts and polygons go there;
 * without one, layouts, marked-up text and polygons draw nothing and the origin lives in the
 * object's own fields. GraphicsScreen passes its calls to g_, which is either borrowed from the
 * caller or held through owned_. Font and clip changes nest, so a push has to be matched by its
 * pop.
 */
#include "screen/ScreenGraphics.h"

#include <algorithm>

#include "app/TouchOption.h"
#include "draw/Font.h"
#include "draw/Graphics.h"
#include "draw/MeshManager.h"
#include "draw/TextLayout.h"
#include "resources/Image.h"
#include "screen/GameView.h"

namespace game {

namespace {
float F(int32_t v) { return static_cast<float>(v); }
}  // namespace

void ScreenGraphics::DrawStringBold(const tfw::String& text, int32_t x, int32_t y, int32_t colour, int32_t outline,
                                    int32_t anchor) {
    SetColor(outline);
    // The outline goes down before the text, since its copies overlap the glyphs and would cover
    // them if drawn later. Skipping the centre leaves eight draws, so one bold text costs nine
    // DrawString calls.
    for (int32_t dy = -1; dy <= 1; ++dy)
        for (int32_t dx = -1; dx <= 1; ++dx)
            if (dx != 0 || dy != 0) DrawString(text, x + dx, y + dy, anchor);
    SetColor(colour);
    DrawString(text, x, y, anchor);
}

// Tries sizes downwards one pixel at a time. With a 12-pixel font and minSize 7 it measures at 11,
// 10, 9 and 8 and returns the first that fits; if none does, the loop ends at 7, which is returned
// without being measured, so a very long text can still pass the width.
int32_t ScreenGraphics::FitSize(const tfw::String& text, int32_t width, int32_t minSize) {
    if (StringWidth(text) <= width) return 0;
    const int32_t pixels = FontSize();
    int32_t size = pixels - 1;
    for (; size > minSize; --size) {
        // StringWidth measures in the current font, so the trial size has to be pushed first. The
        // pop comes before the break to leave the caller's font in place on both ways out.
        PushFontSize(size);
        const bool fits = StringWidth(text) <= width;
        PopFont();
        if (fits) break;
    }
    // The inner min keeps a font already below minSize from growing: at 6 pixels with minSize 7
    // the loop never runs, size is 5, and the result is max(5, min(7, 6)) = 6.
    return std::max(size, std::min(minSize, pixels));
}

void ScreenGraphics::DrawStringFit(const tfw::String& text, int32_t x, int32_t y, int32_t anchor,
                                   int32_t width, int32_t minSize) {
    const int32_t size = FitSize(text, width, minSize);
    // Size 0 means the current font fits and nothing is pushed, so the pop below has the same
    // condition; popping anyway would take away a font the caller had pushed.
    if (size > 0) PushFontSize(size);
    DrawString(text, x, y, anchor);
    if (size > 0) PopFont();
}

void ScreenGraphics::SetOrigin(int32_t x, int32_t y) {
    // The fields are written in both cases, but OriginX and OriginY prefer the Graphics' own
    // values, so an origin set on it directly is seen too.
    originX_ = x;
    originY_ = y;
    if (tfw::ui::Graphics* g = Native()) g->SetOrigin(x, y);
}
int32_t ScreenGraphics::OriginX() {
    tfw::ui::Graphics* g = Native();
    return g != nullptr ? g->GetOriginX() : originX_;
}
int32_t ScreenGraphics::OriginY() {
    tfw::ui::Graphics* g = Native();
    return g != nullptr ? g->GetOriginY() : originY_;
}
void ScreenGraphics::DrawLayout(tfw::TextLayout& layout, int32_t x, int32_t y) {
    if (tfw::ui::Graphics* g = Native()) layout.Draw(*g, F(x), F(y));
}
void ScreenGraphics::DrawText(const tfw::String& text, int32_t x, int32_t y, int32_t w, int32_t h,
                              int32_t colour, int32_t lineSpace, int32_t anchor) {
    if (tfw::ui::Graphics* g = Native())
        tfw::TextLayout::Draw(*g, text, F(x), F(y), F(w), F(h), colour, lineSpace, anchor);
}
void ScreenGraphics::AddTouch(int32_t id, std::optional<std::array<int32_t, 4>> rect, int32_t value,
                              std::shared_ptr<tfw::surface::TouchOption> option) {
    // Without a rectangle the origin plays no part. The return matters because option has been
    // moved from by then.
    if (!rect) {
        GameView::AddTouch(id, value, std::move(option));
        return;
    }
    const auto& r = *rect;
    // The Graphics goes along with unshifted coordinates here. In the other branch, an origin of
    // (10, 20) turns the rectangle {5, 5, 30, 12} into one at (15, 25) with its size unchanged.
    if (tfw::ui::Graphics* g = Native()) {
        GameView::AddTouch(g, id, r[0], r[1], r[2], r[3], value, std::move(option));
    } else {
        // Without a framework Graphics the region is placed by this object's own origin.
        GameView::AddTouch(nullptr, id, r[0] + originX_, r[1] + originY_, r[2], r[3], value,
                           std::move(option));
    }
}

void ScreenGraphics::AddTouchSeb(int32_t id, int32_t x, int32_t y, tfw::Seb& seb, int32_t frame, int32_t value,
                                 std::shared_ptr<tfw::surface::TouchOption> option) {
    if (tfw::ui::Graphics* g = Native()) {
        GameView::AddTouch(g, id, x, y, seb, frame, value, std::move(option));
        return;
    }
    // The bounds are relative to the point the frame is drawn at: bounds {-8, -16, 16, 16} at
    // (100, 50) give {92, 34, 16, 16}. The origin is left out here because AddTouch adds it, and
    // adding it twice would misplace the region.
    const auto& b = seb.GetBoundingRect(frame);
    AddTouch(id, std::array<int32_t, 4>{x + b[0], y + b[1], b[2], b[3]}, value, std::move(option));
}

void ScreenGraphics::DrawPolygons(std::span<const float> vertices, std::span<const int32_t> colours,
                                  std::span<const int32_t> indices) {
    // Passes no image and no texture coordinates, so the triangles take their look from the vertex
    // colours alone.
    if (tfw::ui::Graphics* g = Native()) g->DrawPolygons(nullptr, vertices, {}, colours, indices, nullptr);
}

GraphicsScreen::GraphicsScreen(tfw::ui::Graphics& g) : g_(g) {}
// owned_ is declared before g_ and so is initialised first; with the members swapped, g_ would be
// bound through a pointer not yet constructed. The argument must not be null, which GraphicsOf
// checks before it comes here.
GraphicsScreen::GraphicsScreen(std::unique_ptr<tfw::ui::Graphics> owned) : owned_(std::move(owned)), g_(*owned_) {}
GraphicsScreen::~GraphicsScreen() = default;

std::unique_ptr<tfw::Image> GraphicsScreen::CreateWorkImage(int32_t w, int32_t h) {
    // RGB24 has no alpha channel, so see-through parts of a work image depend on the colour key
    // set by MakeBlackTransparent.
    return tfw::Image::CreateImage(w, h, tfw::Image::Format::RGB24, tfw::Image::Filter::Default);
}
std::unique_ptr<ScreenGraphics> GraphicsScreen::GraphicsOf(tfw::Image& image) {
    std::unique_ptr<tfw::ui::Graphics> g = image.GetGraphics();
    if (!g) return nullptr;
    return std::make_unique<GraphicsScreen>(std::move(g));
}
void GraphicsScreen::MakeBlackTransparent(tfw::Image& image) {
    image.SetTransparentColor(0);
    image.SetTransparentEnabled(true);
}

void GraphicsScreen::SetColor(int32_t r, int32_t g, int32_t b) { g_.SetColor(r, g, b); }
void GraphicsScreen::SetColor(int32_t argb) { g_.SetColor(argb); }
int32_t GraphicsScreen::GetColor() { return g_.GetColor(); }
void GraphicsScreen::FillRect(int32_t x, int32_t y, int32_t w, int32_t h) { g_.FillRect(F(x), F(y), F(w), F(h)); }
void GraphicsScreen::DrawRect(int32_t x, int32_t y, int32_t w, int32_t h) { g_.DrawRect(F(x), F(y), F(w), F(h)); }
void GraphicsScreen::DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    g_.DrawLine(F(x1), F(y1), F(x2), F(y2), 1);
}
void GraphicsScreen::DrawArc(int32_t x, int32_t y, int32_t w, int32_t h, int32_t start, int32_t sweep) {
    g_.DrawArc(F(x), F(y), F(w), F(h), F(start), F(sweep), 1);
}
void GraphicsScreen::FillArc(int32_t x, int32_t y, int32_t w, int32_t h, int32_t start, int32_t sweep) {
    g_.FillArc(F(x), F(y), F(w), F(h), F(start), F(sweep));
}
void GraphicsScreen::DrawImage(tfw::Image& image, int32_t x, int32_t y) { g_.DrawImage(&image, F(x), F(y)); }
void GraphicsScreen::DrawImage(tfw::Image& image, int32_t dx, int32_t dy, int32_t sx, int32_t sy, int32_t w,
                               int32_t h) {
    // Only the destination becomes float; the source rectangle stays in whole image pixels.
    g_.DrawImage(&image, F(dx), F(dy), sx, sy, w, h);
}
void GraphicsScreen::DrawScaledImage(tfw::Image& image, int32_t dx, int32_t dy, int32_t w, int32_t h, int32_t sx,
                                     int32_t sy, int32_t sw, int32_t sh) {
    g_.DrawScaledImage(&image, F(dx), F(dy), F(w), F(h), sx, sy, sw, sh);
}
void GraphicsScreen::DrawSebFrame(tfw::Seb& seb, tfw::Seb::ImageTable images, int32_t frame, int32_t x, int32_t y,
                                  int32_t layer) {
    seb.DrawFrame(g_, F(x), F(y), images, frame, layer);
}
void GraphicsScreen::SetRenderMode(int32_t op, int32_t src, int32_t dst) { g_.SetRenderMode(op, src, dst); }
void GraphicsScreen::SetDepth(int32_t depth) {
    if (tfw::graphics::MeshManager* m = g_.GetMeshManager()) m->SetDepth(depth, false);
}
void GraphicsScreen::PushClip(int32_t x, int32_t y, int32_t w, int32_t h) { g_.ClipRect(F(x), F(y), F(w), F(h), true); }
void GraphicsScreen::PopClip() { g_.PopClip(); }
void GraphicsScreen::DrawString(const tfw::String& text, int32_t x, int32_t y, int32_t anchor) {
    g_.DrawString(text, F(x), F(y), anchor);
}
void GraphicsScreen::DrawString2(const tfw::String& text, int32_t x, int32_t y, int32_t anchor) {
    g_.DrawString2(text, F(x), F(y), anchor);
}
int32_t GraphicsScreen::StringWidth(const tfw::String& text) { return g_.StringWidth(text); }
int32_t GraphicsScreen::FontHeight() { return g_.CurrentFont().GetHeight(); }
// FitSize counts down from this value and hands the results to PushFontSize, so both must use the
// same unit; FontHeight includes the font scale and would not do.
int32_t GraphicsScreen::FontSize() { return tfw::Font::PixelSize(g_.CurrentFont()); }
void GraphicsScreen::PushFontSize(int32_t size) { g_.PushFont(size); }
void GraphicsScreen::PopFont() { g_.PopFont(); }

}  // namespace game
