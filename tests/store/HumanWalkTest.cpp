/*
 * Checks how people walk, pick targets, form groups and leave, mostly in small stores built from
 * rows of characters, one character per cell of 100 by 100 units. Some tests set a person's fields
 * by hand and call a single step; others drive the store through UserData::Update until the list
 * of people is empty. Where a test plays the pass itself, the walking call (Control or WalkPeople)
 * comes before Update, because Update is what brings address_ in line with pos_. Facings run 0 to
 * 3: towards greater z, greater x, smaller z and smaller x. References to people hold only while
 * they are in the world's list.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "HumanFixture.h"
#include "store/UserData.h"
#include "world/Camera.h"

namespace game::test {
namespace {

using Vector3D = tfw::m3d4::util3d::Vector3D;

// The speed counts in thousandths of a full step of 6.7 and is held between 0 and 1000: 400 gives
// 6.7 * 400 / 1000 = 2.68, 2500 still gives 6.7, and -5 gives no step rather than one backwards.
// Move writes the same step into v_, but leaves its y alone.
TEST(HumanMoveTest, SpeedValuesScaleTheStep) {
    struct Case {
        int32_t speed;
        float step;
    };
    for (Case c : {Case{1000, 6.7f}, Case{2500, 6.7f}, Case{400, 2.68f}, Case{0, 0.0f}, Case{-5, 0.0f}}) {
        Human h;
        h.v_.Set(9, 9, 9);
        h.Move(Vector3D(100, 0, 0), 0, c.speed);
        EXPECT_NEAR(h.pos_.GetX(), c.step, 1e-5) << c.speed;
        EXPECT_NEAR(h.v_.GetX(), c.step, 1e-5) << c.speed;
        EXPECT_EQ(h.v_.GetY(), 9.0f) << "the vertical speed is the jump's";
    }
    // With no distance to cover there is no direction to step in, so v_ keeps all three old values
    // instead of being zeroed or turned into NaN.
    Human still;
    still.v_.Set(1, 2, 3);
    still.Move(still.pos_, 0, 1000);
    EXPECT_EQ(still.v_, Vector3D(1, 2, 3));
    Human stopped;
    stopped.flag_ = Human::FLG_MOVESTOP;
    stopped.Move(Vector3D(100, 0, 0), 0, 1000);
    EXPECT_EQ(stopped.pos_.GetX(), 0.0f);
}

// Each quarter turn maps an offset (x, z) to (z, -x): (-20, -36) becomes (-36, 20), then (20, 36),
// then (36, -20). A sign slip in the turn would put members in front of or beside the leader for
// some facings only, so all four are checked.
TEST(HumanFollowTest, MembersAimAtTheFormationTurnedByTheLeadersFacing) {
    // Size 2, formation 0 is (-20, 0, -36) for a leader facing up.
    struct Case {
        int32_t facing;
        float ox, oz;
    };
    SeededRandom seed(1);
    for (Case c : {Case{0, -20, -36}, Case{1, -36, 20}, Case{2, 20, 36}, Case{3, 36, -20}}) {
        HumanWorld w;
        Human& lead = w.AddHuman(std::make_unique<Human>());
        Human& mem = w.AddHuman(std::make_unique<Human>());
        lead.uid_ = 0;
        mem.uid_ = 1;
        Group& g = w.FormGroup({&lead, &mem});
        // A group of two draws one of four formations, so the formation is fixed by hand to make
        // the expected offset certain.
        g.formation_ = 0;
        lead.pos_.Set(500, 0, 500);
        lead.direct_ = c.facing;
        mem.pos_.Set(500, 0, 500);
        mem.Proc_subMove();
        // The goal is a static shared by everyone, so it has to be read straight after this
        // member's step, before another person's step can overwrite it.
        EXPECT_EQ(Human::TMEP_GOAL_GSUB.GetX(), 500 + c.ox) << c.facing;
        EXPECT_EQ(Human::TMEP_GOAL_GSUB.GetZ(), 500 + c.oz) << c.facing;
    }
}

// Up to a count of 5 the percentage is 30 + 14 * count, so 3 gives 72 and 5 gives 100. Beyond that
// it stays at 115, which lets a member catch up with a leader who walks straight on, and a
// negative count is treated as 0.
TEST(HumanFollowTest, StepSpeedFollowsHowLongTheLeaderKeptItsFacing) {
    struct Case {
        int32_t directCnt;
        int32_t percent;
    };
    SeededRandom seed(1);
    for (Case c : {Case{-1, 30}, Case{0, 30}, Case{1, 44}, Case{3, 72}, Case{5, 100}, Case{6, 115}, Case{40, 115}}) {
        HumanWorld w;
        Human& lead = w.AddHuman(std::make_unique<Human>());
        Human& mem = w.AddHuman(std::make_unique<Human>());
        lead.uid_ = 0;
        mem.uid_ = 1;
        w.FormGroup({&lead, &mem}).formation_ = 0;
        // The target is the leader's place plus the formation offset, here (980, 0, -36), far
        // enough away that the distance left does not shorten the step.
        lead.pos_.Set(1000, 0, 0);
        lead.directCnt_ = c.directCnt;
        mem.pos_.Set(0, 0, -36);  // on the target's z: the whole step goes along x
        mem.Proc_subMove();
        EXPECT_NEAR(mem.pos_.GetX(), static_cast<float>(c.percent) * Human::MOVE_SPEED / 100.0f, 1e-4)
            << c.directCnt;
        EXPECT_EQ(mem.pos_.GetZ(), -36.0f);
    }
    // On the target point: no step at all; beyond it the step turns back.
    HumanWorld w;
    Human& lead = w.AddHuman(std::make_unique<Human>());
    Human& mem = w.AddHuman(std::make_unique<Human>());
    mem.uid_ = 1;
    w.FormGroup({&lead, &mem}).formation_ = 0;
    // The leader stands at the origin, so the formation point is the bare offset (-20, 0, -36).
    mem.pos_.Set(-20, 0, -36);
    mem.Proc_subMove();
    EXPECT_EQ(mem.pos_, Vector3D(-20, 0, -36));
    mem.pos_.Set(-18, 0, -36);
    mem.Proc_subMove();
    EXPECT_EQ(mem.pos_.GetX(), -20.0f);  // the step is at most the distance left
}

// The inside area is given by two opposite corners whose z values run downwards, and it still
// covers cells 1 to 3 on both axes. The nearest inside cell to (0, 0) is (1, 1), whose centre is 1
// * 100 + 50 = 150 on both axes. The height is kept, and someone already inside is not pulled to a
// cell centre.
TEST(HumanWalkTest, OutsideTheStoreWithoutWayHomeLandsOnTheNearestInsideCell) {
    HumanStore s({"sssss", "fffff", "fffff", "fffff"}, {{0, 0}});
    s.world.SetInStoreArea({1, 3}, {3, 1});
    Human& out = s.Person(0, 0);
    out.pos_.SetY(7);
    out.Proc_moveInStore();
    EXPECT_EQ(out.pos_, Vector3D(150, 7, 150));
    Human& in = s.Person(2, 2);
    in.pos_.Set(222, 0, 233);
    in.Proc_moveInStore();
    EXPECT_EQ(in.pos_, Vector3D(222, 0, 233));
}

// The side comes from the last two route cells alone: going from (4, 5) to (4, 6) raises z and
// gives 0, from (3, 6) raises x and gives 1. A route of a single cell has no last step, so the old
// value must stand.
TEST(HumanWalkTest, RouteEndsGiveTheSideTheTargetIsEnteredFrom) {
    Human h;
    h.tenantInDirect_ = 9;
    h.routeData_ = {{4, 5}};
    h.SetPurposMachineDirect();
    EXPECT_EQ(h.tenantInDirect_, 9);
    struct Case {
        Human::Address a, b;
        int32_t d;
    };
    for (Case c : {Case{{4, 5}, {4, 6}, 0}, Case{{4, 7}, {4, 6}, 2}, Case{{3, 6}, {4, 6}, 1}, Case{{5, 6}, {4, 6}, 3}}) {
        h.routeData_ = {{0, 0}, c.a, c.b};
        h.SetPurposMachineDirect();
        EXPECT_EQ(h.tenantInDirect_, c.d);
    }
    // Compacting keeps the two ends and the cells where the route turns. The run (0, 0) to (0, 2)
    // loses (0, 1), and the run on to (3, 2) loses (1, 2) and (2, 2).
    h.routeData_ = {{0, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}, {3, 2}, {3, 3}};
    h.SetRouteEndCompact(0);
    EXPECT_EQ(h.routeData_, (std::vector<Human::Address>{{0, 0}, {0, 2}, {3, 2}, {3, 3}}));
}

// The visit map: the street with the entrance, a wall with one automatic door, the floor.
const std::vector<std::string> kStoreRows{"sssss", "##D##", "fffff", "fffff"};

// What a visit leaves behind, gathered while it runs, because the person can no longer be asked
// once removed.
struct Visit {
    bool removed = false;
    int32_t passes = 0;
    int32_t maxUses = 0;
    std::vector<float> doorX;  // x while on the door cell
};

// Follows only the first person in the list, so it suits stores with a single guest. The limit
// turns a guest who never leaves into removed == false instead of an endless loop. The pass that
// empties the list ends the loop before it is counted.
Visit RunVisit(HumanStore& s, int32_t limit) {
    UserData store;
    store.SetWorld(&s.world);
    Visit v;
    for (; v.passes < limit && s.world.HumanListCount() > 0; ++v.passes) {
        store.Update();
        // Update may have removed the last person, and then there is no entry 0 to read.
        if (s.world.HumanListCount() == 0) break;
        // Fetched anew each pass, as the list may have changed during Update.
        const Human& h = s.world.HumanAt(0);
        v.maxUses = std::max(v.maxUses, h.cntUseTenant_);
        if (h.address_ == Human::Address{2, 1}) v.doorX.push_back(h.pos_.GetX());
    }
    v.removed = s.world.HumanListCount() == 0;
    return v;
}

// Covers one whole visit: the way in, one use of the machine at queue place 0, and the way out.
// The door cell spans x 200 to 300, so a lane at 298 lies close to its right edge and cannot be
// mistaken for a walk through the cell's centre.
TEST(HumanWalkTest, AGuestWalksInThroughTheDoorLaneUsesTheMachineAndLeaves) {
    HumanStore s(kStoreRows, {{0, 0}});
    HumanMachineStandIn& m = s.Machine(2, 3);
    Human& g = s.Person(0, 0);
    g.AddCommandGoTenant(Human::GOMODE_FREE);
    const Visit v = RunVisit(s, 2000);
    EXPECT_TRUE(v.removed);
    EXPECT_EQ(v.maxUses, 1);
    EXPECT_EQ(m.lineNos_, (std::vector<int32_t>{0}));
    EXPECT_EQ(s.world.GroupListCount(), 0) << "the leader's group finished with it";
    // Without this the loop below would pass without checking anything if the guest never stood on
    // the door cell.
    ASSERT_FALSE(v.doorX.empty());
    // Kind 0 doors are passed in the +x lane (block column 2, centred on x 298), both ways.
    for (float x : v.doorX) EXPECT_NEAR(x, 298.0f, 1.0f);
}

TEST(HumanWalkTest, AGuestWhoseMachineWentGoesHomeOnReachingItsCell) {
    HumanStore s(kStoreRows, {{0, 0}});
    HumanMachineStandIn& m = s.Machine(2, 3);
    Human& g = s.Person(0, 0);
    g.AddCommandGoTenant(Human::GOMODE_FREE);
    UserData store;
    store.SetWorld(&s.world);
    // One pass lets the guest choose, so that the machine vanishes only after its uid has become
    // the target. Taken away earlier, it would never have been chosen and the test would show
    // nothing.
    store.Update();
    ASSERT_EQ(g.useTenant_[Human::USET_TUID], m.Uid());
    s.mapWorld.At(2, 3).DestructGameMachine(0);
    const Visit v = RunVisit(s, 2000);
    EXPECT_TRUE(v.removed);
    EXPECT_EQ(v.maxUses, 0);
}

// A failed way home must not end the script, or the guest would stand there for good. It leaves a
// wait followed by the same command, so the attempt repeats by itself.
TEST(HumanWalkTest, WithoutAWayHomeTheGuestWaitsAndTriesAgainEvery120Passes) {
    // The entrance lies behind walls.
    HumanStore s({"s####", "#####", "fffff"}, {{0, 0}});
    Human& g = s.Person(2, 2);
    g.GoHome();
    EXPECT_EQ(g.state_, Human::STATE_GOHOME);
    ASSERT_EQ(g.script_.size(), 1u);
    g.Script();  // the way home fails: marked, a visible wait and a new try
    EXPECT_NE(g.flag_ & Human::FLG_GOHOME_NOTRETURN, 0);
    ASSERT_EQ(g.script_.size(), 2u);
    EXPECT_EQ(g.script_[0], (Human::Script_t{Human::SCR_WAIT, 119, 0}));
    EXPECT_EQ(g.script_[1], (Human::Script_t{Human::SCR_GOTENANT, Human::GOMODE_GOHOME}));
    // The wait runs out within these calls and the next try fails in turn. A count of 119
    // afterwards shows a fresh wait, since one still ticking down would stand lower.
    for (int i = 0; i < 119; ++i) g.Script();
    EXPECT_EQ(g.script_.size(), 2u) << "after the wait the next try fails and waits again";
    EXPECT_EQ(g.script_[0][1], 119);
    EXPECT_EQ(g.flag_ & Human::FLG_NOTDISP, 0) << "the wait is visible";
}

TEST(HumanWalkTest, AnIdlePersonIsSentOnAfter200Passes) {
    HumanStore s({"sssss", "fffff"}, {{0, 0}});
    Human& g = s.Person(2, 1);
    // The first pass only notes the cell; then 200 passes on it.
    for (int i = 0; i < 201; ++i) {
        g.Update();
        // Index 200 is the 201st pass, the first one allowed to add the command, so emptiness is
        // asserted only before it.
        if (i < 200) {
            EXPECT_TRUE(g.script_.empty()) << i;
        }
    }
    ASSERT_EQ(g.script_.size(), 1u);
    EXPECT_EQ(g.script_[0], (Human::Script_t{Human::SCR_GOTENANT, Human::GOMODE_FREE}));
}

TEST(HumanWalkTest, ALeaderOnTheLastRouteCellNeverRunsPastIt) {
    HumanStore s({"fff", "fff"}, {{0, 0}});
    Human& g = s.Person(0, 0);
    g.routeData_ = {{1, 0}};
    // The target (2, 1) is not the route's last cell, so arrival does not clear the route and the
    // index is put to the test on every one of the 50 passes.
    g.useTenant_ = {2, 1, -1, -1};
    for (int i = 0; i < 50; ++i) {
        g.Control();
        g.Update();
    }
    EXPECT_EQ(g.routeIndex_, 0);
    EXPECT_EQ(g.address_, (Human::Address{1, 0}));
}

// The person is taken out by the store's own pass on reaching the entrance cell. At a full step of
// 6.7 a cell's width of 100 takes 15 passes, so 30 leaves room for the walk but not for a long
// idle spell after arrival.
TEST(HumanWalkTest, AReachedEntranceEndsThePersonInTheSamePass) {
    HumanStore s({"sss", "fff"}, {{0, 0}, {2, 0}});
    Human& g = s.Person(1, 0);
    g.routeData_ = {{0, 0}};
    g.useTenant_ = {0, 0, -1, -1};
    UserData store;
    store.SetWorld(&s.world);
    int32_t passes = 0;
    while (s.world.HumanListCount() > 0 && passes < 100) {
        store.Update();
        ++passes;
    }
    EXPECT_EQ(s.world.HumanListCount(), 0);
    EXPECT_LT(passes, 30);
}

TEST(HumanWalkTest, TheCentreBlockStartsAndEndsExactlyAtTheCellsThirds) {
    // The thirds as fmod and a float division give them, at and just below each edge.
    constexpr float kThird = 33.333332f;
    // The clamp to 2 matters at the top edge: in float, 99.99999 / 33.333332 rounds to exactly 3,
    // which would name a fourth block that does not exist.
    auto third = [](float v) {
        const auto b = static_cast<int32_t>(std::fmod(v, 100.0f) / kThird);
        return b < 0 ? 0 : (b > 2 ? 2 : b);
    };
    HumanStore s({"....", "...."}, {{3, 1}});
    Human& g = s.Person(1, 0);
    g.flag_ |= Human::FLG_MOVESTOP;  // the step stands still: only the test of the block is left
    for (int32_t cell : {0, 1, 2}) {
        const float base = 100.0f * static_cast<float>(cell);
        for (float edge : {kThird, 2 * kThird, 99.99999f, 50.0f}) {
            const float at = base + edge;
            // The neighbouring floats on either side catch a comparison that is off by the
            // smallest possible amount. The expected answer is worked out from x itself, because
            // adding the base rounds the edge to a coarser float.
            for (float x : {at, std::nextafter(at, 0.0f), std::nextafter(at, 1000.0f)}) {
                // z stays at 50, in the middle third, so x alone decides the answer.
                g.pos_.Set(x, 0, 50);
                g.address_ = {static_cast<int32_t>(x / 100), 0};
                // The float after 99.99999 is 100, which already belongs to the next cell. So the
                // cell has to match as well as the third, or such an x would be judged against the
                // wrong target.
                const bool centre = g.address_[0] == cell && third(x) == 1;
                EXPECT_EQ(g.Proc_move(cell, 0), centre) << "x " << x << " cell " << cell;
            }
        }
    }
}

TEST(HumanWalkTest, TheCentreBlockFollowsThePositionWhateverWasAskedBefore) {
    // The answer is kept with the position it was worked out for: asked in turn and backwards,
    // each position (both axes, signed zeros, negative, huge and NaN ones) answers as fmod does.
    constexpr float kThird = 33.333332f;
    // fmod keeps the sign, so -50 stays -50 and falls below the first third, and a NaN fails both
    // comparisons. Neither counts as the centre.
    auto centre = [](float v) {
        const float r = std::fmod(v, 100.0f);
        return r >= kThird && r < 2 * kThird;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Neighbours often differ in one coordinate only, so an answer kept for x or z alone would
    // show up as stale. From 16777216 on, floats are 2 apart: that value leaves 16 after fmod and
    // is outside the centre, while 16777150 leaves 50 and is inside.
    const std::vector<std::array<float, 2>> positions{
        {50, 50},  {50, 10},     {10, 50},       {50, 50},      {0.0f, 0.0f}, {-0.0f, 50},    {50, -0.0f},
        {150, 50}, {-50, 50},    {50, -150},     {nan, 50},     {50, nan},    {16777216, 50}, {50, 16777316},
        {50, 50},  {16777150, 50}, {kThird, kThird}, {2 * kThird, 50}, {50, 99.99999f}};
    HumanStore s({"...."}, {{3, 0}});
    Human& g = s.Person(0, 0);
    g.flag_ |= Human::FLG_MOVESTOP;
    // The cell is held at the one asked for even where the position lies far outside it, which
    // leaves the block test as the only thing that can say no.
    g.address_ = {0, 0};
    // The second pass runs backwards, so each position is asked after a different predecessor.
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t k = 0; k < positions.size(); ++k) {
            const auto& p = positions[pass == 0 ? k : positions.size() - 1 - k];
            g.pos_.Set(p[0], 0, p[1]);
            EXPECT_EQ(g.Proc_move(0, 0), centre(p[0]) && centre(p[1])) << "at " << p[0] << ", " << p[1];
        }
    }
}

TEST(HumanWalkTest, StepsInsideTheTargetCellReachItsCentreBlockExactlyWhenTheThirdsSay) {
    // A walker in its ground target cell steps at full speed towards the centre (150, 150):
    // along an axis (the other coordinate already on the goal's), diagonally, or onto the goal.
    // After every step the answer is the thirds of where it stands, as fmod gives them, whichever
    // coordinate the step moved and whether the goal's third was learnt before.
    constexpr float kThird = 33.333332f;
    auto centre = [](float v) {
        const float r = std::fmod(v, 100.0f);
        return r >= kThird && r < 2 * kThird;
    };
    // The last entries start exactly on the lower edge of the centre block, just inside its upper
    // edge and just below its lower edge, where one rounding error would change the answer.
    const std::vector<std::array<float, 2>> starts{
        {100.5f, 150},       {199.5f, 150}, {150, 100.5f}, {150, 199.5f},    {100.5f, 100.5f},
        {199.5f, 130},       {120, 199.5f}, {150, 150},    {100 + kThird, 150}, {150, std::nextafter(200 - kThird, 0.0f)},
        {std::nextafter(100 + kThird, 0.0f), 150}};
    HumanStore s({"....", "....", "...."}, {{3, 2}});
    Human& g = s.Person(1, 1);
    for (const auto& start : starts) {
        g.pos_.Set(start[0], 0, start[1]);
        g.address_ = {1, 1};
        bool reached = false;
        // Thirty steps are ample: the straight way from 100.5 to 133.33 is under 33 units, or 5
        // steps of 6.7, and the diagonal one takes 7.
        for (int32_t step = 0; step < 30 && !reached; ++step) {
            reached = g.Proc_move(1, 1);
            const float x = g.pos_.GetX(), z = g.pos_.GetZ();
            ASSERT_EQ(reached, centre(x) && centre(z))
                << "from " << start[0] << ", " << start[1] << " step " << step << " at " << x << ", " << z;
            // Asked again from the same place, the kept answer stands.
            if (reached) {
                EXPECT_TRUE(g.Proc_move(1, 1));
            }
        }
        EXPECT_TRUE(reached) << "from " << start[0] << ", " << start[1];
    }
}

// A target names cell x, cell z, kind and uid, and -1 in the last two accepts whatever machine
// stands there. That wildcard does not extend to a machine whose own kind is -1, which is never
// reported as in use. The two look-ups differ in one point: GetUsingGameMachineFromAddress also
// demands that the person stands on the target cell.
TEST(HumanWalkTest, TheMachineInUseIsTheTargetCellsMachineOfTheNamedKindAndUid) {
    HumanStore s({"......"}, {{5, 0}});
    HumanMachineStandIn& m = s.Machine(2, 0);
    HumanMachineStandIn& kindless = s.Machine(3, 0);
    kindless.kind_ = -1;
    Human& g = s.Person(0, 0);
    struct Case {
        const char* what;
        std::array<int32_t, 4> target;
        Human::Address at;
        HumanMachine* inUse;
        HumanMachine* fromAddress;
    };
    const int32_t uid = m.Uid();
    const std::vector<Case> cases{
        {"any machine on the cell", {2, 0, -1, -1}, {2, 0}, &m, &m},
        {"the kind and uid named", {2, 0, 1, uid}, {2, 0}, &m, &m},
        {"another uid", {2, 0, 1, uid + 1}, {2, 0}, nullptr, nullptr},
        {"another kind", {2, 0, 2, uid}, {2, 0}, nullptr, nullptr},
        {"a machine without a kind", {3, 0, -1, -1}, {3, 0}, nullptr, nullptr},
        {"a cell without a machine", {1, 0, -1, -1}, {1, 0}, nullptr, nullptr},
        {"standing off the target", {2, 0, 1, uid}, {3, 0}, &m, nullptr},
        {"a target off the map", {9, 0, -1, -1}, {9, 0}, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        g.useTenant_ = c.target;
        g.address_ = c.at;
        EXPECT_EQ(Human::GetUsingGameMachine(g), c.inUse) << c.what;
        EXPECT_EQ(Human::GetUsingGameMachineFromAddress(g), c.fromAddress) << c.what;
    }
}

TEST(HumanWalkTest, TheCellAndScreenPositionsFollowThePositionWhoeverMovedIt) {
    // A guest's pass and a plain passer-by's.
    for (const int32_t kind : {Human::CHARATYPE_GUEST, Human::CHARATYPE_PASSER}) {
        HumanStore s({"....", "...."}, {{3, 1}});
        Human& g = s.Person(1, 0, kind);
        // Works out all three derived positions afresh from pos_ and compares them with the stored
        // ones, so any shortcut in Update has to give the same result as a full conversion.
        auto expectInStep = [&](const char* when) {
            Human::Address a{}, a2{}, screen{};
            Camera::ConvertGlobalToAddress(g.pos_, a);
            Camera::ConvertGlobalToAddress2(g.pos_, a2);
            Camera::ConvertGlobalToScreen(g.pos_, screen);
            EXPECT_EQ(g.address_, a) << when << ", kind " << kind;
            EXPECT_EQ(g.address2_, a2) << when << ", kind " << kind;
            EXPECT_EQ(g.screen_pos_, screen) << when << ", kind " << kind;
        };
        g.Update();
        expectInStep("first pass");
        g.pos_.Set(257.5f, 0, 149.25f);
        g.Update();
        expectInStep("moved from outside the walk");
        // pos_ does not change here, so an Update that skipped its work merely because the
        // position is the same would leave the -7 values in place.
        g.address_ = g.address2_ = g.screen_pos_ = {-7, -7};
        g.Update();
        expectInStep("standing still after the positions were overwritten");
        // Held in the air (no speed, no fall) the screen position rises with the height and a
        // move turns nobody; at a height of -0 a move turns the person as on the ground.
        g.direct_ = 0;
        g.pos_.Set(257.5f, 12.5f, 149.25f);
        g.Update();
        expectInStep("held in the air");
        g.pos_.Set(457.5f, 12.5f, 149.25f);
        g.Update();
        expectInStep("moved in the air");
        EXPECT_EQ(g.direct_, 0) << kind;
        // x falls from 457.5 to 257.5, a move towards smaller x, which is facing 3. A height of -0
        // compares equal to 0 and so counts as the ground, though its bits differ.
        g.pos_.Set(257.5f, -0.0f, 149.25f);
        g.Update();
        expectInStep("moved at a height of -0");
        EXPECT_EQ(g.direct_, 3) << kind;
        // After the reset nothing remembered from the earlier position may be used as if it were
        // still current.
        g.Init();
        g.Update();
        expectInStep("after a reset");
    }
}

}  // namespace
}  // namespace game::test

namespace game::test {
namespace {

// A group of one has a single formation and needs no draw to be right, while a size without
// formation data, such as 7, throws.
TEST(HumanGroupTest, AGroupOfOneHasTheOnlyFormationAndTwoPickOneOfFour) {
    SeededRandom seed(3);
    Group one;
    one.Init(1);
    EXPECT_EQ(one.dataIndex_, 0);
    EXPECT_EQ(one.formation_, 0);
    std::array<int32_t, 4> seen{};
    for (int i = 0; i < 400; ++i) {
        Group two;
        two.Init(2);
        ASSERT_GE(two.formation_, 0);
        ASSERT_LT(two.formation_, 4);
        ++seen[static_cast<size_t>(two.formation_)];
    }
    // An even draw gives about 100 of each in 400, with a spread of roughly 9, so 60 catches a
    // neglected formation without being tight. The fixed seed makes the result repeatable.
    for (int32_t n : seen) EXPECT_GT(n, 60);
    Group bad;
    EXPECT_ANY_THROW(bad.Init(7));
}

TEST(HumanGroupTest, TwoSinglesJoinIntoOneGroupLedByTheFirst) {
    HumanStore s({"fff"}, {{0, 0}});
    Human& a = s.Person(0, 0);
    Human& b = s.Person(1, 0);
    Human& c = s.Person(2, 0);
    ASSERT_TRUE(s.world.SetTogether(a, b));
    // Everyone starts as the leader of a group of one, so three people make three groups and
    // joining two of them leaves two. SetTogether refuses anyone who already has company.
    EXPECT_EQ(s.world.GroupListCount(), 2);
    EXPECT_EQ(a.GetGroup(), b.GetGroup());
    EXPECT_EQ(a.GetGroup()->GetLeader(), &a);
    EXPECT_EQ(b.groupOlder_, 1);
    EXPECT_FALSE(s.world.SetTogether(a, c)) << "a is no longer alone";
}

// The group has to end while its leader still exists, otherwise it would stay listed with a leader
// who is gone. The reference to the clerk must not be used after the call.
TEST(HumanGroupTest, DismissingAClerkWhoLeadsFinishesItsGroupFirst) {
    HumanStore s({"fff"}, {{0, 0}});
    Human& clerk = s.Person(1, 0, Human::CHARATYPE_CLERK);
    Human& guest = s.Person(2, 0);
    ASSERT_EQ(s.world.GroupListCount(), 2);
    clerk.DeleteChara();  // the clerk is gone after this
    EXPECT_EQ(s.world.HumanListCount(), 1);
    EXPECT_EQ(&s.world.HumanAt(0), &guest);
    EXPECT_EQ(s.world.GroupListCount(), 1);
}

TEST(HumanGroupTest, AGroupJoinsTheQueueAtFreePlaces) {
    HumanStore s({"fff", "fff"}, {{0, 0}});
    HumanMachineStandIn& m = s.Machine(1, 1);
    // Places 0 to 3 are taken, so the newcomer must land behind them. Which free place it gets is
    // not fixed, hence the range 4 to 6.
    m.lineNos_ = {0, 1, 2, 3};
    Human& a = s.Person(0, 0);
    a.useTenant_ = {1, 1, 1, m.Uid()};
    a.AddCommandTenantUse();
    a.Script();
    ASSERT_EQ(m.lineNos_.size(), 5u);
    EXPECT_GE(a.lineNo_, 4);
    EXPECT_LE(a.lineNo_, 6);
}

// From x 0 the entrances lie 0, 3 and 7 cells away, so only the last qualifies. From x 3 they lie
// 3, 0 and 4 away and none does.
TEST(HumanGroupTest, APasserByHeadsForAnEntranceAtLeastFiveCellsAway) {
    // Far entrances are chosen while the store has a machine (without any, everyone heads home).
    HumanStore s({"ssssssss", "ffffffff"}, {{0, 0}, {3, 0}, {7, 0}});
    s.Machine(4, 1);
    Human& p = s.Person(0, 0, Human::CHARATYPE_PASSER);
    ASSERT_TRUE(p.SetGoTenant2(Human::GOMODE_PASSER));
    EXPECT_EQ(p.useTenant_, (std::array<int32_t, 4>{7, 0, -1, -1}));
    EXPECT_NE(p.flag_ & Human::FLG_RETURN, 0);
    Human& q = s.Person(3, 0, Human::CHARATYPE_PASSER);
    // Counted only after the person is made, so that draws used to create them do not blur the
    // comparison.
    const uint64_t draws = GameUtil::RandomCount();
    EXPECT_FALSE(q.SetGoTenant2(Human::GOMODE_PASSER)) << "none far enough: no target, nothing drawn";
    EXPECT_EQ(GameUtil::RandomCount(), draws);
}

}  // namespace
}  // namespace game::test

namespace game::test {
namespace {

TEST(HumanGroupTest, MembersLeaveInTheSamePassAsTheirLeader) {
    HumanStore s({"sss", "fff"}, {{0, 0}});
    Human& lead = s.Person(1, 0);
    Human& mem = s.Person(1, 1);
    // Each person came with a group of their own. Both are finished before the shared one is
    // formed, or they would stay listed and the final count of 0 could not be reached.
    s.world.FinishGroup(lead.GetGroup());
    s.world.FinishGroup(mem.GetGroup());
    s.world.FormGroup({&lead, &mem});
    lead.routeData_ = {{0, 0}};
    lead.useTenant_ = {0, 0, -1, -1};
    lead.pos_.Set(49, 0, 50);  // one step from the entrance cell
    // Setting pos_ by hand does not touch address_, so the cell is set along with it for the pass
    // to start from a consistent state.
    lead.address_ = {0, 0};
    UserData store;
    store.SetWorld(&s.world);
    store.Update();
    EXPECT_EQ(s.world.HumanListCount(), 0);
    EXPECT_EQ(s.world.GroupListCount(), 0);
}

}  // namespace
}  // namespace game::test

namespace game::test {
namespace {

// Two different rules meet on one route: a cell on the way must be walked to its middle third, x
// from 133.33 to 166.67 in cell 1, before the next is aimed at, while the target cell counts as
// reached as soon as it is entered, still below 233.33.
TEST(HumanWalkTest, OnGroundCellsTheRouteMovesOnOnlyFromTheCentreBlock) {
    HumanStore s({"....", "...."}, {{3, 1}});
    Human& g = s.Person(0, 0);
    g.routeData_ = {{1, 0}, {2, 0}};
    g.useTenant_ = {2, 0, -1, -1};
    // Stays at -1 if the route never moves on, which then fails the lower bound.
    float xWhenAdvanced = -1;
    int32_t passes = 0;
    while (!g.routeData_.empty() && passes < 100) {
        const int32_t before = g.routeIndex_;
        g.Control();
        if (before == 0 && g.routeIndex_ == 1) xWhenAdvanced = g.pos_.GetX();
        g.Update();
        ++passes;
    }
    EXPECT_GE(xWhenAdvanced, 100 + 33.333332f);
    EXPECT_LT(xWhenAdvanced, 100 + 66.66667f);
    EXPECT_TRUE(g.routeData_.empty()) << "arrived as soon as the cell was the target's";
    EXPECT_EQ(g.address_, (Human::Address{2, 0}));
    EXPECT_LT(g.pos_.GetX(), 200 + 33.333332f) << "on arrival, whatever the block";
}

TEST(HumanWalkTest, ATileChangedUnderTheRouteCellIsWalkedAsAFreshWalkerWalksIt) {
    // A walker on its way to its route cell keeps what it learnt of it (a door or none) until the
    // map's revision moves: after a tile change there it steps as one that never learnt it.
    struct Case {
        int32_t before, after;
    };
    for (const Case c :
         {Case{kFloor, kDoor}, Case{kDoor, kFloor}, Case{kFloor, kGrass}, Case{kGrass, kDoor}}) {
        HumanStore s({"fffff", "fffff"}, {{4, 1}});
        s.mapWorld.At(2, 0).mapchipDataId_ = c.before;
        s.map().RoutingChanged();
        Human& a = s.Person(0, 0);
        a.routeData_ = {{1, 0}, {2, 0}, {3, 0}};
        a.useTenant_ = {3, 0, -1, -1};
        Human* b = nullptr;
        int32_t towards = 0;  // passes walked in cell 1 towards cell 2
        bool passed = false;
        for (int32_t pass = 0; pass < 300 && !a.routeData_.empty(); ++pass) {
            // The count rises only when the earlier conditions hold, so it counts passes in cell 1
            // and stops for good once b exists. By the third such pass a has already learnt cell 2
            // as it was.
            if (b == nullptr && a.routeIndex_ == 1 && a.address_ == Human::Address{1, 0} && ++towards == 3) {
                s.mapWorld.At(2, 0).mapchipDataId_ = c.after;
                s.map().RoutingChanged();
                b = &s.Person(1, 0);
                // b takes over everything that steers the walk except what a has learnt about the
                // cells. Any later difference between the two therefore comes from stale knowledge
                // in a.
                b->pos_ = a.pos_;
                b->goalPos_ = a.goalPos_;
                b->v_ = a.v_;
                b->direct_ = a.direct_;
                b->directCnt_ = a.directCnt_;
                b->routeData_ = a.routeData_;
                b->routeIndex_ = a.routeIndex_;
                b->useTenant_ = a.useTenant_;
            }
            s.world.WalkPeople();
            a.Update();
            if (b == nullptr) continue;
            b->Update();
            passed = passed || a.address_ == Human::Address{3, 0};
            // Compared exactly, not within a tolerance, because the same inputs through the same
            // steps must give the same floats.
            ASSERT_EQ(a.pos_.GetX(), b->pos_.GetX()) << c.before << " to " << c.after << ", pass " << pass;
            ASSERT_EQ(a.pos_.GetZ(), b->pos_.GetZ()) << c.before << " to " << c.after << ", pass " << pass;
            ASSERT_EQ(a.routeIndex_, b->routeIndex_) << c.before << " to " << c.after << ", pass " << pass;
        }
        // Shows that a really crossed the changed cell, so the comparison covered the part that
        // matters.
        EXPECT_TRUE(passed) << c.before << " to " << c.after;
    }
}

TEST(HumanWalkTest, OffTheMapTheRouteStepStandsStillWhateverAStepLearntThere) {
    // A step towards a cell from off the map (a script's) learns its cells there; the route step
    // that follows from the same cell still stands still, as it does off the map, on every side.
    HumanStore s({"....", "...."}, {{3, 1}});
    Human& g = s.Person(0, 0);
    // One cell beyond each side of the 4 by 2 map.
    for (const Human::Address off :
         {Human::Address{-1, 0}, Human::Address{4, 0}, Human::Address{0, -1}, Human::Address{0, 2}}) {
        g.address_ = off;
        g.pos_.Set(static_cast<float>(off[0] * 100 + 50), 0, static_cast<float>(off[1] * 100 + 10));
        g.routeData_ = {{0, 0}, {1, 0}};
        g.routeIndex_ = 0;
        g.useTenant_ = {1, 0, -1, -1};
        g.Proc_move(0, 0);
        // Taken after Proc_move, whose own step may already have moved the person; only the route
        // step is being judged.
        const Vector3D before = g.pos_;
        EXPECT_FALSE(g.Proc_moveRoute()) << off[0] << ", " << off[1];
        EXPECT_EQ(g.pos_.GetX(), before.GetX()) << off[0] << ", " << off[1];
        EXPECT_EQ(g.pos_.GetZ(), before.GetZ()) << off[0] << ", " << off[1];
        EXPECT_EQ(g.routeIndex_, 0);
    }
}

}  // namespace
}  // namespace game::test

namespace game::test {
namespace {

// Machines are filtered first and weighed afterwards, and the two ways of ending with nothing
// differ: if machines qualify but their weights add up to 0 there is no target at all, while if
// none qualifies the person is sent to an entrance and marked as returning. In each case with a
// winner just one machine can be drawn, so no seed is needed.
TEST(HumanChoiceTest, MachinesAreChosenByWeightAmongThoseThatQualify) {
    // Row 1 holds the machines; the guest stands on the street.
    struct Case {
        const char* what;
        std::vector<int32_t> weights;
        int32_t uses;
        std::vector<int32_t> playInfo;
        std::vector<bool> lack;
        int32_t want;  // index of the machine chosen, -1 home (an entrance), -2 none
    };
    const std::vector<Case> cases{
        {"only one weighs", {0, 10, 0}, 1, {1, 1, 1}, {false, false, false}, 1},
        {"nothing weighs: no target", {0, 0, 0}, 1, {1, 1, 1}, {false, false, false}, -2},
        {"a first visit skips other kinds", {10, 10, 10}, 0, {0, 1, 0}, {false, false, false}, 1},
        {"a crane without prizes is skipped", {10, 10, 10}, 1, {1, 1, 1}, {true, false, true}, 1},
        {"nothing qualifies: home", {10, 10, 10}, 0, {0, 0, 0}, {false, false, false}, -1},
    };
    for (const Case& c : cases) {
        HumanStore s({"sssss", "fffff"}, {{0, 0}});
        std::vector<HumanMachineStandIn*> ms;
        for (size_t i = 0; i < 3; ++i) {
            HumanMachineStandIn& m = s.Machine(static_cast<int32_t>(i) + 1, 1);
            m.weight_ = c.weights[i];
            m.playInfo_ = c.playInfo[i];
            m.lackPrize_ = c.lack[i];
            ms.push_back(&m);
        }
        Human& g = s.Person(2, 0);
        g.cntUseTenant_ = c.uses;
        Mapchip* got = g.DecideNextPoint2(Human::GOMODE_FREE);
        if (c.want >= 0) {
            ASSERT_NE(got, nullptr) << c.what;
            EXPECT_EQ(got->gameMachine_, ms[static_cast<size_t>(c.want)]) << c.what;
        } else if (c.want == -1) {
            ASSERT_NE(got, nullptr) << c.what;
            EXPECT_EQ(got->address_, (std::array<int32_t, 2>{0, 0})) << c.what;
            EXPECT_NE(g.flag_ & Human::FLG_RETURN, 0) << c.what;
        } else {
            EXPECT_EQ(got, nullptr) << c.what;
        }
    }
}

TEST(HumanChoiceTest, AGuestWithoutMedalsGoesToAnExchangeFirst) {
    HumanStore s({"sssss", "fffff"}, {{0, 0}});
    HumanMachineStandIn& medal = s.Machine(1, 1, HumanMachine::PLAYHOW_MEDAL);
    HumanMachineStandIn& exchange = s.Machine(2, 1, HumanMachine::PLAYHOW_MEDAL_EXCHANGE);
    // A weight of 0 would rule the exchange out of a draw by weight, so its being picked ten times
    // running shows that it is sought out for its purpose.
    exchange.weight_ = 0;
    Human& g = s.Person(3, 0);
    g.cntUseTenant_ = 1;
    for (int i = 0; i < 10; ++i) {
        Mapchip* got = g.DecideNextPoint2(Human::GOMODE_FREE);
        ASSERT_NE(got, nullptr);
        EXPECT_EQ(got->gameMachine_, &exchange);
    }
    // After the exchange, mode 2 goes to a medal game.
    Mapchip* next = g.DecideNextPoint2(Human::GOMODE_GOMEDAL_AFTER_MEDALEXCANGE);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->gameMachine_, &medal);
}

TEST(HumanChoiceTest, AClerksWorkFollowsWhetherGameMachinesStand) {
    for (bool machines : {false, true}) {
        HumanStore s({"sssss", "fffff"}, {{0, 0}});
        // A bench is also placed as a machine, so the second store is not empty; it just has
        // nothing a clerk could maintain.
        if (machines) s.Machine(1, 1);
        else s.Machine(1, 1, HumanMachine::PLAYHOW_BENCH);
        std::array<int32_t, 3> seen{};
        for (int i = 0; i < 60; ++i) {
            Human& c = s.Person(2, 1, Human::CHARATYPE_CLERK);
            c.DecideClerkWork(Human::CHFROM_WALK);
            const int32_t work = c.clerkParam_[Human::CLERKPARAM_WORKID];
            ++seen[static_cast<size_t>(work)];
            ASSERT_EQ(c.script_.size(), 1u);
            // Maintenance sends the clerk to choose a machine like a free guest, while the other
            // kinds of work only need a place to walk to.
            EXPECT_EQ(c.script_[0][1], work == Human::CLERKWORK_MAINTENANCE ? Human::GOMODE_FREE : Human::GOMODE_MOVEONLY);
            // Each round starts with a new clerk, so neither earlier scripts nor other people
            // influence the next draw.
            s.world.RemoveHuman(&c);
        }
        EXPECT_GT(seen[0], 0);
        EXPECT_GT(seen[2], 0);
        EXPECT_EQ(seen[1] > 0, machines) << "maintenance only with game machines";
    }
}

}  // namespace
}  // namespace game::test
