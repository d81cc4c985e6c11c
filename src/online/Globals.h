#pragma once
// The registry of the online layer: references to the components of the global object
// "GlobalScripts" and four process-wide flags. It owns none of the components (their object
// does); a reference reads as null until the start-up finds its component, and again once that
// component has been destroyed.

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

    /// The restart request; nothing acts on it.
    bool Is_NextFlagRestart() const { return _isNextFlagRestart; }
    void SetIs_NextFlagRestart(bool value) { _isNextFlagRestart = value; }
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
};

}  // namespace online
