// A fighter's record, its power, starting an act and its motion, its pass and the computer
// decision.

#include "tournament/TournamentPlayer.h"

#include <algorithm>
#include <string>

#include "core/Exception.h"
#include "gamedata/ActChara.h"
#include "gamedata/ActData.h"
#include "gamedata/AttackData.h"
#include "gamedata/GameUtil.h"
#include "gamedata/TMData.h"
#include "gamedata/TableAccess.h"
#include "store/UserData.h"
#include "tournament/MatchWorld.h"
#include "tournament/TournamentManager.h"

namespace game {

namespace {

using Able = TournamentPlayer::AbleTable;

// The position of a list is the current act's type, and its numbers are the types that may follow.
// Pairs not listed stay false.
Able MakeAble(const std::array<std::vector<int32_t>, TournamentPlayer::ACT_TYPE_MAX>& allowed) {
    Able t{};
    for (size_t now = 0; now < allowed.size(); ++now)
        for (int32_t next : allowed[now])
            t[now][static_cast<size_t>(next)] = true;
    return t;
}

// Checks the type before it is used as an index, so a bad table row is reported with its id
// instead of reading outside the type tables.
size_t TypeIndex(const ActData& act) {
    if (act.actType_ < 0 || act.actType_ >= TournamentPlayer::ACT_TYPE_MAX)
        throw tfw::IndexOutOfRangeException(tfw::String::FromUtf8("battleData.txt: row " +
                                                                  std::to_string(act.id_) + " has act type " +
                                                                  std::to_string(act.actType_)));
    return static_cast<size_t>(act.actType_);
}

/// x moved from `from` towards 0 by the rating e (0 to 1,000).
int32_t ScaleBound(int32_t from, int32_t e) {
    // A negative rating leaves the bound alone. The part taken off rounds down: 12 at rating 250
    // becomes 9, and 3 at rating 500 becomes 2, not 1.
    if (e < 0) return from;
    if (e > 1000) return 0;
    return from + (0 - from) * e / 1000;
}

}  // namespace

// Read as [current type][next type]. Type 5 is listed only under the jump, so a jump attack cannot
// start from the ground, and the empty rows have to run out or be ended by Update. IsAbleCancel
// sets further conditions on top of this table.
const Able TournamentPlayer::ACT_ABLE_DATA = MakeAble({{
    {0, 1, 2, 3, 4, 6, 7, 8},  // base
    {1, 2, 3},                 // ground attack 1
    {3},                       // ground attack 2
    {},                        // ground attack 3
    {},                        // special
    {},                        // jump attack
    {},                        // ground move
    {5},                       // jump
    {},                        // guard
    {},                        // hit
    {},                        // hit in the air
    {},                        // blown away
}});

// Looser than the table above: every ground attack can lead into the special, and a ground move or
// a guard can be broken off for an attack, the special or a guard.
const Able TournamentPlayer::ACT_ABLE_DATA_ASSIST = MakeAble({{
    {0, 1, 2, 3, 4, 6, 7, 8},  // base
    {1, 2, 3, 4},              // ground attack 1
    {3, 4},                    // ground attack 2
    {4},                       // ground attack 3
    {},                        // special
    {},                        // jump attack
    {1, 2, 3, 4, 8},           // ground move
    {5},                       // jump
    {1, 2, 3, 4, 8},           // guard
    {},                        // hit
    {},                        // hit in the air
    {},                        // blown away
}});

TournamentPlayer::TournamentPlayer(int32_t id, int32_t charaDataId, int32_t abilityEva,
                                   TournamentManager* match)
    : id_(id), charaId_(charaDataId), playerAbilityEva_(abilityEva), match_(match) {
    // Init looks up act rows by charaId_, so the act lists must be ready before a fighter is
    // built; a character without the ACT_TATI row throws here.
    Init();
}

void TournamentPlayer::Init() {
    pos_ = {};
    v_ = {};
    a_ = {};
    // Set before ChangeAct, which reads the facing to sign the sideways speed.
    direct_ = 1;
    ChangeAct(ACT_TATI, true);
    const int32_t max = GetPowerMax();
    powerP_ = {max, max, max, 0, 0, 0};
    stamina_ = STAMINA_MAX;
    hit_ = {};
    assist_ = {};
    // Zero is a valid act number, so the cleared record needs -1 in these two fields to mean that
    // nothing is shown and nothing is pending.
    assist_[ASSISTIDX_FUKIDASHIID] = -1;
    assist_[ASSISTIDX_INPUT_ACTID] = -1;
}

// The rating raises the maximum in a straight line, from POWERMAX at 0 to ten times that at 1,000;
// 500 gives 5.5 times. A negative rating counts as none, and anything above 1,000 gets the fixed
// value.
int32_t TournamentPlayer::GetPowerMax(int32_t e) {
    if (e < 0) return POWERMAX;
    if (e > 1000) return 6500;
    const float rate = static_cast<float>(e) * 9.0f / 1000.0f + 1.0f;
    return static_cast<int32_t>(rate * static_cast<float>(POWERMAX));
}

// --- Rows ----------------------------------------------------------------------------------

const ActData& TournamentPlayer::ActRow(int32_t act) const {
    // Callers use the row without a test, so a missing one throws here, naming the character and
    // the act.
    const ActData* row = ActData::GetActData(charaId_, act);
    if (row == nullptr)
        throw tfw::IndexOutOfRangeException(tfw::String::FromUtf8("battleData.txt: battle character " +
                                                                  std::to_string(charaId_) + " has no act " +
                                                                  std::to_string(act)));
    return *row;
}

const ActChara& TournamentPlayer::Chara() const {
    return ActChara::GetActChara(charaId_);
}

const AttackData& TournamentPlayer::AttackOf(const ActData& act) {
    if (act.attackData_ < 0)
        throw tfw::IndexOutOfRangeException(
            tfw::String::FromUtf8("battleData.txt: row " + std::to_string(act.id_) + " names no attack"));
    return act.GetAttackData();
}

void TournamentPlayer::SettingActRows() {
    // The characters' act lists and the guard-slide row, from the tables bound now.
    ActData::GenerateActDataList();
    for (const auto& a : Rows(GameTables::Current().actData_)) {
        // Empty rows and acts outside the fixed set have no entry in ACT_BASESEB and keep their
        // seb_.
        if (!a || a->actId_ < 0 || a->actId_ >= ACT_MAX) continue;
        // Each character has its own block of BASEACT_SEB_NUM animations: character 2's acts lie
        // two blocks above the base numbers.
        a->seb_ = ACT_BASESEB[static_cast<size_t>(a->actId_)] + BASEACT_SEB_NUM * a->charaId_;
    }
}

// Null without a match, or while the other place in bp_ is empty, so callers have to test the
// result.
const TournamentPlayer* TournamentPlayer::Opponent() const {
    if (match_ == nullptr) return nullptr;
    const auto& other = match_->bp_[id_ == 0 ? 1 : 0];
    return other.get();
}

// --- Starting an act ---------------------------------------------------------------------------

void TournamentPlayer::SetJumpMotion(int32_t t2, int32_t disY) {
    // h is the number of passes up to the peak. Update adds the acceleration before it moves, and
    // the formulas rely on that order. With t2 20 and disY 45, h is 10, the speed 10 and the
    // acceleration -1: the steps 9, 8, down to 0 add up to 45. Pass 19 is back at 0 and pass 20
    // falls below it, which Update takes as landing.
    const int32_t h = t2 / 2;
    // For t2 of 2 or 3, h is 1 and the divisor would be zero.
    v_.SetY(t2 == 2 || t2 == 3 ? 0.0f : 2.0f * static_cast<float>(disY) / static_cast<float>(h - 1));
    a_.SetY(h < 2 ? 0.0f : -2.0f * static_cast<float>(disY) / static_cast<float>(h * (h - 1)));
}

// With moveDataUpdate false the act and its animation change but the speeds carry on; Update uses
// that to let a fighter fall. Starting an act zeroes actCnt_, on which the timing of moves, hits
// and cancels is based.
void TournamentPlayer::ChangeAct(int32_t act, bool moveDataUpdate) {
    actId_ = act;
    actCnt_ = 0;
    actAttackHitNum_ = 0;
    const ActData& d = ActRow(act);
    const size_t type = TypeIndex(d);
    const float facing = direct_ == GameUtil::DIRECT_LEFT ? -1.0f : 1.0f;
    if (moveDataUpdate) {
        int32_t t = d.moveAnimeTime_;
        if (t >= 1) {
            // An attack covers its distance during its moving part only, and Update stops the
            // slide when that is over. A distance of 30 over a moveTime_ of 10 gives a speed of 3.
            if (d.attackJudge_ == ACTATTACK_ATTACK) t = d.moveTime_;
            v_.SetX(facing * static_cast<float>(d.moveDisX_) / static_cast<float>(t));
            a_.SetX(0.0f);
            if (d.actType_ == ACT_TYPE_YARARE) {
                // The vertical motion is left as it was.
                ChangeAnimeSeb(ANIMESEB_YARARE);
                SetAssistInput(-1);
                return;
            }
            // With moveSpInfo_ 0 the arc is twice as long as the act, so the act holds only the
            // rise and Update hands the fall to ACT_JAMP_UP. Otherwise the whole arc fits in the
            // act.
            SetJumpMotion(d.moveSpInfo_ == 0 ? 2 * t : t, d.moveDisY_);
        } else if (d.actType_ == ACT_TYPE_YARARE_AIR) {
            // The sideways speed comes from the ACT_YARARE_AIR row, whichever act of this type was
            // started, and that row needs at least one entry in animeTime_.
            const ActData& air = ActRow(ACT_YARARE_AIR);
            v_.SetX(facing * static_cast<float>(air.moveDisX_) / static_cast<float>(air.animeTime_.back()));
            a_.SetX(0.0f);
            // A fighter hit in the air stops rising faster.
            if (v_.GetY() > 0) v_.SetY(v_.GetY() * 0.5f);
        } else if (d.actType_ == ACT_TYPE_YARARE_BLOWN) {
            t = d.moveAirTime_;
            v_.SetX(facing * static_cast<float>(d.moveDisX_) / static_cast<float>(t));
            a_.SetX(0.0f);
            SetJumpMotion(t, d.moveDisY_);
        }
    }
    ChangeAnimeSeb(ACT_TYPE_ANIME[type]);
    // The hit types are the last ones in the order, so this one test covers them all: being hit
    // cancels a pending assisted act.
    if (d.actType_ >= ACT_TYPE_YARARE) SetAssistInput(-1);
}

void TournamentPlayer::ChangeAnimeSeb(int32_t animeState) {
    animeState_ = animeState;
    animeStateCnt_ = 0;
}

// --- The fighter's pass --------------------------------------------------------------------------

void TournamentPlayer::Update() {
    // `a` stays the act this pass began with, even when a later step starts another. Starting one
    // zeroes actCnt_, so the old act's time tests further down do not go off for the new act.
    const ActData& a = CurrentAct();
    ++updateCnt_;
    ++actCnt_;
    ++animeStateCnt_;
    UpdatePowerBar();
    Update_AssistGage();
    if (id_ == 0 && match_ != nullptr && match_->state_ == TournamentManager::STATE_FIGHT)
        Update_guardButton(match_->isOnButton_[2] || match_->isOnKeyPad_[2]);

    // The guard pose after a blocked hit.
    if (assist_[ASSISTIDX_GUARD_STATE] == ASSISTGUARD_STATE_GUARD) {
        ++assist_[ASSISTIDX_GUARD_STATECNT];
        // The guard state ends when its time is up or as soon as some other act has replaced the
        // guard.
        if (actId_ != ACT_GUARD || assist_[ASSISTIDX_GUARD_STATECNT] >= ActRow(ACT_GUARD).moveAnimeTime_) {
            ChangeAssistGuardState(ASSISTGUARD_STATE_NONE);
            if (id_ == 0) {
                v_.SetX(0.0f);
                a_.SetX(0.0f);
            }
        }
    }
    // The pending assisted act starts as soon as the current act allows it.
    if (assist_[ASSISTIDX_INPUT_ACTID] != -1) {
        // CurrentAct is read again here because a step above may have changed the act.
        const ActData& pending = ActRow(assist_[ASSISTIDX_INPUT_ACTID]);
        if (IsAbleCancel_Assist(CurrentAct(), pending)) {
            // ActWay picks from a list by way and weight. A list of one leaves it no other choice,
            // but the way passed must still match the act's own, hence the split between guard and
            // attack.
            const std::vector<const ActData*> only{&pending};
            ActWay(pending.actId_ == ACT_GUARD ? ACTWAY_GUARD : ACTWAY_ATTACK, only);
            if (assist_[ASSISTIDX_INPUT_TOUCHID] != TournamentManager::TOUCHID_BUTTON02)
                SetAssistGageTouch(assist_[ASSISTIDX_INPUT_TOUCHID]);
            SetAssistInput(-1);
        }
    }
    if (++assist_[ASSISTIDX_COMBO_CNT] > ASSISTCOMBO_TIME - 1) ResetComboData();
    // The second test runs only while something is shown, so the counter stands still otherwise.
    // The hit counter below works the same way.
    if (assist_[ASSISTIDX_FUKIDASHIID] != -1 && ++assist_[ASSISTIDX_FUKIDASHICNT] > ASSIST_TIME - 1) {
        assist_[ASSISTIDX_FUKIDASHIID] = -1;
        assist_[ASSISTIDX_FUKIDASHICNT] = 0;
    }
    if (hit_[0] == HITSTATE_EFF && ++hit_[1] >= HITDATA_TIME) {
        hit_[0] = HITSTATE_NONE;
        hit_[1] = 0;
    }

    // An attack of kind 1 stops sliding once its moving part is over.
    if (a.attackJudge_ == ACTATTACK_ATTACK && actCnt_ >= a.moveTime_) {
        v_.SetX(0.0f);
        a_.SetX(0.0f);
    }
    // Speed first, then position: SetJumpMotion's peak and landing are worked out for this order.
    v_.SetX(v_.GetX() + a_.GetX());
    pos_.SetX(pos_.GetX() + v_.GetX());
    v_.SetY(v_.GetY() + a_.GetY());
    pos_.SetY(pos_.GetY() + v_.GetY());

    // Only a height below 0 is a landing. A fighter standing at exactly 0 must not pass, or its
    // act would restart on every pass.
    if (pos_.GetY() < 0) {
        pos_.SetY(0.0f);
        ChangeAct(ACT_TATI, true);
        SetAssistInput(-1);
    }
    // A jump ends only by landing.
    if (actCnt_ >= a.moveAnimeTime_ && a.moveAnimeTime_ != TIME_INFINITE &&
        a.actType_ != ACT_TYPE_MOVE_JAMP) {
        if (a.actType_ == ACT_TYPE_BASE || a.moveSpInfo_ != 0 || pos_.GetY() <= 0) {
            // An act that rose nothing ends standing: falling from the ground would never land.
            ChangeAct(ACT_TATI, true);
        } else {
            // The act ended in the air. The sideways speed is dropped, but false keeps the
            // vertical motion, so the fighter falls on from where it is until the landing test
            // above catches it.
            v_.SetX(0.0f);
            a_.SetX(0.0f);
            ChangeAct(ACT_JAMP_UP, false);
        }
    }
}

// After a hit the meter holds the old value, then slides evenly to the new one, then stays there.
// From 600 to 400 it shows 500 halfway through the slide.
void TournamentPlayer::UpdatePowerBar() {
    const int32_t now = powerP_[POWERP_NOW], old = powerP_[POWERP_OLD], cnt = powerP_[POWERP_CNT];
    if (cnt < POWERBAR_TIME[0]) {
        powerP_[POWERP_METER] = old;
    } else if (cnt > POWERBAR_TIME[1]) {
        powerP_[POWERP_METER] = now;
    } else {
        // Widened because the difference times the count may not fit in 32 bits.
        const int64_t slide =
            (int64_t{now} - old) * (cnt - POWERBAR_TIME[0]) / (POWERBAR_TIME[1] - POWERBAR_TIME[0]);
        powerP_[POWERP_METER] = static_cast<int32_t>(old + slide);
    }
    // Stops at the top value; wrapping to a negative count would make the meter jump back to the
    // old power.
    if (powerP_[POWERP_CNT] < INT32_MAX) ++powerP_[POWERP_CNT];
    if (powerP_[POWERP_EFFRED_CNT] > 0) --powerP_[POWERP_EFFRED_CNT];
    if (powerP_[POWERP_EFFICON_CNT] > 0) --powerP_[POWERP_EFFICON_CNT];
}

// --- The computer decision -------------------------------------------------------------------------

void TournamentPlayer::DecideAct() {
    const ActData& n = CurrentAct();
    // Fighter 0 is left to the player's assist here, and its countdown does not run meanwhile.
    if (id_ == 0 && (IsAssistStateGage0() || assist_[ASSISTIDX_INPUT_ACTID] != -1)) return;
    if (TournamentManager::operationMode == TournamentManager::OPERATIONMODE_INPUT ||
        TournamentManager::operationMode == TournamentManager::OPERATIONMODE_10KEY) {
        if (id_ == 0) --decideActCnt_;
        return;
    }
    // The next wait is set before the choice, so a decision that finds no act still waits its
    // turn. Intervals of 0 and 1 both decide again on the next pass; 2 decides on every second
    // one.
    if (--decideActCnt_ > 0) return;
    decideActCnt_ = GetDecideInterval();

    actList.clear();
    for (int32_t act = 0; act < ACT_MAX; ++act) {
        // ActRow throws on a gap, so a character needs a row for every act from 0 to ACT_MAX - 1.
        const ActData& next = ActRow(act);
        if (IsAbleCancel(n, next)) actList.push_back(&next);
    }
    if (actList.empty()) return;

    int32_t reach = 0;
    for (int32_t act : {ACT_ATTACK1, ACT_ATTACK2, ACT_ATTACK3}) {
        const ActData& row = ActRow(act);
        const AttackData& atk = AttackOf(row);
        reach += atk.atk_range_[AttackData::RANGE_OX] + atk.atk_range_[AttackData::RANGE_W] + row.moveDisX_;
    }
    // The three attacks' reaches, each with its own forward travel, are averaged: 60, 75 and 90
    // give 75, and an opponent beyond that is far.
    const bool far = battleLen_ > static_cast<float>(reach / 3);
    int32_t first = ACTWAY_M_FRONT;
    if (far) {
        // The weights belong to `ways` below by position: approach or attack, guard, stop, back
        // off. Close in, fighter 1 leans to attacking (65), while fighter 0 on its own leans to
        // backing off (30 against 13).
        decideActAry = {50, 15, 10, 10};
    } else if (id_ == 1) {
        first = ACTWAY_ATTACK;
        decideActAry = {65, 20, 10, 30};
    } else {
        first = ACTWAY_ATTACK;
        decideActAry = {13, 4, 10, 30};
    }
    const std::array<int32_t, 4> ways{first, ACTWAY_GUARD, ACTWAY_STOP, ACTWAY_M_BACK};
    const int32_t pick = GameUtil::GetAryRateIndex2({decideActAry.begin(), decideActAry.end()});
    ActWay(ways[static_cast<size_t>(pick)], actList);
}

// Draws the wait between two decisions, so a shorter one makes a busier fighter. Only fighter 1's
// bounds depend on the stored wins and losses; without a match both count as 0.
int32_t TournamentPlayer::GetDecideInterval() {
    int32_t upper = DECIDE_INTERVAL_MIN[0], lower = DECIDE_INTERVAL_MIN[1];
    if (id_ != 0) {
        const UserData* store = match_ != nullptr ? &match_->Store() : nullptr;
        const int32_t wins = store ? store->tmTotalData_[UserData::TTD_NUM_VICTORY] : 0;
        const int32_t losses = store ? store->tmTotalData_[UserData::TTD_NUM_LOSE_CONTINUE] : 0;
        if (wins > 2 || isDebugMode) {
            const TMData* tm = match_ != nullptr ? &match_->Tournament() : nullptr;
            const int32_t bossLv = tm != nullptr && !tm->ntmLv_.empty() ? tm->ntmLv_[0] : 0;
            if (bossLv >= 700 || losses < 2) {
                upper = DECIDE_INTERVAL_MIN_CPU[0];
                lower = DECIDE_INTERVAL_MIN_CPU[1];
            } else if (losses <= 5) {
                // Eases off as losses grow: 2 losses give 1 to 6, 3 give 1 to 7, 4 give 1 to 8 and
                // 5 give 2 to 10.
                upper = 6 + 4 * (losses - 2) / 3;
                lower = 1 + (losses - 2) / 3;
            } else {
                upper = DECIDE_INTERVAL_MIN_CPU_LOSE[0];
                lower = DECIDE_INTERVAL_MIN_CPU_LOSE[1];
            }
        } else if (wins < 0) {
            upper = DECIDE_INTERVAL_MIN_CPU_START[0];
            lower = DECIDE_INTERVAL_MIN_CPU_START[1];
        } else {
            // Tightens over the first wins: none gives 3 to 12, one gives 2 to 9 and two give 1 to
            // 6.
            upper = 12 - 6 * wins / 2;
            lower = 3 - 2 * wins / 2;
        }
    }
    upper = ScaleBound(upper, playerAbilityEva_);
    lower = ScaleBound(lower, playerAbilityEva_);
    if (upper == 0 && lower == 0) return 0;
    // Both bounds count, so 1 to 6 spans six values. A span below 1 falls back to the lower bound.
    const int32_t span = upper - lower + 1;
    const int32_t r = lower + (span >= 1 ? GameUtil::Random(span) : 0);
    return r < 0 ? 0 : r;
}

// `list` must not be actWayList itself, which is emptied first.
void TournamentPlayer::ActWay(int32_t way, const std::vector<const ActData*>& list) {
    actWayList.clear();
    int64_t sum = 0;
    for (const ActData* act : list) {
        if (act->actWay_ != way) continue;
        actWayList.push_back(act);
        sum += std::max(0, act->actSelectValue_);
    }
    // Acts that all weigh nothing give no pick: the fighter waits for its next decision.
    if (actWayList.empty() || sum <= 0 || sum > INT32_MAX) return;
    // Each act owns a stretch of the sum as long as its weight. With weights 30, 0 and 20, a draw
    // of 35 passes the first, leaves 5, skips the second and picks the third.
    int32_t r = GameUtil::Random(static_cast<int32_t>(sum));
    const ActData* pick = actWayList.back();
    for (const ActData* act : actWayList) {
        const int32_t w = std::max(0, act->actSelectValue_);
        if (r < w) {
            pick = act;
            break;
        }
        r -= w;
    }
    // The act already running is left to run on; starting it again would set its count and motion
    // back.
    if (pick->actId_ == actId_) return;
    ChangeAct(pick->actId_, true);
    SetAssistFukidashi(*pick);
    if (pick->actType_ == ACT_TYPE_MOVE_JAMP || pick->moveDisY_ > 10) {
        const TournamentPlayer* other = Opponent();
        const bool left = other != nullptr && pos_.GetX() < other->pos_.GetX();
        const int32_t baseY = match_ != nullptr ? match_->GetBaseDrawY() : 0;
        MatchWorld& world = MatchWorld::Current();
        // The effect appears 45% of the fighter's width behind it, on the side away from the
        // opponent: 45 pixels for a width of 100.
        const int32_t x = static_cast<int32_t>(pos_.GetX()) + Chara().width_ * (left ? -45 : 45) / 100 -
                          TournamentManager::bgCameraPos[0] + 30;
        world.AddEffectAnime(40, x, baseY + 88 + (world.GameHeight() - 240) / 2, 0, left ? 0 : 1);
    }
}

bool TournamentPlayer::IsAbleCancel(const ActData& now, const ActData& next) const {
    if (!ACT_ABLE_DATA[TypeIndex(now)][TypeIndex(next)]) return false;
    if (now.actType_ == ACT_TYPE_ATTACK_GROUND1 || now.actType_ == ACT_TYPE_ATTACK_GROUND2) {
        const AttackData& atk = AttackOf(now);
        // A ground attack can be followed up only after its striking time and only if it hit. With
        // a start of 4 and a duration of 3 that is from count 7.
        if (actCnt_ < atk.atk_start_ + atk.atk_continue_ || actAttackHitNum_ < 1) return false;
    } else if (now.actType_ == ACT_TYPE_MOVE_JAMP) {
        if (!isAbleAirCancel(now)) return false;
    }
    return stamina_ >= now.staminaSub_;
}

bool TournamentPlayer::isAbleAirCancel(const ActData& now) const {
    if (now.actType_ != ACT_TYPE_MOVE_JAMP) return true;
    const int32_t t = now.moveAnimeTime_;
    // The middle of the jump: for a time of 20, counts 6 to 15.
    return t * 3 / 10 <= actCnt_ && actCnt_ < t * 8 / 10;
}

// --- Hits ------------------------------------------------------------------------------------

bool TournamentPlayer::IsAttackCollision() const {
    const ActData& act = CurrentAct();
    // This has to come before AttackOf, which throws for an act that names no attack.
    if (act.attackJudge_ == ACTATTACK_NONE) return false;
    const AttackData& atk = AttackOf(act);
    if (actAttackHitNum_ >= atk.atk_atkNum_ || actCnt_ < atk.atk_start_) return false;
    // A duration of -1 keeps the attack live until the act ends. Otherwise both ends count: a
    // start of 4 and a duration of 3 strike on counts 4 to 7, as long as hits are left.
    return atk.atk_continue_ == -1 || actCnt_ <= atk.atk_start_ + atk.atk_continue_;
}

void TournamentPlayer::ChangeActAtkGuard(int32_t enemyActId) {
    // Set by hand and not through ChangeAct, because the slide's speed comes from the guard-slide
    // row and not from the guard act's own.
    actId_ = ACT_GUARD;
    actCnt_ = 0;
    actAttackHitNum_ = 0;
    const ActData* slide = ActData::actData_atkGuardMoveData;
    if (slide == nullptr || slide->moveAnimeTime_ < 1)
        throw tfw::InvalidOperationException(tfw::String(u"battleData.txt: no guard-slide row (flag 4)"));
    const float facing = direct_ == GameUtil::DIRECT_LEFT ? -1.0f : 1.0f;
    // A third of the row's distance is spread over its time: 30 over 10 passes gives a speed of 1.
    v_.SetX(facing * static_cast<float>(slide->moveDisX_) / 3.0f / static_cast<float>(slide->moveAnimeTime_));
    a_.SetX(0.0f);
    ChangeAnimeSeb(ANIMESEB_GUARD);
    ChangeAssistGuardState(ASSISTGUARD_STATE_GUARD);
    assist_[ASSISTIDX_GUARD_ACTID] = enemyActId;
}

void TournamentPlayer::AddDamage(int32_t damage) {
    // Starts from the meter as shown, not from the real power, so a second hit during a slide does
    // not make the bar jump. With the meter at 500 on its way to 400, 100 more damage slides from
    // 500 to 300.
    powerP_[POWERP_OLD] = powerP_[POWERP_METER];
    // The power is not held at 0 and can go negative; BarWidth draws that as an empty bar.
    powerP_[POWERP_NOW] = SatAdd(powerP_[POWERP_NOW], -int64_t{damage});
    powerP_[POWERP_CNT] = 0;
    powerP_[POWERP_EFFRED_CNT] = 0;
    powerP_[POWERP_EFFICON_CNT] = POWEREFF_TIME_ICON;
}

void TournamentPlayer::ResetComboData() {
    assist_[ASSISTIDX_COMBO_NUM] = 0;
    assist_[ASSISTIDX_COMBO_CNT] = 0;
}

int32_t TournamentPlayer::GetHitEffIndex() const {
    // Index 2 is kept for a special with an aura; a plain special shares index 1 with ACT_ATTACK3.
    if (actId_ == ACT_ATTACK_SPCIAL) return IsAura() ? 2 : 1;
    return actId_ == ACT_ATTACK3 ? 1 : 0;
}

bool TournamentPlayer::IsAura() const {
    if (match_ == nullptr) return false;
    // In a tournament with this flag the opponent has its aura throughout, whatever its fire
    // points say.
    if (id_ == 1 && match_->Tournament().Check(TMData::FLAG_BACKBOSS)) return true;
    return match_->firePoint_.at(static_cast<size_t>(id_))[TournamentManager::FIREPOINT_STATE] ==
           TournamentManager::FIREPOINTSTATE_AURA;
}

}  // namespace game
