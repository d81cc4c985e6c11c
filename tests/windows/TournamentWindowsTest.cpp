// The tournament windows' rules on the booted content pack: the score tally's bonuses, hearts,
// experience and prize by the match's end, the picker's order of tournaments, and the meters the
// event windows share.
#include <gtest/gtest.h>

#include "gamedata/ActChara.h"
#include "gamedata/GameTables.h"
#include "gamedata/GuestData.h"
#include "gamedata/ItemData.h"
#include "gamedata/TMBonusData.h"
#include "gamedata/TMData.h"
#include "gamedata/TableAccess.h"
#include "host/PngCodec.h"
#include "localisation/Language.h"
#include "store/UserData.h"
#include "support/HeadlessGame.h"
#include "tournament/ShowHost.h"
#include "windows/WindowFixture.h"
#include "tournament/TournamentManager.h"
#include "tournament/TournamentPlayer.h"
#include "windows/SubForm.h"

namespace windowtest {
namespace {

using game::SubForm;
using tfw::String;
using U = game::UserData;
using M = game::TournamentManager;
using P = game::TournamentPlayer;

/// The tally's hidden prize ("？？？？？" in the run's language).
std::string Hidden() {
    return tfw::Language::TranslateText(String(u"？？？？？"), true).ToUtf8();
}

// The fill is the share of the current rank's range already covered, cut down to a whole pixel: 50
// in 0..100 gives 33 * 50 / 100 = 16. It drops back to 0 on reaching the next threshold, so 1599
// gives 32 and 1600 gives 0. Points below zero stay at 0 and points from 2000 on stay at the full
// 33.
TEST(TournamentMeters, TheStrengthMeterFillsBetweenItsRanksThresholds) {
    struct Case {
        int32_t point;
        bool old;
        int32_t fill;  // of 33
    };
    const std::vector<Case> cases{
        {0, false, 0},     {50, false, 16},   {100, false, 0},  // rank F is 0..100; 100 starts rank E
        {150, false, 16},  {1599, false, 32}, {1600, false, 0}, // 1600 starts the S range to 2000
        {1800, false, 16}, {2000, false, 33}, {5000, false, 33}, {-20, false, 0},
        {500, true, 16},   {1500, true, 33},  // the old meter runs from 0 to 1000
    };
    // The old meter ignores the ranks: 500 gives 33 * 500 / 1000 = 16, and 1500 is held at 33.
    for (const Case& c : cases)
        EXPECT_EQ(SubForm::TmParamMeterFill(c.point, c.old, 33), c.fill) << c.point << (c.old ? " old" : "");
}

// In mode 0 the first 255 points share 70% of the width and the next 745 share the remaining 30%.
// 627 gives 70 + (627 - 255) * 30 / 745 = 70 + 14 = 84. A point of 1 would round to nothing but
// still shows one pixel, as does -5, while exactly 0 shows none.
TEST(TournamentMeters, APopularityMeterFillsSeventyPercentInItsFirst255Points) {
    struct Case {
        int32_t mode, point, width;
    };
    // The other modes have scales of their own: mode 2 already reaches 70 at 51 points, mode 3 is
    // full at 201, and mode 4 gives no width for 100.
    const std::vector<std::pair<Case, int32_t>> cases{
        {{0, 0, 100}, 0},   {{0, 1, 100}, 1},     {{0, 255, 100}, 70},  {{0, 256, 100}, 70},
        {{0, 1000, 100}, 100}, {{1, 2000, 100}, 100}, {{2, 51, 100}, 70},  {{3, 201, 100}, 100},
        {{0, -5, 100}, 1},  {{4, 100, 100}, 0},   {{0, 627, 100}, 84},
    };
    for (const auto& [c, want] : cases)
        EXPECT_EQ(SubForm::GetMeterW(c.mode, c.point, c.width), want) << c.mode << " " << c.point;
}

class TournamentWindowsTest : public gametest::HeadlessGameFixture {
protected:
    // The windows need a running store, so a new game is started and the game screen awaited. The
    // assertion is fatal, which makes gtest skip the test body if the screen does not come up. The
    // script windows are closed last, because the tests compare the top form with the windows they
    // push.
    void SetUp() override {
        gametest::HeadlessGameFixture::SetUp();
        BootToTitle();
        ChooseNewGame("Tally Store");
        ASSERT_TRUE(RunUntil([&] { return GameScreenUp(); }, 120));
        CloseScriptWindows();
    }
    // The id is used directly as the row index. The reference goes into the game's current table,
    // so whatever a test writes here is what the windows read.
    static game::TMData& Tm(int32_t id) { return *(*game::GameTables::Current().tmData_)[static_cast<size_t>(id)]; }
    static game::GuestData& Guest(int32_t id) {
        return *(*game::GameTables::Current().guestData_)[static_cast<size_t>(id)];
    }
    /// A show of tournament `tm` after its match, with guest `guest` for the store.
    static M& AfterMatch(int32_t tm, int32_t guest) {
        U& store = *U::GetInstance();
        store.tm_[U::TM_MAKER] = tm;
        // The teams are emptied first, so a second call within one test leaves the store's team
        // with a single entry.
        for (auto& team : store.playerList_)
            team.RemoveAllElements();
        std::array<int32_t, U::PL_MAX> rec{};
        rec[U::PL_DATA] = guest;
        store.playerList_[U::PLTEAM_STORE].AddElement(rec);
        M& m = *M::GetInstance();
        // The start state is entered through ChangeState, then the field is overwritten by hand so
        // that the manager is left in STATE_NONE. Tests set power, fight count and combo after
        // this returns, on the manager it hands back.
        m.ChangeState(M::STATE_START);
        m.state_ = M::STATE_NONE;
        return m;
    }
    // value1 is the match's result: 0 is a loss, 2 a win, and 3 a win that brings the trophy. It
    // has to be set before the push, since the one frame run here is enough for the window to work
    // out its results from it and from the manager.
    std::shared_ptr<SubForm> Tally(int32_t value1) {
        auto w = std::make_shared<SubForm>(SubForm::TYPE_TM_BATTLESCORE);
        w->value1_ = value1;
        Data().Push(w);
        Frames(1);
        return w;
    }
};

// Power left is rounded down to tens, 123 giving 120. The time bonus is 10 for each full 25 counts
// left of 2475: a count of 1000 leaves 1475, which is 59 steps and 590 points, while 2474 leaves 1
// and earns nothing. Combos of 2, 3 and 4 earn 100, 300 and 500, and longer ones stay at 500.
TEST_F(TournamentWindowsTest, TheTallysBonusesComeFromThePowerLeftTheTimeLeftAndTheLongestCombo) {
    struct Case {
        int32_t power, fightCnt, combo, value1;
        std::array<int32_t, 3> bonus;  // power, time, combo
    };
    const std::vector<Case> cases{
        {123, 2475, 0, 0, {120, 0, 0}},  // time up: no time bonus
        {99, 0, 1, 2, {90, 990, 0}},     // no time used: the whole time bonus; one hit is no combo
        {0, 1000, 2, 1, {0, 590, 100}},
        {10, 2474, 3, 3, {10, 0, 300}},
        {55, 25, 4, 2, {50, 980, 500}},
        {55, 26, 9, 2, {50, 970, 500}},  // 4 or more: the largest combo bonus
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.power) + " " + std::to_string(c.fightCnt) + " " + std::to_string(c.combo));
        // Each case sets the match up again before writing its own values, so nothing carries over
        // from the tally before.
        M& m = AfterMatch(1, 2);
        m.Player(0).powerP_[P::POWERP_NOW] = c.power;
        m.fightCnt_ = c.fightCnt;
        m.comboNumMax_ = c.combo;
        U::GetInstance()->tm_[U::TM_GAMEPLAY_SCORE_1P] = 45;
        auto w = Tally(c.value1);
        // The size check is fatal because the lines below index the slots directly.
        ASSERT_EQ(w->workI_.size(), 12u);
        // Slots 3 to 5 hold the bonuses for power, time and combo, in that order.
        EXPECT_EQ((std::array<int32_t, 3>{w->workI_[3], w->workI_[4], w->workI_[5]}), c.bonus);
        EXPECT_EQ(w->workI_[6], c.combo);
        // Slot 8 is the experience, which is drawn at random, so a lower bound is checked here
        // instead of a value.
        EXPECT_GE(w->workI_[8], 1);
        EXPECT_GE(w->workI_[9], 1);
        EXPECT_EQ(w->workI_[10], Guest(2).GetTmCharaEva());
        // Results 0 and 1 bring no item and 3 brings the trophy. For 2 an item is optional, but if
        // there is one it must be of the tournament's own prize level.
        if (c.value1 == 3) {
            EXPECT_EQ(w->itemData_, game::ItemData::itemData_trophy_);
        } else if (c.value1 < 2) {
            EXPECT_EQ(w->itemData_, nullptr);
        } else if (w->itemData_ != nullptr) {
            EXPECT_EQ(w->itemData_->tmJoinPrizeLv_, Tm(1).tmJoinPrizeLv_);
        }
        game::FormManager::GetInstance()->Pop(w.get());
        Frames(1);
    }
}

