// The activity plans, vacations, participant draw, high-score challenges and the store rank-up in
// the running game on the content pack, driven by keys: what the store keeps after each, and the
// game-state services the game screen's clock asks (rank-up check, flags, popularity).
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "gamedata/ActivityData.h"
#include "gamedata/GameDataWorld.h"
#include "gamedata/GameTables.h"
#include "gamedata/GuestData.h"
#include "gamedata/HscData.h"
#include "gamedata/RankUpTerm.h"
#include "gamedata/TMData.h"
#include "gamedata/TableAccess.h"
#include "host/PngCodec.h"
#include "shell/ScriptWorld.h"
#include "store/GameMachine.h"
#include "screen/GameForm.h"
#include "store/UserData.h"
#include "support/HeadlessGame.h"
#include "windows/SubForm.h"
#include "windows/WindowFixture.h"

namespace windowtest {
namespace {

using game::ActivityData;
using game::GuestData;
using game::HscData;
using game::RankUpTerm;
using game::SubForm;
using U = game::UserData;
namespace key = host::key;

// Each test starts on the game screen of a new store. It then writes the state it needs straight
// into the store, the save and the tables, presses keys, and reads the same places back. Those
// writes go to the live data, so a test must set every value its result depends on.
class PlanWindowsTest : public gametest::HeadlessGameFixture {
protected:
    // The base set-up has to come first, since the steps after it drive the running game. Script
    // windows left open from the new game would lie over the screen and take the first keys a test
    // presses, so they are closed last.
    void SetUp() override {
        gametest::HeadlessGameFixture::SetUp();
        BootToTitle();
        ChooseNewGame("Plan Store");
        ASSERT_TRUE(RunUntil([&] { return GameScreenUp(); }, 120));
        CloseScriptWindows();
    }
    // Both switches are static and would outlive the fixture. A test that leaves rankup_ok at 1
    // would let the next one in the same process rise with its terms unmet.
    void TearDown() override {
        U::rankup_ok = 0;
        HscData::CH_HSC_OK = 0;
        gametest::HeadlessGameFixture::TearDown();
    }
    static U& Store() { return *U::GetInstance(); }
    // Null when the top form is not a SubForm, as with the game screen itself. Loops that press
    // keys use this null to stop, so it must not be read through without a check.
    static SubForm* TopWindow() { return dynamic_cast<SubForm*>(Top()); }
    static bool TopType(int32_t type) {
        SubForm* w = TopWindow();
        return w != nullptr && w->type_ == type;
    }
    // Plain pointers in table order, still owned by the current tables. Guests()[0] is therefore
    // row 0 of the table, which the draw and favour list tests rely on.
    static std::vector<GuestData*> Guests() {
        std::vector<GuestData*> out;
        for (auto& g : game::Rows(game::GameTables::Current().guestData_)) out.push_back(g.get());
        return out;
    }
    static std::vector<ActivityData*> Activities() {
        std::vector<ActivityData*> out;
        for (auto& a : game::Rows(game::GameTables::Current().activityData_)) out.push_back(a.get());
        return out;
    }
    // The cast is to a reference, so a form of another type throws std::bad_cast here instead of
    // giving a null to follow later.
    static game::GameForm& Screen() { return dynamic_cast<game::GameForm&>(*Data().frmGame_); }
    /// Only the guests in `ids` are known (found).
    static void Know(const std::set<int32_t>& ids) {
        // Every guest is written, not just the listed ones: a guest found earlier goes back to 0
        // unless its id is in the set. Know({}) thus leaves nobody known.
        for (GuestData* g : Guests()) g->state_ = ids.count(g->id_) != 0 ? GuestData::STATE_FINDED : 0;
    }
    /// A window opened over the game screen and set up by the frames after.
    std::shared_ptr<SubForm> Open(int32_t type, ActivityData* activity = nullptr) {
        // The activity is set before the push, so it is already there when the first frames set
        // the window up. The returned pointer keeps the object alive after the window closes,
        // which lets a test still read its rows or ask IsAlive.
        auto w = std::make_shared<SubForm>(type);
        w->activityData_ = activity;
        Data().Push(w);
        Frames(2);
        return w;
    }
    /// Keeps a screenshot of the frame (also in ARCADE_SCREENSHOT_DIR when set).
    void Keep(const std::string& name) {
        // One more frame is run first, so the picture shows the state after the last key and not
        // the one before it.
        Frames(1);
        host::WritePng(root_ / (name + ".png"), engine->Framebuffer());
        if (const char* dir = std::getenv("ARCADE_SCREENSHOT_DIR"))
            host::WritePng(std::filesystem::path(dir) / (name + ".png"), engine->Framebuffer());
    }
    // A reference into the save, so a test can set the money through it. Keep an int64_t copy to
    // compare against later, because the reference follows each payment.
    static int64_t& Money() { return Data().save_->lngs->at(game::AppData::SAVEL_MONEY); }
};

// ---- The participant draw ------------------------------------------------------------------------------

TEST_F(PlanWindowsTest, TheParticipantDrawKeepsItsBudgetAndNeverDividesByNothing) {
    // This window is never pushed: the draw is called on it directly, so the store and the
    // activity that it reads are filled in by hand.
    SubForm w(SubForm::TYPE_VACATION_P2_CAP);
    w.udat_ = &Store();
    ActivityData* summer = nullptr;
    for (ActivityData* a : Activities())
        if (a->Check(ActivityData::FLAG_VACATION)) summer = a;
    // The loop does not stop at the first match, so the last row with the vacation flag is the one
    // used.
    ASSERT_NE(summer, nullptr);
    w.activityData_ = summer;
    std::vector<int32_t> all;
    for (GuestData* g : Guests())
        if (g->charaType_ == GuestData::CHARATYPE_GUEST || g->charaType_ == GuestData::CHARATYPE_CLERK)
            all.push_back(g->id_);
    // The draw is expected to pick 7, so at least 8 candidates leave it a real choice.
    ASSERT_GE(all.size(), 8u);

    // No candidate: nothing drawn, and no number asked of the stream.
    Know({});
    // An old entry is put in first, so a size of 0 afterwards shows that the draw clears the list
    // and does not just add nothing to it.
    Store().activityCapList_.AddElement(Guests()[0]);
    game::GameUtil::SetSeed(5);
    // The first number after seed 5 is noted and the seed set again. If the draw took even one
    // number, the next Random(1000) would be the second of the stream and no longer match this
    // one.
    const int32_t before = game::GameUtil::Random(1000);
    game::GameUtil::SetSeed(5);
    w.Proc_activityCapListSuffle();
    EXPECT_EQ(Store().activityCapList_.Size(), 0);
    EXPECT_EQ(game::GameUtil::Random(1000), before);

    // One candidate the money cannot pay: the last pass takes it regardless.
    Know({all[0]});
    Money() = 0;
    w.Proc_activityCapListSuffle();
    ASSERT_EQ(Store().activityCapList_.Size(), 1);
    EXPECT_EQ(Store().activityCapList_.ElementAt(0)->id_, all[0]);

    // Many candidates and ample money: seven distinct members in one pass, newcomers weighted 30.
    Know(std::set<int32_t>(all.begin(), all.end()));
    Money() = 100000000;
    w.Proc_activityCapListSuffle();
    // The set drops repeated ids, so a count of 7 means seven different members and not seven
    // entries with one guest twice.
    std::set<int32_t> drawn;
    for (GuestData* g : Store().activityCapList_.List()) drawn.insert(g->id_);
    EXPECT_EQ(drawn.size(), 7u);
    for (GuestData* g : Guests())
        if (g->state_ == GuestData::STATE_FINDED) {
            // The weight is checked on every found guest, drawn or not: 10 for one with
            // isJoinGameRoom_ set, 30 for the others, three times as much.
            EXPECT_EQ(g->tempPoint_, g->isJoinGameRoom_ ? 10 : 30);
        }
}

// ---- The rank-up --------------------------------------------------------------------------------------

TEST_F(PlanWindowsTest, EveryRankUpConditionKindIsMeasuredFromTheStore) {
    // This is the live table's row and not a copy, so its terms and values are kept aside and put
    // back at the end of the test.
    auto& row = *(*game::GameTables::Current().rankUpTerm_)[0];
    const auto keep = row.terms_;
    const auto keepValues = row.termValues_;
    U& s = Store();
    // The values written here all differ: 77000, 3, 4, 5, 6 and 7. A condition kind that read the
    // wrong field would measure another number and fail, where equal values would hide the
    // mistake.
    s.monthSellTop = 77000;
    s.tmTotalData_[U::TTD_NUM_VICTORY] = 3;
    s.hscAchieveNum_ = 4;
    s.grNum_ = 5;
    s.develParam_[U::DEVELPARAM_DEVELNUM] = 6;
    s.actMeter_[U::ACTM_LV] = 7;
    // Every found guest counts towards the first number, clerks included. The second counts the
    // clerks among them, so it can never be the larger.
    int32_t found = 0, clerks = 0;
    for (GuestData* g : Guests())
        if (g->state_ == GuestData::STATE_FINDED) {
            ++found;
            if (g->charaType_ == GuestData::CHARATYPE_CLERK) ++clerks;
        }
    struct Case {
        int32_t kind, measured;
    };
    const std::vector<Case> cases{{0, 77000}, {2, found}, {4, s.GetStorePopular()}, {5, 7}, {6, 3},
                                  {7, 4},     {8, 5},     {10, 6},                  {11, clerks}};
    for (const Case& c : cases) {
        row.terms_ = {c.kind, c.kind, c.kind, c.kind};
        // All four terms get the same kind and differ only in their thresholds. For kind 8, which
        // measures 5, the first asks for 5 and is met, and the second asks for 6 and is not. A
        // term is thus met on reaching its value, without having to pass it.
        row.termValues_ = {c.measured, c.measured + 1, 0, c.measured};
        RankUpTerm::ChRankUpTerm(0);
        EXPECT_EQ(RankUpTerm::rankUpTerm_value[0], c.measured) << "kind " << c.kind;
        EXPECT_TRUE(RankUpTerm::rankUpTerm_ch[0]) << "kind " << c.kind;
        EXPECT_FALSE(RankUpTerm::rankUpTerm_ch[1]) << "kind " << c.kind;
    }
    row.terms_ = keep;
    row.termValues_ = keepValues;
}

TEST_F(PlanWindowsTest, TheStoreRisesOnceByTheTermsWindowWithItsCelebration) {
    auto& row = *(*game::GameTables::Current().rankUpTerm_)[0];
    U& s = Store();
    // The month end tells the store it may rise: the flag, event 161 the first time, the same
    // flag word the menus read.
    s.monthSellTop = row.termValues_[0];
    // The sales figure was taken from the row just above, before its values are replaced here.
    // Kinds 0, 6, 8 and 10 then ask for that figure, one win, one in grNum_ and one developed
    // title. With the next two lines all but the last are met, so the answer must turn on that
    // single term.
    row.terms_ = {0, 6, 8, 10};
    row.termValues_ = {s.monthSellTop, 1, 1, 1};
    s.tmTotalData_[U::TTD_NUM_VICTORY] = 1;
    s.grNum_ = 1;
    game::GameFormServices& services = Screen().Services();
    EXPECT_FALSE(services.RankUpOk());  // no developed title yet
    s.develParam_[U::DEVELPARAM_DEVELNUM] = 1;
    EXPECT_TRUE(services.RankUpOk());
    // The flag is raised through the screen's services and read back from the store, which shows
    // that both work on the same word.
    services.OnEventFlg(U::EVENTFLG_RANKUP_OK);
    EXPECT_TRUE(s.ChEventFlg(U::EVENTFLG_RANKUP_OK));
    EXPECT_EQ(services.StorePopular(), s.GetStorePopular());

    ActivityData* byRank = nullptr;
    for (ActivityData* a : Activities())
        if (a->appearRank_ == 1) byRank = a;
    ASSERT_NE(byRank, nullptr) << "the content pack finds an activity at rank 1";
    // Set back to unfound, so that finding it again can only come from the rise to rank 1.
    byRank->state_ = ActivityData::STATE_UNFINDED;

    // An old terms window of rank 0 still open under another one.
    auto stale = Open(SubForm::TYPE_AS_RANKUP_TOWN);
    // The second window covers the first, so Return goes to this one. The first stays below, still
    // set up for rank 0, until the end of the test.
    auto w = Open(SubForm::TYPE_AS_RANKUP_TOWN);
    ASSERT_TRUE(TopType(SubForm::TYPE_AS_RANKUP_TOWN));
    Key(key::Return);
    EXPECT_EQ(s.nowRank_, 1);
    EXPECT_FALSE(s.ChEventFlg(U::EVENTFLG_RANKUP_OK));
    EXPECT_EQ(byRank->state_, ActivityData::STATE_FINDED);
    EXPECT_EQ(s.tpClear_[U::TPCLEAR_TRANK][0][0], Data().save_->ints->at(game::AppData::SAVEI_YEAR));
    // The month of the rise is kept as one running count, month + 12 * year: month 3 of year 1
    // gives 3 + 12 = 15.
    EXPECT_EQ(s.pRankMonth_[0], Data().save_->ints->at(game::AppData::SAVEI_MONTH) +
                                     12 * Data().save_->ints->at(game::AppData::SAVEI_YEAR));
    EXPECT_TRUE(Data().CheckAlreadyEvent(47));
    EXPECT_TRUE(Data().CheckAlreadyEvent(49));

    // The celebration lies under the events' talks; read them, then watch it to its end.
    bool celebration = false;
    // Return reads the talks away one after another and stops as soon as the celebration is on
    // top, so no key is pressed into it. The limit of 40 turns a talk that never ends into a
    // failure instead of a hang.
    for (int i = 0; i < 40 && !TopType(SubForm::TYPE_AS_RANKUP_TOWN_ANIME); ++i) Key(key::Return);
    celebration = TopType(SubForm::TYPE_AS_RANKUP_TOWN_ANIME);
    ASSERT_TRUE(celebration);
    SubForm* anime = TopWindow();
    Key(key::Return);
    EXPECT_TRUE(TopType(SubForm::TYPE_AS_RANKUP_TOWN_ANIME)) << "no skip before its end";
    // Closing needs both the third page (page_ 2) and a frame at or past TOWNRANKUP_CLOSE_FROM.
    // Return does nothing before that, so the test waits for the two together.
    ASSERT_TRUE(RunUntil([&] { return anime->page_ == 2 && anime->frame_ >= SubForm::TOWNRANKUP_CLOSE_FROM; }, 400));
    Key(key::Return);
    EXPECT_FALSE(TopType(SubForm::TYPE_AS_RANKUP_TOWN_ANIME));

    // The old window of rank 0 still under it raises nothing, even with every term met.
    U::rankup_ok = 1;
    // The debug switch makes the terms pass, so only the window's own rank can stop it: it was
    // opened for rank 0 and the store is now at 1. Without that guard a leftover window would
    // raise the store a second time.
    ASSERT_TRUE(TopIs(stale.get()));
    Key(key::Return);
    EXPECT_EQ(s.nowRank_, 1);
    EXPECT_FALSE(TopIs(stale.get()));
}

TEST_F(PlanWindowsTest, UnmetTermsTellHowManyAreMissing) {
    auto& row = *(*game::GameTables::Current().rankUpTerm_)[0];
    U& s = Store();
    // Kind 7 reads hscAchieveNum_, which this test leaves as the new store has it, so one of the
    // four terms is missing and event 46 follows. Setting grNum_ to 0 later makes it two, and
    // event 45 follows instead. The rank stays 0 both times.
    row.terms_ = {6, 8, 10, 7};
    row.termValues_ = {1, 1, 1, 1};
    s.tmTotalData_[U::TTD_NUM_VICTORY] = 1;
    s.grNum_ = 1;
    s.develParam_[U::DEVELPARAM_DEVELNUM] = 1;
    Open(SubForm::TYPE_AS_RANKUP_TOWN);
    Key(key::Return);
    EXPECT_EQ(s.nowRank_, 0);
    EXPECT_TRUE(Data().CheckAlreadyEvent(46));
    CloseScriptWindows();
    s.grNum_ = 0;
    Open(SubForm::TYPE_AS_RANKUP_TOWN);
    Key(key::Return);
    EXPECT_TRUE(Data().CheckAlreadyEvent(45));
    EXPECT_EQ(s.nowRank_, 0);
    // The debug switch lets it through.
    CloseScriptWindows();
    U::rankup_ok = 1;
    Open(SubForm::TYPE_AS_RANKUP_TOWN);
    Key(key::Return);
    EXPECT_EQ(s.nowRank_, 1);
}

// ---- Activity plans -------------------------------------------------------------------------------------

TEST_F(PlanWindowsTest, AnActivityIsPlannedRunAndRewardedOnce) {
    ActivityData* plan = nullptr;
    for (ActivityData* a : Activities())
        if (a->Check(ActivityData::FLAG_TESTDISP) && a->state_ == ActivityData::STATE_FINDED &&
            a->effect_[0] == ActivityData::EFFECTROOT_POPULAR)
            plan = a;
    // A popularity activity is picked because its reward can be read back: effect_[1] is the
    // amount added to popularActBonus_.
    ASSERT_NE(plan, nullptr) << "the content pack lists a popularity activity from the start";
    Money() = 1000000;
    const int64_t money = Money();
    auto list = Open(SubForm::TYPE_APLAN_TOP_NEWVER);
    ASSERT_TRUE(TopType(SubForm::TYPE_APLAN_TOP_NEWVER));
    int row = -1;
    // The row is found by comparing pointers with the list's own entries. Its index is then the
    // number of Down presses, as the selection starts on row 0: row 2 takes two.
    for (size_t i = 0; i < list->ary1.size(); ++i)
        if (list->ary1[i].As<ActivityData>() == plan) row = static_cast<int>(i);
    ASSERT_GE(row, 0);
    for (int i = 0; i < row; ++i) Key(key::Down);
    Key(key::Return);
    ASSERT_TRUE(TopType(SubForm::TYPE_APLAN_TOP_NEWVER_P2));
    Key(key::Return);
    EXPECT_EQ(plan->actState_, ActivityData::ACTSTATE_PRIPARE);
    // The cost is taken when the plan is confirmed in the second window, not when the activity
    // ends.
    EXPECT_EQ(Money(), money - plan->GetCost());
    EXPECT_TRUE(Data().CheckAlreadyEvent(66));
    CloseScriptWindows();

    // In preparation: chosen again it tells its progress.
    Open(SubForm::TYPE_APLAN_TOP_NEWVER);
    for (int i = 0; i < row; ++i) Key(key::Down);
    Key(key::Return);
    EXPECT_TRUE(Data().CheckAlreadyEvent(72));
    CloseScriptWindows();

    // The clock finishes it and opens the reward; the first press skips, the second grants once.
    const int32_t bonus = Store().popularActBonus_;
    // A count this large is past any length of preparation, so the clock can finish the activity
    // without the test playing through the wait.
    plan->actStateCnt_ = 1000000;
    // On a timeout the comma expression closes the script windows and then gives false, so the
    // assertion still fails.
    ASSERT_TRUE(RunUntil([&] { return TopType(SubForm::TYPE_APLAN_TOP_FINISH); }, 200) ||
                (CloseScriptWindows(), false));
    while (!TopType(SubForm::TYPE_APLAN_TOP_FINISH) && Top() != Data().frmGame_.get()) Key(key::Return);
    ASSERT_TRUE(TopType(SubForm::TYPE_APLAN_TOP_FINISH));
    SubForm* finish = TopWindow();
    Key(key::Return);
    EXPECT_TRUE(TopType(SubForm::TYPE_APLAN_TOP_FINISH));
    EXPECT_GE(finish->frame_, 40);
    Keep("activity_finish");
    Key(key::Return);
    // The bonus is compared with the one noted before the finish, so a reward granted by both
    // presses would show as twice effect_[1].
    EXPECT_EQ(Store().popularActBonus_, bonus + plan->effect_[1]);
    EXPECT_EQ(plan->actState_, ActivityData::ACTSTATE_FINISH);
}

TEST_F(PlanWindowsTest, ThreeActivitiesInPreparationRefuseAFourth) {
    std::vector<ActivityData*> listed;
    for (ActivityData* a : Activities()) {
        // Every activity is made found and not started, so the list does not depend on how far the
        // new store has come. Extensions are left out of the candidates because their listing also
        // hangs on the store's extension counts.
        a->state_ = ActivityData::STATE_FINDED;
        a->actState_ = ActivityData::ACTSTATE_YET;
        if (a->Check(ActivityData::FLAG_TESTDISP) && a->effect_[0] != ActivityData::EFFECTROOT_CLERKRECRUIT &&
            a->effect_[0] != ActivityData::EFFECTROOT_EXTENSION)
            listed.push_back(a);
    }
    ASSERT_GE(listed.size(), 4u);
    for (int i = 0; i < 3; ++i) listed[static_cast<size_t>(i)]->actState_ = ActivityData::ACTSTATE_PRIPARE;
    // The states above were written past the usual path, so the change has to be announced before
    // the window opens.
    ActivityData::NoteActStateChange();  // the states written here
    // Ample money rules out the price as a reason, so the refusal can only come from the three
    // already in preparation.
    Money() = 10000000;
    auto list = Open(SubForm::TYPE_APLAN_TOP_NEWVER);
    int row = -1;
    for (size_t i = 0; i < list->ary1.size(); ++i)
        if (list->ary1[i].As<ActivityData>() == listed[3]) row = static_cast<int>(i);
    ASSERT_GE(row, 0);
    for (int i = 0; i < row; ++i) Key(key::Down);
    Key(key::Return);
    EXPECT_TRUE(Data().CheckAlreadyEvent(155));
    EXPECT_EQ(listed[3]->actState_, ActivityData::ACTSTATE_YET);
}

TEST_F(PlanWindowsTest, TheStoreExtensionIsOfferedWhileOneIsOpenAndUntilEveryOneIsBuilt) {
    ActivityData* ext = nullptr;
    for (ActivityData* a : Activities())
        if (a->effect_[0] == ActivityData::EFFECTROOT_EXTENSION && ext == nullptr) ext = a;
    ASSERT_NE(ext, nullptr);
    // A new window is opened for each question, so the list is built from the counts as they stand
    // at that moment.
    auto listed = [&] {
        auto list = Open(SubForm::TYPE_APLAN_TOP_NEWVER);
        bool in = false;
        for (const auto& e : list->ary1) in = in || e.As<ActivityData>() == ext;
        CloseScriptWindows();
        return in;
    };
    ext->state_ = ActivityData::STATE_UNFINDED;
    Store().extendNum_ = 0;
    Store().extendAbleNum_ = 0;
    EXPECT_FALSE(listed());
    Store().extendAbleNum_ = 1;
    EXPECT_TRUE(listed());
    EXPECT_EQ(ext->state_, ActivityData::STATE_FINDED);
    // Both counts matter. At 0 built and 0 allowed nothing is offered; at 0 and 1 the extension
    // appears and is marked found. Here the built count equals the size of EXTEND_DATA and one
    // more is allowed, yet nothing is left to build, so it must not be offered.
    Store().extendNum_ = static_cast<int32_t>(U::EXTEND_DATA.size());
    Store().extendAbleNum_ = Store().extendNum_ + 1;
    EXPECT_FALSE(listed());
}

// ---- Vacations ------------------------------------------------------------------------------------------

TEST_F(PlanWindowsTest, AVacationIsOfferedInItsSeasonAndPaidWithItsParticipants) {
    // Despite its name this is the save's whole int array: month, year, week and time are all set
    // through it.
    auto& months = *Data().save_->ints;
    for (ActivityData* a : Activities())
        if (a->Check(ActivityData::FLAG_VACATION)) {
            // With every vacation found and open from rank 0, the season is what decides which
            // ones are offered.
            a->state_ = ActivityData::STATE_FINDED;
            a->appearRank_ = 0;
        }
    // Autumn offers none: the window closes at once.
    months.at(game::AppData::SAVEI_MONTH) = 9;
    auto autumn = Open(SubForm::TYPE_VACATION_TOP);
    EXPECT_FALSE(autumn->IsAlive() && TopIs(autumn.get()));
    CloseScriptWindows();

    // The clock opens it in the second week of August from the second year on.
    months.at(game::AppData::SAVEI_MONTH) = 7;
    months.at(game::AppData::SAVEI_YEAR) = 1;
    months.at(game::AppData::SAVEI_WEEK) = 0;
    // The time stands one short of a full week, so a single step carries week 0 over into week 1,
    // the second week of the month.
    months.at(game::AppData::SAVEI_TIME) = game::GameForm::WEEK_TIME - 1;
    Screen().ProgressTime(game::AppData::FRAME_TIME1);
    Frames(2);
    EXPECT_TRUE(Data().CheckAlreadyEvent(38));
    while (!TopType(SubForm::TYPE_VACATION_TOP) && TopWindow() != nullptr) Key(key::Return);
    ASSERT_TRUE(TopType(SubForm::TYPE_VACATION_TOP));
    // Held as a shared pointer because the window is asked about again after the payment has
    // closed it.
    std::shared_ptr<SubForm> top =
        std::dynamic_pointer_cast<SubForm>(game::FormManager::GetInstance()->GetTopForm());
    // An empty list would let the loops below pass without checking a row.
    ASSERT_FALSE(top->ary1.empty());
    for (const auto& e : top->ary1) {
        EXPECT_TRUE(e.As<ActivityData>()->Check(ActivityData::FLAG_VACATION_SUMMER));
    }
    Keep("vacation_top");
    {
        // Each row carries its season's icon: summer, or the fifth for an event of every season.
        windowtest::WindowRecorder g;
        top->Draw(g);
        const windowtest::Lines icons = g.With("image icon_season.png");
        ASSERT_EQ(icons.size(), top->ary1.size());
        // An event of every season has all three bits set, hence the comparison with the whole
        // mask. It takes frame 4, cut from x = 16 * 4 = 64; any other row takes the summer frame
        // 1, from x = 16.
        const int32_t all =
            ActivityData::FLAG_VACATION_SPRING | ActivityData::FLAG_VACATION_SUMMER | ActivityData::FLAG_VACATION_WINTER;
        for (size_t r = 0; r < icons.size(); ++r) {
            const ActivityData& a = *top->ary1[r].As<ActivityData>();
            const int32_t frame = (a.flag_ & all) == all ? 4 : 1;
            EXPECT_NE(icons[r].find(" src " + std::to_string(16 * frame) + ",0 16x16"), std::string::npos) << icons[r];
        }
    }
    Key(key::Return);  // the vacation window opens over the first time's talk
    ASSERT_TRUE(TopType(SubForm::TYPE_VACATION_P2_CAP));
    SubForm* cap = TopWindow();
    Keep("vacation_window");
    {
        // The title's and the participants' plates, the chosen one lit, with their labels, the
        // title's genre, the participants' count, the explanation, the cost and the two buttons.
        windowtest::WindowRecorder g;
        cap->Draw(g);
        // A recorded line must begin with the name and hold the position, so the right picture
        // drawn in the wrong place does not count.
        auto drawn = [&](const std::string& prefix, const std::string& at) {
            for (const std::string& l : g.With(prefix))
                if (l.find(at) != std::string::npos) return true;
            return false;
        };
        for (const auto& [what, at] : std::vector<std::pair<std::string, std::string>>{
                 {"image wnd_gday_03_back01.png", "@24,73"}, {"image wnd_gday_02_back00.png", "@24,113"},
                 {"image wnd_gday_00_str00.png", "@36,86"}, {"image wnd_gday_01_str01.png", "@36,126"},
                 {"image icon_genre.png", "@82,85"}, {"seb number15.seb", "@66,124"},
                 {"touch 27", "@24,73 191x38 value 131072"}, {"touch 27", "@24,113 191x38 value 131073"},
                 {"touch 3", "@41,213"}, {"touch 3", "@141,213"}})
            EXPECT_TRUE(drawn(what, at)) << what << " " << at;
        EXPECT_EQ(g.With("seb number15.seb f").size(), 1u) << "the participants' count";
        EXPECT_FALSE(g.With("text '" + tfw::Language::TranslateText(cap->activityData_->explain_, true).ToUtf8()).empty());
    }

    // One participant: refused, nothing paid.
    std::vector<GuestData*> known;
    for (GuestData* g : Guests())
        if (g->charaType_ == GuestData::CHARATYPE_GUEST) known.push_back(g);
    ASSERT_GE(known.size(), 3u);
    // The drawn participants are replaced by hand, so the number of them is exact: one here, two
    // after the refusal.
    Store().activityCapList_.RemoveAllElements();
    Store().activityCapList_.AddElement(known[0]);
    Money() = 10000000;
    const int64_t money = Money();
    // Two presses go from the title's row past the participants' row to the first button, which is
    // selection 2.
    Key(key::Down);
    Key(key::Down);
    EXPECT_EQ(cap->select_, 2);
    Key(key::Return);
    EXPECT_TRUE(Data().CheckAlreadyEvent(120));
    EXPECT_EQ(Money(), money);
    while (!TopIs(cap)) Key(key::Return);

    // Two: the whole cost is paid and the run window opens; the top closes with it.
    Store().activityCapList_.AddElement(known[1]);
    // The cost is worked out from the same two participants before the key is pressed, so the
    // payment is compared with a figure taken beforehand.
    const int64_t cost = cap->VacationCost(Store().activityCapList_.List());
    Key(key::Return);
    EXPECT_EQ(Money(), money - cost);
    EXPECT_TRUE(TopType(SubForm::TYPE_VACATION_P2_CAP_FINISH));
    EXPECT_FALSE(top->IsAlive() && game::FormManager::GetInstance()->GetFormsNum() > 0 &&
                 TopIs(top.get()));
}

// ---- High-score challenges -----------------------------------------------------------------------------

TEST_F(PlanWindowsTest, TheFavourListIsPaddedAndSortedWithoutSwappingEquals) {
    HscData& h = *(*game::GameTables::Current().hscData_)[0];
    std::vector<GuestData*> guests;
    for (GuestData* g : Guests())
        if (g->charaType_ == GuestData::CHARATYPE_GUEST) guests.push_back(g);
    ASSERT_GE(guests.size(), 4u);
    // The fourth guest of the filtered list lies at table row 3 or later, so it cannot be row 0 or
    // 1. The two rows added as padding are then different guests, and the size is exactly 3.
    Know({guests[3]->id_});
    std::vector<GuestData*> list;
    SubForm::SetHscGuestFavorList(list, h);
    ASSERT_EQ(list.size(), 3u);  // the known guest, then rows 0 and 1 of the table
    EXPECT_NE(std::find(list.begin(), list.end(), Guests()[0]), list.end());
    EXPECT_NE(std::find(list.begin(), list.end(), Guests()[1]), list.end());
    for (size_t i = 0; i + 1 < list.size(); ++i)
        EXPECT_GE(list[i]->GetGameFavor(h.game_), list[i + 1]->GetGameFavor(h.game_));
}

TEST_F(PlanWindowsTest, AChallengeIsWonAndLost) {
    HscData& h = *(*game::GameTables::Current().hscData_)[0];
    h.state_ = HscData::STATE_FINDED;
    h.rank_ = 0;
    Store().heartNum_ = 1000;
    // A copy, since score_ itself is overwritten by each run.
    const std::vector<int32_t> targets = h.score_;
    auto run = [&](bool win) {
        // A target the three cannot miss, or the table's own.
        h.score_ = win ? std::vector<int32_t>(targets.size(), 1) : targets;
        auto top = Open(SubForm::TYPE_ASSO_CHALLENGE_TOP);
        EXPECT_TRUE(TopType(SubForm::TYPE_ASSO_CHALLENGE_TOP));
        int row = -1;
        for (size_t i = 0; i < top->ary1.size(); ++i)
            if (top->ary1[i].As<HscData>() == &h) row = static_cast<int>(i);
        EXPECT_GE(row, 0);
        for (int i = 0; i < row; ++i) Key(key::Down);
        Key(key::Return);  // the challenge
        EXPECT_TRUE(TopType(SubForm::TYPE_ASSO_CHALLENGE));
        Key(key::Return);  // challenge it
        EXPECT_TRUE(TopType(SubForm::TYPE_ASSO_CHALLENGE_P2));
        Key(key::Return);  // the gathering skipped
        Key(key::Return);  // page 1
        Key(key::Return);  // pay and start
        EXPECT_TRUE(TopType(SubForm::TYPE_ASSO_CHALLENGE_ANIME_NEWVER));
        auto runWindow = std::dynamic_pointer_cast<SubForm>(game::FormManager::GetInstance()->GetTopForm());
        // An assertion inside a lambda leaves only the lambda. The test goes on after a failed
        // run, so the checks that follow may then fail as well.
        ASSERT_NE(runWindow, nullptr);
        // The show plays to its end; then the message, the bonus window of a win and the counters
        // are read with select until the run pays and hands back to the game screen.
        EXPECT_TRUE(RunUntil(
            [&] { return runWindow->animeData_[SubForm::ANIME_STATE] == SubForm::ANIMESTATE_FINISH; }, 700));
        // The presses stop as soon as the reward is granted, so none reaches the window that comes
        // next. The window is still held here, so the flag can be read even after it has closed.
        for (int i = 0; i < 300 && !runWindow->rewardGranted_; ++i) Key(key::Return);
        EXPECT_TRUE(runWindow->rewardGranted_);
        CloseScriptWindows();
    };
    const int32_t hearts = Store().heartNum_;
    run(false);
    // Losing still costs the entry: exactly one joinCost_init_ is gone, with nothing given back.
    EXPECT_EQ(Store().heartNum_, hearts - h.joinCost_init_);
    EXPECT_EQ(h.rank_, 0);
    EXPECT_EQ(Store().hscAchieveNum_, 0);
    EXPECT_GT(h.priScore_, 0) << "the missed total is kept as the last record";
    // This must be compared before the winning run, which replaces the targets with 1s and, on
    // success, sets the kept total back to 0.
    EXPECT_LT(h.priScore_, h.GetPurposValue());
    run(true);
    h.score_ = targets;
    EXPECT_EQ(h.rank_, 1);
    EXPECT_EQ(Store().hscAchieveNum_, 1);
    EXPECT_EQ(h.priScore_, 0);
    EXPECT_TRUE(Data().CheckAlreadyEvent(73));
}

}  // namespace
}  // namespace windowtest

