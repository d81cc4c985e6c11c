#pragma once
// Numbers drawn from the digit sprite sets of the common pack: the core painter with header and
// footer symbols, the separator painter (a comma every three digits, 8 pixels a character), and
// the variants that add a sign, a unit mark or a second number. Frames: 0-9 digits, 10 the
// separator, 11/12/18/19/21/22 marks (12 money), 14 plus, 15 minus, 16 times.
//
// Anchors: painters that test bits centre on bit 2 (it wins over the right bit 4); the
// separator, money, medal and count painters compare for equality (only 2 centres, only 4 goes
// right). A character that is no digit (a minus) draws nothing and keeps its cell.

#include <cstdint>

#include "core/String.h"
#include "screen/PainterConstants.h"
#include "screen/ScreenPacks.h"
#include "screen/SpritePainter.h"

namespace game {

class ScreenGraphics;

class NumberPainter : public PainterConstants {
public:
    NumberPainter(const ScreenPacks& packs, const SpritePainter& sprites) : packs_(packs), sprites_(sprites) {}

    /// Digit count: 1 below 10 (negatives count 1), else the number of decimal digits.
    static int32_t GetFig(int64_t value);
    /// The value with a comma every three digits and a leading minus when negative.
    static tfw::String CommaSeparate(int64_t value);

    // Core painters ---------------------------------------------------------------------------
    void DrawNumImage(ScreenGraphics& g, int32_t seb, const tfw::String& header, int64_t value,
                      const tfw::String& footer, int32_t x, int32_t y, int32_t padding, int32_t anchor) const;
    void DrawNumImage(ScreenGraphics& g, int32_t seb, const tfw::String& header, int64_t value,
                      const tfw::String& footer, int32_t x, int32_t y, int32_t padding) const {
        DrawNumImage(g, seb, header, value, footer, x, y, padding, ANCHOR_LEFT);
    }
    void DrawNumImage(ScreenGraphics& g, int32_t seb, const tfw::String& header, int64_t value,
                      const tfw::String& footer, int32_t x, int32_t y) const {
        DrawNumImage(g, seb, header, value, footer, x, y, 0, ANCHOR_LEFT);
    }
    void DrawNumImage(ScreenGraphics& g, int32_t seb, int64_t value, int32_t x, int32_t y, int32_t padding,
                      int32_t anchor) const {
        DrawNumImage(g, seb, tfw::String::Empty(), value, tfw::String::Empty(), x, y, padding, anchor);
    }
    void DrawNumImage(ScreenGraphics& g, int32_t seb, int64_t value, int32_t x, int32_t y) const {
        DrawNumImage(g, seb, value, x, y, 0, ANCHOR_LEFT);
    }
    /// The separator painter; returns the x reached after the last character.
    int32_t DrawNumImageComma(ScreenGraphics& g, int32_t seb, int64_t value, int32_t x, int32_t y, int32_t padding,
                              int32_t commaPadding, int32_t anchor) const;

    // Money and medals --------------------------------------------------------------------------
    void DrawNumImageComma_mark(ScreenGraphics& g, int32_t seb, int64_t value, int32_t x, int32_t y,
                                int32_t padding, int32_t commaPadding, int32_t anchor) const;
    void Draw_money(ScreenGraphics& g, int32_t x, int32_t y, int64_t value, int32_t seb) const {
        Draw_money(g, x, y, value, seb, ANCHOR_RIGHT);
    }
    void Draw_money(ScreenGraphics& g, int32_t x, int32_t y, int64_t value, int32_t seb, int32_t anchor) const {
        DrawNumImageComma_mark(g, seb, value, x, y, 0, 0, anchor);
    }
    void DrawMoney(ScreenGraphics& g, int32_t x, int32_t y, int64_t value, int32_t seb, int32_t anchor) const;
    void DrawMedal(ScreenGraphics& g, int32_t x, int32_t y, int64_t value, int32_t seb, int32_t anchor) const;

