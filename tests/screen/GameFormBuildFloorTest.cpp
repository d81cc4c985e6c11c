// The store floor of the content pack in build mode: a removed machine's cell takes a machine
// again at once, a laid floor takes another floor and stays build area, and a machine on bare
// build-area floor is offered every facing.

#include "GameFormBuildPlayFixture.h"

namespace gameformtest {
namespace {

using game::GameForm;

class GameFormBuildFloorTest : public BuildPlayFixture {};

TEST_F(GameFormBuildFloorTest, ARemovedMachinesCellTakesAMachineAgainAtOnce) {
    StartNewGame();
    ASSERT_FALSE(HasFatalFailure());
    const int32_t bench = TitleOf(14);
    const Address at = FreeSpot(0);
    ASSERT_GE(at[0], 0);
    ASSERT_TRUE(WalkTo(at));
    ChooseInBuildWindow(bench);
    ASSERT_FALSE(HasFatalFailure());
    // Every facing is offered on bare build-area floor.
    EXPECT_EQ(Screen().GetBuildRotateList(at[0], at[1]).size(), 4u);
    Key(key::Return);
    ASSERT_NE(MachineAt(at), nullptr);
    Key('x');
    // Removal is chosen on a free cell, then the machine's cell is selected.
    ASSERT_TRUE(WalkTo(FreeSpot(0, {at})));
    ChooseInBuildWindow(BGD::TENANTID_DESTRUCT);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(WalkTo(at));
    Key(key::Return);
    ASSERT_EQ(MachineAt(at), nullptr);
    EXPECT_EQ(Cell(at).GetMapchipData()->buildAreaInfo_, game::MapTileRow::BUILDAREAINFO_BASE);
    Key('x');
    // The emptied cell itself opens the build window and takes the machine.
    ChooseInBuildWindow(bench);
    ASSERT_FALSE(HasFatalFailure());
    Key(key::Return);
    EXPECT_NE(MachineAt(at), nullptr);
    EXPECT_EQ(BGD::tbmode_helpMsg.ToUtf8(), "設置しました");
}

TEST_F(GameFormBuildFloorTest, ALaidFloorTakesAnotherFloorAndStillTakesMachines) {
    StartNewGame();
    ASSERT_FALSE(HasFatalFailure());
    const int32_t carpet = TitleOf(1), bench = TitleOf(14);
    // Another floor the store owns at the start.
    int32_t tiles = -1, other = -1;
    const auto& titles = game::UserData::GetInstance()->titles_;
    for (size_t i = 0; i < titles.size() && tiles < 0; ++i) {
        const int32_t k = titles[i]->baseGameDataId_;
        if (k != 1 && !titles[i]->IsDevelopGameData() && Kind(k).buildType_ == BGD::BUILDTYPE_ROAD) {
            tiles = static_cast<int32_t>(i);
            other = k;
        }
    }
    ASSERT_GE(tiles, 0);
    const Address at = FreeSpot(0);
    ASSERT_GE(at[0], 0);
    ASSERT_TRUE(WalkTo(at));
    ChooseInBuildWindow(carpet);
    ASSERT_FALSE(HasFatalFailure());
    LayRoad(at, at);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(Cell(at).mapchipRoadDataId_, Kind(1).mapchipDataId_);
    Key('x');
    ASSERT_EQ(Screen().state_, GameForm::STATE_MAIN);
    // The other floor over the laid one: taken and paid.
    ChooseInBuildWindow(tiles);
    ASSERT_FALSE(HasFatalFailure());
    const int64_t before = Money();
    LayRoad(at, at);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(Cell(at).mapchipRoadDataId_, Kind(other).mapchipDataId_);
    EXPECT_EQ(Money(), before - Kind(other).buildCost_);
    Key('x');
    // The floored cell is still build area: a machine stands on it, and leaving shows the floor.
    EXPECT_EQ(Cell(at).GetMapchipData()->buildAreaInfo_, game::MapTileRow::BUILDAREAINFO_BASE);
    ChooseInBuildWindow(bench);
    ASSERT_FALSE(HasFatalFailure());
    Key(key::Return);
    ASSERT_NE(MachineAt(at), nullptr);
    Key('x');
    // Removal is chosen on a free cell, then the machine's cell is selected.
    ASSERT_TRUE(WalkTo(FreeSpot(0, {at})));
    ChooseInBuildWindow(BGD::TENANTID_DESTRUCT);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(WalkTo(at));
    Key(key::Return);
    ASSERT_EQ(MachineAt(at), nullptr);
    EXPECT_EQ(Cell(at).GetMapchipData()->id_, Map()->Tables().Tile(Kind(other).mapchipDataId_).buildMathDataId_);
    EXPECT_EQ(Cell(at).GetMapchipData()->buildAreaInfo_, game::MapTileRow::BUILDAREAINFO_BASE);
}

}  // namespace
}  // namespace gameformtest
