#pragma once
// The running game's sink for the windows event scripts open: each becomes a least window of the
// shell (a message window for talk, dialogs, news, notices and the information windows; a wait
// window; a reward window that grants on close) pushed directly above the running form, so the
// first window a script opens is the first the player sees. The start-up installs it.

#include <memory>

#include "shell/ScriptWindows.h"

namespace game {

class ScriptWindowSink : public ScriptWindows {
public:
    /// The window for the description, not pushed.
    static std::shared_ptr<SubFormBase> Make(const ScriptWindow& window);
    /// Makes the window and pushes it above the running form; null without a game state.
    std::shared_ptr<SubFormBase> Open(const ScriptWindow& window) override;
};

}  // namespace game
