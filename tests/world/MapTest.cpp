/*
 * Covers map files from their bytes to a working grid: reading and writing, loading into cells,
 * machines and doors, and the queries made on the finished map. Files store rows from the top
 * down, so a stored y becomes height - 1 - y in the game, and many expected positions rest on that
 * flip. Loading needs two files, the map and its full extension, and a failure in either must
 * leave the machines, doors and grid of the previous load in place. Walk facts are kept per cell
 * and renewed after RoutingChanged, so tests that write a tile directly must call it before
 * reading.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/ByteArrayInputStream.h"
#include "core/ByteArrayOutputStream.h"
#include "core/Exception.h"
#include "core/JarInflater.h"
#include "core/JarWriter.h"
#include "core/StreamUtil.h"
#include "world/Map.h"
#include "world/MapFile.h"
#include "world/MapCameraView.h"
#include "world/MapFixture.h"

namespace game::test {
namespace {

using tfw::ByteArray;

// Map files are runs of 16-bit values, so a test can spell one out as a list of numbers.
ByteArray Shorts(std::initializer_list<int32_t> values) {
    tfw::ByteArrayOutputStream out;
    for (int32_t v : values) tfw::StreamUtil::WriteShort(out, static_cast<int16_t>(v));
    return out.ToByteArray();
}

// The span only views the array, which must outlive it.
std::span<const uint8_t> Span(const ByteArray& b) { return {b.Data(), static_cast<size_t>(b.Size())}; }

// Returns the message of the refusal, or an empty text if the file is accepted, which then fails
// the caller's searches. Other exception types pass through and fail the test.
std::string FormatError(const ByteArray& bytes) {
    try {
        MapFile::Read(Span(bytes), "game.gmap", FixtureTables().TileCount());
    } catch (const tfw::FormatException& e) {
        return e.what();
    }
    return "";
}

TEST(MapFileTest, RowsAndEntrancesAreFlippedAndTrailingBytesIgnored) {
    // W = 3, H = 2: the first cell read is game cell (0, 1); entrance stored (2, 0) is game (2, 1).
    ByteArray bytes = Shorts({3, 2, kWall, 1, kFloor, 0, kFloor, 0, kCraneTile, 2, kGrass, 0, kGrass, 0,
                              1, 0, 0, 2, 1, /*second list*/ 0, /*entrances*/ 1, 2, 0, /*trailing*/ 99, 99});
    MapFile f = MapFile::Read(Span(bytes), "game.gmap", FixtureTables().TileCount());
    EXPECT_EQ(f.TileAt(0, 1), kWall);
    EXPECT_EQ(f.FacingAt(0, 1), 1);
    EXPECT_EQ(f.TileAt(0, 0), kCraneTile);
    EXPECT_EQ(f.FacingAt(0, 0), 2);
    ASSERT_EQ(f.towns.size(), 1u);
    // Both corners of a town area are flipped but keep their order: with height 2, stored (0, 0)
    // and (2, 1) become (0, 1) and (2, 0).
    EXPECT_EQ(f.towns[0][0], (MapFile::Address{0, 1}));
    EXPECT_EQ(f.towns[0][1], (MapFile::Address{2, 0}));
    ASSERT_EQ(f.entrances.size(), 1u);
    EXPECT_EQ(f.entrances[0], (MapFile::Address{2, 1}));
    // Writing gives the same bytes without the trailing ones.
    ByteArray back = f.Write();
    EXPECT_EQ(back.Size(), bytes.Size() - 4);
    EXPECT_TRUE(std::equal(back.begin(), back.end(), bytes.begin()));
}

TEST(MapFileTest, EntranceOfTallMapBecomesFlippedRow) {
    MapFile f = PictureFile(std::vector<std::string>(10, "ffffff"), {{4, 9}});
    // The entrances end the file, so its last two bytes are the stored y of this entrance: 10 - 1
    // - 9 = 0.
    ByteArray bytes = f.Write();
    // Stored as (4, 0).
    EXPECT_EQ(bytes[bytes.Size() - 2], 0);
    EXPECT_EQ(bytes[bytes.Size() - 1], 0);
    EXPECT_EQ(MapFile::Read(Span(bytes), "game.gmap", 20).entrances[0], (MapFile::Address{4, 9}));
}