TEST_F(TournamentWindowsTest, TheTallyCountsIntoTheTotalFasterWhileSelectIsHeldAndShowsThePrizeFromPageNine) {
    // Plays one tally from its first page to page 9 and returns the frames it took. The two
    // optional lists receive the hidden prize's lines from the last frame of page 8 and from page
    // 9; null skips that recording.
    auto frames = [&](bool held, std::vector<std::string>* before, std::vector<std::string>* after) {
        M& m = AfterMatch(1, 2);
        // These values give bonuses of 500, 590 and 500 on top of the score of 45 set below.
        m.Player(0).powerP_[P::POWERP_NOW] = 500;
        m.fightCnt_ = 1000;
        m.comboNumMax_ = 4;
        U::GetInstance()->tm_[U::TM_GAMEPLAY_SCORE_1P] = 45;
        auto w = Tally(2);
        host::HostEvent e;
        e.type = host::HostEventType::KeyDown;
        e.key = host::key::Return;
        // Only the key press is queued, so Return counts as held through the whole loop until the
        // release is queued after it.
        if (held) feeder.Queue(e);
        int n = 0;
        // The limit of 2000 frames ends the loop even if the window gets stuck; the checks after
        // it would then fail.
        for (; w->page_ < 9 && n < 2000; ++n) {
            // The list is overwritten on each frame of page 8, so what remains is the last picture
            // before the page turns.
            if (w->page_ == 8 && before != nullptr) {
                WindowRecorder g;
                w->Draw(g);
                *before = g.With("text '" + Hidden());
            }
            engine->RunFrame();
        }
        if (after != nullptr) {
            WindowRecorder g;
            w->Draw(g);
            *after = g.With("text '" + Hidden());
            auto shown = [](const char16_t* japanese) {
                return tfw::Language::TranslateText(tfw::String(japanese), true).ToUtf8();
            };
            EXPECT_FALSE(g.With("text '" + shown(u"スコアボーナス") + "'").empty());
            EXPECT_FALSE(g.With("text '" + shown(u"試合に勝利!") + "' @120,34").empty());
        }
        // By page 9 the total in slot 7 has taken in everything, 45 + 500 + 590 + 500 = 1635,
        // whether or not the key was held, and slots 0 to 2 stand at zero.
        EXPECT_EQ(w->workI_[7], 45 + 500 + 590 + 500);
        EXPECT_EQ((std::array<int32_t, 3>{w->workI_[0], w->workI_[1], w->workI_[2]}), (std::array<int32_t, 3>{0, 0, 0}));
        // The key is released before the window goes, so it does not stay down for whatever runs
        // next.
        if (held) {
            e.type = host::HostEventType::KeyUp;
            feeder.Queue(e);
        }
        game::FormManager::GetInstance()->Pop(w.get());
        Frames(2);
        return n;
    };
    std::vector<std::string> before, after;
    const int plain = frames(false, &before, &after);
    EXPECT_EQ(before, (Lines{"text '" + Hidden() + "' @100,178 a17"}));
    EXPECT_TRUE(after.empty());
    const int fast = frames(true, nullptr, nullptr);
    // 80 counting steps and the waits: one a frame, or many while held.
    EXPECT_GE(plain, 80 + 10 + 15 + 8 + 12 + 10);
    EXPECT_LT(fast, plain / 2);
}

