#pragma once
// The store's side of a new map's build pass: roads on their cells, finished machines of each
// kind's plain title, placed on the map of the machines' world (GameMachineWorld::GetMap), which must be
// the map being set up.

#include "world/MapBuilder.h"

namespace game {

class BaseGameDataMapBuilder : public MapBuilder {
public:
    void ClearMachines() override;
    void BuildRoad(Map& map, int32_t x, int32_t y, const MapFacilityRow& road) override;
    void BuildMachine(Map& map, int32_t x, int32_t y, const MapFacilityRow& kind, int32_t facing) override;
};

}  // namespace game
