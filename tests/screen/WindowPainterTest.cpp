// Window frames, boxes, meters, scroll regions, command lines and stars as golden draw logs.

#include <gtest/gtest.h>

#include <algorithm>

#include "PainterFixture.h"
#include "screen/SpritePainter.h"
#include "screen/WindowPainter.h"

namespace paintertest {
namespace {

using game::WindowPainter;

// Draws into a recording graphics object and compares its text log, so the position, colour and
// order of the draw calls are pinned. The hooks write to that same log, which puts touch
// registrations in sequence with the drawing. Take empties the log, so the next draw is judged
// alone. The members build on those declared above them (hooks on g, context on packs, sprites and
// hooks, the painter on the context), so their order must stay.
class WindowPainterTest : public ::testing::Test {
protected:
    TestPacks t;
    game::SpritePainter sprites{t.packs};
    RecordingGraphics g;
    RecordingHooks hooks{g.lines};
    game::PainterContext context{&t.packs, &sprites, nullptr, &hooks};
    WindowPainter windows{context};

    // Takes the whole log, so lines without the part are lost too; a test that needs them copies
    // g.lines first.
    Lines Matching(const std::string& part) {
        Lines out;
        for (const std::string& l : g.Take()) {
            if (l.find(part) != std::string::npos) out.push_back(l);
        }
        return out;
    }
};

// The outline lies one pixel outside the fill: rect 102x218 at 69,22 around fill 101x217 at 70,23.
// The fill is one taller than the height passed, 217 for 216.
TEST_F(WindowPainterTest, StandardWindowCentredWithItsTitleBar) {
    windows.DrawWindow(g, 101, 216, 0, String("Hi"));
    EXPECT_EQ(g.Take(), (Lines{"color 37,40,68", "rect @69,22 102x218", "color 245,244,186", "fill @70,23 101x217",
                               "image com29 @70,23 src 71,1 101x19", "color 247,253,247", "text 'Hi' @114,26 a17"}));
    // An empty title drops the text and its colour, but the bar image is still drawn.
    windows.DrawWindow(g, 100, 217, 0, String());  // taller than 216: centred on 120; no title
    EXPECT_EQ(g.Take(), (Lines{"color 37,40,68", "rect @69,10 101x219", "color 245,244,186", "fill @70,11 100x218",
                               "image com29 @70,11 src 71,1 100x19"}));
    windows.DrawWindow(g, 100, 100, 5, String(), 10);  // top 5 + 142 - 50
    EXPECT_EQ(g.Take()[1], "rect @69,95 101x102");
}

// The body is filled in strips 40 wide. A width of 80 gives strips at 10 and 50 and then one of
// width 0 at 90, which belongs to the expected log.
TEST_F(WindowPainterTest, PlainBodyInColumnsOfForty) {
    windows.DrawWindow3(g, 10, 20, 80, 30);
    EXPECT_EQ(g.Take(), (Lines{"color 89,103,91", "rect @9,19 81x32", "color 239,239,221", "rect @10,20 79x30",
                               "color 245,244,186", "fill @10,20 40x31", "fill @50,20 40x31", "fill @90,20 0x31"}));
    windows.DrawWindow3(g, 0, 0, -40, 5);
    EXPECT_EQ(Matching("fill").size(), 0u);
}

TEST_F(WindowPainterTest, ContentBoxCornersAndEdgePieces) {
    windows.DrawBox(g, 0, 0, 30, 40);
    Lines all = g.lines;
    EXPECT_EQ(all[0], "color 251,251,255");
    EXPECT_EQ(all[1], "fill @6,18 18x29");
    // Corners are 6x6, so the right ones start at 30 - 6 = 24. The frame begins 12 below the y
    // passed.
    EXPECT_EQ((Lines(all.begin() + 2, all.begin() + 6)),
              (Lines{"image com5 @0,12 src 0,0 6x6", "image com5 @24,12 src 10,0 6x6", "image com5 @0,47 src 20,0 6x6",
                     "image com5 @24,47 src 30,0 6x6"}));
    EXPECT_EQ(Matching("src 24,0"), (Lines{"image com5 @6,12 src 24,0 6x6", "image com5 @12,12 src 24,0 6x6",
                                           "image com5 @18,12 src 24,0 6x6"}));
    // Between the corners 26 - 12 = 14 pixels remain, cut into 6 + 6 + 2, so the last piece stops
    // at the right corner's x of 20. The width of 30 above gave three whole pieces.
    windows.DrawBox(g, 0, 0, 26, 40, 1);  // the white-cornered frame image
    EXPECT_EQ(Matching("src 24,0"), (Lines{"image com6 @6,12 src 24,0 6x6", "image com6 @12,12 src 24,0 6x6",
                                           "image com6 @18,12 src 24,0 2x6"}));
}

// Each bar is painted dark first and then bright if lit. Bars are 1 wide and start 2 apart, so two
// of them with their frame take 7 pixels.
TEST_F(WindowPainterTest, MeterFullAndEmpty) {
    windows.DrawMeter(g, 0, 0, 10, 10, 2, false, 1);
    EXPECT_EQ(g.Take(), (Lines{"color 0,0,0", "fill @0,0 7x8", "color 64,64,64", "fill @1,1 5x6", "color 32,32,32",
                               "fill @2,2 1x4", "color 64,255,128", "fill @2,2 1x4", "color 32,32,32", "fill @4,2 1x4",
                               "color 64,255,128", "fill @4,2 1x4"}));
    // With the flag set the bars run from the right, 17 before 15, and a value of 0 leaves both
    // dark.
    windows.DrawMeter(g, 20, 0, 0, 10, 2, true, 6);  // right bit wins here: x0 = 20 - 7
    EXPECT_EQ(g.Take(), (Lines{"color 0,0,0", "fill @13,0 7x8", "color 64,64,64", "fill @14,1 5x6", "color 32,32,32",
                               "fill @17,2 1x4", "color 32,32,32", "fill @15,2 1x4"}));
    windows.DrawMeter(g, 0, 0, 5, 1, 3, false, 1, 8);  // a maximum below the bar count: no division by 0
    EXPECT_EQ(Matching("64,255,128").size(), 3u);
}

// The vertical scrolls paint nothing here and only record a touch region, one narrower than the
// width passed: 7 for 8, 3 for 4.
TEST_F(WindowPainterTest, ScrollRegionsRegisterWithTheGameView) {
    windows.DrawVerticalScroll(g, 10, 20, 8, 50, 0, 60, 5, 99);
    windows.DrawVerticalScroll2(g, 10, 20, 8, 50, 0, 10, 30);
    windows.DrawVerticalScroll_2line(g, 0, 0, 4, 10, 0, 3, 2, 7);
    EXPECT_EQ(g.Take(), (Lines{"touch 12 @10,20 7x61 value 262144 args 61,5,99",
                               "touch 12 @10,20 7x50 value 262144 args 30,30,131072",
                               "touch 31 @0,0 3x10 value 262144 args 3,2,7"}));
    // The thumb covers x 20 to 69. Its four corner pixels are painted over in the track's colour,
    // which rounds it off.
    windows.DrawHorizontallScroll(g, 0, 0, 100, 5, 2, 9, 5);
    EXPECT_EQ(g.Take(), (Lines{"color 78,85,205", "fill @0,1 98x1", "color 53,23,216", "fill @0,0 1x5", "fill @97,0 1x5",
                               "fill @20,0 50x5", "color 78,85,205", "fill @20,0 1x1", "fill @69,0 1x1", "fill @20,4 1x1",
                               "fill @69,4 1x1"}));
    windows.DrawHorizontallScroll(g, 0, 0, 100, 5, 50, 9, 5);  // a thumb past the end is not drawn
    EXPECT_EQ(g.Take().size(), 5u);
}

TEST_F(WindowPainterTest, CommandsStarsDivisionAndRectangleTests) {
    // A colour set beforehand shows that the highlight bar puts the old colour back before the
    // text is drawn.
    g.SetColor(1, 2, 3);
    g.Take();
    windows.DrawCommand(g, String("Go"), 50, 60, 17, true, 3, false, nullptr, 0);
    EXPECT_EQ(g.Take(), (Lines{"color 205,235,111", "fill @47,59 18x14", "color #FF010203", "text 'Go' @50,60 a17"}));
    // Given a width of 40, the bar is centred on x: 50 - 40 / 2 = 30.
    windows.DrawCommand(g, String("Go"), 50, 60, 40, 2 | 16, true, false, nullptr, 0);
    EXPECT_EQ(g.Take(), (Lines{"color 205,235,111", "fill @30,59 40x14", "color #FF010203", "text 'Go' @44,60 a17"}));
    windows.Draw_star(g, 0, 0, 2, 5, 1);
    EXPECT_EQ(g.Take(), (Lines{"color #FF1E1E1E", "image com13 @0,0 src 0,0 10x10", "image com13 @10,0 src 0,0 10x10",
                               "image com13 @20,0 src 10,0 10x10", "image com13 @30,0 src 10,0 10x10",
                               "image com13 @40,0 src 10,0 10x10"}));
    // Two stars of 10 take 20 pixels, so this anchor starts them at 100 - 20 = 80. Entry 0 of the
    // log is the colour.
    windows.Draw_star(g, 100, 0, 1, 2, 4);
    EXPECT_EQ(g.Take()[1], "image com13 @80,0 src 0,0 10x10");
    // Two gaps of 4 leave 92 for three parts, 30 each in whole numbers; part 1 starts at 30 + 4 =
    // 34 and ends at 64.
    EXPECT_EQ(windows.GetEvenlyDivisionArea(0, 100, 4, 1, 3), (std::array<int32_t, 2>{34, 64}));
    // A point on the left border is outside, while two rectangles that merely touch at 10 do
    // collide.
    EXPECT_TRUE(WindowPainter::ColRect(5, 5, 0, 0, 10, 10));
    EXPECT_FALSE(WindowPainter::ColRect(0, 5, 0, 0, 10, 10));
    EXPECT_TRUE(WindowPainter::ColRect(0, 0, 10, 10, 10, 10, 20, 20));
    EXPECT_FALSE(WindowPainter::ColRect(0, 0, 10, 10, 11, 0, 20, 20));
    EXPECT_TRUE(WindowPainter::ColRect(0.f, 0.f, 1.f, 1.f, 1.f, 1.f, 2.f, 2.f));
}

}  // namespace
}  // namespace paintertest

