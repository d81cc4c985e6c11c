/*
 * Gives the state machine and the main state named calls in place of raw event strings. Each
 * Notify method hands one event constant and an empty Args to the base Publisher, while Name()
 * supplies the group that stands before the colon. No state is kept here, so the order of events
 * is entirely the callers' doing.
 */
#pragma once
// The game-state machine's events on the bus, none with arguments: "GameStatus:GameStateInvalid",
// "…:GameStateLogin", "…:GameStateMain", "…:GameStateBattle"; and the main state's
// "MainStatus:EnterMainView" and "MainStatus:LeaveMainView".

#include "online/EventManager.h"

namespace online {

class GameStatusPublisher : public EventManager::Publisher {
public:
    static constexpr const char* NAME = "GameStatus";
    static constexpr const char* GAME_STATE_INVALID = "GameStateInvalid";
    static constexpr const char* GAME_STATE_LOGIN = "GameStateLogin";
    static constexpr const char* GAME_STATE_MAIN = "GameStateMain";
    static constexpr const char* GAME_STATE_BATTLE = "GameStateBattle";
    static constexpr const char* GAME_STATE_BIGWORLD = "GameBigWorld";

    String Name() const override { return NAME; }
    void NotifyGameStateInvalid() const { Notify(GAME_STATE_INVALID, Args{}); }
    void NotifyGameStateLogin() const { Notify(GAME_STATE_LOGIN, Args{}); }
    void NotifyGameStateMain() const { Notify(GAME_STATE_MAIN, Args{}); }
    void NotifyGameStateBattle() const { Notify(GAME_STATE_BATTLE, Args{}); }
};

class MainStatusPublisher : public EventManager::Publisher {
public:
    static constexpr const char* NAME = "MainStatus";
    // The text is what goes out on the bus, and it says "View" where the constant says "Scene";
    // changing it would cut off subscribers that use the old text.
    static constexpr const char* EVENT_ENTER_MainScene = "EnterMainView";
    static constexpr const char* EVENT_LEAVE_MainScene = "LeaveMainView";

    String Name() const override { return NAME; }
    void NotifyEnterMainScene() const { Notify(EVENT_ENTER_MainScene, Args{}); }
    void NotifyLeaveMainScene() const { Notify(EVENT_LEAVE_MainScene, Args{}); }
};

}  // namespace online
