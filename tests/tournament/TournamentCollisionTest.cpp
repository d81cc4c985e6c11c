// Hits and bodies: the damage of a hit by rating, aura, character rates, combo step and fighter
// order; what a hit does (reaction, sound, score, spark, fire, damage number), guards, hit
// counts, invincibility and touching edges; the body push; walls and the view in both arenas.

#include "MatchFixture.h"

namespace matchtest {
namespace {

class HitTest : public MatchTest {
protected:
    /// Fighter `attacker` punching at its first active pass from x 100 facing right, the other at
    /// x `targetX`, `targetY` high, standing.
    std::pair<P&, P&> Punch(int32_t attacker, float targetX = 115, float targetY = 0) {
        M& m = Fighting();
        P& p1 = m.Player(attacker);
        P& p2 = m.Player(1 - attacker);
        p2.ChangeAct(P::ACT_TATI);
        p2.pos_ = {targetX, targetY, 0};
        p1.pos_ = {100, 0, 0};
        p1.direct_ = 1;
        p2.direct_ = 3;
        p1.ChangeAct(P::ACT_ATTACK1);
        p1.actCnt_ = 4;
        return {p1, p2};
    }
};

TEST_F(HitTest, DamageOfAHit) {
    struct Case {
        int32_t attacker, rating;
        bool aura1, aura2;
        int32_t attack, defence;
        int32_t comboBefore;
        bool reeling;
        int32_t damage, comboAfter;
    };
    // A punch of 10: times the rating's 1 to 10, twice in aura, half against an aura, the
    // characters' rates, 90 % for the store's fighter, the combo step's rate.
    for (const Case& c : {Case{1, 0, false, false, 100, 100, 0, false, 10, 1},
                          Case{1, 1000, false, false, 100, 100, 0, false, 100, 1},
                          Case{1, 5000, false, false, 100, 100, 0, false, 100, 1},
                          Case{1, 500, false, false, 100, 100, 0, false, 55, 1},
                          Case{1, -20, false, false, 100, 100, 0, false, 10, 1},
                          Case{0, 0, false, false, 100, 100, 0, false, 9, 1},
                          Case{0, 1000, true, false, 100, 100, 0, false, 180, 1},
                          Case{1, 0, true, false, 100, 100, 0, false, 20, 1},
                          Case{1, 0, false, true, 100, 100, 0, false, 5, 1},
                          Case{1, 0, true, true, 100, 100, 0, false, 10, 1},
                          Case{1, 0, false, false, 150, 120, 0, false, 12, 1},
                          Case{1, 0, false, false, 100, 300, 0, false, 3, 1},
                          Case{1, 1000, false, false, 100, 100, 1, true, 90, 2},
                          Case{1, 1000, false, false, 100, 100, 2, true, 80, 3},
                          Case{1, 1000, false, false, 100, 100, 3, true, 70, 4},
                          Case{1, 1000, false, false, 100, 100, 7, true, 70, 8},
                          Case{1, 1000, false, false, 100, 100, 2, false, 100, 0}}) {
        auto [p1, p2] = Punch(c.attacker);
        M& m = *M::Existing();
        p1.playerAbilityEva_ = c.rating;
        charas[static_cast<size_t>(p1.charaId_)]->attack_ = c.attack;
        charas[static_cast<size_t>(p2.charaId_)]->deffence_ = c.defence;
        if (c.aura1) m.firePoint_[static_cast<size_t>(p1.id_)][M::FIREPOINT_STATE] = M::FIREPOINTSTATE_AURA;
        if (c.aura2) m.firePoint_[static_cast<size_t>(p2.id_)][M::FIREPOINT_STATE] = M::FIREPOINTSTATE_AURA;
        p1.assist_[P::ASSISTIDX_COMBO_NUM] = c.comboBefore;
        if (c.reeling) {
            p2.ChangeAct(P::ACT_YARARE);
            p2.actCnt_ = 4;  // past its invincible passes
        }
        const int32_t before = p2.powerP_[P::POWERP_NOW];
        m.Collision_attack(p1, p2);
        SCOPED_TRACE(std::to_string(c.attacker) + " @" + std::to_string(c.rating) + " combo " +
                     std::to_string(c.comboBefore));
        EXPECT_EQ(before - p2.powerP_[P::POWERP_NOW], c.damage);
        EXPECT_EQ(p2.hit_, (std::array<int32_t, 3>{P::HITSTATE_EFF, 0, c.damage}));
        EXPECT_EQ(p1.assist_[P::ASSISTIDX_COMBO_NUM], c.comboAfter);
        EXPECT_EQ(m.comboNumMax_, c.attacker == 0 ? c.comboAfter : 0);
        charas[0]->attack_ = charas[1]->attack_ = 100;
        charas[0]->deffence_ = charas[1]->deffence_ = 100;
    }
}

TEST_F(HitTest, WhatAHitDoes) {
    auto [p1, p2] = Punch(1);
    M& m = *M::Existing();
    const int32_t score = UserData::GetInstance()->tm_[UserData::TM_GAMEPLAY_SCORE_2P];
    m.Collision_attack(p1, p2);
    EXPECT_EQ(p1.actAttackHitNum_, 1);
    EXPECT_EQ(p2.actId_, P::ACT_YARARE);
    EXPECT_EQ(recWorld.sounds, std::vector<int32_t>{16});
    EXPECT_EQ(UserData::GetInstance()->tm_[UserData::TM_GAMEPLAY_SCORE_2P], score + M::ADDSCORE_ATK1);
    EXPECT_EQ(m.firePoint_[1][M::FIREPOINT_POINT], M::FIREADD_ATTACKHIT);
    EXPECT_EQ(m.firePoint_[0][M::FIREPOINT_POINT], M::FIREADD_DAMAGE);
    // The spark at the middle of the overlap of the punch (108, 121, 20, 16) and the body
    // (106, 127, 18, 26), lowered by half the view's extra height and 12.
    ASSERT_EQ(recWorld.effects.size(), 1u);
    EXPECT_EQ(recWorld.effects[0], (std::array<int32_t, 5>{39, 116, 132 + 20 + 12, 0, 0}));
    // One hit per act for an attack of one hit, though the boxes still meet.
    p2.ChangeAct(P::ACT_TATI);
    p1.actCnt_ = 5;
    m.Collision_attack(p1, p2);
    EXPECT_EQ(p1.actAttackHitNum_, 1);
    EXPECT_EQ(p2.actId_, P::ACT_TATI);
}

TEST_F(HitTest, SoundsScoresAndReactionsByAttack) {
    struct Case {
        int32_t act;
        float targetY;
        int32_t se, score, reaction;
    };
    for (const Case& c :
         {Case{P::ACT_ATTACK1, 0, 16, 10, P::ACT_YARARE}, Case{P::ACT_ATTACK2, 0, 17, 20, P::ACT_YARARE},
          Case{P::ACT_ATTACK3, 0, 18, 30, P::ACT_YARARE_BLOWN},
          Case{P::ACT_ATTACK_SPCIAL, 0, 19, 50, P::ACT_YARARE_BLOWN2},
          Case{P::ACT_JAMP_ATTACK, 0, 18, 20, P::ACT_YARARE},
          Case{P::ACT_ATTACK1, 10, 16, 10, P::ACT_YARARE_AIR}}) {
        auto [p1, p2] = Punch(1, 115, c.targetY);
        p1.ChangeAct(c.act);
        p1.actCnt_ = P::AttackOf(p1.CurrentAct()).atk_start_;
        recWorld.sounds.clear();
        UserData::GetInstance()->tm_[UserData::TM_GAMEPLAY_SCORE_2P] = 0;
        M::Existing()->Collision_attack(p1, p2);
        EXPECT_EQ(recWorld.sounds, std::vector<int32_t>{c.se}) << c.act;
        EXPECT_EQ(UserData::GetInstance()->tm_[UserData::TM_GAMEPLAY_SCORE_2P], c.score) << c.act;
        EXPECT_EQ(p2.actId_, c.reaction) << c.act << " at " << c.targetY;
    }
}

TEST_F(HitTest, AGuardBlocksAndUsesUpTheHit) {
    for (const bool autoGuard : {false, true}) {
        auto [p1, p2] = Punch(1);
        M& m = *M::Existing();
        M::autoGuardMode = autoGuard ? 1 : 0;
        if (!autoGuard) p2.ChangeAct(P::ACT_GUARD);
        const int32_t before = p2.powerP_[P::POWERP_NOW];
        recWorld.sounds.clear();
        m.Collision_attack(p1, p2);
        EXPECT_EQ(p2.powerP_[P::POWERP_NOW], before);
        EXPECT_EQ(p2.actId_, P::ACT_GUARD);
        EXPECT_EQ(p2.actCnt_, 0);
        EXPECT_EQ(p2.animeState_, P::ANIMESEB_GUARD);
        EXPECT_EQ(p2.assist_[P::ASSISTIDX_GUARD_STATE], P::ASSISTGUARD_STATE_GUARD);
        EXPECT_EQ(p2.assist_[P::ASSISTIDX_GUARD_ACTID], P::ACT_ATTACK1);
        // The slide of the guard-slide row (-4 / 3 over 20 passes), away from the attacker.
        EXPECT_NEAR(p2.v_.GetX(), 4.0f / 3 / 20, 1e-6f);
        EXPECT_EQ(p1.actAttackHitNum_, 1);
        EXPECT_EQ(m.firePoint_[0][M::FIREPOINT_POINT], M::FIREADD_GUARD);
        EXPECT_TRUE(recWorld.sounds.empty());
        M::autoGuardMode = 0;
    }
}

TEST_F(HitTest, EdgesTouchingHitAndInvincibilityDoesNot) {
    struct Case {
        float targetX;
        int32_t targetAct, targetCnt;
        bool hit;
    };
    // The punch covers x 108 to 128: a body edge on either end touches it, half a pixel off not; a
    // fighter in its first 4 passes of a hit cannot be hit again.
    for (const Case& c : {Case{137, P::ACT_TATI, 0, true}, Case{137.5f, P::ACT_TATI, 0, false},
                          Case{99, P::ACT_TATI, 0, true}, Case{98.5f, P::ACT_TATI, 0, false},
                          Case{115, P::ACT_YARARE, 3, false}, Case{115, P::ACT_YARARE, 4, true}}) {
        auto [p1, p2] = Punch(1, c.targetX);
        p2.ChangeAct(c.targetAct);
        p2.actCnt_ = c.targetCnt;
        M::Existing()->Collision_attack(p1, p2);
        EXPECT_EQ(p1.actAttackHitNum_ == 1, c.hit) << c.targetX << " " << c.targetAct << "/" << c.targetCnt;
    }
    // Not active before its start nor after start + continue.
    for (const auto& [cnt, active] :
         std::vector<std::pair<int32_t, bool>>{{3, false}, {4, true}, {10, true}, {11, false}}) {
        auto [p1, p2] = Punch(1);
        p1.actCnt_ = cnt;
        EXPECT_EQ(p1.IsAttackCollision(), active) << cnt;
    }
}

TEST_F(MatchTest, BodiesPushApart) {
    struct Case {
        float x1, y1, x2;
        int32_t mode;
        float after1, after2;
    };
    // Standard bodies keep their centres 9 apart; a fighter above the other is not pushed.
    for (const Case& c :
         {Case{100, 0, 105, M::COLLISIONMODE_DIV, 98, 107},
          Case{100, 0, 105, M::COLLISIONMODE_PUSH, 100, 109},
          Case{105, 0, 100, M::COLLISIONMODE_DIV, 107, 98}, Case{105, 0, 100, M::COLLISIONMODE_PUSH, 105, 96},
          Case{100, 0, 100, M::COLLISIONMODE_DIV, 104.5f, 95.5f},
          Case{100, 0, 112, M::COLLISIONMODE_DIV, 100, 112},
          Case{100, 30, 105, M::COLLISIONMODE_DIV, 100, 105}}) {
        M& m = Match();
        P& a = m.Player(0);
        P& b = m.Player(1);
        a.pos_ = {c.x1, c.y1, 0};
        b.pos_ = {c.x2, 0, 0};
        m.Collision_proc(a, b, c.mode);
        EXPECT_FLOAT_EQ(a.pos_.GetX(), c.after1) << c.x1 << "/" << c.x2 << " mode " << c.mode;
        EXPECT_FLOAT_EQ(b.pos_.GetX(), c.after2) << c.x1 << "/" << c.x2 << " mode " << c.mode;
    }
}

TEST_F(MatchTest, WallsAndTheViewInBothArenas) {
    struct Case {
        int32_t bgMode;
        float x0, x1;
        bool guard0;
        float after0, after1;
        std::array<int32_t, 2> view;
    };
    // Fixed arena: walls at 30 and 210, the view stays. Scrolling arena: walls at 0 and 240, the
    // view 180 wide follows both fighters and pushes one back when it cannot show both.
    for (const Case& c :
         {Case{0, 35, 100, false, 39, 100, {30, 210}}, Case{0, 35, 100, true, 39, 102, {30, 210}},
          Case{0, 205, 100, false, 201, 100, {30, 210}}, Case{0, 205, 100, true, 201, 98, {30, 210}},
          Case{0, 100, 25, false, 100, 39, {30, 210}}, Case{0, 100, 207, false, 100, 201, {30, 210}},
          Case{0, 25, 25, false, 25, 39, {30, 210}}, Case{1, 35, 100, false, 35, 100, {26, 206}},
          Case{1, 12, 200, false, 38, 200, {29, 209}}, Case{1, 100, 215, false, 100, 215, {44, 224}},
          Case{1, 5, 100, false, 9, 100, {0, 180}}, Case{1, 100, 238, false, 100, 231, {60, 240}},
          Case{1, 100, 120, false, 100, 120, {30, 210}}}) {
        M::bgMode_ = c.bgMode;
        M& m = Match();
        m.Init();
        P& p0 = m.Player(0);
        P& p1 = m.Player(1);
        p0.pos_.SetX(c.x0);
        p1.pos_.SetX(c.x1);
        if (c.guard0) p0.ChangeAct(P::ACT_GUARD);
        m.Collision_wall();
        SCOPED_TRACE("mode " + std::to_string(c.bgMode) + " " + std::to_string(c.x0) + "/" +
                     std::to_string(c.x1));
        EXPECT_FLOAT_EQ(p0.pos_.GetX(), c.after0);
        EXPECT_FLOAT_EQ(p1.pos_.GetX(), c.after1);
        EXPECT_EQ(M::bgCameraPos, c.view);
        EXPECT_EQ(M::WALLPX_LEFT, c.bgMode == 0 ? 30 : 0);
        EXPECT_EQ(M::WALLPX_RIGHT, c.bgMode == 0 ? 210 : 240);
    }
}

TEST(HitEffect, TheCentreOfTheOverlap) {
    EXPECT_EQ(M::GetHitEffect({108, 121, 20, 16}, {106, 127, 18, 26}), (std::array<int32_t, 2>{116, 132}));
    EXPECT_EQ(M::GetHitEffect({0, 0, 10, 10}, {5, 5, 10, 10}), (std::array<int32_t, 2>{7, 7}));
    EXPECT_EQ(M::GetHitEffect({5, 5, 10, 10}, {0, 0, 10, 10}), (std::array<int32_t, 2>{7, 7}));
    EXPECT_THROW(M::BodyBox(9), tfw::IndexOutOfRangeException);
    EXPECT_EQ(M::BodyBox(5), (std::array<int32_t, 4>{-22, 50, 44, 50}));
}

}  // namespace
}  // namespace matchtest
