// The game form manager's frame pacing on a fake clock, its frame counter and its talk-window
// tracking.
#include <gtest/gtest.h>

#include <memory>

#include "app/Canvas.h"
#include "core/Clock.h"
#include "shell/AppData.h"
#include "shell/FormManager.h"
#include "shell/SubFormBase.h"
#include "support/GameStateFixture.h"

namespace shelltest {
namespace {

using game::FormManager;
using game::SubFormBase;

/// Time moves only when the pacing yields: `step` ms per yield.
class FakeClock : public game::PaceClock {
public:
    explicit FakeClock(int64_t& now, int64_t step, int& yields) : now_(now), step_(step), yields_(yields) {}
    int64_t NowMillis() override { return now_; }
    bool Yield() override {
        ++yields_;
        now_ += step_;
        return true;
    }

private:
    int64_t& now_;
    int64_t step_;
    int& yields_;
};

class Pacing : public gametest::GameStateFixture {
protected:
    void SetUp() override {
        gametest::GameStateFixture::SetUp();
        game::AppData::GetInstance();
        fm = std::make_unique<FormManager>(std::make_unique<FakeClock>(now, 1, yields));
    }
    void TearDown() override {
        fm.reset();
        gametest::GameStateFixture::TearDown();
    }
    int64_t now = 1000;
    int yields = 0;
    std::unique_ptr<FormManager> fm;
};

TEST_F(Pacing, AFrameEndsNoSoonerThan47MsAfterThePreviousPacing) {
    struct Step {
        int64_t frameTook;  // ms the frame's work took before the pacing
        int64_t endsAt;     // clock when the pacing returns, from the previous end
    };
    // Slow frames are not made up: the next frame is measured from the slow one's end.
    const Step steps[] = {{0, 47}, {10, 47}, {46, 47}, {47, 47}, {100, 100}, {5, 47}};
    for (const Step& s : steps) {
        const int64_t start = fm->oldTime_;
        now = start + s.frameTook;
        fm->Updated();
        EXPECT_EQ(fm->oldTime_ - start, s.endsAt) << "frame of " << s.frameTook << " ms";
        EXPECT_EQ(now, fm->oldTime_);
    }
}

TEST_F(Pacing, AClockThatWentBackNeverWaits) {
    now = fm->oldTime_ - 500;
    fm->Updated();
    EXPECT_EQ(yields, 0);
    EXPECT_EQ(fm->oldTime_, now);
    // From there on the pacing counts from the new time.
    fm->Updated();
    EXPECT_EQ(fm->oldTime_, now);
    EXPECT_EQ(yields, 47);
}

TEST_F(Pacing, UnlimitedFramesAndTheSlowKeyChangeTheWait) {
    fm->fpsUnlimited_ = true;
    fm->Updated();
    EXPECT_EQ(yields, 0);

    fm->fpsUnlimited_ = false;
    tfw::Config::DEBUG_SLOW = true;
    tfw::Canvas* canvas = tfw::Canvas::GetInstance();
    canvas->KeyDown(tfw::Canvas::KEY_ASTERISK, false);
    canvas->DecideKeyState();
    // A release build (the game's DEBUG off) keeps its pace.
    tfw::Config::DEBUG = false;
    int64_t start = fm->oldTime_;
    fm->Updated();
    EXPECT_EQ(fm->oldTime_ - start, 47);
    // A debug build slows to one frame a second.
    tfw::Config::DEBUG = true;
    start = fm->oldTime_;
    fm->Updated();
    EXPECT_EQ(fm->oldTime_ - start, 1000);
}

TEST_F(Pacing, FramesPerSecondCountsWholeSecondsAndIsNeverBelowOne) {
    fm->fpsTime_ = now;
    for (int i = 0; i < 21; ++i)
        fm->Updated();  // 21 frames of 47 ms: the 22nd starts a new second
    EXPECT_EQ(fm->GetFps(), 1);
    fm->Updated();
    EXPECT_EQ(fm->GetFps(), 21);
    EXPECT_EQ(fm->frameCount_, 0);
    // A second without frames.
    now += 5000;
    fm->Updated();
    fm->fpsTime_ = now - 2000;
    fm->Updated();
    EXPECT_EQ(fm->GetFps(), 1);
    fm->loopCounter_ = 2147483646;
    fm->Updated();
    EXPECT_EQ(fm->LoopCounter(), 0);
}

class TalkTracking : public gametest::GameStateFixture {
protected:
    void SetUp() override {
        gametest::GameStateFixture::SetUp();
        game::AppData::GetInstance();
        fm = FormManager::GetInstance();
    }
    std::shared_ptr<SubFormBase> Talk(int32_t speaker) {
        auto w = std::make_shared<SubFormBase>(SubFormBase::TYPE_TALK);
        w->humanCharaIndex_ = speaker;
        return w;
    }
    FormManager* fm = nullptr;
};

TEST_F(TalkTracking, ANewSpeakersTalkWindowHoldsStillForFiveFrames) {
    auto first = Talk(1);
    fm->Push(first);
    fm->PreUpdate();
    auto same = Talk(1);
    fm->Push(same);
    fm->PreUpdate();
    EXPECT_EQ(same->wait_, 0);
    auto other = Talk(2);
    fm->Push(other);
    fm->PreUpdate();
    EXPECT_EQ(other->wait_, 5);
    // A menu in between is not a talk window.
    auto menu = std::make_shared<SubFormBase>(2);
    fm->Push(menu);
    fm->PreUpdate();
    auto after = Talk(3);
    fm->Push(after);
    fm->PreUpdate();
    EXPECT_EQ(after->wait_, 0);
}

TEST_F(TalkTracking, ATalkWindowOverTheGameScreenIgnoresTouchesFromNow) {
    tfw::Clock::SetFixedMillis(123456);
    fm->Push(std::make_shared<game::MyFormBase>(game::AppData::FORMID_GAME));
    fm->PreUpdate();
    auto talk = Talk(1);
    fm->Push(talk);
    fm->PreUpdate();
    EXPECT_EQ(talk->touchInvalidTime_, 123456);
    tfw::Clock::UseReal();
}

}  // namespace
}  // namespace shelltest
