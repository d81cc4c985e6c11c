#pragma once
// The table rows' side of the event scripts: what the rows ask of the game state about events
// (run counters, runs by id, term checks, popups and windows) answered by AppData's interpreter,
// its window sink and its script world. The store's own world derives from this one and adds the
// store's answers; the start-up installs it with GameDataWorld::Install.

#include "gamedata/GameDataWorld.h"

namespace game {

class AppData;

class ScriptRowsWorld : public GameDataWorld {
public:
    /// Answers from `app` (not owned; it must outlive this world).
    explicit ScriptRowsWorld(AppData& app) : app_(app) {}

    bool CheckAlreadyEvent(int32_t eventId) override;
    /// AppData.ExecEvent with the save's name and no integer arguments.
    void ExecEvent(int32_t eventId) override;
    void AddPopupMessage(int32_t popupId, const tfw::String& text) override;
    /// A pop-up window of the type with `value` as its first value.
    void PushWindow(int32_t type, int32_t value) override;
    bool CheckTermScript(const Script& script) override;

private:
    AppData& app_;
};

}  // namespace game
