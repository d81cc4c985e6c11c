// The event-progress painter on a recording graphics: the generation bonus window's row of persons,
// its lower panel opening downwards, the price rise of its second page, the cursor and its touch.

#include <gtest/gtest.h>

#include <string>

#include "gamedata/GameTables.h"
#include "gamedata/GameUtil.h"
#include "gamedata/GenerationData.h"
#include "gamedata/GuestData.h"
#include "windows/SubForm.h"
#include "windows/WindowFixture.h"

namespace windowtest {
namespace {

using game::SubForm;

// Paints event windows into a recorder and compares the recorded text lines with expected ones, so
// positions, clips and touch areas can be checked without a screen. A test sets the page, frame
// and animation state on a window by hand, paints it once through Draw and picks out lines with
// Only. No game step runs between paintings, so a case shows just the state written before it. The
// derived fixture adds guests and image packs for the windows that show participants.
class EventProgressDrawTest : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        // The order matters because windows refer to a generation by its index: value1_ = 2 in the
        // bonus test picks the third name, ヤング.
        for (const char16_t* name : {u"キッズ", u"学生", u"ヤング"}) {
            generations_.push_back(std::make_unique<game::GenerationData>());
            generations_.back()->name_ = tfw::String(name);
        }
        // The table points at the fixture's own rows, so they have to stay alive while a window is
        // painted.
        game::GameTables::Current().generationData_ = &generations_;
    }
    game::RowList<game::GenerationData> generations_;
    static Lines Draw(SubForm& w) {
        WindowRecorder g;
        w.Draw_eventCommon(g, w.type_);
        return g.lines;
    }
    // Keeps the lines that begin with the prefix, in drawing order. Searching backwards from
    // position 0 can match only at the start, so "text '" does not pick up "text2" lines, while
    // "touch" picks up every kind of touch.
    static Lines Only(const Lines& lines, const std::string& prefix) {
        Lines out;
        for (const auto& l : lines)
            if (l.rfind(prefix, 0) == 0) out.push_back(l);
        return out;
    }
};

TEST(EventProgressRowTest, TheGenerationRowWidensWithItsPersons) {
    // The two ends add up to 240 in each row, so the span stays centred on 120. None or one person
    // collapses it to a point, two give 95 to 145, and from ten on it stays at 40 to 200.
    const std::vector<std::pair<int32_t, std::array<int32_t, 2>>> cases = {
        {0, {120, 120}}, {1, {120, 120}}, {2, {95, 145}},  {3, {89, 151}},
        {6, {68, 172}},  {10, {40, 200}}, {11, {40, 200}}, {40, {40, 200}},
    };
    for (const auto& [n, span] : cases)
        EXPECT_EQ(SubForm::GenerationRowSpan(n), span) << n;
}

TEST_F(EventProgressDrawTest, TheGenerationBonusOpensItsPanelThenShowsThePriceRiseAndEndsWithItsTouch) {
    SubForm w(SubForm::TYPE_GENERATION_BONUSUP);
    w.value1_ = 2;
    w.value2_ = 1;  // threshold 100, price rise 30
    struct Case {
        int32_t page, frame;
        const char* clip;
        bool rise, sparkle;
    };
    // The clip height is the opening of the lower panel: 0 at frame 4, 28 at frame 22 and 58 at
    // frame 40. Page 1 starts again from 0. Frames 51 and 52 pin the last frame with the sparkle
    // and the first without it.
    const std::vector<Case> cases = {
        {0, 4, "clip @0,152 240x0", false, false},   {0, 22, "clip @0,152 240x28", false, false},
        {0, 40, "clip @0,152 240x58", false, false}, {1, 4, "clip @0,152 240x0", false, false},
        {1, 40, "clip @0,152 240x58", true, true},   {1, 51, "clip @0,152 240x58", true, true},
        {1, 52, "clip @0,152 240x58", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.page) + "/" + std::to_string(c.frame));
        w.page_ = c.page;
        w.frame_ = c.frame;
        const Lines lines = Draw(w);
        EXPECT_EQ(Only(lines, "clip"), Lines{c.clip});
        const Lines top = Only(lines, "seb com:9 f3 @111,87");
        EXPECT_EQ(top.size(), c.rise ? 1u : 0u);
        EXPECT_EQ(Only(lines, "seb eff:3").size(), c.sparkle ? 1u : 0u);
        EXPECT_EQ(lines.back(), "touch 2 screen value 0");
        // The texts are expected even at frame 4, where the clip has no height: the recorder notes
        // the call, and it is the clip that keeps the text hidden.
        if (c.page == 0) {
            // The generation's name in the text, after its icon.
            EXPECT_EQ(Only(lines, "text 'ヤング"), Lines{"text 'ヤングの世代人気が' @102,164 a17"});
            EXPECT_EQ(Only(lines, "text2"), Lines{"text2 '<co=0065ff>100</co>を突破しました!!' @120,186 a2"});
        } else {
            EXPECT_EQ(Only(lines, "text 'ヤング"), Lines{"text 'ヤングのﾌﾟﾚｲ料金が' @96,177 a17"});
            EXPECT_EQ(Only(lines, "text '上昇"), Lines{"text '上昇しました!!' @113,195 a17"});
            EXPECT_EQ(Only(lines, "seb com:9 f3 @89,195").size(), 1u);
        }
    }
    // A step outside the generation table shows a zero threshold rather than reading past it.
    w.page_ = 0;
    // The frame is still 52 from the last case, so the panel is fully open here.
    w.value2_ = 9;
    EXPECT_EQ(Only(Draw(w), "text2"), Lines{"text2 '<co=0065ff>0</co>を突破しました!!' @120,186 a2"});
}

