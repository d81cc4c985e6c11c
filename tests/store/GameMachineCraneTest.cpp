// The prize crane: the drawn outcomes, the claw's states, the prize's fall, stock and bonus.

#include <map>

#include "store/GameMachineFixture.h"

namespace game::test {
namespace {

using GM = GameMachine;

// Adds one crane at cell (2, 2), stocked with item 3, to the machine fixture. Tests drive it with
// Start and Finish and read or write its play record `game_` directly, so a single state or
// outcome can be set up without waiting for a draw.
class CraneTest : public MachineTest {
protected:
    GM* crane = nullptr;

    void SetUp() override {
        // Has to come first: Place needs the tables, map and world that the base SetUp binds.
        MachineTest::SetUp();
        // A stock of 1000000 outlasts the 10000 plays of the proportion test. The amounts differ,
        // 2 here and 9 for item 5, so a hearts line tells which prize paid.
        world.items[3] = {3, {0, 0}, 1, 2, 1000000};
        world.items[5] = {5, {0, 0}, 1, 9, 1000000};
        world.ufoInit = {3};
        crane = &Place(kCrane, 2, 2);
    }

    /// Starts a play; with `result` >= 0 the drawn outcome is replaced before the claw moves.
    void Start(int32_t result = -1) {
        // The outcome is drawn, and counted in calP_, as the play enters its first state. A
        // replaced `result` therefore changes how the play runs but leaves the calP_ counts of the
        // draw as they were.
        crane->Start_gameAnime();
        if (result >= 0) crane->game_[GM::UFO_UFORESULT] = result;
    }

    /// Runs the started play to its end, calling `watch` after every pass.
    void Finish(const std::function<void()>& watch = {}) {
        // The cap turns a play that hangs into a failure instead of an endless loop. `watch` also
        // runs on the last pass, before the return.
        for (int32_t pass = 0; pass < 2000; ++pass) {
            const bool ended = crane->Update_gameAnime();
            if (watch) watch();
            if (ended && crane->game_[GM::COMMON_STATE] == GM::COMMONSTATE_FINISH) return;
        }
        // FAIL leaves Finish alone, not the test that called it, so the checks after the call
        // still run.
        FAIL() << "the play did not end";
    }

