// The event windows' animated counters on small rows: the roll-up of small, middle and large gains
// (rising and falling) to their goals in bounded frames, a decide press that skips the adding and the
// roll-up, the activity meter levelling up on the way, a damaged state finishing at once, and what
// each stage draws on a recording graphics.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "app/Canvas.h"
#include "gamedata/ActivityData.h"
#include "windows/SubForm.h"
#include "windows/WindowFixture.h"

namespace windowtest {
namespace {

using game::SubForm;
using Rows = std::vector<std::array<int32_t, 5>>;
using Meter = std::vector<std::array<int32_t, 3>>;

class EffValueTest : public WindowFixture {
protected:
    /// One frame of the counters, with or without a decide press.
    static int32_t Frame(SubForm& w, bool decide = false) {
        tfw::Canvas* canvas = tfw::Canvas::GetInstance();
        canvas->ClearKeyBuffer();
        if (decide) canvas->KeyClick(tfw::Canvas::KEY_SELECT);
        canvas->DecideKeyState();
        return w.Update_effValue(w.type_);
    }
    /// Frames until the block is in `state`; returns how many it took.
    static int32_t RunTo(SubForm& w, int32_t state) {
        int32_t frames = 0;
        while (w.effData_[SubForm::EFFDATA_STATE] < state && frames < 1000) {
            Frame(w);
            ++frames;
        }
        return frames;
    }
    /// A gain row as the event windows build it.
    static std::array<int32_t, 5> Gain(int32_t start, int32_t goal) {
        const int64_t add = std::clamp<int64_t>(int64_t{goal} - start, INT32_MIN, INT32_MAX);
        return {start, start, goal, static_cast<int32_t>(add), start};
    }
};

TEST_F(EffValueTest, EachGainRollsUpByItsSizeToItsGoalAndTheBlockFinishesInBoundedFrames) {
    struct Case {
        const char* name;
        int32_t start, goal;
        std::vector<std::pair<int32_t, int32_t>> shownAt;  // {frame of the roll-up, shown value}
        int32_t rollFrames;                                // frames of the roll-up stage
    };
    const std::vector<Case> cases = {
        {"small", 100, 105, {{1, 101}, {5, 103}, {9, 104}, {10, 105}}, 10},
        {"no gain", 7, 7, {{1, 7}}, 1},
        {"middle", 0, 30, {{1, 1}, {29, 29}, {30, 30}}, 30},
        {"large", 0, 450, {{1, 10}, {44, 440}, {45, 450}}, 45},
        {"small loss", 10, 3, {{1, 3}}, 1},
        {"middle loss", 40, 10, {{1, 10}}, 1},
        {"large loss", 100, 0, {{1, 98}, {44, 3}, {45, 0}}, 45},
        {"extreme", INT32_MIN + 1, INT32_MAX, {{1, INT32_MIN + 1 + 95443717}, {45, INT32_MAX}}, 45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SubForm w(SubForm::TYPE_DIALOG);
        w.Init_effValue(w.type_, {Gain(c.start, c.goal)}, {});
        // Set-up waits, the gain pops up (one row: 10 frames), a wait.
        EXPECT_EQ(RunTo(w, SubForm::EFFDATASTATE_4_CNTANIME), 1 + 15 + 10 + 12);
        size_t next = 0;
        int32_t frames = 0;
        while (w.effData_[SubForm::EFFDATA_STATE] == SubForm::EFFDATASTATE_4_CNTANIME && frames < 100) {
            Frame(w);
            ++frames;
            if (next < c.shownAt.size() && c.shownAt[next].first == frames) {
                EXPECT_EQ(w.effValue_[0][SubForm::EFFVALUE_VALUE_DISP], c.shownAt[next].second)
                    << "frame " << frames;
                EXPECT_EQ(w.effValue_[0][SubForm::EFFVALUE_VALUE],
                          w.effValue_[0][SubForm::EFFVALUE_VALUE_DISP]);
                ++next;
            }
        }
        EXPECT_EQ(next, c.shownAt.size());
        EXPECT_EQ(frames, c.rollFrames);
        EXPECT_EQ(w.effValue_[0][SubForm::EFFVALUE_VALUE_DISP], c.goal);
        EXPECT_EQ(RunTo(w, SubForm::EFFDATASTATE_6_FINISH), 12);
        EXPECT_EQ(Frame(w), 1);
        EXPECT_EQ(Frame(w), 1);
        EXPECT_EQ(w.effValue_[0][SubForm::EFFVALUE_VALUE_DISP], c.goal);
    }
}

TEST_F(EffValueTest, RowsRollTogetherUntilTheSlowestAndAnEmptyBlockStillFinishes) {
    SubForm w(SubForm::TYPE_DIALOG);
    w.Init_effValue(w.type_, {Gain(0, 3), Gain(0, 20), Gain(5, 505)}, {});
    EXPECT_EQ(RunTo(w, SubForm::EFFDATASTATE_4_CNTANIME), 1 + 15 + (3 * 8 + 2) + 12);
    EXPECT_EQ(RunTo(w, SubForm::EFFDATASTATE_5_WAIT), 45);
    for (const auto& r : w.effValue_)
        EXPECT_EQ(r[SubForm::EFFVALUE_VALUE_DISP], r[SubForm::EFFVALUE_VALUE_GOAL]);

    SubForm empty(SubForm::TYPE_DIALOG);
    empty.Init_effValue(empty.type_, {}, {});
    EXPECT_EQ(RunTo(empty, SubForm::EFFDATASTATE_6_FINISH), 1 + 15 + 2 + 12 + 1 + 12);
    EXPECT_EQ(Frame(empty), 1);
}

TEST_F(EffValueTest, ADecideSkipsThePopUpsAndTheRollUpToTheGoals) {
    SubForm w(SubForm::TYPE_DIALOG);
    w.Init_effValue(w.type_, {Gain(0, 1000), Gain(50, 20), Gain(8, 12)}, {});
    RunTo(w, SubForm::EFFDATASTATE_2_ADD);
    Frame(w);
    EXPECT_EQ(w.effData_[SubForm::EFFDATA_STATE], SubForm::EFFDATASTATE_2_ADD);
    Frame(w, true);
    EXPECT_EQ(w.effData_[SubForm::EFFDATA_STATE], SubForm::EFFDATASTATE_3_WAIT);
    RunTo(w, SubForm::EFFDATASTATE_4_CNTANIME);
    Frame(w);
    EXPECT_EQ(w.effValue_[0][SubForm::EFFVALUE_VALUE_DISP], 22);
    Frame(w, true);
    EXPECT_EQ(w.effData_[SubForm::EFFDATA_STATE], SubForm::EFFDATASTATE_5_WAIT);
    for (const auto& r : w.effValue_) {
        EXPECT_EQ(r[SubForm::EFFVALUE_VALUE_DISP], r[SubForm::EFFVALUE_VALUE_GOAL]);
        EXPECT_EQ(r[SubForm::EFFVALUE_VALUE], r[SubForm::EFFVALUE_VALUE_GOAL]);
    }
    // A press during the waits changes nothing.
    Frame(w, true);
    EXPECT_EQ(w.effData_[SubForm::EFFDATA_STATE], SubForm::EFFDATASTATE_5_WAIT);
}

TEST_F(EffValueTest, TheActivityMeterFollowsItsRowAndLevelsUpOnlyForTheMeterTypes) {
    struct Case {
        int32_t type;
        std::array<int32_t, 3> meter;  // {points, total, level}
        int32_t gain;
        std::array<int32_t, 3> after;
    };
    // At level lv the next level needs min(lv, 25) x 17 + 23 points.
    const std::vector<Case> cases = {
        {SubForm::TYPE_GAMEROOM2_FINISH, {30, 30, 1}, 100, {33, 130, 3}},
        {SubForm::TYPE_VACATION_P2_CAP_FINISH, {0, 500, 25}, 20, {20, 520, 25}},
        {SubForm::TYPE_ASSO_CHALLENGE_ANIME_NEWVER, {0, 9000, 98}, 100000, {99552, 109000, 99}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        SubForm w(c.type);
        w.Init_effValue(c.type, {Gain(10, 10 + c.gain), Gain(0, 5)}, {c.meter, {}});
        ASSERT_EQ(w.effMeter_.size(), 2u);
        RunTo(w, SubForm::EFFDATASTATE_6_FINISH);
        EXPECT_EQ(w.effMeter_[0], c.after);
    }
    // Another window's counters carry no meter, and a meter type without one rolls up all the same.
    SubForm plain(SubForm::TYPE_DIALOG);
    plain.Init_effValue(plain.type_, {Gain(0, 100)}, {{0, 0, 1}});
    EXPECT_TRUE(plain.effMeter_.empty());
    SubForm bare(SubForm::TYPE_GAMEROOM2_FINISH);
    bare.Init_effValue(bare.type_, {Gain(0, 100)}, {});
    RunTo(bare, SubForm::EFFDATASTATE_6_FINISH);
    EXPECT_EQ(bare.effValue_[0][SubForm::EFFVALUE_VALUE_DISP], 100);
}

TEST_F(EffValueTest, AStateOutsideTheTableFinishesAtOnce) {
    for (int32_t state : {7, 40, -1}) {
        SubForm w(SubForm::TYPE_GAMEROOM2_FINISH);
        w.Init_effValue(w.type_, {Gain(0, 10)}, {{0, 0, 1}});
        w.effData_ = {state, 3};
        EXPECT_EQ(Frame(w), 1) << state;
        EXPECT_EQ(w.effData_[SubForm::EFFDATA_STATE], SubForm::EFFDATASTATE_6_FINISH);
        EXPECT_EQ(w.effMeter_[0][SubForm::EFFMETER_VALUE], 0);
    }
}

TEST_F(EffValueTest, EachStageDrawsTheValuesTheGainsAsTheyPopUpAndTheMeter) {
    SubForm w(SubForm::TYPE_GAMEROOM2_FINISH);
    w.Init_effValue(w.type_, {Gain(10, 60), Gain(40, 25)}, {{5, 5, 2}});
    auto draw = [&] {
        WindowRecorder g;
        w.Draw_effValue(g, w.type_);
        return g.lines;
    };
    // The values right-aligned at 173; the level label beside the meter row; no gains yet.
    EXPECT_EQ(draw(), (Lines{"seb com:11 f1 @159,168", "seb com:11 f0 @166,168", "image com38 @54,169",
                             "seb com:11 f4 @159,188", "seb com:11 f0 @166,188"}));
    // Three frames into the pop-ups: the first gain hops above its row, the second is not due yet.
    RunTo(w, SubForm::EFFDATASTATE_2_ADD);
    for (int32_t i = 0; i < 3; ++i)
        Frame(w);
    const Lines popping = draw();
    EXPECT_EQ(Lines(popping.begin() + 2, popping.begin() + 4),
              (Lines{"seb com:9 f5 @196,163", "seb com:9 f0 @204,163"}));
    EXPECT_EQ(popping.size(), 7u);
    // Finished: the goals, the gain on its row and the loss in the negative digits.
    RunTo(w, SubForm::EFFDATASTATE_6_FINISH);
    EXPECT_EQ(draw(), (Lines{"seb com:11 f6 @159,168", "seb com:11 f0 @166,168", "seb com:9 f5 @196,168",
                             "seb com:9 f0 @204,168", "image com38 @54,169", "seb com:11 f2 @159,188",
                             "seb com:11 f5 @166,188", "seb com:14 f1 @196,188", "seb com:14 f5 @204,188"}));

    SubForm other(SubForm::TYPE_DIALOG);
    other.Init_effValue(other.type_, {Gain(0, 5)}, {});
    WindowRecorder g;
    other.Draw_effValue(g, other.type_);
    EXPECT_TRUE(g.lines.empty());
}

TEST_F(EffValueTest, TheGameRoomsPlainRollUpWaitsRollsTheRowsAndWaitsAgain) {
    struct Case {
        const char* name;
        Rows rows;
        int32_t rollFrames;  // 10 frames of wait before, 10 after
    };
    const std::vector<Case> cases = {
        {"no rows", {}, 1},
        {"small", {Gain(0, 5)}, 10},
        {"loss", {Gain(10, 3)}, 1},
        {"mixed", {Gain(0, 5), Gain(0, 30), Gain(100, 1100)}, 45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SubForm w(SubForm::TYPE_GAMEROOM2_FINISH);
        w.Init_effValue(w.type_, c.rows, {{10, 10, 1}});
        w.Init_grSimpleAnime(w.type_);
        const auto meter = w.effMeter_;
        int32_t frames = 0, rolled = 0;
        while (frames < 200) {
            ++frames;
            const int32_t done = w.Update_grSimpleAnime(w.type_);
            if (frames > 10 && frames <= 10 + c.rollFrames) {
                ++rolled;
                if (c.name == std::string("mixed") && rolled == 29) {
                    EXPECT_EQ(w.effValue_[1][SubForm::EFFVALUE_VALUE_DISP], 29);
                    EXPECT_EQ(w.effValue_[0][SubForm::EFFVALUE_VALUE_DISP], 5);
                }
            }
            if (done == 1) break;
            EXPECT_FALSE(w.IsFinishGRSimpleAnime());
        }
        EXPECT_EQ(frames, 10 + c.rollFrames + 10);
        EXPECT_TRUE(w.IsFinishGRSimpleAnime());
        EXPECT_EQ(w.Update_grSimpleAnime(w.type_), 1);
        for (const auto& r : w.effValue_) {
            EXPECT_EQ(r[SubForm::EFFVALUE_VALUE_DISP], r[SubForm::EFFVALUE_VALUE_GOAL]);
            EXPECT_EQ(r[SubForm::EFFVALUE_VALUE], r[SubForm::EFFVALUE_VALUE_GOAL]);
        }
        EXPECT_EQ(w.effMeter_, meter) << "no meter rides along";
        EXPECT_EQ(w.effData_[SubForm::EFFDATA_STATE], SubForm::EFFDATASTATE_0_NONE)
            << "the counters' own state";
    }
}

}  // namespace
}  // namespace windowtest
