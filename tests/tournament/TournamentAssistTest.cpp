// The player's assists: the gauge fills before the fight, pays for presses, waits, locks when
// empty and unlocks (sooner with taps); a tap on a button and its key give the same acts; the
// act a button asks for; a queued act waits until it may start; the held guard; balloons.

#include "MatchFixture.h"
#include "gamedata/GameUtil.h"

namespace matchtest {
namespace {

class AssistTest : public MatchTest {
protected:
    /// A fight whose fighters stand apart and take no decisions, so only the assists act.
    M& Calm() {
        M& m = Fighting();
        M::operationMode = M::OPERATIONMODE_INPUT;
        m.Player(0).pos_.SetX(60);
        m.Player(1).pos_.SetX(200);
        return m;
    }
    /// A tap on match button `button` in the next pass: the button's touch value and the select
    /// key's click, as the game view gives them.
    void Tap(M& m, int32_t button) {
        m.SetButtonTouchIndex(button);
        recWorld.Press(M::KEY_SELECT);
        m.Update();
        recWorld.Release();
    }
    void Key(M& m, int32_t key) {
        recWorld.Press(key);
        m.Update();
        recWorld.Release();
    }
    static int32_t Gauge(const M& m) { return m.Player(0).assist_[P::ASSISTIDX_GAGE_POWER]; }
    static int32_t GaugeState(const M& m) { return m.Player(0).assist_[P::ASSISTIDX_GAGE_STATE]; }
};

TEST_F(AssistTest, TheGaugeIsFullWhenTheFightBegins) {
    M& m = Match();
    m.ChangeState(M::STATE_START);
    EXPECT_EQ(Gauge(m), 0);
    int32_t full = 0;
    for (int i = 1; m.state_ != M::STATE_FIGHT; ++i) {
        m.Update();
        if (full == 0 && Gauge(m) == P::ASSISTGAGE_POWERMAX) full = i;
    }
    EXPECT_EQ(full, 43);
    EXPECT_EQ(Gauge(m), 300);
    EXPECT_EQ(m.Player(1).assist_[P::ASSISTIDX_GAGE_POWER], 300);
}

TEST_F(AssistTest, APressPaysWaitsAndTheEmptyGaugeLocks) {
    M& m = Calm();
    Tap(m, M::TOUCHID_BUTTON00);
    EXPECT_EQ(m.Player(0).assist_[P::ASSISTIDX_INPUT_ACTID], P::ACT_ATTACK1);
    EXPECT_EQ(m.param_, (std::array<int32_t, 3>{0, M::PARAMFUKIDASHIID_00_ATK1, 0}));
    EXPECT_EQ(recWorld.buttonEffects, std::vector<int32_t>{0});
    m.Update();  // the fighter's pass starts it and pays 3 x 30
    EXPECT_EQ(m.Player(0).actId_, P::ACT_ATTACK1);
    EXPECT_EQ(m.Player(0).assist_[P::ASSISTIDX_INPUT_ACTID], -1);
    EXPECT_EQ(Gauge(m), 210);
    EXPECT_EQ(GaugeState(m), P::ASSISTGAGE_STATE_WAIT);
    // The wait of 20 passes, then the refill of 7 a pass.
    for (int i = 0; i < 19; ++i)
        m.Update();
    EXPECT_EQ(Gauge(m), 210);
    m.Update();
    EXPECT_EQ(GaugeState(m), P::ASSISTGAGE_STATE_RECOVER);
    m.Update();
    EXPECT_EQ(Gauge(m), 217);
    // A special press (3 x 40) on a gauge of 100 empties it: locked for 60 passes, buttons dead.
    for (int i = 0; i < 40 && m.Player(0).actId_ != P::ACT_TATI; ++i)
        m.Update();
    m.Player(0).assist_[P::ASSISTIDX_GAGE_POWER] = 100;
    int32_t pass = 0, lockedAt = -1, unlockedAt = -1;
    for (; pass < 200 && unlockedAt < 0; ++pass) {
        if (pass == 0) {
            Tap(m, M::TOUCHID_BUTTON01);
        } else if (lockedAt >= 0 && pass == lockedAt + 1) {
            recWorld.buttonEffects.clear();
            Tap(m, M::TOUCHID_BUTTON00);
            EXPECT_EQ(m.Player(0).assist_[P::ASSISTIDX_INPUT_ACTID], -1);
            EXPECT_TRUE(recWorld.buttonEffects.empty());
        } else {
            m.Update();
        }
        const bool locked = m.Player(0).IsAssistStateGage0();
        if (locked && lockedAt < 0) lockedAt = pass;
        if (!locked && lockedAt >= 0) unlockedAt = pass;
    }
    EXPECT_EQ(lockedAt, 1);
    EXPECT_EQ(unlockedAt - lockedAt, 60 - 1);  // the dead press was a tap that shortened it
}

TEST_F(AssistTest, TapsWhileLockedCheerAndShortenTheLock) {
    M& m = Calm();
    P& p = m.Player(0);
    p.assist_[P::ASSISTIDX_GAGE_POWER] = 0;
    p.ChangeAssistGageState(P::ASSISTGAGE_STATE_GAGE0);
    m.param_ = {-1, 0, 0};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(p.IsAssistGage0SpeedUp());
        Tap(m, M::TOUCHID_BUTTON00);
        m.param_ = {-1, 0, 0};
    }
    EXPECT_TRUE(p.IsAssistGage0SpeedUp());
    EXPECT_EQ(p.assist_[P::ASSISTIDX_GAGE0_TOUCHNUM], 4);
    // 4 passes and 4 taps of the 60 are gone.
    EXPECT_EQ(p.assist_[P::ASSISTIDX_GAGE_STATECNT], 8);
    Tap(m, M::TOUCHID_BUTTON01);
    EXPECT_EQ(m.param_[M::PARAM_FUKIDASHI_ID], 1);
    EXPECT_FALSE(m.PlayerFukidashiText().IsNull());
    int32_t passes = 5;
    while (p.IsAssistStateGage0()) {
        m.Update();
        ++passes;
    }
    EXPECT_EQ(passes, 60 - 5);
}

TEST_F(AssistTest, ATapAndItsKeyGiveTheSameActs) {
    struct Input {
        int32_t button, key;
    };
    for (const Input& in :
         {Input{M::TOUCHID_BUTTON00, M::KEY_LEFT}, Input{M::TOUCHID_BUTTON01, M::KEY_SELECT}}) {
        std::vector<std::vector<int32_t>> runs;
        for (const bool touch : {true, false}) {
            GameUtil::SetSeed(5);
            M::DestroyInstance();
            recWorld = RecordingWorld{};
            M& m = Calm();
            m.Player(1).pos_.SetX(80);  // near, so the attacks land
            std::vector<int32_t> trace;
            for (int press = 0; press < 3; ++press) {
                if (touch)
                    Tap(m, in.button);
                else
                    Key(m, in.key);
                for (int i = 0; i < 30; ++i) {
                    m.Update();
                    trace.insert(trace.end(),
                                 {m.Player(0).actId_, Gauge(m), m.Player(1).powerP_[P::POWERP_NOW]});
                }
            }
            trace.push_back(static_cast<int32_t>(recWorld.buttonEffects.size()));
            runs.push_back(trace);
        }
        EXPECT_EQ(runs[0], runs[1]) << in.button;
        EXPECT_EQ(runs[0].back(), 3);
    }
    // The guard: a finger held on button 12 and the right key held.
    for (const bool touch : {true, false}) {
        M::DestroyInstance();
        M& m = Calm();
        std::vector<int32_t> gauge;
        for (int i = 0; i < 12; ++i) {
            if (touch)
                m.SetButtonHold(2, true);
            else
                recWorld.Press(M::KEY_RIGHT);
            m.Update();
            gauge.push_back(Gauge(m));
        }
        m.SetButtonHold(2, false);
        recWorld.Release();
        // The key is read in the pass after its press.
        EXPECT_EQ(m.Player(0).actId_, P::ACT_GUARD);
        EXPECT_EQ(gauge.back(), touch ? 300 - 2 * 12 : 300 - 2 * 11);
        EXPECT_EQ(GaugeState(m), P::ASSISTGAGE_STATE_WAIT);
    }
}

TEST_F(AssistTest, TheActAButtonAsksFor) {
    struct Case {
        int32_t cur, cnt;
        bool aura, toSpecial;
        int32_t button, act;
    };
    constexpr int32_t none = -1;
    for (const Case& c : {Case{P::ACT_TATI, 0, false, false, 10, P::ACT_ATTACK1},
                          Case{P::ACT_STEP_BACK, 0, false, false, 10, P::ACT_ATTACK1},
                          Case{P::ACT_GUARD, 0, false, false, 10, P::ACT_ATTACK1},
                          Case{P::ACT_ATTACK1, 0, false, false, 10, P::ACT_ATTACK2},
                          Case{P::ACT_ATTACK2, 0, false, false, 10, P::ACT_ATTACK3},
                          Case{P::ACT_ATTACK3, 0, false, false, 10, none},
                          Case{P::ACT_JAMP_UP, 10, false, false, 10, P::ACT_JAMP_ATTACK},
                          Case{P::ACT_JAMP_FRONT, 6, false, false, 10, none},
                          Case{P::ACT_JAMP_BACK, 19, false, false, 11, none},
                          Case{P::ACT_JAMP_BACK, 18, false, false, 11, P::ACT_JAMP_ATTACK},
                          Case{P::ACT_TATI, 0, false, false, 11, P::ACT_ATTACK3},
                          Case{P::ACT_TATI, 0, true, false, 11, P::ACT_ATTACK_SPCIAL},
                          Case{P::ACT_TATI, 0, false, true, 11, P::ACT_ATTACK_SPCIAL},
                          Case{P::ACT_ATTACK1, 0, false, false, 11, P::ACT_ATTACK3},
                          Case{P::ACT_ATTACK3, 0, false, false, 11, P::ACT_ATTACK_SPCIAL},
                          Case{P::ACT_ATTACK_SPCIAL, 0, false, false, 11, none},
                          Case{P::ACT_YARARE, 0, false, false, 11, none},
                          Case{P::ACT_TATI, 0, false, false, 12, P::ACT_GUARD},
                          Case{P::ACT_GUARD, 0, false, false, 12, P::ACT_GUARD},
                          Case{P::ACT_ATTACK1, 0, false, false, 12, none},
                          Case{P::ACT_TATI, 0, false, false, 13, none}}) {
        M& m = Match();
        P& p = m.Player(0);
        m.firePoint_[0][M::FIREPOINT_STATE] = c.aura ? M::FIREPOINTSTATE_AURA : M::FIREPOINTSTATE_NORMAL;
        charas[static_cast<size_t>(p.charaId_)]->flag_ = c.toSpecial ? ActChara::FLAG_ATK02_TO_SP : 0;
        p.ChangeAct(c.cur);
        p.actCnt_ = c.cnt;
        const ActData* a = p.GetAssistActionData(c.button);
        EXPECT_EQ(a != nullptr ? a->actId_ : none, c.act) << c.cur << "@" << c.cnt << " button " << c.button;
    }
    charas[1]->flag_ = 0;
}

TEST_F(AssistTest, AQueuedActWaitsUntilItMayStart) {
    M& m = Calm();
    P& p = m.Player(0);
    // In a punch a kick may follow from pass 4 + 6 x 6 / 10 = 7, no hit needed.
    p.ChangeAct(P::ACT_ATTACK1);
    m.Update();
    Tap(m, M::TOUCHID_BUTTON00);
    EXPECT_EQ(p.assist_[P::ASSISTIDX_INPUT_ACTID], P::ACT_ATTACK2);
    while (p.actId_ == P::ACT_ATTACK1) {
        EXPECT_EQ(Gauge(m), 300);
        m.Update();
    }
    EXPECT_EQ(p.actId_, P::ACT_ATTACK2);
    EXPECT_EQ(p.actCnt_, 0);
    EXPECT_EQ(Gauge(m), 300 - 90);
    // Only one act queues at a time; a hit drops it unpaid.
    p.ChangeAct(P::ACT_ATTACK1);
    Tap(m, M::TOUCHID_BUTTON00);
    Tap(m, M::TOUCHID_BUTTON01);
    EXPECT_EQ(p.assist_[P::ASSISTIDX_INPUT_ACTID], P::ACT_ATTACK2);
    p.ChangeAct(P::ACT_YARARE);
    EXPECT_EQ(p.assist_[P::ASSISTIDX_INPUT_ACTID], -1);
}

TEST_F(AssistTest, ASpecialButtonInTheAirCostsAsTheAttackButton) {
    M& m = Calm();
    P& p = m.Player(0);
    p.ChangeAct(P::ACT_JAMP_UP);
    for (int i = 0; i < 7; ++i)
        m.Update();
    Tap(m, M::TOUCHID_BUTTON01);
    EXPECT_EQ(p.assist_[P::ASSISTIDX_INPUT_ACTID], P::ACT_JAMP_ATTACK);
    EXPECT_EQ(p.assist_[P::ASSISTIDX_INPUT_TOUCHID], M::TOUCHID_BUTTON00);
    EXPECT_EQ(m.param_[M::PARAM_FUKIDASHI_INDEX], M::PARAMFUKIDASHIID_02_ATK3);
    m.Update();
    EXPECT_EQ(p.actId_, P::ACT_JAMP_ATTACK);
    EXPECT_EQ(Gauge(m), 300 - 3 * 30);
    // The jump kick goes on with the jump's fall and ends on landing.
    while (p.actId_ == P::ACT_JAMP_ATTACK)
        m.Update();
    EXPECT_EQ(p.actId_, P::ACT_TATI);
    EXPECT_EQ(p.pos_.GetY(), 0.0f);
}

TEST_F(AssistTest, HoldingTheGuardDrainsTheGauge) {
    M& m = Calm();
    P& p = m.Player(0);
    for (int i = 0; i < 40; ++i) {
        m.SetButtonHold(2, true);
        m.Update();
        EXPECT_EQ(p.actId_, P::ACT_GUARD);
        EXPECT_EQ(Gauge(m), 300 - 2 * (i + 1));
    }
    EXPECT_LE(p.actCnt_, 1);  // held: the guard never runs out
    m.SetButtonHold(2, false);
    for (int i = 0; i < 21; ++i)
        m.Update();
    EXPECT_EQ(Gauge(m), 220 + 7);
    // A blocked hit holds the guard pose; the locked gauge takes no guard.
    p.ChangeActAtkGuard(P::ACT_ATTACK1);
    for (int i = 0; i < 8; ++i)
        m.Update();
    EXPECT_EQ(p.actCnt_, 5);
    EXPECT_EQ(p.assist_[P::ASSISTIDX_GUARD_STATECNT], 8);
    M& n = Calm();
    n.Player(0).assist_[P::ASSISTIDX_GAGE_POWER] = 0;
    n.Player(0).ChangeAssistGageState(P::ASSISTGAGE_STATE_GAGE0);
    n.SetButtonHold(2, true);
    n.Update();
    EXPECT_NE(n.Player(0).actId_, P::ACT_GUARD);
}

TEST_F(AssistTest, BalloonsShowForFifteenPasses) {
    M& m = Calm();
    P& p = m.Player(1);
    p.SetAssistFukidashi(P::ASSIST_STRID_ATKSP);
    for (int i = 0; i < 14; ++i)
        m.Update();
    EXPECT_EQ(p.assist_[P::ASSISTIDX_FUKIDASHIID], P::ASSIST_STRID_ATKSP);
    m.Update();
    EXPECT_EQ(p.assist_[P::ASSISTIDX_FUKIDASHIID], -1);
    // By the act's chance: 30 % for the special, never for a step.
    int32_t special = 0, step = 0;
    for (int i = 0; i < 1000; ++i) {
        p.assist_[P::ASSISTIDX_FUKIDASHIID] = -1;
        p.SetAssistFukidashi(p.ActRow(P::ACT_ATTACK_SPCIAL));
        special += p.assist_[P::ASSISTIDX_FUKIDASHIID] == P::ASSIST_STRID_ATKSP;
        p.assist_[P::ASSISTIDX_FUKIDASHIID] = -1;
        p.SetAssistFukidashi(p.ActRow(P::ACT_STEP_FRONT));
        step += p.assist_[P::ASSISTIDX_FUKIDASHIID] != -1;
    }
    EXPECT_NEAR(special, 300, 50);
    EXPECT_EQ(step, 0);
}

}  // namespace
}  // namespace matchtest
