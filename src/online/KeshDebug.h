#pragma once
// A scene component that scrolls its console from the keyboard (Page Up, Page Down, the arrow
// keys), and three one-string forwarders to the logger.

#include <memory>

#include "host/Scene.h"
#include "online/KeshConsole.h"

namespace online {

class KeshDebug : public host::Component {
public:
    /// Builds the console on the child object named "Console" (null when there is none).
    void Awake() override;
    /// At most one scroll action a frame: Page Up pressed, else Page Down pressed, else the up
    /// arrow held (a line up), else the down arrow held (a line down).
    void Update() override;

    KeshConsole* Console() const { return m_console.get(); }

    static void Log(const String& message);
    static void LogError(const String& message);
    static void LogWarning(const String& message);

private:
    std::unique_ptr<KeshConsole> m_console;
};

}  // namespace online
