/*
 * Brings up the online layer and passes the engine's life-cycle calls on to it. CreateGlobalScript
 * attaches the components, Awake wires the Globals registry to the scene, and Start loads the
 * settings before it initializes the registry and enters the login state. Update then drives the
 * SDK, the state machine and the restart reader each frame. Pause and focus changes share the away
 * clock lt_, and each life event except the frame updates is also announced through publisher.
 */
#include "online/Starter.h"

#include "cloud/LocalSdk.h"
#include "cloud/OssManager.h"
#include "cloud/QZReceiver.h"
#include "cloud/TalkingDataGA.h"
#include "cloud/ThirdPartyPlatform.h"
#include "cloud/changegaoji.h"
#include "host/Engine.h"
#include "host/KeyCode.h"
#include "net/GSNetManager.h"
#include "online/DateTime.h"
#include "online/GameDataManager.h"
#include "online/GameDefines.h"
#include "online/GameStatusManager.h"
#include "online/GameSystemInfo.h"
#include "online/Globals.h"
#include "online/OnlineSettings.h"
#include "online/RestartReader.h"
#include "online/SharedRandom.h"
#include "online/config/DataTableManager.h"
#include "online/resources/ResourceMgr.h"
#include "online/resources/WwwLoaderMgr.h"

namespace online {

host::SceneObject* Starter::CreateGlobalScript() {
    host::Engine* engine = host::Engine::Current();
    if (!engine) {
        Debug::LogWarning(String("The online layer needs an engine to start."));
        return nullptr;
    }
    return CreateGlobalScript(engine->Objects());
}

host::SceneObject* Starter::CreateGlobalScript(host::Scene& scene) {
    host::SceneObject& global = scene.CreateObject("GlobalScripts");
    global.AddComponent<GSNetManager>();
    global.AddComponent<GameDataManager>();
    global.AddComponent<DataTableManager>();
    global.AddComponent<WwwLoaderMgr>();
    global.AddComponent<QZReceiver>();
    global.AddComponent<ResourceMgr>();
    global.AddComponent<OssManager>();
    global.AddComponent<Starter>();
    // The registry was wired in Starter's Awake while the component was being attached, so this
    // lookup has to stay behind the last AddComponent.
    if (DataTableManager* tables = Globals::Instance().MDataTableManager.get()) {
        try {
            tables->GetConfig<changegaoji>();
        } catch (...) {
            // Logged by the table loader; the game starts without the online tables.
        }
    }
    return &global;
}

// Login and game server get the same address. Start calls this after OnlineSettings::Load, which
// has to come first for ServerAddress and ServerPort to carry the configured values, and after the
// registry is initialized, because the actor data is filled only if it already exists.
void Starter::ChooseServer() {
    ThirdPartyPlatform::CurServerID = "1";
    ThirdPartyPlatform::CurServerName = String::Empty();
    ThirdPartyPlatform::Port = ServerPort;
    ThirdPartyPlatform::LoginAdress = ServerAddress;
    ThirdPartyPlatform::GameServerAdress = ServerAddress;
    GameDefines::UpgradUrlBase = ServerAddress;
    if (GameDataManager* data = Globals::Instance().MGameDataManager.get(); data && data->MActorData) {
        data->MActorData->PresentServerPort = ServerPort;
        data->MActorData->PresentServerName = String::Empty();
        data->MActorData->PresentServerID = "1";
    }
    GameDefines::Setting_GameServerID = "1";
    // Written last, once the globals above hold the chosen server.
    GameDefines::WriteConfigFile();
}

void Starter::Awake() {
    publisher.NotifyMonoAwake();
    Object().KeepAcrossScenes();
    GameSystemInfo::SetTargetFrameRate(30);
    if (host::Engine* engine = OwnerEngine()) engine->Input().SetImeComposition(true);
    // The casts keep the low 32 bits of the tick count and reinterpret them as signed: 0x180000001
    // becomes 0x80000001, which is the seed -2147483647.
    SharedRandom::InitState(static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(DateTime::Now().Ticks))));
    ThirdPartyPlatform::System = "Android";
    ThirdPartyPlatform::isSDKSetAdressOK = false;
    Globals::Instance().Wire(&Object().OwnerScene());
    GameSystemInfo::CollectSystemInfo();
    NotificationSDK::CleanNotification();
}

