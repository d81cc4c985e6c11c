/*
 * Hands drawing calls on to another ScreenGraphics and keeps just two numbers of its own, the
 * clips and the font sizes still open. A push raises its counter once the inner call has returned,
 * an accepted pop lowers it, and Unwind runs both down to zero. Colour, render mode, depth and
 * origin are handed on without being remembered, so after Unwind they stay as the window left
 * them.
 */
#pragma once
// A window's view of the drawing interface: every call passes through, and the clips and font
// sizes the window pushed are taken back when its drawing ends (`Unwind`), also when it failed, so
// what is drawn after a failed window is neither clipped nor in its fonts.

#include <cstdint>
#include <memory>

#include "screen/ScreenGraphics.h"

namespace game {

class WindowGraphics final : public ScreenGraphics {
public:
    // Keeps a reference, so `g` must outlive this object. Destruction pops nothing: whoever draws
    // the window has to call Unwind, also on the path where the drawing threw.
    explicit WindowGraphics(ScreenGraphics& g) : g_(g) {}
    /// Takes back the clips and font sizes pushed through this object and not popped.
    void Unwind() {
        // Pops on g_ directly, because the loop lowers the counter itself; going through PopClip
        // would count each clip twice. With clips_ at 2, two clips go, and a second Unwind finds 0
        // and does nothing.
        for (; clips_ > 0; --clips_)
            g_.PopClip();
        // How clips and fonts were mixed is not recorded: the open clips go first, then the open
        // font sizes.
        for (; fonts_ > 0; --fonts_)
            g_.PopFont();
    }

    void SetColor(int32_t r, int32_t gr, int32_t b) override { g_.SetColor(r, gr, b); }
    void SetColor(int32_t argb) override { g_.SetColor(argb); }
    int32_t GetColor() override { return g_.GetColor(); }
    void FillRect(int32_t x, int32_t y, int32_t w, int32_t h) override { g_.FillRect(x, y, w, h); }
    void DrawRect(int32_t x, int32_t y, int32_t w, int32_t h) override { g_.DrawRect(x, y, w, h); }
    void DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override { g_.DrawLine(x1, y1, x2, y2); }
    void DrawArc(int32_t x, int32_t y, int32_t w, int32_t h, int32_t s, int32_t a) override {
        g_.DrawArc(x, y, w, h, s, a);
    }
    void FillArc(int32_t x, int32_t y, int32_t w, int32_t h, int32_t s, int32_t a) override {
        g_.FillArc(x, y, w, h, s, a);
    }
    void DrawImage(tfw::Image& image, int32_t x, int32_t y) override { g_.DrawImage(image, x, y); }
    void DrawImage(tfw::Image& image, int32_t dx, int32_t dy, int32_t sx, int32_t sy, int32_t w,
                   int32_t h) override {
        g_.DrawImage(image, dx, dy, sx, sy, w, h);
    }
    void DrawScaledImage(tfw::Image& image, int32_t dx, int32_t dy, int32_t w, int32_t h, int32_t sx,
                         int32_t sy, int32_t sw, int32_t sh) override {
        g_.DrawScaledImage(image, dx, dy, w, h, sx, sy, sw, sh);
    }
    void DrawSebFrame(tfw::Seb& seb, tfw::Seb::ImageTable images, int32_t frame, int32_t x, int32_t y,
                      int32_t layer) override {
        g_.DrawSebFrame(seb, images, frame, x, y, layer);
    }
    void SetRenderMode(int32_t op, int32_t src, int32_t dst) override { g_.SetRenderMode(op, src, dst); }
    void SetDepth(int32_t depth) override { g_.SetDepth(depth); }
    void PushClip(int32_t x, int32_t y, int32_t w, int32_t h) override {
        // The count rises only after the inner push has returned, so a push that throws is not
        // popped later by Unwind.
        g_.PushClip(x, y, w, h);
        ++clips_;
    }
    void PopClip() override {
        if (clips_ == 0) return;  // never below what the window found
        g_.PopClip();
        --clips_;
    }
    void DrawString(const tfw::String& text, int32_t x, int32_t y, int32_t anchor) override {
        g_.DrawString(text, x, y, anchor);
    }
    void DrawString2(const tfw::String& text, int32_t x, int32_t y, int32_t anchor) override {
        g_.DrawString2(text, x, y, anchor);
    }
    using ScreenGraphics::DrawString2;
    int32_t StringWidth(const tfw::String& text) override { return g_.StringWidth(text); }
    int32_t FontHeight() override { return g_.FontHeight(); }
    int32_t FontSize() override { return g_.FontSize(); }
    void PushFontSize(int32_t size) override {
        // Same order as in PushClip: a font size counts as open only once the inner push went
        // through.
        g_.PushFontSize(size);
        ++fonts_;
    }
    void PopFont() override {
        // A pop without a push through this object is dropped, so the font size the window found
        // stays in force.
        if (fonts_ == 0) return;
        g_.PopFont();
        --fonts_;
    }
    std::unique_ptr<tfw::Image> CreateWorkImage(int32_t w, int32_t h) override {
        return g_.CreateWorkImage(w, h);
    }
    // The returned object is not wrapped, so clips and fonts pushed on it are not counted here and
    // must be popped by its user.
    std::unique_ptr<ScreenGraphics> GraphicsOf(tfw::Image& image) override { return g_.GraphicsOf(image); }
    void MakeBlackTransparent(tfw::Image& image) override { g_.MakeBlackTransparent(image); }
    // What is pushed on the native graphics directly goes past both counters, and Unwind does not
    // know of it.
    tfw::ui::Graphics* Native() override { return g_.Native(); }
    // The origin is not put back by Unwind; the next drawing has to set the one it needs.
    void SetOrigin(int32_t x, int32_t y) override { g_.SetOrigin(x, y); }
    int32_t OriginX() override { return g_.OriginX(); }
    int32_t OriginY() override { return g_.OriginY(); }
    void DrawLayout(tfw::TextLayout& layout, int32_t x, int32_t y) override { g_.DrawLayout(layout, x, y); }
    void DrawText(const tfw::String& text, int32_t x, int32_t y, int32_t w, int32_t h, int32_t colour,
                  int32_t lineSpace, int32_t anchor) override {
        g_.DrawText(text, x, y, w, h, colour, lineSpace, anchor);
    }
    void AddTouch(int32_t id, std::optional<std::array<int32_t, 4>> rect, int32_t value,
                  std::shared_ptr<tfw::surface::TouchOption> option) override {
        g_.AddTouch(id, rect, value, std::move(option));
    }
    void AddTouchSeb(int32_t id, int32_t x, int32_t y, tfw::Seb& seb, int32_t frame, int32_t value,
                     std::shared_ptr<tfw::surface::TouchOption> option) override {
        g_.AddTouchSeb(id, x, y, seb, frame, value, std::move(option));
    }
    void DrawPolygons(std::span<const float> vertices, std::span<const int32_t> colours,
                      std::span<const int32_t> indices) override {
        g_.DrawPolygons(vertices, colours, indices);
    }

private:
    ScreenGraphics& g_;
    // Cannot fall below zero, as a pop at zero returns before the count is lowered.
    int32_t clips_ = 0;
    int32_t fonts_ = 0;
};

}  // namespace game
