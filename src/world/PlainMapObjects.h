#pragma once
// Plain machines, people and build operations with the least behaviour the map needs, for the
// map's tests and benchmarks (the game's are the store's machines, its people and the facility
// table's builder).

#include <memory>
#include <vector>

#include "world/MapBuilder.h"
#include "world/MapMachine.h"
#include "world/MapPerson.h"

namespace game {

/// A machine that is only its identity, state, flag and cells.
class PlainMapMachine : public MapMachine {
public:
    PlainMapMachine(int32_t uid, int32_t baseGameDataId, int32_t state = STATE_NORMAL)
        : uid_(uid), baseGameDataId_(baseGameDataId), state_(state) {}

    int32_t Uid() const override { return uid_; }
    int32_t BaseGameDataId() const override { return baseGameDataId_; }
    int32_t State() const override { return state_; }
    int32_t Flag() const override { return flag_; }
    void SetFlag(int32_t flag) override { flag_ = flag; }
    const std::vector<Mapchip*>& Mapchips() const override { return mapchips_; }

    int32_t uid_;
    int32_t baseGameDataId_;
    int32_t state_;
    int32_t flag_ = 0;
    std::vector<Mapchip*> mapchips_;
};

/// A person that is only the fields the map reads.
class PlainMapPerson : public MapPerson {
public:
    int32_t CharaType() const override { return charaType_; }
    Address CellAddress() const override { return address_; }
    int32_t LastUseTenantUID() const override { return lastUseTenantUID_; }
    std::vector<Address>& RouteData() override { return routeData_; }
    void SetRouteIndex(int32_t index) override { routeIndex_ = index; }
    int32_t CharaDataId() const override { return charaDataId_; }
    bool IsGroupLeader() const override { return groupLeader_; }
    int32_t GroupSize() const override { return groupSize_; }
    MapMachine* UsingGameMachine() const override { return using_; }

    int32_t charaType_ = CHARATYPE_GUEST;
    Address address_{};
    int32_t lastUseTenantUID_ = -1;
    std::vector<Address> routeData_;
    int32_t routeIndex_ = 0;
    int32_t charaDataId_ = -1;
    bool groupLeader_ = false;
    int32_t groupSize_ = 0;
    MapMachine* using_ = nullptr;
};

/// Builds what a new map asks for: a road on its one cell, a finished one-cell machine.
class PlainMapBuilder : public MapBuilder {
public:
    void ClearMachines() override;
    void BuildRoad(Map& map, int32_t x, int32_t y, const MapFacilityRow& road) override;
    void BuildMachine(Map& map, int32_t x, int32_t y, const MapFacilityRow& kind, int32_t facing) override;

    /// The machine list in build order (the store's `gameMachineList_`).
    const std::vector<MapMachine*>& Machines() const { return list_; }
    /// Takes a machine off its cells and out of the list (a removal without refund).
    void Destruct(MapMachine* machine, int32_t effect);

private:
    std::vector<std::unique_ptr<PlainMapMachine>> owned_;
    std::vector<MapMachine*> list_;
    int32_t nextUid_ = 0;
};

}  // namespace game
