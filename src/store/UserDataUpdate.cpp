#include <exception>

#include "core/JString.h"
#include "core/Log.h"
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
    for (int32_t i = 0; i < pass.world.MachineCount(); ++i) pass.world.UpdateMachine(i);
}

void UserData::WalkPeople() {
    StoreWorld& world = World();
    using Role = StoreWorld::GroupRole;
    const int32_t n = world.HumanCount();
    for (int32_t i = n - 1; i >= 0; --i) {
        // One person's failure is logged and skipped; the others still walk.
        try {
            if (world.ControlHuman(i)) {
                if (world.GroupRoleOf(i) == Role::Leader) world.FinishGroup(i);
                world.ReflectToGuestRow(i);
                world.RemoveHumanAt(i);
            } else if (world.MayHaveFinishedMembers() && world.IsMemberOfFinishedGroup(i)) {
                world.RemoveHumanAt(i);
            }
        } catch (...) {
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
    }
}

void UserData::UpdatePeople() {
    StoreWorld& world = World();
    using Role = StoreWorld::GroupRole;
    const int32_t n = world.HumanCount();
    for (int32_t i = n - 1; i >= 0; --i) {
        if (world.UpdateHuman(i) == 1) {
            Role role = world.GroupRoleOf(i);
            if (role != Role::None) {
                if (role == Role::Leader) world.FinishGroup(i);
                world.LeaveLeaderMachine(i);
            }
            world.ReflectToGuestRow(i);
            world.RemoveHumanAt(i);
        } else if (world.MayHaveFinishedMembers() && world.IsMemberOfFinishedGroup(i)) {
            world.RemoveHumanAt(i);
        }
    }
}

}  // namespace game
