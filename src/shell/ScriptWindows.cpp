// The plain window sink: a bare window of the statement's type, pushed through the game state.
#include "shell/ScriptWindows.h"

#include "shell/AppData.h"
#include "shell/SubFormBase.h"

namespace game {

namespace {
ScriptWindows*& Installed() {
    static ScriptWindows* sink = nullptr;
    return sink;
}
}  // namespace

std::shared_ptr<SubFormBase> ScriptWindows::Open(const ScriptWindow& window) {
    AppData* app = AppData::Peek();
    if (app == nullptr) return nullptr;
    auto form = std::make_shared<SubFormBase>(window.type);
    app->Push(form);
    return form;
}

ScriptWindows& ScriptWindows::Current() {
    static ScriptWindows plain;
    ScriptWindows* sink = Installed();
    return sink != nullptr ? *sink : plain;
}

ScriptWindows* ScriptWindows::Install(ScriptWindows* sink) {
    ScriptWindows* previous = Installed();
    Installed() = sink;
    return previous;
}

}  // namespace game
