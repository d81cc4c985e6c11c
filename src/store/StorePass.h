#pragma once
// The store pass's two loops over the people (UserData.WalkPeople and UpdatePeople), written once
// for any world type: a world that runs them with its own final type makes its calls directly,
// where through StoreWorld each person cost a handful of virtual calls a loop.

#include <cstdint>

#include "store/StoreWorld.h"

namespace game {

/// Logs a person's failed walking step (the exception being handled, its state and trace line).
void LogFailedWalk(StoreWorld& world, int32_t i);

/// The walking step, last to first: one that left by an entrance takes its group along if it led
/// it and goes back to its guest row; a member of a finished group goes. One person's failure is
/// logged and skipped; the others still walk.
template <class World>
void WalkPeopleOf(World& world) {
    using Role = StoreWorld::GroupRole;
    const int32_t n = world.HumanCount();
    for (int32_t i = n - 1; i >= 0; --i) {
        try {
            if (world.ControlHuman(i)) {
                if (world.GroupRoleOf(i) == Role::Leader) world.FinishGroup(i);
                world.ReflectToGuestRow(i);
                world.RemoveHumanAt(i);
            } else if (world.MayHaveFinishedMembers() && world.IsMemberOfFinishedGroup(i)) {
                world.RemoveHumanAt(i);
            }
        } catch (...) {
            LogFailedWalk(world, i);
        }
    }
}

/// The update step, last to first: one that left the world takes its group along if it led it,
/// leaves its leader's machine and goes back to its guest row; a member of a finished group goes.
template <class World>
void UpdatePeopleOf(World& world) {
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