/// A vacation or game room of guests with aura, whose aura shows where each stands and how high
/// it jumps; packs with the progress meter, the cursor and the aura.
class CapResultsDrawTest : public EventProgressDrawTest {
protected:
    void SetUp() override {
        EventProgressDrawTest::SetUp();
        com_ = paintertest::MakePack("com", 300,
                                     {{2, 1, 8, 8},
                                      {6, 9, 6, 6},
                                      {9, 12, 7, 10},
                                      {11, 12, 7, 10},
                                      {17, 12, 7, 10},
                                      {20, 12, 7, 10},
                                      {48, 1, 20, 30}});
        effect_ = paintertest::MakePack("eff", 12, {{5, 2, 16, 16}});
        // The painters get plain pointers while the fixture keeps the packs, which must therefore
        // outlive the painting.
        app_->painters_->packs_.com = com_.get();
        app_->painters_->packs_.effect = effect_.get();
    }
    // Replaces the window and its n guests, so a reference from an earlier call is no longer
    // valid. The old window goes before the old guests are cleared, because its list points at
    // them.
    SubForm& Window(int32_t type, int32_t n) {
        w_ = std::make_unique<SubForm>(type);
        rows_.clear();
        for (int32_t k = 0; k < n; ++k) {
            rows_.push_back(std::make_unique<game::GuestData>());
            rows_.back()->id_ = k;
            rows_.back()->param_[game::GuestData::PARAM_FIRE] = game::GuestData::PARAM_VALUE_MAX2[2];
            w_->ary1.emplace_back(rows_.back().get());
            // Entry k belongs to guest k in ary1, so both lists must grow together. Its first
            // number is the frame at which that guest's turn starts, for example 12 for the first
            // of seven.
            w_->ary2.push_back(
                game::WindowListEntry::Numbers({SubForm::EventStartFrame(k, n), 0, 5, 0, 8, 0}));
        }
        return *w_;
    }
    std::unique_ptr<SubForm> w_;
    std::vector<std::unique_ptr<game::GuestData>> rows_;
};

TEST_F(CapResultsDrawTest, TheParticipantsStandOnTheirRowAndJumpInTurn) {
    // One guest counts as the right half: facing down, 2 right of the row's start.
    SubForm& one = Window(SubForm::TYPE_GAMEROOM2_FINISH, 1);
    // A lone guest's turn starts at frame 37, so at 30 it still stands on the ground line, 142.
    one.frame_ = 30;
    EXPECT_EQ(Only(Draw(one), "image eff10"), Lines{"image eff10 @82,142 src 0,0 16x16"});
    // Seven: the left half 2 left of its place, the right half 2 right; the first is in the air
    // 5 frames into its jump (start 12) while the others stand.
    SubForm& seven = Window(SubForm::TYPE_VACATION_P2_CAP_FINISH, 7);
    // The row for seven runs from 63 to 177, in steps of 19. The first aura is at 63 - 2 = 61, the
    // second at 82 - 2 = 80 and the last at 177 + 2 = 179. The second guest's start, 20, has just
    // passed, yet it is still on the ground.
    seven.frame_ = 21;
    const Lines auras = Only(Draw(seven), "image eff10");
    ASSERT_EQ(auras.size(), 7u);
    // The height comes from the game's own curve, so the test follows that curve if it changes. A
    // lift of 0 would make a jump look like standing, hence the check that it is positive.
    const int32_t lift = static_cast<int32_t>(game::GameUtil::GetParabolaValue(10, 10, 5));
    EXPECT_GT(lift, 0);
    EXPECT_EQ(auras[0], "image eff10 @61," + std::to_string(142 - lift) + " src 0,0 16x16");
    EXPECT_EQ(auras[1], "image eff10 @80,142 src 0,0 16x16");
    EXPECT_EQ(auras[6], "image eff10 @179,142 src 0,0 16x16");
}