    int32_t G(int32_t i) const { return crane->game_[static_cast<size_t>(i)]; }
};

TEST_F(CraneTest, OutcomesInProportionOverTenThousandPlays) {
    MachineWorld::Person& p = world.AddPerson(1);
    p.eva = 1000;  // far above the machine: the 70 % chance
    crane->AddPlayList(1);
    EXPECT_EQ(crane->GetGameMachineDifficultEva(), 190);
    std::map<int32_t, int32_t> kinds;
    // Where the held prize was let go, by result: claw state and position on that pass.
    std::map<int32_t, std::vector<std::array<int32_t, 3>>> falls;
    constexpr int32_t kPlays = 10000;
    for (int32_t i = 0; i < kPlays; ++i) {
        Start();
        const int32_t result = G(GM::UFO_UFORESULT);
        ++kinds[result];
        int32_t phase = G(GM::UFO_PRIZE_PHASE);
        int32_t px = G(GM::UFO_PX), py = G(GM::UFO_PY);
        bool reachedHole = false;
        Finish([&] {
            // A prize let go low may land in the pass it falls.
            if (phase == GM::UFOPRIZEPHASE_CATCH && G(GM::UFO_PRIZE_PHASE) != GM::UFOPRIZEPHASE_CATCH)
                falls[result].push_back({G(GM::COMMON_GAME_STATE), px, py});
            if (G(GM::UFO_PRIZE_PHASE) == GM::UFOPRIZEPHASE_GET) reachedHole = true;
            // Result 4 lets the prize go just past x 4000, and by the time it has dropped below y
            // 0 it must stand at x 3000.
            if (result == GM::UFORESULT_GET_HIT_HOLE && G(GM::UFO_PRIZE_PHASE) == GM::UFOPRIZEPHASE_FALL &&
                G(GM::UFO_PRIZE_PY) < 0) {
                EXPECT_EQ(G(GM::UFO_PRIZE_PX), 3000);
            }
            // Updated last: the release check above sees the new claw state together with the
            // phase and position of the pass before, so a recorded x or y is where the claw stood
            // before the releasing pass.
            phase = G(GM::UFO_PRIZE_PHASE);
            px = G(GM::UFO_PX);
            py = G(GM::UFO_PY);
        });
        // Losing results are 0 to 3 and winning ones 4 and 5, so one comparison splits them.
        // ASSERT ends the test at the first mismatch instead of reporting up to 10000.
        ASSERT_EQ(reachedHole, result >= GM::UFORESULT_GET_HIT_HOLE) << "result " << result;
        ASSERT_EQ(G(GM::COMMON_RESULT),
                  result >= GM::UFORESULT_GET_HIT_HOLE ? GM::RESULT_WIN : GM::RESULT_LOSE);
    }
    const int32_t wins = kinds[4] + kinds[5];
    // At 70 % the standard deviation over 10000 plays is about 46 wins (the root of 10000 * 0.7 *
    // 0.3), so 230 allows five of them. Of 7000 wins about 1400 should be result 4, and each
    // losing result should take about 750 of the 3000 losses.
    EXPECT_NEAR(wins, 7000, 230);
    EXPECT_NEAR(kinds[4] * 1.0 / wins, 0.2, 0.03);
    for (int32_t k = 0; k < 4; ++k)
        EXPECT_NEAR(kinds[k] * 1.0 / (kPlays - wins), 0.25, 0.04) << "kind " << k;
    // Each play booked once.
    EXPECT_EQ(crane->playData_[GM::PLAYDATA_PLAYNUM], kPlays);
    EXPECT_EQ(crane->playData_[GM::PLAYDATA_CLEARNUM], wins);
    EXPECT_EQ(crane->gameLoseNum_, kPlays - wins);
    EXPECT_EQ(crane->calP_[GM::CALP_CRANE_USERNUM], kPlays);
    EXPECT_EQ(crane->calP_[GM::CALP_CRANE_GETNUM], wins);
    EXPECT_EQ(crane->yearPrize_, wins);
    EXPECT_EQ(UserData::GetInstance()->gameClearNum_[2], wins);
    EXPECT_EQ(world.items[3].haveNum, 1000000 - wins);
    EXPECT_EQ(world.Lines("money").size(), static_cast<size_t>(kPlays));

    // The letting go: results 0 and 1 never hold the prize; result 2 lets go rising, by y 9200
    // at the latest; result 3 moving left, by x 5000; result 4 over the hole's edge at x 4000;
    // result 5 on pass 8 over the chute.
    EXPECT_TRUE(falls[0].empty());
    EXPECT_TRUE(falls[1].empty());
    for (auto [state, x, y] : falls[2]) {
        EXPECT_EQ(state, GM::UFO_STATE8_ARM_U);
        EXPECT_LE(y, 9200);
    }
    for (auto [state, x, y] : falls[3]) {
        EXPECT_EQ(state, GM::UFO_STATE10_ARM_L);
        EXPECT_GT(x, 4800);
    }
    for (auto [state, x, y] : falls[4]) {
        EXPECT_EQ(state, GM::UFO_STATE10_ARM_L);
        EXPECT_LE(x, 4000);
        EXPECT_GT(x, 3800);
    }
    for (auto [state, x, y] : falls[5])
        EXPECT_EQ(state, GM::UFO_STATE12_ARM_OPEN);
    // The loops above also pass on an empty list; the sizes prove one release for every play of
    // results 2 and 5.
    EXPECT_EQ(falls[2].size(), static_cast<size_t>(kinds[2]));
    EXPECT_EQ(falls[5].size(), static_cast<size_t>(kinds[5]));
}

TEST_F(CraneTest, StatesInOrderWithTheirLengths) {
    world.AddPerson(1);
    crane->AddPlayList(1);
    for (int32_t result : {GM::UFORESULT_BATU_SLIP, GM::UFORESULT_GET}) {
        SCOPED_TRACE("result " + std::to_string(result));
        Start(result);
        // Seeded with the state Start enters and no passes; each pass is then counted for the
        // state it ends in.
        std::vector<std::pair<int32_t, int32_t>> runs{{G(GM::COMMON_GAME_STATE), 0}};
        Finish([&] {
            if (G(GM::COMMON_GAME_STATE) != runs.back().first) runs.push_back({G(GM::COMMON_GAME_STATE), 0});
            ++runs.back().second;
        });
        std::vector<int32_t> order;
        for (auto [state, passes] : runs)
            order.push_back(state);
        std::vector<int32_t> expected;
        // State values start at 1, which is UFO_STATE0_NOTDISP2, so the numeral in a name is not
        // its value. A win adds 16 and 17 before the finish.
        for (int32_t s = 1; s <= 15; ++s)
            expected.push_back(s);
        if (result == GM::UFORESULT_GET) expected.insert(expected.end(), {16, 17});
        expected.push_back(GM::COMMONGAMESTATE_FINISH);
        EXPECT_EQ(order, expected);
        // A state of fixed length runs its length (a pass that changes the state counts for the
        // new one, so the first, entered at the start, shows one less); the claw's trips down
        // and up take 20 passes.
        for (auto [state, passes] : runs) {
            if (state == GM::COMMONGAMESTATE_FINISH) continue;
            int32_t length = state < 16 ? GM::UFO_STATE_TIME[static_cast<size_t>(state)] : 0;
            if (state == GM::UFO_STATE4_ARM_D || state == GM::UFO_STATE8_ARM_U) length = 20;
            if (state == GM::UFO_STATE14_GETPRIZE_F) length = 34;
            if (state == GM::UFO_STATE15_GETPRIZE) length = 26;  // the hearts of item 3
            if (state == GM::UFO_STATE0_NOTDISP2) length -= 1;
            // The sideways trips depend on how far the claw has to go, so they have a range
            // instead of one length.
            if (state == GM::UFO_STATE2_ARM_R || state == GM::UFO_STATE10_ARM_L) {
                EXPECT_GE(passes, 15) << "state " << state;
                EXPECT_LE(passes, 27) << "state " << state;
            } else {
                EXPECT_EQ(passes, length) << "state " << state;
            }
        }
        EXPECT_EQ(G(GM::COMMON_STATE), GM::COMMONSTATE_FINISH);
        EXPECT_EQ(G(GM::COMMON_STATECNT), 0);
    }
}

TEST_F(CraneTest, WinChanceBounds) {
    struct Case {
        int32_t eva;
        int32_t level;
        int32_t difficulty;
        int32_t percent;
    };
    // Crane difficulty ratings: (level 0, 999) = 999; (level 2, 100) = 190.
    const Case cases[] = {
        {749, 0, 999, 2}, {0, 0, 999, 2}, {440, 2, 100, 70}, {1000, 2, 100, 70}, {190, 2, 100, 36}};
    world.AddPerson(1);
    crane->AddPlayList(1);
    // The cases lie at differences between eva and rating of -250 and below, 0, and 250 and above:
    // 749 - 999 = -250 gives 2 %, 440 - 190 = 250 gives 70 %, and 190 - 190 = 0 gives 36 %, the
    // middle of the two.
    for (const Case& c : cases) {
        world.Get(1).eva = c.eva;
        crane->SetGameDifficult(c.level);
        crane->param_[BaseGameData::PARAM_DIFFICULT] = c.difficulty;
        crane->calP_ = {};
        // Entering the first state draws and counts an outcome, so no play has to run. calP_ is
        // emptied for each case, and with 10000 draws the count divided by 100 is a percentage.
        for (int32_t i = 0; i < 10000; ++i)
            crane->ChangeUfoState(GM::UFO_STATE0_NOTDISP2);
        EXPECT_NEAR(crane->calP_[GM::CALP_CRANE_GETNUM] / 100.0, c.percent, 1.6) << "eva " << c.eva;
    }
}

TEST_F(CraneTest, AMissAimsBesideThePrize) {
    for (int32_t slot : {0, 10, 5}) {
        for (int32_t i = 0; i < 300; ++i) {
            Start(GM::UFORESULT_BATU_PX);
            crane->game_[GM::UFO_PRIZEINDEX] = slot;
            // Entered again after the slot is changed, because this state works out the goal from
            // the slot.
            crane->ChangeUfoState(GM::UFO_STATE2_ARM_R);
            const int32_t goal = G(GM::UFO_GOALPX);
            const int32_t prize = GM::UFOPRIZE_POS[static_cast<size_t>(slot)];
            // One or two slots away (200 or 400), spread by -200 .. 199.
            const int32_t d = goal - prize;
            // To the right d runs from 200 - 200 = 0 to 400 + 199 = 599, to the left from -400 -
            // 200 = -600 to -200 + 199 = -1. The end slots leave one side each, slot 5 both.
            if (slot == 0) {
                EXPECT_GE(d, 0);
            }
            if (slot == 10) {
                EXPECT_LT(d, 0);
            }
            EXPECT_TRUE(d >= -600 && d < 600);
        }
    }
}

TEST_F(CraneTest, TheWinnersBonusByKind) {
    struct Case {
        int32_t kind;
        int32_t amount;
        int32_t length;
        std::vector<std::string> lines;
    };
    // The gauge is held to 0..100: 80 + 30 ends at 100 though the full +30 is passed on, and 80 -
    // 90 ends at 0 with no fire line. Kind 4 raises parameter 3, and kind 7 gives no bonus while
    // the prize is still carried and collected.
    const Case cases[] = {
        {0, 30, 58, {"fire gauge 1 80->100", "fire 1 +30"}},
        {0, -90, 58, {"fire gauge 1 80->0"}},
        {1, 4, 26, {"value effect 1 18 0 4", "hearts 4"}},
        {2, 5, 26, {"value effect 1 19 0 5", "guest param 1 0 +5"}},
        {3, 5, 26, {"value effect 1 19 1 5", "guest param 1 1 +5"}},
        {4, 5, 26, {"value effect 1 19 3 5", "guest param 1 3 +5"}},
        {7, 5, 0, {}},
    };
    world.AddPerson(1).fire = 80;
    crane->AddPlayList(1);
    for (const Case& c : cases) {
        SCOPED_TRACE("bonus kind " + std::to_string(c.kind));
        world.items[3].getKind = c.kind;
        world.items[3].getAmount = c.amount;
        world.log.clear();
        Start(GM::UFORESULT_GET);
        int32_t length = -1;
        Finish([&] {
            if (G(GM::COMMON_GAME_STATE) == GM::UFO_STATE15_GETPRIZE && length < 0)
                length = G(GM::UFO_ENDTIME);
        });
        if (c.kind != 7) {
            EXPECT_EQ(length, c.length);
        }
        std::vector<std::string> got;
        // Filtered in one loop to keep the order in which the bonus calls came.
        for (const auto& l : world.log)
            if (l.rfind("fire", 0) == 0 || l.rfind("value", 0) == 0 || l.rfind("hearts", 0) == 0 ||
                l.rfind("guest", 0) == 0)
                got.push_back(l);
        EXPECT_EQ(got, c.lines);
        // The joy and its bubble, the prize carried and collected, the favour: once each.
        EXPECT_EQ(world.Lines("joy"), (std::vector<std::string>{"joy 1 wait 12"}));
        EXPECT_EQ(world.Lines("bubble"), (std::vector<std::string>{"bubble 1 kind 21 wait 0"}));
        EXPECT_EQ(world.Lines("carries"), (std::vector<std::string>{"carries 1 2"}));
        EXPECT_EQ(world.Lines("collects"), (std::vector<std::string>{"collects 1 item 3"}));
    }
}

TEST_F(CraneTest, StockOfTheWonPrize) {
    struct Case {
        int32_t haveNum;
        bool autoStock;
        std::vector<std::string> lines;
    };
    const Case cases[] = {{2, false, {"stock of 3 -1"}}, {0, true, {"restock 3"}}, {0, false, {}}};
    for (const Case& c : cases) {
        world.items[3].haveNum = c.haveNum;
        world.items[3].isAutoStock = c.autoStock;
        world.log.clear();
        // No one is on the play list here, yet the won prize still leaves the stock.
        Start(GM::UFORESULT_GET_HIT_HOLE);
        Finish();
        // Lines matches the start of a line, so "stock" does not pick up "restock", which needs
        // the second query.
        std::vector<std::string> got = world.Lines("stock");
        for (const auto& l : world.Lines("restock"))
            got.push_back(l);
        EXPECT_EQ(got, c.lines);
    }
}

TEST_F(CraneTest, APrizeChangedMidPlayDoesNotTakeThePlaysWin) {
    world.AddPerson(1);
    crane->AddPlayList(1);
    world.items[3].getKind = 1;
    Start(GM::UFORESULT_GET);
    crane->SetUfoItem(5);  // the player's prize window stocks another item mid-play
    Finish();
    EXPECT_EQ(world.items[3].haveNum, 1000000 - 1);
    EXPECT_EQ(world.items[5].haveNum, 1000000);
    EXPECT_EQ(world.Lines("collects"), (std::vector<std::string>{"collects 1 item 3"}));
    EXPECT_EQ(world.Lines("hearts"), (std::vector<std::string>{"hearts 2"}));
    EXPECT_EQ(crane->GetPlayUfoItem(), 3);
    EXPECT_EQ(crane->GetUfoItem(), 5);
}

TEST_F(CraneTest, LossesTableDisplaysAndTheStockTest) {
    // A lost play: only the play and loss counts move.
    world.AddPerson(1);
    crane->AddPlayList(1);
    Start(GM::UFORESULT_BATU_SLIP);
    Finish();
    EXPECT_EQ(crane->playData_, (std::array<int32_t, 2>{1, 0}));
    EXPECT_EQ(crane->gameLoseNum_, 1);
    EXPECT_EQ(crane->popular_[0], 0);
    EXPECT_TRUE(world.Lines("favour").empty());
    EXPECT_EQ(G(GM::COMMON_GAME_STATE), GM::COMMONGAMESTATE_FINISH);
    EXPECT_EQ(G(GM::UFO_PRIZEINDEX_LAST), -1);

    // A display machine without players pays nothing and shows no money.
    crane->playList_.clear();
    // The list was edited directly, so the machine has to be told.
    crane->UseListsChanged();
    world.log.clear();
    Start(GM::UFORESULT_GET);
    Finish();
    EXPECT_TRUE(world.Lines("money").empty());
    EXPECT_TRUE(world.Lines("effect").empty());
    EXPECT_TRUE(world.Lines("collects").empty());

    world.items[3].lackPrize = true;
    EXPECT_TRUE(crane->IsCreanGameLackPrize());
    world.items[3].lackPrize = false;
    EXPECT_FALSE(crane->IsCreanGameLackPrize());
    GM& video = Place(kVideo, 5, 5);
    // Even with an item set, a video game reports no shortage: the kind decides, not the item.
    video.ufoItem_ = 3;
    world.items[3].lackPrize = true;
    EXPECT_FALSE(video.IsCreanGameLackPrize());
}

}  // namespace
}  // namespace game::test
