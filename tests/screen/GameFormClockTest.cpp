// The game clock: weeks, months and years roll at their times; the autosave holds the clock
// before the month end, round-trips, and a failing one restores the clock and is reported once;
// the month's upkeep and its popups; the ending; activity level-up announcements.

#include "GameFormFixture.h"
#include "gamedata/EventData.h"
#include "gamedata/ActivityData.h"

namespace gameformtest {
namespace {

using Fixture = GameFormFixture;
// A week is 10800 units of time and each pass adds 27, which makes 400 passes.
constexpr int32_t kWeekPasses = 10800 / 27;

TEST_F(Fixture, WeeksMonthsAndYearsRollAtTheirTimes) {
    Frames(kWeekPasses - 1);
    // Year, month, week and time, the first three counted from 0, so month 3 is April. After 399
    // passes the time is 399 * 27 = 10773, one pass short of the week's end.
    EXPECT_EQ(Clock(), (std::array<int32_t, 4>{0, 3, 0, 10800 - 27}));
    // Any value but 0 will do; it shows that the roll of the week resets the counter.
    form_->weekDrawCnt = 7;
    Frames(1);
    EXPECT_EQ(Clock(), (std::array<int32_t, 4>{0, 3, 1, 0}));
    EXPECT_EQ(form_->weekDrawCnt, 0);
    EXPECT_TRUE(form_->isUpdateStaticRender);
    // Weeks 1, 2 and 3 run out, and the fourth roll of the month carries into month 4, week 0.
    Frames(3 * kWeekPasses);
    EXPECT_EQ(Clock(), (std::array<int32_t, 4>{0, 4, 0, 0}));
    EXPECT_EQ(UserData::GetInstance()->monthCnt_, 0);
    // Year end: the store's yearly records are reset.
    SetClock(0, 11, 3, 10800 - 27);
    // Put into the records just before the last pass of December, so the year's roll has something
    // to clear.
    UserData::GetInstance()->records_[5][0] = {10, 20};
    Frames(1);
    EXPECT_EQ(Clock(), (std::array<int32_t, 4>{1, 0, 0, 0}));
    EXPECT_EQ(UserData::GetInstance()->records_[5][0], (std::array<int32_t, 2>{0, 0}));
}

TEST_F(Fixture, TheAutosaveHoldsTheClockBeforeTheMonthEndAndALoadRunsItInItsFirstPass) {
    // Two passes before the month end. The first brings the time to 10773 and must not save; the
    // second saves and then rolls the month.
    SetClock(0, 3, 3, 10800 - 54);
    Frames(1);
    EXPECT_TRUE(writer_.saves.empty());
    Frames(1);
    ASSERT_EQ(writer_.saves.size(), 1u);
    // Kept apart from the writer's list, which gets a second save further down.
    const tfw::Property saved = writer_.saves[0];
    EXPECT_EQ(saved.ints->at(AppData::SAVEI_WEEK), 3);
    // The stored time is still 10773 in week 3, although the running clock has already moved on.
    // This is what lets a loaded game run the month end itself instead of losing its upkeep.
    EXPECT_EQ(saved.ints->at(AppData::SAVEI_TIME), 10800 - 27);
    EXPECT_EQ(Clock(), (std::array<int32_t, 4>{0, 4, 0, 0}));
    // The month end ran after the save: the upkeep popup is there.
    EXPECT_TRUE(form_->popups_.ChExistPopup(UserData::PUPID_KEEPCOST));

    // Through the bytes and back: a game loaded from it runs the month end at once.
    tfw::Property loaded;
    loaded.Load(saved.ToByteArray());
    EXPECT_EQ(*loaded.ints, *saved.ints);
    EXPECT_EQ(*loaded.lngs, *saved.lngs);
    AppData::GetInstance()->save_ = loaded;
    form_->OnGameLoaded();
    // Loading drops the popup left from the first run, so the one found after the next pass must
    // come from the replayed month end.
    EXPECT_FALSE(form_->popups_.ChExistPopup(UserData::PUPID_KEEPCOST));
    Frames(1);
    EXPECT_EQ(Clock(), (std::array<int32_t, 4>{0, 4, 0, 0}));
    EXPECT_EQ(writer_.saves.size(), 2u);  // the same pass saves again before its month end
    EXPECT_TRUE(form_->popups_.ChExistPopup(UserData::PUPID_KEEPCOST));
}

TEST_F(Fixture, AFailingAutosaveRestoresTheClockIsReportedOnceAndTheMonthEndGoesOn) {
    // The next two saves fail and the third one works, which spans the three month ends below.
    writer_.failures = 2;
    SetClock(0, 3, 3, 10800 - 27);
    Frames(1);
    // The failed save put the clock back, yet the same pass still rolled it into the next month
    // and booked the upkeep.
    EXPECT_EQ(Clock(), (std::array<int32_t, 4>{0, 4, 0, 0}));
    EXPECT_TRUE(form_->popups_.ChExistPopup(UserData::PUPID_KEEPCOST));
    EXPECT_EQ(services_.failures.size(), 1u);
    Frames(kWeekPasses);  // no retry in the following passes
    EXPECT_EQ(Clock()[2], 1);
    EXPECT_EQ(services_.failures.size(), 1u);
    // The next month fails again: still one report until a save succeeds.
    SetClock(0, 4, 3, 10800 - 27);
    Frames(1);
    EXPECT_EQ(services_.failures.size(), 1u);
    SetClock(0, 5, 3, 10800 - 27);
    Frames(1);
    // Only the third month's save reached the list; the two failed ones left nothing in it.
    EXPECT_EQ(writer_.saves.size(), 1u);
}

TEST_F(Fixture, TheMonthsUpkeepIsBookedAndShownAndMoneyMayGoNegative) {
    auto* udat = UserData::GetInstance();
    udat->upKeep_ = {40000, 50000, 30000};
    SetClock(0, 3, 3, 10800 - 27);
    Frames(1);
    // The three upkeep amounts add up to 120000 against a starting 100000, so the balance ends at
    // -20000 rather than stopping at 0.
    EXPECT_EQ(Money(), 100000 - 120000);
    ASSERT_EQ(form_->popups_.popupMessages_.size(), 1u);  // no auto-stocked prizes: one popup
    EXPECT_EQ(form_->popups_.popupMessages_[0].ints[0], UserData::PUPID_KEEPCOST);
    EXPECT_NE(form_->popups_.popupMessages_[0].text.ToUtf8().find("120,000"), std::string::npos);
    // The next main pass reacts to the negative money with the game's event, once.
    auto& rows = AppData::GetInstance()->eventData_;
    // Events are looked up by their number, so the list is sized to make its last row the one for
    // this event. Only that row gets a script here.
    rows.resize(GameForm::EVENT_MINUS_MONEY + 1);
    rows.back() = std::make_unique<game::EventData>();
    rows.back()->execsScript_ = game::EventData::ReadScript(tfw::String(u"8,1"));
    // The second pass still finds the money below zero; a count of 1 shows that the event does not
    // repeat.
    Frames(2);
    EXPECT_EQ(AppData::GetInstance()->eventNum_.at(GameForm::EVENT_MINUS_MONEY), 1);
}

TEST_F(Fixture, TheEndingRunsOnceAtTheLastYearsAprilAndTheGameGoesOn) {
    SetClock(15, 2, 3, 10800 - 27);
    // The ending also writes to the system save, which is read below, so that save has to exist
    // first.
    AppData::GetInstance()->InitSystemSaveData();
    Frames(1);
    EXPECT_EQ(Clock(), (std::array<int32_t, 4>{15, 3, 0, 0}));
    // The event is counted instead of comparing the whole list, because other events can run at
    // the same month end.
    EXPECT_EQ(std::count(services_.events.begin(), services_.events.end(), GameForm::EVENT_ENDING), 1);
    EXPECT_EQ(services_.Types().front(), GameForm::TYPE_CLEARPOINT);
    EXPECT_EQ(Ints().at(AppData::SAVEI_ENDING), 1);
    EXPECT_EQ(AppData::GetInstance()->sysSave_->ints->at(AppData::SYSSAVEI_OPEN_HIGHSPEED), 1);
    // A full month later the clock has moved on and the count is still one, so the game continues
    // without showing the ending again.
    Frames(4 * kWeekPasses);
    EXPECT_EQ(Clock(), (std::array<int32_t, 4>{15, 4, 0, 0}));
    EXPECT_EQ(std::count(services_.events.begin(), services_.events.end(), GameForm::EVENT_ENDING), 1);
}

TEST_F(Fixture, WithNoMachineKindsTheAllFoundEventRunsAtTheFirstMonthEnd) {
    // 3500 lies above two of the marks and below the third, so the events for 1000 and 3000 both
    // run in one month end and the one for 5000 does not.
    services_.popular = 3500;
    SetClock(0, 3, 3, 10800 - 27);
    Frames(1);
    const auto& e = services_.events;
    // With no kinds in the game none is left to find, so the condition holds from the start.
    EXPECT_EQ(std::count(e.begin(), e.end(), GameForm::EVENT_FOUNDALL), 1);
    EXPECT_EQ(std::count(e.begin(), e.end(), GameForm::EVENT_POPULAR1000), 1);
    EXPECT_EQ(std::count(e.begin(), e.end(), GameForm::EVENT_POPULAR3000), 1);
    EXPECT_EQ(std::count(e.begin(), e.end(), GameForm::EVENT_POPULAR5000), 0);
}

TEST_F(Fixture, TheVacationCheckRunsAtTheStartOfWeekOneOfItsMonths) {
    // The last pass of week 0, so the single frame lands on the start of week 1.
    SetClock(1, 7, 0, 10800 - 27);  // shown August of year 2
    Frames(1);
    EXPECT_EQ(services_.events, std::vector<int32_t>{GameForm::EVENT_VACATION_AUG});
    EXPECT_EQ(services_.Types(), std::vector<int32_t>{GameForm::TYPE_VACATION_TOP});
    // Emptied so that the second part sees only what its own pass adds.
    services_.events.clear();
    SetClock(0, 7, 0, 10800 - 27);  // shown August of year 1: too early
    Frames(1);
    EXPECT_TRUE(services_.events.empty());
}

// Supplies a guest table for the level checks. A guest's group is the activity level that brings
// it and its place among the guests of that level. RunTo jumps straight to a time of the week,
// skipping the checks in between.
class LevelUpFixture : public GameFormFixture {
protected:
    void AddGuest(int32_t level, int32_t order) {
        auto g = std::make_unique<game::GuestData>();
        g->id_ = static_cast<int32_t>(guests_.size());
        g->appearActGroup_ = {level, order};
        guests_.push_back(std::move(g));
        game::GameTables::Current().guestData_ = &guests_;
    }
    void RunTo(int32_t time) {
        // Set one pass early, so that the frame that follows lands exactly on the wanted time.
        Ints().at(AppData::SAVEI_TIME) = time - 27;
        Frames(1);
    }
    game::RowList<game::GuestData> guests_;
};

TEST_F(LevelUpFixture, LevelsCrossedTogetherAreAnnouncedLowestFirstWithTheirGuestsInOrder) {
    // Guest 0 has level -1 and is not announced. Guests 1, 2 and 3 share level 5 with places 2, 0
    // and 1, so they must appear as 2, 3, 1 and not in table order.
    AddGuest(-1, 0);
    AddGuest(5, 2);
    AddGuest(5, 0);
    AddGuest(5, 1);
    auto& meter = UserData::GetInstance()->actMeter_;
    // Level 3 was the last one announced and the meter stands at 5, so levels 4 and 5 are both
    // due.
    meter[UserData::ACTM_LV_EVENTCH] = 3;
    meter[UserData::ACTM_LV] = 5;
    RunTo(3000);  // a multiple of 300 below 3240: no check
    EXPECT_TRUE(services_.windows.empty());
    // 5400 is 18 * 300 and above 3240, so this pass does the check.
    RunTo(5400);
    EXPECT_EQ(std::count(services_.events.begin(), services_.events.end(), GameForm::EVENT_GETGUEST_ACTLVUP), 2);
    ASSERT_EQ(services_.Types(),
              (std::vector<int32_t>{GameForm::TYPE_GETGUEST_CAP_FINISH, GameForm::TYPE_GETGUEST_CAP_FINISH,
                                    GameForm::TYPE_CHARA_INFO, GameForm::TYPE_CHARA_INFO, GameForm::TYPE_CHARA_INFO}));
    // Level 4 brings no guest here but still gets its window, ahead of the one for level 5; the
    // guests follow after both.
    EXPECT_EQ(services_.windows[0].value1, 4);
    EXPECT_EQ(services_.windows[1].value1, 5);
    EXPECT_EQ(services_.windows[2].guest, guests_[2].get());
    EXPECT_EQ(services_.windows[3].guest, guests_[3].get());
    EXPECT_EQ(services_.windows[4].guest, guests_[1].get());
    EXPECT_TRUE(services_.windows[4].confirm);
    // The announced level catches up with the meter, which keeps the next check from announcing
    // the same levels again.
    EXPECT_EQ(meter[UserData::ACTM_LV_EVENTCH], 5);
    EXPECT_EQ(std::count(services_.events.begin(), services_.events.end(), GameForm::EVENT_NEWS_NEW_GUEST), 1);
}

TEST_F(LevelUpFixture, ALevelWithoutGuestsGivesHeartsInstead) {
    // The only guest waits for level 7, so reaching level 2 brings nobody.
    AddGuest(7, 0);
    auto& meter = UserData::GetInstance()->actMeter_;
    meter[UserData::ACTM_LV] = 2;
    RunTo(8100);
    EXPECT_EQ(services_.events, std::vector<int32_t>{GameForm::EVENT_ACTIVITYLVUP_GUESTNONE});
    ASSERT_EQ(services_.Types(), std::vector<int32_t>{GameForm::TYPE_GET_OBJ_FROM_AWARD});
    // A single window with 100 hearts stands in for the guest windows, and the level still counts
    // as announced.
    EXPECT_EQ(services_.windows[0].getObjType, GameForm::ITEMGETTYPE_HEART);
    EXPECT_EQ(services_.windows[0].getObjValue, 100);
    EXPECT_EQ(meter[UserData::ACTM_LV_EVENTCH], 2);
    RunTo(8400);  // announced: nothing more
    EXPECT_EQ(services_.windows.size(), 1u);
}

}  // namespace
}  // namespace gameformtest

