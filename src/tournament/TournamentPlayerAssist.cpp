// The store fighter's assists: the act a match button asks for, the gauge that pays for it, the
// held guard and the fighter's balloons.

#include <algorithm>

#include "gamedata/ActChara.h"
#include "gamedata/ActData.h"
#include "gamedata/AttackData.h"
#include "gamedata/GameUtil.h"
#include "tournament/TournamentManager.h"
#include "tournament/TournamentPlayer.h"

namespace game {

// Looks only at the current act to name the act a button asks for. Whether the switch is allowed
// at this moment (type table, attack timing, height) is tested apart from this, in
// IsAbleCancel_Assist.
const ActData* TournamentPlayer::GetAssistActionData(int32_t button) const {
    const int32_t cur = actId_;
    const bool idle = cur == ACT_TATI || cur == ACT_STEP_FRONT || cur == ACT_STEP_BACK;
    // A jump outside its cancel window counts as neither idle nor air, so both attack buttons then
    // give null.
    const bool air = (cur == ACT_JAMP_UP || cur == ACT_JAMP_FRONT || cur == ACT_JAMP_BACK) &&
                     isAbleAirCancel(CurrentAct());
    int32_t act = -1;
    switch (button) {
        case TournamentManager::TOUCHID_BUTTON02:
            if (cur == ACT_GUARD || idle) act = ACT_GUARD;
            break;
        case TournamentManager::TOUCHID_BUTTON01: {
            // Without aura or the character's flag the special is reached through attack 3: from
            // attack 1 this button gives attack 3, and from attack 3 it gives the special.
            const int32_t c = IsAura() || cur == ACT_ATTACK3 || Chara().Check(ActChara::FLAG_ATK02_TO_SP)
                                  ? ACT_ATTACK_SPCIAL
                                  : ACT_ATTACK3;
            if (cur == ACT_GUARD || idle) {
                act = c;
            } else if (air) {
                act = ACT_JAMP_ATTACK;
            } else if (cur == ACT_ATTACK1 || cur == ACT_ATTACK2 || cur == ACT_ATTACK3) {
                act = c;
            }
            break;
        }
        // Repeated taps climb the chain attack 1, 2, 3. Attack 3 has no follow-up on this button
        // and gives null.
        case TournamentManager::TOUCHID_BUTTON00:
            if (cur == ACT_GUARD || idle) {
                act = ACT_ATTACK1;
            } else if (air) {
                act = ACT_JAMP_ATTACK;
            } else if (cur == ACT_ATTACK1) {
                act = ACT_ATTACK2;
            } else if (cur == ACT_ATTACK2) {
                act = ACT_ATTACK3;
            }
            break;
        default:
            break;
    }
    return act < 0 ? nullptr : &ActRow(act);
}

bool TournamentPlayer::IsAbleCancel_Assist(const ActData& now, const ActData& next) const {
    // The types index the table below, so a row with a type outside 0 to 11 has to be refused
    // first.
    if (now.actType_ < 0 || now.actType_ >= ACT_TYPE_MAX || next.actType_ < 0 ||
        next.actType_ >= ACT_TYPE_MAX)
        return false;
    if (!ACT_ABLE_DATA_ASSIST[static_cast<size_t>(now.actType_)][static_cast<size_t>(next.actType_)])
        return false;
    if (now.actType_ == ACT_TYPE_ATTACK_GROUND1 || now.actType_ == ACT_TYPE_ATTACK_GROUND2) {
        const AttackData& atk = AttackOf(now);
        // Ground attacks 1 and 2 can be cut short only after 6/10 of their active time, rounded
        // down. With a start of 4 and a length of 5 the limit is 4 + 30 / 10 = 7, so count 6 is
        // refused and 7 passes.
        if (actCnt_ < atk.atk_start_ + atk.atk_continue_ * 6 / 10) return false;
    } else if (now.actType_ == ACT_TYPE_MOVE_JAMP) {
        if (!isAbleAirCancel(now)) return false;
    }
    if (stamina_ < now.staminaSub_) return false;
    // In the air only the jump attack among the attacks and the guard.
    const bool groundOnly =
        next.actId_ >= ACT_ATTACK1 && next.actId_ <= ACT_GUARD && next.actId_ != ACT_JAMP_ATTACK;
    return pos_.GetY() == 0 || !groundOnly;
}

// Runs the gauge's state machine by one pass. The count rises before it is tested, so a state
// entered with count 0 ends on its 20th (wait) or 60th (locked) call, and the refill starts on the
// call after that.
void TournamentPlayer::Update_AssistGage() {
    ++assist_[ASSISTIDX_GAGE_STATECNT];
    const int32_t cnt = assist_[ASSISTIDX_GAGE_STATECNT];
    switch (assist_[ASSISTIDX_GAGE_STATE]) {
        case ASSISTGAGE_STATE_RECOVER:
            // At 7 a pass an empty gauge is full after 43 passes: 42 give 294, and the next is cut
            // from 301 to 300.
            assist_[ASSISTIDX_GAGE_POWER] =
                std::clamp(assist_[ASSISTIDX_GAGE_POWER] + ASSISTGAGE_RECOVER, 0, ASSISTGAGE_POWERMAX);
            break;
        case ASSISTGAGE_STATE_WAIT:
            if (cnt >= ASSISTGAGETIME_WAIT) ChangeAssistGageState(ASSISTGAGE_STATE_RECOVER);
            break;
        case ASSISTGAGE_STATE_GAGE0:
            if (cnt >= ASSISTGAGETIME_GAGE0) ChangeAssistGageState(ASSISTGAGE_STATE_RECOVER);
            break;
        default:
            break;
    }
}

// Takes the price and restarts the wait, so steady use holds off the refill. Paying while the
// gauge is locked would start the 60 passes again, which is why Update_guardButton tests the lock
// first.
void TournamentPlayer::SetAssistGageTouch(int32_t touchId) {
    int32_t cost = ASSISTGUARD_COST;
    if (touchId != TournamentManager::TOUCHID_BUTTON02) {
        const auto& units = Chara().costParsent_;
        const size_t unit = touchId == TournamentManager::TOUCHID_BUTTON00 ? 0 : 1;
        // The 3 is one hundredth of the full 300, so a unit of 20 costs 60.
        cost = 3 * units.at(unit);
    }
    int32_t& gauge = assist_[ASSISTIDX_GAGE_POWER];
    // A price above what is left is still accepted: 10 left and a cost of 60 gives 0, and the
    // gauge locks.
    gauge = std::max(0, gauge - cost);
    ChangeAssistGageState(gauge > 0 ? ASSISTGAGE_STATE_WAIT : ASSISTGAGE_STATE_GAGE0);
}

void TournamentPlayer::ChangeAssistGageState(int32_t state) {
    assist_[ASSISTIDX_GAGE_STATE] = state;
    assist_[ASSISTIDX_GAGE_STATECNT] = 0;
    // Taps are counted per lock, so the number is cleared on entering the lock and kept through
    // the other states.
    if (state == ASSISTGAGE_STATE_GAGE0) assist_[ASSISTIDX_GAGE0_TOUCHNUM] = 0;
}

bool TournamentPlayer::IsAssistStateGage0() const {
    // Both tests are needed: when the lock ends the gauge is still 0 for a moment, but its state
    // is already the refill.
    return assist_[ASSISTIDX_GAGE_POWER] == 0 && assist_[ASSISTIDX_GAGE_STATE] == ASSISTGAGE_STATE_GAGE0;
}

// Meant to be called every pass with the button's present state, as each call that leaves the
// fighter guarding pays once. At 2 a call a full gauge lasts 150 calls, then locks.
void TournamentPlayer::Update_guardButton(bool isButtonOn) {
    if (IsAssistStateGage0()) return;
    if (assist_[ASSISTIDX_GUARD_STATE] == ASSISTGUARD_STATE_GUARD) {
        // The guard pose after a blocked hit is held.
        actCnt_ = std::min(actCnt_, 5);
        return;
    }
    if (!isButtonOn) return;
    if (actId_ == ACT_GUARD) {
        // Rewinding the count keeps the guard act from running out while the button is down.
        actCnt_ = 0;
    } else {
        const ActData& guard = ActRow(ACT_GUARD);
        if (IsAbleCancel_Assist(CurrentAct(), guard)) ActWay(ACTWAY_GUARD, {&guard});
    }
    // ActWay may pick nothing, so the act is read again and only a guard that really stands is
    // paid for.
    if (actId_ == ACT_GUARD) SetAssistGageTouch(TournamentManager::TOUCHID_BUTTON02);
}

void TournamentPlayer::ChangeAssistGuardState(int32_t guardState) {
    assist_[ASSISTIDX_GUARD_STATE] = guardState;
    assist_[ASSISTIDX_GUARD_STATECNT] = 0;
}

void TournamentPlayer::SetAssistFukidashi(const ActData& act) {
    int32_t index = -1;
    switch (act.actId_) {
        case ACT_ATTACK1:
            index = ASSIST_STRID_ATK1;
            break;
        case ACT_ATTACK2:
            index = ASSIST_STRID_ATK2;
            break;
        case ACT_ATTACK3:
            index = ASSIST_STRID_ATK3;
            break;
        case ACT_ATTACK_SPCIAL:
            index = ASSIST_STRID_ATKSP;
            break;
        case ACT_GUARD:
            index = ASSIST_STRID_GUARD;
            break;
        // Other acts leave here and keep the balloon already shown, so the table is never indexed
        // with -1.
        default:
            return;
    }
    if (GameUtil::Random(100) < ASSIST_FUKIDASHI_RATE[static_cast<size_t>(index)]) SetAssistFukidashi(index);
}

void TournamentPlayer::SetAssistFukidashi(int32_t index) {
    assist_[ASSISTIDX_FUKIDASHIID] = index;
    // Starts the new balloon's time from zero, even when it replaces one still showing.
    assist_[ASSISTIDX_FUKIDASHICNT] = 0;
}

}  // namespace game
