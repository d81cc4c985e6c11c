// Stand-ins for the person's steps that belong to features still to come: queueing, playing
// and using machines, benches, clerk work, the end of a machine use and speech bubbles. Each
// does the least that keeps a visit going (a use ends at once, then the person moves on); the
// feature that owns a step replaces its body here.

#include "world/Human.h"

namespace game {

bool Human::Proc_useObj() { return true; }
bool Human::Proc_bench2() { return true; }
bool Human::Proc_subBench() { return false; }
bool Human::Proc_gamePlay2() { return true; }
bool Human::Proc_subGamePlay() { return false; }
bool Human::Proc_lineUp() { return true; }
bool Human::Proc_subLineUp() { return false; }
bool Human::Proc_clerkWorkWalk() { return true; }
bool Human::Proc_clerkWorkMaintenance() { return true; }
bool Human::Proc_clerkWorkGreeting() { return true; }

void Human::Proc_finishGameMachineUse() {
    if (charaType_ == CHARATYPE_CLERK) {
        DecideClerkWork(CHFROM_MAINTENANCE);
        return;
    }
    AddCommandGoTenant(GOMODE_FREE);
}

void Human::Regist_charaFukidashi(int32_t /*kind*/, int32_t /*wait*/) {}

}  // namespace game