namespace gameformtest {
namespace {

// Supplies activities that are already being prepared. Add puts one in the table and returns it,
// and the form's passes then count its progress up to 400 before it takes effect.
class ActivityFixture : public GameFormFixture {
protected:
    game::ActivityData& Add(int32_t root) {
        auto a = std::make_unique<game::ActivityData>();
        a->id_ = static_cast<int32_t>(acts_.size());
        a->state_ = 1;
        a->actState_ = game::ActivityData::ACTSTATE_PRIPARE;
        // The state is written straight into the field above, so the change has to be noted by
        // hand.
        game::ActivityData::NoteActStateChange();
        a->pripareWeek_ = 1;  // 400 passes
        a->effect_ = {root, 0};
        acts_.push_back(std::move(a));
        game::GameTables::Current().activityData_ = &acts_;
        // The table holds its rows by pointer, so this reference stays good when a later Add makes
        // the table grow.
        return *acts_.back();
    }
    void TearDown() override {
        // The table is a member of this fixture, so the game must let go of it before the fixture
        // is destroyed.
        game::GameTables::Current().activityData_ = nullptr;
        GameFormFixture::TearDown();
    }
    game::RowList<game::ActivityData> acts_;
};

TEST_F(ActivityFixture, AnActivityFinishesInThePassItsProgressReachesAHundred) {
    game::ActivityData& act = Add(game::ActivityData::EFFECTROOT_POPULAR);
    Ints().at(AppData::SAVEI_GAME_SPEED) = 1;  // twice a frame
    // At two passes a frame, 199 frames make 398 passes. Back at normal speed, the next frame
    // reaches 399 of 400 and the one after it completes the preparation.
    Frames(199);
    EXPECT_EQ(act.actState_, game::ActivityData::ACTSTATE_PRIPARE);
    Ints().at(AppData::SAVEI_GAME_SPEED) = 0;
    Frames(1);
    EXPECT_EQ(act.actState_, game::ActivityData::ACTSTATE_PRIPARE);
    Frames(1);
    EXPECT_EQ(act.actState_, game::ActivityData::ACTSTATE_FINISH);
    EXPECT_TRUE(act.isAct_);
    EXPECT_EQ(services_.events, (std::vector<int32_t>{GameForm::EVENT_ACTIVITY_FINISH, GameForm::EVENT_ACTIVITY_FINISH_FIRST}));
    ASSERT_EQ(services_.Types(), std::vector<int32_t>{GameForm::TYPE_APLAN_TOP_FINISH});
    EXPECT_EQ(services_.windows[0].activity, &act);
    EXPECT_TRUE(services_.ChEventFlg(UserData::EVENTFLG_ACTIVITY_FINISH));
}

TEST_F(ActivityFixture, AnExtensionActivityStartsTheExtensionOnlyWhileRowsRemain) {
    // One pass short of the 400, so the next frame finishes it.
    Add(game::ActivityData::EFFECTROOT_EXTENSION).actStateCnt_ = 399;
    Frames(1);
    EXPECT_EQ(form_->state_, GameForm::STATE_EXTENSION);
    EXPECT_EQ(UserData::GetInstance()->extendNum_, 1);
    EXPECT_EQ(UserData::ch_extension_direct, 0);
    EXPECT_EQ(UserData::ch_extension_dis, 5);
    // The show plays its steps, then the screen is back in its main state.
    for (int i = 0; i < 400 && form_->state_ == GameForm::STATE_EXTENSION; ++i) Frames(1);
    EXPECT_EQ(form_->state_, GameForm::STATE_MAIN);
    // With five extensions done no row remains: the second activity still finishes, but the screen
    // stays in its main state.
    UserData::GetInstance()->extendNum_ = 5;
    Add(game::ActivityData::EFFECTROOT_EXTENSION).actStateCnt_ = 399;
    Frames(1);
    EXPECT_EQ(form_->state_, GameForm::STATE_MAIN);
    EXPECT_EQ(acts_[1]->actState_, game::ActivityData::ACTSTATE_FINISH);
}

}  // namespace
}  // namespace gameformtest
