#pragma once
// What the screen painters draw with: the few drawing calls of the 2D interface they use, behind
// one small interface so that a test can record every call as text. `GraphicsScreen` forwards
// to the framework's Graphics; the painters never hold it longer than a call.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "core/String.h"
#include "resources/Image.h"
#include "resources/Seb.h"

namespace tfw {
class Image;
class TextLayout;
namespace surface {
class TouchOption;
}
namespace ui {
class Graphics;
}
}  // namespace tfw

namespace game {

class ScreenGraphics {
public:
    virtual ~ScreenGraphics() = default;

    virtual void SetColor(int32_t r, int32_t g, int32_t b) = 0;
    /// A packed colour (ARGB).
    virtual void SetColor(int32_t argb) = 0;
    virtual int32_t GetColor() = 0;
    /// Fills exactly w by h.
    virtual void FillRect(int32_t x, int32_t y, int32_t w, int32_t h) = 0;
    /// An outline covering w + 1 by h + 1 pixels.
    virtual void DrawRect(int32_t x, int32_t y, int32_t w, int32_t h) = 0;
    virtual void DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) = 0;
    virtual void DrawArc(int32_t x, int32_t y, int32_t w, int32_t h, int32_t start, int32_t sweep) = 0;
    virtual void FillArc(int32_t x, int32_t y, int32_t w, int32_t h, int32_t start, int32_t sweep) = 0;
    /// The whole image with its top-left at (x, y).
    virtual void DrawImage(tfw::Image& image, int32_t x, int32_t y) = 0;
    /// A source rectangle drawn unscaled at (dx, dy).
    virtual void DrawImage(tfw::Image& image, int32_t dx, int32_t dy, int32_t sx, int32_t sy, int32_t w,
                           int32_t h) = 0;
    /// A source rectangle stretched into a destination rectangle.
    virtual void DrawScaledImage(tfw::Image& image, int32_t dx, int32_t dy, int32_t w, int32_t h, int32_t sx,
                                 int32_t sy, int32_t sw, int32_t sh) = 0;
    /// One frame of a sprite set with the images of its pack; layer -1 draws every layer.
    virtual void DrawSebFrame(tfw::Seb& seb, tfw::Seb::ImageTable images, int32_t frame, int32_t x, int32_t y,
                              int32_t layer) = 0;
    /// Operator 0 replace, 1 add, 2 subtract, with source and destination ratios 0..255.
    virtual void SetRenderMode(int32_t op, int32_t src, int32_t dst) = 0;
    /// The depth given to what is drawn next by the current mesh manager (none: nothing).
    virtual void SetDepth(int32_t depth) = 0;
    /// Narrows the clip to the rectangle, saving the old one.
    virtual void PushClip(int32_t x, int32_t y, int32_t w, int32_t h) = 0;
    virtual void PopClip() = 0;
    /// A plain text placed by an anchor (17 = left | top).
    virtual void DrawString(const tfw::String& text, int32_t x, int32_t y, int32_t anchor) = 0;
    /// A text with colour mark-up placed by an anchor.
    virtual void DrawString2(const tfw::String& text, int32_t x, int32_t y, int32_t anchor) = 0;
    /// An outlined text: eight copies one pixel around in `outline`, then the text in `colour`
    /// (both ARGB); the colour stays `colour` afterwards.
    void DrawStringBold(const tfw::String& text, int32_t x, int32_t y, int32_t colour, int32_t outline,
                        int32_t anchor);
    void DrawString2(const tfw::String& text, int32_t x, int32_t y) { DrawString2(text, x, y, 17); }
    /// `DrawString` at the largest font size, up to the current one and down to `minSize`, at which
    /// the text is at most `width` wide: a label that keeps to its box in every language.
    void DrawStringFit(const tfw::String& text, int32_t x, int32_t y, int32_t anchor, int32_t width,
                       int32_t minSize = kMinFitSize);
    /// The font size `DrawStringFit` would draw the text at: 0 for the current font, which fits.
    int32_t FitSize(const tfw::String& text, int32_t width, int32_t minSize = kMinFitSize);
    static constexpr int32_t kMinFitSize = 7;
    /// Width of a text in the current font.
    virtual int32_t StringWidth(const tfw::String& text) = 0;
    /// The rendered pixel height of the current font (its size at the font scale).
    virtual int32_t FontHeight() = 0;
    /// The current font's size in pixels, as `PushFontSize` takes it (a preset's index is read as
    /// its height; the font scale is not applied).
    virtual int32_t FontSize() = 0;
    /// Saves the current font and sets one of another size.
    virtual void PushFontSize(int32_t size) = 0;
    /// Restores the font saved by the last push.
    virtual void PopFont() = 0;

