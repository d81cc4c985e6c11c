#pragma once
// The map operations of the game screen's build state (whose mode, chosen title and first cell
// are BaseGameData's): placing a machine of a title, laying and counting road cells, removing and
// moving a machine with its history, the machine on a cell. They work on the map of the machines'
// world (GameMachineWorld::GetMap). A new map's build pass places and lays through the same ones
// (BaseGameDataMapBuilder), so that map must be the one being set up.

#include <array>
#include <cstdint>

#include "world/MapBuilder.h"

namespace game {

class BaseGameData;
class GameData;
class GameMachine;

class BaseGameDataBuild {
public:
    using Address = std::array<int32_t, 2>;

    /// Places a machine of the title on the map of the machines' world (every covered cell must be
    /// on the map and free) and adds it to the store's list.
    static GameMachine& Build(const Address& address, GameData& title, int32_t mapchipFrame, bool build);
    /// Counts, and with `build` lays, the road cells of the rectangle from
    /// BaseGameData::firstSelectAddress to `end` that take this road and do not carry it yet.
    static int32_t BuildRoad(const Address& end, const BaseGameData& road, bool build);
    static int32_t BuildRoad(const Address& end, const BaseGameData& road) {
        return BuildRoad(end, road, true);
    }
    /// The same on a given map.
    static int32_t BuildRoad(Map& map, const Address& end, const BaseGameData& road, bool build);
    /// Removes the machine standing on the cell, if any, and has the screen redrawn.
    static void DestructTenant(const Address& address, int32_t effect);
    /// The source's title, identity and history into the target.
    static void CopyGameMachine(const GameMachine& source, GameMachine& target);
    /// Moves the machine standing on `from` to `to` with its history (a copy, the removal, a new
    /// build, the copy back). Every target cell is checked first: when one is off the map or
    /// holds another machine nothing changes and the answer is null.
    static GameMachine* MoveTenant(const Address& from, const Address& to, int32_t mapchipFrame);
    /// The store machine standing on the cell, or null.
    static GameMachine* MachineAt(const Address& address);
};

/// The store's side of a new map's build pass: roads on their cells, finished machines of each
/// kind's plain title.
class BaseGameDataMapBuilder : public MapBuilder {
public:
    void ClearMachines() override;
    void BuildRoad(Map& map, int32_t x, int32_t y, const MapFacilityRow& road) override;
    void BuildMachine(Map& map, int32_t x, int32_t y, const MapFacilityRow& kind, int32_t facing) override;
};

}  // namespace game
