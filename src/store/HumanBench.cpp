// A guest resting on a bench: walking to the seat, the bench balloon, the recovery of
// enthusiasm, and the end of the rest; a group member sits beside its leader.

#include "gamedata/BaseGameData.h"
#include "store/GameMachine.h"
#include "store/Human.h"

namespace game {

namespace {

constexpr int32_t kBenchBalloonAt = 30, kRecoverBeforeEnd = 95;

void FaceTo(Human& h, int32_t d) {
    if (h.direct_ != d) {
        h.direct_ = d;
        h.directCnt_ = 0;
    }
}

}  // namespace

bool Human::Proc_bench2() {
    GameMachine* m = GetGroup() == nullptr ? nullptr : GetPlayedStoreMachine();
    if (m == nullptr) return true;
    if (!MoveGameMachinePos(*m)) return false;
    if (seb_ != SEB_H_SIT) ChangeSeb(SEB_H_SIT);
    flag_ &= ~FLG_ANIME;
    FaceTo(*this, (GAPLAYDIRECT[static_cast<size_t>(m->mapchipFrame_ & 3)] + 2) % 4);
    if (benchParam_[BP_STATE] != BENCHSTATE_USEBENCH) ChangeBenchState(BENCHSTATE_USEBENCH);
    const int32_t c = ++benchParam_[BP_STATECNT];
    const int32_t length = BP_ANIME[BENCHSTATE_USEBENCH];
    if (c == kBenchBalloonAt) Regist_charaFukidashi(CF_ID_BENCH);
    if (c == length - kRecoverBeforeEnd) RecoverFire(m->GetBaseGameData().recoverFire_);
    return c >= length;
}

bool Human::Proc_subBench() {
    GameMachine* m = GetGroup() == nullptr ? nullptr : GetPlayedStoreMachine();
    if (m == nullptr || !MoveGameMachinePos(*m)) return false;
    if (seb_ != SEB_H_SIT) ChangeSeb(SEB_H_SIT);
    flag_ &= ~FLG_ANIME;
    FaceTo(*this, m->inversion_ != 0 ? 1 : 2);
    return false;
}

}  // namespace game