TEST(MapFileTest, BadFilesAreRefusedWithFileAndPlace) {
    struct Case {
        const char* what;
        ByteArray bytes;
        const char* expected;
    };
    // After width and height come tile and facing for each cell, then the count of town areas, the
    // count of the second list, and the entrance count with its positions. The bad sizes are given
    // without any cells, so they must be refused before the cell section is read.
    const Case cases[] = {
        {"zero width", Shorts({0, 2}), "grid size 0 x 2"},
        {"negative height", Shorts({2, -1}), "grid size 2 x -1"},
        {"short header", Shorts({2}), "ends inside the header"},
        {"short cells", Shorts({2, 1, kFloor, 0, kFloor}), "ends inside the cell section"},
        {"tile -1", Shorts({1, 1, -1, 0, 0, 0, 1, 0, 0}), "cell (0, 0): tile id -1"},
        {"tile past the table", Shorts({1, 1, 40, 0, 0, 0, 1, 0, 0}), "tile id 40 outside the map-chip table"},
        {"facing 4", Shorts({1, 1, kFloor, 4, 0, 0, 1, 0, 0}), "facing 4 is not 0 to 3"},
        {"no entrance", Shorts({1, 1, kFloor, 0, 0, 0, 0}), "no entrance"},
        {"entrance outside", Shorts({1, 1, kFloor, 0, 0, 0, 1, 1, 0}), "entrance 0 at cell (1, 0) lies outside"},
        {"short entrances", Shorts({1, 1, kFloor, 0, 0, 0, 2, 0, 0}), "ends inside the entrances"},
        {"negative area count", Shorts({1, 1, kFloor, 0, -3}), "town area count -3"},
    };
    for (const Case& c : cases) {
        const std::string e = FormatError(c.bytes);
        EXPECT_NE(e.find("game.gmap: "), std::string::npos) << c.what << ": " << e;
        EXPECT_NE(e.find(c.expected), std::string::npos) << c.what << ": " << e;
    }
}

TEST(MapLoadTest, BuildPassPlacesMachinesFloorsAndDoors) {
    MapWorld w;
    // Row 0 first. A crane facing 3 at (1, 1), a bench at (3, 0), a door at (0, 2).
    MapFile f = PictureFile({"bbbB", "bMfs", "Dbhh"}, {{0, 0}});
    // Facings are stored row by row, so cell (1, 1) of a map 4 wide has index 5.
    f.facings[1 * 4 + 1] = 3;
    Map& map = w.Load(f);
    EXPECT_EQ(map.Width(), 4);
    EXPECT_EQ(map.Height(), 3);
    EXPECT_EQ(map.MAPCHIP_WNUM2, 8);
    // The evaluation grid has two rows for each map row, here 2 * 3.
    EXPECT_EQ(map.mapEva_.size(), 6u);

    // Machines in build-pass order: rows from the top (game row 2) down, x ascending.
    const auto& machines = w.builder.Machines();
    ASSERT_EQ(machines.size(), 2u);
    EXPECT_EQ(machines[0]->Mapchips()[0], &w.At(1, 1));
    EXPECT_EQ(machines[1]->Mapchips()[0], &w.At(3, 0));
    Mapchip& crane = w.At(1, 1);
    EXPECT_EQ(crane.GetGameMachine(), machines[0]);
    EXPECT_EQ(crane.mapchipFrame_, 3);
    EXPECT_EQ(crane.mapchipDataId_, kCraneTile);
    EXPECT_EQ(crane.mapchipRoadDataId_, kFloor);  // the initial floor under it
    // A machine tile at facing 3 leaves the -x column walkable.
    EXPECT_EQ(crane.movableBlockInfo_, (std::array<bool, 9>{true, false, false, true, false, false, true, false, false}));

    // Build-area floor keeps its tile and records the initial floor.
    EXPECT_EQ(w.At(0, 0).mapchipDataId_, kBuildFloor);
    EXPECT_EQ(w.At(0, 0).mapchipRoadDataId_, kFloor);
    // The street names a road facility and is laid as road.
    EXPECT_EQ(w.At(3, 1).mapchipRoadDataId_, kStreet);
    // One door registered, closed, no wait.
    ASSERT_EQ(w.doors.Size(), 1);
    EXPECT_EQ(w.doors.ElementAt(0), (AutoDoorEntry{0, 2, 0, 10, 0}));
    // Screen positions of the diamond grid.
    EXPECT_EQ(map.Spos(0, 0), (Map::Address{0, 15}));
    EXPECT_EQ(map.Spos(2, 1), (Map::Address{90, 0}));
    EXPECT_EQ(map.appearPoint_[0], (Map::Address{0, 0}));
}