    // Signs -----------------------------------------------------------------------------------------
    void Draw_plusValue(ScreenGraphics& g, int32_t x, int32_t y, int64_t value, int32_t seb, int32_t anchor) const {
        SignedValue(g, x, y, value, seb, anchor, 14);
    }
    void Draw_minusValue(ScreenGraphics& g, int32_t x, int32_t y, int64_t value, int32_t seb,
                         int32_t anchor) const {
        SignedValue(g, x, y, value, seb, anchor, 15);
    }
    void Draw_plusValue(ScreenGraphics& g, int32_t x, int32_t y, int64_t value, int32_t seb) const {
        SignedCell(g, x, y, value, seb, 14);
    }
    void Draw_minusValue(ScreenGraphics& g, int32_t x, int32_t y, int64_t value, int32_t seb) const {
        SignedCell(g, x, y, value, seb, 15);
    }
    void Draw_plusMoney(ScreenGraphics& g, int32_t x, int32_t y, int64_t value, int32_t seb, int32_t anchor) const {
        SignedMoney(g, x, y, value, seb, anchor, 14);
    }
    void Draw_minusMoney(ScreenGraphics& g, int32_t x, int32_t y, int64_t value, int32_t seb,
                         int32_t anchor) const {
        SignedMoney(g, x, y, value, seb, anchor, 15);
    }
    void Draw_plus(ScreenGraphics& g, int32_t x, int32_t y, int32_t count, int32_t seb, int32_t anchor) const {
        Marks(g, x, y, count, seb, anchor, 14);
    }
    void Draw_minus(ScreenGraphics& g, int32_t x, int32_t y, int32_t count, int32_t seb, int32_t anchor) const {
        Marks(g, x, y, count, seb, anchor, 15);
    }
    void Draw_multiValue(ScreenGraphics& g, int32_t x, int32_t y, int64_t value, int32_t seb, int32_t anchor) const;

    // Fractions and counts ---------------------------------------------------------------------------
    void Draw_divValue(ScreenGraphics& g, int32_t x, int32_t y, int64_t value1, int64_t value2, int32_t seb,
                       int32_t anchor, int32_t space) const;
    void Draw_divValue(ScreenGraphics& g, int32_t x, int32_t y, int64_t value1, int64_t value2, int32_t seb,
                       int32_t anchor) const {
        Draw_divValue(g, x, y, value1, value2, seb, anchor, 3);
    }
    void Draw_div(ScreenGraphics& g, int32_t x, int32_t y, int64_t value1, int64_t value2, int32_t seb) const;
    void Draw_count(ScreenGraphics& g, int32_t x, int32_t y, int64_t value, int32_t seb) const;
    void Draw_count2(ScreenGraphics& g, int32_t x, int32_t y, int64_t value, int32_t seb) const;
    void Draw_count3(ScreenGraphics& g, int32_t x, int32_t y, int64_t value, int32_t seb) const;
    void Draw_count4(ScreenGraphics& g, int32_t x, int32_t y, int64_t value, int32_t seb) const;
    void Draw_count5(ScreenGraphics& g, int32_t x, int32_t y, int32_t value, int32_t seb, int32_t anchor) const;
    void Draw_count_objNum(ScreenGraphics& g, int32_t x, int32_t y, int64_t value, int32_t seb,
                           int32_t anchor) const;
    void Draw_parsent(ScreenGraphics& g, int32_t x, int32_t y, int64_t value, int32_t seb, int32_t anchor) const;
    void Draw_scoreValue(ScreenGraphics& g, int32_t x, int32_t y, int64_t value, int32_t seb, int32_t anchor) const;
    void Draw_scoreValue2(ScreenGraphics& g, int32_t x, int32_t y, int64_t value, int32_t seb,
                          int32_t anchor) const;
    /// A signed medal count followed by the medal image.
    void Draw_medalValue(ScreenGraphics& g, int32_t x, int32_t y, int64_t value, int32_t seb, int32_t anchor) const;

    /// Width of layer 0 of frame 0 of a digit set.
    int32_t DigitWidth(int32_t seb) const;
    /// One frame (all layers) of a digit set at (x, y); a missing frame draws nothing.
    void DrawFrame(ScreenGraphics& g, int32_t seb, int32_t frame, int32_t x, int32_t y) const;

private:
    /// Shift of an anchor tested by bits: centre total / 2, right total, else 0.
    static int32_t ShiftByBits(int32_t anchor, int32_t total);
    /// Shift of an anchor compared for equality.
    static int32_t ShiftByEquality(int32_t anchor, int32_t total);
    void SignedValue(ScreenGraphics& g, int32_t x, int32_t y, int64_t value, int32_t seb, int32_t anchor,
                     int32_t sign) const;
    void SignedCell(ScreenGraphics& g, int32_t x, int32_t y, int64_t value, int32_t seb, int32_t sign) const;
    void SignedMoney(ScreenGraphics& g, int32_t x, int32_t y, int64_t value, int32_t seb, int32_t anchor,
                     int32_t sign) const;
    void Marks(ScreenGraphics& g, int32_t x, int32_t y, int32_t count, int32_t seb, int32_t anchor,
               int32_t frame) const;
    /// Frame of the common mark set (percent 0, counts 1 and 2, slash 3 and 5).
    void DrawMark(ScreenGraphics& g, int32_t frame, int32_t x, int32_t y) const;

    const ScreenPacks& packs_;
    const SpritePainter& sprites_;
};

}  // namespace game
