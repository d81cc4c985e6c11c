// The play presentation frame with the video and medal games.

#include "draw/Graphics.h"
#include "store/GameMachineFixture.h"

namespace game::test {
namespace {

using GM = GameMachine;

/// Starts a play and runs it to its end; the number of passes it took.
int32_t RunPlay(GM& m) {
    m.Start_gameAnime();
    // The bound turns a play that never finishes into a test failure instead of a hang.
    for (int32_t pass = 1; pass < 10000; ++pass) {
        if (m.Update_gameAnime() && m.game_[GM::COMMON_STATE] == GM::COMMONSTATE_FINISH) return pass;
    }
    // A fatal assertion cannot be used in a function that returns a value, so the failure is
    // recorded and -1 returned.
    ADD_FAILURE() << "the play did not end";
    return -1;
}

TEST_F(MachineTest, AVideoGameChargesEveryTurn) {
    struct Case {
        int32_t roopNum;
        bool aura;
        int32_t groupSize;
        bool locationTest;
    };
    const Case cases[] = {{0, false, 1, false},
                          {1, false, 1, false},
                          {3, false, 3, false},
                          {2, true, 1, false},
                          {3, false, 1, true}};
    int32_t x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE("roops " + std::to_string(c.roopNum) + " aura " + std::to_string(c.aura));
        // The checks count log lines, so charges left from the previous case would be counted
        // again. Machines are not removed, which is why each case takes a new column.
        world.log.clear();
        world.people.clear();
        MachineWorld::Person& p = world.AddPerson(1);
        p.money = 50;
        p.roopNum = c.roopNum;
        p.aura = c.aura;
        for (int32_t i = 1; i < c.groupSize; ++i) {
            // The group is linked from both sides: the follower names its leader and the leader
            // lists the member. Only the leader joins the play list, yet the charge covers the
            // whole group.
            world.AddPerson(10 + i).leader = 1;
            world.Get(1).members.push_back(10 + i);
        }
        GM& m = Place(kVideo, x++, 0);
        if (c.locationTest) m.gameData_->flagInfo_ = GameData::FLAGINFO_DEVELDATA;
        m.AddPlayList(1);
        world.month = 5;
        RunPlay(m);
        // A roopNum of 0 still means one turn, and 3 means four. A title with the location test
        // flag plays a single turn whatever the roopNum.
        const int32_t turns = c.locationTest ? 1 : c.roopNum + 1;
        // Each person pays their 50 on top of the machine's price of 100, so a group of three is
        // charged 450 in one amount.
        const int32_t amount = c.groupSize * (50 + 100);
        const auto charges = world.Lines("money");
        if (c.aura) {
            // An aura repeats the charge two to five times in each turn. The repeat count is
            // random, so two turns give anything from 4 to 10 charges.
            EXPECT_GE(charges.size(), static_cast<size_t>(2 * turns));
            EXPECT_LE(charges.size(), static_cast<size_t>(5 * turns));
        } else {
            EXPECT_EQ(charges.size(), static_cast<size_t>(turns));
        }
        for (const auto& l : charges)
            EXPECT_EQ(l, "money " + std::to_string(amount) + " kind 0");
        // Income is booked under the current month, set to 5 above, and includes the aura's
        // repeated charges.
        EXPECT_EQ(m.records_[5][0], amount * static_cast<int32_t>(charges.size()));
        // The money rises from the machine's centre; repeats rise one after the other.
        const auto effects = world.Lines("effect");
        ASSERT_FALSE(effects.empty());
        // x was already advanced when the machine was placed, so x - 1 is its column. Each column
        // moves the centre by 30 across and 15 up.
        EXPECT_EQ(effects[0], "effect 1 at " + std::to_string(30 + 30 * (x - 1)) + "," +
                                  std::to_string(-15 * (x - 1)) + " wait 10 value " + std::to_string(amount));
        if (c.aura) {
            EXPECT_EQ(effects[1].substr(0, 9), "effect 2 ");
        }
        // The play is booked once, as a clear.
        EXPECT_EQ(m.playData_, (std::array<int32_t, 2>{1, 1}));
        EXPECT_EQ(world.Lines("favour"), (std::vector<std::string>{"favour 1 kind 0 +1"}));
        EXPECT_EQ(m.popular_[0], 1);
    }
    // This counter lives in UserData and not in the machine, so it adds up the clears of all five
    // cases.
    EXPECT_EQ(UserData::GetInstance()->gameClearNum_[0], 5);
}

TEST_F(MachineTest, VideoGameTimingAndBubbles) {
    world.AddPerson(1).roopNum = 1;
    GM& m = Place(kVideo, 0, 0);
    m.AddPlayList(1);
    m.Start_gameAnime();
    std::vector<int32_t> states;
    int32_t passes = 0;
    int32_t clearPasses = 0;
    // The pass that ends the play leaves the loop before the body runs, so it is added to the
    // count afterwards.
    while (!(m.Update_gameAnime() && m.game_[GM::COMMON_STATE] == GM::COMMONSTATE_FINISH)) {
        ++passes;
        if (m.game_[GM::COMMON_STATE] == GM::COMMONSTATE_CLEAR) ++clearPasses;
        // Only changes of state are noted, so the two turns show up as 1, 3, 1, 3 before the
        // clear.
        if (states.empty() || states.back() != m.game_[GM::COMMON_STATE])
            states.push_back(m.game_[GM::COMMON_STATE]);
        ASSERT_LT(passes, 1000);
    }
    ++passes;
    EXPECT_EQ(states, (std::vector<int32_t>{1, 3, 1, 3, 7}));
    // Besides the fixed stretches of 45, 45 and 72 passes there are two of random length, each
    // spanning 20 values, which puts the whole play between 352 and 390 passes.
    EXPECT_GE(passes, 45 + 100 + 45 + 90 + 72);
    EXPECT_LE(passes, 45 + 119 + 45 + 109 + 72);
    EXPECT_EQ(clearPasses, 72);  // from the pass that enters it to the one before the end
    EXPECT_EQ(m.game_[GM::COMMON_GAME_STATE], GM::COMMONGAMESTATE_FINISH);
    EXPECT_EQ(m.game_[GM::COMMON_RESULT], GM::RESULT_WIN);
    EXPECT_EQ(world.Lines("bubble"),
              (std::vector<std::string>{"bubble 1 kind 2 wait 0", "bubble 1 kind 8 wait 0",
                                        "bubble 1 kind 2 wait 0"}));
    // Finished: further passes do nothing until the next start.
    EXPECT_FALSE(m.Update_gameAnime());

    // A kind without speaking players asks for no bubble.
    world.log.clear();
    GM& quiet = Place(kBig, 4, 4);
    quiet.AddPlayList(1);
    RunPlay(quiet);
    EXPECT_TRUE(world.Lines("bubble").empty());
}

TEST_F(MachineTest, AMedalGameTakesTheStakeAndPaysTheTurnBefore) {
    MachineWorld::Person& p = world.AddPerson(1);
    p.roopNum = 2;
    p.hitRate = 50;
    p.medalWin = 30;
    GM& m = Place(kMedal, 0, 5);
    m.AddPlayList(1);
    m.Start_gameAnime();
    // The hits of the turns are already fixed when the play starts, one bit per turn, so the
    // expected payouts can be worked out from them before any turn is paid.
    const int32_t flags = m.game_[GM::COMMON_GAME_HITFLG];
    EXPECT_EQ(m.calP_[GM::CALP_MEDAL_USERNUM], 1);
    int32_t clearPasses = 0;
    while (!(m.Update_gameAnime() && m.game_[GM::COMMON_STATE] == GM::COMMONSTATE_FINISH))
        if (m.game_[GM::COMMON_STATE] == GM::COMMONSTATE_CLEAR) ++clearPasses;
    EXPECT_EQ(clearPasses, 1);  // the clear ends on its first pass
    auto bit = [&](int k) { return ((flags >> k) & 1) != 0; };
    // The stake is taken once, at the start. With three turns, each paying for the one before,
    // only turns 0 and 1 are paid out: bits 1 and 0 give -50, 30, -30.
    std::vector<std::string> medals{"medals 1 -50"};
    std::vector<std::string> said;
    int32_t sum = 0;
    for (int k = 0; k < 2; ++k) {
        const int32_t n = bit(k) ? 30 : -30;
        medals.push_back("medals 1 " + std::to_string(n));
        said.push_back(std::string("bubble 1 kind ") + (bit(k) ? "9" : "10") + " wait 0");
        sum += n;
    }
    EXPECT_EQ(world.Lines("medals"), medals);
    std::vector<std::string> spoken;
    // The log holds other bubbles as well, so only the win and loss kinds are compared, in the
    // order they were asked for.
    for (const auto& l : world.log)
        if (l == "bubble 1 kind 9 wait 0" || l == "bubble 1 kind 10 wait 0") spoken.push_back(l);
    EXPECT_EQ(spoken, said);
    // The machine's yearly sum holds the payouts without the stake: two hits make 60, one hit 0
    // and none -60.
    EXPECT_EQ(m.yearMedal_, sum);
    EXPECT_EQ(m.yearMedalTotal_, sum);
    EXPECT_EQ(m.calP_[GM::CALP_MEDAL_MEDALNUM], sum);
    // The payouts rise one after the other from the centre of the two cells.
    EXPECT_EQ(world.Lines("effect")[0],
              "effect 8 at 165,68 wait 10 value " + std::to_string(bit(0) ? 30 : -30));
    EXPECT_EQ(m.playData_, (std::array<int32_t, 2>{1, 1}));
    EXPECT_EQ(UserData::GetInstance()->gameClearNum_[1], 1);

    // A guest row without medals stops after the turn it is in, from turn 1 on.
    world.log.clear();
    p.medals = 0;
    p.roopNum = 3;
    // The person is still in the play list from the first play. Running all four turns would log
    // the stake and three payouts, so two lines show the early stop.
    RunPlay(m);
    EXPECT_EQ(world.Lines("medals").size(), 2u);  // the stake, then the payout of turn 0
}

TEST_F(MachineTest, KindsWithoutPresentationDoNothing) {
    GM& bench = Place(kBench, 0, 0);
    world.AddPerson(1);
    // A player is queued so that the silence comes from the kind of machine and not from an empty
    // play list.
    bench.AddPlayList(1);
    bench.Start_gameAnime();
    EXPECT_TRUE(bench.game_.empty());
    EXPECT_FALSE(bench.Update_gameAnime());
    EXPECT_TRUE(world.log.empty());
    EXPECT_EQ(bench.playData_[0], 0);
}

TEST_F(MachineTest, DrawingFollowsThePresentationAndDrawsNoNumber) {
    tfw::ui::Graphics g(nullptr, nullptr);
    world.items[3] = {3};
    world.ufoInit = {3};
    GM& video = Place(kVideo, 0, 0);
    GM& crane = Place(kCrane, 1, 0);
    // Drawing must not take random numbers, or the number of frames drawn would change how later
    // plays turn out.
    const uint64_t draws = GameUtil::RandomCount();
    video.Draw_gameAnime(g, false, 100, 200);
    crane.Draw_gameAnime(g, false, 100, 200);
    EXPECT_EQ(world.Lines("draw"),
              (std::vector<std::string>{"draw crane at 83,147"}));  // nothing before a play
    EXPECT_EQ(GameUtil::RandomCount(), draws);

    video.Start_gameAnime();
    while (video.game_[GM::COMMON_STATE] != GM::COMMONSTATE_CLEAR)
        video.Update_gameAnime();
    world.log.clear();
    for (int32_t pass = 0; pass < 14; pass += 1) {
        // Drawing comes before the update, on passes 0, 6 and 12. The picture therefore starts at
        // frame 0, has moved to 3 six passes later and to 5 after six more.
        if (pass % 6 == 0) video.Draw_gameAnime(g, false, 100, 200);
        video.Update_gameAnime();
    }
    EXPECT_EQ(world.Lines("draw"),
              (std::vector<std::string>{"draw clear at 97,166 frame 0", "draw clear at 97,166 frame 3",
                                        "draw clear at 97,166 frame 5"}));
    // A finished play shows nothing, though the record keeps its last values.
    RunPlay(crane);
    // The condition itself advances the play, so the body stays empty.
    while (!(video.Update_gameAnime() && video.game_[GM::COMMON_STATE] == GM::COMMONSTATE_FINISH)) {
    }
    world.log.clear();
    video.Draw_gameAnime(g, false, 100, 200);
    // Before its first play the crane drew its picture even while idle; after a finished play it
    // draws nothing either.
    crane.Draw_gameAnime(g, false, 100, 200);
    EXPECT_TRUE(world.Lines("draw").empty());
}

}  // namespace
}  // namespace game::test
