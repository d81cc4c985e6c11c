// The event-progress windows in the booted game, over its new store and the content pack's guests:
// a game room opened over the game screen runs its jumps, counters and message by taps and keys,
// pays the store once and hands over to its bonus window, and looks as a player sees it.

#include <cstdlib>
#include <filesystem>

#include "gamedata/ActivityData.h"
#include "gamedata/GameTables.h"
#include "gamedata/GuestData.h"
#include "host/PngCodec.h"
#include "screen/GameView.h"
#include "store/UserData.h"
#include "support/HeadlessGame.h"
#include "windows/SubForm.h"

namespace windowtest {
namespace {

using game::GuestData;
using game::SubForm;
using game::UserData;
namespace key = host::key;

// Plays event windows in a booted game without a display, from the first jump to the payment.
// Set-up starts a new game, waits for the game screen and puts three guests on the participant
// list. Each test then pushes a window, advances it by frames, taps and keys, and reads the
// window's fields, the framebuffer and the store's data. The steps depend on each other, since a
// key press means something different on each page.
class EventProgressPlayTest : public gametest::HeadlessGameFixture {
protected:
    void SetUp() override {
        gametest::HeadlessGameFixture::SetUp();
        BootToTitle();
        // A fatal assertion inside a helper leaves only that helper, so set-up has to stop here
        // itself.
        ASSERT_FALSE(HasFatalFailure());
        ChooseNewGame("Party Store");
        ASSERT_TRUE(RunUntil([&] { return TopIs(Data().frmGame_.get()); }, 60));
        Frames(2);
        CloseScriptWindows();
        u = UserData::GetInstance();
        // Three of the store's guests take part.
        u->activityCapList_.RemoveAllElements();
        // Takes the first three guests in table order and skips empty rows and other characters.
        // The check below fails if the table holds fewer than three.
        for (auto& row : *game::GameTables::Current().guestData_)
            if (row && row->charaType_ == GuestData::CHARATYPE_GUEST && u->activityCapList_.Size() < 3)
                u->activityCapList_.Add(row.get());
        ASSERT_EQ(u->activityCapList_.Size(), 3);
    }
    /// A tap in the middle of window `w`.
    void TapWindow(const SubForm& w) {
        const auto o = w.DrawOrigin();
        Tap(o[0] + 120, o[1] + 120);
    }
    // Turns a window position into a framebuffer pixel: add the window's origin, scale by the
    // view's percentage, then add the view's offset. With a ratio of 200 and no offsets, 167,189
    // becomes 334,378.
    host::Color32 At(const SubForm& w, int32_t x, int32_t y) const {
        const game::GameView& view = *game::GameView::GetInstance();
        const float r = view.GetScaleRatio() / 100.0f;
        const auto o = w.DrawOrigin();
        return engine->Framebuffer().At(
            static_cast<int32_t>(static_cast<float>(view.GetX()) + static_cast<float>(x + o[0]) * r),
            static_cast<int32_t>(static_cast<float>(view.GetY()) + static_cast<float>(y + o[1]) * r));
    }
    // Writes a picture only when the environment variable names a folder, so an ordinary run
    // leaves no files.
    void Shot(const char* name) const {
        if (const char* dir = std::getenv("ARCADE_SHOT_DIR"))
            host::WritePng(std::filesystem::path(dir) / name, engine->Framebuffer());
    }
    UserData* u = nullptr;
};

TEST_F(EventProgressPlayTest, AGameRoomRunsByTapsAndKeysPaysOnceAndOpensItsBonusWindow) {
    const int32_t points = u->actMeter_[UserData::ACTM_VALUESUM];
    // The test keeps its own share of the window, so its fields stay readable even after it leaves
    // the form stack.
    auto w = std::make_shared<SubForm>(SubForm::TYPE_GAMEROOM2_FINISH);
    Data().Push(w);
    ASSERT_TRUE(RunUntil([&] { return w->frame_ >= 20; }, 40));
    ASSERT_EQ(w->ary1.size(), 3u) << "set up by its dispatcher";
    // At frame 20 the bar is about 37 wide and ends near 84, short of this point at 167. Once full
    // it reaches 195 and covers it.
    const host::Color32 early = At(*w, 47 + 120, 189);
    // A tap during the jumps does nothing before frame 80.
    TapWindow(*w);
    EXPECT_EQ(w->page_, 0);
    ASSERT_TRUE(RunUntil([&] { return w->frame_ >= 45; }, 40));
    Shot("game-room-jumps.png");
    ASSERT_TRUE(RunUntil([&] { return w->frame_ >= 82; }, 60));
    EXPECT_NE(At(*w, 47 + 120, 189), early) << "the progress bar has grown over the point";
    TapWindow(*w);
    ASSERT_EQ(w->page_, 2) << "no special bonus: straight to the counters";
    ASSERT_TRUE(RunUntil(
        [&] { return w->effData_[SubForm::EFFDATA_STATE] == SubForm::EFFDATASTATE_4_CNTANIME; }, 80));
    Frames(3);
    Shot("game-room-counters.png");
    EXPECT_LT(w->effValue_[0][SubForm::EFFVALUE_VALUE_DISP],
              w->effValue_[0][SubForm::EFFVALUE_VALUE_GOAL] + 1);
    // A press hurries the roll-up to its goals.
    Key(key::Return);
    EXPECT_EQ(w->effValue_[0][SubForm::EFFVALUE_VALUE_DISP], w->effValue_[0][SubForm::EFFVALUE_VALUE_GOAL]);
    ASSERT_TRUE(
        RunUntil([&] { return w->effData_[SubForm::EFFDATA_STATE] == SubForm::EFFDATASTATE_6_FINISH; }, 60));
    Key(key::Return);
    ASSERT_EQ(w->page_, 3);
    Key(key::Return);  // the whole message
    // Showing the whole message must not pay yet; the next press does.
    EXPECT_EQ(u->actMeter_[UserData::ACTM_VALUESUM], points);
    const int32_t a = w->effValue_[0][SubForm::EFFVALUE_ADD];
    Key(key::Return);
    EXPECT_EQ(u->actMeter_[UserData::ACTM_VALUESUM], points + a);
    auto* top = dynamic_cast<SubForm*>(Top());
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->type_, SubForm::TYPE_GAMEROOM2_FINISH_BONUS);
    EXPECT_EQ(top->ary2.size(), 3u);
    // Opening the bonus window must also have marked each participant as having joined.
    for (GuestData* g : u->activityCapList_.List())
        EXPECT_TRUE(g->isJoinGameRoom_);
}

TEST_F(EventProgressPlayTest, AVacationRunsByKeysAndItsFinderHandsOverTheFoundItem) {
    game::ActivityData& plan = *game::GameTables::Current().activityData_->at(0);
    plan.discoverDevelItem_ = {1};
    // Emptied first, so that the single entry found at the end comes from this run.
    plan.GetItemList_.clear();
    const int32_t points = u->actMeter_[UserData::ACTM_VALUESUM];
    auto w = std::make_shared<SubForm>(SubForm::TYPE_VACATION_P2_CAP_FINISH);
    // Set before the push, so the plan is already there when the window first runs.
    w->activityData_ = &plan;
    Data().Push(w);
    ASSERT_TRUE(RunUntil([&] { return w->page_ == 2; }, 120)) << "the jumps end by themselves";
    // The number of presses the counters need is left open, up to 40. The loop stops at page 3 so
    // that no extra press is spent on the message.
    for (int i = 0; i < 40 && w->page_ != 3; ++i)
        Key(key::Return);
    ASSERT_EQ(w->page_, 3);
    Key(key::Return);
    const int32_t a = w->effValue_[0][SubForm::EFFVALUE_ADD];
    Key(key::Return);
    EXPECT_EQ(u->actMeter_[UserData::ACTM_VALUESUM], points + a);
    ASSERT_EQ(plan.GetItemList_.size(), 1u);
    bool handed = false;
    game::FormManager* fm = game::FormManager::GetInstance();
    // Searches the whole form stack, since the hand-over window need not be on top. The item must
    // be 1, the one the plan was given to discover, and a finder must be set.
    for (int32_t i = 0; i < fm->GetFormsNum(); ++i)
        if (auto* got = dynamic_cast<SubForm*>(fm->GetForm(i).get());
            got != nullptr && got->type_ == SubForm::TYPE_GET_OBJ_FROM_CHARA)
            handed = got->getObjValue_ == 1 && got->guestData_ != nullptr;
    EXPECT_TRUE(handed);
}

}  // namespace
}  // namespace windowtest
