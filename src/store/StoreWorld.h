#pragma once
// What the store pass needs of the people, groups and machines, addressed by list position.
//
// The people and groups live in AppData's lists and the machines in `UserData.gameMachineList_`;
// their classes come later and register one implementation at start-up (`UserData.SetWorld`).
// Until then the store runs with the empty world below: nobody walks, no machine updates.

#include <array>
#include <cstdint>

#include "core/Vector.h"

namespace game {

class StoreWorld {
  public:
    /// How a person stands in its group.
    enum class GroupRole { None, Leader, Member };

    virtual ~StoreWorld() = default;

    /// The pass's walking step and its update step over everyone (StorePass.h); a world runs
    /// them with its own type where it can, so that its calls are direct.
    virtual void WalkPeople();
    virtual void UpdatePeople();

    /// Around the store pass: what the world keeps for look-ups during it (nobody's fields are
    /// written from outside the pass's own steps while it runs).
    virtual void BeginPass() {}
    virtual void EndPass() {}

    /// People in AppData.humans_ now.
    virtual int32_t HumanCount() { return 0; }
    /// Human.Control of the person at i: true when it reached a map entrance on the way out.
    virtual bool ControlHuman(int32_t /*i*/) { return false; }
    /// Human.Update of the person at i: 1 when it left the world.
    virtual int32_t UpdateHuman(int32_t /*i*/) { return 0; }
    /// The person's place in its group (the leader test compares uid_).
    virtual GroupRole GroupRoleOf(int32_t /*i*/) { return GroupRole::None; }
    /// The person's group is in state STATE_FINISH.
    virtual bool IsGroupFinished(int32_t /*i*/) { return false; }
    /// A member (not the leader) of a group in state STATE_FINISH: both questions at once.
    virtual bool IsMemberOfFinishedGroup(int32_t i) { return GroupRoleOf(i) == GroupRole::Member && IsGroupFinished(i); }
    /// False while the world knows that nobody is such a member: the pass then skips the
    /// question (a virtual call a person, twice a pass). A world that does not keep it says true.
    bool MayHaveFinishedMembers() const { return mayHaveFinishedMembers_; }
    /// The person's group: state STATE_FINISH and out of AppData.groups_.
    virtual void FinishGroup(int32_t /*i*/) {}
    /// Takes the person off the lists of the machine its group's leader uses (found from the
    /// leader's cell), when there is one.
    virtual void LeaveLeaderMachine(int32_t /*i*/) {}
    /// Human.ReflectFireParam then Human.ReflectMedalData: the values go back to the guest row.
    virtual void ReflectToGuestRow(int32_t /*i*/) {}
    /// Removes the person at i from AppData.humans_.
    virtual void RemoveHumanAt(int32_t /*i*/) {}
    /// The person's state_ and the walking step's trace marker (Human.E_LINE), for the log.
    virtual int32_t HumanState(int32_t /*i*/) { return 0; }
    virtual int32_t TraceLine() { return 0; }

    /// Steps the automatic doors {x, y, kind, door count, open wait}: open while someone who
    /// is not a passer-by stands near.
    virtual void UpdateAutoDoors(tfw::Vector<std::array<int32_t, 5>>& /*doors*/) {}
    /// Rebuilds the bench list {machine uid, people whose group uses it}.
    virtual void UpdateBenchTask(tfw::Vector<std::array<int32_t, 2>>& /*benchTask*/) {}

    /// Machines in UserData.gameMachineList_ now.
    virtual int32_t MachineCount() { return 0; }
    /// GameMachine.Update of the machine at i.
    virtual void UpdateMachine(int32_t /*i*/) {}
    /// UpdateMachine of each machine in list order, the count read again after each (the pass's
    /// machine step).
    virtual void UpdateMachines();

  protected:
    /// Kept by a world that can tell, wherever what it tells by changes.
    void SetMayHaveFinishedMembers(bool may) { mayHaveFinishedMembers_ = may; }

  private:
    bool mayHaveFinishedMembers_ = true;
};

}  // namespace game