TEST_F(TournamentWindowsTest, AWinWithFullPowerIsPerfectAndALossGivesLessExperience) {
    // Wins are recorded on the battle character that the guest uses, not on the guest, so that is
    // the row to watch.
    game::ActChara& chara =
        *(*game::GameTables::Current().actChara_)[static_cast<size_t>(Guest(2).tmUseChara_)];
    // The booted table may already hold a record for this character, so both fields start from a
    // known state.
    chara.winNum_ = 0;
    chara.isAchivePerfect_ = false;
    M& m = AfterMatch(0, 2);
    // One point below the maximum still counts as a win but must not set the perfect mark, which
    // pins the condition to exactly full power.
    m.Player(0).powerP_[P::POWERP_NOW] = m.Player(0).GetPowerMax() - 1;
    auto w = Tally(2);
    EXPECT_EQ(chara.winNum_, 1);
    EXPECT_FALSE(chara.isAchivePerfect_);
    game::FormManager::GetInstance()->Pop(w.get());
    Frames(1);
    m.Player(0).powerP_[P::POWERP_NOW] = m.Player(0).GetPowerMax();
    w = Tally(2);
    EXPECT_EQ(chara.winNum_, 2);
    EXPECT_TRUE(chara.isAchivePerfect_);
    game::FormManager::GetInstance()->Pop(w.get());
    Frames(1);

    // The experience of a loss is 60% of a win's draw, over many draws of the same level.
    int32_t winMax = 0, lossMax = 0;
    // Each round shows one losing and one winning tally and keeps the highest experience seen for
    // each result.
    for (int i = 0; i < 20; ++i) {
        for (int32_t v : {0, 2}) {
            w = Tally(v);
            (v == 0 ? lossMax : winMax) = std::max(v == 0 ? lossMax : winMax, w->workI_[8]);
            game::FormManager::GetInstance()->Pop(w.get());
            Frames(1);
        }
    }
    // The winning maximum is itself a sample and may fall short of the highest possible draw,
    // hence the 6 added before taking 60%. A winMax of 50 would allow a loss up to 56 * 60 / 100 =
    // 33.
    EXPECT_LE(lossMax, (winMax + 6) * 60 / 100);
    // The loop showed 40 tallies, of which the 20 losses must leave the count alone.
    EXPECT_EQ(chara.winNum_, 2 + 20);  // only the wins count
}

