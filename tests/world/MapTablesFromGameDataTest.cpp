/*
 * Checks how the game's chip and kind rows become the tables the map grid reads. The tests add
 * rows as column and text pairs, run the two setting steps over the complete rows, and then build
 * the tables. The second test carries the result on into map loading, to show which maps can do
 * without a build-area floor.
 */
#include <gtest/gtest.h>

#include "gamedata/GameDataFixture.h"
#include "world/Map.h"
#include "world/MapFile.h"
#include "world/PlainMapObjects.h"
#include "world/MapTablesFromGameData.h"

namespace game::test {
namespace {

class MapTablesFromGameDataTest : public gamedatatest::GameDataTest {};

TEST_F(MapTablesFromGameDataTest, CopiesTheColumnsTheGridReads) {
    // Chip 0: a floor (road, in the store) of floor colour 0 whose build tile is chip 1.
    AddChip({{24, "1&0&1&0"}, {32, "0"}, {39, "1"}, {49, "10"}});
    // Chip 1: the build-area floor, on the floor kind, a door, a seasonal variant.
    AddChip({{27, "0"}, {28, "2"}, {31, "0"}, {33, "0"}, {40, "1"}, {41, "1"}, {25, "2"}, {14, "1"}});
    // This row carries the base road flag, which is why initBaseRoad is expected to be row 0.
    AddKind({{5, "1"}, {15, "0"}, {40, std::to_string(BaseGameData::FLAG_BASEROAD)}});
    AddKind({{5, "0"}, {15, "1"}, {11, "1"}});
    MapchipData::Setting(chips);
    BaseGameData::SettingSpecialRows(kinds);

    const MapTables t = MapTablesFromGameData(chips, kinds);
    // The count must hold before the rows are read by index below.
    ASSERT_EQ(t.TileCount(), 2);
    EXPECT_EQ(t.Tile(0).flag_, 10);
    EXPECT_EQ(t.Tile(0).routeNotDirect_, (std::array<int32_t, 4>{1, 0, 1, 0}));
    EXPECT_EQ(t.Tile(0).buildMathDataId_, 1);
    EXPECT_EQ(t.Tile(1).groundMapchipDataId_, 0);
    EXPECT_EQ(t.Tile(1).autoDoorInfo_, 2);
    EXPECT_EQ(t.Tile(1).buildAreaInfo_, 0);
    EXPECT_EQ(t.Tile(1).seasonInfo_, (std::array<int32_t, 2>{1, 1}));
    EXPECT_EQ(t.Tile(1).movableBlockType_, 2);
    EXPECT_EQ(t.Tile(1).baseGameDataId_, 1);
    ASSERT_EQ(t.FacilityCount(), 2);
    EXPECT_EQ(t.Facility(0).type_, MapFacilityRow::TYPE_ROAD);
    EXPECT_EQ(t.Facility(1).mapchipDataId_, 1);
    EXPECT_EQ(t.Facility(1).playHow_, MapFacilityRow::PLAYHOW_BENCH);
    EXPECT_EQ(t.initBaseRoad, 0);
    EXPECT_EQ(t.buildAreaTile, 1);
    EXPECT_NO_THROW(t.Check());
}

TEST_F(MapTablesFromGameDataTest, TablesWithoutBuildAreaFloorServeOnlyMapsThatNeedNone) {
    AddChip({{39, "0"}});
    AddChip({{14, "1"}, {25, "1"}});
    AddKind({{5, "1"}, {15, "0"}, {40, std::to_string(BaseGameData::FLAG_BASEROAD)}});
    AddKind({{5, "0"}, {15, "1"}});
    MapchipData::Setting(chips);
    BaseGameData::SettingSpecialRows(kinds);
    MapTables t = MapTablesFromGameData(chips, kinds);
    // With no build-area floor among the chips the id is -1, and Check still accepts the tables.
    // The lack matters only when a map asks for that tile.
    EXPECT_EQ(t.buildAreaTile, -1);
    EXPECT_NO_THROW(t.Check());

    tfw::Vector<AutoDoorEntry> doors;
    PlainMapBuilder builder;
    Map map;
    map.Init(MapEnv{&t, &doors, nullptr});
    MapFile f;
    f.width = 2;
    f.height = 1;
    f.tiles = {0, 1};
    f.facings = {0, 0};
    f.entrances = {{0, 0}};
    MapFile plain = f;
    plain.tiles = {0, 0};
    map.LoadMap(f, plain, builder);  // a machine now, none at full extension
    EXPECT_EQ(builder.Machines().size(), 1u);
    try {
        // With f as the full extension too, cell (1, 0) holds a facility there and needs the
        // build-area tile as its extension tile. The load fails naming the max file, and the
        // machine of the earlier load stays.
        map.LoadMap(f, f, builder);
        ADD_FAILURE() << "no error";
    } catch (const tfw::FormatException& e) {
        EXPECT_NE(std::string(e.what()).find("game_max.gmap: cell (1, 0): tile 1 places a facility"), std::string::npos)
            << e.what();
    }
    EXPECT_EQ(builder.Machines().size(), 1u);
}

}  // namespace
}  // namespace game::test
