// The three match buttons (a touch on one, or the left, select and right keys), the assisted act
// a button asks for, the player's taps while the gauge is empty, and the debug tools' key control.

#include "gamedata/ActData.h"
#include "gamedata/GameUtil.h"
#include "tournament/MatchWorld.h"
#include "tournament/TournamentManager.h"

namespace game {

namespace {
using P = TournamentPlayer;
}

// Ignores a button outside 0 to 2. A hold lasts until it is released here or Init clears it,
// unlike isOnKeyPad_, which is rebuilt every pass.
void TournamentManager::SetButtonHold(int32_t button, bool held) {
    if (button >= 0 && button < static_cast<int32_t>(isOnButton_.size()))
        isOnButton_[static_cast<size_t>(button)] = held;
}

void TournamentManager::Update_button() {
    MatchWorld& world = MatchWorld::Current();
    TournamentPlayer& p0 = Player(0);
    isOnKeyPad_ = {};
    // A touch on a button also clicks the select key, so a touch always gets here.
    if (world.KeyState(KEY_SELECT) || world.KeyState(KEY_LEFT) || world.KeyState(KEY_RIGHT)) {
        int32_t button = 0;
        bool isNew = true;
        // A touch takes precedence over the keys and leaves isOnKeyPad_ clear. Among the keys,
        // left wins over select and select over right, so one pass yields one button.
        if (buttonTouchIndex != 0) {
            button = buttonTouchIndex;
        } else {
            size_t pad = 0;
            if (world.KeyState(KEY_LEFT)) {
                button = TOUCHID_BUTTON00;
                pad = 0;
            } else if (world.KeyState(KEY_SELECT)) {
                button = TOUCHID_BUTTON01;
                pad = 1;
            } else {
                button = TOUCHID_BUTTON02;
                pad = 2;
            }
            isOnKeyPad_[pad] = true;
            isNew =
                !((world.KeyState(KEY_LEFT) || world.KeyState(KEY_RIGHT)) && button == old_buttonTouchIndex);
        }
        // The range test drops touch values that are not match buttons, and a press outside the
        // fight is lost rather than kept for later.
        if (button >= TOUCHID_BUTTON00 && button <= TOUCHID_BUTTON02 && state_ == STATE_FIGHT) {
            if (isNew && !p0.IsAssistStateGage0()) world.AddButtonEffect(button - TOUCHID_BUTTON00);
            Proc_touchButton(button);
        }
    }
    old_buttonTouchIndex = buttonTouchIndex;
    // The touch is consumed here, so it has to be set again before the next pass to count again.
    buttonTouchIndex = 0;
    // Tapping while the gauge is locked empty cheers the fighter on and shortens the lock.
    if (world.KeyRepeat(KEY_SELECT) && p0.IsAssistStateGage0() && state_ == STATE_FIGHT) {
        ++p0.assist_[P::ASSISTIDX_GAGE0_TOUCHNUM];
        ++p0.assist_[P::ASSISTIDX_GAGE_STATECNT];
        // SetPlayerFukidashi drops this while a shout shows, so fast tapping does not keep
        // changing the text.
        SetPlayerFukidashi(1, GameUtil::Random(static_cast<int32_t>(PARAMFUKIDASHI_STR[1].size())));
    }
}

void TournamentManager::Proc_touchButton(int32_t touchId) {
    // The guard is held, not queued (TournamentPlayer::Update_guardButton).
    if (touchId == TOUCHID_BUTTON02) return;
    TournamentPlayer& p0 = Player(0);
    // There is one slot for a pending act and -1 marks it free, so a press is ignored while an
    // earlier one still waits.
    if (p0.IsAssistStateGage0() || p0.assist_[P::ASSISTIDX_INPUT_ACTID] != -1) return;
    const ActData* a = p0.GetAssistActionData(touchId);
    if (a == nullptr) return;
    // Must follow the lookup, which needs the button really pressed. From here on the jump attack
    // is recorded under the first button.
    if (touchId == TOUCHID_BUTTON01 && a->actId_ == P::ACT_JAMP_ATTACK) touchId = TOUCHID_BUTTON00;
    p0.SetAssistInput(a->actId_);
    p0.assist_[P::ASSISTIDX_INPUT_TOUCHID] = touchId;
    switch (a->actId_) {
        case P::ACT_ATTACK1:
            SetPlayerFukidashi(0, PARAMFUKIDASHIID_00_ATK1);
            break;
        case P::ACT_ATTACK2:
            SetPlayerFukidashi(0, PARAMFUKIDASHIID_01_ATK2);
            break;
        case P::ACT_ATTACK3:
        case P::ACT_JAMP_ATTACK:
            SetPlayerFukidashi(0, PARAMFUKIDASHIID_02_ATK3);
            break;
        case P::ACT_ATTACK_SPCIAL:
            SetPlayerFukidashi(0, PARAMFUKIDASHIID_03_ATK_SP);
            break;
        case P::ACT_GUARD:
            SetPlayerFukidashi(0, PARAMFUKIDASHIID_04_GUARD);
            break;
        default:
            // Group -1 passes the check in SetPlayerFukidashi and removes whatever shout is
            // showing.
            SetPlayerFukidashi(-1, -1);
            break;
    }
}

void TournamentManager::Update_keyControl() {
    MatchWorld& world = MatchWorld::Current();
    TournamentPlayer& p0 = Player(0);
    // An act is allowed when its own row carries the YARARE flag, or when the current act can be
    // cancelled into it. The current act is read anew on each call.
    auto allowed = [&](int32_t act) {
        const ActData& next = p0.ActRow(act);
        return next.Check(ActData::FLAG_YARARE) || p0.IsAbleCancel(p0.CurrentAct(), next);
    };
    if (operationMode == OPERATIONMODE_INPUT) {
        // Keys 7 to 9 skip the allowed test and force their act. Keys 1 to 3 are then judged
        // against the act that results.
        if (world.KeyRepeat(KEY_7)) p0.ChangeAct(P::ACT_YARARE_BLOWN3, true);
        if (world.KeyRepeat(KEY_8)) p0.ChangeAct(P::ACT_JAMP_UP, true);
        if (world.KeyRepeat(KEY_9)) p0.ChangeAct(P::ACT_JAMP_FRONT, true);
        const std::array<int32_t, 3> keys{KEY_1, KEY_2, KEY_3};
        for (size_t i = 0; i < keys.size(); ++i) {
            // A refused key does not block the next: with 1 and 3 held and act 6 refused, key 3
            // can still start act 5.
            if (world.KeyRepeat(keys[i]) && allowed(ACTKEY[i])) {
                p0.ChangeAct(ACTKEY[i], true);
                break;
            }
        }
    } else if (operationMode == OPERATIONMODE_10KEY) {
        const bool jumping = p0.CurrentAct().actType_ == P::ACT_TYPE_MOVE_JAMP;
        for (int32_t k = 0; k < 10; ++k) {
            // Shifting KEY_0 gives the digit's bit: k = 7 gives 128, which is KEY_7.
            if (!world.KeyPressed(KEY_0 << k)) continue;
            int32_t act = ACTKEY_10KEY[static_cast<size_t>(k)];
            // In a jump these four keys all become the jump attack in place of their table acts
            // 11, 6, 7 and 8.
            if (jumping && (k == 5 || k == 7 || k == 8 || k == 9)) act = P::ACT_JAMP_ATTACK;
            if (allowed(act)) {
                p0.ChangeAct(act, true);
                // One act per pass, with the lowest allowed digit winning.
                break;
            }
        }
    }
}

}  // namespace game