TEST_F(CapResultsDrawTest, EachStageDrawsItsPanelCursorAndTouch) {
    SubForm& w = Window(SubForm::TYPE_GAMEROOM2_FINISH, 2);
    w.Init_effValue(w.type_, {{400, 400, 410, 10, 400}, {100, 100, 107, 7, 100}}, {{5, 400, 3}});
    w.textLay_ = std::make_unique<tfw::TextLayout>();
    w.textLay_->SetText(String(u"閉会"));
    const std::string hold = "touch 5 screen value 65556", tap = "touch 2 screen value 0";
    struct Case {
        int32_t page, frame;
        std::string meterBar;  // the progress bar's part, or "" for none
        bool cursor, counters, message;
        std::string touch;
    };
    // The bar widths fit 148 * frame / 80 rounded down: 1 at frame 1, 146 at frame 79, then 148
    // from frame 80 on, where the cursor also appears. On page 3 the cursor is missing at frame 39
    // and present at 50, while the touch stays the same.
    const std::vector<Case> cases = {
        {0, 1, "image com278 @47,186 src 0,12 1x8", false, false, false, hold},
        {0, 79, "image com278 @47,186 src 0,12 146x8", false, false, false, hold},
        {0, 80, "image com278 @47,186 src 0,12 148x8", true, false, false, hold},
        {0, 130, "image com278 @47,186 src 0,12 148x8", true, false, false, hold},
        {1, 2, "image com278 @47,186 src 0,12 148x8", false, false, false, tap},
        {2, 5, "", false, true, false, tap},
        {3, 39, "", false, false, true, tap},
        {3, 50, "", true, false, true, tap},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.page) + "/" + std::to_string(c.frame));
        w.page_ = c.page;
        w.frame_ = c.frame;
        const Lines lines = Draw(w);
        const Lines bar = Only(lines, "image com278 @47");
        // An empty meterBar means that no bar line may be recorded at all, not that an empty line
        // is expected.
        EXPECT_EQ(bar, c.meterBar.empty() ? Lines{} : Lines{c.meterBar});
        EXPECT_EQ(Only(lines, "image com72 @212,204").size(), c.cursor ? 1u : 0u);
        EXPECT_EQ(!Only(lines, "seb com:11").empty(), c.counters);
        EXPECT_EQ(Only(lines, "layout"), c.message ? Lines{"layout '閉会' @36,162"} : Lines{});
        EXPECT_EQ(lines.back(), c.touch);
        EXPECT_EQ(Only(lines, "touch").size(), 1u) << "one touch region a stage";
    }
    // The counters' cursor waits for them to finish.
    w.page_ = 2;
    w.frame_ = 5;
    // Page and frame equal those of the counters case above, which had no cursor, so the state
    // alone brings it out.
    w.effData_[SubForm::EFFDATA_STATE] = SubForm::EFFDATASTATE_6_FINISH;
    EXPECT_EQ(Only(Draw(w), "image com72 @212,204").size(), 1u);
}

