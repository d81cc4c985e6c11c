// The store pass's door and bench steps as the people's world runs them.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "HumanFixture.h"
#include "store/Human.h"
#include "store/HumanWorld.h"
#include "world/MapAutoDoors.h"
#include "world/MapBenchTask.h"
#include "world/RouteSearch.h"

namespace game {
namespace {

// The world's bench counts, within a pass or outside one, against the plain count of its
// people; answers the people counted.
int32_t BenchCountsAsPlain(test::HumanStore& store, bool inPass) {
    std::vector<MapPerson*> people;
    for (int32_t i = 0; i < store.world.HumanListCount(); ++i) people.push_back(&store.world.HumanAt(i));
    tfw::Vector<MapBenchTask::Entry> task, plain;
    if (inPass) store.world.BeginPass();
    store.world.UpdateBenchTask(task);
    if (inPass) store.world.EndPass();
    MapBenchTask::Update_benchTask(plain, store.machines, store.map().Tables(), people);
    EXPECT_EQ(task.List(), plain.List());
    int32_t counted = 0;
    for (const auto& e : task.List()) counted += e[MapBenchTask::BENCHTASKIDX_NUM];
    return counted;
}

TEST(HumanWorldSteps, DoorsOpenForTheWorldsGuestsButNotForPassersBy) {
    HumanWorld world;
    tfw::Vector<std::array<int32_t, 5>> doors;
    doors.AddElement({2, 2, 0, MapAutoDoors::AUTODOOR_OPENTIME, 0});
    auto passer = std::make_unique<Human>();
    passer->charaType_ = Human::CHARATYPE_PASSER;
    passer->address_ = {2, 2};
    Human& p = world.AddHuman(std::move(passer));
    world.UpdateAutoDoors(doors);
    EXPECT_EQ(doors.ElementAt(0)[MapAutoDoors::ADIDX_DOORCNT], MapAutoDoors::AUTODOOR_OPENTIME);
    p.charaType_ = Human::CHARATYPE_GUEST;
    world.UpdateAutoDoors(doors);
    EXPECT_EQ(doors.ElementAt(0)[MapAutoDoors::ADIDX_DOORCNT], MapAutoDoors::AUTODOOR_OPENTIME - 1);
    world.Clear();
}

using test::HumanMachineStandIn;
using test::HumanStore;

// A bench of kind 3 with `uid` on the cell (x, 1).
const HumanMachineStandIn& AddBench(HumanStore& store, int32_t uid, int32_t x) {
    auto m = std::make_unique<HumanMachineStandIn>(uid, 3, HumanMachine::PLAYHOW_BENCH);
    Mapchip& c = store.mapWorld.At(x, 1);
    c.BuildGameMachine(m.get(), 3, 0);
    m->cells_.push_back(&c);
    store.machines.push_back(m.get());
    store.owned.push_back(std::move(m));
    return *store.owned.back();
}

// Two benches and a crane; a group of three and three people alone, each heading somewhere.
TEST(HumanWorldSteps, BenchCountsAddEachLeadersGroupToTheBenchItsTargetNames) {
    HumanStore store({"fffffff", "fffffff", "fffffff"}, {{0, 0}});
    const HumanMachineStandIn& b1 = AddBench(store, 200, 1);
    const HumanMachineStandIn& b2 = AddBench(store, 201, 3);
    const HumanMachineStandIn& crane = store.Machine(5, 1);
    auto heading = [](Human& h, int32_t x, int32_t kind, int32_t uid) { h.useTenant_ = {x, 1, kind, uid}; };

    Human& leader = store.Person(0, 2);
    Human& m1 = store.Person(1, 2);
    Human& m2 = store.Person(2, 2);
    store.world.FormGroup({&leader, &m1, &m2});
    heading(leader, 1, 3, b1.Uid());
    heading(m1, 3, 3, b2.Uid());  // a member's own target counts for nothing
    heading(store.Person(4, 2), 3, -1, -1);  // no kind named: the machine on the cell is taken
    heading(store.Person(5, 2), 3, 3, 999);  // a uid no bench has
    heading(store.Person(6, 2), 5, crane.BaseGameDataId(), crane.Uid());

    tfw::Vector<MapBenchTask::Entry> task;
    task.AddElement({7, 7});  // rebuilt, not added to
    for (int pass = 0; pass < 2; ++pass) {
        store.world.UpdateBenchTask(task);
        ASSERT_EQ(task.Size(), 2);
        EXPECT_EQ(task.ElementAt(0), (MapBenchTask::Entry{b1.Uid(), 3}));
        EXPECT_EQ(task.ElementAt(1), (MapBenchTask::Entry{b2.Uid(), 1}));
    }
    store.world.Clear();
}

// The world's bench step counts as the plain one over every person does, through changes of
// targets, ids, groups and machines.
TEST(HumanWorldSteps, BenchCountsAgreeWithThePlainCountThroughEveryChange) {
    HumanStore store({"fffffff", "fffffff", "fffffff"}, {{0, 0}});
    AddBench(store, 200, 1);
    AddBench(store, 201, 3);
    const int32_t crane = store.Machine(5, 1).Uid();
    Human& leader = store.Person(0, 2);
    Human& member = store.Person(1, 2);
    Human& other = store.Person(2, 2);
    store.world.FormGroup({&leader, &member, &other});
    Human& lone = store.Person(4, 2);
    auto heading = [](Human& h, int32_t x, int32_t kind, int32_t uid) { h.useTenant_ = {x, 1, kind, uid}; };
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    const Change changes[] = {
        {"nobody heads anywhere", [] {}},
        {"a leader names a bench's kind and uid", [&] { heading(leader, 1, 3, 200); }},
        {"one alone names only the other bench's cell", [&] { heading(lone, 3, -1, -1); }},
        {"its member names the other bench", [&] { heading(member, 3, 3, 201); }},
        {"the member takes its leader's id and names the crane", [&] {
             member.uid_ = leader.uid_;
             heading(member, 5, 1, crane);
         }},
        {"the leader names a bench's cell and kind with a uid no bench has", [&] { heading(leader, 1, 3, 999); }},
        {"the leader names a bench's uid with the crane's kind", [&] { heading(leader, 1, 1, 200); }},
        {"the leader names a kind beyond the tables", [&] { heading(leader, 1, 999, 200); }},
        {"one alone names only the crane's cell", [&] { heading(lone, 5, -1, -1); }},
        {"one alone names the crane", [&] { heading(lone, 5, 1, crane); }},
        {"a bench is built on the empty cell one alone heads for", [&] {
             heading(lone, 6, -1, -1);
             AddBench(store, 202, 6);
         }},
        {"the leader names a bench again, then its group ends", [&] {
             heading(leader, 3, -1, -1);
             store.world.FinishGroup(leader.GetGroup());
         }},
        {"one alone names a bench that has left the machine list", [&] {
             heading(lone, 1, 3, 200);
             store.machines.erase(store.machines.begin());
         }},
        {"everyone leaves", [&] { store.world.Clear(); }},
    };
    int32_t counted = 0;
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        c.apply();
        counted += BenchCountsAsPlain(store, false);
    }
    EXPECT_GT(counted, 0);
}

// Within the pass the bench step keeps who may count from one pass to the next: targets set
// with a route, people who join and leave, and a bench built still count as the plain count does.
TEST(HumanWorldSteps, BenchCountsWithinThePassFollowRoutesJoinsAndLeaves) {
    HumanStore store({"fffffff", "fffffff", "fffffff"}, {{0, 0}});
    AddBench(store, 200, 1);
    AddBench(store, 201, 3);
    Human& walker = store.Person(0, 2);
    Human& other = store.Person(6, 2);
    // As the walk sets a target: a route to the cell first, then the target.
    auto headFor = [&](Human& h, int32_t x) {
        Mapchip* start = store.map().GetMapchip(h.address_[0], h.address_[1]);
        Mapchip* goal = store.map().GetMapchip(x, 1);
        RouteSearch& search = RouteSearch::GetInstance();
        search.RouteSearchMain2(store.map(), h, start, goal, 0);
        ASSERT_TRUE(search.SetRouteData(h, start, goal));
        h.SetCharaUseTenantData(*goal);
    };
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    const Change changes[] = {
        {"nobody heads anywhere", [] {}},
        {"one heads for a bench", [&] { headFor(walker, 1); }},
        {"another heads for the other bench", [&] { headFor(other, 3); }},
        {"one joins heading for a bench", [&] {
             auto h = std::make_unique<Human>();
             h->Init(Human::CHARATYPE_GUEST, Human::GetHumanUniqueId(store.world), 0);
             h->address_ = {4, 2};
             h->useTenant_ = {1, 1, 3, 200};
             store.world.FormGroup({&store.world.AddHuman(std::move(h))});
         }},
        {"the first heads away from the benches", [&] { headFor(walker, 5); }},
        {"one heading for a bench leaves", [&] { store.world.RemoveHuman(&other); }},
        {"a bench is built on the cell one heads for", [&] {
             headFor(walker, 6);
             AddBench(store, 202, 6);
         }},
        {"nothing changes", [] {}},
    };
    int32_t counted = 0;
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        c.apply();
        counted += BenchCountsAsPlain(store, true);
    }
    EXPECT_GT(counted, 0);
    store.world.Clear();
}