TEST(MapLoadTest, SeasonalTilesLoadAsTheirBaseAndExtensionTilesFollowTheMaxFile) {
    MapWorld w;
    MapFile f = PictureFile({"Sf", "ff"}, {{1, 1}});
    f.tiles[1] = kOddSeason;  // season index without a type: kept
    MapFile max = PictureFile({"Mf", "bb"}, {{0, 0}});
    // The first file decides what stands in the cells; the second only supplies each cell's
    // extension tile.
    w.map->LoadMap(f, max, w.builder);
    EXPECT_EQ(w.At(0, 0).mapchipDataId_, kHalfWall);
    EXPECT_EQ(w.At(1, 0).mapchipDataId_, kOddSeason);
    EXPECT_EQ(w.At(0, 0).extensionMaxData_, kBuildFloor);  // a facility tile gives the build-area tile
    EXPECT_EQ(w.At(1, 0).extensionMaxData_, kFloor);
    EXPECT_EQ(w.At(0, 1).extensionMaxData_, kBuildFloor);
}

// A null pointer leaves that entry out of the archive, which gives the missing-file cases.
ByteArray Archive(const ByteArray* game, const ByteArray* max) {
    tfw::JarWriter jar;
    if (game) jar.Add(tfw::String("game.gmap"), Span(*game));
    if (max) jar.Add(tfw::String("game_max.gmap"), Span(*max));
    return jar.ToByteArray();
}

TEST(MapLoadTest, CreateMapFromTheArchiveAndFailuresChangeNothing) {
    MapWorld w;
    const ByteArray game = PictureFile({"fMf", "Dff"}, {{0, 0}}).Write();
    const ByteArray shortMax = Shorts({3, 2, kFloor, 0});
    const ByteArray badTile = PictureFile({"fMf", "fff"}, {{0, 0}}).Write();
    ByteArray badMax = badTile;
    // Bytes 0 to 3 hold width and height, so byte 4 is the high byte of the first tile id, making
    // it at least 0x7f00. The first stored cell belongs to the top row, so the error names cell
    // (0, 1).
    badMax[4] = 0x7f;  // first cell's tile id: far outside the table

    {
        ByteArray bytes = Archive(&game, &game);
        tfw::JarInflater archive(bytes);
        auto map = Map::CreateMap(w.Env(), w.builder, archive);
        EXPECT_EQ(map->Width(), 3);
        // These counts are the state that the failing cases below must find again.
        EXPECT_EQ(w.builder.Machines().size(), 1u);
        EXPECT_EQ(w.doors.Size(), 1);
        EXPECT_FALSE(archive.Exist(tfw::String("game.gmap")));  // closed
    }
    struct Case {
        const char* what;
        ByteArray archive;
        const char* expected;
    };
    // In the first three cases the map file itself is good and the fault lies in the second file,
    // so both have to be read before the store is touched.
    const Case cases[] = {
        {"no max file", Archive(&game, nullptr), "game_max.gmap: missing"},
        {"short max file", Archive(&game, &shortMax), "game_max.gmap: the file ends inside the cell section"},
        {"bad max tile", Archive(&game, &badMax), "game_max.gmap: cell (0, 1): tile id"},
        {"no map file", Archive(nullptr, &game), "game.gmap: missing"},
    };
    for (const Case& c : cases) {
        tfw::JarInflater archive(c.archive);
        try {
            Map::CreateMap(w.Env(), w.builder, archive);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const tfw::FormatException& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << c.what << ": " << e.what();
        }
        // The store keeps its machines and doors.
        EXPECT_EQ(w.builder.Machines().size(), 1u) << c.what;
        EXPECT_EQ(w.doors.Size(), 1) << c.what;
    }
}

