#pragma once
// The frames of the pop-up windows and the month window: the standard window with its title
// bar, plain bodies, the nine-piece content box, arc-cornered and bevelled boxes, a segmented
// meter, scroll regions (registered with the game view), a horizontal scroll bar, highlighted
// command lines, star ratings and the small rectangle tests. Stateless drawing calls.

#include <array>
#include <cstdint>
#include <memory>

#include "core/String.h"
#include "resources/Image.h"
#include "resources/Seb.h"
#include "screen/PainterConstants.h"
#include "screen/PainterContext.h"

namespace tfw {
class FormBase;
class Image;
}  // namespace tfw

namespace game {

class ScreenGraphics;

class WindowPainter : public PainterConstants {
public:
    /// Edge cut-outs of the content box: top, left, bottom, right (source x, y, unused, thickness).
    static constexpr std::array<std::array<int32_t, 4>, 4> TBDATA_CONNER{
        {{24, 0, 6, 6}, {30, 0, 6, 6}, {36, 0, 6, 6}, {42, 0, 6, 6}}};
    static constexpr int32_t ID_VSCROLLBAR = 12, ID_VSCROLLBAR_2LINE = 31;
    static constexpr int32_t VALUE_SELECT = 131072, VALUE_SCROLL = 262144;

    explicit WindowPainter(const PainterContext& context) : c_(context) {}

    /// The centred window with its title bar; a null title draws none.
    void DrawWindow(ScreenGraphics& g, int32_t w, int32_t h, int32_t topOffset, const tfw::String& title,
                    int32_t yOffset) const;
    void DrawWindow(ScreenGraphics& g, int32_t w, int32_t h, int32_t topOffset, const tfw::String& title) const {
        DrawWindow(g, w, h, topOffset, title, 0);
    }
    /// The same without the title bar image, light blue.
    void DrawWindow5(ScreenGraphics& g, int32_t w, int32_t h, int32_t topOffset, const tfw::String& title,
                     int32_t yOffset) const;
    /// A plain window body at (x, y).
    void DrawWindow3(ScreenGraphics& g, int32_t x, int32_t y, int32_t w, int32_t h) const;
    /// The framed content box; mode 0 and 1 choose the frame image.
    void DrawBox(ScreenGraphics& g, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t mode) const;
    void DrawBox(ScreenGraphics& g, int32_t x1, int32_t y1, int32_t x2, int32_t y2) const {
        DrawBox(g, x1, y1, x2, y2, 0);
    }
    void DrawBox_whiteConner(ScreenGraphics& g, int32_t x1, int32_t y1, int32_t x2, int32_t y2) const {
        DrawBox(g, x1, y1, x2, y2, 1);
    }
    void DrawBox2(ScreenGraphics& g, int32_t x1, int32_t y1, int32_t x2, int32_t y2) const;
    void DrawArcRect(ScreenGraphics& g, int32_t x, int32_t y, int32_t w, int32_t h, int32_t r) const;
    void FillArcRect(ScreenGraphics& g, int32_t x, int32_t y, int32_t w, int32_t h, int32_t r) const;
    void DrawFillArcRect(ScreenGraphics& g, int32_t x, int32_t y, int32_t w, int32_t h, int32_t r, int32_t fr,
                         int32_t fg, int32_t fb, int32_t lr, int32_t lg, int32_t lb) const;
    using Rgb = std::array<int32_t, 3>;
    void Draw3DBox(ScreenGraphics& g, int32_t x, int32_t y, int32_t w, int32_t h, const Rgb& c0, const Rgb& c1,
                   const Rgb& c2, const Rgb& c3) const;
    /// A meter of `bars` bars; the right anchor bit wins here, then the centre bit.
    void DrawMeter(ScreenGraphics& g, int32_t x, int32_t y, int32_t value, int32_t max, int32_t bars, bool reverse,
                   int32_t anchor, int32_t height) const;
    void DrawMeter(ScreenGraphics& g, int32_t x, int32_t y, int32_t value, int32_t max, int32_t bars, bool reverse,
                   int32_t anchor) const {
        DrawMeter(g, x, y, value, max, bars, reverse, anchor, 12);
    }
    /// Registers a vertical scroll region with the game view (it draws and runs the bar).
    void DrawVerticalScroll(ScreenGraphics& g, int32_t x, int32_t y, int32_t w, int32_t h, int32_t value,
                            int32_t maximum, int32_t page, int32_t valueCode) const;
    void DrawVerticalScroll2(ScreenGraphics& g, int32_t x, int32_t y, int32_t w, int32_t h, int32_t value,
                             int32_t maximum, int32_t page) const {
        DrawVerticalScroll(g, x, y, w, h, value, maximum, page, VALUE_SELECT);
    }
    void DrawVerticalScroll2(ScreenGraphics& g, int32_t x, int32_t y, int32_t w, int32_t h, int32_t value,
                             int32_t maximum, int32_t page, int32_t valueCode) const {
        DrawVerticalScroll(g, x, y, w, h, value, maximum, page, valueCode);
    }
    void DrawVerticalScroll_2line(ScreenGraphics& g, int32_t x, int32_t y, int32_t w, int32_t h, int32_t value,
                                  int32_t maximum, int32_t page, int32_t accessType) const;
    void DrawHorizontallScroll(ScreenGraphics& g, int32_t x, int32_t y, int32_t w, int32_t h, int32_t value,
                               int32_t maximum, int32_t page) const;
    /// Left and right x of cell `index` of `count` equal cells with gaps (the next call overwrites it).
    const std::array<int32_t, 2>& GetEvenlyDivisionArea(int32_t left, int32_t right, int32_t gap, int32_t index,
                                                        int32_t count);
    /// One command line, highlighted when active; cursor, form and frame are not used.
    void DrawCommand(ScreenGraphics& g, const tfw::String& text, int32_t x, int32_t y, int32_t anchor, bool active,
                     int32_t margin, bool cursor, tfw::FormBase* form, int32_t frame) const;
    void DrawCommand(ScreenGraphics& g, const tfw::String& text, int32_t x, int32_t y, int32_t width,
                     int32_t anchor, bool active, bool cursor, tfw::FormBase* form, int32_t frame) const;
    /// A ring of `colour`, `line` pixels wide, around a sprite frame (drawn through two work
    /// images kept for the next outline; larger sizes replace them).
    void DrawOutline(ScreenGraphics& g, int32_t x, int32_t y, tfw::Seb* seb, tfw::Seb::ImageTable images,
                     int32_t frame, int32_t line, int32_t colour) {
        Outline(g, x, y, seb, images, frame, line, colour, false);
    }
    /// The same around an image region, with two work images made for the call.
    void DrawOutline(ScreenGraphics& g, int32_t x, int32_t y, tfw::Image& image, int32_t u, int32_t v, int32_t w,
                     int32_t h, int32_t line, int32_t colour);
    /// The whole widened shape in `colour`.
    void DrawOutline_black(ScreenGraphics& g, int32_t x, int32_t y, tfw::Seb* seb, tfw::Seb::ImageTable images,
                           int32_t frame, int32_t line, int32_t colour) {
        Outline(g, x, y, seb, images, frame, line, colour, true);
    }
    /// `stars` of `maximum` stars (full frames first).
    void Draw_star(ScreenGraphics& g, int32_t x, int32_t y, int32_t stars, int32_t maximum, int32_t anchor) const;
    void DrawIcon(ScreenGraphics&, int32_t, int32_t, int32_t) const {}

