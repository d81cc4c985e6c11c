#pragma once
// The store pass's two loops over the people (UserData.WalkPeople and UpdatePeople), written once
// for any world type: a world that runs them with its own final type makes its calls directly,
// where through StoreWorld each person cost a handful of virtual calls a loop. (HumanWorld's
// update step is this loop written out beside the person's pass it inlines, in HumanUpdate.cpp.)

#include <cstdint>

#include "store/StoreWorld.h"

namespace game {

/// The people as a loop reads them: by the world's own pass view where it has one (PassPeople),
/// else by index through the world's calls.
template <class World>
struct IndexedPeople {
    World& world;
    bool Control(int32_t i) { return world.ControlHuman(i); }
    int32_t Update(int32_t i) { return world.UpdateHuman(i); }
};
template <class World>
auto PeopleOf(World& world) {
    if constexpr (requires { world.PassPeople(); }) return world.PassPeople();
    else return IndexedPeople<World>{world};
}

/// Logs a person's failed walking step (the exception being handled, its state and trace line).
void LogFailedWalk(StoreWorld& world, int32_t i);

/// The walking step, last to first: one that left by an entrance takes its group along if it led
/// it and goes back to its guest row; a member of a finished group goes. One person's failure is
/// logged and skipped; the others still walk.
template <class World>
void WalkPeopleOf(World& world) {
    using Role = StoreWorld::GroupRole;
    const int32_t n = world.HumanCount();
    auto people = PeopleOf(world);
    for (int32_t i = n - 1; i >= 0; --i) {
        try {
            if (people.Control(i)) {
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
    auto people = PeopleOf(world);
    for (int32_t i = n - 1; i >= 0; --i) {
        if (people.Update(i) == 1) {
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
