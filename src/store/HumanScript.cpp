// The command script: a queue of int entries worked off once per pass, each command finishing
// at once or running over passes; the first command that has not finished ends the pass.

#include <array>
#include <exception>

#include "gamedata/GameUtil.h"
#include "store/GameMachineTables.h"
#include "store/Group.h"
#include "store/Human.h"
#include "store/HumanMachine.h"
#include "store/HumanWorld.h"
#include "store/UserData.h"
#include "world/Camera.h"
#include "world/Map.h"

namespace game {

namespace {
/// The prize box opening.
constexpr int32_t kSeItemOpen = 21;
}  // namespace

// The counter goes up even if the script is already empty. Script and RunScript compare it before
// and after a handler to learn whether the running entry is still theirs to remove.
void Human::ClearScript() {
    if (!script_.empty()) insertScriptIndex_ = -1;
    script_.clear();
    ++scriptClears_;
}

// Appends while insertScriptIndex_ is -1 or past the end. Otherwise it inserts there and moves the
// index on, so that a series keeps its order: with index 0 and X waiting, adding A and then B
// gives A, B, X.
void Human::AddCommand(Script_t entry) {
    if (insertScriptIndex_ == -1 || insertScriptIndex_ > static_cast<int32_t>(script_.size())) {
        script_.push_back(std::move(entry));
    } else {
        script_.insert(script_.begin() + insertScriptIndex_, std::move(entry));
        ++insertScriptIndex_;
    }
}

// The three entries are only queued here. FLG_ANIME goes off when the script reaches the first one
// and comes back on after the wait has run out, so their order must stay as it is.
void Human::AddCommandWaitStop(int32_t n) {
    AddCommandFlagOff(FLG_ANIME);
    AddCommandWait(n, true);
    AddCommandFlagOn(FLG_ANIME);
}

// Returns true only if RunScript reaches SCR_RETURN_TOWN; a script that is empty, waiting or
// worked off gives false.
bool Human::Script() {
    if (script_.empty()) return false;
    // A queuer's or player's command, which most passes of those standing end in, runs here
    // without the command loop's frame; it finishes as the loop's case would.
    if (const Script_t& front = script_.front();
        front.size() == 1 && (front[0] == SCR_LINEUP || front[0] == SCR_NEW_GAMEPLAY)) {
        const uint64_t clears = scriptClears_;
        bool done = false;
        try {
            done = front[0] == SCR_LINEUP ? Proc_lineUp() : Proc_gamePlay2();
        } catch (...) {
            // Without this reset an insert position left by the failed handler would misplace the
            // next AddCommand.
            insertScriptIndex_ = -1;
            throw;
        }
        insertScriptIndex_ = -1;
        if (!done) return false;
        // If the handler cleared the script and queued a wait, the front is now that wait and must
        // stay. The changed counter shows this.
        if (clears == scriptClears_ && !script_.empty()) script_.erase(script_.begin());
    }
    return RunScript();
}

// Works off entries from the front until one sets `next` to false or none are left, so several
// instant commands can finish in one pass. An entry that has not finished stays at the front and
// is started again in the next pass.
bool Human::RunScript() {
    if (script_.empty()) return false;
    try {
        while (!script_.empty()) {
            // The entry's words are copied out (no command reads past its fourth), since a
            // handler may pop or clear it; a copy of the vector would allocate every pass.
            std::array<int32_t, 4> head{};
            const Script_t& front = script_.front();
            // Words an entry does not have read as 0, so a command queued with fewer arguments
            // gets zeros.
            const size_t words = front.size() < head.size() ? front.size() : head.size();
            // Unrolled: most entries that run over passes are a single word.
            switch (words) {
                case 4: head[3] = front[3]; [[fallthrough]];
                case 3: head[2] = front[2]; [[fallthrough]];
                case 2: head[1] = front[1]; [[fallthrough]];
                case 1: head[0] = front[0]; break;
                default: break;
            }
            const int32_t code = head[0];
            auto arg = [&](size_t i) { return i < words ? head[i] : 0; };
            auto pop = [&] { script_.erase(script_.begin()); };
            // A long-running handler may clear and refill the script; its own entry is then gone.
            auto finishIfSame = [&](uint64_t clears) {
                if (clears == scriptClears_ && !script_.empty()) pop();
            };
            bool next = true;
            switch (code) {
                case SCR_MOVE_GOALPOS:
                    // Only X and Z come from the entry; Y of temp_gpos keeps its earlier value.
                    temp_gpos.SetX(static_cast<float>(arg(1)));
                    temp_gpos.SetZ(static_cast<float>(arg(2)));
                    if (Proc_move(temp_gpos, MOVE_SPEEDEVA_FULL)) pop();
                    else next = false;
                    break;
                case SCR_WAIT: {
                    if (arg(2) == 1) flag_ |= FLG_NOTDISP;
                    // The guard avoids overflow when 1 is taken from INT32_MIN; such a wait ends
                    // at once, like any count of 1 or less.
                    const int32_t left = arg(1) > INT32_MIN ? arg(1) - 1 : arg(1);
                    if (left <= 0) {
                        pop();
                    } else {
                        // The remaining count is kept in the entry itself. A wait of 3 ends two
                        // passes, storing 2 and then 1; in the third it is removed and the next
                        // command runs in that same pass.
                        script_.front()[1] = left;
                        next = false;
                    }
                    break;
                }
                case SCR_CHANGE_STATE:
                    // Instant commands are removed before they act. If ChangeState queued or
                    // inserted entries, a later pop could remove one of those instead; the
                    // arguments stay readable because they were copied into `head`.
                    pop();
                    ChangeState(arg(1));
                    break;
                case SCR_CHANGE_SEB:
                    pop();
                    ChangeSeb(arg(1));
                    animeIndex_ = 0;
                    break;
                case SCR_CHANGE_DIRECT:
                    pop();
                    // The counter restarts only on a real change, so a command for the present
                    // facing does not disturb it.
                    if (arg(1) != direct_) {
                        direct_ = arg(1);
                        directCnt_ = 0;
                    }
                    break;
                case SCR_FLAG:
                    pop();
                    // Replaces the whole flag word, while the next two commands touch only the
                    // bits given.
                    flag_ = arg(1);
                    break;
                case SCR_FLAG_ON:
                    pop();
                    flag_ |= arg(1);
                    break;
                case SCR_FLAG_OFF:
                    pop();
                    flag_ &= ~arg(1);
                    break;
                case SCR_GOTENANT:
                    pop();
                    // The entry is already gone, so a false result ends the pass without repeating
                    // the command.
                    next = RunGoTenant(arg(1));
                    break;
                case SCR_CAHRAFUKIDASHI:
                    pop();
                    Regist_charaFukidashi(arg(1), arg(2));
                    break;
                case SCR_CAHRA_EFTUSE:
                    pop();
                    Regist_charaFukidashi(CF_ID_GAMEPLAY_RETURN, 0);
                    break;
                case SCR_TENANTUSE:
                    pop();
                    RunTenantUse();
                    break;
                case SCR_SETPOSY:
                    pop();
                    pos_.SetY(static_cast<float>(arg(1)));
                    break;
                case SCR_FINISHTENANTUSE:
                    pop();
                    Proc_finishGameMachineUse();
                    break;
                case SCR_RETURN_TOWN:
                    pop();
                    // This return skips the reset at the end of the loop, so it is done here.
                    // Entries behind this one stay queued.
                    insertScriptIndex_ = -1;
                    return true;
                case SCR_JAMPGLADVY:
                    pop();
                    RunJump();
                    break;
                case SCR_ITEMOPEN:
                    pop();
                    Camera::ConvertScreenToCamera(screen_pos_, camera_pos);
                    UserData::PlaySeMain(kSeItemOpen, camera_pos);
                    break;
                // These codes have no effect here; they are removed so that the commands behind
                // them can run.
                case SCR_GOOUTTOWN:
                case SCR_GETRANKUPPOINT:
                case SCR_SETPARABOLADATA:
                case SCR_GETNICOVALUE:
                case SCR_BENCH_LOVELOVE:
                    pop();
                    break;
                case SCR_USEOBJ:
                case SCR_BENCH2:
                case SCR_NEW_GAMEPLAY:
                case SCR_LINEUP:
                case SCR_CLERKWORK_WALK:
                case SCR_CLERKWORK_MAINTENANCE:
                case SCR_CLERKWORK_GREETING: {
                    // Taken before the handler runs, so that finishIfSame can tell whether the
                    // script was cleared meanwhile.
                    const uint64_t clears = scriptClears_;
                    bool done = false;
                    switch (code) {
                        case SCR_USEOBJ: done = Proc_useObj(); break;
                        case SCR_BENCH2: done = Proc_bench2(); break;
                        case SCR_NEW_GAMEPLAY: done = Proc_gamePlay2(); break;
                        case SCR_LINEUP: done = Proc_lineUp(); break;
                        case SCR_CLERKWORK_WALK: done = Proc_clerkWorkWalk(); break;
                        case SCR_CLERKWORK_MAINTENANCE: done = Proc_clerkWorkMaintenance(); break;
                        default: done = Proc_clerkWorkGreeting(); break;
                    }
                    if (done) finishIfSame(clears);
                    else next = false;
                    break;
                }
                // The _SUB commands do their step and end the pass each time. This loop does not
                // remove them, so they hold the front until their handler or other code changes
                // the script.
                case SCR_BENCH_SUB: Proc_subBench(); next = false; break;
                case SCR_NEW_GAMEPLAY_SUB: Proc_subGamePlay(); next = false; break;
                case SCR_LINEUP_SUB: Proc_subLineUp(); next = false; break;
                case SCR_MOVE_SUB: Proc_subMove(); next = false; break;
                default:
                    // An unknown code blocks the script until it is cleared.
                    next = false;
                    break;
            }
            // An insert position holds for one command only; the next one starts out appending
            // again.
            insertScriptIndex_ = -1;
            if (!next) return false;
        }
    } catch (...) {
        insertScriptIndex_ = -1;
        throw;
    }
    return false;
}

// False ends the script pass: a destination was set, or the person is a clerk, who gets
// STATE_GOTENANT even without one. True means the person was sent home, and the commands that
// follow may run in the same pass.
bool Human::RunGoTenant(int32_t mode) {
    if (SetGoTenant2(mode) || charaType_ == CHARATYPE_CLERK) {
        state_ = STATE_GOTENANT;
        return false;
    }
    // Tested before the block below sets this flag, so the call that first sets it does not run
    // Proc_moveInStore; a later call does if the flag is still on.
    if ((flag_ & FLG_GOHOME_NOTRETURN) != 0) Proc_moveInStore();
    if ((flag_ & FLG_GOHOME) != 0) {
        flag_ |= FLG_GOHOME_NOTRETURN;
        flag_ &= ~(FLG_ANIME | FLG_MOVESTOP);
    }
    GoHome();
    return true;
}

// Lines up the whole group at the machine in this person's target cell, not just this person. If
// the map, machine or group is missing, nobody is queued, but the coin count has already been
// reset.
void Human::RunTenantUse() {
    continueCoinNum_ = 0;
    Map* map = GetMap();
    if (map == nullptr) return;
    Mapchip* cell = map->GetMapchip(useTenant_[USET_AX], useTenant_[USET_AY]);
    HumanMachine* machine = cell != nullptr ? AsHumanMachine(cell->gameMachine_) : nullptr;
    Group* group = GetGroup();
    if (machine == nullptr || group == nullptr) return;
    for (int32_t i = 0; i < group->SubCount(); ++i) {
        Human* h = group->GetSub(i);
        if (h == nullptr) continue;
        int32_t no = 0;
        while (machine->IsLineNoTaken(no)) no += GameUtil::Random(3) + 1;
        // The number is set before the person joins the line, and each member joins before the
        // search for the next begins. Otherwise two members could end up with the same number.
        h->lineNo_ = no;
        machine->AddLineList(*h);
    }
}

// Splits the jump time in half and picks speed and acceleration so that the speed reaches 0 after
// that half. Time 20 and height 45 give a = 10, speed 90 / 9 = 10 and acceleration -90 / 90 = -1.
// A half below 2 would divide by zero, so both values become 0.
void Human::RunJump() {
    const int32_t t = GameMachineTables::UFO_GET_GLADJUMP_TIME;
    const auto height = static_cast<float>(GameMachineTables::UFO_GET_GLADJUMP_HEIGHT);
    const int32_t a = t / 2;
    v_.SetY(a >= 2 ? 2.0f * height / static_cast<float>(a - 1) : 0.0f);
    ay_ = a >= 2 ? -2.0f * height / static_cast<float>(a * (a - 1)) : 0.0f;
}

}  // namespace game
