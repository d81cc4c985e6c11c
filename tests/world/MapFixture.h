#pragma once
// A small tile and facility table and helpers that build maps from text pictures.

#include <memory>
#include <string>
#include <vector>

#include "world/Map.h"
#include "world/MapFile.h"
#include "world/PlainMapObjects.h"
#include "world/MapTables.h"

namespace game::test {

// Tiles of the fixture table.
enum Tile : int32_t {
    kGrass = 0,       // outside ground
    kFloor = 1,       // store floor (the initial floor kind's tile)
    kBuildFloor = 2,  // build-area floor (the initial floor's build tile)
    kWall = 3,        // closed on every side
    kCraneTile = 4,       // machine tile of facility 1
    kStreet = 5,      // outside road, facility 2
    kDoor = 6,        // automatic door, kind 0
    kHalfWall = 7,    // closed towards +y only (an outdoor object)
    kSeasonal = 8,    // seasonal variant of kHalfWall
    kOddSeason = 9,   // season index without a season type
    kBenchTile = 10,      // machine tile of facility 3 (a bench)
    kDoorB = 11,      // automatic door, kind 1 (the second half)
    kDoor4 = 12,      // automatic door, kind 4
};

inline MapTables FixtureTables() {
    MapTables t;
    auto tile = [&](int32_t flag, int32_t bai, int32_t block, std::array<int32_t, 4> sides) -> MapTileRow& {
        MapTileRow r;
        r.id_ = t.TileCount();
        r.flag_ = flag;
        r.buildAreaInfo_ = bai;
        r.movableBlockType_ = block;
        r.routeNotDirect_ = sides;
        r.buildMathDataId_ = kBuildFloor;
        t.tiles.push_back(r);
        return t.tiles.back();
    };
    const int32_t in = MapTileRow::FLAG_INSTORE;
    const int32_t road = MapTileRow::FLAG_ROAD;
    tile(MapTileRow::FLAG_GROUND, -1, 0, {0, 0, 0, 0});
    tile(road | in, -1, 0, {0, 0, 0, 0});
    tile(road | in, 0, 0, {0, 0, 0, 0});
    tile(in, -1, 2, {1, 1, 1, 1});
    tile(in, -1, 1, {0, 0, 0, 0}).baseGameDataId_ = 1;
    tile(road | MapTileRow::FLAG_BUILDABLE_ROAD, -1, 0, {0, 0, 0, 0}).baseGameDataId_ = 2;
    tile(road | in, -1, 0, {0, 0, 0, 0}).autoDoorInfo_ = 0;
    tile(0, -1, 2, {1, 0, 0, 0});
    tile(0, -1, 2, {1, 0, 0, 0}).seasonInfo_ = {1, 1};
    tile(0, -1, 0, {0, 0, 0, 0}).seasonInfo_ = {0, 2};
    tile(in, -1, 1, {0, 0, 0, 0}).baseGameDataId_ = 3;
    tile(road | in, -1, 0, {0, 0, 0, 0}).autoDoorInfo_ = 1;
    tile(road | in, -1, 0, {0, 0, 0, 0}).autoDoorInfo_ = 4;
    auto fac = [&](int32_t type, int32_t tileId, int32_t playHow) {
        t.facilities.push_back({t.FacilityCount(), type, tileId, playHow});
    };
    fac(MapFacilityRow::TYPE_ROAD, kFloor, 0);
    fac(MapFacilityRow::TYPE_TENANT, kCraneTile, 0);
    fac(MapFacilityRow::TYPE_ROAD, kStreet, 0);
    fac(MapFacilityRow::TYPE_TENANT, kBenchTile, MapFacilityRow::PLAYHOW_BENCH);
    t.initBaseRoad = 0;
    t.buildAreaTile = kBuildFloor;
    return t;
}

// A map file from rows of tile letters, game row 0 first:
// '.' grass, 'f' floor, 'b' build floor, '#' wall, 'M' crane, 's' street, 'D' door,
// 'h' half wall, 'S' seasonal, 'B' bench.
inline MapFile PictureFile(const std::vector<std::string>& rows, std::vector<MapFile::Address> entrances) {
    MapFile f;
    f.height = static_cast<int32_t>(rows.size());
    f.width = static_cast<int32_t>(rows[0].size());
    for (const auto& r : rows) {
        for (char ch : r) {
            int32_t id = kGrass;
            switch (ch) {
                case 'f': id = kFloor; break;
                case 'b': id = kBuildFloor; break;
                case '#': id = kWall; break;
                case 'M': id = kCraneTile; break;
                case 's': id = kStreet; break;
                case 'D': id = kDoor; break;
                case 'h': id = kHalfWall; break;
                case 'S': id = kSeasonal; break;
                case 'B': id = kBenchTile; break;
                default: break;
            }
            f.tiles.push_back(id);
            f.facings.push_back(0);
        }
    }
    f.entrances = std::move(entrances);
    return f;
}

// A bound map with its store-side lists.
struct MapWorld {
    MapTables tables = FixtureTables();
    tfw::Vector<AutoDoorEntry> doors;
    PlainMapBuilder builder;
    std::unique_ptr<Map> map = std::make_unique<Map>();

    MapWorld() { map->Init(Env()); }
    MapEnv Env() { return MapEnv{&tables, &doors, nullptr}; }

    Map& Load(const MapFile& f) {
        MapFile max = f;
        map->LoadMap(f, max, builder);
        return *map;
    }
    Mapchip& At(int32_t x, int32_t y) { return *map->GetMapchip(x, y); }
};

}  // namespace game::test
