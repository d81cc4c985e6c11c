// The game screen's frame: passes by state and speed, windows ending the frame, the match hook,
// scripted and delayed events, states and their soft labels, the chase glide.

#include "GameFormFixture.h"
#include "gamedata/EventData.h"
#include "shell/ScriptWindows.h"
#include "shell/SubFormBase.h"
#include "store/DelayEvent.h"

namespace gameformtest {
namespace {

using Fixture = GameFormFixture;

// Speed 1 doubles the passes in the main state alone; the build, user, chase and extension states
// tried here stay at one pass whatever the saved speed says.
TEST_F(Fixture, PassesPerFrameByStateAndSpeed) {
    struct Case {
        int32_t state, speed, passes;
    };
    const Case cases[] = {{GameForm::STATE_MAIN, 0, 1},        {GameForm::STATE_MAIN, 1, 2},
                          {GameForm::STATE_BUILD, 1, 1},       {GameForm::STATE_USER, 1, 1},
                          {GameForm::STATE_CHASE_CHARA, 1, 1}, {GameForm::STATE_EXTENSION, 1, 1}};
    for (const Case& c : cases) {
        form_->state_ = c.state;
        Ints().at(AppData::SAVEI_GAME_SPEED) = c.speed;
        EXPECT_EQ(form_->PassesPerFrame(), c.passes) << c.state << "/" << c.speed;
    }
    // The clock runs only in the main state, 27 units a pass.
    form_->state_ = GameForm::STATE_MAIN;
    Frames(3);
    // The last case left the speed at 1, so three frames make six passes: 6 * 27 = 162 units.
    EXPECT_EQ(Clock()[3], 6 * 27);
    form_->ChangeState(GameForm::STATE_BUILD);
    Frames(3);
    // Three frames in build mode add nothing, so the clock still reads 162.
    EXPECT_EQ(Clock()[3], 6 * 27);
}

TEST_F(Fixture, AWindowPushedInThePassEndsTheFramesPasses) {
    Ints().at(AppData::SAVEI_GAME_SPEED) = 1;
    services_.softKeys = {AppData::SOFT_MENU};
    const int32_t before = form_->stateCnt_;
    Frames(1);
    EXPECT_EQ(form_->stateCnt_, before + 1);  // the second pass did not run
    ASSERT_EQ(services_.Types(), std::vector<int32_t>{GameForm::TYPE_MAIN_MENU});
    EXPECT_EQ(services_.windows[0].y, 25);
    EXPECT_EQ(Clock()[3], 0);  // the pass ended before the clock
    // The save key opens the save window the same way.
    services_.softKeys = {AppData::SOFT_SAVE};
    Frames(1);
    // The menu window recorded earlier stays in the list, so the new one is looked for at the
    // back.
    EXPECT_EQ(services_.Types().back(), GameForm::TYPE_SAVE);
}

TEST_F(Fixture, WhileAMatchRunsNothingElseMovesAndTheMenuKeyStopsIt) {
    services_.matchSteps = 5;
    Frames(3);
    EXPECT_EQ(Clock()[3], 0);
    EXPECT_FALSE(services_.matchStopped);
    services_.softKeys = {AppData::SOFT_MENU};
    Frames(1);
    EXPECT_TRUE(services_.matchStopped);
    EXPECT_TRUE(services_.windows.empty());  // the menu did not open
    Frames(1);
    // The menu key was spent on stopping the match, so this frame's single pass runs through to
    // the clock and adds its 27 units.
    EXPECT_EQ(Clock()[3], 27);
}

/// The game's event rows and a sink keeping the windows their scripts open.
class EventFixture : public Fixture {
protected:
    class Windows : public game::ScriptWindows {
    public:
        // The id is noted before `push` is looked at, so a talk counts as started even when no
        // window comes of it. A null return leaves the form stack as it was, which lets a test
        // tell an event with a window from one without.
        std::shared_ptr<game::SubFormBase> Open(const game::ScriptWindow& w) override {
            talks.push_back(w.id);
            if (!push) return nullptr;
            auto form = std::make_shared<game::SubFormBase>(w.type);
            game::FormManager::GetInstance()->Push(form);
            return form;
        }
        std::vector<int32_t> talks;
        bool push = false;  ///< windows go on the form stack
    };
    void SetUp() override {
        Fixture::SetUp();
        // The scripts below name talk ids up to 9, so ten entries are needed for ids 0 to 9.
        for (int32_t i = 0; i < 10; ++i) AppData::talks_.push_back(tfw::String(u"talk"));
        before_ = game::ScriptWindows::Install(&windows_);
    }
    void TearDown() override {
        // The earlier sink goes back in first, because `windows_` is a member of this fixture and
        // the installed pointer must not outlive it.
        game::ScriptWindows::Install(before_);
        Fixture::TearDown();
    }
    /// Event `id` with terms and actions in the table's text form.
    static void Event(int32_t id, const char16_t* terms, const char16_t* exec) {
        auto& rows = AppData::GetInstance()->eventData_;
        // The table only grows. Ids skipped on the way hold null rows: event 5 put into an empty
        // table gives six slots, the first five null.
        if (rows.size() <= static_cast<size_t>(id)) rows.resize(static_cast<size_t>(id) + 1);
        auto row = std::make_unique<game::EventData>();
        row->id_ = id;
        row->termsScript_ = game::EventData::ReadScript(tfw::String(terms));
        row->execsScript_ = game::EventData::ReadScript(tfw::String(exec));
        rows[static_cast<size_t>(id)] = std::move(row);
    }
    Windows windows_;
    game::ScriptWindows* before_ = nullptr;
};

TEST_F(EventFixture, ScriptedEventsStartOneAPassInTableOrderOnceAndDelayedOnesCountDown) {
    // Event 3 never holds, 5 and 9 hold from the start: talk 5, then talk 9, each once.
    Event(3, u"0,0", u"2,3");
    Event(5, u"0,1,0", u"2,5");
    Event(9, u"0,1,0", u"2,9");
    Frames(4);
    EXPECT_EQ(windows_.talks, (std::vector<int32_t>{5, 9}));
    // Of the four passes, the first ends at event 5 and the second at event 9; only the last two
    // reach the clock, giving 54.
    EXPECT_EQ(Clock()[3], 2 * 27);  // two passes ended at their event
    EXPECT_TRUE(AppData::GetInstance()->CheckAlreadyEvent(5));
    EXPECT_FALSE(AppData::GetInstance()->CheckAlreadyEvent(3));

    auto& delays = AppData::GetInstance()->delayEvents_;
    game::DelayEvent a, b;
    a.wait_ = 2;
    a.rideChara_ = 7;
    b.wait_ = 5;
    delays = {a, b};
    Frames(1);  // a: 1, b: 4
    EXPECT_EQ(delays.size(), 2u);
    Frames(1);  // a runs; b keeps its counter
    ASSERT_EQ(delays.size(), 1u);
    EXPECT_EQ(delays[0].wait_, 4);
    // Running `a` is what copies its `rideChara_` of 7 into the saved values.
    EXPECT_EQ(Ints().at(AppData::SAVEI_RIDE_TALK_CHARA), 7);
}

TEST_F(EventFixture, AnEventsWindowEndsTheFramesPassesAndAnEventWithoutOneOnlyItsPass) {
    Ints().at(AppData::SAVEI_GAME_SPEED) = 1;
    for (bool push : {true, false}) {
        windows_.push = push;
        Event(5, u"0,1,0", u"2,5");
        // Event 5 has already run when the second round starts, so its count is zeroed to let it
        // start again. Six entries are the fewest that reach index 5.
        AppData::GetInstance()->eventNum_.assign(6, 0);
        const int32_t before = form_->stateCnt_;
        Frames(1);
        // A window on the form stack stops the frame after one of its two passes. Without a window
        // just the pass with the event is cut short, and the second still counts, giving 2.
        EXPECT_EQ(form_->stateCnt_, before + (push ? 1 : 2)) << push;
    }
}

TEST_F(EventFixture, NegativeMoneyStartsItsEventOnceAndThePassGoesOn) {
    // The terms "0,0" never hold, as with event 3 above, so the table scan can't start this event;
    // the negative money must do it.
    Event(GameForm::EVENT_MINUS_MONEY, u"0,0", u"2,4");
    AppData::GetInstance()->save_->lngs->at(AppData::SAVEL_MONEY) = -1;
    Frames(3);
    EXPECT_EQ(windows_.talks, std::vector<int32_t>{4});
    // All three passes reach the clock, including the one that started the event, unlike the
    // scripted events that end their pass.
    EXPECT_EQ(Clock()[3], 3 * 27);
}

TEST_F(Fixture, BuildModeRedrawsOnEntryAndTheBackKeyLeavesIt) {
    // Cleared first, so that a true value afterwards can come only from the state change.
    form_->isUpdateStaticRender = false;
    form_->ChangeState(GameForm::STATE_BUILD);
    EXPECT_TRUE(form_->isUpdateStaticRender);
    services_.softKeys = {AppData::SOFT_MODORU};
    Frames(1);
    EXPECT_EQ(form_->state_, GameForm::STATE_MAIN);
    EXPECT_EQ(form_->stateCnt_, 0);
    EXPECT_EQ(form_->ToString().ToUtf8(), "GameForm:0,-1,0");
}

TEST_F(Fixture, SelectOnAnEmptyBuildAreaCellOpensTheBuildWindowElsewhereNothing) {
    BindMap();
    game::Camera::camera_address = {3, 2};  // build floor
    services_.selects = 1;
    form_->_update();  // the pass alone: the frame's camera step would move the cursor cell
    ASSERT_EQ(services_.Types(), std::vector<int32_t>{GameForm::TYPE_BUILD});
    EXPECT_EQ(services_.windows[0].x, -27);
    game::Camera::camera_address = {1, 1};  // plain floor
    services_.selects = 1;
    form_->_update();
    // The count stays at the one build window opened before, so the plain floor added none.
    EXPECT_EQ(services_.windows.size(), 1u);
    game::Camera::camera_address = {40, 40};  // no cell: the pass ends quietly
    services_.selects = 1;
    const int32_t time = Clock()[3];
    form_->_update();
    // An unchanged clock shows that the pass returned before its clock step.
    EXPECT_EQ(Clock()[3], time);
}

TEST_F(Fixture, AChaseWhoseTargetIsGoneReturnsToTheMainState) {
    // No target is set before the chase begins, so its first pass finds none and falls back.
    form_->ChangeState(GameForm::STATE_CHASE_CHARA);
    Frames(1);
    EXPECT_EQ(form_->state_, GameForm::STATE_MAIN);
    form_->ChangeState(GameForm::STATE_CHASE_TENANT);
    Frames(1);
    EXPECT_EQ(form_->state_, GameForm::STATE_MAIN);
}

TEST_F(Fixture, TheCommandQueueRunsEventsWaitsAndSkipsScenes) {
    form_->AddCommandScene(1);
    form_->AddCommandEvent(12);
    form_->AddCommandWait(30);
    form_->AddCommandSpecial({4, 5});
    // One call passes over the scene entry and goes on to run the event behind it; the wait is
    // left for the next call.
    form_->Script();
    EXPECT_EQ(services_.events, std::vector<int32_t>{12});
    form_->Script();
    ASSERT_EQ(services_.Types(), std::vector<int32_t>{GameForm::TYPE_WAIT});
    EXPECT_EQ(services_.windows[0].value1, 30);
    ASSERT_NE(form_->GetFirstScript(), nullptr);
    // A queued command is stored as its code followed by its arguments, and the special one stays
    // at the front until the next call drops it.
    EXPECT_EQ(*form_->GetFirstScript(), (std::vector<int32_t>{GameForm::SCR_SPECIAL, 4, 5}));
    form_->Script();
    EXPECT_EQ(form_->GetFirstScript(), nullptr);
}

TEST_F(Fixture, PopupsAndEffectsDoNotSurviveALoadOrAStart) {
    form_->popups_.AddPopupMessage(UserData::PUPID_KEEPCOST, tfw::String(u"1"));
    form_->OnGameLoaded();
    EXPECT_TRUE(form_->popups_.popupMessages_.empty());
    // Queued again because the load has just emptied the list, and `Init` needs something to
    // clear.
    form_->popups_.AddPopupMessage(UserData::PUPID_KEEPCOST, tfw::String(u"1"));
    form_->Init();
    EXPECT_TRUE(form_->popups_.popupMessages_.empty());
}

TEST(GameFormLifeTest, AScreenThatGoesAwayLeavesTheCameraUnbound) {
    game::Camera::DestroyInstance();
    {
        // The inner scope destroys the screen while the camera singleton lives on. Without the
        // unbinding, the camera would keep a pointer to a dead host.
        game::GameForm screen;
        game::Camera::GetInstance().Bind(nullptr, nullptr, &screen);
    }
    EXPECT_EQ(game::Camera::GetInstance().BoundHost(), nullptr);
    game::Camera::DestroyInstance();
}

}  // namespace
}  // namespace gameformtest
