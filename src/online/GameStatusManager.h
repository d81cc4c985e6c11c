#pragma once
// The online layer's top-level state machine: four game states, a state object for the login and
// the main phase, the current one stepped each frame, each change announced on the bus. Only the
// login state is entered at once; another requested state stays pending with the machine paused,
// and nothing applies it. Main thread only.

#include <cstdint>
#include <memory>

#include "online/EventManager.h"
#include "online/GameStatus.h"
#include "online/GameStatusPublisher.h"
#include "online/Singleton.h"

namespace online {

enum class GameState : int32_t {
    GAME_STATE_INVALID = 0,
    GAME_STATE_LOGIN = 1,
    GAME_STATE_MAIN = 2,
    GAME_STATE_ROLE_CREATE = 3,
};

class GameStatusManager : public Singleton<GameStatusManager> {
public:
    GameStatusManager() = default;

    /// Unpaused, invalid state, "GameStateInvalid".
    void Initialize();
    /// Stores the request; the login state is entered at once, any other valid one pauses the
    /// machine and waits.
    void SetGameState(GameState state);
    /// Leaves the current state object and enters the requested state's.
    void DoGameStateChange();
    /// Steps the current state object unless paused or invalid.
    void Update();
    /// Cancels the subscriptions, releases both state objects, unpaused and invalid.
    void Release();
    /// The scene-loading subscriptions (none are made).
    void RegisterSubscriber() {}
    void UnRegisterSubscriber();

    LoginStatus& MLoginStatus() { return *_pLoginStatus; }
    MainStatus& MMainStatus() { return *_pMainStatus; }

    bool IsPaused() const { return _mIsPaused; }
    GameState CurrentState() const { return _mGameState; }
    GameState LastState() const { return _mGameLastState; }
    GameState NextState() const { return _mGameNextState; }
    GameStatus* CurrentStatus() const { return _mCurrentGameStatus; }
    GameStatus* LastStatus() const { return _mLastGameStatus; }

    /// Back to a new machine's state (tests).
    void ResetForTest();

private:
    bool _mIsPaused = false;
    GameState _mGameLastState = GameState::GAME_STATE_INVALID;
    GameState _mGameState = GameState::GAME_STATE_INVALID;
    GameState _mGameNextState = GameState::GAME_STATE_INVALID;
    GameStatus* _mLastGameStatus = nullptr;
    GameStatus* _mCurrentGameStatus = nullptr;
    std::unique_ptr<LoginStatus> _pLoginStatus = std::make_unique<LoginStatus>();
    std::unique_ptr<MainStatus> _pMainStatus = std::make_unique<MainStatus>();
    GameStatusPublisher _mGameStatusPublisher;
    std::shared_ptr<ISubscriber> _mScenePrepareLoad;
    std::shared_ptr<ISubscriber> _mSceneLoaded;
};

}  // namespace online
