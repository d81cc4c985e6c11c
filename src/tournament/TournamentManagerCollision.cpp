// Hits and bodies: each fighter's attack against the other's body (guards, reactions, sound,
// score, combos, damage, the spark, fire points), the body push, the scrolling view and the walls.

#include <algorithm>
#include <cmath>
#include <string>

#include "gamedata/ActChara.h"
#include "gamedata/ActData.h"
#include "gamedata/AttackData.h"
#include "gamedata/GameTables.h"
#include "gamedata/TableAccess.h"
#include "tournament/MatchWorld.h"
#include "tournament/TournamentManager.h"

namespace game {

namespace {

using P = TournamentPlayer;

/// Boxes (x, y, w, h) with y the top in the arena's upward y: no overlap when one lies wholly
/// beside or above the other (touching edges overlap).
bool Overlap(float x1, float top1, float w1, float h1, float x2, float top2, float w2, float h2) {
    // A box reaches from its top down to top - h because y grows upward, so the vertical tests
    // subtract the height where the horizontal ones add the width.
    return !(x1 + w1 < x2 || x2 + w2 < x1 || top1 - h1 > top2 || top2 - h2 > top1);
}

int32_t ToInt(int64_t v) {
    return Clamp(v, INT32_MIN, INT32_MAX);
}

int32_t ActTypeOf(const P& p) {
    return p.CurrentAct().actType_;
}

// True in a guard or a hit reaction; Collision_wall uses it to decide whether the attacker is
// driven back.
bool Blocking(const P& p) {
    const int32_t type = ActTypeOf(p);
    return type == P::ACT_TYPE_GUARD || type == P::ACT_TYPE_YARARE;
}

}  // namespace

const std::array<int32_t, 4>& TournamentManager::BodyBox(int32_t charaId) {
    if (charaId < 0 || static_cast<size_t>(charaId) >= COLLISION_DATA.size())
        throw tfw::IndexOutOfRangeException(
            tfw::String::FromUtf8("battle character " + std::to_string(charaId) + " has no body box"));
    return COLLISION_DATA[static_cast<size_t>(charaId)];
}

// Fighter 1's attack is tested after a hit by fighter 0 has been applied, so the order of the
// first two calls matters. The push follows the hits so that they are judged at the unpushed
// positions, and the walls come last to correct what the push moved.
void TournamentManager::Collision() {
    Collision_attack(Player(0), Player(1));
    Collision_attack(Player(1), Player(0));
    Collision_proc(Player(0), Player(1), COLLISIONMODE_DIV);
    Collision_wall();
}

void TournamentManager::Collision_attack(TournamentPlayer& p1, TournamentPlayer& p2) {
    if (!p1.IsAttackCollision()) return;
    // An invincibleTime_ of 5 protects counts 0 to 4 of the act; 0 gives no protection.
    if (p2.actCnt_ < p2.CurrentAct().invincibleTime_) return;
    const ActData& act1 = p1.CurrentAct();
    const AttackData& atk = P::AttackOf(act1);
    const auto& range = atk.atk_range_;
    const int32_t w = range[AttackData::RANGE_W], h = range[AttackData::RANGE_H],
                  oy = range[AttackData::RANGE_OY];
    // Facing left mirrors the range around the fighter: an offset of 10 and a width of 20 become
    // -30, covering -30 to -10.
    const int32_t ox = p1.direct_ == 3 ? -(range[AttackData::RANGE_OX] + w) : range[AttackData::RANGE_OX];
    chCollisionData = {ox, oy, w, h};
    const auto& body = BodyBox(p2.charaId_);
    const int32_t bx = body[0], by = body[1], bw = body[2], bh = body[3];
    const float x1 = p1.pos_.GetX(), y1 = p1.pos_.GetY(), x2 = p2.pos_.GetX(), y2 = p2.pos_.GetY();
    if (!Overlap(x1 + static_cast<float>(ox), y1 + static_cast<float>(oy), static_cast<float>(w),
                 static_cast<float>(h), x2 + static_cast<float>(bx), y2 + static_cast<float>(by),
                 static_cast<float>(bw), static_cast<float>(bh)))
        return;
    // Counted before the guard test, so a guarded hit uses up the attack's hit as well.
    ++p1.actAttackHitNum_;

    const int32_t reactionRow = y2 > 0 ? atk.atk_yarareAir_ : atk.atk_yarareGround_;
    const int32_t reaction = RowRef(GameTables::Current().actData_, reactionRow, "battleData.txt").actId_;

    MatchWorld& world = MatchWorld::Current();
    // A guarded hit ends here: the defender gains fire points, but there is no score, combo or
    // damage. A nonzero autoGuardMode makes both fighters guard everything.
    if (p2.actId_ == P::ACT_GUARD || autoGuardMode != 0) {
        p2.ChangeActAtkGuard(p1.actId_);
        Add_firePoint(p2.id_, FIREADD_GUARD);
        return;
    }

    // The starting values serve every act not listed below, the jump attack among them.
    int32_t se = 18, score = ADDSCORE_JATK;
    switch (p1.actId_) {
        case P::ACT_ATTACK1:
            se = 16, score = ADDSCORE_ATK1;
            break;
        case P::ACT_ATTACK2:
            se = 17, score = ADDSCORE_ATK2;
            break;
        case P::ACT_ATTACK3:
            se = 18, score = ADDSCORE_ATK3;
            break;
        case P::ACT_ATTACK_SPCIAL:
            se = 19, score = ADDSCORE_SP;
            break;
        default:
            break;
    }
    world.PlaySe(se);
    AddScore(p1.id_, score);

    // A combo grows only while the opponent is still reeling from the last hit.
    int32_t& combo = p1.assist_[P::ASSISTIDX_COMBO_NUM];
    // Must be tested before p2.ChangeAct below, or it would see the reaction to this very hit. As
    // combo is a reference, the damage rate further down reads the count after a reset.
    if (combo != 0 && !p2.isYarare()) {
        p1.ResetComboData();
    } else {
        ++combo;
        p1.assist_[P::ASSISTIDX_COMBO_CNT] = 0;
        if (p1.id_ == 0) comboNumMax_ = std::max(comboNumMax_, combo);
    }

    p2.ChangeAct(reaction, true);

    const int32_t e = p1.playerAbilityEva_;
    // Grows in a straight line from 1 at ability 0 to 10 at 1000, so 500 gives 5.5. Values outside
    // that range are held at its ends.
    const float rate = e < 0 ? 1.0f : e > 1000 ? 10.0f : 1.0f + 9.0f * static_cast<float>(e) / 1000.0f;
    int64_t d = static_cast<int64_t>(static_cast<float>(atk.atk_damage_) * rate);
    // Keeps float rounding from taking the product below the table's damage.
    d = std::max<int64_t>(d, atk.atk_damage_);
    // Two auras cancel out. Every step truncates, so the order affects the result: damage 10 at
    // ability 500 gives 55, and an attack_ of 110 makes that 60, not 60.5.
    if (p1.IsAura()) d *= 2;
    if (p2.IsAura()) d /= 2;
    // Brings the value back to 32-bit range so that the percentage products that follow have room
    // in 64 bits.
    d = std::clamp<int64_t>(d, INT32_MIN, INT32_MAX);
    d = d * p1.Chara().attack_ / 100;
    if (p1.id_ == 0) d = d * P::ASSISTUSER_ACTRATE / 100;
    // The fourth hit of a combo and all later ones share the last rate.
    d = d * P::ASSIST_ACTRATE_COMBO[static_cast<size_t>(std::clamp(combo, 0, 4))] / 100;
    // The defence is a percentage divisor and must not be 0: 200 halves the damage.
    d = d * 100 / p2.Chara().deffence_;
    const int32_t damage = ToInt(d);
    p2.AddDamage(damage);

    const int32_t base = GetBaseDrawY(), cam = bgCameraPos[0];
    // Turns arena positions into screen boxes with y downward. With the view at 30, arena x equals
    // screen x; at 0 everything shifts right by 30. With a base of 80, a body top 26 above the
    // ground lands at 80 + 73 - 26 = 127.
    p1.tempHitAry = {static_cast<int32_t>(x1 + static_cast<float>(ox)) + 30 - cam,
                     base + GROUND_OY - static_cast<int32_t>(y1 + static_cast<float>(oy)), w, h};
    p2.tempHitAry = {static_cast<int32_t>(x2 + static_cast<float>(bx)) + 30 - cam,
                     base + GROUND_OY - static_cast<int32_t>(y2 + static_cast<float>(by)), bw, bh};
    const auto& c = GetHitEffect(p1.tempHitAry, p2.tempHitAry);
    // Moves the spark down by half the height beyond 240, plus 12: a height of 320 adds 52.
    world.AddEffectAnime(39, c[0], c[1] + (world.GameHeight() - 240) / 2 + 12, 0, p1.GetHitEffIndex());

    p2.hit_ = {P::HITSTATE_EFF, 0, damage};
    // Taking a hit charges fire four times as fast as landing one, 12 points against 3.
    Add_firePoint(p1.id_, FIREADD_ATTACKHIT);
    Add_firePoint(p2.id_, FIREADD_DAMAGE);
}

const std::array<int32_t, 2>& TournamentManager::GetHitEffect(const std::array<int32_t, 4>& r1,
                                                              const std::array<int32_t, 4>& r2) {
    static std::array<int32_t, 2> centre{};
    std::array<int32_t, 4> xs{r1[0], r1[0] + r1[2], r2[0], r2[0] + r2[2]};
    std::array<int32_t, 4> ys{r1[1], r1[1] + r1[3], r2[1], r2[1] + r2[3]};
    // For overlapping spans the two middle edges bound the overlap: 10 to 30 and 20 to 50 sort to
    // 10, 20, 30, 50, giving the centre 25.
    std::sort(xs.begin(), xs.end());
    std::sort(ys.begin(), ys.end());
    centre = {(xs[1] + xs[2]) / 2, (ys[1] + ys[2]) / 2};
    return centre;
}

void TournamentManager::Collision_proc(TournamentPlayer& p1, TournamentPlayer& p2, int32_t collisionMode) {
    const auto& b1 = BodyBox(p1.charaId_);
    const auto& b2 = BodyBox(p2.charaId_);
    const float x1 = p1.pos_.GetX(), y1 = p1.pos_.GetY(), x2 = p2.pos_.GetX(), y2 = p2.pos_.GetY();
    if (!Overlap(x1 + static_cast<float>(b1[0]), y1 + static_cast<float>(b1[1]), static_cast<float>(b1[2]),
                 static_cast<float>(b1[3]), x2 + static_cast<float>(b2[0]), y2 + static_cast<float>(b2[1]),
                 static_cast<float>(b2[2]), static_cast<float>(b2[3])))
        return;
    // Measured against the right extent of p2's body only.
    const float ov = static_cast<float>(b2[0] + b2[2]) - std::abs(x2 - x1);
    // Boxes can overlap without a push. With a right extent of 9, fighters 6 apart have ov = 3 and
    // move 1.5 each, ending 9 apart; from 9 on nothing moves.
    if (ov <= 0) return;
    const bool p1Left = x1 < x2;
    // Push mode moves p2 alone, so a fighter just placed at a wall can be passed as p1 and stays
    // there.
    if (collisionMode == COLLISIONMODE_PUSH) {
        p2.pos_.SetX(x2 + (p1Left ? ov : -ov));
    } else {
        const float half = ov / 2;
        p1.pos_.SetX(x1 + (p1Left ? -half : half));
        p2.pos_.SetX(x2 + (p1Left ? half : -half));
    }
}

void TournamentManager::Collision_wall() {
    TournamentPlayer& p0 = Player(0);
    TournamentPlayer& p1 = Player(1);
    const int32_t w0 = BodyBox(p0.charaId_)[2] / 2, w1 = BodyBox(p1.charaId_)[2] / 2;
    auto absInt = [](float v) { return static_cast<int32_t>(std::abs(v)); };

    if (bgMode_ == BGMODE_SCROLL) {
        // With the right wall at 240 the view's left edge is held between 0 and 60.
        int32_t left = std::clamp(bgCameraPos[0], 0, std::max(0, WALLPX_RIGHT - BG_SCREEN_W));
        int32_t right = left + BG_SCREEN_W;
        TournamentPlayer& l = p0.pos_.GetX() < p1.pos_.GetX() ? p0 : p1;
        TournamentPlayer& r = &l == &p0 ? p1 : p0;
        const float lEdge = l.pos_.GetX() - static_cast<float>(w0);
        if (lEdge < static_cast<float>(left)) {
            const int32_t d = absInt(static_cast<float>(left) - lEdge);
            // b is the furthest left the view may go with the right fighter still inside. With
            // left 30, half width 9 and fighters at 30 and 195, d is 9 and b is 24: the view moves
            // 6 to 24 and the left fighter is pushed 3 to 33, so its edge meets the view's.
            const int32_t b = static_cast<int32_t>(r.pos_.GetX()) + w0 - BG_SCREEN_W;
            if (left - d < b) {
                // The view cannot follow without losing the other fighter: push the left one back.
                const int32_t e = left - b;
                left = std::max(WALLPX_LEFT, left - e);
                l.pos_.SetX(l.pos_.GetX() + static_cast<float>(d - e));
            } else {
                left = std::max(WALLPX_LEFT, left - d);
            }
            right = left + BG_SCREEN_W;
        }
        const float rEdge = r.pos_.GetX() + static_cast<float>(w0);
        if (rEdge > static_cast<float>(right)) {
            const int32_t len = absInt(static_cast<float>(right) - rEdge);
            // The mirror of b: the furthest right the view may go with the left fighter inside. It
            // starts from the view as the left side has just moved it.
            const int32_t h = static_cast<int32_t>(l.pos_.GetX()) - w0 + BG_SCREEN_W;
            if (right + len > h) {
                const int32_t e = h - right;
                right = std::min(WALLPX_RIGHT, right + e);
                r.pos_.SetX(r.pos_.GetX() - static_cast<float>(len - e));
            } else {
                right = std::min(WALLPX_RIGHT, right + len);
            }
            // Derived again from the right edge so that the view stays 180 wide.
            left = right - BG_SCREEN_W;
        }
        bgCameraPos = {left, right};
    }

    // A fighter that blocks or takes a hit against a wall drives its attacker back by half.
    if (p0.pos_.GetX() < p1.pos_.GetX()) {
        const float edge = p0.pos_.GetX() - static_cast<float>(w0);
        if (edge < static_cast<float>(WALLPX_LEFT)) {
            // Whole pixels only: an overhang of 2.7 moves the fighter by 2.
            const int32_t a = absInt(static_cast<float>(WALLPX_LEFT) - edge);
            p0.pos_.SetX(p0.pos_.GetX() + static_cast<float>(a));
            // An overhang of 4 sends the attacker 2 pixels away from the wall. The push after it
            // then clears any overlap that the correction caused, without moving the cornered
            // fighter.
            if (Blocking(p0)) p1.pos_.SetX(p1.pos_.GetX() + static_cast<float>(a) * 0.5f);
            Collision_proc(p0, p1, COLLISIONMODE_PUSH);
        }
    } else {
        const float edge = p1.pos_.GetX() - static_cast<float>(w1);
        if (edge < static_cast<float>(WALLPX_LEFT)) {
            const int32_t a = absInt(static_cast<float>(WALLPX_LEFT) - edge);
            p1.pos_.SetX(p1.pos_.GetX() + static_cast<float>(a));
            if (Blocking(p1)) p0.pos_.SetX(p0.pos_.GetX() + static_cast<float>(a) * 0.5f);
            Collision_proc(p1, p0, COLLISIONMODE_PUSH);
        }
    }
    // Compares the positions afresh, since the left wall may just have moved both fighters.
    if (p0.pos_.GetX() > p1.pos_.GetX()) {
        const float edge = p0.pos_.GetX() + static_cast<float>(w0);
        if (edge > static_cast<float>(WALLPX_RIGHT)) {
            const int32_t c = absInt(static_cast<float>(WALLPX_RIGHT) - edge);
            p0.pos_.SetX(p0.pos_.GetX() - static_cast<float>(c));
            if (Blocking(p0)) p1.pos_.SetX(p1.pos_.GetX() - static_cast<float>(c) * 0.5f);
            Collision_proc(p0, p1, COLLISIONMODE_PUSH);
        }
    } else {
        const float edge = p1.pos_.GetX() + static_cast<float>(w1);
        if (edge > static_cast<float>(WALLPX_RIGHT)) {
            const int32_t c = absInt(static_cast<float>(WALLPX_RIGHT) - edge);
            p1.pos_.SetX(p1.pos_.GetX() - static_cast<float>(c));
            if (Blocking(p1)) p0.pos_.SetX(p0.pos_.GetX() - static_cast<float>(c) * 0.5f);
            Collision_proc(p1, p0, COLLISIONMODE_PUSH);
        }
    }
}

}  // namespace game
