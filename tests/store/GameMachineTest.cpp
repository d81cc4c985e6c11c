// Machine state and lifecycle: numbers, placement on the map, the build end, queue and players.

#include <functional>
#include <utility>

#include "shell/ScriptWorld.h"
#include "store/BaseGameDataBuild.h"
#include "store/GameMachineFixture.h"

namespace game::test {
namespace {

using GM = GameMachine;

// Every machine has two numbers: uid_ is counted over the whole store, gameMachineUId_ within its
// kind. Each takes the lowest value not in use, so a removal opens a gap that the next placement
// fills.
TEST_F(MachineTest, UniqueNumbersTakeTheSmallestFreeOne) {
    GM& a = Place(kVideo, 0, 0);
    GM& b = Place(kVideo, 1, 0);
    GM& c = Place(kCrane, 2, 0);
    EXPECT_EQ(a.uid_, 0);
    EXPECT_EQ(b.uid_, 1);
    EXPECT_EQ(c.uid_, 2);
    // Numbers among the same kind count separately.
    EXPECT_EQ(a.gameMachineUId_, 0);
    EXPECT_EQ(b.gameMachineUId_, 1);
    EXPECT_EQ(c.gameMachineUId_, 0);
    GM::Remove(&b, 0);
    EXPECT_EQ(map->GetMapchip(1, 0)->GetGameMachine(), nullptr);
    // Removing b leaves uids 0 and 2 in use and only number 0 among the kVideo machines. The new
    // machine therefore gets uid 1, not 3, and its kind number is 1 again.
    GM& d = Place(kVideo, 3, 0);
    EXPECT_EQ(d.uid_, 1);
    EXPECT_EQ(d.gameMachineUId_, 1);
    EXPECT_EQ(GM::Count(), 3);
}

// The turn is the number of cranes placed before, wrapped at the length of the list drawn from.
// The sweets crane takes turn 1, so the plain crane after it is on turn 2 and gets 7; 6 is passed
// over. Turn 3 wraps to 5 again.
TEST_F(MachineTest, CranesTakeTheStartingPrizesInTurn) {
    for (int32_t id : {5, 6, 7, 9})
        world.items[id] = {id};
    world.ufoInit = {5, 6, 7};
    world.ufoSweetInit = {9};
    // Sweets cranes draw from their own list but count as cranes for the turn.
    EXPECT_EQ(Place(kCrane, 0, 0).ufoItem_, 5);
    EXPECT_EQ(Place(kSweet, 1, 0).ufoItem_, 9);
    EXPECT_EQ(Place(kCrane, 2, 0).ufoItem_, 7);
    EXPECT_EQ(Place(kCrane, 3, 0).ufoItem_, 5);
    EXPECT_EQ(Place(kVideo, 4, 0).ufoItem_, 0);
    // An empty prize list draws nothing.
    world.ufoSweetInit.clear();
    // The count is read on both sides of the placement, so a random draw anywhere in building the
    // crane would show, not just one in the choice of the prize.
    const uint64_t before = GameUtil::RandomCount();
    GM& sweet = Place(kSweet, 5, 0);
    EXPECT_EQ(sweet.ufoItem_, 0);
    // (A crane's presentation reset draws nothing either.)
    EXPECT_EQ(GameUtil::RandomCount(), before);
}

TEST_F(MachineTest, CoveredCellsFollowThePatternAndEveryCellHoldsTheMachine) {
    using A = GM::Address;
    // The arguments are the cell pattern, the inversion and the base address. The base cell comes
    // first in the result. Pattern 1 adds the cell at y - 1, or the one at x + 1 when inverted;
    // pattern 2 is a two by two block reaching to x + 1 and y - 1. A pattern of 3 throws instead
    // of giving an empty list.
    EXPECT_EQ(GM::CoveredCells(0, 0, {3, 3}), (std::vector<A>{{3, 3}}));
    EXPECT_EQ(GM::CoveredCells(1, 0, {3, 3}), (std::vector<A>{{3, 3}, {3, 2}}));
    EXPECT_EQ(GM::CoveredCells(1, 1, {3, 3}), (std::vector<A>{{3, 3}, {4, 3}}));
    EXPECT_EQ(GM::CoveredCells(2, 0, {3, 3}), (std::vector<A>{{3, 3}, {3, 2}, {4, 3}, {4, 2}}));
    EXPECT_THROW(GM::CoveredCells(3, 0, {3, 3}), tfw::ArgumentOutOfRangeException);

    GM& big = Place(kBig, 3, 3);
    // The size is asserted, not just expected, because mapchips_[0] is read further down.
    ASSERT_EQ(big.mapchips_.size(), 4u);
    for (Mapchip* cell : big.mapchips_)
        EXPECT_EQ(cell->GetGameMachine(), &big);
    EXPECT_EQ(big.mapchips_[0], map->GetMapchip(3, 3));
    // Placing also changes the tile number of the base cell to the one of the facility; removal
    // has to put the floor tile back.
    EXPECT_EQ(map->GetMapchip(3, 3)->mapchipDataId_, mapTables.facilities[kBig].mapchipDataId_);
    GM& medal = Place(kMedal, 0, 5);
    EXPECT_EQ(medal.mapchips_, (std::vector<Mapchip*>{map->GetMapchip(0, 5), map->GetMapchip(0, 4)}));

    // A machine reaching off the map, or onto another, is refused with nothing placed.
    EXPECT_THROW(Place(kBig, 7, 5), tfw::IndexOutOfRangeException);
    EXPECT_EQ(map->GetMapchip(7, 5)->GetGameMachine(), nullptr);
    // Base (3,4) is free, but the second cell of kMedal is (3,3), which the big machine holds. One
    // taken cell is enough to refuse the whole placement.
    EXPECT_THROW(Place(kMedal, 3, 4), tfw::InvalidOperationException);
    EXPECT_EQ(map->GetMapchip(3, 4)->GetGameMachine(), nullptr);
    // Only the big machine and the medal machine count: a refused placement must not leave an
    // entry in the machine list either.
    EXPECT_EQ(GM::Count(), 2);

    GM::Remove(&big, 0);
    for (auto [x, y] : std::vector<A>{{3, 3}, {3, 2}, {4, 3}, {4, 2}})
        EXPECT_EQ(map->GetMapchip(x, y)->GetGameMachine(), nullptr) << x << "," << y;
    EXPECT_EQ(map->GetMapchip(3, 3)->mapchipDataId_, kFloorTile);
}

TEST_F(MachineTest, BuildEndRunsItsStepsInOrder) {
    // Each entry of occur is the step its window has reached, and that step picks the row of
    // occurTerms to compare with the popularity. Window 0 is at step 0 and needs 10, which it has,
    // so it moves to step 1. Window 1 is at step 1, needs 20 and has 19. Window 2 is at step 2,
    // where there is no row, so even 999 changes nothing.
    world.occur = {0, 1, 2};
    world.occurTerms = {10, 20};
    UserData::storePopularData_[UserData::STOREPOPULAR_GENE00 + 0] = 10;   // due
    UserData::storePopularData_[UserData::STOREPOPULAR_GENE00 + 1] = 19;   // short of 20
    UserData::storePopularData_[UserData::STOREPOPULAR_GENE00 + 2] = 999;  // past the last row
    // This challenge belongs to the kind being built. The build end announces it by name in a
    // popup, sets it to found and marks it as new.
    auto challenge = std::make_unique<HscData>();
    challenge->game_ = kVideo;
    challenge->name_ = u"Top score";
    hsc.push_back(std::move(challenge));
    UserData::GetInstance()->eventActFlg_ = UserData::EVENTFLG_MENU_HIGHSCORE;

    // With a last argument of 1, a kVideo machine begins in STATE_BUILD and needs Update calls to
    // get out of it.
    GM& m = Place(kVideo, 2, 3, 1);
    EXPECT_EQ(m.state_, GM::STATE_BUILD);
    for (int i = 0; i < 4; ++i)
        m.Update();
    EXPECT_EQ(m.state_, GM::STATE_BUILD);
    EXPECT_TRUE(world.log.empty());
    m.Update();  // the fifth pass reaches the kind's build time
    EXPECT_EQ(m.state_, GM::STATE_NORMAL);
    EXPECT_EQ(m.stateCnt_, 0);
    // The whole log is compared, so the order of the steps counts as well as their presence. It
    // was empty after four passes, which means that all of them run within the fifth.
    EXPECT_EQ(world.log, (std::vector<std::string>{"redraw", "corners at 2,3", "bonus window 0 step 0",
                                                   "overview window", "popup 19 Top score"}));
    EXPECT_EQ(world.occur, (std::vector<int32_t>{1, 1, 2}));
    ASSERT_EQ(m.gameMachineFukidashi.size(), 2u);
    // A bubble entry holds its type, its age and a value. The opening bubble must be at the front,
    // since the front entry is the one being shown.
    EXPECT_EQ(m.gameMachineFukidashi[0], (std::array<int32_t, 3>{GM::TF_TYPE_OPEN, 0, 0}));
    EXPECT_EQ(m.gameMachineFukidashi[1], (std::array<int32_t, 3>{GM::TF_TYPE_UP_POPULAR, 0, 7}));
    // One build raises two counters, that of the title and that of the store.
    EXPECT_EQ(m.gameData_->buildNum_, 1);
    EXPECT_EQ(UserData::GetInstance()->buildNum_, 1);
    EXPECT_EQ(hsc[0]->state_, HscData::STATE_FINDED);
    EXPECT_TRUE(hsc[0]->new_);
}

// BuildFinish is called directly here, which skips the timed passes and leaves just the choice of
// bubble and popup to test.
TEST_F(MachineTest, BuildEndOfMovedAndLocationTestMachines) {
    GM& moved = Place(kVideo, 0, 0, 1);
    moved.isTenantMove_ = true;
    moved.BuildFinish();
    EXPECT_EQ(moved.gameMachineFukidashi.front()[0], GM::TF_TYPE_OPEN_MOVEFINISH);
    // The mark is used up by the build end.
    EXPECT_FALSE(moved.isTenantMove_);

    GameData& work = Title(kVideo);
    // The flag has to be on the title before Build, since the machine is made from that row. Such
    // a machine shows popup 23 and gets no opening bubble.
    work.flagInfo_ = GameData::FLAGINFO_DEVELDATA;
    GM& test = GM::Build(work, {1, 0}, 0, 1);
    world.log.clear();
    test.BuildFinish();
    EXPECT_TRUE(test.gameMachineFukidashi.empty());
    EXPECT_EQ(world.Lines("popup"), (std::vector<std::string>{"popup 23"}));

    // Without build animation the build end never runs.
    GM& plain = Place(kBench, 2, 0, 1);
    EXPECT_EQ(plain.state_, GM::STATE_NORMAL);
    world.log.clear();
    for (int i = 0; i < 50; ++i)
        plain.Update();
    EXPECT_TRUE(world.log.empty());
    EXPECT_EQ(plain.gameData_->buildNum_, 0);
}

// The counts are checked inside the loop, after each crane, so an event that came with the first
// or second crane would fail at once. Event 110 must appear in the log a single time although
// three cranes are finished.
TEST_F(MachineTest, KindEventsOfTheBuildEnd) {
    // The first crane runs event 110 with its title, the third one of the kind event 212.
    std::vector<GM*> cranes;
    for (int32_t x = 0; x < 3; ++x) {
        GM& c = Place(kCrane, x, 0, 1);
        c.BuildFinish();
        cranes.push_back(&c);
        EXPECT_EQ(world.eventsRun.count(GM::EVENT_THIRD_UFO), x == 2 ? 1u : 0u) << "crane " << x;
    }
    EXPECT_EQ(world.Lines("event 110"), (std::vector<std::string>{"event 110 kind2"}));
    Place(kMedal, 0, 5, 1).BuildFinish();
    EXPECT_EQ(world.eventsRun.count(GM::EVENT_MEDAL), 1u);
}

// The map is cut down to two floor cells among grass. With one machine a floor cell is still free
// and the event stays out; the second machine takes the last one and sets it off.
TEST_F(MachineTest, FullStoreAtTheFirstRankRunsItsEvent) {
    for (Mapchip& cell : map->Cells())
        cell.mapchipDataId_ = kGrassTile;
    map->GetMapchip(4, 4)->mapchipDataId_ = kFloorTile;
    map->GetMapchip(5, 4)->mapchipDataId_ = kFloorTile;
    // The tiles were written straight into the cells, so the map has to be told before anything is
    // placed on them.
    map->RoutingChanged();
    Place(kVideo, 4, 4, 1).BuildFinish();
    EXPECT_EQ(world.eventsRun.count(GM::EVENT_STORE_FULL), 0u);
    Place(kVideo, 5, 4, 1).BuildFinish();
    EXPECT_EQ(world.eventsRun.count(GM::EVENT_STORE_FULL), 1u);
}

TEST_F(MachineTest, QueueAndPlayersByPersonId) {
    GM& m = Place(kVideo, 0, 0);
    EXPECT_EQ(m.GetTopHuman(), -1);
    // The reference is kept across the next AddPerson call, so the world must not move its people
    // when it grows.
    MachineWorld::Person& leader = world.AddPerson(1);
    world.AddPerson(2).leader = 1;
    // A leader's members include the leader, so going through this list reaches the whole group.
    leader.members = {1, 2};
    m.AddLineList(1);
    m.AddLineList(2);
    // Joining the players also takes the person out of the line: 1 moves over and 2 stays waiting.
    m.AddPlayList(1);
    EXPECT_EQ(m.lineList_, (std::vector<int32_t>{2}));
    EXPECT_EQ(m.playList_, (std::vector<int32_t>{1}));
    EXPECT_EQ(m.GetTopHuman(), 1);
    m.RemoveGameMachineUseHuman(2);  // a member's call does nothing
    EXPECT_EQ(m.lineList_.size() + m.playList_.size(), 2u);
    // The leader's call clears the whole group from both lists, person 2 from the line and person
    // 1 from the players.
    m.RemoveGameMachineUseHuman(1);
    EXPECT_TRUE(m.lineList_.empty());
    EXPECT_TRUE(m.playList_.empty());
    // A second argument of 1 turns direction 1 into 2, while 0 leaves it as it is.
    EXPECT_EQ(GM::GetUseDirect(1, 1), 2);
    EXPECT_EQ(GM::GetUseDirect(1, 0), 1);
}

TEST_F(MachineTest, TheUseRevisionMovesWithEveryChangeOfTheQueueOrPlayers) {
    GM& m = Place(kVideo, 0, 0);
    MachineWorld::Person& leader = world.AddPerson(1);
    world.AddPerson(2).leader = 1;
    leader.members = {1, 2};
    uint64_t seen = m.UseRevision();
    // Each call compares with the revision seen at the previous call and then remembers the new
    // one, so a check covers just the step before it. Only a difference counts, not its size or
    // direction.
    const auto moved = [&] {
        const uint64_t now = m.UseRevision();
        const bool did = now != seen;
        seen = now;
        return did;
    };
    m.AddLineList(1);
    EXPECT_TRUE(moved()) << "joined the line";
    m.AddPlayList(1);
    EXPECT_TRUE(moved()) << "left the line to play";
    m.RemoveGameMachineUseHuman(2);
    EXPECT_FALSE(moved()) << "a member's call changes nothing";
    m.RemoveGameMachineUseHuman(1);
    EXPECT_TRUE(moved()) << "the group left";
    // Both lists are already empty here, yet Init still has to move the revision.
    m.Init();
    EXPECT_TRUE(moved()) << "emptied";
    // Revisions must also differ between machines, or a value kept for one could be taken as
    // current for another.
    EXPECT_NE(Place(kVideo, 4, 4).UseRevision(), m.UseRevision()) << "another machine's revision";
}

TEST_F(MachineTest, TheSettingRevisionMovesWithEveryLevelKindStateOrListChange) {
    GM& m = Place(kVideo, 0, 0);
    Place(kCrane, 2, 0);
    // The bytes are copied into a vector because the span points into b, which is gone once the
    // lambda returns. The save is taken now, while both machines stand, for the row that reads it
    // back.
    const std::vector<uint8_t> saved = [] {
        tfw::ByteArray b = GM::SerializeList();
        return std::vector<uint8_t>(b.Span().begin(), b.Span().end());
    }();
    // The rows run in order and build on each other: the crane at index 1 is the source of the
    // copy, and the machine built at (4,4) is the one removed next. The reference m is used up to
    // the row that empties it; the later rows go through the list, which the load and the clearing
    // replace.
    const std::pair<const char*, std::function<void()>> writers[] = {
        {"level set", [&] { m.SetGameDifficult(GM::GM_DIFFICULT_MAX); }},
        {"state changed", [&] { m.ChangeState(GM::STATE_BUILD); }},
        {"kind set", [&] { m.SetGameData(Title(kCrane)); }},
        {"kind and uid copied", [&] { BaseGameDataBuild::CopyGameMachine(GM::At(1), m); }},
        {"state changed", [&] { m.ChangeState(GM::STATE_FADEOUT); }},
        {"emptied", [&] { m.Init(); }},
        {"built and listed", [&] { Place(kVideo, 4, 4); }},
        {"removed", [&] { GM::Remove(&GM::At(GM::Count() - 1), 0); }},
        {"save read", [&] { GM::LoadList(saved); }},
        {"list emptied", [&] { GM::ClearAll(); }},
    };
    for (const auto& [what, write] : writers) {
        const uint64_t before = GM::SettingRevision();
        write();
        EXPECT_NE(GM::SettingRevision(), before) << what;
    }
}

// The event terms' question whether a kind stands placed, kept between calls, follows every
// change of a machine's state or kind and of the store list.
TEST_F(MachineTest, APlacedKindIsSeenThroughEveryStateKindAndListChange) {
    // One script world serves all the cases, so an answer kept from an earlier case would show up
    // as a wrong one later.
    StoreScriptWorld script;
    GM& m = Place(kVideo, 0, 0);
    struct Case {
        const char* what;
        std::function<void()> change;
        bool placed;
    };
    // Each row starts from the state the row before left. The machine built at (4,4) gets index 1
    // behind m, and removing it leaves only m, a crane by then, so no video game stands. After the
    // last row m must not be used.
    const Case cases[] = {
        {"placed", [] {}, true},
        {"fading out", [&] { m.ChangeState(GM::STATE_FADEOUT); }, false},
        {"standing again", [&] { m.ChangeState(GM::STATE_NORMAL); }, true},
        {"made a crane", [&] { m.SetGameData(Title(kCrane)); }, false},
        {"another built", [&] { Place(kVideo, 4, 4); }, true},
        {"that one removed", [&] { GM::Remove(&GM::At(1), 0); }, false},
        {"the crane made a video game again", [&] { m.SetGameData(Title(kVideo)); }, true},
        {"the list emptied", [] { GM::ClearAll(); }, false},
    };
    for (const Case& c : cases) {
        c.change();
        EXPECT_EQ(script.HasPlacedMachineOfKind(kVideo), c.placed) << c.what;
        // Asking for another kind between two equal questions checks that the kept answer belongs
        // to its kind and is not handed out for the other.
        EXPECT_FALSE(script.HasPlacedMachineOfKind(kBench)) << c.what;
        EXPECT_EQ(script.HasPlacedMachineOfKind(kVideo), c.placed) << c.what << ", asked again";
    }
}

// A GENEUP bubble goes to the front although CLEAR was queued first. When CLEAR is registered
// again the first entry stays, so the value is still 7 and not 8.
TEST_F(MachineTest, BubblesAgeOneAtATimeAndAreNotDoubled) {
    GM& m = Place(kBench, 0, 0);
    m.RegistFukidashi(GM::TF_TYPE_CLEAR, 7);
    m.RegistFukidashi(GM::TF_TYPE_CLEAR, 8);  // the same type is not queued twice
    m.RegistFukidashi(GM::TF_TYPE_GENEUP, 0, 3);
    ASSERT_EQ(m.gameMachineFukidashi.size(), 2u);
    EXPECT_EQ(m.gameMachineFukidashi[0][0], GM::TF_TYPE_GENEUP);
    // This stops one pass short of the end time, so the next single pass is the one that removes
    // the front bubble.
    for (int i = 0; i < GM::TF_END_TIME[GM::TF_TYPE_GENEUP] - 1; ++i)
        m.Update_fukidashi();
    EXPECT_EQ(m.gameMachineFukidashi.size(), 2u);
    m.Update_fukidashi();
    ASSERT_EQ(m.gameMachineFukidashi.size(), 1u);
    // The age is still 0: a waiting bubble does not grow older until it reaches the front.
    EXPECT_EQ(m.gameMachineFukidashi[0], (std::array<int32_t, 3>{GM::TF_TYPE_CLEAR, 0, 7}));
}

TEST_F(MachineTest, TheStorePassUpdatesEveryMachine) {
    GM& a = Place(kBench, 0, 0);
    GM& b = Place(kBench, 1, 0);
    GameMachineStoreWorld storeWorld;
    UserData::GetInstance()->SetWorld(&storeWorld);
    UserData::GetInstance()->Update();
    UserData::GetInstance()->Update();
    EXPECT_EQ(a.stateCnt_, 2);
    EXPECT_EQ(b.stateCnt_, 2);
    // The UserData instance outlives this test, while storeWorld is a local. Without this line the
    // instance would keep a pointer to a destroyed object.
    UserData::GetInstance()->SetWorld(nullptr);
}

}  // namespace
}  // namespace game::test

namespace game::test {
namespace {

TEST_F(MachineTest, ScreenCentreByCellPattern) {
    struct Case {
        int32_t kind;
        int32_t x, y;
        int32_t inversion;
        std::array<int32_t, 2> centre;
    };
    // The base cell's map position is (30 (x + y), 15 (y - x) + 15).
    const Case cases[] = {
        {kVideo, 2, 1, 0, {90 + 30, 0 - 15}},
        {kMedal, 2, 4, 0, {180 + 15, 45 - 22}},
        {kMedal, 2, 4, 1, {180 + 45, 45 - 22}},
        {kBig, 5, 5, 0, {300 + 30, 15 - 30}},
    };
    for (const Case& c : cases) {
        GameMachine& m = Place(c.kind, c.x, c.y);
        // The inversion is set after placement, so the centre has to follow this field and not the
        // cells the machine holds.
        m.inversion_ = c.inversion;
        EXPECT_EQ(m.GetCenterSpos(), c.centre) << "kind " << c.kind << " inversion " << c.inversion;
        // The two kMedal rows use the same base cell, so each machine has to go before the next is
        // placed.
        GameMachine::Remove(&m, 0);
    }
}

}  // namespace
}  // namespace game::test