// With rows 0 to 4 typed as below, the associations come first from the last row up (4, 1). The
// player match and the general one follow in the same direction (2, 0), and the exhibition (3)
// goes at the end once it is offered.
TEST_F(TournamentWindowsTest, ThePickerListsAssociationsThenGeneralsFromTheLastRowAndExhibitionsOnceOneWasHeld) {
    auto& rows = *game::GameTables::Current().tmData_;
    ASSERT_GE(rows.size(), 5u);
    // 0 general, 1 association, 2 player match, 3 exhibition, 4 association; all found.
    const std::array<int32_t, 5> types{game::TMData::TYPE_GENERAL, game::TMData::TYPE_ASSCOCIATION,
                                       game::TMData::TYPE_HUMANMATCH, game::TMData::TYPE_EXHIBITION,
                                       game::TMData::TYPE_ASSCOCIATION};
    // All rows past the first five are marked as not found, which keeps the content pack's other
    // tournaments out of the expected lists.
    for (size_t i = 0; i < rows.size(); ++i) {
        rows[i]->state_ = i < types.size() ? game::TMData::STATE_FINDED : game::TMData::STATE_UNFINDED;
        if (i < types.size()) rows[i]->type_ = types[i];
    }
    // Opens a fresh picker each time, because the list belongs to the window, and copies the ids
    // out before closing it.
    auto order = [&] {
        auto w = std::make_shared<SubForm>(SubForm::TYPE_TM_TOP);
        Data().Push(w);
        Frames(1);
        std::vector<int32_t> ids;
        for (const game::TMData* t : w->tmList_)
            ids.push_back(t->id_);
        game::FormManager::GetInstance()->Pop(w.get());
        Frames(1);
        return ids;
    };
    // With no show held yet the exhibition stays out of the list, although its row is marked as
    // found.
    U::GetInstance()->tmTotalData_[U::TTD_NUM_JOIN] = 0;
    EXPECT_EQ(order(), (std::vector<int32_t>{4, 1, 2, 0}));
    // Once a show was held the exhibition is offered whatever its state; with no battle character
    // found it keeps the opponent it had.
    for (const auto& chara : game::Rows(game::GameTables::Current().actChara_))
        chara->state_ = 0;
    rows[3]->state_ = game::TMData::STATE_UNFINDED;
    // This is a copy, since opening the picker may replace the opponent's name in the row.
    const auto opponent = rows[3]->ntmPlayerName_;
    U::GetInstance()->tmTotalData_[U::TTD_NUM_JOIN] = 1;
    EXPECT_EQ(order(), (std::vector<int32_t>{4, 1, 2, 0, 3}));
    EXPECT_EQ(rows[3]->ntmPlayerName_, opponent);
    // It draws a fresh opponent among the content's guests with exhibition names and the battle
    // characters found.
    for (const auto& chara : game::Rows(game::GameTables::Current().actChara_))
        chara->state_ = game::ActChara::STATE_FINDED;
    EXPECT_EQ(order(), (std::vector<int32_t>{4, 1, 2, 0, 3}));
    EXPECT_EQ(rows[3]->ntmPlayerName_.size(), 1u);

    // Nothing to enter: the picker closes at once.
    for (auto& row : rows)
        row->state_ = game::TMData::STATE_UNFINDED;
    // The count must go back to 0 as well: after a held show the exhibition is offered even when
    // its row is not found, and the list would not be empty.
    U::GetInstance()->tmTotalData_[U::TTD_NUM_JOIN] = 0;
    auto w = std::make_shared<SubForm>(SubForm::TYPE_TM_TOP);
    Data().Push(w);
    Frames(2);
    // The test still owns the window here, so its address cannot have been reused by another form
    // and the comparison is sound.
    EXPECT_NE(Top(), w.get());
}