void Starter::Start() {
    publisher.NotifyMonoStart();
    // The online settings first: the settings file's password line needs their cipher key.
    OnlineSettings::Load();
    GameDefines::ReadConfigFile();
    Globals::Instance().Initialize();
    GameStatusManager& states = GameStatusManager::Instance();
    states.Initialize();
    states.SetGameState(GameState::GAME_STATE_LOGIN);
    ChooseServer();
    // On Android the SDK is asked whether it handles the login; elsewhere LocalSdk starts the
    // login itself.
    if (GameSystemInfo::IsAndroindPlatform()) {
        ThirdPartyPlatform::useSDKLogin = true;
        TalkingDataGA::AskIfUseSDKLogin();
        GameDefines::sdkHasTellUseMScript = false;
    } else {
        // The SDK is this machine's own part: it logs in when the settings name an account.
        LocalSdk::Instance().BeginLogin();
    }
}

void Starter::Update() {
    // Pumped first, so that the state machine below can react to the SDK's messages in the same
    // frame. The restart reader steps last and can pick up a restart requested earlier in the
    // frame.
    LocalSdk::Instance().Pump(Object().OwnerScene());
    if (host::Engine* engine = OwnerEngine(); engine && engine->Input().KeyHeld(host::key::Escape))
        TalkingDataGA::QZ_OnBackButton();
    GameStatusManager::Instance().Update();
    RestartReader::Instance().Step();
}

void Starter::LateUpdate() {
    // A countdown in frames. Set to 3, it falls to 2 and 1 in two calls; the third call finds 1,
    // switches the UI camera to clear nothing and leaves 0, after which the method returns at
    // once. A missing camera is not retried, since the count drops anyway.
    if (_LastflagsChange < 1) return;
    if (_LastflagsChange == 1) {
        if (host::SceneObject* camera = Object().OwnerScene().Find("UI_ROOT/Camera")) {
            if (auto* c = camera->GetComponent<SceneCamera>()) c->clearsNothing = true;
        }
    }
    --_LastflagsChange;
}

void Starter::OnApplicationPause(bool paused) {
    publisher.NotifyMonoPause(paused, 0);
    const float t = host::EngineRealtimeSinceStartup();
    if (paused) {
        _lastPauseTime = t;
        lt_.MarkAway();
        NotificationSDK::NofificationGameCloseMessage();
        return;
    }
    const float d = t - _lastPauseTime;
    _lastPauseTime = 0;
    // The bound is exclusive: paused at 100 and resumed at 700 gives 600 and no restart, while
    // resuming at 701 raises one.
    if (d > 600.0f) Globals::Instance().RaiseRestart(RestartCause::LongPause);
    NotificationSDK::NofificationGameOpenMessage();
}

void Starter::OnApplicationFocus(bool focused) {
    // Stays 0 when focus is lost; listeners get a measured span only when it returns.
    int64_t span = 0;
    if (focused) {
        span = lt_.SpanSinceAway();
        Debug::Log(span);
    } else {
        lt_.MarkAway();
    }
    publisher.NotifyMonoFocus(focused, span);
}

void Starter::OnApplicationQuit() {
    // Listeners hear of the quit before the game and the SDK are shut down.
    publisher.NotifyMonoQuit();
    Globals::Instance().QuitGame();
    ThirdPartyPlatform::CloseSDK();
    // An upload still on its way is given up: the program does not wait on a server.
    LocalSdk::Instance().Stop();
}

}  // namespace online
