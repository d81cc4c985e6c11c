#pragma once
// The least reward window of the event scripts (types 95 to 103), until the window system brings
// the presented one: it names what the store receives and grants it when the player dismisses it.
// Up to frame 39 the select key only skips the presentation; from frame 40 it grants and closes
// (the back key does the same, so a reward is never lost). Type 103 grants at once and closes.

#include <cstdint>

#include "shell/ScriptWindows.h"
#include "windows/ScriptMessageWindow.h"

namespace game {

class ScriptRewardWindow : public ScriptMessageWindow {
public:
    static constexpr int32_t PRESENTATION_FRAMES = 40;

    explicit ScriptRewardWindow(const ScriptWindow& window);

    bool Update() override;

    /// Grants the reward (once); the window's own step calls it.
    void Grant();
    bool Granted() const { return granted_; }
    const ScriptWindow& Window() const { return window_; }

    /// The lines that name the reward.
    static tfw::String Text(const ScriptWindow& window);

protected:
    void OnSelect() override;
    void OnBack() override;

private:
    ScriptWindow window_;
    bool granted_ = false;
};

}  // namespace game
