/*
 * Copies the columns the grid needs out of the loaded tables into a MapTables that no longer
 * depends on them. The build-area list and the initial floor are static members read at the time
 * of the call, so they must be filled before it.
 */
#include "world/MapTablesFromGameData.h"

namespace game {

MapTables MapTablesFromGameData(const RowList<MapchipData>& tiles, const RowList<BaseGameData>& facilities) {
    MapTables t;
    t.tiles.resize(tiles.size());
    for (size_t i = 0; i < tiles.size(); ++i) {
        MapTileRow& r = t.tiles[i];
        r.id_ = static_cast<int32_t>(i);
        const MapchipData* row = tiles[i].get();
        // A missing row keeps its place with the default columns, so that index and id stay equal
        // for the rows after it.
        if (row == nullptr) continue;
        r.flag_ = row->flag_;
        r.baseGameDataId_ = row->baseGameDataId_;
        r.groundMapchipDataId_ = row->groundMapchipDataId_;
        r.buildAreaInfo_ = row->buildAreaInfo_;
        r.buildMathDataId_ = row->buildMathDataId_;
        r.autoDoorInfo_ = row->autoDoorInfo_;
        r.movableBlockType_ = row->movableBlockType_;
        // A row with fewer than four sides leaves the others 0, which is open; entries past the
        // fourth are ignored.
        for (size_t d = 0; d < 4 && d < row->routeNotDirect_.size(); ++d) r.routeNotDirect_[d] = row->routeNotDirect_[d];
        r.seasonInfo_ = row->seasonInfo_;
    }
    t.facilities.resize(facilities.size());
    for (size_t i = 0; i < facilities.size(); ++i) {
        MapFacilityRow& f = t.facilities[i];
        f.id_ = static_cast<int32_t>(i);
        if (const BaseGameData* row = facilities[i].get()) {
            f.type_ = row->type_;
            f.mapchipDataId_ = row->mapchipDataId_;
            f.playHow_ = row->playHow_;
        }
    }
    t.initBaseRoad = BaseGameData::gameData_initBaseRoad != nullptr ? BaseGameData::gameData_initBaseRoad->id_ : -1;
    const auto& areas = MapchipData::buildAreaMapchipData;
    t.buildAreaTile = !areas.empty() && areas[0] != nullptr ? areas[0]->id_ : -1;
    return t;
}

}  // namespace game
