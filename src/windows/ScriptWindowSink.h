#pragma once
// The running game's sink for the windows event scripts and the store open: talks, dialogs, waits,
// rewards (granted when dismissed) and the generation windows are the window class's own; news,
// notices and the information windows still to come are message windows. Each is pushed directly
// above the running form, so the first window opened is the first the player sees. The start-up
// installs it.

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
