// Speech bubbles as golden draw logs: the short and long bodies, the empty bubble, the money
// bubble that opens to the right, the generation and popularity bubbles.

#include <gtest/gtest.h>

#include "PainterFixture.h"
#include "screen/BubblePainter.h"
#include "screen/NumberPainter.h"
#include "screen/SpritePainter.h"

namespace paintertest {
namespace {

using game::BubblePainter;

class BubblePainterTest : public ::testing::Test {
protected:
    // Members are built in the order they are declared, and each takes references or pointers to
    // earlier ones: packs, sprites, numbers, then the context for the painter. Reordering them
    // would hand over objects not yet built.
    TestPacks t;
    game::SpritePainter sprites{t.packs};
    game::NumberPainter numbers{t.packs, sprites};
    RecordingGraphics g;
    RecordingHooks hooks{g.lines};
    game::PainterContext context{&t.packs, &sprites, &numbers, &hooks};
    BubblePainter bubbles{context};
};

TEST_F(BubblePainterTest, TextBubbleShortUpToSixtyPixelsLongAbove) {
    // Centred on x: the body starts at 100 - 60 / 2 = 70, with six-pixel ends at 64 and 130. At
    // exactly 60 pixels it is still one piece.
    bubbles.Draw_fukidashi(g, String("abcdefghij"), 100, 50);  // 60 pixels
    EXPECT_EQ(g.Take(), (Lines{"image com7 @70,50 src 6,0 60x21", "image com7 @64,50 src 0,0 6x21",
                               "image com7 @130,50 src 10,0 6x21", "color #FF1E1E1E", "text 'abcdefghij' @100,53 a18"}));
    // 61 is the first long width. The body is tiled as 27 + 27 + 7 from x = 70, and a separate
    // five-pixel piece is drawn at 98, near the centre.
    g.fonts = {122};  // one character 61 pixels wide
    bubbles.Draw_fukidashi(g, String("a"), 100, 50, static_cast<int32_t>(0xFF102030u));
    EXPECT_EQ(g.Take(), (Lines{"image com7 @70,50 src 6,0 27x21", "image com7 @97,50 src 6,0 27x21",
                               "image com7 @124,50 src 6,0 7x21", "image com7 @98,50 src 33,0 5x21",
                               "image com7 @64,50 src 0,0 6x21", "image com7 @130,50 src 10,0 6x21", "color #FF102030",
                               "text 'a' @100,53 a18"}));
}

TEST_F(BubblePainterTest, EmptyBubbleOfWidthZeroStillHasItsPieces) {
    // The tiled body still issues one piece of width 0, and the two ends meet at x = 100.
    bubbles.Draw_fukidashiBack(g, 100, 50, 0, false);
    EXPECT_EQ(g.Take(), (Lines{"image com7 @100,50 src 6,0 0x21", "image com7 @98,50 src 33,0 5x21",
                               "image com7 @94,50 src 0,0 6x21", "image com7 @100,50 src 10,0 6x21"}));
    // The last argument switches to com379, which is 24 pixels high instead of 21.
    bubbles.Draw_fukidashiBack(g, 100, 50, 10, true);
    EXPECT_EQ(g.Take(), (Lines{"image com379 @95,50 src 6,0 10x24", "image com379 @98,50 src 33,0 5x24",
                               "image com379 @89,50 src 0,0 6x24", "image com379 @105,50 src 10,0 6x24"}));
}

TEST_F(BubblePainterTest, MoneyBubbleOpensRightAndEndsItsAmountAtItsWidth) {
    // Here x is the body's left edge, not its centre. The body is 27 + 27 + 4 = 58 wide, and the
    // last glyph, eight pixels wide at 70, ends at 20 + 58 = 78.
    bubbles.Draw_fukidashi_fromLeftBtm(g, 20, 30, BubblePainter::BUILD_LB_FUKIDASI_TYPE_MONEY, {String(), 0, {1500}});
    EXPECT_EQ(g.Take(), (Lines{"image com379 @20,30 src 6,0 27x24", "image com379 @47,30 src 6,0 27x24",
                               "image com379 @74,30 src 6,0 4x24", "image com379 @22,30 src 33,0 5x24",
                               "image com379 @14,30 src 0,0 6x24", "image com379 @77,30 src 10,0 6x24", "icon 31/0 @20,32",
                               "seb com:9 f1 @38,35", "seb com:9 f5 @46,35", "seb com:9 f10 @44,35",
                               "seb com:9 f0 @54,35", "seb com:9 f0 @62,35", "seb com:9 f12 @70,35"}));
    bubbles.Draw_fukidashi_fromLeftBtm(g, 0, 0, BubblePainter::BUILD_LB_FUKIDASI_TYPE_GENERATION,
                                       {String(), 0, {2, 4}});
    Lines lines = g.Take();
    // Just the last three draws are compared, the contents that follow the background: two icons
    // 16 pixels apart, then an image.
    EXPECT_EQ((Lines(lines.end() - 3, lines.end())),
              (Lines{"icon 8/2 @0,2", "icon 8/4 @16,2", "image com331 @33,5"}));
}

TEST_F(BubblePainterTest, PopularityAndGenerationBubbles) {
    // The short body is cut from the middle of the 60-pixel strip: (60 - 54) / 2 = 3 shifts the
    // source from 6 to 9.
    bubbles.Draw_fukidashiAddPopular(g, 100, 0, 9);  // 54 wide: short
    EXPECT_EQ(g.Take(), (Lines{"image com7 @73,0 src 9,0 54x21", "image com7 @67,0 src 0,0 6x21",
                               "image com7 @127,0 src 10,0 6x21", "image com207 @73,4", "seb com:9 f9 @119,4",
                               "seb com:9 f14 @110,4"}));
    // One more digit adds eight pixels, and 62 passes the limit of 60, so the first piece is a
    // 27-pixel tile.
    bubbles.Draw_fukidashiAddPopular(g, 100, 0, 10);  // 62 wide: long
    EXPECT_EQ(g.Take()[0], "image com7 @69,0 src 6,0 27x21");
    // The body runs from 100 - 36 = 64 to 136, and the last image, 23 wide, starts at 136 - 23 =
    // 113.
    bubbles.Draw_fukidashiGeneration(g, 100, 0, 4, 1);  // 29 + 23 + 20 = 72: long
    Lines lines = g.Take();
    EXPECT_EQ(lines[0], "image com7 @64,0 src 6,0 27x21");
    EXPECT_EQ((Lines(lines.end() - 3, lines.end())),
              (Lines{"icon 8/4 @64,1", "image com330 @82,3 src 40,0 14x10", "image com332 @113,3"}));
    // Not even the background may be drawn.
    bubbles.Draw_fukidashiGeneration(g, 100, 0, 6, 0);  // no such generation: nothing
    EXPECT_TRUE(g.Take().empty());
}

}  // namespace
}  // namespace paintertest