// The one-look-up question of the walking and update steps answers as its two parts do.
TEST(HumanWorldSteps, AMemberOfAFinishedGroupIsFoundAsTheRoleAndStateQuestionsFindIt) {
    HumanStore store({"fffff"}, {{0, 0}});
    HumanWorld& w = store.world;
    Human& alone = store.Person(0, 0);
    alone.SetGroup(nullptr);
    Human& runLeader = store.Person(1, 0);
    Human& runMember = store.Person(1, 0);
    w.FormGroup({&runLeader, &runMember});
    Human& goneLeader = store.Person(2, 0);
    Human& goneMember = store.Person(2, 0);
    w.FinishGroup(&w.FormGroup({&goneLeader, &goneMember}));
    Human& endLeader = store.Person(3, 0);
    Human& endMember = store.Person(3, 0);
    w.FormGroup({&endLeader, &endMember}).SetState(Group::STATE_FINISH);  // finished, still listed

    const std::vector<std::pair<const Human*, bool>> cases{
        {&alone, false},     {&runLeader, false}, {&runMember, false}, {&goneLeader, false},
        {&goneMember, true}, {&endLeader, false}, {&endMember, true},
    };
    auto check = [&](const std::vector<std::pair<const Human*, bool>>& table) {
        for (const auto& [h, expected] : table) {
            const int32_t i = w.IndexOfHuman(h);
            SCOPED_TRACE(i);
            EXPECT_EQ(w.IsMemberOfFinishedGroup(i), expected);
            EXPECT_EQ(w.StoreWorld::IsMemberOfFinishedGroup(i), expected);
            // The pass asks only while the flag allows it.
            EXPECT_TRUE(!expected || w.MayHaveFinishedMembers());
        }
    };
    check(cases);
    // Within a store pass (where the world keeps what it knows of the groups) and at the next
    // one after a running group was finished by hand between them.
    w.BeginPass();
    check(cases);
    w.EndPass();
    w.GroupOf(runMember)->SetState(Group::STATE_FINISH);
    auto after = cases;
    after[2].second = true;
    check(after);
    w.BeginPass();
    check(after);
    // A group that ends during the pass leaves the list; a newcomer's group runs.
    w.FinishGroup(w.GroupOf(endLeader));
    Human& newcomer = store.Person(4, 0);
    check(after);
    EXPECT_FALSE(w.IsMemberOfFinishedGroup(w.IndexOfHuman(&newcomer)));
    w.EndPass();
    w.Clear();
}

