/*
 * Drives the game state machine through its start, login, main and release paths and checks it
 * from two sides: its getters and the events it publishes. StateEvents records event names as they
 * arrive, and Take hands over those since the last call, so a test can compare one step at a time.
 * A login request is carried out inside SetGameState, while a main or role-creation request waits,
 * with the machine paused, until DoGameStateChange. The last test puts a fake connection into
 * Globals and steps the login routine by hand.
 */
#include "online/GameStatusManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ShellFixture.h"
#include "net/GSNetManager.h"
#include "online/INetConnection.h"

namespace onlinetest {
namespace {

using online::GameState;
using online::GameStatusManager;
using online::LoginStatus;

// Every event of the machine and the main state, in order.
class StateEvents {
public:
    // Handlers keep only the part after the colon, so "MainStatus:EnterMainView" is recorded as
    // "EnterMainView". They capture this, so the object must stay at its address while subscribed.
    void Subscribe() {
        for (const char* key : {"GameStatus:GameStateInvalid", "GameStatus:GameStateLogin", "GameStatus:GameStateMain",
                                "GameStatus:GameStateBattle", "MainStatus:EnterMainView", "MainStatus:LeaveMainView"}) {
            auto s = online::EventManager::Subscribe(key);
            const std::string name = key;
            s->Handler([this, name](online::Args&) { seen.push_back(name.substr(name.find(':') + 1)); });
            subscribers_.push_back(s);
        }
    }
    // The handlers write into seen through this, so they must be off the bus before the members
    // are destroyed. A destructor body runs before that happens.
    ~StateEvents() {
        for (auto& s : subscribers_)
            s->Unsubscribe();
    }
    // The exchange leaves an empty vector behind, so no event is returned by two calls.
    std::vector<std::string> Take() { return std::exchange(seen, {}); }
    std::vector<std::string> seen;

private:
    std::vector<std::shared_ptr<online::ISubscriber>> subscribers_;
};

using Events = std::vector<std::string>;

class GameStatusManagerTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        events.Subscribe();  // after the bus was emptied
    }
    // Both references point into the same instance, so a change made through m shows in login at
    // once.
    GameStatusManager& m = GameStatusManager::Instance();
    LoginStatus& login = GameStatusManager::Instance().MLoginStatus();
    StateEvents events;
};

TEST_F(GameStatusManagerTest, TheStartEntersTheLoginStateAtOnce) {
    m.Update();  // before Initialize: nothing
    EXPECT_EQ(login.LoginState(), LoginStatus::ELoginState::INI_GAME);
    m.Initialize();
    // Initialize announces the invalid state although no state object is current yet.
    EXPECT_EQ(events.Take(), Events{"GameStateInvalid"});
    EXPECT_EQ(m.CurrentStatus(), nullptr);
    m.SetGameState(GameState::GAME_STATE_LOGIN);
    EXPECT_EQ(events.Take(), Events{"GameStateLogin"});
    EXPECT_EQ(m.CurrentState(), GameState::GAME_STATE_LOGIN);
    EXPECT_EQ(m.LastState(), GameState::GAME_STATE_INVALID);
    // INVALID here means that nothing is pending: the request was used up inside SetGameState.
    EXPECT_EQ(m.NextState(), GameState::GAME_STATE_INVALID);
    EXPECT_EQ(m.CurrentStatus(), &login);
    EXPECT_EQ(login.MGameStatusName(), "LoginStatus");
    EXPECT_FALSE(m.IsPaused());

    // Login again: the state object is released and entered anew, the event comes again.
    login.ChangeState(LoginStatus::ELoginState::PLAY_MOVIE);
    m.SetGameState(GameState::GAME_STATE_LOGIN);
    EXPECT_EQ(events.Take(), Events{"GameStateLogin"});
    // The old and the new state are the same here, so the last status is the login object and not
    // null.
    EXPECT_EQ(m.LastStatus(), &login);
    EXPECT_EQ(login.LoginState(), LoginStatus::ELoginState::PLAY_MOVIE);  // kept across the re-entry
}

// One Update moves the login by one step at most. It stays in INI_GAME until the address flag is
// set, passes GET_SERVERLIST on the next Update, then stays in PLAY_MOVIE until the movie flag is
// set.
TEST_F(GameStatusManagerTest, TheLoginStepWaitsForTheSdksAddressThenTheMovie) {
    m.Initialize();
    m.SetGameState(GameState::GAME_STATE_LOGIN);
    using S = LoginStatus::ELoginState;
    // The two flags are set before one Update, and after is the login state expected once it has
    // run.
    struct Step {
        bool addressSet, moviePlayed;
        S after;
    };
    const Step steps[] = {
        {false, false, S::INI_GAME},      {true, false, S::GET_SERVERLIST}, {true, false, S::PLAY_MOVIE},
        {true, false, S::PLAY_MOVIE},     {true, true, S::SERVER_LIST},     {true, true, S::SERVER_LIST},
    };
    // The rows share one machine, so each starts in the state the row before ended in and their
    // order matters.
    for (const Step& step : steps) {
        online::ThirdPartyPlatform::isSDKSetAdressOK = step.addressSet;
        online::ThirdPartyPlatform::hasPlayedMoving = step.moviePlayed;
        m.Update();
        EXPECT_EQ(login.LoginState(), step.after);
    }
}

