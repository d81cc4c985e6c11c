/*
 * Lays out numbers as rows of sprite frames: a value is split into digits, the row's width is
 * worked out, the anchor turns that width into a shift to the left, and the frames are drawn from
 * there. Two painters do the digits: DrawNumImage steps by the set's measured width, while
 * DrawNumImageComma steps by a fixed 8 pixels plus padding. The other variants reserve room for a
 * sign or mark, apply the anchor to the whole block, then call one of these two with an edge
 * already worked out. The object holds only references, so the packs and the sprite painter must
 * outlive it.
 */
#include "screen/NumberPainter.h"

#include <string>

#include "resources/Seb.h"
#include "screen/ScreenGraphics.h"

namespace game {

namespace {
int32_t Narrow(int64_t v) {
    // Positions stay far inside 32 bits; a wild value saturates instead of wrapping.
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(v);
}
}  // namespace

// The early return gives 0 one digit, which the loop alone would count as none; 1234 takes four
// divisions and gives 4. Widths built on this leave no room for a minus.
int32_t NumberPainter::GetFig(int64_t value) {
    if (value < 10) return 1;
    int32_t n = 0;
    for (; value > 0; value /= 10) ++n;
    return n;
}

// The minus is taken off before grouping, so -123 does not become "-,123". A comma goes in
// wherever the digits left are a multiple of three: 1234567 gets one with 6 left and one with 3
// left, giving "1,234,567".
tfw::String NumberPainter::CommaSeparate(int64_t value) {
    std::string digits = std::to_string(value);
    bool negative = !digits.empty() && digits[0] == '-';
    if (negative) digits.erase(0, 1);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return tfw::String(((negative ? "-" : "") + out).c_str());
}

// Differs from ShiftByEquality when both bits are set: anchor 6 shifts by half here and by nothing
// there. Swapping the two can move existing drawings.
int32_t NumberPainter::ShiftByBits(int32_t anchor, int32_t total) {
    if ((anchor & ANCHOR_CENTER) != 0) return total / 2;
    if ((anchor & ANCHOR_RIGHT) != 0) return total;
    return 0;
}

int32_t NumberPainter::ShiftByEquality(int32_t anchor, int32_t total) {
    if (anchor == ANCHOR_RIGHT) return total;
    if (anchor == ANCHOR_CENTER) return total / 2;
    return 0;
}

int32_t NumberPainter::DigitWidth(int32_t seb) const { return sprites_.LayerWidth(packs_.Seb(packs_.com, seb), 0); }

// The set and the frame are checked before drawing, so a set that lacks a mark leaves a gap and
// the rest of the row keeps its place.
void NumberPainter::DrawFrame(ScreenGraphics& g, int32_t seb, int32_t frame, int32_t x, int32_t y) const {
    tfw::Seb* set = packs_.Seb(packs_.com, seb);
    if (set == nullptr || !packs_.HasFrame(*set, frame)) return;
    g.DrawSebFrame(*set, ScreenPacks::Images(packs_.com), frame, x, y, -1);
}

void NumberPainter::DrawMark(ScreenGraphics& g, int32_t frame, int32_t x, int32_t y) const {
    sprites_.DrawSeb(g, x, y, packs_.Seb(packs_.com, RESCOM_SEB_MENURT01),
                     packs_.Image(packs_.com, RESCOM_IMG_MENURT01), frame);
}

// The last cell has no padding after it, hence the subtraction. With 120, width 8 and padding 1
// the step is 9 and the total 26, so a right anchor at 100 starts at 74 and the last digit ends at
// 100.
void NumberPainter::DrawNumImage(ScreenGraphics& g, int32_t seb, const tfw::String& header, int64_t value,
                                 const tfw::String& footer, int32_t x, int32_t y, int32_t padding,
                                 int32_t anchor) const {
    int32_t n = GetFig(value);
    int32_t step = DigitWidth(seb) + padding;
    int32_t count = n + header.Size() + footer.Size();
    int32_t total = step * count - padding;
    if ((anchor & ANCHOR_CENTER) != 0) {
        x -= total / 2;
    } else if ((anchor & ANCHOR_RIGHT) != 0) {
        x -= total;
    }
    // Captures x by reference, so header, digits and footer run on from one another. The character
    // code less 48 is the frame, so '7' gives 7 and ':' gives 10, the separator; a space only
    // advances.
    auto symbols = [&](const tfw::String& s) {
        for (int32_t i = 0; i < s.Size(); ++i) {
            if (s[i] != u' ') DrawFrame(g, seb, static_cast<int32_t>(s[i]) - 48, x, y);
            x += step;
        }
    };
    symbols(header);
    // Starts at the highest power of ten, 100 for 120, so digits come out left to right. A value
    // of 0 has one digit and still draws its 0. The longest value has 19 digits, and 10 to the
    // 18th fits in 64 bits.
    int64_t div = 1;
    for (int32_t i = 1; i < n; ++i) div *= 10;
    for (; div > 0; div /= 10) {
        DrawFrame(g, seb, static_cast<int32_t>((value / div) % 10), x, y);
        x += step;
    }
    symbols(footer);
}

// Commas take no cell of their own, only commaPadding. With 12345, padding 0 and commaPadding 2
// the total is 5 * 8 + 2 = 42, so a right anchor at 100 starts at 58 and 100 is returned. Callers
// place a following mark at the returned x.
int32_t NumberPainter::DrawNumImageComma(ScreenGraphics& g, int32_t seb, int64_t value, int32_t x, int32_t y,
                                         int32_t padding, int32_t commaPadding, int32_t anchor) const {
    tfw::String text = CommaSeparate(value);
    int32_t c = static_cast<int32_t>(std::to_string(value).size());
    int32_t total = c * (padding + 8) + commaPadding * ((c - 1) / 3) - padding;
    x -= ShiftByEquality(anchor, total);
    bool comma = false;
    for (int32_t i = 0; i < text.Size(); ++i) {
        char16_t ch = text[i];
        // The comma is only remembered here; it is drawn with the digit that follows, once x is
        // known.
        if (ch == u',') {
            comma = true;
            continue;
        }
        if (comma) x += commaPadding;
        // A minus has no frame of its own (it would be frame -3): its cell stays empty.
        if (ch >= u'0' && ch <= u'9') DrawFrame(g, seb, static_cast<int32_t>(ch) - 48, x, y);
        // Drawn after its digit, so the comma lies on top where the two overlap, 2 pixels left of
        // the digit's cell.
        if (comma) DrawFrame(g, seb, 10, x - 2, y);
        x += padding + 8;
        comma = false;
    }
    return x;
}

// The anchor is applied here to number and mark together, so the inner call must use the left
// anchor or the row would shift twice. 12345 without padding, right at 100, starts at 52 and has
// its mark at 92.
void NumberPainter::DrawNumImageComma_mark(ScreenGraphics& g, int32_t seb, int64_t value, int32_t x, int32_t y,
                                           int32_t padding, int32_t commaPadding, int32_t anchor) const {
    int32_t c = static_cast<int32_t>(std::to_string(value).size());
    int32_t total = c * (padding + 8) + commaPadding * ((c - 1) / 3) - padding + 8;
    x -= ShiftByEquality(anchor, total);
    x = DrawNumImageComma(g, seb, value, x, y, padding, commaPadding, ANCHOR_LEFT);
    DrawFrame(g, seb, 12, x, y);
}

// Gives the same layout as DrawNumImageComma_mark with both paddings 0: 8 pixels a character and 8
// for the mark.
void NumberPainter::DrawMoney(ScreenGraphics& g, int32_t x, int32_t y, int64_t value, int32_t seb,
                              int32_t anchor) const {
    int32_t c = static_cast<int32_t>(std::to_string(value).size());
    x -= ShiftByEquality(anchor, c * 8 + 8);
    x = DrawNumImageComma(g, seb, value, x, y, 0, 0, ANCHOR_LEFT);
    DrawFrame(g, seb, 12, x, y);
}

// The coin takes the first 10 pixels. 250 right at 100 is 34 wide: the block starts at 66, the
// coin is placed at 71 and the digits begin at 76.
void NumberPainter::DrawMedal(ScreenGraphics& g, int32_t x, int32_t y, int64_t value, int32_t seb,
                              int32_t anchor) const {
    int32_t c = static_cast<int32_t>(std::to_string(value).size());
    x -= ShiftByEquality(anchor, c * 8 + 10);
    sprites_.DrawSeb(g, x + 5, y + 10, packs_.Seb(packs_.com, RESCOM_SEB_EFF_COIN),
                     packs_.Image(packs_.com, RESCOM_IMG_EFF_COIN), 3);
    DrawNumImageComma(g, seb, value, x + 10, y, 0, 0, ANCHOR_LEFT);
}

// Takes a magnitude, as the sign comes from the frame alone. The number is set against the block's
// right edge and the sign at its left: 250 with width 8, right at 100, is 34 wide, with the sign
// at 66 and the digits from 76.
void NumberPainter::SignedValue(ScreenGraphics& g, int32_t x, int32_t y, int64_t value, int32_t seb,
                                int32_t anchor, int32_t sign) const {
    int32_t total = GetFig(value) * DigitWidth(seb) + 10;
    int32_t s = ShiftByBits(anchor, total);
    DrawNumImageComma(g, seb, value, x + total - s, y, 0, 0, ANCHOR_RIGHT);
    DrawFrame(g, seb, sign, x - s, y);
}

// Here x is the number's right edge and the sign sits one 8-pixel cell before it: 250 at 100 has
// digits from 76 and the sign at 68.
void NumberPainter::SignedCell(ScreenGraphics& g, int32_t x, int32_t y, int64_t value, int32_t seb,
                               int32_t sign) const {
    int32_t n = GetFig(value);
    DrawNumImageComma(g, seb, value, x, y, 0, 0, ANCHOR_RIGHT);
    DrawFrame(g, seb, sign, x - 8 * n - 8, y);
}

// The 16 covers a cell for the sign and one for the money mark. 250 with width 8, right at 100,
// puts the sign at 60, the digits from 68 and the mark at 92.
void NumberPainter::SignedMoney(ScreenGraphics& g, int32_t x, int32_t y, int64_t value, int32_t seb,
                                int32_t anchor, int32_t sign) const {
    int32_t total = GetFig(value) * DigitWidth(seb) + 16;
    int32_t s = ShiftByBits(anchor, total);
    DrawNumImageComma_mark(g, seb, value, x + total - s, y, 0, 0, ANCHOR_RIGHT);
    DrawFrame(g, seb, sign, x - s, y);
}

// The width is measured on the mark's own frame, not on digit 0 as in DigitWidth. Three marks of
// width 8, centred, start 12 pixels left of x.
void NumberPainter::Marks(ScreenGraphics& g, int32_t x, int32_t y, int32_t count, int32_t seb, int32_t anchor,
                          int32_t frame) const {
    if (count <= 0) return;
    int32_t w = sprites_.LayerWidth(packs_.Seb(packs_.com, seb), frame);
    x -= ShiftByBits(anchor, count * w);
    for (int32_t i = 0; i < count; ++i) DrawFrame(g, seb, frame, x + i * w, y);
}

// The times mark sits one pixel lower than the digits, which start 9 pixels into the block.
void NumberPainter::Draw_multiValue(ScreenGraphics& g, int32_t x, int32_t y, int64_t value, int32_t seb,
                                    int32_t anchor) const {
    int32_t s = ShiftByBits(anchor, GetFig(value) * DigitWidth(seb) + 10);
    DrawFrame(g, seb, 16, x - s, y + 1);
    DrawNumImage(g, seb, value, x - s + 9, y, 0, ANCHOR_LEFT);
}

// The first value is set against the left edge and the second against the right, with the mark
// between. For 3 and 12 with width 8 and space 3 the total is 6 + 24 + 8 = 38, so the second value
// starts 22 pixels in.
void NumberPainter::Draw_divValue(ScreenGraphics& g, int32_t x, int32_t y, int64_t value1, int64_t value2,
                                  int32_t seb, int32_t anchor, int32_t space) const {
    int32_t w = DigitWidth(seb);
    int32_t total = 2 * space + w * (GetFig(value1) + GetFig(value2)) + 8;
    int32_t x0 = x - ShiftByBits(anchor, total);
    DrawNumImage(g, seb, value1, x0, y, 0, ANCHOR_LEFT);
    // The mark's place comes from the text width g reports, scaled by the digit width: a text
    // width of 6 with digits of 8 gives 8. The product is taken in 64 bits so it cannot overflow
    // before Narrow.
    int32_t textWidth = g.StringWidth(tfw::String(std::to_string(value1).c_str()));
    DrawMark(g, seb == RESCOM_SEB_NUMBER05 ? 3 : 5, x0 + space + Narrow(int64_t{textWidth} * w / 6) - 1, y);
    DrawNumImage(g, seb, value2, x0 + total, y, 0, ANCHOR_RIGHT);
}

// Built from the right edge with 10 pixels a digit, whatever the set's measured width. For 5 and
// 20 at x 100 the slash is at 70, and the first value ends there.
void NumberPainter::Draw_div(ScreenGraphics& g, int32_t x, int32_t y, int64_t value1, int64_t value2,
                             int32_t seb) const {
    DrawNumImage(g, seb, value2, x, y, 0, ANCHOR_RIGHT);
    int32_t xs = x - 10 * GetFig(value2) - 10;
    DrawMark(g, 3, xs, y);
    DrawNumImage(g, seb, value1, xs, y, 0, ANCHOR_RIGHT);
}

// Here x is the right edge of number and mark together; the last 10 pixels belong to the mark.
void NumberPainter::Draw_count(ScreenGraphics& g, int32_t x, int32_t y, int64_t value, int32_t seb) const {
    DrawNumImage(g, seb, value, x - 10, y, 0, ANCHOR_RIGHT);
    DrawMark(g, 2, x - 10, y);
}

// Takes its mark from the digit set itself, so seb must have frame 19; Draw_count uses the common
// mark set instead.
void NumberPainter::Draw_count2(ScreenGraphics& g, int32_t x, int32_t y, int64_t value, int32_t seb) const {
    DrawNumImage(g, seb, value, x - 9, y, 0, ANCHOR_RIGHT);
    DrawFrame(g, seb, 19, x - 9, y);
}

void NumberPainter::Draw_count3(ScreenGraphics& g, int32_t x, int32_t y, int64_t value, int32_t seb) const {
    DrawNumImage(g, seb, value, x - 10, y, 0, ANCHOR_RIGHT);
    DrawMark(g, 1, x - 10, y);
}

void NumberPainter::Draw_count4(ScreenGraphics& g, int32_t x, int32_t y, int64_t value, int32_t seb) const {
    DrawNumImage(g, seb, value, x - 10, y, 0, ANCHOR_RIGHT);
    DrawFrame(g, seb, 18, x - 10, y + 1);
}

// The 11 pixels include a gap of one before the mark. 45 centred at 100 is 27 wide: it starts at
// 87, its digits end at 103 and the mark is at 104.
void NumberPainter::Draw_count5(ScreenGraphics& g, int32_t x, int32_t y, int32_t value, int32_t seb,
                                int32_t anchor) const {
    int32_t c = static_cast<int32_t>(std::to_string(value).size());
    x -= ShiftByEquality(anchor, c * 8 + 11);
    x = DrawNumImageComma(g, seb, value, x, y, 0, 0, ANCHOR_LEFT);
    DrawFrame(g, seb, 11, x + 1, y);
}

// The mark's place is worked out from the digit count: 250 right at 100 starts at 65 and has its
// mark at 89.
void NumberPainter::Draw_count_objNum(ScreenGraphics& g, int32_t x, int32_t y, int64_t value, int32_t seb,
                                      int32_t anchor) const {
    int32_t n = GetFig(value);
    int32_t x0 = x - ShiftByEquality(anchor, 8 * n + 11);
    DrawNumImageComma(g, seb, value, x0, y, 0, 0, ANCHOR_LEFT);
    DrawFrame(g, seb, 21, x0 + 8 * n, y);
}

// The percent mark follows the last digit directly: 100 centred at 50 is 33 wide, starts at 34 and
// has the mark at 58.
void NumberPainter::Draw_parsent(ScreenGraphics& g, int32_t x, int32_t y, int64_t value, int32_t seb,
                                 int32_t anchor) const {
    int32_t n = GetFig(value);
    int32_t s = ShiftByBits(anchor, 8 * n + 9);
    DrawNumImageComma(g, seb, value, x - s, y, 0, 0, ANCHOR_LEFT);
    DrawMark(g, 0, x + 8 * n - s, y);
}

// Uses the measured digit width throughout and draws no commas, so it also suits sets that are not
// 8 pixels wide. Draw_scoreValue2 counts on 8 and separates thousands.
void NumberPainter::Draw_scoreValue(ScreenGraphics& g, int32_t x, int32_t y, int64_t value, int32_t seb,
                                    int32_t anchor) const {
    int32_t nw = GetFig(value) * DigitWidth(seb);
    int32_t s = ShiftByBits(anchor, nw + 11);
    DrawNumImage(g, seb, value, x - s, y, 0, ANCHOR_LEFT);
    DrawFrame(g, seb, 11, x + nw - s + 1, y);
}

void NumberPainter::Draw_scoreValue2(ScreenGraphics& g, int32_t x, int32_t y, int64_t value, int32_t seb,
                                     int32_t anchor) const {
    int32_t n = GetFig(value);
    int32_t s = ShiftByBits(anchor, 8 * n + 10);
    DrawNumImageComma(g, seb, value, x - s, y, 0, 0, ANCHOR_LEFT);
    DrawFrame(g, seb, 22, x + 8 * n + 1 - s, y);
}

// The medal image stands at the block's left edge and the number ends at its right. -50 with width
// 8, right at 100, is 38 wide: medal at 62, minus at 74, digits from 84.
void NumberPainter::Draw_medalValue(ScreenGraphics& g, int32_t x, int32_t y, int64_t value, int32_t seb,
                                    int32_t anchor) const {
    bool negative = value < 0;
    // The lowest 64-bit value has no positive counterpart, so negating it would overflow; it
    // becomes INT64_MAX instead.
    int64_t magnitude = !negative ? value : value == INT64_MIN ? INT64_MAX : -value;
    // The medal takes 12 pixels, and a negative value adds the 10 that SignedValue reserves for
    // its sign.
    int32_t total = GetFig(magnitude) * DigitWidth(seb) + (negative ? 22 : 12);
    int32_t s = ShiftByBits(anchor, total);
    if (negative) {
        Draw_minusValue(g, x - s + total, y, magnitude, seb, ANCHOR_RIGHT);
    } else {
        DrawNumImageComma(g, seb, magnitude, x - s + total, y, 0, 0, ANCHOR_RIGHT);
    }
    if (tfw::Image* medal = packs_.Image(packs_.com, RESCOM_IMG_MEDAL)) g.DrawImage(*medal, x - s, y);
}

}  // namespace game