// The pass skips the finished-member question while the world's flag says nobody can be one: it
// rises wherever a group finishes or goes, or someone joins holding a group gone, and falls only
// where a pass starts and the world counts again.
TEST(HumanWorldSteps, TheFinishedMemberFlagRisesWhereAGroupFinishesOrGoes) {
    HumanStore store({"fffff"}, {{0, 0}});
    HumanWorld& w = store.world;
    Human& leader = store.Person(1, 0);
    Human& member = store.Person(1, 0);
    w.FormGroup({&leader, &member});
    const WorldHandle pair = leader.group_;
    struct Step {
        const char* what;
        std::function<void()> apply;
        bool may;
    };
    const std::vector<Step> steps{
        {"outside a pass", [] {}, true},
        {"a pass with every group running", [&] { w.BeginPass(); }, false},
        {"the pair's group finished in the pass", [&] { w.GroupOf(member)->SetState(Group::STATE_FINISH); }, true},
        {"the pass over", [&] { w.EndPass(); }, true},
        {"the next pass, the group still listed", [&] { w.BeginPass(); }, true},
        {"the group gone", [&] { w.FinishGroup(w.GroupOf(leader)); }, true},
        {"both of its people gone",
         [&] {
             w.RemoveHumanAt(w.IndexOfHuman(&leader));
             w.RemoveHumanAt(w.IndexOfHuman(&member));
         },
         true},
        {"the next pass",
         [&] {
             w.EndPass();
             w.BeginPass();
         },
         false},
        {"a newcomer holding the group gone",
         [&] {
             auto h = std::make_unique<Human>();
             h->group_ = pair;
             w.AddHuman(std::move(h));
         },
         true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.apply();
        EXPECT_EQ(w.MayHaveFinishedMembers(), step.may);
        for (int32_t i = 0; i < w.HumanListCount(); ++i)
            EXPECT_TRUE(!w.StoreWorld::IsMemberOfFinishedGroup(i) || w.MayHaveFinishedMembers()) << i;
    }
    w.EndPass();
    w.Clear();
}

}  // namespace
}  // namespace game
