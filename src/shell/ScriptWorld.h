#pragma once
// What event scripts and their conditions use of the game screen, the people, the camera, the
// map and the machines: classes of later subsystems, which install one implementation at
// start-up. Until then the store's world answers: the store's placed machines, and no popups,
// nobody on the map, no level-range flags. People and machines are addressed by list position.

#include <array>
#include <cstdint>
#include <optional>

#include "core/String.h"

namespace game {

class ScriptWorld {
public:
    using Address = std::array<int32_t, 2>;

    virtual ~ScriptWorld() = default;

    // Game screen.
    /// AppData.AddPopupMessage: queues popup message `id` with its argument text.
    virtual void AddPopupMessage(int32_t /*id*/, const tfw::String& /*text*/) {}

    // People (AppData.humans_), in list order.
    virtual int32_t HumanCount() const { return 0; }
    /// Human.IsAura of the person at i.
    virtual bool IsAura(int32_t /*i*/) const { return false; }
    /// The cell (x, y) the person at i stands on.
    virtual Address HumanAddress(int32_t /*i*/) const { return {-1, -1}; }
    /// The camera follows the person at i: Camera.subPlayer_, GameForm.ChangeState(3) and
    /// Camera.state_ 1.
    virtual void FollowHuman(int32_t /*i*/) {}

    // Map.
    /// The flag word of the tile row of cell (x, y); none outside the grid or without a tile.
    virtual std::optional<int32_t> CellTileFlag(int32_t /*x*/, int32_t /*y*/) const { return std::nullopt; }

    // Machines (UserData.gameMachineList_), in list order.
    virtual int32_t MachineCount() const { return 0; }
    /// GameMachine.state_ of the machine at i.
    virtual int32_t MachineState(int32_t /*i*/) const { return -1; }
    /// The id_ of GameMachine.GetBaseGameData of the machine at i, -1 none.
    virtual int32_t MachineBaseGameDataId(int32_t /*i*/) const { return -1; }
    /// Whether a machine in state 1 has kind baseGameDataId: the machines above, in list order.
    virtual bool HasPlacedMachineOfKind(int32_t baseGameDataId) const;
    /// Whether HasPlacedMachineOfKind reads the store's machine list, so that its answer holds
    /// while GameMachine::SettingRevision stays (a world answering otherwise says false).
    virtual bool PlacedKindsFromStore() const { return false; }
    /// UserData.isExistGameSettingLvInfo[type][which] (type 0 to 2, which 0 or 1).
    virtual bool GameSettingLvInfo(int32_t /*type*/, int32_t /*which*/) const { return false; }

    /// The installed world, or the store's world (StoreScriptWorld).
    static ScriptWorld& Current();
    /// Installs a world (not owned; null goes back to the store's); returns the previous one.
    static ScriptWorld* Install(ScriptWorld* world);
};

/// The machines of the store (`UserData.gameMachineList_`) and their setting-level flags; the
/// rest neutral. The game screen's
/// world derives from it and adds the people, the camera, the map and the popups.
class StoreScriptWorld : public ScriptWorld {
public:
    int32_t MachineCount() const override;
    /// -1 for an empty place in the list.
    int32_t MachineState(int32_t i) const override;
    int32_t MachineBaseGameDataId(int32_t i) const override;
    /// Reads the list in place: the event step asks while the machines' revision moves (see
    /// PlacedKindsFromStore).
    bool HasPlacedMachineOfKind(int32_t baseGameDataId) const override;
    bool PlacedKindsFromStore() const override { return true; }
    /// The store's flags of its last main pass (out-of-range indices: false).
    bool GameSettingLvInfo(int32_t type, int32_t which) const override;
};

/// Installs a world for a scope and puts the previous one back at its end.
class ScopedScriptWorld {
public:
    explicit ScopedScriptWorld(ScriptWorld& world) : previous_(ScriptWorld::Install(&world)) {}
    ~ScopedScriptWorld() { ScriptWorld::Install(previous_); }
    ScopedScriptWorld(const ScopedScriptWorld&) = delete;
    ScopedScriptWorld& operator=(const ScopedScriptWorld&) = delete;

private:
    ScriptWorld* previous_;
};

}  // namespace game