// A raise is due while TM_LVUPNUM lags behind the two counts of 2. Opening the window brings it to
// 2 and draws an addition of at least 5, so a second opening finds nothing to do.
TEST_F(TournamentWindowsTest, ARematchRaisesTheOpponentsOnceAndAnEntryWithoutTheMoneyPaysNothing) {
    game::TMData& tm = Tm(1);
    auto& r = tm.tm_;
    r[game::TMData::TM_VICTORYNUM] = 2;
    r[game::TMData::TM_REVENGENUM] = 2;
    r[game::TMData::TM_LVUPNUM] = 0;
    // The sum starts at 7 rather than 0 to tell adding from overwriting: an addition of 5 must
    // give 12.
    r[game::TMData::TM_LVUP_ADD_SUM] = 7;
    auto open = [&] {
        auto w = std::make_shared<SubForm>(SubForm::TYPE_TM_P2);
        w->tmData_ = &tm;
        Data().Push(w);
        Frames(1);
        return w;
    };
    auto first = open();
    EXPECT_EQ(r[game::TMData::TM_LVUPNUM], 2);
    EXPECT_GE(r[game::TMData::TM_LVUP_ADD], 5);
    EXPECT_EQ(r[game::TMData::TM_LVUP_ADD_SUM], 7 + r[game::TMData::TM_LVUP_ADD]);
    // The report opens above the entry window, so it is the top form and is also the first to be
    // popped below.
    auto* report = dynamic_cast<SubForm*>(Top());
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->type_, SubForm::TYPE_REPORT);  // it tells of the stronger opponents
    EXPECT_EQ(report->tmData_, &tm);
    game::FormManager::GetInstance()->Pop(report);
    game::FormManager::GetInstance()->Pop(first.get());
    Frames(1);
    // A copy of the whole record, so the second opening is checked for changes in every field and
    // not just the three above.
    const auto raised = r;
    auto second = open();  // no rematch due any more
    EXPECT_EQ(r, raised);
    EXPECT_EQ(Top(), second.get());

    // Without the entry cost the entry goes no further and nothing is paid.
    auto& money = Data().save_->lngs->at(game::AppData::SAVEL_MONEY);
    // One short of the cost is the closest amount that must still be refused.
    money = tm.joinCost_ - 1;
    Key(host::key::Return);
    // The refusal may put a notice on top; Return is pressed until the entry window is back, at
    // most 10 times so that a stuck notice ends in a failed check.
    for (int i = 0; i < 10 && Top() != second.get(); ++i)
        Key(host::key::Return);  // the event's notice
    EXPECT_EQ(Top(), second.get());
    EXPECT_EQ(money, tm.joinCost_ - 1);
}

