// Numbers from digit sprite sets (7 pixels wide here, so the painters that step by the set's
// width and those that step by 8 tell apart): golden draw logs of the core and separator
// painters, money, signs, anchors by bit and by equality.

#include <gtest/gtest.h>

#include "PainterFixture.h"
#include "screen/NumberPainter.h"
#include "screen/SpritePainter.h"

namespace paintertest {
namespace {

using game::NumberPainter;

class NumberPainterTest : public ::testing::Test {
protected:
    TestPacks t;
    game::SpritePainter sprites{t.packs};
    NumberPainter numbers{t.packs, sprites};
    RecordingGraphics g;

    static std::string F(int32_t frame, int32_t x, int32_t y = 0) { return "seb com:9 f" + N(frame) + " " + At(x, y); }
};

TEST(NumberPainterFig, DigitCountsAndCommas) {
    EXPECT_EQ(NumberPainter::GetFig(0), 1);
    EXPECT_EQ(NumberPainter::GetFig(-123), 1);
    EXPECT_EQ(NumberPainter::GetFig(9), 1);
    EXPECT_EQ(NumberPainter::GetFig(10), 2);
    EXPECT_EQ(NumberPainter::GetFig(INT64_MAX), 19);
    EXPECT_EQ(NumberPainter::CommaSeparate(0).ToUtf8(), "0");
    EXPECT_EQ(NumberPainter::CommaSeparate(999).ToUtf8(), "999");
    EXPECT_EQ(NumberPainter::CommaSeparate(1000).ToUtf8(), "1,000");
    EXPECT_EQ(NumberPainter::CommaSeparate(-1234567).ToUtf8(), "-1,234,567");
}

TEST_F(NumberPainterTest, CorePainterWithHeaderFooterAndAnchors) {
    numbers.DrawNumImage(g, 9, String("0"), 7, String(""), 10, 5, 0, 1);
    EXPECT_EQ(g.Take(), (Lines{F(0, 10, 5), F(7, 17, 5)}));
    numbers.DrawNumImage(g, 9, String(" 1"), 5, String(""), 10, 0, 0, 1);  // a space keeps its step
    EXPECT_EQ(g.Take(), (Lines{F(1, 17), F(5, 24)}));
    numbers.DrawNumImage(g, 9, 0, 3, 0);
    EXPECT_EQ(g.Take(), (Lines{F(0, 3)}));
    numbers.DrawNumImage(g, 9, 123, 100, 0, 2, 2);  // step 9, total 25, centred
    EXPECT_EQ(g.Take(), (Lines{F(1, 88), F(2, 97), F(3, 106)}));
    numbers.DrawNumImage(g, 9, 45, 100, 0, 0, 4);
    EXPECT_EQ(g.Take(), (Lines{F(4, 86), F(5, 93)}));
    numbers.DrawNumImage(g, 9, 45, 100, 0, 0, 6);  // centre bit wins
    EXPECT_EQ(g.Take(), (Lines{F(4, 93), F(5, 100)}));
}

TEST_F(NumberPainterTest, SeparatorPainterGroupsAndSpacing) {
    EXPECT_EQ(numbers.DrawNumImageComma(g, 9, 1234567, 0, 0, 0, 2, 1), 60);
    EXPECT_EQ(g.Take(), (Lines{F(1, 0), F(2, 10), F(10, 8), F(3, 18), F(4, 26), F(5, 36), F(10, 34), F(6, 44),
                               F(7, 52)}));
    EXPECT_EQ(numbers.DrawNumImageComma(g, 9, 1234567, 0, 0, 0, 0, 1), 56);
    g.Take();
    // Anchors compared for equality: 6 is no anchor here, 4 and 2 are.
    numbers.DrawNumImageComma(g, 9, 5, 100, 0, 0, 0, 6);
    numbers.DrawNumImageComma(g, 9, 5, 100, 0, 0, 0, 4);
    numbers.DrawNumImageComma(g, 9, 12, 100, 0, 1, 0, 2);  // total 2 x 9 - 1 = 17
    EXPECT_EQ(g.Take(), (Lines{F(5, 100), F(5, 92), F(1, 92), F(2, 101)}));
}

TEST_F(NumberPainterTest, MinusReachingTheSeparatorPainterDrawsNoFrame) {
    numbers.DrawNumImageComma(g, 9, -5, 0, 0, 0, 0, 1);
    EXPECT_EQ(g.Take(), (Lines{F(5, 8)}));
    EXPECT_EQ(t.packs.MissCount(), 0u);
    numbers.DrawNumImage(g, 9, String(""), 1, String("~"), 0, 0);  // frame 78: missing, logged once
    numbers.DrawNumImage(g, 9, String(""), 1, String("~"), 0, 0);
    EXPECT_EQ(g.Take(), (Lines{F(1, 0), F(1, 0)}));
    EXPECT_EQ(t.packs.MissCount(), 1u);
}

TEST_F(NumberPainterTest, MoneyAndMedals) {
    numbers.DrawMoney(g, 100, 0, 1500, 9, 2);
    EXPECT_EQ(g.Take(), (Lines{F(1, 80), F(5, 88), F(10, 86), F(0, 96), F(0, 104), F(12, 112)}));
    numbers.Draw_money(g, 100, 0, 25, 9);  // right: total 2 x 8 + 8
    EXPECT_EQ(g.Take(), (Lines{F(2, 76), F(5, 84), F(12, 92)}));
    numbers.DrawMedal(g, 50, 0, 7, 9, 1);
    EXPECT_EQ(g.Take(), (Lines{"image com144 @55,10 src 30,0 8x8", F(7, 60)}));
}

TEST_F(NumberPainterTest, SignedPainters) {
    numbers.Draw_plusValue(g, 100, 0, 5, 9, 6);  // bits: centre wins, total 17
    EXPECT_EQ(g.Take(), (Lines{F(5, 101), F(14, 92)}));
    numbers.Draw_minusValue(g, 100, 0, 12, 9, 1);  // total 24, digits right-anchored at 124
    EXPECT_EQ(g.Take(), (Lines{F(1, 108), F(2, 116), F(15, 100)}));
    numbers.Draw_plusValue(g, 100, 0, 34, 9);  // the sign one cell before the digits
    EXPECT_EQ(g.Take(), (Lines{F(3, 84), F(4, 92), F(14, 76)}));
    numbers.Draw_plusMoney(g, 0, 0, 5, 9, 1);  // total 23: money right-anchored at 23
    EXPECT_EQ(g.Take(), (Lines{F(5, 7), F(12, 15), F(14, 0)}));
    numbers.Draw_plus(g, 100, 0, 0, 9, 4);
    EXPECT_TRUE(g.Take().empty());
    numbers.Draw_plus(g, 100, 0, 3, 9, 4);  // the last plus ends at x
    EXPECT_EQ(g.Take(), (Lines{F(14, 79), F(14, 86), F(14, 93)}));
    numbers.Draw_multiValue(g, 0, 0, 3, 9, 1);
    EXPECT_EQ(g.Take(), (Lines{F(16, 0, 1), F(3, 9)}));
}

TEST_F(NumberPainterTest, MedalValueByItsSign) {
    numbers.Draw_medalValue(g, 100, 0, -25, 9, 1);
    EXPECT_EQ(g.Take(), (Lines{F(2, 120), F(5, 128), F(15, 112), "image com213 @100,0"}));
    numbers.Draw_medalValue(g, 100, 0, 25, 9, 1);
    EXPECT_EQ(g.Take(), (Lines{F(2, 110), F(5, 118), "image com213 @100,0"}));
}

TEST_F(NumberPainterTest, FractionsCountsAndMarks) {
    // total 2 x 3 + 7 x 3 + 8 = 35; slash after value1's text width (6 a character at size 12).
    numbers.Draw_divValue(g, 0, 0, 12, 3, 9, 1);
    EXPECT_EQ(g.Take(), (Lines{F(1, 0), F(2, 7), "image com85 @16,0 src 30,0 5x8", F(3, 28)}));
    numbers.Draw_count4(g, 50, 0, 8, 9);
    EXPECT_EQ(g.Take(), (Lines{F(8, 33), F(18, 40, 1)}));
    numbers.Draw_parsent(g, 0, 0, 50, 9, 4);  // total 25
    EXPECT_EQ(g.Take(), (Lines{F(5, -25), F(0, -17), "image com85 @-9,0 src 0,0 5x8"}));
    numbers.Draw_scoreValue(g, 0, 0, 7, 9, 1);
    EXPECT_EQ(g.Take(), (Lines{F(7, 0), F(11, 8)}));
    numbers.Draw_count_objNum(g, 0, 0, 4, 9, 1);
    EXPECT_EQ(g.Take(), (Lines{F(4, 0), F(21, 8)}));
}

}  // namespace
}  // namespace paintertest
