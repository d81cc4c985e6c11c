/*
 * Fills the registry's component references by type lookup on one scene object and carries out the
 * session actions: release, restart, relogin, logout and quit. Wire has to run before Release can
 * reach the connection through its reference. Restart only logs and saves the settings, and the
 * server switch and the relogin set their own flag before calling it. A logout without the SDK
 * raises a restart cause instead, which leaves the reaction to the reader of that flag.
 */
#include "online/Globals.h"

#include "cloud/OssManager.h"
#include "cloud/QZReceiver.h"
#include "cloud/TalkingDataGA.h"
#include "cloud/ThirdPartyPlatform.h"
#include "host/Engine.h"
#include "net/GSNetManager.h"
#include "online/GameDataManager.h"
#include "online/GameDefines.h"
#include "online/GameStatusManager.h"
#include "online/INetConnection.h"
#include "online/Starter.h"
#include "online/config/DataTableManager.h"
#include "online/resources/ResourceMgr.h"

namespace online {

namespace {

template <class T>
void Find(host::SceneObject& global, host::ComponentRef<T>& member, const char* line) {
    // The result is stored even when it is null, so wiring again replaces an earlier reference
    // instead of keeping it.
    member = global.GetComponent<T>();
    if (!member) Debug::Log(String(line));
}

}  // namespace

void Globals::Wire(host::Scene* scene) {
    if (!scene) {
        host::Engine* engine = host::Engine::Current();
        if (!engine) return;
        scene = &engine->Objects();
    }
    host::SceneObject* global = scene->Find("GlobalScripts");
    if (!global) return;
    Find(*global, MGSNetManager, "global script doesn,t have MGSNetManager");
    Find(*global, MDataTableManager, "global script doesn,t have MDataTableManager");
    Find(*global, MGameDataManager, "global script doesn,t have MGameDataManager");
    Find(*global, MResourceManager, "global script doesn,t have MResourceManager");
    Find(*global, MQZReceiver, "global script doesn,t have QZReceiver");
    Find(*global, MStarter, "global script doesn,t have MStarter");
    Find(*global, MOssManager, "global script doesn,t have MOssManager");
}

void Globals::Release() {
    // The cast yields null for an empty reference as well as for a manager without the connection
    // interface, and both skip the disconnect.
    if (auto* connection = dynamic_cast<INetConnection*>(MGSNetManager.get())) {
        if (connection->Connected()) connection->Disconnect();
    }
    GameStatusManager::Instance().Release();
    // Comes last, so bus subscribers are still registered while the connection closes and the
    // state machine is released.
    EventManager::UnsubscribeAll();
}

void Globals::Restart() {
    Debug::Log(String("[Globals]: Restart begin..."));
    GameDefines::WriteConfigFile();
    Debug::Log(String("[Globals]: Restart keeps the scene as it is (nothing is reloaded)"));
    Debug::Log(String("[Globals]: Restart End..."));
}

void Globals::GameInsideToServerList() {
    IsSwitchServer = true;
    Restart();
}

void Globals::Relogin() {
    IsRelogin = true;
    Restart();
}

void Globals::Logout() {
    if (ThirdPartyPlatform::useSDKLogin) {
        TalkingDataGA::Logout();
    } else {
        RaiseRestart(RestartCause::Logout);
    }
}

void Globals::QuitGame() {
    // Saved before the engine check, so the settings are written even when no engine is running.
    GameDefines::WriteConfigFile();
    if (host::Engine* engine = host::Engine::Current()) engine->Quit();
}

}  // namespace online