TEST_F(CapResultsDrawTest, TheOtherEventWindowsRegisterTheirButtonsAndScreenTouchByStage) {
    const std::string tap = "touch 2 screen value 0", hold = "touch 5 screen value 65556";
    const Lines planButtons{"touch 3 @56,186 40x16 value 131072", "touch 3 @144,186 40x16 value 131073", tap};
    const Lines challengeButtons{"touch 3 @52,192 46x16 value 131072", "touch 3 @145,192 40x16 value 131073",
                                 tap};
    struct Case {
        int32_t type, page, frame, animeState;
        Lines touches;
        bool cursor;
    };
    const int32_t done = SubForm::ANIMESTATE_FINISH;
    // The first window's cursor waits for the finished animation on page 0, but for frame 40 on
    // page 1. The two windows with buttons show no cursor, and the challenge run changes from hold
    // to tap once page 0 is left.
    const std::vector<Case> cases = {
        {SubForm::TYPE_DEVEL_NV_ANIME, 0, 50, 1, {tap}, false},
        {SubForm::TYPE_DEVEL_NV_ANIME, 0, 50, done, {tap}, true},
        {SubForm::TYPE_DEVEL_NV_ANIME, 1, 39, done, {tap}, false},
        {SubForm::TYPE_DEVEL_NV_ANIME, 1, 40, done, {tap}, true},
        {SubForm::TYPE_DEVEL_NV_DEVELSTART, 0, 3, 0, {tap}, true},
        {SubForm::TYPE_APLAN_TOP_NEWVER_P2, 0, 50, 0, planButtons, false},
        {SubForm::TYPE_ASSO_CHALLENGE, 0, 50, 0, challengeButtons, false},
        {SubForm::TYPE_ASSO_CHALLENGE_BONUS, 0, 39, 0, {tap}, false},
        {SubForm::TYPE_ASSO_CHALLENGE_BONUS, 0, 50, 0, {tap}, true},
        {SubForm::TYPE_ASSO_CHALLENGE_ANIME_NEWVER, 0, 50, 4, {hold}, false},
        {SubForm::TYPE_ASSO_CHALLENGE_ANIME_NEWVER, 1, 50, done, {tap}, false},
        {SubForm::TYPE_ASSO_CHALLENGE_ANIME_NEWVER, 2, 50, done, {tap}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " page " + std::to_string(c.page) + " frame " +
                     std::to_string(c.frame));
        SubForm& w = Window(c.type, 2);
        w.Init_anime(c.type);
        // Written after Init_anime, so that the state of the case is the one painted, whatever the
        // set-up put there.
        w.animeData_[SubForm::ANIME_STATE] = c.animeState;
        w.page_ = c.page;
        w.frame_ = c.frame;
        const Lines lines = Draw(w);
        EXPECT_EQ(Only(lines, "touch"), c.touches);
        EXPECT_EQ(lines.back(), c.touches.back()) << "the screen's touch comes last";
        // The cursor has two possible places depending on the window, and either one counts.
        const bool cursor =
            !Only(lines, "image com72 @212,204").empty() || !Only(lines, "image com72 @214,207").empty();
        EXPECT_EQ(cursor, c.cursor);
    }
}

TEST_F(CapResultsDrawTest, TheChallengeRunShowsNothingScoredAtFirstAndEveryScoreAtTheEnd) {
    SubForm& w = Window(SubForm::TYPE_ASSO_CHALLENGE_ANIME_NEWVER, 0);
    w.Init_anime(w.type_);
    // The values are filled as three groups of nine, with the first three of each group set to 3.
    // The finished run then shows three scores of 3 and a total of 9.
    w.hscValue_.assign(27, 0);
    for (size_t c = 0; c < 3; ++c)
        w.hscValue_[c * 9] = w.hscValue_[c * 9 + 1] = w.hscValue_[c * 9 + 2] = 3;
    // Picks the digit 3 at height 92, just above the machines. The score line at height 187 is
    // left out.
    auto above = [](const Lines& lines) {
        Lines out;
        for (const std::string& l : lines)
            if (l.rfind("seb com:20 f3", 0) == 0 && l.find(",92") != std::string::npos) out.push_back(l);
        return out;
    };
    // State 0: the score line shows 0, no name line, no machine scores.
    Lines first = Draw(w);
    EXPECT_TRUE(above(first).empty());
    EXPECT_EQ(Only(first, "seb com:20 f0 @156,187").size(), 1u) << "0 and its mark right-aligned at 174";
    EXPECT_TRUE(Only(first, "text 'の合計得点").empty());
    // Finished: the three scores above their machines and the total line.
    w.animeData_[SubForm::ANIME_STATE] = SubForm::ANIMESTATE_FINISH;
    const Lines last = Draw(w);
    EXPECT_EQ(above(last), (Lines{"seb com:20 f3 @41,92", "seb com:20 f3 @80,92", "seb com:20 f3 @119,92"}));
    EXPECT_EQ(Only(last, "text 'の合計得点").size(), 1u);
    EXPECT_EQ(Only(last, "seb com:20 f9 @156,187").size(), 1u) << "the total of all three";
    // Drawing leaves the game's random stream where it was.
    w.animeData_[SubForm::ANIME_STATE] = SubForm::ANIMESTATE_HSC2_11_PLAY;
    // The count is taken right before painting. If the painter drew from the game's stream, later
    // results would depend on how often the window is painted.
    const uint64_t drawn = game::GameUtil::RandomCount();
    Draw(w);
    EXPECT_EQ(game::GameUtil::RandomCount(), drawn);
}

}  // namespace
}  // namespace windowtest
