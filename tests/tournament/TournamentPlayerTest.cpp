// A fighter: its power by rating, the power meter, the motion an act starts, the end of acts and
// landing, the switch rules, the pick of an act of a way, the computer decision and its interval.

#include "MatchFixture.h"
#include "gamedata/GameUtil.h"

namespace matchtest {
namespace {

TEST_F(MatchTest, PowerMaximumByRating) {
    struct Case {
        int32_t rating, power;
    };
    for (const Case& c : {Case{-5, 650}, Case{0, 650}, Case{1, 655}, Case{100, 1235}, Case{500, 3575},
                          Case{999, 6494}, Case{1000, 6500}, Case{1001, 6500}, Case{50000, 6500}}) {
        EXPECT_EQ(P::GetPowerMax(c.rating), c.power) << c.rating;
        P p(0, 0, c.rating);
        EXPECT_EQ(p.powerP_, (std::array<int32_t, P::POWERP_MAX>{c.power, c.power, c.power, 0, 0, 0}));
    }
}

TEST_F(MatchTest, ThePowerMeterHoldsThenSlidesToTheNewPower) {
    P p(0, 0, 0);
    for (int i = 0; i < 50; ++i)
        p.UpdatePowerBar();
    p.AddDamage(100);
    EXPECT_EQ(p.powerP_[P::POWERP_NOW], 550);
    EXPECT_EQ(p.powerP_[P::POWERP_OLD], 650);
    EXPECT_EQ(p.powerP_[P::POWERP_EFFICON_CNT], P::POWEREFF_TIME_ICON);
    std::vector<int32_t> meter;
    for (int i = 0; i < 42; ++i) {
        p.UpdatePowerBar();
        meter.push_back(p.powerP_[P::POWERP_METER]);
    }
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(meter[static_cast<size_t>(i)], 650) << i;
    EXPECT_EQ(meter[31], 640);
    EXPECT_EQ(meter[35], 600);
    EXPECT_EQ(meter[40], 550);
    EXPECT_EQ(meter[41], 550);
    EXPECT_EQ(p.powerP_[P::POWERP_EFFICON_CNT], 0);
}

/// The height after each pass of an act started standing, until it stands again.
std::vector<float> Heights(P& p, int32_t act, int32_t limit = 80) {
    p.ChangeAct(act, true);
    std::vector<float> ys;
    for (int i = 0; i < limit; ++i) {
        p.Update();
        ys.push_back(p.pos_.GetY());
        if (p.actId_ == P::ACT_TATI) break;
    }
    return ys;
}

TEST_F(MatchTest, AJumpRisesToItsHeightAndEndsOnlyByLanding) {
    P p(0, 0, 0);
    // The jump: 24 passes, 40 high at pass 12, back at 0 after 23, landed (and standing) in 24.
    const std::vector<float> ys = Heights(p, P::ACT_JAMP_UP);
    ASSERT_EQ(ys.size(), 24u);
    EXPECT_NEAR(ys[11], 40.0f, 1e-3f);
    EXPECT_NEAR(ys[22], 0.0f, 1e-3f);
    EXPECT_EQ(ys[23], 0.0f);
    EXPECT_EQ(p.actId_, P::ACT_TATI);
    EXPECT_EQ(p.v_.GetY(), 0.0f);
    // Its time gone, a jump that never lands stays a jump.
    p.ChangeAct(P::ACT_JAMP_UP, false);
    p.v_ = {};
    p.a_ = {};
    p.pos_.SetY(10);
    for (int i = 0; i < 60; ++i)
        p.Update();
    EXPECT_EQ(p.actId_, P::ACT_JAMP_UP);
    // The uppercut rises 16 by its moving time and falls in the jump act after its 24 passes.
    P u(0, 0, 0);
    const std::vector<float> up = Heights(u, P::ACT_ATTACK3);
    EXPECT_NEAR(up[13], 16.0f, 1e-3f);
    EXPECT_GT(up.size(), 24u);
    EXPECT_EQ(up.back(), 0.0f);
    EXPECT_EQ(u.actId_, P::ACT_TATI);
}

TEST_F(MatchTest, AnActThatRoseNothingEndsStanding) {
    // Falling at the end of an act that never left the ground would never land.
    BuildTables([](std::vector<ActCols>& acts, auto&) { acts[8][10] = "0"; });
    P p(0, 0, 0);
    const std::vector<float> ys = Heights(p, P::ACT_ATTACK3);
    EXPECT_EQ(ys.size(), 24u);
    EXPECT_EQ(p.actId_, P::ACT_TATI);
}

TEST_F(MatchTest, MotionOfTheActsByFacing) {
    struct Case {
        int32_t act, facing;
        float vx, vy;
        int32_t anime;
    };
    // A step of 24 over 16 passes, an attack of 8 over its moving time of 10, a hit's knock-back
    // of 6 over 16 keeping the vertical motion, a blow of 16 over its air time 32; facing left
    // moves to smaller x.
    for (const Case& c : {Case{P::ACT_STEP_FRONT, 1, 1.5f, 0, P::ANIMESEB_STEP},
                          Case{P::ACT_STEP_FRONT, 3, -1.5f, 0, P::ANIMESEB_STEP},
                          Case{P::ACT_ATTACK1, 1, 0.8f, 0, P::ANIMESEB_ATTACK1},
                          Case{P::ACT_YARARE, 1, -0.375f, 2.5f, P::ANIMESEB_YARARE},
                          Case{P::ACT_YARARE_BLOWN, 3, 0.5f, 40.0f / 15, P::ANIMESEB_YARARE_BLOWN},
                          Case{P::ACT_YARARE_AIR, 1, -0.375f, 1.25f, P::ANIMESEB_YARARE_AIR}}) {
        P p(0, 0, 0);
        p.direct_ = c.facing;
        p.v_.SetY(2.5f);
        p.SetAssistInput(P::ACT_ATTACK1);
        p.ChangeAct(c.act, true);
        EXPECT_NEAR(p.v_.GetX(), c.vx, 1e-5f) << c.act << "/" << c.facing;
        EXPECT_NEAR(p.v_.GetY(), c.vy, 1e-5f) << c.act << "/" << c.facing;
        EXPECT_EQ(p.animeState_, c.anime);
        // Being hit clears a pending assist.
        EXPECT_EQ(p.assist_[P::ASSISTIDX_INPUT_ACTID], c.act >= P::ACT_YARARE ? -1 : P::ACT_ATTACK1);
    }
}

TEST_F(MatchTest, SwitchRulesAndTheJumpWindow) {
    P p(0, 0, 0);
    const ActData& stand = p.ActRow(P::ACT_TATI);
    const ActData& punch = p.ActRow(P::ACT_ATTACK1);
    const ActData& kick = p.ActRow(P::ACT_ATTACK2);
    const ActData& jump = p.ActRow(P::ACT_JAMP_UP);
    const ActData& kickAir = p.ActRow(P::ACT_JAMP_ATTACK);
    const ActData& hit = p.ActRow(P::ACT_YARARE);
    EXPECT_TRUE(p.IsAbleCancel(stand, punch));
    EXPECT_FALSE(p.IsAbleCancel(stand, kickAir));
    EXPECT_FALSE(p.IsAbleCancel(hit, stand));
    // From a punch only once its attack is over and it has landed a hit (start 4 + 6).
    p.ChangeAct(P::ACT_ATTACK1);
    p.actCnt_ = 10;
    EXPECT_FALSE(p.IsAbleCancel(punch, kick));
    p.actAttackHitNum_ = 1;
    EXPECT_TRUE(p.IsAbleCancel(punch, kick));
    p.actCnt_ = 9;
    EXPECT_FALSE(p.IsAbleCancel(punch, kick));
    // In a jump of 24 passes: from pass 7 up to 19.
    p.ChangeAct(P::ACT_JAMP_UP);
    for (int32_t cnt = 0; cnt < 24; ++cnt) {
        p.actCnt_ = cnt;
        EXPECT_EQ(p.isAbleAirCancel(jump), cnt >= 7 && cnt < 19) << cnt;
        EXPECT_EQ(p.IsAbleCancel(jump, kickAir), cnt >= 7 && cnt < 19) << cnt;
    }
    EXPECT_TRUE(p.isAbleAirCancel(stand));
}

TEST_F(MatchTest, PickingAnActOfAWay) {
    P p(0, 0, 0);
    const std::vector<const ActData*> all{&p.ActRow(P::ACT_TATI), &p.ActRow(P::ACT_JAMP_UP),
                                          &p.ActRow(P::ACT_ATTACK1), &p.ActRow(P::ACT_ATTACK2)};
    // Only acts of the way are picked, by weight (40 : 30 here).
    std::map<int32_t, int32_t> picks;
    for (int i = 0; i < 700; ++i) {
        p.ChangeAct(P::ACT_TATI);
        p.ActWay(P::ACTWAY_ATTACK, all);
        ++picks[p.actId_];
    }
    EXPECT_EQ(picks.size(), 2u);
    EXPECT_NEAR(picks[P::ACT_ATTACK1], 400, 60);
    EXPECT_NEAR(picks[P::ACT_ATTACK2], 300, 60);
    // The pick that is the current act does not restart it.
    p.ChangeAct(P::ACT_ATTACK1);
    p.actCnt_ = 5;
    p.ActWay(P::ACTWAY_ATTACK, {&p.ActRow(P::ACT_ATTACK1)});
    EXPECT_EQ(p.actCnt_, 5);
    // A way of weights 0 picks nothing and draws nothing; a way without acts neither.
    BuildTables([](std::vector<ActCols>& acts, auto&) {
        acts[6][8] = "0";
        acts[7][8] = "0";
    });
    P q(0, 0, 0);
    const uint64_t draws = GameUtil::RandomCount();
    q.ActWay(P::ACTWAY_ATTACK, {&q.ActRow(P::ACT_ATTACK1), &q.ActRow(P::ACT_ATTACK2)});
    q.ActWay(P::ACTWAY_GUARD, {&q.ActRow(P::ACT_ATTACK1)});
    EXPECT_EQ(q.actId_, P::ACT_TATI);
    EXPECT_EQ(GameUtil::RandomCount(), draws);
}

TEST_F(MatchTest, TheDecisionWaitsItsIntervalAndSpendsItWithoutCandidates) {
    M& m = Fighting();
    P& p = m.Player(1);
    p.battleLen_ = 10;
    // In a being-hit act nothing may follow: the decision is spent and a new interval drawn.
    p.ChangeAct(P::ACT_YARARE);
    p.decideActCnt_ = 1;
    p.DecideAct();
    EXPECT_EQ(p.actId_, P::ACT_YARARE);
    EXPECT_GE(p.decideActCnt_, 0);
    // While counting down nothing is decided.
    p.ChangeAct(P::ACT_TATI);
    p.decideActCnt_ = 3;
    p.DecideAct();
    EXPECT_EQ(p.decideActCnt_, 2);
    EXPECT_EQ(p.actId_, P::ACT_TATI);
    // Far away the first way is forward: only forward, guard, stop and back acts start.
    std::set<int32_t> started;
    for (int i = 0; i < 300; ++i) {
        p.ChangeAct(P::ACT_TATI);
        p.battleLen_ = 100;
        p.decideActCnt_ = 0;
        p.DecideAct();
        started.insert(p.actId_);
    }
    for (int32_t act : started)
        EXPECT_TRUE(act == P::ACT_TATI || act == P::ACT_STEP_FRONT || act == P::ACT_JAMP_FRONT ||
                    act == P::ACT_GUARD || act == P::ACT_JAMP_UP || act == P::ACT_STEP_BACK ||
                    act == P::ACT_JAMP_BACK)
            << act;
    EXPECT_TRUE(started.count(P::ACT_STEP_FRONT));
    // Near it attacks too (reach: (8+20+8 + 8+22+10 + 6+20+6) / 3 = 36).
    started.clear();
    for (int i = 0; i < 300; ++i) {
        p.ChangeAct(P::ACT_TATI);
        p.battleLen_ = 36;
        p.decideActCnt_ = 0;
        p.DecideAct();
        started.insert(p.actId_);
    }
    EXPECT_TRUE(started.count(P::ACT_ATTACK1));
    EXPECT_FALSE(started.count(P::ACT_STEP_FRONT));
}

TEST_F(MatchTest, DecisionIntervalsByWinsLossesAndRating) {
    struct Case {
        int32_t id, wins, losses, rating;
        bool debug;
        int32_t tm;  // 1: opponent 0 at level 800; 0: at 100
        int32_t lower, upper;
    };
    // The store's fighter always (6, 1); the opponent slower while the store has won little,
    // and after a run of lost tournaments unless it is strong; a rating brings both towards 0.
    for (const Case& c : {Case{0, 0, 0, 0, false, 0, 1, 6}, Case{0, 9, 9, 0, false, 0, 1, 6},
                          Case{1, 0, 0, 0, false, 0, 3, 12}, Case{1, 1, 0, 0, false, 0, 2, 9},
                          Case{1, 2, 9, 0, false, 0, 1, 6}, Case{1, -1, 0, 0, false, 0, 3, 12},
                          Case{1, 3, 1, 0, false, 0, 1, 6}, Case{1, 3, 2, 0, false, 0, 1, 6},
                          Case{1, 3, 5, 0, false, 0, 2, 10}, Case{1, 3, 4, 0, false, 0, 1, 8},
                          Case{1, 3, 6, 0, false, 0, 2, 10}, Case{1, 3, 6, 0, false, 1, 1, 6},
                          Case{1, 0, 6, 0, true, 0, 2, 10}, Case{1, 0, 0, 500, false, 0, 2, 6},
                          Case{0, 0, 0, 500, false, 0, 1, 3}, Case{0, 0, 0, 999, false, 0, 1, 1},
                          Case{0, 0, 0, 1000, false, 0, 0, 0}, Case{1, 0, 0, 1200, false, 0, 0, 0},
                          Case{1, 0, 0, -3, false, 0, 3, 12}}) {
        UserData& u = Store(c.tm);
        u.tmTotalData_[UserData::TTD_NUM_VICTORY] = c.wins;
        u.tmTotalData_[UserData::TTD_NUM_LOSE_CONTINUE] = c.losses;
        P::isDebugMode = c.debug;
        M& m = Match();
        P p(c.id, 0, c.rating, &m);
        int32_t lo = 1000, hi = -1;
        for (int i = 0; i < 400; ++i) {
            const int32_t v = p.GetDecideInterval();
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        EXPECT_EQ(lo, c.lower) << c.id << " " << c.wins << "/" << c.losses << " @" << c.rating;
        EXPECT_EQ(hi, c.upper) << c.id << " " << c.wins << "/" << c.losses << " @" << c.rating;
    }
}

}  // namespace
}  // namespace matchtest
