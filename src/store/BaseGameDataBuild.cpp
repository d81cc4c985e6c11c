// The build state's map operations: placing, road laying, removal and moving.

#include "store/BaseGameDataBuild.h"

#include <algorithm>
#include <memory>

#include "core/Exception.h"
#include "gamedata/BaseGameData.h"
#include "gamedata/GameData.h"
#include "store/GameMachine.h"
#include "store/GameMachineWorld.h"
#include "store/UserData.h"
#include "world/Map.h"
#include "world/MapTables.h"
#include "world/Mapchip.h"

namespace game {

namespace {

// For operations that cannot go on without a map. MachineAt asks the world itself, because there a
// missing map only means no machine.
Map& CurrentMap() {
    Map* map = GameMachineWorld::Current().GetMap();
    if (map == nullptr) throw tfw::InvalidOperationException(u"the build mode works before the map exists");
    return *map;
}

}  // namespace

GameMachine& BaseGameDataBuild::Build(const Address& address, GameData& title, int32_t mapchipFrame,
                                      bool build) {
    return GameMachine::Build(title, address, mapchipFrame, build ? 1 : 0);
}

int32_t BaseGameDataBuild::BuildRoad(const Address& end, const BaseGameData& road, bool build) {
    return BuildRoad(CurrentMap(), end, road, build);
}

// With build false the same checks run but no cell is changed, so the count is what a build on the
// unchanged map would lay. Both ways overwrite the shared roadAddress.
int32_t BaseGameDataBuild::BuildRoad(Map& map, const Address& end, const BaseGameData& road, bool build) {
    const Address& first = BaseGameData::firstSelectAddress;
    auto& roadAddress = BaseGameData::roadAddress;
    // The two picked cells may be any opposite corners, so they are sorted per axis: first {5, 2}
    // and end {3, 4} give {3, 2} and {5, 4}, nine cells.
    roadAddress[0] = {std::min(first[0], end[0]), std::min(first[1], end[1])};
    roadAddress[1] = {std::max(first[0], end[0]), std::max(first[1], end[1])};
    const MapFacilityRow row{road.id_, road.type_, road.mapchipDataId_, road.playHow_};
    int32_t count = 0;
    for (int32_t y = roadAddress[0][1]; y <= roadAddress[1][1]; ++y) {
        for (int32_t x = roadAddress[0][0]; x <= roadAddress[1][0]; ++x) {
            if (!map.IsInMap(x, y)) continue;
            Mapchip* cell = map.GetMapchip(x, y);
            const MapTileRow* tile = cell != nullptr ? cell->GetMapchipData() : nullptr;
            if (tile == nullptr || !tile->HasFlag(MapTileRow::FLAG_BUILDABLE_ROAD)) continue;
            // A cell already carrying this road is neither counted nor laid again: if two of nine
            // buildable cells have it, the count is 7.
            if (cell->mapchipRoadDataId_ == road.mapchipDataId_) continue;
            ++count;
            if (build) cell->BuildRoad(row);
        }
    }
    return count;
}

// Takes the MapMachine pointer from the cell, then searches the store's list for the entry whose
// MapMachine base is that same object. The answer is null when the map, the cell, its machine or
// the list entry is missing.
GameMachine* BaseGameDataBuild::MachineAt(const Address& address) {
    Map* map = GameMachineWorld::Current().GetMap();
    const Mapchip* cell = map != nullptr ? map->GetMapchip(address[0], address[1]) : nullptr;
    if (cell == nullptr || cell->GetGameMachine() == nullptr) return nullptr;
    // The cell holds the map's view of the machine; the store's list holds the machine itself.
    for (GameMachine* m : UserData::GetInstance()->gameMachineList_.List())
        if (static_cast<MapMachine*>(m) == cell->GetGameMachine()) return m;
    return nullptr;
}

void BaseGameDataBuild::DestructTenant(const Address& address, int32_t effect) {
    GameMachine* machine = MachineAt(address);
    if (machine == nullptr) return;
    GameMachine::Remove(machine, effect);
    GameMachineWorld::Current().ResetOffscreen();
}

// Both machines carry the same uid_ afterwards, so MoveTenant removes the old one before it builds
// the new. The frame and isTenantMove_ are not assigned here, and UpdateParam is left to the
// caller. A source without a title throws before the target is touched.
void BaseGameDataBuild::CopyGameMachine(const GameMachine& source, GameMachine& target) {
    if (source.gameData_ == nullptr) throw tfw::InvalidOperationException(u"the machine copied has no title");
    target.SetGameData(*source.gameData_);
    // Taken from the title rather than from the source's own field, so id and title agree in the
    // target.
    target.baseGameDataId_ = source.gameData_->baseGameDataId_;
    target.uid_ = source.uid_;
    target.gameMachineUId_ = source.gameMachineUId_;
    target.flag_ = source.flag_;
    target.records_ = source.records_;
    target.recordsTotal_ = source.recordsTotal_;
    target.data_ = source.data_;
    target.paramUp_ = source.paramUp_;
    target.popular_ = source.popular_;
    target.playData_ = source.playData_;
    target.gameLoseNum_ = source.gameLoseNum_;
    target.SetGameDifficult(source.gameDifficult_);
    target.SetUfoItem(source.GetUfoItem());
    target.SetPlayUfoItem(source.GetPlayUfoItem());
    target.yearMedal_ = source.yearMedal_;
    target.yearMedalTotal_ = source.yearMedalTotal_;
    target.yearPrize_ = source.yearPrize_;
}

// The machine is removed and built anew, not shifted, so after a move callers must go on with the
// returned pointer.
GameMachine* BaseGameDataBuild::MoveTenant(const Address& from, const Address& to, int32_t mapchipFrame) {
    GameMachine* machine = MachineAt(from);
    if (machine == nullptr || machine->gameData_ == nullptr) return nullptr;
    Map& map = CurrentMap();
    // Refuse before anything changes: a move half done would lose the machine.
    const int32_t pattern = machine->GetBaseGameData().mapchipPattern_;
    for (const Address& a : GameMachine::CoveredCells(pattern, 0, to)) {
        const Mapchip* cell = map.GetMapchip(a[0], a[1]);
        if (cell == nullptr) return nullptr;
        // The machine's own cells count as free, since it is removed before the build. A machine
        // covering several cells can so move by one cell onto part of its old ground.
        if (cell->GetGameMachine() != nullptr && cell->GetGameMachine() != static_cast<MapMachine*>(machine))
            return nullptr;
    }
    GameData& title = *machine->gameData_;
    const int32_t oldFrame = machine->mapchipFrame_;
    // Made directly rather than through Build, as a mere holder of the history while no machine
    // stands; it is freed on every way out.
    auto scratch = std::make_unique<GameMachine>();
    CopyGameMachine(*machine, *scratch);
    GameMachine::Remove(machine, 0);
    GameMachine* moved = nullptr;
    try {
        moved = &Build(to, title, mapchipFrame, true);
    } catch (...) {
        // Put the machine back where it stood, history and all.
        GameMachine& back = Build(from, title, oldFrame, false);
        // Build gives a new machine, so its history has to come back from the scratch copy before
        // the original exception goes on to the caller.
        CopyGameMachine(*scratch, back);
        back.UpdateParam();
        throw;
    }
    moved->isTenantMove_ = true;
    // The copy does not touch isTenantMove_, so the mark set above stays. UpdateParam has to
    // follow the copy to work from the restored values.
    CopyGameMachine(*scratch, *moved);
    moved->UpdateParam();
    GameMachineWorld::Current().ResetOffscreen();
    return moved;
}

// The map set-up of a new game through the same operations.
void BaseGameDataMapBuilder::ClearMachines() {
    GameMachine::ClearAll();
}

void BaseGameDataMapBuilder::BuildRoad(Map& map, int32_t x, int32_t y, const MapFacilityRow& road) {
    // The map's own road cell carries its road whatever its tile's build flags say.
    if (Mapchip* c = map.GetMapchip(x, y)) c->BuildRoad(road);
}

void BaseGameDataMapBuilder::BuildMachine(Map& map, int32_t x, int32_t y, const MapFacilityRow& kind, int32_t facing) {
    // The Build called below takes no map and works on the world's, so with another map here the
    // machine would be placed on the wrong one.
    if (GameMachineWorld::Current().GetMap() != &map)
        throw tfw::InvalidOperationException(u"the map set up is not the machines' world's map");
    // Machines of one kind share a plain title, which is created only when the lookup finds none.
    GameData* title = GameData::GetPlainGameData(kind.id_);
    if (title == nullptr) title = &GameData::CreatePlainGameData(kind.id_);
    BaseGameDataBuild::Build({x, y}, *title, facing, false);
}

}  // namespace game
