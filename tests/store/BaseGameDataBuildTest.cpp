// The build mode's help line and its map operations: placing, road rectangles, removal, the
// history copy and a move that keeps the machine whole.

#include "store/BaseGameDataBuild.h"
#include "store/GameMachineFixture.h"

namespace game::test {

namespace {

using BGD = BaseGameData;

// Buildings, roads and moves here run on the machine fixture's map. The build mode, help message
// and first selected cell are class-wide, so TearDown puts them back; otherwise one test's choice
// would carry over into the next.
class BuildModeTest : public MachineTest {
protected:
    static constexpr int32_t kRoadTile = 100;
    BaseGameData road;

    void SetUp() override {
        MachineTest::SetUp();
        // BuildRoad takes only cells whose tile carries this flag, so without it every road count
        // below would be 0.
        mapTables.tiles.at(kFloorTile).flag_ |= MapTileRow::FLAG_BUILDABLE_ROAD;
        road.id_ = kKinds;
        road.type_ = BGD::TYPE_ROAD;
        road.mapchipDataId_ = kFloorTile;
        // Read before a test can change the mode, so that TearDown has the value to put back.
        savedMode = BGD::buildMode;
        // Cells start without this road as their floor.
        for (Mapchip& c : map->Cells())
            c.mapchipRoadDataId_ = 0;
    }
    void TearDown() override {
        BGD::buildMode = savedMode;
        BGD::SetHelpMsgInit();
        BGD::firstSelectAddress = {};
        MachineTest::TearDown();
    }
    int32_t savedMode = 0;
};

// SetHelpMsg shows a passing message for 20 updates, marked by id -1, and the mode's own prompt
// then returns with id 0.
TEST_F(BuildModeTest, HelpLineCountsDownToTheModesPrompt) {
    BGD::ChangeTBMode(BGD::TBMODE_D_TENANT);
    BGD::SetHelpMsg(tfw::String(BGD::TBMODE_HELPMSG_DESTRUCT));
    EXPECT_EQ(BGD::tbmode_helpMsgId, -1);
    EXPECT_EQ(BGD::tbmode_helpMsgCnt, 20);
    // Nineteen updates take the counter from 20 to 1, so the message still stands; the twentieth
    // swaps in the prompt.
    for (int i = 0; i < 19; ++i)
        BGD::UpdateHelpMsg();
    EXPECT_EQ(BGD::tbmode_helpMsg, tfw::String(BGD::TBMODE_HELPMSG_DESTRUCT));
    BGD::UpdateHelpMsg();
    EXPECT_EQ(BGD::tbmode_helpMsg, tfw::String(u"どこを撤去しますか"));
    EXPECT_EQ(BGD::tbmode_helpMsgId, 0);

    // The place refusals keep the price beside the line; a mode change drops any message.
    BGD::SetHelpMsg(tfw::String(BGD::TBMODE_HELPMSG_NOTMOVE));
    // Unlike the removal message above, which set the id to -1, this one leaves it at 0.
    EXPECT_EQ(BGD::tbmode_helpMsgId, 0);
    // The refusal is still counting when the mode changes. The new prompt must appear at once and
    // the counter drop to 0, or an old countdown would run on in the new mode.
    BGD::ChangeTBMode(BGD::TBMODE_M_TENANT1);
    EXPECT_EQ(BGD::tbmode_helpMsg, tfw::String(u"どれを移動しますか"));
    EXPECT_EQ(BGD::tbmode_helpMsgCnt, 0);
    // Mode 8 is outside the accepted range and throws.
    EXPECT_THROW(BGD::ChangeTBMode(8), tfw::ArgumentOutOfRangeException);
}

TEST_F(BuildModeTest, RoadRectanglesCountOnlyCellsThatTakeTheRoad) {
    struct Case {
        BGD::Address first, end;
        int32_t count;
    };
    // Corners may come in any order and may lie off the map; only cells on the map count. (5,3) to
    // (2,3) is x 2 to 5 in one row, so 4; (6,6) to (9,9) keeps x and y 6 and 7, so 4; (-2,0) to
    // (0,0) keeps just (0,0). The cases must share no cell, because road laid by one stays for the
    // next.
    const Case cases[] = {{{5, 3}, {2, 3}, 4}, {{2, 1}, {3, 2}, 4}, {{6, 6}, {9, 9}, 4}, {{-2, 0}, {0, 0}, 1}};
    for (const Case& c : cases) {
        BGD::BuildRoadFirstSelect(c.first);
        // With false the call only counts. The laying call after it finds the same number, which
        // shows that nothing was laid here.
        EXPECT_EQ(BaseGameDataBuild::BuildRoad(c.end, road, false), c.count);
        EXPECT_EQ(BaseGameDataBuild::BuildRoad(c.end, road), c.count);
        // Laid once, the same line costs nothing the second time.
        EXPECT_EQ(BaseGameDataBuild::BuildRoad(c.end, road), 0);
    }
    BGD::BuildRoadFirstSelect({5, 3});
    BaseGameDataBuild::BuildRoad({2, 3}, road, false);
    // The corners are stored in ascending order: a drag from x 5 to x 2 gives 2 first. They are
    // set even by a call that only counts.
    EXPECT_EQ(BGD::roadAddress[0], (BGD::Address{2, 3}));
    EXPECT_EQ(BGD::roadAddress[1], (BGD::Address{5, 3}));

    // A tile without the road flag is neither counted nor changed.
    for (Mapchip& c : map->Cells())
        c.mapchipRoadDataId_ = 0;
    // The floors were cleared just above, so a count of 0 comes from the missing flag and not from
    // road that is already there.
    mapTables.tiles.at(kFloorTile).flag_ &= ~MapTileRow::FLAG_BUILDABLE_ROAD;
    BGD::BuildRoadFirstSelect({0, 0});
    EXPECT_EQ(BaseGameDataBuild::BuildRoad({3, 3}, road), 0);
    EXPECT_EQ(map->GetMapchip(1, 1)->mapchipRoadDataId_, 0);
}

TEST_F(BuildModeTest, PlacingAndRemovingByCell) {
    // Counts are compared with this start value, so the test doesn't depend on how many machines
    // the fixture placed.
    const int32_t before = GameMachine::Count();
    // The given cell is the lower left one: a 2 by 2 machine at (3,3) reaches right to x 4 and up
    // to y 2. The last argument chooses between STATE_BUILD and STATE_NORMAL.
    GameMachine& big = BaseGameDataBuild::Build({3, 3}, Title(kBig), 1, true);
    EXPECT_EQ(GameMachine::Count(), before + 1);
    EXPECT_EQ(big.mapchipFrame_, 1);
    ASSERT_EQ(big.mapchips_.size(), 4u);
    EXPECT_EQ(BaseGameDataBuild::MachineAt({4, 2}), &big);
    GameMachine& video = BaseGameDataBuild::Build({0, 5}, Title(kVideo), 0, true);
    EXPECT_EQ(video.state_, GameMachine::STATE_BUILD);
    EXPECT_EQ(BaseGameDataBuild::Build({1, 5}, Title(kVideo), 0, false).state_, GameMachine::STATE_NORMAL);

    // Removing from any covered cell frees all of them; an empty cell changes nothing.
    world.log.clear();
    BaseGameDataBuild::DestructTenant({6, 6}, 1);
    EXPECT_TRUE(world.log.empty());
    BaseGameDataBuild::DestructTenant({4, 2}, 1);
    // Three were built and one removed, so two remain above the start value.
    EXPECT_EQ(GameMachine::Count(), before + 2);
    for (BGD::Address a : {BGD::Address{3, 3}, {3, 2}, {4, 3}, {4, 2}})
        EXPECT_EQ(map->GetMapchip(a[0], a[1])->GetGameMachine(), nullptr);
    // One redraw serves the whole removal, though four cells changed.
    EXPECT_EQ(world.Lines("redraw").size(), 1u);
}

TEST_F(BuildModeTest, AMoveKeepsTheHistoryAndARefusedMoveChangesNothing) {
    GameMachine& medal = BaseGameDataBuild::Build({1, 1}, Title(kMedal), 0, false);
    // Distinctive values, so that a field the move fails to carry over shows up below.
    medal.records_[2] = {500, 7};
    medal.recordsTotal_ = 1234;
    medal.playData_ = {9, 4};
    medal.SetGameDifficult(4);
    medal.yearMedal_ = 77;
    // Kept by value, because after a successful move the machine is read only through the returned
    // pointer.
    const int32_t uid = medal.uid_, gmUid = medal.gameMachineUId_;
    GameMachine& other = BaseGameDataBuild::Build({5, 5}, Title(kBench), 0, false);
    const int32_t count = GameMachine::Count();

    // Off the map, or onto another machine's cell: nothing moves.
    EXPECT_EQ(BaseGameDataBuild::MoveTenant({1, 1}, {7, 0}, 0), nullptr);  // medal covers (7, -1)
    EXPECT_EQ(BaseGameDataBuild::MoveTenant({1, 1}, {5, 6}, 0), nullptr);  // (5, 5) holds the bench
    EXPECT_EQ(BaseGameDataBuild::MoveTenant({3, 3}, {4, 4}, 0), nullptr);  // nothing to move
    EXPECT_EQ(GameMachine::Count(), count);
    EXPECT_EQ(BaseGameDataBuild::MachineAt({1, 0}), &medal);
    EXPECT_EQ(BaseGameDataBuild::MachineAt({5, 5}), &other);

    // Onto its own cells (one step down overlaps), then elsewhere: one machine, same history.
    GameMachine* moved = BaseGameDataBuild::MoveTenant({1, 1}, {1, 2}, 1);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(GameMachine::Count(), count);
    EXPECT_TRUE(moved->isTenantMove_);
    EXPECT_EQ(moved->uid_, uid);
    EXPECT_EQ(moved->gameMachineUId_, gmUid);
    EXPECT_EQ(moved->records_[2], (std::array<int32_t, 2>{500, 7}));
    EXPECT_EQ(moved->recordsTotal_, 1234);
    EXPECT_EQ(moved->playData_, (std::array<int32_t, 2>{9, 4}));
    EXPECT_EQ(moved->gameDifficult_, 4);
    EXPECT_EQ(moved->yearMedal_, 77);
    EXPECT_EQ(moved->mapchipFrame_, 1);
    EXPECT_EQ(BaseGameDataBuild::MachineAt({1, 2}), moved);
    EXPECT_EQ(BaseGameDataBuild::MachineAt({1, 1}), moved);
    // The machine went from (1,1) and (1,0) to (1,2) and (1,1). The shared cell must still hold
    // it, while the one it left must be empty.
    EXPECT_EQ(BaseGameDataBuild::MachineAt({1, 0}), nullptr);
    moved = BaseGameDataBuild::MoveTenant({1, 2}, {6, 2}, 0);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->uid_, uid);
    EXPECT_EQ(BaseGameDataBuild::MachineAt({1, 1}), nullptr);
    EXPECT_EQ(GameMachine::Count(), count);
}

TEST_F(BuildModeTest, TheMapSetUpPlacesFinishedMachinesOfThePlainTitles) {
    MapFile f;
    f.width = kMapW;
    f.height = kMapH;
    f.tiles.assign(kMapW * kMapH, kFloorTile);
    // Cells are stored row by row, so (x, y) is at y * width + x.
    f.tiles[2 * kMapW + 1] = 2 + kVideo;  // the video game's tile at (1, 2)
    f.facings.assign(kMapW * kMapH, 0);
    f.facings[2 * kMapW + 1] = 3;
    f.entrances = {{0, 0}};
    BaseGameDataMapBuilder real;
    map->LoadMap(f, f, real);
    ASSERT_EQ(GameMachine::Count(), 1);
    GameMachine& m = GameMachine::At(0);
    EXPECT_EQ(BaseGameDataBuild::MachineAt({1, 2}), &m);
    EXPECT_EQ(m.state_, GameMachine::STATE_NORMAL);
    EXPECT_EQ(m.mapchipFrame_, 3);
    ASSERT_NE(m.GetGameData(), nullptr);
    // Compares pointers: the machine must use the kind's shared plain title, not an equal copy.
    EXPECT_EQ(m.GetGameData(), GameData::GetPlainGameData(kVideo));
}

}  // namespace

}  // namespace game::test
