#pragma once
// The registry of the online layer: references to the components of the global object
// "GlobalScripts" and four process-wide flags. It owns none of the components (their object
// does); a reference reads as null until the start-up finds its component, and again once that
// component has been destroyed.

#include <cstdint>

#include "host/Scene.h"
#include "online/Singleton.h"

namespace online {

class GSNetManager;
class Starter;
class DataTableManager;
class GameDataManager;
class ResourceMgr;
class QZReceiver;
class OssManager;

/// Why the restart flag went up.
enum class RestartCause : uint32_t {
    None = 0,
    LongPause = 1,         // back after more than 600 s away
    Logout = 2,            // the SDK's logout, or a logout without it
    BadFrame = 4,          // a received frame's length was out of range
    ReconnectFailed = 8,   // a reconnect attempt did not connect
    ReconnectRefused = 16, // the server refused the reconnection (10002)
    KickOut = 32,          // the server kicked the player out
};

class Globals : public Singleton<Globals> {
public:
    Globals() = default;

    host::ComponentRef<GSNetManager> MGSNetManager;
    host::ComponentRef<Starter> MStarter;
    host::ComponentRef<DataTableManager> MDataTableManager;
    host::ComponentRef<GameDataManager> MGameDataManager;
    host::ComponentRef<ResourceMgr> MResourceManager;
    host::ComponentRef<QZReceiver> MQZReceiver;
    host::ComponentRef<OssManager> MOssManager;

    /// The restart request; RestartReader tells the player and acts on it.
    bool Is_NextFlagRestart() const { return _isNextFlagRestart; }
    /// Clearing the flag forgets its causes.
    void SetIs_NextFlagRestart(bool value) {
        _isNextFlagRestart = value;
        if (!value) restartCauses_ = 0;
    }
    /// Raises the flag for `cause`.
    void RaiseRestart(RestartCause cause) {
        _isNextFlagRestart = true;
        restartCauses_ |= static_cast<uint32_t>(cause);
    }
    /// The causes raised since the flag was last cleared (RestartCause bits; 0: none given).
    uint32_t RestartCauses() const { return restartCauses_; }
    bool Is_MultipleLogin = false;
    bool IsSwitchServer = false;
    bool IsRelogin = false;

    /// Nothing to initialise.
    void Initialize() {}
    /// Nothing to step.
    void Update() {}

    /// Finds the components of "GlobalScripts" in the engine's scene (the running engine's when
    /// `scene` is null); each one missing leaves its member empty with a note, and without the
    /// object every member is empty.
    void Wire(host::Scene* scene = nullptr);
    /// Disconnects the game server, releases the state machine and every bus subscription.
    void Release();
    /// Writes the settings file; nothing is reloaded.
    void Restart();
    void GameInsideToServerList();
    void Relogin();
    /// Through the SDK when its login is used; else the restart flag.
    void Logout();
    /// Writes the settings file and asks the engine to stop, which runs the application's own
    /// quit (and its saves) before the program ends.
    void QuitGame();

private:
    bool _isNextFlagRestart = false;
    uint32_t restartCauses_ = 0;
};

}  // namespace online
