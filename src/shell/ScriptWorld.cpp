#include "shell/ScriptWorld.h"

namespace game {

namespace {
ScriptWorld*& Installed() {
    static ScriptWorld* world = nullptr;
    return world;
}
}  // namespace

ScriptWorld& ScriptWorld::Current() {
    static ScriptWorld neutral;
    ScriptWorld* world = Installed();
    return world != nullptr ? *world : neutral;
}

ScriptWorld* ScriptWorld::Install(ScriptWorld* world) {
    ScriptWorld* previous = Installed();
    Installed() = world;
    return previous;
}

}  // namespace game
