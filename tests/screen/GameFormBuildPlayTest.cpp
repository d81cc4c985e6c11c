// Build mode played through the running game on the headless host with the content pack: the
// build window, placing 1-, 2- and 4-cell facilities at their prices, leaving build mode, a road
// rectangle, a move that keeps the machine's records, a removal that refunds nothing, the
// facing order of the rotate key, the refusals, and the frames of the build screen.

#include "GameFormBuildPlayFixture.h"

namespace gameformtest {
namespace {

using game::GameForm;

class GameFormBuildPlayTest : public BuildPlayFixture {
protected:
    struct Frames2 {
        std::vector<uint8_t> window, ghost, placed;
    };

    /// Places a bench (1 cell), a puzzle made 2 cells wide and a crane made 4 cells big, each from
    /// the build window; leaves build mode after each with the back key.
    Frames2 PlaceThree() {
        Frames2 shots;
        StartNewGame();
        if (HasFatalFailure()) return shots;
        game::BaseGameData& puzzle = Kind(4);
        game::BaseGameData& crane = Kind(12);
        puzzle.mapchipPattern_ = 1;
        crane.mapchipPattern_ = 2;
        struct Case {
            int32_t kind, pattern;
        };
        const Case cases[] = {{14, 0}, {4, 1}, {12, 2}};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.kind);
            const Address at = FreeSpot(c.pattern);
            EXPECT_TRUE(WalkTo(at));
            const int64_t before = Money();
            const int32_t title = TitleOf(c.kind);
            ChooseInBuildWindow(title);
            if (HasFatalFailure()) return shots;
            if (c.kind == 14) shots.window = windowShot;
            // The key that chose in the window is not also the screen's select.
            EXPECT_EQ(MachineAt(at), nullptr);
            EXPECT_EQ(Screen().state_, GameForm::STATE_BUILD);
            EXPECT_EQ(BGD::buildMode, BGD::TBMODE_B_TENANT);
            EXPECT_EQ(BGD::tbmode_helpMsg.ToUtf8(), "どこに設置しますか");
            // Every cell the facility covers is marked buildable for the mode.
            for (const game::Mapchip& cell : Map()->Cells()) {
                if ((cell.flag_ & game::Mapchip::FLAG_BUILD_ABLE) != 0) {
                    EXPECT_TRUE(Screen().ChBuild({cell.X(), cell.Y()}, BGD::TBMODE_B_TENANT, false));
                }
            }
            if (c.kind == 14) {
                // The ghost shows in the first half of each 16 passes.
                RunUntil([&] { return Screen().stateCnt_ % 16 == 2; }, 40);
                shots.ghost = Screen2();
                Shot("build-ghost");
            }
            Key(key::Return);
            scriptWindows += CloseScriptWindows();
            game::GameMachine* m = MachineAt(at);
            if (m == nullptr) {
                ADD_FAILURE() << "nothing placed at " << at[0] << "," << at[1];
                return shots;
            }
            EXPECT_EQ(m->baseGameDataId_, c.kind);
            for (const Address& p : game::GameMachine::CoveredCells(c.pattern, 0, at))
                EXPECT_EQ(MachineAt(p), m) << p[0] << "," << p[1];
            EXPECT_EQ(static_cast<int32_t>(game::GameMachine::CoveredCells(c.pattern, 0, at).size()),
                      BGD::SETMAPCHIP_SIZE[c.pattern]);
            EXPECT_EQ(Money(), before - Kind(c.kind).buildCost_);
            EXPECT_EQ(BGD::tbmode_helpMsg.ToUtf8(), "設置しました");
            // The money still covers another: build mode stays open until the back key.
            EXPECT_EQ(Screen().state_, GameForm::STATE_BUILD);
            if (c.kind == 14) {
                RunUntil([&] { return Screen().stateCnt_ % 16 == 2; }, 40);
                shots.placed = Screen2();
                Shot("build-placed");
            }
            Key('x');
            EXPECT_EQ(Screen().state_, GameForm::STATE_MAIN);
            for (const game::Mapchip& cell : Map()->Cells()) EXPECT_EQ(cell.flag_ & game::Mapchip::FLAG_BUILD_ABLE, 0);
        }
        return shots;
    }
    std::vector<uint8_t> Screen2() { return gametest::HeadlessGameFixture::Screen(); }
};

