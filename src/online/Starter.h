#pragma once
// The component that starts and drives the online layer. CreateGlobalScript builds the scene
// object "GlobalScripts" with the layer's eight components in their order (each one's creation
// step runs as it is attached, and Starter, last, wires the registry). When first run, Starter
// reads the online settings and the settings file, enters the login state, fixes the server and,
// with an account set, lets the SDK's part log in; then each frame it hands the SDK's messages
// over, steps the game-state machine, forwards the back key to the SDK and reads the restart
// flag (RestartReader), and it publishes the application's life events.

#include <cstdint>

#include "core/String.h"
#include "host/Scene.h"
#include "online/AwayClock.h"
#include "online/MonoEventPublisher.h"

namespace online {

using tfw::String;

/// A camera on a scene object: orthographic, looking along its object's forward (+z turned by
/// its rotation) with its up along the turned +y, as far as the start-up and picking use it.
class SceneCamera : public host::Component {
public:
    bool clearsNothing = false;
    /// Half the view's height in world units.
    float orthographicSize = 5;
    /// How far in front of the camera rays start.
    float nearClipPlane = 0.3f;
};

class Starter : public host::Component {
public:
    /// The components of "GlobalScripts", in the order they are attached.
    static constexpr const char* kComponentOrder[] = {"GSNetManager", "GameDataManager", "DataTableManager",
                                                      "WwwLoaderMgr", "QZReceiver",      "ResourceMgr",
                                                      "OssManager",   "Starter"};
    /// The game server the start chooses: a bare address without scheme or port, and its port.
    /// Settings (login_host and login_port of the online settings); the address is empty by
    /// default, so no connection leaves the machine.
    static inline String ServerAddress = String::Empty();
    static constexpr int32_t kDefaultServerPort = 10007;
    static inline int32_t ServerPort = kDefaultServerPort;

    /// Builds "GlobalScripts" in the running engine's scene (nothing without an engine), then
    /// requests the substitution table once. Returns the object, or null.
    static host::SceneObject* CreateGlobalScript();
    static host::SceneObject* CreateGlobalScript(host::Scene& scene);
    /// Fixes the game server of the settings and writes the settings file.
    static void ChooseServer();

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;

    /// The moment of the last pause or loss of focus.
    const AwayClock& lt() const { return lt_; }
    float LastPauseTime() const { return _lastPauseTime; }
    int32_t LastflagsChange() const { return _LastflagsChange; }
    void SetLastflagsChange(int32_t frames) { _LastflagsChange = frames; }

private:
    AwayClock lt_;
    MonoEventPublisher publisher;
    int32_t _LastflagsChange = 0;
    float _lastPauseTime = 0;
};

}  // namespace online
