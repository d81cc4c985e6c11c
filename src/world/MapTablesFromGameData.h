#pragma once
// Fills the grid's copy of the tables from the loaded map-chip and facility tables.

#include "gamedata/BaseGameData.h"
#include "gamedata/MapchipData.h"
#include "gamedata/TableFile.h"
#include "world/MapTables.h"

namespace game {

/// The columns the grid reads, from the loaded rows; the initial floor is
/// `BaseGameData::gameData_initBaseRoad` and the build-area tile entry 0 of
/// `MapchipData::buildAreaMapchipData` (-1 when unset, which `MapTables::Check` refuses).
MapTables MapTablesFromGameData(const RowList<MapchipData>& tiles, const RowList<BaseGameData>& facilities);

}  // namespace game
