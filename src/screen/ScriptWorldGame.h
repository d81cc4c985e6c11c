#pragma once
// The running game's answers to the event scripts: the store's machines (StoreScriptWorld), the
// people of the bound game world, the camera following one of them on the game screen, the map's
// tiles and the game screen's popups. The start-up installs it; the level-range flags of the
// machine settings stay neutral until the store keeps them.

#include "shell/ScriptWorld.h"

namespace game {

class GameForm;
class Human;
class HumanWorld;
class Map;

class GameScriptWorld : public StoreScriptWorld {
public:
    /// The game screen's popup queue; nothing without a game screen.
    void AddPopupMessage(int32_t id, const tfw::String& text) override;
    int32_t HumanCount() const override;
    /// The person's enthusiasm is at its top.
    bool IsAura(int32_t i) const override;
    Address HumanAddress(int32_t i) const override;
    /// The camera chases the person: its sub-player, its chase state and the screen's chase state.
    void FollowHuman(int32_t i) override;
    std::optional<int32_t> CellTileFlag(int32_t x, int32_t y) const override;

    // The running game's pieces (null when there is none); tests bind their own.
    static HumanWorld* People();
    static Map* CurrentMap();
    static GameForm* Screen();

private:
    static Human* HumanAt(int32_t i);
};

}  // namespace game
