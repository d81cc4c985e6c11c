// The match's set-up, states and result: a seeded match through its states to a result and the
// same again with the same seed, the set-up by show stage and player list, the knock-out and the
// time-up, the clock, a stopped match, fire points and aura, and the store fighter's shouts.

#include "MatchFixture.h"
#include "gamedata/GameUtil.h"

namespace matchtest {
namespace {

/// Everything a whole match leaves: the states entered (state, fight count), the powers, the
/// scores, the longest combo, the sounds, jingles and effects.
struct MatchTrace {
    std::vector<std::pair<int32_t, int32_t>> states;
    int32_t passes = 0;
    std::array<int32_t, 2> power{}, score{};
    int32_t combo = 0;
    bool win = false;
    std::vector<int32_t> sounds, jingles;
    size_t effects = 0;
    bool operator==(const MatchTrace&) const = default;
};

class MatchRun : public MatchTest {
protected:
    MatchTrace Run(int64_t seed) {
        GameUtil::SetSeed(seed);
        M::DestroyInstance();
        recWorld = RecordingWorld{};
        UserData& u = Store(1, UserData::TMSTATE_GAME_MAIN);
        u.tm_[UserData::TM_GAMEPLAY_SCORE_1P] = u.tm_[UserData::TM_GAMEPLAY_SCORE_2P] = 0;
        M& m = Match();
        MatchTrace t;
        m.ChangeState(M::STATE_START);
        int32_t last = -1;
        while (m.state_ != M::STATE_NONE && t.passes < 5000) {
            if (m.state_ != last) t.states.emplace_back(m.state_, m.fightCnt_);
            last = m.state_;
            m.Update();
            ++t.passes;
        }
        t.states.emplace_back(m.state_, m.fightCnt_);
        for (int32_t i = 0; i < 2; ++i)
            t.power[i] = m.Player(i).powerP_[P::POWERP_NOW];
        t.score = {u.tm_[UserData::TM_GAMEPLAY_SCORE_1P], u.tm_[UserData::TM_GAMEPLAY_SCORE_2P]};
        t.combo = m.comboNumMax_;
        t.win = m.IsWin1P();
        t.sounds = recWorld.sounds;
        t.jingles = recWorld.jingles;
        t.effects = recWorld.effects.size();
        return t;
    }
};

TEST_F(MatchRun, ASeededMatchRunsThroughItsStatesToAResultAndRepeats) {
    const MatchTrace a = Run(7);
    ASSERT_GE(a.states.size(), 5u);
    // Start 20 passes, the banner 80, then the fight; a knock-out shows 46 passes, the finish 80.
    EXPECT_EQ(a.states[0], (std::pair<int32_t, int32_t>{M::STATE_START, 0}));
    EXPECT_EQ(a.states[1], (std::pair<int32_t, int32_t>{M::STATE_START2, 0}));
    EXPECT_EQ(a.states[2], (std::pair<int32_t, int32_t>{M::STATE_FIGHT, 0}));
    const bool ko = a.states[3].first == M::STATE_KO;
    if (ko) {
        EXPECT_TRUE(a.power[0] < 1 || a.power[1] < 1);
        EXPECT_EQ(a.states[4].first, M::STATE_FINISH);
        EXPECT_EQ(a.passes, 20 + 80 + a.states[3].second + 46 + 80);
    } else {
        EXPECT_EQ(a.states[3], (std::pair<int32_t, int32_t>{M::STATE_FINISH, M::FIGHTTIME}));
        EXPECT_EQ(a.passes, 20 + 80 + M::FIGHTTIME + 80);
    }
    EXPECT_EQ(a.states.back().first, M::STATE_NONE);
    // The fight had hits: sounds, a score for each hit, sparks.
    EXPECT_FALSE(a.sounds.empty());
    EXPECT_GT(a.score[0] + a.score[1], 0);
    EXPECT_GT(a.effects, 0u);
    EXPECT_EQ(a.jingles, std::vector<int32_t>{a.win ? M::JINGLE_WIN : M::JINGLE_LOSE});
    EXPECT_EQ(a.win, a.power[0] >= a.power[1]);
    EXPECT_EQ(Run(7), a);
    EXPECT_NE(Run(8), a);
}

TEST_F(MatchRun, TheBannerStateRunsTheFirstUnseenExplanation) {
    for (const auto& [seen, expected] : std::vector<std::pair<std::set<int32_t>, std::vector<int32_t>>>{
             {{}, {M::EVENT_FIRST_MATCH}}, {{125}, {M::EVENT_SECOND_MATCH}}, {{125, 126}, {}}}) {
        M& m = Match();
        recWorld.ran = seen;
        recWorld.events.clear();
        m.ChangeState(M::STATE_START);
        for (int i = 0; i < 100; ++i)
            m.Update();
        EXPECT_EQ(recWorld.events, expected);
        EXPECT_EQ(m.state_, M::STATE_FIGHT);
    }
}

TEST_F(MatchTest, SetUpByShowStageAndPlayerList) {
    struct Case {
        int32_t tm, showState, guest;
        int32_t chara0, lv0, chara1, lv1;
    };
    // Guest 0 fights with character 1 at half its tournament strength; the first match of the
    // two-match tournament meets opponent 1, its final opponent 0; no player list: character 0
    // and rating 1 on both sides.
    const int32_t half =
        tables_test::TablesTest::Make<GuestData>("guestData.txt", {tables_test::GuestLine(0)})[0]
            ->GetTmCharaEva() /
        2;
    for (const Case& c : {Case{1, UserData::TMSTATE_GAME_MAIN, 0, 1, half, 0, 200},
                          Case{1, UserData::TMSTATE_GAME_MAIN2, 0, 1, half, 1, 800},
                          Case{0, UserData::TMSTATE_GAME_MAIN, 1, 0, half, 1, 100},
                          Case{0, UserData::TMSTATE_GAME_MAIN2, 0, 1, half, 1, 100},
                          Case{1, UserData::TMSTATE_GAME_MAIN, -1, 0, 1, 0, 1},
                          Case{1, UserData::TMSTATE_GAME_MAIN2, -1, 0, 1, 1, 1}}) {
        Store(c.tm, c.showState, c.guest);
        M& m = Match();
        m.ChangeState(M::STATE_START);
        const P& p0 = m.Player(0);
        const P& p1 = m.Player(1);
        SCOPED_TRACE(std::to_string(c.tm) + "/" + std::to_string(c.showState) + "/" +
                     std::to_string(c.guest));
        EXPECT_EQ(p0.charaId_, c.chara0);
        EXPECT_EQ(p0.playerAbilityEva_, c.lv0);
        EXPECT_EQ(p1.charaId_, c.chara1);
        EXPECT_EQ(p1.playerAbilityEva_, c.lv1);
        EXPECT_EQ(p0.pos_.GetX(), 95.0f);
        EXPECT_EQ(p1.pos_.GetX(), 145.0f);
        EXPECT_EQ(p0.direct_, 1);
        EXPECT_EQ(p1.direct_, 3);
        EXPECT_EQ(p0.powerP_[P::POWERP_NOW], p0.GetPowerMax());
        EXPECT_EQ(m.state_, M::STATE_START);
        EXPECT_EQ(m.param_, (std::array<int32_t, 3>{-1, 0, 0}));
    }
    // The debug tools' characters hold for one set-up only.
    M::DEBUG_FLG_CHANGECHARA = true;
    M::DEBUG_CHARACHANGE_DATA = {1, 1};
    M& m = Match();
    m.Init();
    EXPECT_EQ(m.Player(0).charaId_, 1);
    EXPECT_EQ(m.Player(1).charaId_, 1);
    EXPECT_FALSE(M::DEBUG_FLG_CHANGECHARA);
}

TEST_F(MatchTest, KnockOutAndTimeUpDecideTheWinner) {
    struct Case {
        int32_t power0, power1, fightCnt;
        int32_t next;
        bool win;
    };
    // Both down in one pass is a knock-out; equal power (and a tie at time-up) is the store's.
    for (const Case& c : {Case{0, 0, 10, M::STATE_KO, true}, Case{-5, 0, 10, M::STATE_KO, false},
                          Case{0, 100, 10, M::STATE_KO, false}, Case{100, 0, 10, M::STATE_KO, true},
                          Case{300, 300, M::FIGHTTIME - 1, M::STATE_FINISH, true},
                          Case{299, 300, M::FIGHTTIME - 1, M::STATE_FINISH, false},
                          Case{0, 300, M::FIGHTTIME - 1, M::STATE_KO, false},
                          Case{300, 300, M::FIGHTTIME - 2, M::STATE_FIGHT, true}}) {
        M& m = Fighting();
        m.Player(0).powerP_[P::POWERP_NOW] = c.power0;
        m.Player(1).powerP_[P::POWERP_NOW] = c.power1;
        m.fightCnt_ = c.fightCnt;
        // Far apart and idle, so this pass lands no hit.
        M::operationMode = M::OPERATIONMODE_INPUT;
        m.Player(0).pos_.SetX(40);
        m.Player(1).pos_.SetX(200);
        m.Update();
        M::operationMode = M::OPERATIONMODE_CPU;
        EXPECT_EQ(m.state_, c.next) << c.power0 << "/" << c.power1 << "/" << c.fightCnt;
        EXPECT_EQ(m.IsWin1P(), c.win);
        if (c.next == M::STATE_FIGHT) continue;
        recWorld.jingles.clear();
        while (m.state_ != M::STATE_NONE)
            m.Update();
        EXPECT_EQ(recWorld.jingles, std::vector<int32_t>{c.win ? M::JINGLE_WIN : M::JINGLE_LOSE});
    }
}

TEST_F(MatchTest, TheClockCountsDownFrom99) {
    M& m = Match();
    struct Case {
        int32_t fightCnt, shown;
        bool timeUp;
    };
    for (const Case& c :
         {Case{0, 99, false}, Case{1, 98, false}, Case{25, 98, false}, Case{26, 97, false},
          Case{2450, 1, false}, Case{2451, 0, false}, Case{2474, 0, false}, Case{2475, 0, true}}) {
        m.fightCnt_ = c.fightCnt;
        EXPECT_EQ(m.GetDispCnt(), c.shown) << c.fightCnt;
        EXPECT_EQ(m.IsTimeUp(), c.timeUp) << c.fightCnt;
    }
}

TEST_F(MatchTest, AStoppedMatchEndsAsATimeUp) {
    // Stopped mid-fight: the show's test (a knock-out or the time-up) holds, the winner by power.
    M& m = Fighting();
    for (int i = 0; i < 30; ++i)
        m.Update();
    m.ChangeState(M::STATE_NONE);
    EXPECT_TRUE(m.IsTimeUp());
    EXPECT_EQ(m.fightCnt_, M::FIGHTTIME);
    // A knock-out keeps its own count; an idle match stays as it is.
    M& k = Fighting();
    k.fightCnt_ = 300;
    k.Player(1).powerP_[P::POWERP_NOW] = 0;
    k.ChangeState(M::STATE_NONE);
    EXPECT_EQ(k.fightCnt_, 300);
    k.fightCnt_ = 5;
    k.ChangeState(M::STATE_NONE);
    EXPECT_EQ(k.fightCnt_, 5);
    // An idle match does nothing in its pass.
    const int32_t effects = recWorld.effectPasses;
    k.Update();
    EXPECT_EQ(recWorld.effectPasses, effects);
    EXPECT_EQ(k.stateCnt_, 0);
}

TEST_F(MatchTest, FirePointsRaiseAnAuraForItsTime) {
    M& m = Match();
    m.Add_firePoint(0, 60);
    EXPECT_FALSE(m.Player(0).IsAura());
    m.Add_firePoint(0, 40);
    EXPECT_TRUE(m.Player(0).IsAura());
    m.Add_firePoint(0, 50);  // nothing while in aura
    EXPECT_EQ(m.firePoint_[0][M::FIREPOINT_POINT], 100);
    m.Add_firePoint(1, 100);
    for (int i = 0; i < 127; ++i)
        m.Update_firePoint(0);
    EXPECT_TRUE(m.Player(0).IsAura());
    m.Update_firePoint(0);
    EXPECT_FALSE(m.Player(0).IsAura());
    EXPECT_EQ(m.firePoint_[0], (std::array<int32_t, 3>{0, 0, 0}));
    for (int i = 0; i < 159; ++i)
        m.Update_firePoint(1);
    EXPECT_TRUE(m.Player(1).IsAura());
    m.Update_firePoint(1);
    EXPECT_FALSE(m.Player(1).IsAura());
    // The opponent of a permanent-aura tournament is always in aura; the store's fighter is not.
    M::DestroyInstance();
    Store(2, UserData::TMSTATE_GAME_MAIN);
    M& boss = Match();
    EXPECT_TRUE(boss.Player(1).IsAura());
    EXPECT_FALSE(boss.Player(0).IsAura());
}

TEST_F(MatchTest, ShoutsOfTheStoreFighter) {
    M& m = Match();
    m.SetPlayerFukidashi(1, 3);
    EXPECT_EQ(m.param_, (std::array<int32_t, 3>{1, 3, 0}));
    EXPECT_EQ(m.PlayerFukidashiText().ToUtf8(), "動いて!");
    m.param_[M::PARAM_FUKIDASHI_CNT] = 5;
    m.SetPlayerFukidashi(1, 4);  // a cheer does not cut into a showing shout
    EXPECT_EQ(m.param_, (std::array<int32_t, 3>{1, 3, 5}));
    m.SetPlayerFukidashi(0, 2);  // an assist's shout always replaces it
    EXPECT_EQ(m.param_, (std::array<int32_t, 3>{0, 2, 0}));
    EXPECT_EQ(m.PlayerFukidashiText().ToUtf8(), "とぅ!");
    m.SetPlayerFukidashi(-1, -1);
    EXPECT_TRUE(m.PlayerFukidashiText().IsNull());
    m.SetPlayerFukidashi(1, 20);
    EXPECT_EQ(m.PlayerFukidashiText().ToUtf8(), "早く!!");
}

}  // namespace
}  // namespace matchtest
