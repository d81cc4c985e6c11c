// The fighting match as a player sees it in the running game: the content pack booted, a new
// game, and a window over the game screen that steps and paints the match as the tournament
// window does. Three frames are captured (the start banner, the fight, the finish banner), each
// with the arena strip, the power bars, the banners and the opponent in its own colour.
#include <gtest/gtest.h>

#include <cstdlib>

#include "host/PngCodec.h"
#include "screen/MatchScreen.h"
#include "shell/SubFormBase.h"
#include "support/HeadlessGame.h"
#include "tournament/MatchPainter.h"
#include "tournament/TournamentManager.h"

namespace screentest {
namespace {

using M = game::TournamentManager;

/// Steps and paints the match, the way the tournament window will.
class MatchWindow : public game::SubFormBase {
public:
    MatchWindow() : SubFormBase(38) {}
    bool Update() override {
        MyFormBase::Update();
        if (M* m = M::Existing()) m->Update();
        return true;
    }
    void Draw(tfw::ui::Graphics* g) override {
        if (M* m = M::Existing(); m != nullptr && g != nullptr)
            m->Draw(*g, M::GetInstance()->GetBaseDrawY(), false);
    }
};

class MatchScreenshotTest : public gametest::HeadlessGameFixture {
protected:
    int32_t Pixels(host::Color32 want) const {
        const host::RenderTarget& fb = engine->Framebuffer();
        int32_t n = 0;
        for (int32_t y = 0; y < fb.Height(); ++y)
            for (int32_t x = 0; x < fb.Width(); ++x) {
                const host::Color32 c = fb.At(x, y);
                n += c.r == want.r && c.g == want.g && c.b == want.b;
            }
        return n;
    }
    void Keep(const std::string& name) {
        host::WritePng(root_ / (name + ".png"), engine->Framebuffer());
        if (const char* keep = std::getenv("ARCADE_SCREENSHOT_DIR"))
            host::WritePng(std::filesystem::path(keep) / (name + ".png"), engine->Framebuffer());
    }
};

TEST_F(MatchScreenshotTest, TheStartTheFightAndTheFinish) {
    BootToTitle();
    ASSERT_FALSE(HasFatalFailure());
    ChooseNewGame("Match Store");
    ASSERT_TRUE(RunUntil([&] { return GameScreenUp(); }, 120));
    CloseScriptWindows();
    // The running game paints the match with its packs.
    EXPECT_NE(dynamic_cast<game::MatchScreen*>(&game::MatchPainter::Current()), nullptr);
    game::UserData& store = *game::UserData::GetInstance();
    store.tm_[game::UserData::TM_MAKER] = 1;
    store.tm_[game::UserData::TM_STATE] = game::UserData::TMSTATE_GAME_MAIN;
    store.tm_[game::UserData::TM_FIRSTENEMYINDEX] = 1;
    std::array<int32_t, game::UserData::PL_MAX> entrant{};
    entrant[game::UserData::PL_DATA] = 2;
    store.playerList_[game::UserData::PLTEAM_STORE].AddElement(entrant);
    M& m = *M::GetInstance();
    m.ChangeState(M::STATE_START);
    Data().Push(std::make_shared<MatchWindow>());

    const host::Color32 powerYellow{245, 255, 89, 255}, barGround{39, 53, 74, 255};
    // The bars' ground and power (a balloon may cover part of one while the fighters act).
    auto bars = [&](int32_t n) {
        EXPECT_GE(Pixels(powerYellow), n * 40 * 3);
        EXPECT_GE(Pixels(barGround), n * 48 * 2);
    };
    ASSERT_TRUE(RunUntil([&] { return m.state_ == M::STATE_START2 && m.stateCnt_ == 20; }, 400));
    Keep("match-start");
    bars(2);
    EXPECT_GT(Pixels({0x30, 0xA0, 0x50, 255}), 200);  // the READY banner

    ASSERT_TRUE(RunUntil([&] { return m.state_ == M::STATE_FIGHT && m.fightCnt_ >= 300; }, 800));
    Keep("match-fight");
    bars(1);
    EXPECT_EQ(Pixels({0x30, 0xA0, 0x50, 255}), 0);
    EXPECT_GT(
        Pixels({0x30, 0x30, 0x60, 255}) + Pixels({0xFF, 0x90, 0x60, 255}) + Pixels({0x40, 0xA0, 0xE0, 255}),
        100 * 40);  // an arena strip's sky
    // The opponent (the tank of the first match) in its body's green.
    EXPECT_GT(Pixels({0x60, 0x90, 0x40, 255}), 50);

    // On to the finish: the store's fighter made strong, so the fight ends early.
    m.Player(1).powerP_[game::TournamentPlayer::POWERP_NOW] = 0;
    ASSERT_TRUE(RunUntil([&] { return m.state_ == M::STATE_FINISH && m.stateCnt_ == 10; }, 400));
    Keep("match-finish");
    EXPECT_TRUE(m.IsWin1P());
    EXPECT_GT(Pixels({0xE0, 0xA0, 0x20, 255}), 200);  // the WIN banner
    ASSERT_TRUE(RunUntil([&] { return m.state_ == M::STATE_NONE; }, 200));
    EXPECT_TRUE(std::filesystem::exists(root_ / "match-finish.png"));
}

}  // namespace
}  // namespace screentest
