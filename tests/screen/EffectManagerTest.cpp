// Map effects: the derived speeds, the wait, motion and lifetime of a record, the removal rule
// (the effect moving into a freed place skips that pass), and golden draw logs by id.

#include <gtest/gtest.h>

#include "PainterFixture.h"
#include "gamedata/GameUtil.h"
#include "screen/EffectManager.h"
#include "screen/NumberPainter.h"
#include "screen/SpritePainter.h"
#include "shell/AppData.h"

namespace paintertest {
namespace {

using game::EffectManager;

class EffectManagerTest : public ::testing::Test {
protected:
    EffectManagerTest() : saved_(game::GameUtil::GetRandom()) { effects.SetEffectData(); }
    ~EffectManagerTest() override { game::GameUtil::GetRandom() = saved_; }

    Lines Draw() {
        effects.DrawEffect(g, context);
        return g.Take();
    }
    void Passes(int32_t n) {
        for (int32_t i = 0; i < n; ++i) effects.UpdateEffect();
    }

    tfw::JRandom saved_;
    TestPacks t;
    game::SpritePainter sprites{t.packs};
    game::NumberPainter numbers{t.packs, sprites};
    RecordingGraphics g;
    RecordingHooks hooks{g.lines};
    game::PainterContext context{&t.packs, &sprites, &numbers, &hooks};
    EffectManager effects;
};

TEST_F(EffectManagerTest, StartSpeedsAndAccelerationsFromTheTable) {
    struct Row {
        int32_t id, v0, a;
    } rows[] = {{0, 333, -47},  {1, 166, -23},  {2, 500, -71},  {3, 833, -119}, {4, 1166, -166}, {5, 1500, -214},
                {6, 1833, -261}, {7, 2166, -309}, {8, 333, -47},  {9, 200, -28},  {16, 290, -24},  {19, 290, -24},
                {20, 266, -26}, {24, 480, -80},  {25, 545, -45},  {30, 266, -26}, {31, 533, -133}, {43, -500, 100},
                {10, 0, 0},     {17, 0, 0},      {32, 0, 0},      {42, 0, 0}};
    for (const Row& r : rows) {
        EXPECT_EQ(effects.GetEffectV0(r.id), r.v0) << r.id;
        EXPECT_EQ(effects.GetEffectA(r.id), r.a) << r.id;
    }
    EXPECT_EQ(EffectManager::GetEffectFrame(29, 0), 0);
    EXPECT_EQ(EffectManager::GetEffectFrame(29, 7), 2);
    EXPECT_EQ(EffectManager::GetEffectFrame(29, 12), 0);
    EXPECT_EQ(EffectManager::GetEffectFrame(10, 7), 0);
}

TEST_F(EffectManagerTest, MoneyWaitsMovesForItsMotionTimeAndEndsAtItsLifetime) {
    effects.AddEffectVStop(0, 50, 100, 5, 25);
    for (int32_t pass = 0; pass < 5; ++pass) {
        EXPECT_TRUE(Draw().empty());
        effects.UpdateEffect();
        EXPECT_EQ(effects.effect_[0][3], 10000);  // no motion while waiting
    }
    std::vector<int32_t> ys;
    for (int32_t pass = 0; pass < 24; ++pass) {
        effects.UpdateEffect();
        ys.push_back(effects.effect_[0][3]);
    }
    // 7 passes of motion (speed + acceleration, then y + speed), then still.
    EXPECT_EQ(ys[0], 10000 + 286);
    EXPECT_EQ(ys[6], ys[7]);
    EXPECT_EQ(ys[6], 10000 + 286 + 239 + 192 + 145 + 98 + 51 + 4);
    EXPECT_EQ(ys[23], ys[6]);
    effects.UpdateEffect();  // the 25th visible pass
    EXPECT_TRUE(effects.effect_.empty());
}

TEST_F(EffectManagerTest, LifetimeZeroEndsOnceTheCounterReachesMinusOne) {
    effects.AddEffectAnime(11, 0, 0, 3, 0);
    Passes(2);
    EXPECT_EQ(effects.effect_.size(), 1u);
    Passes(1);
    EXPECT_TRUE(effects.effect_.empty());
    effects.AddEffectAnime(12, 0, 0, 0, 0);  // counter 0 at the start: ends in the first pass
    Passes(1);
    EXPECT_TRUE(effects.effect_.empty());
}

TEST_F(EffectManagerTest, TheEffectAfterARemovedOneSkipsThatPass) {
    effects.AddEffectAnime(36, 0, 0, 0, 1);  // lifetime 9
    effects.AddEffectAnime(36, 0, 0, 0, 2);
    Passes(9);
    ASSERT_EQ(effects.effect_.size(), 1u);
    EXPECT_EQ(effects.effect_[0][4], 2);
    EXPECT_EQ(effects.effect_[0][1], 8);
    Passes(1);
    EXPECT_TRUE(effects.effect_.empty());
    effects.AddEffectAnime(36, 0, 0, 0, 1);
    effects.RemoveeEffect();
    EXPECT_TRUE(effects.effect_.empty());
}

TEST_F(EffectManagerTest, CoinAroundThrowsFromTheGamesStream) {
    game::GameUtil::SetSeed(99);
    tfw::JRandom before = game::GameUtil::GetRandom();
    int32_t rx = game::GameUtil::Random(10);
    int32_t rh = game::GameUtil::Random(6);
    game::GameUtil::GetRandom() = before;
    effects.AddEffectCoinAround(17, 3, 4, 0, 0);
    float h = static_cast<float>((16 + rh) * 100 - 300);
    EXPECT_EQ(effects.effect_[0], (std::vector<int32_t>{17, 0, 300, 400, (rx * 100 - 500) / 12,
                                                        static_cast<int32_t>(2 * h / 11),
                                                        static_cast<int32_t>(-2 * h / 132)}));
}

TEST_F(EffectManagerTest, GoldenDrawsByIdThroughTheCamera) {
    hooks.offX = 10;
    hooks.offY = 20;
    effects.AddEffectVStop(0, 110, 120, 0, 1500);   // money, centred 36 above
    effects.AddEffectVStop(8, 110, 120, 0, -5);     // medals lost
    effects.AddEffectVStop(8, 110, 120, 0, 0);      // no medal: plus sign
    effects.AddEffectAnime(10, 30, 40, 0, 0);       // smoke, y not scaled
    effects.AddEffectVStop(19, 110, 120, 0, 3, 4);  // technique with a gain
    effects.AddEffectAnime(39, 5, 6, 0, 2);         // hit picture 2, no camera
    effects.AddEffectAnime(40, 5, 6, 0, 1);         // jump smoke, second group
    effects.AddEffectVStop(43, 70, 80, 0, 12);      // damage digits
    EXPECT_EQ(Draw(), (Lines{
        "seb com:9 f1 @80,64", "seb com:9 f5 @88,64", "seb com:9 f10 @86,64", "seb com:9 f0 @96,64",
        "seb com:9 f0 @104,64", "seb com:9 f12 @112,64",
        "image com213 @85,64", "seb com:14 f5 @107,64", "seb com:14 f15 @98,64",
        "image com213 @85,64", "seb com:9 f0 @107,64", "seb com:9 f14 @98,64",
        "image eff4 @20,20 src 0,0 20x20",
        "icon 6/3 @83,84", "seb com:11 f4 @109,87", "seb com:11 f14 @100,87",
        "image tm58 @5,6 src 0,0 20x20",
        "seb tm:17 f3 @5,6",
        "seb com:13 f1 @63,60", "seb com:13 f2 @70,60"}));
}

TEST_F(EffectManagerTest, SparklesOutsideTheViewDrawNothingButStillAge) {
    hooks.offX = 400;  // far left of the view
    effects.AddEffectAnime(35, 0, 100, 0, 0);
    effects.AddEffectAnime(38, 0, 100, 0, 0);
    EXPECT_TRUE(Draw().empty());
    hooks.offX = 0;
    EXPECT_EQ(Draw(), (Lines{"image eff2 @0,93 src 0,0 16x16", "image eff20 @0,100 src 0,0 9x9"}));
    Passes(15);  // the sparkle's 15 passes are over, the recovery has one left
    ASSERT_EQ(effects.effect_.size(), 1u);
    EXPECT_EQ(effects.effect_[0][0], 35);
    Passes(1);
    EXPECT_TRUE(effects.effect_.empty());
}

TEST_F(EffectManagerTest, PaintingDrawsNoRandomNumber) {
    effects.AddEffectHeart(14, 0, 0, 0, 0, 1);
    effects.AddEffectCoinAround(17, 0, 0, 0, 0);
    effects.AddEffectVStop(0, 0, 0, 0, 5);
    uint64_t before = game::GameUtil::RandomCount();
    {
        game::GameUtil::DrawingScope scope;
        Draw();
    }
    EXPECT_EQ(game::GameUtil::RandomCount(), before);
    Passes(1);  // the heart's sideways drift is logic: one draw
    EXPECT_EQ(game::GameUtil::RandomCount(), before + 1);
}

// The effect table is the shell's (`AppData::EFFECT_DATA`), the fire bar's end aside: the shell
// sets that one when the people's tables are read.
TEST(EffectTableTest, IsTheShells) {
    const auto& shell = game::AppData::EFFECT_DATA();
    for (size_t id = 0; id < shell.size(); ++id) {
        if (id == EffectManager::EFID_DISP_FIREBAR) continue;
        EXPECT_EQ(EffectManager::EFFECT_DATA[id], shell[id]) << id;
    }
    EXPECT_EQ(EffectManager::EFFECT_DATA[EffectManager::EFID_DISP_FIREBAR][EffectManager::ED_END], 58);
}

}  // namespace
}  // namespace paintertest
