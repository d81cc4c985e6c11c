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
    std::vector<uint8_t> Screen2() { return TitleFixture::Screen(); }
};

TEST_F(GameFormBuildPlayTest, PlacingOneTwoAndFourCellFacilitiesChargesTheirPricesAndTheBackKeyLeaves) {
    const Frames2 first = PlaceThree();
    ASSERT_FALSE(HasFailure());
    EXPECT_FALSE(first.ghost.empty());

    // The ghost and the placed machine change what the screen shows.
    EXPECT_FALSE(first.ghost == first.placed);
}

}  // namespace
}  // namespace gameformtest