TEST_F(TournamentWindowsTest, TheOpponentsWindowShowsAColumnPerOpponentUnderTheTournamentsName) {
    // Opened from the entry's confirmation by its "対戦者" key, closed by "了解".
    struct Case {
        int32_t tm;
        std::vector<std::pair<int32_t, const char16_t*>> columns;  // x and match label
    };
    // A single opponent sits at x 116. With two, the final is on the left at 67 and the first
    // round on the right at 166, so index 0 of the tournament's names is the final's opponent.
    for (const Case& c : {Case{0, {{116, u"1ﾏｯﾁ"}}}, Case{1, {{67, u"決勝戦"}, {166, u"１回戦"}}}}) {
        SCOPED_TRACE(c.tm);
        game::TMData& tm = Tm(c.tm);
        // The number of columns must match the tournament's members, because the names are indexed
        // by column further down.
        ASSERT_EQ(tm.GetMemberNum(), static_cast<int32_t>(c.columns.size()));
        auto confirmation = std::make_shared<SubForm>(SubForm::TYPE_TM_P2);
        confirmation->tmData_ = &tm;
        Data().Push(confirmation);
        Frames(2);
        ASSERT_EQ(Top(), confirmation.get());
        EXPECT_EQ(confirmation->GetLeftSoftLabel(), String(u"対戦者"));
        // 'a' is the left soft key, whose label was checked just above.
        Key('a');
        auto* opponents = dynamic_cast<SubForm*>(Top());
        ASSERT_NE(opponents, nullptr);
        ASSERT_EQ(opponents->type_, SubForm::TYPE_TM_P3ENEMYINFO);
        EXPECT_EQ(opponents->tmData_, &tm);
        // Pictures are written when the environment names a folder; the extra frame lets the
        // opened window reach the framebuffer first.
        if (const char* dir = std::getenv("ARCADE_SCREENSHOT_DIR")) {
            Frames(1);
            host::WritePng(std::filesystem::path(dir) / ("opponents-" + std::to_string(c.tm) + ".png"),
                           engine->Framebuffer());
        }
        windowtest::WindowRecorder g;
        opponents->Draw(g);
        auto shown = [](const String& text) { return tfw::Language::TranslateText(text, true).ToUtf8(); };
        // Compares whole recorded lines, position and anchor included, whereas With matches just
        // the beginning of a line.
        auto has = [&](const std::string& line) {
            return std::find(g.lines.begin(), g.lines.end(), line) != g.lines.end();
        };
        EXPECT_TRUE(has("text '" + shown(String(u"対戦相手情報")) + "' @120,70 a18"));
        EXPECT_FALSE(g.With("text '" + shown(tm.name_) + "'").empty()) << "the title is the tournament's name";
        for (size_t i = 0; i < c.columns.size(); ++i) {
            const auto& [x, label] = c.columns[i];
            // The label at y 97 and the opponent's name at y 153 share their column's x.
            EXPECT_TRUE(has("text '" + shown(String(label)) + "' @" + std::to_string(x) + ",97 a18")) << x;
            EXPECT_TRUE(has("text '" + shown(tm.ntmPlayerName_[i]) + "' @" + std::to_string(x) + ",153 a18")) << x;
        }
        EXPECT_EQ(g.With("touch 3 ").size(), 1u) << "the 了解 button";
        Key(host::key::Return);
        EXPECT_EQ(Top(), confirmation.get());
        game::FormManager::GetInstance()->Pop(confirmation.get());
        Frames(1);
    }
}

TEST_F(TournamentWindowsTest, AnAchievedBonusRevealsItselfAndTheThirdSelectGrantsItsPrize) {
    auto& bonuses = *game::GameTables::Current().tmBonusData_;
    // Marking every bonus as found puts them all in the window's list, which is why the list is
    // expected to be as long as the table.
    for (auto& b : bonuses)
        b->state_ = game::TMBonusData::STATE_FINDED;
    game::TMBonusData& bonus = *bonuses[0];  // three hearts
    // The checks on the heart count hold for a heart prize alone, so other content stops the test
    // here.
    ASSERT_EQ(bonus.prize_type_, game::TMBonusData::PRIZETYPE_HEART);
    U& store = *U::GetInstance();
    const int32_t hearts = store.heartNum_;
    auto w = SubForm::MakeTmBonusAchieved(bonus.id_);
    ASSERT_NE(w, nullptr);
    // The table's size is one past the last id, and such an id yields no window.
    EXPECT_EQ(SubForm::MakeTmBonusAchieved(static_cast<int32_t>(bonuses.size())), nullptr);
    Data().Push(w);
    Frames(2);
    EXPECT_EQ(w->select_, 0);
    EXPECT_EQ(w->tmBonusList_.size(), bonuses.size());
    // Each select jumps ahead to the next stage: the first sets the frame to 9, the second brings
    // it to at least 32, and the third grants the prize and lets the window close.
    KeyDown(host::key::Return);  // early: on to the reveal
    EXPECT_EQ(w->frame_, 9);
    Frames(1);
    KeyDown(host::key::Return);  // on to the cheer
    EXPECT_GE(w->frame_, 32);
    // Two selects in, the hearts are still unchanged, so skipping ahead does not pay early.
    EXPECT_EQ(store.heartNum_, hearts);
    Frames(1);
    KeyDown(host::key::Return);  // the prize
    Frames(2);
    EXPECT_EQ(store.heartNum_, hearts + bonus.prize_num_);
    EXPECT_EQ(bonus.state_, game::TMBonusData::STATE_ACHIVE);
    EXPECT_NE(Top(), w.get());
}