TEST(MapLoadTest, ABadTableIsRefusedBeforeAnythingChanges) {
    MapWorld w;
    w.Load(PictureFile({"fM"}, {{0, 0}}));
    // Facility 1 now names a tile outside the table. The new picture has two machines and the old
    // one has one, so a load that got as far as placing them would show in the counts.
    w.tables.facilities[1].mapchipDataId_ = 99;
    EXPECT_THROW(w.Load(PictureFile({"MM"}, {{0, 0}})), tfw::FormatException);
    EXPECT_EQ(w.builder.Machines().size(), 1u);
    EXPECT_EQ(w.map->Width(), 2);
    EXPECT_EQ(w.At(0, 0).mapchipDataId_, kFloor);
}

TEST(MapWalkCellTest, GroundAndDoorLaneFollowTheTileThroughTheRouteRevision) {
    MapWorld w;
    Map& map = w.Load(PictureFile({"..", ".."}, {{0, 0}}));
    // Each tile written directly, as the map's own code may, and the change reported.
    struct Case {
        int32_t tile;
        uint8_t facts;
        int32_t lane;
    };
    // Door facts hold the lane plus one, shifted left by one bit: 1 << 1 reads back as lane 0, 2
    // << 1 as lane 1, and no door as -1. Grass comes again at the end to show that facts of an
    // earlier door do not linger.
    for (const Case& c : {Case{kGrass, Map::WALK_GROUND, -1}, Case{kFloor, 0, -1}, Case{kDoor, 1 << 1, 0},
                          Case{kDoorB, 2 << 1, 1}, Case{kDoor4, 0, -1}, Case{kGrass, Map::WALK_GROUND, -1}}) {
        w.At(1, 0).mapchipDataId_ = c.tile;
        map.RoutingChanged();
        EXPECT_EQ(map.WalkCell(1, 0), c.facts) << "tile " << c.tile;
        // A second read without a route change must give the same answer from the kept value.
        EXPECT_EQ(map.WalkCell(1, 0), c.facts) << "tile " << c.tile << ", kept";
        EXPECT_EQ(Map::WalkDoor(map.WalkCell(1, 0)), c.lane) << "tile " << c.tile;
    }
    // Outside the grid and without a tile: neither ground nor a door.
    for (const Map::Address& a :
         {Map::Address{-1, 0}, Map::Address{2, 0}, Map::Address{0, 2}, Map::Address{0, -1}})
        EXPECT_EQ(map.WalkCell(a[0], a[1]), 0) << a[0] << ", " << a[1];
    // Tile -1 means no tile and yields 0, unlike an id past the table, which throws.
    w.At(0, 1).mapchipDataId_ = -1;
    map.RoutingChanged();
    EXPECT_EQ(map.WalkCell(0, 1), 0);
    // A bad tile id fails where it is read, and nothing is kept for it.
    w.At(0, 1).mapchipDataId_ = 99;
    map.RoutingChanged();
    EXPECT_ANY_THROW(map.WalkCell(0, 1));
    // Throwing again shows that the first failure did not leave a value behind that later reads
    // would take as valid.
    EXPECT_ANY_THROW(map.WalkCell(0, 1));
    EXPECT_EQ(map.WalkCell(1, 0), Map::WALK_GROUND);
}

