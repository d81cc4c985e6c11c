/*
 * Resolves the links between map-chip rows and facility rows, and checks in advance the links that
 * setting up a map follows. Rows refer to each other by index, so a tile leads to a road facility,
 * that facility to its own tile, and that tile to a build tile. Check walks this chain once and
 * throws on the first broken link.
 */
#include "world/MapTables.h"

#include <string>

#include "core/Exception.h"

namespace game {

namespace {
[[noreturn]] void BadId(const char* table, int32_t id, int32_t count) {
    std::string text = std::string(table) + ": row " + std::to_string(id) + " outside 0.." +
                       std::to_string(count - 1);
    throw tfw::IndexOutOfRangeException(tfw::String(text.c_str()));
}
}  // namespace

void MapTables::BadTileId(int32_t id) const { BadId("mapchip table", id, TileCount()); }

void MapTables::BadFacilityId(int32_t id) const { BadId("facility table", id, FacilityCount()); }

// Only -1 means no road. Another id outside the table throws through Facility, whereas FacilityOf
// answers null for it.
const MapFacilityRow* MapTables::RoadFacilityOf(const MapTileRow& tile) const {
    if (tile.groundMapchipDataId_ == -1) return nullptr;
    return &Facility(tile.groundMapchipDataId_);
}

const MapFacilityRow* MapTables::FacilityOf(const MapTileRow& tile) const {
    if (!IsFacilityId(tile.baseGameDataId_)) return nullptr;
    return &Facility(tile.baseGameDataId_);
}

void MapTables::Check() const {
    auto fail = [](const std::string& what) { throw tfw::FormatException(tfw::String(what.c_str())); };
    auto checkBuildTile = [&](const MapFacilityRow& road, const std::string& who) {
        // Indexes tiles without a test, so the loop over the facilities must run first: it proves
        // that each kind's tile exists.
        const int32_t build = tiles[static_cast<size_t>(road.mapchipDataId_)].buildMathDataId_;
        if (!IsTileId(build))
            fail(who + ": build tile " + std::to_string(build) + " of its road outside the map-chip table");
    };
    for (const MapFacilityRow& f : facilities) {
        if (!IsTileId(f.mapchipDataId_))
            fail("facility row " + std::to_string(f.id_) + ": tile " + std::to_string(f.mapchipDataId_) +
                 " outside the map-chip table");
    }
    for (const MapTileRow& t : tiles) {
        if (t.groundMapchipDataId_ == -1) continue;
        const std::string who = "map-chip row " + std::to_string(t.id_);
        if (!IsFacilityId(t.groundMapchipDataId_))
            fail(who + ": ground road " + std::to_string(t.groundMapchipDataId_) + " outside the facility table");
        // Setting such a tile lays its road, which on a build-base tile shows the road's build tile.
        if (t.buildAreaInfo_ == MapTileRow::BUILDAREAINFO_BASE)
            checkBuildTile(facilities[static_cast<size_t>(t.groundMapchipDataId_)], who);
    }
    // Here -1 is refused too: a store without an initial floor kind does not pass.
    if (!IsFacilityId(initBaseRoad))
        fail("initial floor kind " + std::to_string(initBaseRoad) + " outside the facility table");
    checkBuildTile(facilities[static_cast<size_t>(initBaseRoad)], "initial floor kind");
}

}  // namespace game