/// The show's button touches and images, with the game's own top-form test.
class ShowRecorder : public game::ShowHost {
public:
    int32_t buttons = 0, images = 0;
    void DrawImage(tfw::ui::Graphics&, int32_t, int32_t, int32_t, int32_t) override { ++images; }
    void AddTouch(tfw::ui::Graphics&, int32_t id, std::optional<std::array<int32_t, 4>>, int32_t,
                  std::optional<std::array<int32_t, 4>>, int32_t) override {
        // The comparison adds 1 for a button touch and 0 for other ids.
        buttons += id == ID_TOUCH_BUTTON;
    }
    // True when the top form is the show window itself. With the tally on top, or no SubForm there
    // at all, it is false, and the show is then expected to leave its buttons out.
    bool ShowWindowOnTop() const override {
        auto* top = dynamic_cast<SubForm*>(game::FormManager::GetInstance()->GetTopForm().get());
        return top != nullptr && top->type_ == SubForm::TYPE_TM;
    }
};

TEST_F(TournamentWindowsTest, TheShowIsPaintedWithItsButtonsOnTopAndWithoutThemBehindTheTally) {
    ShowRecorder rec;
    // The binding lasts for this scope and refers to rec, which is declared first and therefore
    // outlives it.
    game::ScopedShowHost bound(rec);
    U& store = *U::GetInstance();
    // The tournament and its one entrant are put on hold before Init_tm, and the show window is
    // created after that.
    store.tHold_[U::THOLD_TM_MAKER] = 1;
    store.tHoldList_.RemoveAllElements();
    store.tHoldList_.AddElement(&Guest(2));
    store.Init_tm();
    auto show = std::make_shared<SubForm>(SubForm::TYPE_TM);
    Data().Push(show);
    Frames(3);
    const std::string selectKey = "touch 5 screen value " + N(game::GameView::VALUE_KEY + game::GameView::KEYID_SELECT);

    // The frames above painted into the same recorder, so the counts are cleared to measure the
    // single Draw below.
    rec.buttons = rec.images = 0;  // (what the frames painted)
    WindowRecorder g;
    show->Draw(g);
    EXPECT_EQ(rec.buttons, 3);
    EXPECT_GT(rec.images, 0);
    // The select key's touch has no rectangle, so it is recorded as covering the screen, and it
    // must be the one line of its kind.
    EXPECT_EQ(g.With("touch 5"), Lines{selectKey});

    // In a match a held finger goes to the match's buttons, not to the select key.
    store.tm_[U::TM_STATE] = U::TMSTATE_GAME_MAIN;
    WindowRecorder inMatch;
    show->Draw(inMatch);
    EXPECT_TRUE(inMatch.With("touch 5").empty());
    // Leaves the match state again, so that missing buttons under the tally come from the window
    // on top and not from a running match.
    store.tm_[U::TM_STATE] = U::TMSTATE_INTRODUCT;

    // Under the tally the show is painted behind it, without its buttons.
    auto tally = std::make_shared<SubForm>(SubForm::TYPE_TM_BATTLESCORE);
    tally->value1_ = 0;
    Data().Push(tally);
    Frames(1);
    // Assigning a new value clears the counters in place; the object bound as show host stays the
    // same.
    rec = ShowRecorder{};
    WindowRecorder over;
    // Only the tally is drawn here, so the images counted prove that it paints the show behind
    // itself.
    tally->Draw(over);
    EXPECT_GT(rec.images, 0);
    EXPECT_EQ(rec.buttons, 0);
}

}  // namespace
}  // namespace windowtest