TEST_F(GameFormBuildPlayTest, PlacingOneTwoAndFourCellFacilitiesChargesTheirPricesAndTheBackKeyLeaves) {
    const Frames2 first = PlaceThree();
    ASSERT_FALSE(HasFailure());
    EXPECT_FALSE(first.ghost.empty());
    EXPECT_FALSE(first.window.empty());

    // The ghost and the placed machine change what the screen shows.
    EXPECT_FALSE(first.ghost == first.placed);

    // A second run from an empty data folder shows the same frames.
    RestartFromEmptyFolder();
    const Frames2 second = PlaceThree();
    ASSERT_FALSE(HasFailure());
    EXPECT_TRUE(first.window == second.window);
    EXPECT_TRUE(first.ghost == second.ghost);
    EXPECT_TRUE(first.placed == second.placed);
}

TEST_F(GameFormBuildPlayTest, ARoadRectangleIsChargedPerLaidCellAndLaidTwiceCostsNothing) {
    StartNewGame();
    ASSERT_FALSE(HasFatalFailure());
    const int32_t carpet = TitleOf(1);
    ASSERT_GE(carpet, 0);
    const game::BaseGameData& kind = Kind(1);
    ASSERT_EQ(kind.buildType_, BGD::BUILDTYPE_ROAD);
    // Two corners of a free 3 by 2 block of floor, and one more free cell to its right.
    Address a{-1, -1};
    for (const game::Mapchip& c : Map()->Cells()) {
        bool ok = Layable({c.X() + 3, c.Y()}, kind.mapchipDataId_);
        for (int dx = 0; dx < 3 && ok; ++dx)
            for (int dy = 0; dy < 2 && ok; ++dy) ok = Layable({c.X() + dx, c.Y() + dy}, kind.mapchipDataId_);
        if (ok) {
            a = {c.X(), c.Y()};
            break;
        }
    }
    ASSERT_GE(a[0], 0);
    const Address b{a[0] + 2, a[1] + 1};
    ASSERT_TRUE(WalkTo(a));
    ChooseInBuildWindow(carpet);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(BGD::buildMode, BGD::TBMODE_B_ROAD1);
    Key(key::Return);
    EXPECT_EQ(BGD::buildMode, BGD::TBMODE_B_ROAD2);
    EXPECT_EQ(BGD::firstSelectAddress, a);
    ASSERT_TRUE(WalkTo(b));
    EXPECT_EQ(Screen().Get_buildCost(b), 6 * kind.buildCost_);
    EXPECT_EQ(Screen().RoadCellsToLay(), 6);  // the counter of the rectangle's notice
    const int64_t before = Money();
    Key(key::Return);
    EXPECT_EQ(Money(), before - 6 * kind.buildCost_);
    EXPECT_EQ(BGD::buildMode, BGD::TBMODE_B_ROAD1);
    EXPECT_EQ(BGD::tbmode_helpMsg.ToUtf8(), "設置しました");
    for (int dx = 0; dx < 3; ++dx)
        for (int dy = 0; dy < 2; ++dy) EXPECT_EQ(Cell({a[0] + dx, a[1] + dy}).mapchipRoadDataId_, kind.mapchipDataId_);
    Shot("road-laid");

    // A row over three laid cells and one bare one: only the bare one is laid and paid.
    const Address fresh{a[0] + 3, a[1]};
    ASSERT_TRUE(WalkTo(fresh));
    Key(key::Return);
    ASSERT_TRUE(WalkTo(a));
    EXPECT_EQ(Screen().Get_buildCost(a), kind.buildCost_);
    Key(key::Return);
    EXPECT_EQ(Money(), before - 7 * kind.buildCost_);
    EXPECT_EQ(Cell(fresh).mapchipRoadDataId_, kind.mapchipDataId_);
    EXPECT_EQ(BGD::buildMode, BGD::TBMODE_B_ROAD1);
    // A laid cell may be a corner again; the same road over it costs nothing, changes nothing
    // and says so.
    Key(key::Return);
    EXPECT_EQ(BGD::buildMode, BGD::TBMODE_B_ROAD2);
    EXPECT_EQ(Screen().Get_buildCost(a), 0);
    EXPECT_EQ(Screen().RoadCellsToLay(), 0);
    const int64_t beforeNothing = Money();
    Key(key::Return);
    EXPECT_EQ(Money(), beforeNothing);
    EXPECT_EQ(BGD::tbmode_helpMsg.ToUtf8(), "変わるマスがありません");
    EXPECT_EQ(BGD::buildMode, BGD::TBMODE_B_ROAD1);
    Key(key::Return);
    EXPECT_EQ(BGD::buildMode, BGD::TBMODE_B_ROAD2);
    Key('x');
    EXPECT_EQ(BGD::buildMode, BGD::TBMODE_B_ROAD1);
    // The back key: from the road's second corner to its first, then out.
    const Address other = FreeSpot(0);
    ASSERT_TRUE(WalkTo(other));
    Key(key::Return);
    EXPECT_EQ(BGD::buildMode, BGD::TBMODE_B_ROAD2);
    Key('x');
    EXPECT_EQ(BGD::buildMode, BGD::TBMODE_B_ROAD1);
    EXPECT_EQ(Screen().state_, GameForm::STATE_BUILD);
    Key('x');
    EXPECT_EQ(Screen().state_, GameForm::STATE_MAIN);
}

