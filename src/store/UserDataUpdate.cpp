/*
 * Advances the store by one frame: counters and window updates first, then the steps that run
 * inside an open pass of the store world, where people walk before they are updated and machines
 * come last. LogFailedWalk reports a walk that threw.
 */
#include <exception>

#include "core/JString.h"
#include "core/Log.h"
#include "store/StorePass.h"
#include "store/UserData.h"

namespace game {

void UserData::Update() {
    // The counter wraps to 0 after 2,147,483,646.
    frame_ = frame_ >= 2147483646 ? 0 : frame_ + 1;
    ++cntDispBtmBar;
    Trace("UpdateMonthWindow");
    UpdateMonthWindow(monthCnt_);
    Trace("Update_monthPlan");
    Update_monthPlan();
    Trace("UpdateRTWindow");
    UpdateRTWindow();
    // The destructor calls EndPass however Update leaves, also when a later step throws, so an
    // opened pass is closed.
    struct PassScope {
        StoreWorld& world;
        explicit PassScope(StoreWorld& w) : world(w) { world.BeginPass(); }
        ~PassScope() { world.EndPass(); }
        PassScope(const PassScope&) = delete;
        PassScope& operator=(const PassScope&) = delete;
    } pass(World());
    Trace("Update_autoDoor");
    Update_autoDoor();
    Trace("Proc_chLocationTestFinish");
    Proc_chLocationTestFinish();
    Trace("Update_appear");
    Update_appear();
    Trace("Update_benchTask");
    Update_benchTask();
    Trace("Update_btmBarMsg");
    Update_btmBarMsg();
    Trace("Control");
    WalkPeople();
    Trace("HumanUpdate");
    UpdatePeople();
    Trace("GameMachineUpdate");
    pass.world.UpdateMachines();
}

void StoreWorld::UpdateMachines() {
    for (int32_t i = 0; i < MachineCount(); ++i) UpdateMachine(i);
}

void UserData::WalkPeople() { World().WalkPeople(); }

void UserData::UpdatePeople() { World().UpdatePeople(); }

void StoreWorld::WalkPeople() { WalkPeopleOf(*this); }

void StoreWorld::UpdatePeople() { UpdatePeopleOf(*this); }

// Call it inside a catch handler, since std::current_exception is null elsewhere.
void LogFailedWalk(StoreWorld& world, int32_t i) {
    tfw::Log::Info(std::current_exception());
    int32_t state = 0;
    int32_t line = 0;
    try {
        state = world.HumanState(i);
        line = world.TraceLine();
    } catch (...) {
    }
    tfw::Log::Info(tfw::String(u"i:") + tfw::JString::ValueOf(i) + tfw::String(u" state:") +
                   tfw::JString::ValueOf(state) + tfw::String(u" E_LINE:") + tfw::JString::ValueOf(line));
}

}  // namespace game