    /// Strictly inside (left, top)-(right, bottom).
    static bool ColRect(int32_t x, int32_t y, int32_t left, int32_t top, int32_t right, int32_t bottom) {
        return left < x && x < right && top < y && y < bottom;
    }
    /// Two rectangles (left, top, right, bottom) touch or overlap.
    static bool ColRect(int32_t l1, int32_t t1, int32_t r1, int32_t b1, int32_t l2, int32_t t2, int32_t r2,
                        int32_t b2) {
        return r1 >= l2 && b1 >= t2 && r2 >= l1 && b2 >= t1;
    }
    static bool ColRect(float l1, float t1, float r1, float b1, float l2, float t2, float r2, float b2) {
        return r1 >= l2 && b1 >= t2 && r2 >= l1 && b2 >= t1;
    }

    std::array<int32_t, 2> getEvenlyDivisionArea_tmp_{};
    std::unique_ptr<tfw::Image> imgOutline1_;
    std::unique_ptr<tfw::Image> imgOutline2_;

private:
    void Outline(ScreenGraphics& g, int32_t x, int32_t y, tfw::Seb* seb, tfw::Seb::ImageTable images, int32_t frame,
                 int32_t line, int32_t colour, bool whole);
    int32_t outlineW_ = 0;
    int32_t outlineH_ = 0;
    void WindowBody(ScreenGraphics& g, int32_t w, int32_t h, int32_t top, int32_t r, int32_t gr, int32_t b) const;
    void Title(ScreenGraphics& g, const tfw::String& title, int32_t top) const;
    void VerticalRegion(ScreenGraphics& g, int32_t id, int32_t x, int32_t y, int32_t w, int32_t h, int32_t maximum,
                        int32_t page, const std::array<int32_t, 3>& args) const;

    const PainterContext& c_;
};

}  // namespace game