TEST_F(GameFormBuildPlayTest, AMoveKeepsTheMachineAndItsRecordsForItsPriceAndARemovalRefundsNothing) {
    StartNewGame();
    ASSERT_FALSE(HasFatalFailure());
    // A machine of the starting store, with some history.
    game::GameMachine* m = nullptr;
    for (game::GameMachine* g : game::UserData::GetInstance()->gameMachineList_.List())
        if (g->GetGameData() != nullptr && !g->GetGameData()->IsLocationTestGameData() && g->baseGameDataId_ != 14 &&
            Reachable(g->BaseAddress())) {
            m = g;
            break;
        }
    ASSERT_NE(m, nullptr);
    m->records_[2] = {7, 11};
    m->recordsTotal_ = 1234;
    const int32_t uid = m->uid_, kind = m->baseGameDataId_;
    const Address from = m->BaseAddress();
    const Address to = FreeSpot(0);
    const size_t machines = game::UserData::GetInstance()->gameMachineList_.Size();

    ASSERT_TRUE(WalkTo(to));
    ChooseInBuildWindow(BGD::TENANTID_MOVE);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(BGD::buildMode, BGD::TBMODE_M_TENANT1);
    EXPECT_EQ(BGD::tbmode_helpMsg.ToUtf8(), "どれを移動しますか");
    ASSERT_TRUE(WalkTo(from));
    Key(key::Return);
    EXPECT_EQ(BGD::buildMode, BGD::TBMODE_M_TENANT2);
    EXPECT_EQ(Screen().Get_buildCost(from), BGD::COST_MOVE);
    ASSERT_TRUE(WalkTo(to));
    const int64_t before = Money();
    Key(key::Return);
    scriptWindows += CloseScriptWindows();
    EXPECT_EQ(MachineAt(from), nullptr);
    game::GameMachine* moved = MachineAt(to);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->uid_, uid);
    EXPECT_EQ(moved->baseGameDataId_, kind);
    EXPECT_EQ(moved->records_[2], (std::array<int32_t, 2>{7, 11}));
    EXPECT_EQ(moved->recordsTotal_, 1234);
    EXPECT_EQ(game::UserData::GetInstance()->gameMachineList_.Size(), machines);
    EXPECT_EQ(Money(), before - BGD::COST_MOVE);
    EXPECT_EQ(BGD::buildMode, BGD::TBMODE_M_TENANT1);
    Key('x');
    EXPECT_EQ(Screen().state_, GameForm::STATE_MAIN);

    // Removal: the machine goes, the money stays.
    const Address spot = FreeSpot(0, {to});
    ASSERT_TRUE(WalkTo(spot));
    ChooseInBuildWindow(BGD::TENANTID_DESTRUCT);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(BGD::buildMode, BGD::TBMODE_D_TENANT);
    ASSERT_TRUE(WalkTo(to));
    const int64_t beforeRemoval = Money();
    Key(key::Return);
    EXPECT_EQ(MachineAt(to), nullptr);
    EXPECT_EQ(Money(), beforeRemoval);
    EXPECT_EQ(BGD::tbmode_helpMsg.ToUtf8(), "撤去しました");
    EXPECT_EQ(game::UserData::GetInstance()->gameMachineList_.Size(), machines - 1);
    Key('x');
    EXPECT_EQ(Screen().state_, GameForm::STATE_MAIN);
}

