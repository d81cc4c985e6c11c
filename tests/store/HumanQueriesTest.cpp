// The person's queries: place and machine-use chances by count, the object it carries, the
// bench partner queries, the screen position of a play place, and a follower's play step.

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "HumanMachineUseFixture.h"
#include "store/UserData.h"
#include "world/Camera.h"
#include "world/MapBenchTask.h"

namespace game::test {
namespace {

using PeopleQueries = PeopleAtMachinesTest;

TEST_F(PeopleQueries, PlaceAndUseChancesClampTheCountToTheRowsLastColumn) {
    Human& h = Person(1, 1);
    struct Case {
        int32_t place, count, points;
    };
    const Case cases[] = {
        {Human::USE_TENANT, 0, 40}, {Human::USE_TENANT, 9, 40}, {Human::USE_OUTTOWN, 1, 0},
        {Human::USE_INN, 2, 5},     {Human::USE_INN, 7, 5},     {Human::USE_RETURN, 3, 20},
        {Human::USE_BENCH, 5, 22},  {Human::USE_USEOBJ, 99, 20},
    };
    for (const Case& c : cases) {
        h.cntUsePlace_ = {};
        h.cntUsePlace_[static_cast<size_t>(c.place)] = c.count;
        EXPECT_EQ(h.GetGoRatePoint(c.place), c.points) << c.place << " at " << c.count;
    }
    // Before any inn the first row; after one the second, both clamped.
    h.cntUsePlace_ = {};
    const int32_t first[] = {60, 30, 10, 10}, second[] = {80, 40, 20, 10, 10};
    for (int32_t n = 0; n < 4; ++n) {
        h.cntUseTenant_ = n;
        EXPECT_EQ(h.GetUseTenantRate(), first[n]);
    }
    h.cntUsePlace_[Human::USE_INN] = 1;
    for (int32_t n = 0; n < 5; ++n) {
        h.cntUseTenant_ = n;
        EXPECT_EQ(h.GetUseTenantRate(), second[n]);
    }
    h.SetHaveObj(Human::HAVEOBJ_PRIZE);
    EXPECT_EQ(h.GetHaveObj(), Human::HAVEOBJ_PRIZE);
}

TEST_F(PeopleQueries, ObjectAndBenchChancesNeedAFirstUseAndFollowTheTableOrTheDebugSwitch) {
    Human& h = Person(1, 1);
    const int32_t savedObj = UserData::DEBUG_USEOBJ, savedBench = UserData::DEBUG_BENCH;
    h.cntUseTenant_ = 0;
    UserData::DEBUG_USEOBJ = 1;
    UserData::DEBUG_BENCH = 1;
    EXPECT_FALSE(h.IsUseObj()) << "no object before the first machine, whatever the switch";
    EXPECT_FALSE(h.IsBench());
    h.cntUseTenant_ = 1;
    EXPECT_TRUE(h.IsUseObj());
    EXPECT_TRUE(h.IsBench());
    Human& clerk = Person(2, 2, 0, Human::CHARATYPE_CLERK);
    clerk.cntUseTenant_ = 3;
    EXPECT_FALSE(clerk.IsBench()) << "clerks never rest";

    // Without the switches the chance is the table's: 17 % after one machine, 22 % after five.
    UserData::DEBUG_USEOBJ = 0;
    UserData::DEBUG_BENCH = 0;
    GameUtil::SetSeed(99);
    int32_t obj = 0, bench = 0;
    h.cntUseTenant_ = 1;
    for (int32_t i = 0; i < 4000; ++i) obj += h.IsUseObj() ? 1 : 0;
    h.cntUseTenant_ = 9;
    for (int32_t i = 0; i < 4000; ++i) bench += h.IsBench() ? 1 : 0;
    EXPECT_NEAR(obj / 4000.0, 0.17, 0.03);
    EXPECT_NEAR(bench / 4000.0, 0.22, 0.03);
    UserData::DEBUG_USEOBJ = savedObj;
    UserData::DEBUG_BENCH = savedBench;
}

TEST_F(PeopleQueries, BenchPairingFindsTheLoneWaitingAndTheSeatedStranger) {
    GameMachine& bench = Put(kBench, 4, 4);
    GameMachine& video = Put(kVideo, 6, 6);
    Human& asker = Person(1, 1, 0);
    Human& walker = AtMachine(bench, 1);  // alone, walking (state 0), heading to the bench
    walker.state_ = Human::STATE_GOTENANT;
    EXPECT_TRUE(asker.IsExistNowPosBenchPurpose(bench));
    EXPECT_FALSE(walker.IsExistNowPosBenchPurpose(bench)) << "the walker itself is not someone else";
    EXPECT_FALSE(asker.IsExistNowPosBenchPurpose(video)) << "only benches";
    walker.state_ = Human::STATE_USE_GAMEMACHINE;
    EXPECT_FALSE(asker.IsExistNowPosBenchPurpose(bench)) << "only someone still walking";
    walker.state_ = Human::STATE_GOTENANT;

    EXPECT_EQ(asker.GetBenchPartner(bench), nullptr) << "nobody seated yet";
    walker.ChangeSeb(Human::SEB_H_SIT);
    EXPECT_EQ(asker.GetBenchPartner(bench), &walker);
    EXPECT_EQ(asker.GetBenchPartner(video), nullptr);

    // A couple is not lone: neither asks nor answers.
    Human& friendOfAsker = Person(1, 1, 2);
    people.FormGroup({&asker, &friendOfAsker});
    EXPECT_FALSE(asker.IsExistNowPosBenchPurpose(bench));
    Human& other = Person(2, 2, 3);
    people.FormGroup({&walker, &other});
    EXPECT_EQ(Person(3, 3, 3).GetBenchPartner(bench), nullptr);

    // The waiting bench is the first record with exactly one person; none for a person in a pair.
    UserData* store = UserData::GetInstance();
    store->benchTask_.RemoveAllElements();
    Human& lone = Person(5, 5, 1);
    EXPECT_FALSE(lone.IsSpBenchTerm().has_value());
    store->benchTask_.AddElement({11, 0});
    store->benchTask_.AddElement({12, 2});
    store->benchTask_.AddElement({13, 1});
    store->benchTask_.AddElement({14, 1});
    ASSERT_TRUE(lone.IsSpBenchTerm().has_value());
    EXPECT_EQ((*lone.IsSpBenchTerm())[UserData::BENCHTASKIDX_UID], 13);
    EXPECT_FALSE(asker.IsSpBenchTerm().has_value());
    store->benchTask_.RemoveAllElements();
}

TEST_F(PeopleQueries, PlayPlaceScreenPositionAndTheFollowersStep) {
    BaseGameData& kind = *kinds[kVideo];
    chips[kVideo]->offGPos[1] = Human::Vector3D(10, 0, -20);
    // Two players: sideways -16.67 and +16.67 from the point (50, 50) plus the rotation's offset.
    for (int32_t i = 0; i < 2; ++i) {
        const float side = Human::GetGamePlayYoko(33.333332f, i, 2);
        std::array<int32_t, 2> expect{};
        Camera::ConvertGlobalToScreen(Human::Vector3D(50 + 10 + side, 0, 50 - 20), expect);
        EXPECT_EQ(Human::GetMoveGameMachinePos(kind, i, 2, 2, 1, 1), expect);
        EXPECT_FLOAT_EQ(Human::gamePlayOffPos[0], side) << "direction 2: (s, t)";
        EXPECT_FLOAT_EQ(Human::gamePlayOffPos[1], -20.0f);
    }

    // A follower walks to its place beside its leader and then takes the kind's posture.
    GameMachine& m = Put(kVideo, 4, 4);
    Human& leader = AtMachine(m, 0);
    Human& follower = Person(1, 1, 1);
    people.FormGroup({&leader, &follower});
    m.AddPlayList(leader.uid_);
    m.AddPlayList(follower.uid_);
    kinds[kVideo]->capacityNum_ = 2;
    kinds[kVideo]->capacityGroupNum_ = 1;
    int32_t passes = 0;
    while (!follower.Proc_subGamePlay2() && passes < 500) ++passes;
    ASSERT_LT(passes, 500) << "never reached the play place";
    EXPECT_EQ(follower.seb_, Human::SEB_H_TATI);
    EXPECT_EQ(follower.direct_, Human::GAPLAYDIRECT[static_cast<size_t>(m.mapchipFrame_ & 3)]);
    m.isGameAnimeWin_ = true;
    EXPECT_TRUE(follower.Proc_subGamePlay2());
    EXPECT_EQ(follower.seb_, Human::SEB_H_CHEER);

    // Without a group, or when the machine is gone, the step does nothing.
    Human& alone = Person(2, 2, 2);
    people.FinishGroup(alone.GetGroup());
    const auto before = alone.pos_;
    EXPECT_FALSE(alone.Proc_subGamePlay2());
    EXPECT_EQ(alone.pos_.GetX(), before.GetX());
}

// The bench step keeps its list of benches while the store's machines stay: every change of the
// list, of a machine's kind or of the list set is seen at the next call.
TEST_F(PeopleQueries, TheBenchStepsListFollowsEveryChangeOfTheStoresMachines) {
    GameMachine& video = Put(kVideo, 0, 0);
    Put(kBench, 2, 0);
    const std::vector<uint8_t> saved = [] {
        tfw::ByteArray b = GameMachine::SerializeList();
        return std::vector<uint8_t>(b.Span().begin(), b.Span().end());
    }();
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"nothing", [] {}},
        {"a bench built", [&] { Put(kBench, 4, 0); }},
        {"a video game made a bench", [&] { video.SetGameData(Title(kBench)); }},
        {"and a video game again", [&] { video.SetGameData(Title(kVideo)); }},
        {"a bench removed",
         [&] {
             GameMachine::Remove(&GameMachine::At(1), 0);
             machines = GameMachine::MapMachines();
         }},
        {"the list set anew without the first",
         [&] {
             machines.erase(machines.begin());
             people.SetMachines(&machines);
         }},
        {"the list read from a save",
         [&] {
             GameMachine::LoadList(saved);
             machines = GameMachine::MapMachines();
         }},
    };
    for (const auto& [what, change] : changes) {
        change();
        for (int call = 0; call < 2; ++call) {
            tfw::Vector<MapBenchTask::Entry> task, plain;
            people.UpdateBenchTask(task);
            MapBenchTask::ListBenches(plain, machines, map->Tables());
            EXPECT_EQ(task.List(), plain.List()) << what << ", call " << call;
        }
    }
}

}  // namespace
}  // namespace game::test
