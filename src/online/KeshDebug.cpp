#include "online/KeshDebug.h"

#include "host/Engine.h"
#include "host/KeyCode.h"
#include "online/Debug.h"

namespace online {

void KeshDebug::Awake() {
    m_console = std::make_unique<KeshConsole>(Object().FindChild("Console"));
}

void KeshDebug::Update() {
    host::Engine* engine = OwnerEngine();
    if (!engine || !m_console) return;
    const host::InputState& in = engine->Input();
    // The back-quote key would show the console; there is nothing to show.
    (void)in.KeyPressed('`');
    if (in.KeyPressed(host::key::PageUp)) {
        m_console->PageUp();
    } else if (in.KeyPressed(host::key::PageDown)) {
        m_console->PageDown();
    } else if (in.KeyHeld(host::key::Up)) {
        m_console->LineUp();
    } else if (in.KeyHeld(host::key::Down)) {
        m_console->LineDown();
    }
}

void KeshDebug::Log(const String& message) {
    Debug::Log(message);
}

void KeshDebug::LogError(const String& message) {
    Debug::LogError(message);
}

void KeshDebug::LogWarning(const String& message) {
    Debug::LogWarning(message);
}

}  // namespace online