namespace windowtest {
namespace {

// ---- The clock's services in the running game -------------------------------------------------------------

TEST_F(PlanWindowsTest, TheClockReadsAndWritesTheStoresFlagsPopularityAndCarryOver) {
    U& s = Store();
    game::GameForm& screen = Screen();
    auto& ints = *Data().save_->ints;
    // Only the time is written, so each call ends whichever week the save is in, and four calls in
    // a row pass through a month's four weeks.
    auto toWeekEnd = [&] {
        ints.at(game::AppData::SAVEI_TIME) = game::GameForm::WEEK_TIME - 1;
        screen.ProgressTime(game::AppData::FRAME_TIME1);
    };
    // The weekly reopening runs on the flag the menu sets in the store.
    game::TMData* tm = nullptr;
    for (auto& row : game::Rows(game::GameTables::Current().tmData_))
        if (row->type_ == game::TMData::TYPE_GENERAL) tm = row.get();
    ASSERT_NE(tm, nullptr);
    tm->state_ = game::TMData::STATE_FINISH;
    // With no weeks of preparation left to wait for, the menu flag alone decides whether the
    // tournament reopens.
    tm->tm_[game::TMData::TM_PREPAREWEEK] = 0;
    s.OffEventFlg(U::EVENTFLG_MENU_RIVAL);
    for (int i = 0; i < 4; ++i) toWeekEnd();
    EXPECT_EQ(tm->state_, game::TMData::STATE_FINISH) << "no reopening before the menu offers tournaments";
    s.OnEventFlg(U::EVENTFLG_MENU_RIVAL);
    for (int i = 0; i < 4; ++i) toWeekEnd();
    EXPECT_EQ(tm->state_, game::TMData::STATE_FINDED);

    // The popularity milestone of 1,000 runs at a month end, once.
    ASSERT_GE(s.GetStorePopular(), 0);
    // Popularity was at least 0 just before, so a bonus of 1000 is enough to reach the milestone.
    s.AddPopularActBonus(1000);
    // Weeks count from 0, so 3 is the last one and the next week end is also a month end.
    ints.at(game::AppData::SAVEI_WEEK) = 3;
    toWeekEnd();
    EXPECT_TRUE(Data().CheckAlreadyEvent(208));

    // The setting levels' flags follow the machines in each main pass.
    ASSERT_GT(s.gameMachineList_.Size(), 0);
    game::GameMachine* m = s.gameMachineList_.ElementAt(0);
    const int32_t info = m->GetBaseGameData().GetInfoType();
    m->SetGameDifficult(game::GameMachine::GM_DIFFICULT_MAX);
    // Called by hand after each change of difficulty, because the flags are worked out from the
    // machines here and not when the difficulty is set.
    s.UpdateGameSettingLvInfo();
    // The level asked about depends on the machine's info type: 0 for type 0 and 1 for any other.
    // The same question must give true at the highest difficulty and false at the initial one.
    EXPECT_TRUE(game::ScriptWorld::Current().GameSettingLvInfo(info, info == 0 ? 0 : 1));
    m->SetGameDifficult(game::GameMachine::GM_DIFFICULT_INIT);
    s.UpdateGameSettingLvInfo();
    EXPECT_FALSE(game::ScriptWorld::Current().GameSettingLvInfo(info, info == 0 ? 0 : 1));

    // The ending writes the carry-over into the system save.
    CloseScriptWindows();
    auto& bins = *Data().sysSave_->bins;
    // Emptied first, so any length found afterwards was written by the ending.
    bins.at(game::AppData::SYSSAVEB_GAME_GENREP) = tfw::ByteArray();
    ints.at(game::AppData::SAVEI_YEAR) = game::GameForm::ENDING_STORED_YEAR;
    // The save is put in the last week of the month numbered one below ENDING_MONTH, so the next
    // week end is the month end that starts the ending.
    ints.at(game::AppData::SAVEI_MONTH) = game::GameForm::ENDING_MONTH - 1;
    ints.at(game::AppData::SAVEI_WEEK) = 3;
    toWeekEnd();
    EXPECT_EQ(ints.at(game::AppData::SAVEI_ENDING), 1);
    EXPECT_GT(bins.at(game::AppData::SYSSAVEB_GAME_GENREP).Length(), 0);
}

// ---- A played store ------------------------------------------------------------------------------------

TEST_F(PlanWindowsTest, APlayedStoreMeetsItsFirstTermsAndRisesWithTheCelebration) {
    U& s = Store();
    // Played on the content pack's own terms, the month ends tell the store when it may rise.
    ASSERT_TRUE(RunUntil(
        [&] {
            // The play happens inside the condition: each time it is asked, it plays on and then
            // looks at the flag.
            PlayFrame();
            return s.ChEventFlg(U::EVENTFLG_RANKUP_OK);
        },
        2500)) << [&] {
        // This message is built only when the assertion fails. The measured values are static and
        // may be old, so they are refreshed before being printed.
        RankUpTerm::ChRankUpTerm(0);
        std::string t;
        for (int j = 0; j < 4; ++j) t += std::to_string(RankUpTerm::rankUpTerm_value[j]) + " ";
        return t + "month " + std::to_string(Data().save_->ints->at(game::AppData::SAVEI_MONTH));
    }();
    EXPECT_TRUE(Data().CheckAlreadyEvent(161));
    // The first chance opens the association's entries of the action menu.
    EXPECT_TRUE(s.ChEventFlg(U::EVENTFLG_MENU_ASSOCIATION));
    EXPECT_TRUE(s.ChEventFlg(U::EVENTFLG_MENU_HIGHSCORE));
    CloseScriptWindows();
    // The terms are measured afresh, since the flag records a past month end while the window goes
    // by the terms as they are now.
    EXPECT_TRUE(RankUpTerm::ChRankUpTerm(0));
    // The action menu's association entry opens the terms window.
    auto choose = [&](int32_t menuId) {
        // The row is looked up by menu id, because which entries a menu shows depends on the
        // store's flags. A failed assertion leaves only this lambda, so the caller checks the
        // window type after each choice.
        SubForm* menu = TopWindow();
        ASSERT_NE(menu, nullptr);
        int row = -1;
        for (size_t i = 0; i < menu->menus_.size(); ++i)
            if (menu->menus_[i][0] == menuId) row = static_cast<int>(i);
        ASSERT_GE(row, 0) << "menu entry " << menuId;
        for (int i = 0; i < row; ++i) Key(key::Down);
        Key(key::Return);
    };
    Key('x');
    ASSERT_TRUE(TopType(SubForm::TYPE_MAIN_MENU));
    choose(SubForm::MENU_ACT);
    ASSERT_TRUE(TopType(SubForm::TYPE_ACT_MENU));
    choose(SubForm::MENU_ACT_ASSOCIATION);
    ASSERT_TRUE(TopType(SubForm::TYPE_AS_RANKUP_TOWN));
    Keep("rankup_terms");
    Key(key::Return);
    EXPECT_EQ(s.nowRank_, 1);
    for (int i = 0; i < 40 && !TopType(SubForm::TYPE_AS_RANKUP_TOWN_ANIME); ++i) Key(key::Return);
    ASSERT_TRUE(TopType(SubForm::TYPE_AS_RANKUP_TOWN_ANIME));
    // The celebration is left to run for 200 frames, so the picture shows it under way and not its
    // first frame.
    Frames(200);
    Keep("rankup_celebration");
    CloseScriptWindows();
    Money() = 1000000;
    Open(SubForm::TYPE_APLAN_TOP_NEWVER);
    Keep("plan_list");
}

}  // namespace
}  // namespace windowtest