namespace paintertest {
namespace {

TEST_F(WindowPainterTest, OutlineOfASpriteFrameThroughTwoWorkImages) {
    tfw::Seb* star = t.com->seb[40].get();  // 10 x 10 at the origin
    // A margin of 1 makes both work images 10 + 2 = 12 square. The first gets the shape at the
    // eight offsets around 1,1; the second lays that over the outline colour and draws the shape
    // itself at 1,1. The result goes to 49,59, one margin up and left, so the sprite's own place
    // remains 50,60.
    windows.DrawOutline(g, 50, 60, star, game::ScreenPacks::Images(t.com.get()), 1, 1, 0xFF0000);
    EXPECT_EQ(g.Take(), (Lines{"create work1 12x12", "create work2 12x12",
                               "[work1] color 255,255,255", "[work1] fill @0,0 12x12", "[work1] mode 0,0,0",
                               "[work1] seb com:40 f1 @0,0", "[work1] seb com:40 f1 @0,1", "[work1] seb com:40 f1 @0,2",
                               "[work1] seb com:40 f1 @1,0", "[work1] seb com:40 f1 @1,2", "[work1] seb com:40 f1 @2,0",
                               "[work1] seb com:40 f1 @2,1", "[work1] seb com:40 f1 @2,2", "[work1] mode 0,255,0",
                               "[work2] color #00FF0000", "[work2] fill @0,0 12x12", "[work2] mode 2,255,255",
                               "[work2] image work1 @0,0", "[work2] mode 0,0,0", "[work2] seb com:40 f1 @1,1",
                               "[work2] mode 0,255,0", "transparent work2", "image work2 @49,59 src 0,0 12x12"}));
    windows.DrawOutline_black(g, 0, 0, star, game::ScreenPacks::Images(t.com.get()), 0, 1, 0);  // same size: kept
    Lines lines = g.Take();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("create", 0) == 0; }), 0);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "[work2] seb com:40 f0 @1,1"), 0);  // the whole shape stays
    // A margin of 2 needs 10 + 4 = 14 pixels, which the kept 12x12 images cannot hold.
    windows.DrawOutline(g, 0, 0, star, game::ScreenPacks::Images(t.com.get()), 0, 2, 0);  // wider: new images
    EXPECT_EQ(g.Take()[0], "create work3 14x14");
}

}  // namespace
}  // namespace paintertest