    /// A blank 24-bit work image of w by h pixels; null where none can be made.
    virtual std::unique_ptr<tfw::Image> CreateWorkImage(int32_t, int32_t) { return nullptr; }
    /// A drawing context that draws into `image`; null where none can be made.
    virtual std::unique_ptr<ScreenGraphics> GraphicsOf(tfw::Image&) { return nullptr; }
    /// Black becomes transparent when `image` is drawn.
    virtual void MakeBlackTransparent(tfw::Image&) {}

    /// The framework's drawing interface behind this one, null when there is none (a recorder).
    virtual tfw::ui::Graphics* Native() { return nullptr; }

    // The origin of what follows, and what the windows lay out and register at it. The defaults
    // go to the framework's Graphics when there is one; a recorder overrides them to see them.
    /// Moves the origin the following calls are drawn from (absolute, not added to the old one).
    virtual void SetOrigin(int32_t x, int32_t y);
    virtual int32_t OriginX();
    virtual int32_t OriginY();
    /// A laid-out text (a typewriter's page, up to its position) with its box at (x, y).
    virtual void DrawLayout(tfw::TextLayout& layout, int32_t x, int32_t y);
    /// A marked-up text laid out in the box (x, y, w, h) with a colour, extra line space and anchor.
    virtual void DrawText(const tfw::String& text, int32_t x, int32_t y, int32_t w, int32_t h, int32_t colour,
                          int32_t lineSpace, int32_t anchor);
    /// Registers a touch region on the game view at the origin: the rectangle (x, y, w, h), or the
    /// whole screen without one.
    virtual void AddTouch(int32_t id, std::optional<std::array<int32_t, 4>> rect, int32_t value,
                          std::shared_ptr<tfw::surface::TouchOption> option);
    /// Registers the bounds of a sprite frame at (x, y); with the framework's Graphics the game view
    /// also draws its arrow picture for the page and arrow kinds. Without one the bounds go to
    /// `AddTouch`.
    virtual void AddTouchSeb(int32_t id, int32_t x, int32_t y, tfw::Seb& seb, int32_t frame, int32_t value,
                             std::shared_ptr<tfw::surface::TouchOption> option);
    /// Coloured triangles: x, y, z per vertex, a packed colour per vertex, three indices a triangle.
    virtual void DrawPolygons(std::span<const float> vertices, std::span<const int32_t> colours,
                              std::span<const int32_t> indices);

private:
    int32_t originX_ = 0;
    int32_t originY_ = 0;
};

/// The painters' calls on the framework's Graphics.
class GraphicsScreen final : public ScreenGraphics {
public:
    explicit GraphicsScreen(tfw::ui::Graphics& g);
    /// Over a drawing context it owns (a work image's).
    explicit GraphicsScreen(std::unique_ptr<tfw::ui::Graphics> owned);
    ~GraphicsScreen() override;

    void SetColor(int32_t r, int32_t g, int32_t b) override;
    void SetColor(int32_t argb) override;
    int32_t GetColor() override;
    void FillRect(int32_t x, int32_t y, int32_t w, int32_t h) override;
    void DrawRect(int32_t x, int32_t y, int32_t w, int32_t h) override;
    void DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override;
    void DrawArc(int32_t x, int32_t y, int32_t w, int32_t h, int32_t start, int32_t sweep) override;
    void FillArc(int32_t x, int32_t y, int32_t w, int32_t h, int32_t start, int32_t sweep) override;
    void DrawImage(tfw::Image& image, int32_t x, int32_t y) override;
    void DrawImage(tfw::Image& image, int32_t dx, int32_t dy, int32_t sx, int32_t sy, int32_t w,
                   int32_t h) override;
    void DrawScaledImage(tfw::Image& image, int32_t dx, int32_t dy, int32_t w, int32_t h, int32_t sx, int32_t sy,
                         int32_t sw, int32_t sh) override;
    void DrawSebFrame(tfw::Seb& seb, tfw::Seb::ImageTable images, int32_t frame, int32_t x, int32_t y,
                      int32_t layer) override;
    void SetRenderMode(int32_t op, int32_t src, int32_t dst) override;
    void SetDepth(int32_t depth) override;
    void PushClip(int32_t x, int32_t y, int32_t w, int32_t h) override;
    void PopClip() override;
    void DrawString(const tfw::String& text, int32_t x, int32_t y, int32_t anchor) override;
    void DrawString2(const tfw::String& text, int32_t x, int32_t y, int32_t anchor) override;
    using ScreenGraphics::DrawString2;
    int32_t StringWidth(const tfw::String& text) override;
    int32_t FontHeight() override;
    int32_t FontSize() override;
    void PushFontSize(int32_t size) override;
    void PopFont() override;
    std::unique_ptr<tfw::Image> CreateWorkImage(int32_t w, int32_t h) override;
    std::unique_ptr<ScreenGraphics> GraphicsOf(tfw::Image& image) override;
    void MakeBlackTransparent(tfw::Image& image) override;
    tfw::ui::Graphics* Native() override { return &g_; }

private:
    std::unique_ptr<tfw::ui::Graphics> owned_;
    tfw::ui::Graphics& g_;
};

}  // namespace game
