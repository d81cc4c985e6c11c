// Route searches on open and maze-like maps of 30 x 30 and 100 x 100 cells, and the whole-map
// reachability flood that runs after every build.

#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <vector>

#include "world/Map.h"
#include "world/MapFile.h"
#include "world/PlainMapObjects.h"
#include "world/RouteSearch.h"

namespace {

using namespace game;

enum : int32_t { kFloor = 0, kWall = 1, kCrane = 2 };

MapTables Tables() {
    MapTables t;
    MapTileRow floor;
    floor.id_ = kFloor;
    floor.flag_ = MapTileRow::FLAG_ROAD | MapTileRow::FLAG_INSTORE;
    MapTileRow wall;
    wall.id_ = kWall;
    wall.routeNotDirect_ = {1, 1, 1, 1};
    wall.movableBlockType_ = MapTileRow::MOVABLEBLOCKTYPE_OUTOBJ;
    MapTileRow crane;
    crane.id_ = kCrane;
    crane.movableBlockType_ = MapTileRow::MOVABLEBLOCKTYPE_GAMEMACHINE;
    crane.baseGameDataId_ = 1;
    t.tiles = {floor, wall, crane};
    t.facilities = {{0, MapFacilityRow::TYPE_ROAD, kFloor, 0}, {1, MapFacilityRow::TYPE_TENANT, kCrane, 0}};
    t.initBaseRoad = 0;
    t.buildAreaTile = kFloor;
    return t;
}

// Open: floor with a crane every fourth cell of every fourth row. Maze: walls on every odd row
// with one gap, alternating ends, so the way snakes through the whole map.
MapFile Layout(int32_t n, bool maze) {
    MapFile f;
    f.width = n;
    f.height = n;
    for (int32_t y = 0; y < n; ++y) {
        for (int32_t x = 0; x < n; ++x) {
            int32_t tile = kFloor;
            if (maze && y % 2 == 1 && y < n - 1) tile = x == ((y / 2) % 2 == 0 ? n - 1 : 0) ? kFloor : kWall;
            if (!maze && y % 4 == 2 && x % 4 == 2) tile = kCrane;
            f.tiles.push_back(tile);
            f.facings.push_back(0);
        }
    }
    f.entrances = {{0, 0}};
    return f;
}

struct World {
    MapTables tables = Tables();
    tfw::Vector<AutoDoorEntry> doors;
    PlainMapBuilder builder;
    Map map;
    PlainMapPerson person;

    World(int32_t n, bool maze) {
        map.Init(MapEnv{&tables, &doors, nullptr});
        const MapFile f = Layout(n, maze);
        map.LoadMap(f, f, builder);
    }
};

// One start and goal again and again; with compact 0 every flood walks the cells themselves.
void BM_RouteSearch(benchmark::State& state) {
    const auto n = static_cast<int32_t>(state.range(0));
    World w(n, state.range(1) != 0);
    RouteSearch search;
    search.UseCompactGrid(state.range(2) != 0);
    Mapchip* start = w.map.GetMapchip(0, 0);
    Mapchip* goal = w.map.GetMapchip(n - 1, n - 1);
    for (auto _ : state) {
        search.RouteSearchMain2(w.map, w.person, start, goal, 0);
        benchmark::DoNotOptimize(search.SetRouteData(w.person, start, goal));
    }
    state.counters["route"] = static_cast<double>(w.person.routeData_.size());
}
BENCHMARK(BM_RouteSearch)
    ->ArgNames({"n", "maze", "compact"})
    ->Args({30, 0, 0})
    ->Args({30, 0, 1})
    ->Args({30, 1, 0})
    ->Args({30, 1, 1})
    ->Args({100, 0, 0})
    ->Args({100, 0, 1})
    ->Args({100, 1, 0})
    ->Args({100, 1, 1});

// Searches from 16 starts in turn to goals across the map, as a store's people ask them (each
// from where they stand), with and without the compact grid and its kept floods.
void BM_RouteSearchManyStarts(benchmark::State& state) {
    const auto n = static_cast<int32_t>(state.range(0));
    World w(n, false);
    RouteSearch search;
    search.UseCompactGrid(state.range(1) != 0);
    std::vector<std::array<Mapchip*, 2>> pairs;
    for (int32_t i = 0; i < 16; ++i) {
        const int32_t x = (i * 7) % n;
        const int32_t y = (i * 11) % n;
        pairs.push_back({w.map.GetMapchip(x, y), w.map.GetMapchip(n - 1 - y, n - 1 - x)});
    }
    size_t k = 0;
    for (auto _ : state) {
        const auto& [start, goal] = pairs[k];
        k = (k + 1) % pairs.size();
        search.RouteSearchMain2(w.map, w.person, start, goal, 0);
        benchmark::DoNotOptimize(search.SetRouteData(w.person, start, goal));
    }
}
BENCHMARK(BM_RouteSearchManyStarts)->ArgNames({"n", "compact"})->Args({30, 0})->Args({30, 1})->Args({100, 0})->Args({100, 1});

void BM_SetTenantRoute(benchmark::State& state) {
    const auto n = static_cast<int32_t>(state.range(0));
    World w(n, false);
    RouteSearch search;
    for (auto _ : state) search.SetTenantRoute(w.map, w.builder.Machines());
    state.counters["machines"] = static_cast<double>(w.builder.Machines().size());
}
BENCHMARK(BM_SetTenantRoute)->Arg(30)->Arg(100);

}  // namespace
