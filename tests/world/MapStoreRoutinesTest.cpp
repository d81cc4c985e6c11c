/*
 * Exercises three routines that run over the store's people, doors and machines: guest arrivals,
 * automatic doors and bench use. They are called as static functions on data built in the test,
 * and just one test loads a map, to look up doors by cell. The door routine keeps its state
 * between passes in the door entry itself, so its timeline depends on the order of the steps. The
 * arrival pick takes its random source as a callable, which makes its draws predictable here.
 */
#include <gtest/gtest.h>

#include <vector>

#include "world/MapArrivals.h"
#include "world/MapAutoDoors.h"
#include "world/MapBenchTask.h"
#include "world/MapFixture.h"

namespace game::test {
namespace {

TEST(MapArrivalsTest, IntervalRangeFollowsTheStoreFill) {
    struct Case {
        int32_t sum;
        int32_t rate;
        int32_t upper;
        int32_t lower;
    };
    // Below the threshold the pair moves from (2, 1) towards (5, 3) and then jumps to (20, 5) when
    // it is reached. With sum 50 and rate 15, halfway, the upper value lies at 3.5 and comes out
    // as 4, the lower at exactly 2. A second jump comes at 100, from (30, 20) at 99 to (50, 30).
    const Case cases[] = {
        {50, 15, 4, 2},    // threshold 30: between (2, 1) and (5, 3)
        {50, 0, 2, 1},     // an empty store
        {50, 30, 20, 5},   // at the threshold
        {50, 99, 30, 20},  // nearly full (divisions truncate towards zero)
        {0, 0, 20, 5},     // no allowed guests: threshold 0
        {19, 0, 20, 5},
        {150, 40, 4, 2},   // threshold held at 80
        {50, 100, 50, 30}, // full
        {50, 250, 50, 30},
        {50, -5, 2, 1},    // no such share: taken as 0
    };
    for (const Case& c : cases) {
        int32_t out[2] = {0, 0};
        MapArrivals::SetCustomerAppearRate(c.sum, c.rate, out);
        EXPECT_EQ(out[0], c.upper) << c.sum << "/" << c.rate;
        EXPECT_EQ(out[1], c.lower) << c.sum << "/" << c.rate;
    }
}

TEST(MapArrivalsTest, AllowedGuestsByLevelLessThoseInTheStore) {
    std::vector<PlainMapPerson> people(7);
    for (auto& p : people) p.charaDataId_ = 3;
    std::vector<MapPerson*> ptrs;
    EXPECT_EQ(MapArrivals::GetAppearAbleNum(49, 3, ptrs), 6);
    EXPECT_EQ(MapArrivals::GetAppearAbleNum(4, 3, ptrs), 1);
    EXPECT_EQ(MapArrivals::GetAppearAbleNum(5, 3, ptrs), 2);
    EXPECT_EQ(MapArrivals::GetAppearAbleNum(99, 3, ptrs), 7);
    // Six guests of kind 3 use up the six allowed at level 49. The seventh would make the result 6
    // - 7 = -1, which is held at 0.
    for (int i = 0; i < 6; ++i) ptrs.push_back(&people[static_cast<size_t>(i)]);
    EXPECT_EQ(MapArrivals::GetAppearAbleNum(49, 3, ptrs), 0);
    EXPECT_EQ(MapArrivals::GetAppearAbleNum(49, 4, ptrs), 6);  // another kind
    ptrs.push_back(&people[6]);
    EXPECT_EQ(MapArrivals::GetAppearAbleNum(49, 3, ptrs), 0);  // never negative
}

TEST(MapArrivalsTest, PickDrawsFromEveryFreePlaceOfEveryFoundGuestKind) {
    const MapArrivals::Candidate rows[] = {
        {0, 1, 0, 1},  // found, one place: no longer always chosen
        {1, 0, 0, 5},  // not found
        {2, 1, 1, 5},  // a clerk kind
        {3, 1, 0, 2},
        {4, 1, 0, 0},  // no place
    };
    // The draw runs over places, not rows: kind 0 has one and kind 3 has two, so the callable is
    // asked for a number below 3. Draw 0 gives kind 0, draws 1 and 2 give kind 3.
    std::vector<int32_t> asked;
    auto pick = [&](int32_t i) {
        return MapArrivals::GetAppearCharaId(rows, [&](int32_t n) {
            asked.push_back(n);
            return i;
        });
    };
    EXPECT_EQ(pick(0), 0);
    EXPECT_EQ(pick(1), 3);
    EXPECT_EQ(pick(2), 3);
    EXPECT_EQ(asked, (std::vector<int32_t>{3, 3, 3}));
    // One kind is found but has no place, the other has places but is not found, so the total is
    // zero and the result is -1.
    const MapArrivals::Candidate none[] = {{0, 1, 0, 0}, {1, 0, 0, 3}};
    EXPECT_EQ(MapArrivals::GetAppearCharaId(none, [](int32_t) { return 0; }), -1);
}

TEST(MapAutoDoorsTest, DoorOpensWhileSomeoneIsNearAndClosesAfterTheWait) {
    tfw::Vector<AutoDoorEntry> doors;
    doors.AddElement({2, 2, 0, 10, 0});  // area x 1..4, y 1..3
    PlainMapPerson guest;
    guest.address_ = {4, 3};
    std::vector<MapPerson*> near{&guest};
    std::vector<MapPerson*> nobody;
    struct Step {
        int32_t passes;
        bool someone;
        int32_t count;
        int32_t wait;
    };
    // The count runs from 10, closed, to 0, open. The wait is set to 40 on the pass that reaches 0
    // and runs down only while nobody is near. The pass that brings it to 0 does not move the door
    // yet; closing starts on the next one.
    const Step timeline[] = {
        {1, true, 9, 0},   {8, true, 1, 0},    {1, true, 0, 40},  // open over 10 passes
        {5, true, 0, 40},                                          // held open while there
        {1, false, 0, 39}, {39, false, 0, 0},                      // 40 passes' wait
        {1, false, 1, 0},  {9, false, 10, 0}, {3, false, 10, 0},   // closes over 10 passes
    };
    int32_t pass = 0;
    for (const Step& s : timeline) {
        for (int32_t i = 0; i < s.passes; ++i, ++pass) MapAutoDoors::Update_autoDoor(doors, s.someone ? near : nobody);
        EXPECT_EQ(doors.ElementAt(0)[MapAutoDoors::ADIDX_DOORCNT], s.count) << "pass " << pass;
        EXPECT_EQ(doors.ElementAt(0)[MapAutoDoors::ADIDX_OPENWAIT], s.wait) << "pass " << pass;
    }
    // A passer-by never opens it; nor does a guest one cell beyond the area.
    PlainMapPerson passer;
    // The passer stands inside the area and the guest at x 5, just past its right edge at 4. The
    // door is fully closed by now, so any opening would show as a count of 9.
    passer.charaType_ = MapPerson::CHARATYPE_PASSER;
    passer.address_ = {2, 2};
    guest.address_ = {5, 2};
    std::vector<MapPerson*> others{&passer, &guest};
    MapAutoDoors::Update_autoDoor(doors, others);
    EXPECT_EQ(doors.ElementAt(0)[MapAutoDoors::ADIDX_DOORCNT], 10);
}

TEST(MapAutoDoorsTest, DoorAreasAndPartnerCellsByKind) {
    // The area reaches one cell around the door and its partner cell. For kind 4 the partner is
    // two cells to the right, so a door at x 5 covers 4 to 5 + 2 + 1 = 8.
    EXPECT_EQ(MapAutoDoors::DoorArea({5, 5, 0, 10, 0}), (std::array<int32_t, 4>{4, 4, 7, 6}));
    EXPECT_EQ(MapAutoDoors::DoorArea({5, 5, 3, 10, 0}), (std::array<int32_t, 4>{4, 4, 6, 7}));
    EXPECT_EQ(MapAutoDoors::DoorArea({5, 5, 4, 10, 0}), (std::array<int32_t, 4>{4, 4, 8, 6}));
    EXPECT_EQ(MapAutoDoors::DoorArea({5, 5, 9, 10, 0}), (std::array<int32_t, 4>{4, 4, 6, 6}));  // unknown kind
    // A saved door at the end of the range.
    EXPECT_EQ(MapAutoDoors::DoorArea({INT32_MAX, INT32_MIN, 4, 10, 0})[2], INT32_MAX);
    // The partner's x stops at the largest value, where adding 2 would overflow.
    EXPECT_EQ(MapAutoDoors::PartnerCell({INT32_MAX, 0, 4, 10, 0}), (Map::Address{INT32_MAX, 0}));
    MapWorld w;
    Map& map = w.Load(PictureFile({"ffff", "ffff"}, {{0, 0}}));
    tfw::Vector<AutoDoorEntry> doors;
    doors.AddElement({0, 0, 4, 10, 0});
    doors.AddElement({0, 1, 2, 5, 0});
    EXPECT_EQ(MapAutoDoors::GetAutoDoorData(doors, *map.GetMapchip(0, 0)), &doors.ElementAt(0));
    EXPECT_EQ(MapAutoDoors::GetAutoDoorData(doors, *map.GetMapchip(2, 0)), &doors.ElementAt(0));  // two cells right
    EXPECT_EQ(MapAutoDoors::GetAutoDoorData(doors, *map.GetMapchip(1, 0)), nullptr);     // the cell between
    EXPECT_EQ(MapAutoDoors::GetAutoDoorData(doors, *map.GetMapchip(0, 1)), &doors.ElementAt(1));
    EXPECT_EQ(MapAutoDoors::GetAutoDoorData(doors, *map.GetMapchip(3, 1)), nullptr);
}

TEST(MapBenchTaskTest, BenchesCountTheGroupsThatUseThem) {
    const MapTables tables = FixtureTables();
    PlainMapMachine used(10, 3), unused(11, 3), crane(12, 1);
    tfw::Vector<PlainMapMachine*> list;
    for (PlainMapMachine* m : {&crane, &used, &unused}) list.AddElement(m);
    const std::vector<MapMachine*> machines = MapMachinesOf(list);
    PlainMapPerson leader, member, craneLeader;
    leader.groupLeader_ = true;
    leader.groupSize_ = 3;
    leader.using_ = &used;
    member.groupSize_ = 3;
    member.using_ = &used;
    craneLeader.groupLeader_ = true;
    craneLeader.groupSize_ = 2;
    craneLeader.using_ = &crane;
    std::vector<MapPerson*> people{&leader, &member, &craneLeader};
    tfw::Vector<MapBenchTask::Entry> task;
    // A leftover entry that must disappear, since the update rebuilds the list. Only leaders add
    // their group's size, so bench 10 gets 3 and not 6, the unused bench stays listed with 0, and
    // the crane, being no bench, is left out.
    task.AddElement({99, 99});
    MapBenchTask::Update_benchTask(task, machines, tables, people);
    EXPECT_EQ(task.List(), (std::vector<MapBenchTask::Entry>{{10, 3}, {11, 0}}));
}

}  // namespace
}  // namespace game::test
