/*
 * Paints window bodies, boxes, meters, scroll bars and outlines onto the ScreenGraphics it is
 * given, with the centred windows laid out around x 120. Those windows share one path: WindowTop
 * finds the top edge, WindowBody paints frame and fill, and Title goes on last. Pictures come
 * through the context's packs and sprites pointers, which may be null; the picture part is then
 * left out. The vertical scroll calls paint nothing themselves but register a touch region through
 * the hooks. State kept between calls is the pair of outline work images with their size, and the
 * last result of GetEvenlyDivisionArea. A colour set on g stays set on return, except in
 * DrawCommand.
 */
#include "screen/WindowPainter.h"

#include <algorithm>

#include "draw/Graphics.h"
#include "resources/Image.h"
#include "screen/ScreenGraphics.h"
#include "screen/ScreenPacks.h"
#include "screen/SpritePainter.h"

namespace game {

namespace {
// Windows under 217 high are centred on y 132 and follow yOffset; taller ones are centred on 120
// and ignore it. With both offsets 0, h 100 gives 132 - 50 = 82 and h 217 gives 120 - 108 = 12.
int32_t WindowTop(int32_t h, int32_t topOffset, int32_t yOffset) {
    return topOffset + (h < 217 ? 132 + yOffset : 120) - h / 2;
}
}  // namespace

// The fill starts one row above `top` and the frame one pixel further out on the left and above,
// so `top` is the second row of the fill. Both callers then place the title relative to the same
// `top`.
void WindowPainter::WindowBody(ScreenGraphics& g, int32_t w, int32_t h, int32_t top, int32_t r, int32_t gr,
                               int32_t b) const {
    g.SetColor(37, 40, 68);
    g.DrawRect(119 - w / 2, top - 2, w + 1, h + 2);
    g.SetColor(r, gr, b);
    g.FillRect(120 - w / 2, top - 1, w, h + 1);
}

void WindowPainter::Title(ScreenGraphics& g, const tfw::String& title, int32_t top) const {
    if (title.IsNull()) return;
    g.SetColor(247, 253, 247);
    g.DrawString(title, 120 - g.StringWidth(title) / 2, top + 2, 17);
}

void WindowPainter::DrawWindow(ScreenGraphics& g, int32_t w, int32_t h, int32_t topOffset, const tfw::String& title,
                               int32_t yOffset) const {
    int32_t top = WindowTop(h, topOffset, yOffset);
    WindowBody(g, w, h, top, 245, 244, 186);
    if (c_.packs != nullptr) {
        if (tfw::Image* bar = c_.packs->Image(c_.packs->com, RESCOM_IMG_WND_BAR)) {
            // The source column is the screen column plus one whatever the width, so a narrower
            // window shows the middle of the bar picture instead of its left end. For w 200,
            // columns from 21 on land at x 20.
            g.DrawImage(*bar, 120 - w / 2, top - 1, 121 - w / 2, 1, w, 19);
        }
    }
    // Has to follow the bar, which would otherwise cover the text.
    Title(g, title, top);
}

void WindowPainter::DrawWindow5(ScreenGraphics& g, int32_t w, int32_t h, int32_t topOffset,
                                const tfw::String& title, int32_t yOffset) const {
    int32_t top = WindowTop(h, topOffset, yOffset);
    WindowBody(g, w, h, top, 226, 246, 248);
    Title(g, title, top);
}

void WindowPainter::DrawWindow3(ScreenGraphics& g, int32_t x, int32_t y, int32_t w, int32_t h) const {
    g.SetColor(89, 103, 91);
    g.DrawRect(x - 1, y - 1, w + 1, h + 2);
    g.SetColor(239, 239, 221);
    g.DrawRect(x, y, w - 1, h);
    g.SetColor(245, 244, 186);
    // The body is filled in strips of 40 pixels, the last taking the remainder: w 100 gives 40, 40
    // and 20. A multiple of 40 adds a final strip of width 0.
    int32_t columns = w / 40 + 1;
    for (int32_t i = 0; i < columns; ++i) g.FillRect(x + 40 * i, y, std::min(40, w - 40 * i), h + 1);
}

// The box sits lower than its coordinates say: the corner pieces start at y1 + 12 and y2 + 7. The
// fill covers what lies between the 6-pixel borders and is painted even when there are no packs or
// sprites to draw the frame with.
void WindowPainter::DrawBox(ScreenGraphics& g, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t mode) const {
    g.SetColor(251, 251, 255);
    g.FillRect(x1 + 6, y1 + 18, x2 - x1 - 12, y2 - y1 - 11);
    if (c_.packs == nullptr || c_.sprites == nullptr) return;
    tfw::Image* frame = c_.packs->Image(c_.packs->com, mode == 0 ? RESCOM_IMG_WND_OBJ04 : RESCOM_IMG_WND_OBJ05);
    tfw::Seb* corners = c_.packs->Seb(c_.packs->com, RESCOM_SEB_WND_OBJ04);
    // Corner frames run 0 top left, 1 top right, 2 bottom left, 3 bottom right.
    c_.sprites->DrawSeb(g, x1, y1 + 12, corners, frame, 0);
    c_.sprites->DrawSeb(g, x2 - 6, y1 + 12, corners, frame, 1);
    c_.sprites->DrawSeb(g, x1, y2 + 7, corners, frame, 2);
    c_.sprites->DrawSeb(g, x2 - 6, y2 + 7, corners, frame, 3);
    if (frame == nullptr) return;
    // Edges in pieces of at most 6 pixels, the last what is left (at least 1).
    auto edge = [&](int32_t side, int32_t x, int32_t y, int32_t length, bool across) {
        // `side` indexes the table in its own order of top, left, bottom, right, which is not the
        // order of the corner frames. The thickness cut[3] is the height of a piece on the
        // horizontal edges and its width on the vertical ones.
        const auto& cut = TBDATA_CONNER[static_cast<size_t>(side)];
        int32_t pos = 0;
        do {
            // A length of 20 is laid as 6, 6, 6 and 2. Because the loop tests at the end, a length
            // of 0 or less still draws one piece of 1 pixel.
            int32_t piece = std::max(1, std::min(6, length - pos));
            if (across) {
                g.DrawImage(*frame, x + pos, y, cut[0], cut[1], piece, cut[3]);
            } else {
                g.DrawImage(*frame, x, y + pos, cut[0], cut[1], cut[3], piece);
            }
            pos += piece;
        } while (pos < length);
    };
    edge(0, x1 + 6, y1 + 12, x2 - x1 - 12, true);
    edge(1, x1, y1 + 18, y2 - y1 - 11, false);
    edge(2, x1 + 6, y2 + 7, x2 - x1 - 12, true);
    edge(3, x2 - 6, y1 + 18, y2 - y1 - 11, false);
}

// Like DrawBox, shifted 12 pixels down from y1 and y2, but made of plain rectangles and so
// independent of the packs.
void WindowPainter::DrawBox2(ScreenGraphics& g, int32_t x1, int32_t y1, int32_t x2, int32_t y2) const {
    g.SetColor(247, 253, 247);
    g.FillRect(x1, y1 + 12, x2 - x1, y2 - y1);
    g.SetColor(11, 93, 196);
    g.DrawRect(x1, y1 + 12, x2 - x1 - 1, y2 - y1 - 1);
    g.SetColor(138, 171, 218);
    g.DrawRect(x1 + 1, y1 + 13, x2 - x1 - 3, y2 - y1 - 3);
    g.SetColor(11, 93, 196);
    // The corner pixels of the inner border take the outer colour, and the next pixels diagonally
    // inwards take the inner colour, which makes both borders look rounded.
    for (auto [px, py] : {std::array<int32_t, 2>{x1 + 1, y1 + 13}, {x1 + 1, y2 + 10}, {x2 - 2, y1 + 13}, {x2 - 2, y2 + 10}}) {
        g.FillRect(px, py, 1, 1);
    }
    g.SetColor(138, 171, 218);
    for (auto [px, py] : {std::array<int32_t, 2>{x1 + 2, y1 + 14}, {x1 + 2, y2 + 9}, {x2 - 3, y1 + 14}, {x2 - 3, y2 + 9}}) {
        g.FillRect(px, py, 1, 1);
    }
}

// The straight sides stop r short of each corner, where a quarter arc cut from a 2r square joins
// them. w and h need to be at least 2r, or the sides run backwards across the arcs.
void WindowPainter::DrawArcRect(ScreenGraphics& g, int32_t x, int32_t y, int32_t w, int32_t h, int32_t r) const {
    g.DrawLine(x, y + r, x, y + h - r);
    g.DrawLine(x + w, y + r, x + w, y + h - r);
    g.DrawLine(x + r, y, x + w - r, y);
    g.DrawLine(x + r, y + h, x + w - r, y + h);
    g.DrawArc(x, y, 2 * r, 2 * r, 90, 90);
    g.DrawArc(x, y + h - 2 * r, 2 * r, 2 * r, 180, 90);
    g.DrawArc(x + w - 2 * r, y, 2 * r, 2 * r, 0, 90);
    g.DrawArc(x + w - 2 * r, y + h - 2 * r, 2 * r, 2 * r, 270, 90);
}

// Five rectangles that do not overlap (left, right, top, bottom, centre) leave four r by r corners
// for the quarter discs. For w 20, h 12 and r 4 the centre is 12 by 4.
void WindowPainter::FillArcRect(ScreenGraphics& g, int32_t x, int32_t y, int32_t w, int32_t h, int32_t r) const {
    g.FillRect(x, y + r, r, h - 2 * r);
    g.FillRect(x + w - r, y + r, r, h - 2 * r);
    g.FillRect(x + r, y, w - 2 * r, r);
    g.FillRect(x + r, y + h - r, w - 2 * r, r);
    g.FillRect(x + r, y + r, w - 2 * r, h - 2 * r);
    g.FillArc(x, y, 2 * r, 2 * r, 90, 90);
    g.FillArc(x, y + h - 2 * r, 2 * r, 2 * r, 180, 90);
    g.FillArc(x + w - 2 * r, y, 2 * r, 2 * r, 0, 90);
    g.FillArc(x + w - 2 * r, y + h - 2 * r, 2 * r, 2 * r, 270, 90);
}

void WindowPainter::DrawFillArcRect(ScreenGraphics& g, int32_t x, int32_t y, int32_t w, int32_t h, int32_t r,
                                    int32_t fr, int32_t fg, int32_t fb, int32_t lr, int32_t lg, int32_t lb) const {
    g.SetColor(fr, fg, fb);
    // The fill is one pixel smaller on each side and painted first, so that the outline drawn
    // afterwards stays whole on top of it.
    FillArcRect(g, x + 1, y + 1, w - 2, h - 2, r);
    g.SetColor(lr, lg, lb);
    DrawArcRect(g, x, y, w - 1, h - 1, r);
}

// c0 is the outer frame, c1 the face, c2 the top and left edges, c3 the bottom and right edges.
// The horizontal edge lines run the full inner width, so the top right inner corner belongs to c2
// and the bottom left one to c3.
void WindowPainter::Draw3DBox(ScreenGraphics& g, int32_t x, int32_t y, int32_t w, int32_t h, const Rgb& c0,
                              const Rgb& c1, const Rgb& c2, const Rgb& c3) const {
    g.SetColor(c0[0], c0[1], c0[2]);
    g.DrawRect(x, y, w - 1, h - 1);
    g.SetColor(c2[0], c2[1], c2[2]);
    g.DrawLine(x + 1, y + 1, x + w - 2, y + 1);
    g.DrawLine(x + 1, y + 2, x + 1, y + h - 3);
    g.SetColor(c3[0], c3[1], c3[2]);
    g.DrawLine(x + 1, y + h - 2, x + w - 2, y + h - 2);
    g.DrawLine(x + w - 2, y + 2, x + w - 2, y + h - 3);
    g.SetColor(c1[0], c1[1], c1[2]);
    g.FillRect(x + 2, y + 2, w - 4, h - 4);
}

// The meter is 2 * bars + 3 pixels wide: bars of one pixel with a gap between, and a border. The
// background is height - 4 rows tall, so the default height of 12 paints 8 rows.
void WindowPainter::DrawMeter(ScreenGraphics& g, int32_t x, int32_t y, int32_t value, int32_t max, int32_t bars,
                              bool reverse, int32_t anchor, int32_t height) const {
    int32_t a = 2 * bars;
    int32_t x0 = (anchor & ANCHOR_RIGHT) != 0 ? x - a - 3 : (anchor & ANCHOR_CENTER) != 0 ? x - (a + 3) / 2 : x;
    int32_t h = height;
    g.SetColor(0, 0, 0);
    g.FillRect(x0, y, a + 3, h - 4);
    if (h > 8) {
        g.SetColor(64, 64, 64);
        g.FillRect(x0 + 1, y + 1, a + 1, h - 6);
        // y and h are adjusted so that one set of formulas places the bars in both styles. Height
        // 12 gives bars of 4 rows from the second row below the original y; height 8 gives 2 rows
        // from the first.
        y -= 2;
    } else {
        y -= 3;
        h += 2;
    }
    // The division drops its remainder, so the meter can be full before value reaches max: with
    // max 105 and 10 bars each bar stands for 10, and 100 fills them all.
    int32_t per = bars > 0 ? max / bars : 0;
    int32_t k = h - 8;
    int64_t left = value;
    for (int32_t i = 0; i < bars; ++i) {
        // Both directions use the same columns; `reverse` starts filling from the rightmost one.
        int32_t bx = reverse ? x0 + 2 * bars - 2 * i : x0 + 2 + 2 * i;
        g.SetColor(32, 32, 32);
        g.FillRect(bx, y + 4, 1, k);
        // A maximum below one unit a bar leaves no share to divide by: a bar is then full or empty.
        int64_t f = per > 0 ? std::min<int64_t>(k, left * k / per) : (left > 0 ? k : 0);
        // What this bar stands for is taken off before the next one. With value 25, max 100, 10
        // bars and height 12, the first two bars are full at 4 rows, the third has 5 * 4 / 10 = 2,
        // and the rest go negative and stay dark.
        left -= per;
        if (f > 0) {
            g.SetColor(64, 255, 128);
            // The lit part is measured from the lower end, so a partly filled bar grows upwards.
            g.FillRect(bx, y + h - static_cast<int32_t>(f) - 4, 1, static_cast<int32_t>(f));
        }
    }
}

void WindowPainter::VerticalRegion(ScreenGraphics& g, int32_t id, int32_t x, int32_t y, int32_t w, int32_t h,
                                   int32_t maximum, int32_t, const std::array<int32_t, 3>& args) const {
    c_.Hooks().AddTouch(g, id, x, y, w - 1, maximum > h ? maximum + 1 : h, VALUE_SCROLL, args);
}

void WindowPainter::DrawVerticalScroll(ScreenGraphics& g, int32_t x, int32_t y, int32_t w, int32_t h, int32_t,
                                       int32_t maximum, int32_t page, int32_t valueCode) const {
    // A list shorter than a page counts as exactly one page: maximum 3 with page 10 becomes 9, and
    // the region is told 10 entries of 10. The current value is not passed on.
    maximum = std::max(maximum, page - 1);
    VerticalRegion(g, ID_VSCROLLBAR, x, y, w, h, maximum, page, {maximum + 1, page, valueCode});
}

void WindowPainter::DrawVerticalScroll_2line(ScreenGraphics& g, int32_t x, int32_t y, int32_t w, int32_t h, int32_t,
                                             int32_t maximum, int32_t page, int32_t accessType) const {
    maximum = std::max(maximum, page - 1);
    VerticalRegion(g, ID_VSCROLLBAR_2LINE, x, y, w, h, maximum, page, {maximum, page, accessType});
}

void WindowPainter::DrawHorizontallScroll(ScreenGraphics& g, int32_t x, int32_t y, int32_t w, int32_t h,
                                          int32_t value, int32_t maximum, int32_t page) const {
    g.SetColor(78, 85, 205);
    g.FillRect(x, y + 1, w - 2, 1);
    g.SetColor(53, 23, 216);
    g.FillRect(x, y, 1, h);
    g.FillRect(x + w - 3, y, 1, h);
    int32_t m = std::max(maximum, page - 1);
    // Turns the highest index into a count and keeps it at 1 or more, since it is the divisor
    // below.
    m = m < 0 ? 1 : m + 1;
    // The product is formed in 64 bits so that a wide bar with large values cannot overflow. With
    // x 0, w 100, value 10, maximum 39 and page 10, m is 40 and the thumb starts at 25 and is 25
    // long.
    int32_t left = static_cast<int32_t>(x + int64_t{w} * value / m);
    int32_t length = static_cast<int32_t>(int64_t{w} * page / m);
    if (left + length > x + w) length = x + w - left;
    // A page that is tiny against the whole rounds to no length, and no thumb is drawn.
    if (length < 1) return;
    g.FillRect(left, y, length, h);
    // The four corner pixels of the thumb go back to the track colour to round it off.
    g.SetColor(78, 85, 205);
    g.FillRect(left, y, 1, 1);
    g.FillRect(left + length - 1, y, 1, 1);
    g.FillRect(left, y + h - 1, 1, 1);
    g.FillRect(left + length - 1, y + h - 1, 1, 1);
}

const std::array<int32_t, 2>& WindowPainter::GetEvenlyDivisionArea(int32_t left, int32_t right, int32_t gap,
                                                                   int32_t index, int32_t count) {
    // Also keeps the division below from a zero count; the result is an empty cell at the left
    // edge.
    if (count < 1) {
        getEvenlyDivisionArea_tmp_ = {left, left};
        return getEvenlyDivisionArea_tmp_;
    }
    // For 0 to 100 with gap 5 and 3 cells, each cell is (100 - 10) / 3 = 30 wide and index 1 spans
    // 35 to 65. Pixels lost in the rounding stay unused at the right, and `index` is not checked
    // against `count`.
    int32_t cell = (right - left - gap * (count - 1)) / count;
    int32_t l = left + index * (gap + cell);
    getEvenlyDivisionArea_tmp_ = {l, l + cell};
    return getEvenlyDivisionArea_tmp_;
}

void WindowPainter::DrawCommand(ScreenGraphics& g, const tfw::String& text, int32_t x, int32_t y, int32_t anchor,
                                bool active, int32_t margin, bool, tfw::FormBase*, int32_t) const {
    int32_t w = g.StringWidth(text);
    int32_t h = g.FontHeight();
    std::array<int32_t, 2> pos = tfw::ui::Graphics::GetAnchorPosition(x, y, w, h, anchor);
    // The highlight changes the colour, so the caller's is remembered here and put back for the
    // text.
    int32_t colour = g.GetColor();
    if (active) {
        g.SetColor(205, 235, 111);
        g.FillRect(pos[0] - margin, pos[1] - 1, w + 2 * margin, h + 2);
    }
    g.SetColor(colour);
    g.DrawString(text, pos[0], pos[1], 17);
}

void WindowPainter::DrawCommand(ScreenGraphics& g, const tfw::String& text, int32_t x, int32_t y, int32_t width,
                                int32_t anchor, bool active, bool, tfw::FormBase*, int32_t) const {
    int32_t w = g.StringWidth(text);
    int32_t h = g.FontHeight();
    std::array<int32_t, 2> pos = tfw::ui::Graphics::GetAnchorPosition(x, y, w, h, anchor);
    int32_t colour = g.GetColor();
    if (active) {
        g.SetColor(205, 235, 111);
        // The band is `width` wide and centred on x whatever the anchor, while the text is placed
        // by the anchor. In the other overload the band follows the text.
        g.FillRect(x - width / 2, pos[1] - 1, width, h + 2);
    }
    g.SetColor(colour);
    g.DrawString(text, pos[0], pos[1], 17);
}

void WindowPainter::Outline(ScreenGraphics& g, int32_t x, int32_t y, tfw::Seb* seb, tfw::Seb::ImageTable images,
                            int32_t frame, int32_t line, int32_t colour, bool whole) {
    if (seb == nullptr || c_.packs == nullptr || !c_.packs->HasFrame(*seb, frame)) return;
    // The set's rectangle as left, top and size.
    const std::array<int32_t, 4> r = seb->GetBoundingRect();
    const int32_t left = r[0], top = r[1];
    const int32_t w = r[2] + 2 * line, h = r[3] + 2 * line;
    // The work images are reused while both sides are large enough. Otherwise both are replaced at
    // this call's size; if either cannot be made, both are dropped so that the next call tries
    // again.
    if (!imgOutline1_ || !imgOutline2_ || outlineW_ < w || outlineH_ < h) {
        imgOutline1_.reset();
        imgOutline2_.reset();
        imgOutline1_ = g.CreateWorkImage(w, h);
        imgOutline2_ = g.CreateWorkImage(w, h);
        outlineW_ = w;
        outlineH_ = h;
        if (!imgOutline1_ || !imgOutline2_) {
            imgOutline1_.reset();
            imgOutline2_.reset();
            return;
        }
    }
    std::unique_ptr<ScreenGraphics> g1 = g.GraphicsOf(*imgOutline1_);
    std::unique_ptr<ScreenGraphics> g2 = g.GraphicsOf(*imgOutline2_);
    if (!g1 || !g2) return;
    // The frame's shape widened by the line, black on white.
    g1->SetColor(255, 255, 255);
    // A kept image may be larger than this outline and still hold the previous one, so its whole
    // area is cleared.
    g1->FillRect(0, 0, outlineW_, outlineH_);
    g1->SetRenderMode(0, 0, 0);
    for (int32_t i = 0; i < 3; ++i) {
        for (int32_t j = 0; j < 3; ++j) {
            if (i != 1 || j != 1) g1->DrawSebFrame(*seb, images, frame, i * line - left, j * line - top, -1);
        }
    }
    g1->SetRenderMode(0, 255, 0);
    // The colour where the widened shape is, the frame itself cut out again.
    g2->SetColor(colour);
    g2->FillRect(0, 0, outlineW_, outlineH_);
    g2->SetRenderMode(2, 255, 255);
    g2->DrawImage(*imgOutline1_, 0, 0);
    if (!whole) {
        g2->SetRenderMode(0, 0, 0);
        g2->DrawSebFrame(*seb, images, frame, line - left, line - top, -1);
    }
    g2->SetRenderMode(0, 255, 0);
    // What surrounds the shape has to be black by now, as this step is what keeps it from covering
    // the screen.
    g.MakeBlackTransparent(*imgOutline2_);
    // Takes the w by h part in use and undoes the shift, so that the ring surrounds the place
    // where the frame itself would appear at (x, y). The sprite is not drawn here.
    g.DrawImage(*imgOutline2_, x + left - line, y + top - line, 0, 0, w, h);
}

// Follows the same steps as Outline, but the work images fit the region exactly and are released
// on return, leaving the kept pair alone. The ring reaches `line` pixels beyond the region on each
// side, hence the shifted position at the end.
void WindowPainter::DrawOutline(ScreenGraphics& g, int32_t x, int32_t y, tfw::Image& image, int32_t u, int32_t v,
                                int32_t w, int32_t h, int32_t line, int32_t colour) {
    const int32_t ww = w + 2 * line, hh = h + 2 * line;
    std::unique_ptr<tfw::Image> work1 = g.CreateWorkImage(ww, hh);
    std::unique_ptr<tfw::Image> work2 = g.CreateWorkImage(ww, hh);
    if (!work1 || !work2) return;
    std::unique_ptr<ScreenGraphics> g1 = g.GraphicsOf(*work1);
    std::unique_ptr<ScreenGraphics> g2 = g.GraphicsOf(*work2);
    if (!g1 || !g2) return;
    g1->SetColor(255, 255, 255);
    g1->FillRect(0, 0, ww, hh);
    g1->SetRenderMode(0, 0, 0);
    for (int32_t i = 0; i < 3; ++i) {
        for (int32_t j = 0; j < 3; ++j) {
            if (i != 1 || j != 1) g1->DrawImage(image, i * line, j * line, u, v, w, h);
        }
    }
    g1->SetRenderMode(0, 255, 0);
    g2->SetColor(colour);
    g2->FillRect(0, 0, ww, hh);
    g2->SetRenderMode(2, 255, 255);
    g2->DrawImage(*work1, 0, 0);
    g2->SetRenderMode(0, 0, 0);
    g2->DrawImage(image, line, line, u, v, w, h);
    g2->SetRenderMode(0, 255, 0);
    g.MakeBlackTransparent(*work2);
    g.DrawImage(*work2, x - line, y - line, 0, 0, ww, hh);
}

void WindowPainter::Draw_star(ScreenGraphics& g, int32_t x, int32_t y, int32_t stars, int32_t maximum,
                              int32_t anchor) const {
    if (c_.packs == nullptr || c_.sprites == nullptr) return;
    tfw::Seb* star = c_.packs->Seb(c_.packs->com, RESCOM_SEB_ICON_STAR00);
    int32_t w = c_.sprites->LayerWidth(star, 0);
    // The centre bit is tested first here, whereas DrawMeter lets the right bit win. With 5 stars
    // of width 10, centring moves x left by 25 and right alignment by 50.
    if ((anchor & ANCHOR_CENTER) != 0) {
        x -= maximum * w / 2;
    } else if ((anchor & ANCHOR_RIGHT) != 0) {
        x -= maximum * w;
    }
    g.SetColor(c_.Hooks().WindowBlack());
    tfw::Image* image = c_.packs->Image(c_.packs->com, RESCOM_IMG_ICON_STAR00);
    // Frame 0 is used for the first `stars` places and frame 1 for the rest: 3 of 5 gives 0, 0, 0,
    // 1, 1. A count above `maximum` just uses frame 0 throughout.
    for (int32_t i = 0; i < maximum; ++i) c_.sprites->DrawSeb(g, x + i * w, y, star, image, i < stars ? 0 : 1);
}

}  // namespace game
