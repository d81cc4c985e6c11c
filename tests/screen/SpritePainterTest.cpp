// The sprite painters: one image for every part, per-mille cut-outs, mirrored and stretched
// parts, parts without an image skipped.

#include <gtest/gtest.h>

#include "PainterFixture.h"
#include "screen/SpritePainter.h"

namespace paintertest {
namespace {

class SpritePainterTest : public ::testing::Test {
protected:
    TestPacks t;
    game::SpritePainter sprites{t.packs};
    RecordingGraphics g;
    tfw::Seb::ImageTable images = game::ScreenPacks::Images(t.com.get());

    /// A set of one frame: a part from image 0 at (2, 3), and a part with no image.
    std::unique_ptr<tfw::Seb> TwoParts() {
        sebwriter::Key a;
        a.tex = 0;
        a.u = 4;
        a.v = 5;
        a.w = 6;
        a.h = 7;
        a.x = 2;
        a.y = 3;
        sebwriter::Key none;
        none.tex = tfw::Seb::TEXID_NONE;
        none.w = 9;
        none.h = 9;
        auto seb = std::make_unique<tfw::Seb>(tfw::ByteArray(sebwriter::Write({1, 1, {{a}, {none}}})));
        seb->SetName("two");
        return seb;
    }
};

TEST_F(SpritePainterTest, OneImageSkipsPartsWithoutAnImage) {
    auto seb = TwoParts();
    sprites.DrawSeb(g, 10, 20, seb.get(), t.com->img[50].get(), 0);
    sprites.DrawSebReverse(g, 10, 20, seb.get(), 0, images);
    EXPECT_EQ(g.Take(), (Lines{"image com50 @12,23 src 4,5 6x7", "image com0 @2,23 src 4,5 6x7"}));
}

TEST_F(SpritePainterTest, PerMilleCutOutsAndTheirRightEdge) {
    tfw::Seb* star = t.com->seb[40].get();  // 10 x 10
    EXPECT_EQ(sprites.DrawSeb(g, 10, 20, star, images, 1, 500, 1000), 15);
    EXPECT_EQ(sprites.DrawSeb(g, 10, 20, star, images, 1, 1500, 1000), 20);  // held to 1000
    EXPECT_EQ(sprites.DrawSeb(g, 10, 20, star, images, 1, 0, 1000), 10);     // nothing
    EXPECT_EQ(sprites.DrawSeb(g, 10, 20, star, images, 1, 1000, 500, 30, -1), 40);
    EXPECT_EQ(g.Take(), (Lines{"image com0 @10,20 src 10,0 5x10", "image com0 @10,20 src 10,0 10x10",
                               "image com0 @10,20 src 10,0 30x5"}));
}

TEST_F(SpritePainterTest, CellShiftsStretchAndBoundingRect) {
    tfw::Seb* star = t.com->seb[40].get();
    sprites.DrawSeb(g, 0, 0, star, images, 1, 2);
    sprites.DrawSebV(g, 0, 0, star, images, 1, 2);
    sprites.DrawSebScale(g, 5, 6, t.mapChip->seb[0].get(), 1, 60, -1);  // images of the set's own pack
    EXPECT_EQ(g.Take(), (Lines{"image com0 @0,0 src 30,0 10x10", "image com0 @0,0 src 10,20 10x10",
                               "scaled chip0 @5,6 60x15 src 10,0 30x15"}));
    auto rect = sprites.GetBRectSeb(*star, 100, 200, 0);
    auto own = star->GetBoundingRect();
    EXPECT_EQ(rect, (std::array<int32_t, 4>{own[0] + 100, own[1] + 200, own[2], own[3]}));
}

}  // namespace
}  // namespace paintertest