TEST_F(GameFormBuildPlayTest, TheRotateKeyTurnsTheFacingInTheOfferedOrderAndRefusalsChangeNothing) {
    StartNewGame();
    ASSERT_FALSE(HasFatalFailure());
    const int32_t bench = TitleOf(14);
    const int32_t carpet = TitleOf(1);
    const int32_t road = Kind(1).mapchipDataId_;
    // A free cell with bare floor all around, reachable: carpet is laid on its eight neighbours.
    Address open{-1, -1};
    for (const game::Mapchip& c : Map()->Cells()) {
        bool ok = (c.flag_ & game::Mapchip::FLAG_BUILDAREA) != 0;
        for (int dx = -1; dx <= 1 && ok; ++dx)
            for (int dy = -1; dy <= 1 && ok; ++dy) ok = Layable({c.X() + dx, c.Y() + dy}, road);
        if (ok) {
            open = {c.X(), c.Y()};
            break;
        }
    }
    ASSERT_GE(open[0], 0);
    const int32_t x = open[0], y = open[1];
    ASSERT_TRUE(WalkTo({x - 1, y + 1}));
    ChooseInBuildWindow(carpet);
    ASSERT_FALSE(HasFatalFailure());
    LayRoad({x - 1, y + 1}, {x + 1, y + 1});
    LayRoad({x - 1, y - 1}, {x + 1, y - 1});
    LayRoad({x - 1, y}, {x - 1, y});
    LayRoad({x + 1, y}, {x + 1, y});
    ASSERT_FALSE(HasFatalFailure());
    Key('x');
    EXPECT_EQ(Screen().state_, GameForm::STATE_MAIN);
    // Only the middle cell is left bare: a plain cell with a machine-free neighbour opens the window.
    ASSERT_TRUE(WalkTo(open));
    ChooseInBuildWindow(bench);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(Screen().GetBuildRotateList(open[0], open[1]), (std::vector<int32_t>{2, 3, 0, 1}));
    EXPECT_EQ(tfw::Canvas::GetInstance()->GetSoftLabelL().ToUtf8(), "回転");
    const std::vector<int32_t> order{2, 3, 0, 1};
    auto at = std::find(order.begin(), order.end(), BGD::buildMapchipFrame);
    ASSERT_NE(at, order.end());
    size_t i = static_cast<size_t>(at - order.begin());
    for (int turn = 0; turn < 5; ++turn) {
        Key('a');
        i = (i + 1) % order.size();
        EXPECT_EQ(BGD::buildMapchipFrame, order[i]) << turn;
    }
    const int32_t facing = BGD::buildMapchipFrame;
    Key(key::Return);
    ASSERT_NE(MachineAt(open), nullptr);
    EXPECT_EQ(MachineAt(open)->mapchipFrame_, facing);

    // A cell that is not floor: refused with its notice, nothing placed, nothing paid.
    std::vector<Address> walls;
    for (const game::Mapchip& c : Map()->Cells())
        if (c.GetGameMachine() == nullptr && c.GetMapchipData() != nullptr && c.GetMapchipData()->buildAreaInfo_ != 0)
            walls.push_back({c.X(), c.Y()});
    const Address here = CameraCell();
    auto d2 = [&](const Address& p) { return (p[0] - here[0]) * (p[0] - here[0]) + (p[1] - here[1]) * (p[1] - here[1]); };
    std::sort(walls.begin(), walls.end(), [&](const Address& l, const Address& r) { return d2(l) < d2(r); });
    Address wall{-1, -1};
    for (size_t w = 0; w < walls.size() && w < 6 && wall[0] < 0; ++w)
        if (WalkTo(walls[w], true)) wall = walls[w];
    ASSERT_GE(wall[0], 0);
    int64_t before = Money();
    Key(key::Return);
    EXPECT_EQ(MachineAt(wall), nullptr);
    EXPECT_EQ(Money(), before);
    EXPECT_EQ(BGD::tbmode_helpMsg.ToUtf8(), "そこは設置できません");
    // The notice holds for 20 passes, then the prompt is back.
    Frames(21);
    EXPECT_EQ(BGD::tbmode_helpMsg.ToUtf8(), "どこに設置しますか");

    // Too little money: the money event, nothing placed.
    const Address spot = FreeSpot(0);
    ASSERT_TRUE(WalkTo(spot));
    Data().save_->lngs->at(game::AppData::SAVEL_MONEY) = Kind(14).buildCost_ - 1;
    Key(key::Return);
    EXPECT_EQ(MachineAt(spot), nullptr);
    EXPECT_EQ(Money(), Kind(14).buildCost_ - 1);
    EXPECT_TRUE(Screen().Services().CheckAlreadyEvent(GameForm::EVENT_MONEY_LACK));
    Key('x');
    EXPECT_EQ(Screen().state_, GameForm::STATE_MAIN);

    // A move needs 300 in hand; a developed title without stock is refused.
    Data().save_->lngs->at(game::AppData::SAVEL_MONEY) = BGD::COST_MOVE - 1;
    ChooseInBuildWindow(BGD::TENANTID_MOVE);
    EXPECT_EQ(Screen().state_, GameForm::STATE_MAIN);
    const auto& titles = game::UserData::GetInstance()->titles_;
    int32_t empty = -1;
    for (size_t t = 0; t < titles.size(); ++t)
        if (titles[t]->IsDevelopGameData() && titles[t]->haveNum_ == 0) empty = static_cast<int32_t>(t);
    if (empty >= 0) {
        // The window never lists a location-test title: this one is an ordinary developed title.
        game::GameData& developed = *titles[static_cast<size_t>(empty)];
        const int32_t flagsBefore = developed.flagInfo_;
        developed.flagInfo_ &= ~game::GameData::FLAGINFO_DEVELDATA;
        ChooseInBuildWindow(empty);
        developed.flagInfo_ = flagsBefore;
        EXPECT_EQ(Screen().state_, GameForm::STATE_MAIN);
        EXPECT_TRUE(Screen().Services().CheckAlreadyEvent(GameForm::EVENT_DEVELMACHINE_ONLY1));
    }

    // A location-test machine can be neither removed nor moved.
    Data().save_->lngs->at(game::AppData::SAVEL_MONEY) = 100000;
    game::GameMachine* test = MachineAt(open);
    ASSERT_NE(test, nullptr);
    test->GetGameData()->flagInfo_ |= game::GameData::FLAGINFO_DEVELDATA;
    const Address free = FreeSpot(0);
    ASSERT_TRUE(WalkTo(free));
    ChooseInBuildWindow(BGD::TENANTID_DESTRUCT);
    ASSERT_TRUE(WalkTo(open));
    Key(key::Return);
    EXPECT_EQ(MachineAt(open), test);
    EXPECT_TRUE(Screen().Services().CheckAlreadyEvent(GameForm::EVENT_LOCATIONTEST_NOTDESTRUCT));
    Key('x');
    ASSERT_TRUE(WalkTo(free));
    ChooseInBuildWindow(BGD::TENANTID_MOVE);
    ASSERT_TRUE(WalkTo(open));
    Key(key::Return);
    EXPECT_EQ(BGD::buildMode, BGD::TBMODE_M_TENANT1);
    EXPECT_TRUE(Screen().Services().CheckAlreadyEvent(GameForm::EVENT_LOCATIONTEST_NOTMOVE));
    test->GetGameData()->flagInfo_ &= ~game::GameData::FLAGINFO_DEVELDATA;
    Key('x');
    EXPECT_EQ(Screen().state_, GameForm::STATE_MAIN);
}

}  // namespace
}  // namespace gameformtest
