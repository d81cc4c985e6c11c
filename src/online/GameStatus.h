#pragma once
// The state objects of the game-state machine: the login phase and the main phase.

#include <cstdint>
#include <typeindex>
#include <optional>

#include "core/String.h"
#include "host/Scene.h"
#include "online/GameStatusPublisher.h"

namespace online {

using tfw::String;

class GameStatus {
public:
    virtual ~GameStatus() = default;
    /// The state is entered.
    virtual void Initialize() = 0;
    /// The state is left.
    virtual void Release() = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    /// The per-frame step while the state is current.
    virtual void Update() = 0;

    const String& MGameStatusName() const { return _gameStatusName; }
    const std::optional<std::type_index>& MGameStatusType() const { return _gameStatusType; }
    bool MEnabled() const { return _enabled; }
    void SetMEnabled(bool enabled) { _enabled = enabled; }

protected:
    String _gameStatusName;
    std::optional<std::type_index> _gameStatusType;
    bool _enabled = false;
    bool _mPaused = false;
};

class MainStatus : public GameStatus {
public:
    static constexpr float minZoomAmount = 26.0f;
    static constexpr float maxZoomAmount = 68.0f;

    /// Names itself and publishes "EnterMainView".
    void Initialize() override;
    /// Publishes "LeaveMainView".
    void Release() override;
    void Pause() override {}
    void Resume() override {}
    void Update() override {}

private:
    MainStatusPublisher _mPublisher;
};

class LoginStatus : public GameStatus {
public:
    enum class ELoginState : int32_t {
        INI_GAME = 0,
        GET_SERVERLIST = 1,
        PLAY_MOVIE = 2,
        SERVER_LIST = 3,
        LOGIN_FINISHED = 4,
        CREATE_ROLE = 5,
        ENTERGAME = 6,
    };

    /// Names itself; the login state stays as it was.
    void Initialize() override;
    void Release() override {}
    void Pause() override {}
    void Resume() override {}
    /// Waits for the SDK's server address, then the movie, stepping to the server list.
    void Update() override;

    void ChangeState(ELoginState state) { _mLoginState = state; }
    ELoginState LoginState() const { return _mLoginState; }
    /// The server-choice panel (which does nothing).
    void InitGame();
    void Login() {}
    /// A routine that ends once the game-server connection is up.
    host::Routine DoLogin();

private:
    ELoginState _mLoginState = ELoginState::INI_GAME;
};

}  // namespace online
