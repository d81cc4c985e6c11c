#pragma once
// What the creation hook installs so the running game's features meet: the table rows' world,
// the event scripts' world and window sink, the game screen's event services and the fighting
// match's world and painter. One set lives
// from the creation hook to the end of the run (or a test's reset); the previous installations
// come back when it goes.

#include <memory>

namespace game {

class AppData;

class MainWiring {
public:
    /// Installs the running game's worlds, sink and services over `app` (which outlives them).
    static void Install(AppData& app);
    /// Puts back what was installed before; nothing when nothing is installed.
    static void Remove();
    static bool Installed();
};

}  // namespace game