TEST(MapCoordinatesTest, BoundsCentresAndEvaluationGrids) {
    MapWorld w;
    Map& map = w.Load(PictureFile({"fff", "fff"}, {{0, 0}}));
    EXPECT_TRUE(map.InMap(2, 1));
    EXPECT_FALSE(map.InMap(3, 0));
    EXPECT_FALSE(map.InMap(0, 2));
    EXPECT_FALSE(map.InMap(-1, 0));
    EXPECT_FALSE(map.IsInMap(0, -1));
    EXPECT_EQ(map.GetMapchip(3, 0), nullptr);
    // Cells lie row by row, so (2, 1) in a 3 by 2 grid is index 1 * 3 + 2 = 5, the last.
    EXPECT_EQ(map.GetMapchip(2, 1), &map.Cells().back());

    Map::Vector3D v(0, 7, 0);
    // A cell is 100 units wide, so the centre of (2, 3) is 2 * 100 + 50 and 3 * 100 + 50. The
    // height already in the vector is kept, and the cell need not lie inside the map.
    Map::GetGlobalPosFromAddressCenter(2, 3, v);
    EXPECT_EQ(v.GetX(), 250);
    EXPECT_EQ(v.GetY(), 7);
    EXPECT_EQ(v.GetZ(), 350);
    Map::GetGlobalPosFromAddress(2, 3, v);
    EXPECT_EQ(v.GetX(), 200);

    auto grid = map.mapEva_;
    // Values and offsets pair up by position. Offset -2 from column 1 falls outside the grid and
    // is skipped, so its 7 is written nowhere.
    map.Cal_evaCoatAdd(grid, 1, 1, {5, 0, 7}, {{0, 0}, {1, 0}, {-2, 0}});
    EXPECT_EQ(grid[1][1], 5);
    EXPECT_EQ(grid[1][2], 0);
    // The product 5 * 1.5 = 7.5 is cut to 7. The second offset lies outside the grid and changes
    // nothing.
    map.Cal_evaCoatMulti(grid, 1, 1, {1.5f, 2.0f}, {{0, 0}, {9, 9}});
    EXPECT_EQ(grid[1][1], 7);
}

// A camera whose screen point (x, y) lies over cell (x / 10, y / 10) and world (x, 0, y).
struct GridCamera : MapCameraView {
    // The fractions show that corners become whole numbers by truncation: 500.7 counts as 500 and
    // 300.2 as 300.
    std::array<float, 2> Position() const override { return {500.7f, 300.2f}; }
    void ConvertScreenToGlobal(const std::array<int32_t, 2>& s, Map::Vector3D& out) const override {
        out = Map::Vector3D(static_cast<float>(s[0]), 0, static_cast<float>(s[1]));
    }
    void ConvertScreenToAddress(const std::array<int32_t, 2>& s, std::array<int32_t, 2>& out) const override {
        out = {s[0] / 10, s[1] / 10};
    }
};

TEST(MapCoordinatesTest, ScreenConversionsGoThroughTheCamera) {
    // No Init and no loaded grid are needed, since these conversions use just the camera.
    Map map;
    GridCamera camera;
    map.SetDispRectAddress(camera);
    // The corners lie 120 to each side of the camera, so the first is 500 - 120 and 300 + 120.
    // Corners 0 and 2, converted to cells by dividing by 10, make up DISP_RECT.
    EXPECT_EQ(map.DISP_RECT_SPOS[0], (Map::Address{380, 420}));
    EXPECT_EQ(map.DISP_RECT_SPOS[2], (Map::Address{620, 180}));
    EXPECT_EQ(map.DISP_RECT, (std::array<int32_t, 4>{38, 42, 62, 18}));
    Map::Vector3D& g = map.ChangeScreenToGlobal(7, 9, camera);
    // The result is a reference to the map's own vector, so a caller that wants to keep it past a
    // later conversion has to copy it.
    EXPECT_EQ(&g, &map.cstg_gpos);
    EXPECT_EQ(g.GetZ(), 9);
}

}  // namespace
}  // namespace game::test
