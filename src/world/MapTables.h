#pragma once
// What the map grid reads of the master tables: the map-chip rows and the facility kinds.
//
// The grid keeps its own copy of the few columns it needs, filled once from the loaded tables
// (see MapTablesFromGameData when the table classes are linked in), so the grid and the route
// search never reach into a table class and tests can build a table of a few rows by hand.
// Every lookup by id is checked: a bad id is an IndexOutOfRangeException naming the table.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "gamedata/BaseGameDataConstants.h"
#include "gamedata/MapchipConstants.h"

namespace game {

/// The columns of one map-chip row that cells, the build pass and the search read; the named
/// values are the row class's own (MapchipConstants).
struct MapTileRow : MapchipConstants {
    int32_t id_ = 0;
    int32_t flag_ = 0;
    int32_t baseGameDataId_ = -1;       ///< the facility this tile places, -1 none
    int32_t groundMapchipDataId_ = -1;  ///< the road facility laid under this tile, -1 none
    int32_t buildAreaInfo_ = BUILDAREAINFO_NONE;
    int32_t buildMathDataId_ = 0;  ///< the tile a build-area cell shows with this road
    int32_t autoDoorInfo_ = -1;
    int32_t movableBlockType_ = MOVABLEBLOCKTYPE_ROAD;
    std::array<int32_t, 4> routeNotDirect_{};  ///< 1 = that side is closed, by direction
    std::array<int32_t, 2> seasonInfo_{};      ///< season type, season index

    bool HasFlag(int32_t bits) const { return (flag_ & bits) != 0; }
};

/// The columns of one facility kind that the build pass and the bench list read; the named values
/// are the row class's own (BaseGameDataConstants).
struct MapFacilityRow : BaseGameDataConstants {
    MapFacilityRow() = default;
    MapFacilityRow(int32_t id, int32_t type, int32_t mapchipDataId, int32_t playHow)
        : id_(id), type_(type), mapchipDataId_(mapchipDataId), playHow_(playHow) {}

    int32_t id_ = 0;
    int32_t type_ = TYPE_TENANT;
    int32_t mapchipDataId_ = 0;  ///< the kind's tile
    int32_t playHow_ = 0;
};

/// The tables the grid is built against. Rows are kept by id (row i has id i).
class MapTables {
public:
    std::vector<MapTileRow> tiles;
    std::vector<MapFacilityRow> facilities;
    /// The store's initial floor kind (`gameData_initBaseRoad`), -1 when there is none.
    int32_t initBaseRoad = -1;
    /// The first build-area tile (entry 0 of the build-area tiles), used at full extension; -1
    /// when the table has none (a map that needs it is then refused).
    int32_t buildAreaTile = 0;

    int32_t TileCount() const { return static_cast<int32_t>(tiles.size()); }
    bool IsTileId(int32_t id) const { return id >= 0 && id < TileCount(); }
    /// The tile row of an id; IndexOutOfRangeException outside the table.
    const MapTileRow& Tile(int32_t id) const {
        if (!IsTileId(id)) BadTileId(id);
        return tiles[static_cast<size_t>(id)];
    }

    int32_t FacilityCount() const { return static_cast<int32_t>(facilities.size()); }
    bool IsFacilityId(int32_t id) const { return id >= 0 && id < FacilityCount(); }
    /// The facility row of an id; IndexOutOfRangeException outside the table.
    const MapFacilityRow& Facility(int32_t id) const {
        if (!IsFacilityId(id)) BadFacilityId(id);
        return facilities[static_cast<size_t>(id)];
    }
    /// The road facility laid under a tile (`GetRoadBaseGameData`), or null.
    const MapFacilityRow* RoadFacilityOf(const MapTileRow& tile) const;
    /// The facility a tile places, or null when it names none or a missing row.
    const MapFacilityRow* FacilityOf(const MapTileRow& tile) const;

    /// Checks the references a new map's set-up follows (the tiles of the facility kinds, every
    /// row's ground road, the build tiles that laying those roads and the initial floor show), so that the set-up cannot stop half-way on a bad table; a
    /// FormatException names the row. Other bad ids fail where they are used, never unchecked.
    void Check() const;

private:
    [[noreturn]] void BadTileId(int32_t id) const;
    [[noreturn]] void BadFacilityId(int32_t id) const;
};

}  // namespace game
