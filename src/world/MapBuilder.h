#pragma once
// The store side of the map's build pass: what a new map asks the store to build on its cells.
//
// The facility table and the store implement it (road laying, machine creation and the
// machine list); PlainMapObjects.h has a plain one with the least behaviour, for tests.

#include <cstdint>

namespace game {

class Map;
struct MapFacilityRow;

class MapBuilder {
public:
    virtual ~MapBuilder() = default;
    /// Empties the store's machine list; the build pass refills it.
    virtual void ClearMachines() = 0;
    /// Lays a road kind on the cell (x, y), as a one-cell road build.
    virtual void BuildRoad(Map& map, int32_t x, int32_t y, const MapFacilityRow& road) = 0;
    /// Builds a finished machine of the kind with its base at (x, y), facing as given, and adds
    /// it to the store's machine list.
    virtual void BuildMachine(Map& map, int32_t x, int32_t y, const MapFacilityRow& kind, int32_t facing) = 0;
};

}  // namespace game