TEST_F(GameStatusManagerTest, OtherStatesStayPendingWithTheMachinePaused) {
    struct Case {
        GameState request;
        bool paused;
        // What NextState must give after the request.
        GameState pending;
    };
    const Case cases[] = {
        {GameState::GAME_STATE_INVALID, false, GameState::GAME_STATE_INVALID},  // only stored
        {GameState::GAME_STATE_MAIN, true, GameState::GAME_STATE_MAIN},
        {GameState::GAME_STATE_ROLE_CREATE, true, GameState::GAME_STATE_ROLE_CREATE},
    };
    for (const Case& c : cases) {
        // The rows share the singleton, so each starts from a fresh login.
        m.ResetForTest();
        m.Initialize();
        m.SetGameState(GameState::GAME_STATE_LOGIN);
        // One Update leaves GET_SERVERLIST, so the state read after it tells whether the login
        // step ran.
        login.ChangeState(LoginStatus::ELoginState::GET_SERVERLIST);
        // Drops the events of the set-up, so that the check below sees those of the request alone.
        events.Take();
        m.SetGameState(c.request);
        EXPECT_EQ(m.IsPaused(), c.paused);
        EXPECT_EQ(m.NextState(), c.pending);
        EXPECT_EQ(m.CurrentState(), GameState::GAME_STATE_LOGIN);
        EXPECT_TRUE(events.Take().empty());
        m.Update();
        // Paused: the login step does not run; otherwise it does.
        EXPECT_EQ(login.LoginState(), c.paused ? LoginStatus::ELoginState::GET_SERVERLIST
                                                : LoginStatus::ELoginState::PLAY_MOVIE);
        // Login again goes to the login state, not to the pending one.
        m.SetGameState(GameState::GAME_STATE_LOGIN);
        // The login request ends the pause as well, so a pending change does not block it.
        EXPECT_EQ(m.CurrentState(), GameState::GAME_STATE_LOGIN);
        EXPECT_FALSE(m.IsPaused());
    }
}

TEST_F(GameStatusManagerTest, TheMainStateAndTheRelease) {
    m.Initialize();
    m.SetGameState(GameState::GAME_STATE_MAIN);
    m.DoGameStateChange();  // what a scene-loaded trigger would do
    // Nothing was taken since Initialize, so its event comes first. The state event is published
    // before the main view is entered.
    EXPECT_EQ(events.Take(), (Events{"GameStateInvalid", "GameStateMain", "EnterMainView"}));
    EXPECT_EQ(m.CurrentStatus(), &m.MMainStatus());
    EXPECT_EQ(m.MMainStatus().MGameStatusName(), "MainStatus");
    // Stops the test before the next line reads an empty optional.
    ASSERT_TRUE(m.MMainStatus().MGameStatusType().has_value());
    EXPECT_EQ(*m.MMainStatus().MGameStatusType(), std::type_index(typeid(online::MainStatus)));
    EXPECT_FALSE(m.IsPaused());

    // A state without a state object: no event, no object, still paused.
    m.SetGameState(GameState::GAME_STATE_ROLE_CREATE);
    m.DoGameStateChange();
    EXPECT_EQ(events.Take(), Events{"LeaveMainView"});
    EXPECT_EQ(m.CurrentStatus(), nullptr);
    EXPECT_TRUE(m.IsPaused());

    // Release leaves the main view even when it is not current; Update then does nothing.
    m.Release();
    // This is a second LeaveMainView with no EnterMainView in between, so subscribers can't count
    // on the two coming in pairs.
    EXPECT_EQ(events.Take(), Events{"LeaveMainView"});
    EXPECT_EQ(m.CurrentState(), GameState::GAME_STATE_INVALID);
    EXPECT_FALSE(m.IsPaused());
    m.Update();
}

// With both bases, one component can fill the network manager slot in Globals and also answer as a
// connection.
class FakeConnection : public online::GSNetManager, public online::INetConnection {
public:
    bool Connected() const override { return up; }
    // Lowering up makes the second Release below see a closed connection, and the counter shows
    // whether it called again.
    void Disconnect() override {
        up = false;
        ++disconnects;
    }
    bool up = false;
    int disconnects = 0;
};

TEST_F(GameStatusManagerTest, TheLoginRoutineEndsOnceTheConnectionIsUpAndReleaseDisconnects) {
    Rig rig;
    auto& connection = rig.Scene().CreateObject("GlobalScripts").AddComponent<FakeConnection>();
    online::Globals::Instance().MGSNetManager = &connection;
    host::Routine routine = login.DoLogin();
    // True means the routine is still waiting. The second Step shows that it waits for the
    // connection and not just for one frame.
    EXPECT_TRUE(routine.Step());
    EXPECT_TRUE(routine.Step());
    connection.up = true;
    // The same Step that finds the connection up also ends the routine.
    EXPECT_FALSE(routine.Step());
    EXPECT_TRUE(routine.Done());

    online::Globals::Instance().Release();
    EXPECT_EQ(connection.disconnects, 1);
    online::Globals::Instance().Release();
    EXPECT_EQ(connection.disconnects, 1);  // not connected: nothing to do
}

}  // namespace
}  // namespace onlinetest
