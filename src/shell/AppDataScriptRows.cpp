/*
 * Passes each request straight to AppData, the current ScriptWorld or the current ScriptWindows,
 * holding no state beyond the AppData reference.
 */
#include "shell/AppDataScriptRows.h"

#include "shell/AppData.h"
#include "shell/ScriptWindows.h"
#include "shell/ScriptWorld.h"

namespace game {

bool ScriptRowsWorld::CheckAlreadyEvent(int32_t eventId) {
    return app_.CheckAlreadyEvent(eventId);
}

void ScriptRowsWorld::ExecEvent(int32_t eventId) {
    app_.ExecEvent(eventId, tfw::String(), nullptr);
}

void ScriptRowsWorld::AddPopupMessage(int32_t popupId, const tfw::String& text) {
    ScriptWorld::Current().AddPopupMessage(popupId, text);
}

// Sets just the type and first value; the window's other fields keep the defaults ScriptWindow
// gives them.
void ScriptRowsWorld::PushWindow(int32_t type, int32_t value) {
    ScriptWindow window;
    window.type = type;
    window.value1 = value;
    ScriptWindows::Current().Open(window);
}

bool ScriptRowsWorld::CheckTermScript(const Script& script) {
    return app_.CheckTermScript(script);
}

}  // namespace game
