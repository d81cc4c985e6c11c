#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "core/ByteArrayInputStream.h"
#include "core/ByteArrayOutputStream.h"
#include "core/Exception.h"
#include "world/MapFixture.h"
#include "world/RouteSearch.h"

namespace game::test {
namespace {

using Address = MapPerson::Address;
using Route = std::vector<Address>;

struct RouteCase {
    const char* what;
    std::vector<std::string> rows;  // game row 0 first
    Address start;
    Address goal;
    int32_t charaType;
    bool found;
    Route route;  // empty with found = false: only the goal is listed
};

TEST(RouteSearchTest, RoutesOverTheGrid) {
    const RouteCase cases[] = {
        {"ties go +y first, then +x", {"fff", "fff", "fff"}, {0, 0}, {2, 2}, 0, true,
         {{0, 1}, {0, 2}, {1, 2}, {2, 2}}},
        {"start equals goal", {"ff"}, {1, 0}, {1, 0}, 0, true, {}},
        {"goal enclosed by closed sides", {"f#f", "#f#", "f#f"}, {0, 0}, {1, 1}, 0, false, {}},
        {"a side closed on one cell blocks towards it", {"h", "f"}, {0, 1}, {0, 0}, 0, false, {}},
        {"a side closed on one cell blocks away from it", {"h", "f"}, {0, 0}, {0, 1}, 0, false, {}},
        {"machine to machine never", {"MM"}, {0, 0}, {1, 0}, 0, false, {}},
        {"floor onto a machine", {"fM"}, {0, 0}, {1, 0}, 0, true, {{1, 0}}},
        {"off a machine onto the floor", {"Mf"}, {0, 0}, {1, 0}, 0, true, {{1, 0}}},
        {"through machine cells never", {"fMMf"}, {0, 0}, {3, 0}, 0, false, {}},
        {"a guest walks through the store", {"sfs", "sss"}, {0, 0}, {2, 0}, 0, true, {{1, 0}, {2, 0}}},
        {"a passer-by goes round it", {"sfs", "sss"}, {0, 0}, {2, 0}, 2, true,
         {{0, 1}, {1, 1}, {2, 1}, {2, 0}}},
        {"a passer-by cannot enter it at all", {"sfs"}, {0, 0}, {2, 0}, 2, false, {}},
        {"a clerk walks through the store", {"sfs"}, {0, 0}, {2, 0}, 1, true, {{1, 0}, {2, 0}}},
    };
    for (const RouteCase& c : cases) {
        MapWorld w;
        Map& map = w.Load(PictureFile(c.rows, {{0, 0}}));
        PlainMapPerson person;
        person.charaType_ = c.charaType;
        person.routeData_ = {{9, 9}};
        person.routeIndex_ = 3;
        Mapchip* start = map.GetMapchip(c.start[0], c.start[1]);
        Mapchip* goal = map.GetMapchip(c.goal[0], c.goal[1]);
        RouteSearch search;
        search.RouteSearchMain2(map, person, start, goal, 0);
        EXPECT_EQ(person.routeIndex_, 0) << c.what;
        const bool found = search.SetRouteData(person, start, goal);
        EXPECT_EQ(found, c.found) << c.what;
        const Route expected = c.found ? c.route : Route{c.goal};
        EXPECT_EQ(person.routeData_, expected) << c.what;
    }
}

// A search clears only the cells its own floods wrote; another search's flood over the same map
// in between must not leave it routes through stale costs.
TEST(RouteSearchTest, ASecondSearchOverTheSameMapLeavesTheFirstsRoutesRight) {
    MapWorld w;
    Map& map = w.Load(PictureFile({"fff", "fff", "fff"}, {{0, 0}}));
    PlainMapPerson person;
    RouteSearch first, second;
    auto route = [&](RouteSearch& s, Address a, Address b) {
        Mapchip* start = map.GetMapchip(a[0], a[1]);
        Mapchip* goal = map.GetMapchip(b[0], b[1]);
        s.RouteSearchMain2(map, person, start, goal, 0);
        EXPECT_TRUE(s.SetRouteData(person, start, goal));
        return person.routeData_;
    };
    EXPECT_EQ(route(first, {0, 0}, {0, 1}), (Route{{0, 1}}));
    // The second floods the whole map from the far corner.
    EXPECT_EQ(route(second, {2, 2}, {0, 0}).size(), 4u);
    EXPECT_EQ(route(first, {0, 0}, {2, 2}), (Route{{0, 1}, {0, 2}, {1, 2}, {2, 2}}));
}

// A person with a handle, as the store's people have.
struct RoutedPerson : PlainMapPerson {
    WorldHandle handle = 0;
    WorldHandle Handle() const override { return handle; }
};

// The map lists who was given a route since it was last asked (their targets change with it):
// only a route found counts, a list taken is empty after, and one left unread fills and says so.
TEST(RouteSearchTest, TheMapListsThePeopleGivenARouteUntilItsWorldTakesThem) {
    MapWorld w;
    Map& map = w.Load(PictureFile({"fff", "###", "fff"}, {{0, 0}}));
    RoutedPerson a, b;
    a.handle = 7;
    b.handle = 9;
    RouteSearch search;
    auto route = [&](RoutedPerson& p, Address to) {
        Mapchip* start = map.GetMapchip(0, 0);
        Mapchip* goal = map.GetMapchip(to[0], to[1]);
        search.RouteSearchMain2(map, p, start, goal, 0);
        return search.SetRouteData(p, start, goal);
    };
    std::vector<WorldHandle> taken{1, 2, 3};
    EXPECT_TRUE(map.TakeRouted(taken));
    EXPECT_TRUE(taken.empty());
    ASSERT_TRUE(route(a, {1, 0}));
    ASSERT_FALSE(route(b, {0, 2}));  // behind the wall: no route, no new target
    ASSERT_TRUE(route(b, {2, 0}));
    EXPECT_TRUE(map.TakeRouted(taken));
    EXPECT_EQ(taken, (std::vector<WorldHandle>{7, 9}));
    EXPECT_TRUE(map.TakeRouted(taken));
    EXPECT_TRUE(taken.empty());
    for (int i = 0; i < 600; ++i) map.NoteRouted(a.handle);
    EXPECT_FALSE(map.TakeRouted(taken));
    EXPECT_TRUE(taken.empty());
    ASSERT_TRUE(route(a, {1, 0}));
    EXPECT_TRUE(map.TakeRouted(taken));
    EXPECT_EQ(taken, (std::vector<WorldHandle>{7}));
}

TEST(RouteSearchTest, PasserByBesideACellWithoutATileGoesRound) {
    MapWorld w;
    Map& map = w.Load(PictureFile({"sss", "sss"}, {{0, 0}}));
    map.GetMapchip(1, 0)->mapchipDataId_ = -1;
    map.RoutingChanged();
    PlainMapPerson person;
    person.charaType_ = MapPerson::CHARATYPE_PASSER;
    RouteSearch search;
    search.RouteSearchMain2(map, person, map.GetMapchip(0, 0), map.GetMapchip(2, 0), 0);
    EXPECT_TRUE(search.SetRouteData(person, map.GetMapchip(0, 0), map.GetMapchip(2, 0)));
    EXPECT_EQ(person.routeData_, (Route{{0, 1}, {1, 1}, {2, 1}, {2, 0}}));
}

// Every cell's node data after a flood, as text, and the route traced.
struct Outcome {
    std::vector<std::string> cells;
    bool found = false;
    Route route;
    bool operator==(const Outcome&) const = default;
};

std::vector<std::string> NodeData(const Map& map) {
    std::vector<std::string> out;
    for (const Mapchip& c : map.Cells()) {
        std::string from = c.from == nullptr ? "-" : std::to_string(c.from->X()) + "," + std::to_string(c.from->Y());
        out.push_back(std::to_string(c.X()) + "," + std::to_string(c.Y()) + " cost " + std::to_string(c.cost) +
                      (c.done ? " done" : "") + " from " + from);
    }
    return out;
}

Outcome Route2(RouteSearch& search, Map& map, int32_t charaType, Address a, Address b) {
    PlainMapPerson person;
    person.charaType_ = charaType;
    Mapchip* start = map.GetMapchip(a[0], a[1]);
    Mapchip* goal = map.GetMapchip(b[0], b[1]);
    search.RouteSearchMain2(map, person, start, goal, 0);
    Outcome o;
    o.cells = NodeData(map);
    o.found = search.SetRouteData(person, start, goal);
    o.route = person.routeData_;
    return o;
}

// The compact grid and the floods it keeps stand in for the floods over the cells: every start
// and goal, guests and passers-by, give the same node data in every cell (ties, links, the
// cells queued and done) and the same routes, asked again and in any order.
TEST(RouteSearchTest, CompactFloodsLeaveTheSameNodeDataAsFloodsOverTheCells) {
    const std::vector<std::vector<std::string>> maps = {
        {"ssssss", "s.ff#s", "sfMhfs", "s#fMBs", "ssffss"},
        {"fMMf", "f#hf", "ffff"},
        {"s.s", "fff", "sMs"},
    };
    for (size_t mi = 0; mi < maps.size(); ++mi) {
        for (bool badTile : {false, true}) {
            MapWorld w;
            Map& map = w.Load(PictureFile(maps[mi], {{0, 0}}));
            // A cell without a tile, and one whose tile id is not in the table (passers' floods
            // fail at it; what they wrote up to there must agree too).
            map.GetMapchip(1, 1)->mapchipDataId_ = -1;
            if (badTile) map.GetMapchip(0, 1)->mapchipDataId_ = 99;
            map.RoutingChanged();
            RouteSearch compact, cells;
            cells.UseCompactGrid(false);
            // Each start's goals one after another (forwards, then backwards), so that a flood
            // follows one from the same start, as a compact search takes it in one step.
            const int32_t n = map.Width() * map.Height();
            auto at = [&](int32_t i) { return Address{i % map.Width(), i / map.Width()}; };
            for (int32_t type : {MapPerson::CHARATYPE_GUEST, MapPerson::CHARATYPE_PASSER})
                for (int round = 0; round < 2; ++round)
                    for (int32_t si = 0; si < n; ++si) {
                        std::vector<Outcome> want;
                        for (int32_t k = 0; k < n; ++k)
                            want.push_back(Route2(cells, map, type, at(si), at(round == 0 ? k : n - 1 - k)));
                        for (int32_t k = 0; k < n; ++k) {
                            const Address goal = at(round == 0 ? k : n - 1 - k);
                            ASSERT_EQ(Route2(compact, map, type, at(si), goal), want[static_cast<size_t>(k)])
                                << "map " << mi << " bad tile " << badTile << " type " << type << " from "
                                << at(si)[0] << "," << at(si)[1] << " to " << goal[0] << "," << goal[1];
                        }
                    }
            // The whole floods: the target lists and the reachability flags.
            PlainMapPerson person;
            for (int32_t mode : {0, 3})
                for (Mapchip& start : map.Cells()) {
                    std::vector<const Mapchip*> want, got;
                    for (const Mapchip* c : cells.RouteSearchMain1(map, person, &start, mode, 0)) want.push_back(c);
                    const auto wantCells = NodeData(map);
                    for (const Mapchip* c : compact.RouteSearchMain1(map, person, &start, mode, 0)) got.push_back(c);
                    ASSERT_EQ(got, want) << "map " << mi << " from " << start.X() << "," << start.Y();
                    ASSERT_EQ(NodeData(map), wantCells);
                }
        }
    }
}

struct Change {
    const char* what;
    std::function<void(MapWorld&)> apply;
};

// Every way the cells' routing fields change reaches a search that kept the map's floods: the
// next flood agrees with one over the cells, and differs from the flood before the change.
TEST(RouteSearchTest, ChangesOfTheCellsReachAKeptFlood) {
    // Two machines side by side: the way between them is closed, so (2, 1) is reached from (2, 0).
    const std::vector<std::string> picture = {"ffff", "fMMf", "ffff"};
    PlainMapMachine standIn(77, 1);
    const Change changes[] = {
        {"a tile set", [](MapWorld& w) { w.At(1, 0).SetMapchipDataId(kWall); }},
        {"a machine built", [](MapWorld& w) {
             w.builder.BuildMachine(*w.map, 2, 0, w.tables.Facility(1), 0);
         }},
        {"a machine taken off", [](MapWorld& w) { w.builder.Destruct(w.At(1, 1).GetGameMachine(), 0); }},
        {"a machine linked to a cell", [&](MapWorld& w) { w.At(2, 0).SetGameMachine(&standIn); }},
        {"a machine unlinked", [](MapWorld& w) { w.At(1, 1).SetGameMachine(nullptr); }},
        {"a side closed by hand", [](MapWorld& w) {
             w.At(0, 0).routeNotDirect_ = {1, 1, 1, 1};
             w.map->RoutingChanged();
         }},
        {"the grid loaded again", [](MapWorld& w) { w.Load(PictureFile({"ffff", "f#ff", "ffMf"}, {{0, 0}})); }},
        {"a saved block read", [](MapWorld& w) {
             MapWorld other;
             other.Load(PictureFile({"ffff", "ffff", "MMMf"}, {{0, 0}}));
             tfw::ByteArrayOutputStream out;
             other.map->Serialize(out, other.builder.Machines());
             const tfw::ByteArray bytes = out.ToByteArray();
             tfw::ByteArrayInputStream in(bytes);
             w.map->Deserialize(in);
             w.map->DeserializeFinal(other.builder.Machines());
         }},
    };
    for (const Change& change : changes) {
        MapWorld w;
        w.Load(PictureFile(picture, {{0, 0}}));
        RouteSearch compact, cells;
        cells.UseCompactGrid(false);
        const Outcome before = Route2(compact, *w.map, MapPerson::CHARATYPE_GUEST, {0, 0}, {3, 2});
        ASSERT_EQ(before, Route2(cells, *w.map, MapPerson::CHARATYPE_GUEST, {0, 0}, {3, 2})) << change.what;
        change.apply(w);
        const Outcome want = Route2(cells, *w.map, MapPerson::CHARATYPE_GUEST, {0, 0}, {3, 2});
        EXPECT_NE(want, before) << change.what;
        EXPECT_EQ(Route2(compact, *w.map, MapPerson::CHARATYPE_GUEST, {0, 0}, {3, 2}), want) << change.what;
    }
}

TEST(RouteSearchTest, TraceBackOverLinksInALoopFailsInsteadOfRunningOn) {
    MapWorld w;
    Map& map = w.Load(PictureFile({"fff"}, {{0, 0}}));
    Mapchip* a = map.GetMapchip(1, 0);
    Mapchip* b = map.GetMapchip(2, 0);
    a->from = b;
    b->from = a;
    PlainMapPerson person;
    RouteSearch search;
    EXPECT_THROW(search.SetRouteData(person, map.GetMapchip(0, 0), b), tfw::InvalidOperationException);
    EXPECT_FALSE(person.routeData_.empty());
    EXPECT_EQ(person.routeData_.back(), b->address_);
}

TEST(RouteSearchTest, LargeOpenMapKeepsEveryWaitingCell) {
    // Far more cells wait at once than a ring of 256 holds.
    MapWorld w;
    Map& map = w.Load(PictureFile(std::vector<std::string>(60, std::string(60, 'f')), {{0, 0}}));
    PlainMapPerson person;
    RouteSearch search;
    Mapchip* start = map.GetMapchip(30, 30);
    Mapchip* goal = map.GetMapchip(0, 59);
    search.RouteSearchMain2(map, person, start, goal, 0);
    ASSERT_TRUE(search.SetRouteData(person, start, goal));
    ASSERT_EQ(person.routeData_.size(), 59u);
    Address prev = start->address_;
    for (const Address& a : person.routeData_) {
        EXPECT_EQ(std::abs(a[0] - prev[0]) + std::abs(a[1] - prev[1]), 1);
        prev = a;
    }
    EXPECT_EQ(prev, goal->address_);
    EXPECT_EQ(goal->cost, 59 * RouteSearch::ROUTECOST_ROAD);
    // The whole flood reaches the far corner at its distance.
    search.ClearNodeData(map);
    start->cost = 0;
    search.Search_main1(map, start, 0);
    EXPECT_EQ(map.GetMapchip(59, 59)->cost, 58 * RouteSearch::ROUTECOST_ROAD);
    EXPECT_EQ(search.GetMinNode(map), nullptr);
}

TEST(RouteSearchTest, TargetListIsOrderedByCostAndKeepsRowOrderOnTies) {
    MapWorld w;
    // Costs from (0, 0): (0, 1) 5, (1, 1) 10, (3, 0) and (0, 3) 15 (collected in that order), (2, 2) 20.
    Map& map = w.Load(PictureFile({"fffM", "MMff", "ffMf", "Mfff"}, {{0, 0}}));
    PlainMapPerson person;
    RouteSearch search;
    const auto& list = search.RouteSearchMain1(map, person, map.GetMapchip(0, 0), 0, 0);
    std::vector<Address> got;
    for (const Mapchip* c : list) got.push_back(c->address_);
    EXPECT_EQ(got, (std::vector<Address>{{0, 1}, {1, 1}, {3, 0}, {0, 3}, {2, 2}}));
    // All of one cost: the list keeps its row order.
    MapWorld same;
    Map& ring = same.Load(PictureFile({"ffM", "fMf", "Mff"}, {{0, 0}}));
    got.clear();
    for (const Mapchip* c : search.RouteSearchMain1(ring, person, ring.GetMapchip(0, 0), 0, 0)) got.push_back(c->address_);
    EXPECT_EQ(got, (std::vector<Address>{{2, 0}, {1, 1}, {0, 2}}));
    // A person on a machine leaves out the machine used last.
    person.address_ = {1, 1};
    person.lastUseTenantUID_ = map.GetMapchip(3, 0)->GetGameMachine()->Uid();
    const auto& fromMachine = search.RouteSearchMain1(map, person, map.GetMapchip(1, 1), 0, 0);
    for (const Mapchip* c : fromMachine) {
        EXPECT_NE(c->address_, (Address{3, 0}));
        EXPECT_NE(c->address_, (Address{1, 1}));
    }
    // Road cells for mode 3.
    const auto& roads = search.RouteSearchMain1(map, person, map.GetMapchip(0, 0), 3, 0);
    EXPECT_EQ(roads.front()->address_, (Address{1, 0}));
}

TEST(RouteSearchTest, SetTenantRouteFlagsMachinesNobodyReaches) {
    MapWorld w;
    Map& map = w.Load(PictureFile({"ffMff", "fMMMf", "ffMff"}, {{0, 0}}));
    RouteSearch search;
    search.SetTenantRoute(map, w.builder.Machines());
    MapMachine* centre = map.GetMapchip(2, 1)->GetGameMachine();
    for (MapMachine* m : w.builder.Machines())
        EXPECT_EQ(m->Flag() & MapMachine::FLG_NOT_GOTHROUGH, m == centre ? 1 : 0);
    // Removing one neighbour opens the way.
    w.builder.Destruct(map.GetMapchip(2, 0)->GetGameMachine(), 0);
    EXPECT_EQ(map.GetMapchip(2, 0)->mapchipDataId_, kFloor);
    search.SetTenantRoute(map, w.builder.Machines());
    EXPECT_EQ(centre->Flag() & MapMachine::FLG_NOT_GOTHROUGH, 0);
    // Without a start cell every machine is unreachable.
    map.appearPoint_.clear();
    search.SetTenantRoute(map, w.builder.Machines());
    for (MapMachine* m : w.builder.Machines()) EXPECT_EQ(m->Flag() & MapMachine::FLG_NOT_GOTHROUGH, 1);
}

}  // namespace
}  // namespace game::test
