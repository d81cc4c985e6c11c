#pragma once
// The store's people and groups (`AppData.humans_` and `AppData.groups_`): the one owner of
// both lists, the resolver of the handles people, groups and the camera keep, the map and the
// machine list they walk and choose from, and the store pass's view of them (`StoreWorld`).
//
// Handles are given out once per run and never reused, so a handle of someone who left finds
// nobody even when a newcomer takes the same person id.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/Exception.h"
#include "core/InputStream.h"
#include "core/OutputStream.h"
#include "store/Group.h"
#include "store/HandleIndex.h"
#include "store/Human.h"
#include "store/HumanMachine.h"
#include "store/StoreWorld.h"
#include "world/CameraWorld.h"

namespace game {

class Map;
class MapMachine;
class MapPerson;
class MapTables;

class HumanWorld final : public StoreWorld, public CameraWorld {
public:
    using Address = std::array<int32_t, 2>;

    HumanWorld() = default;
    HumanWorld(const HumanWorld&) = delete;
    HumanWorld& operator=(const HumanWorld&) = delete;

    // --- Bindings -------------------------------------------------------------------------------
    /// Also forgets what the bench step kept: the people routed meanwhile were noted by the
    /// other map.
    void SetMap(Map* map) {
        map_ = map;
        benchKnown_ = false;
    }
    Map* GetMap() const override { return map_; }
    /// The store's machine list (`UserData.gameMachineList_`), read in list order; may be null.
    /// Call it again after changing the list in place: the bench step keeps its list of benches
    /// past a pass while the same list was set.
    void SetMachines(const std::vector<MapMachine*>* machines) {
        machines_ = machines;
        ++machinesSet_;
    }
    /// Inline with MachineAt: the choice of a next place reads the list every pass.
    int32_t MachineListCount() const {
        return machines_ != nullptr ? static_cast<int32_t>(machines_->size()) : 0;
    }
    /// The machine at a list position, or null (also for a machine without the people's side).
    HumanMachine* MachineAt(int32_t i) const {
        if (i < 0 || i >= MachineListCount()) return nullptr;
        return AsHumanMachine((*machines_)[static_cast<size_t>(i)]);
    }
    /// The machine with that uid, or null.
    HumanMachine* MachineByUid(int32_t uid) const override;
    /// The machines' own steps of the store pass (the store's machine side, e.g. the machine
    /// list's StoreWorld); without one the machines of `SetMachines` are stepped here.
    void SetMachineSteps(StoreWorld* steps) { machineSteps_ = steps; }
    /// The store's area in cells: top-left (x, largest y) and bottom-right (largest x, y), as
    /// the game screen reports them; the whole map until set.
    void SetInStoreArea(const Address& lt, const Address& rb) {
        inStoreLT_ = lt;
        inStoreRB_ = rb;
        inStoreSet_ = true;
    }
    Address GetInStoreLTAddress() const;
    Address GetInStoreRBAddress() const;

    // --- People ---------------------------------------------------------------------------------
    /// Takes a person in at the end of the list and gives it its handle.
    Human& AddHuman(std::unique_ptr<Human> human);
    int32_t HumanListCount() const override { return static_cast<int32_t>(humans_.size()); }
    Human& HumanAt(int32_t i) const override { return *humans_.at(static_cast<size_t>(i)); }
    Human* FindHuman(WorldHandle handle) const override { return humanIndex_.Find(handle); }
    /// Position in the list, -1 when absent.
    int32_t IndexOfHuman(const Human* human) const;
    /// The smallest person id from 0 that nobody in the list has (`Human.GetHumanUniqueId`).
    int32_t LowestFreeUid() const;
    /// Removes a person (destroyed); nothing when absent.
    void RemoveHuman(const Human* human);
    /// The first (or, with `last`, the last) person in list order with that person id, or null.
    /// During the store pass an index by id answers, kept as people come and go (ids are given
    /// before a person joins; one changed after is noticed where it leaves its slot, and an id
    /// two people share is answered by a scan); outside the pass, a scan of the list.
    /// The index's answer is inline (players and queuers ask each pass); the rest is not.
    Human* FindHumanByUid(int32_t uid, bool last = false) const {
        if (inPass_ && !uidStale_ && !uidShared_ && uid >= 0 && static_cast<size_t>(uid) < byUid_.size())
            if (Human* h = byUid_[static_cast<size_t>(uid)]; h != nullptr && h->uid_ == uid) return h;
        return FindHumanByUidOutOfIndex(uid, last);
    }
    /// People by guest row id (`charaDataId_`, which stays as it was when a person joined),
    /// kept as people come and go: entry k counts those of id k; those of an id below -1 or
    /// from kKindSlots up are counted apart, those of -1 not at all.
    const std::vector<int32_t>& KindCounts() const;
    int32_t KindsOutsideSlots() const { return kindsOutside_; }
    /// Moves with every person counted in or out of the kinds (those of id -1 too) and with a
    /// count made afresh: the counts by row id stand while it does.
    uint64_t KindEdits() const { return kindEdits_; }
    /// A tag (below kKindTags) for each row id from 0, and one for the ids past them: the sum of
    /// the counts of each tag's ids is kept with the counts (the arrivals read their guests and
    /// passers-by from it where a pass over every id cost them each time someone came or went).
    static constexpr size_t kKindTags = 4;
    void SetKindTags(std::vector<uint8_t> tags, uint8_t beyond);
    /// The people counted under ids of that tag (those outside the slots not among them).
    int32_t KindTagSum(uint8_t tag) const {
#ifndef NDEBUG
        CheckKindTagSums();
#endif
        return kindTagSums_.at(tag);
    }

    // --- Groups ---------------------------------------------------------------------------------
    Group& AddGroup(std::unique_ptr<Group> group);
    int32_t GroupListCount() const { return static_cast<int32_t>(groups_.size()); }
    Group& GroupAt(int32_t i) const { return *groups_.at(static_cast<size_t>(i)); }
    Group* FindGroup(WorldHandle handle) const { return groupIndex_.Find(handle); }
    /// FindGroup(person.group_) and FindHuman(group.leader_), remembered in the person and the
    /// group until someone or some group leaves (handles are never given twice).
    Group* GroupOf(const Human& person) const {
        if (person.group_ == 0) return nullptr;
        if (person.groupSeenAt_ == groupsGone_ && person.groupSeenHandle_ == person.group_) return person.groupSeen_;
        Group* g = groupIndex_.Find(person.group_);
        if (g != nullptr) {
            person.groupSeen_ = g;
            person.groupSeenAt_ = groupsGone_;
            person.groupSeenHandle_ = person.group_;
        }
        return g;
    }
    Human* LeaderOf(const Group& group) const {
        if (group.leaderSeenAt_ == humansGone_ && group.leaderSeen_ != nullptr && group.leaderSeen_->handle_ == group.leader_)
            return group.leaderSeen_;
        Human* h = humanIndex_.Find(group.leader_);
        group.leaderSeen_ = h;
        group.leaderSeenAt_ = humansGone_;
        return h;
    }
    int32_t IndexOfGroup(const Group* group) const;
    /// Told by Group::SetState before a group's state changes.
    void GroupStateChanging(const Group& group, int32_t state);
    /// Told by Human::SetGroup before a listed person's group_ changes (0 for none).
    void GroupHolderMoving(WorldHandle from, WorldHandle to);
    /// Listed people whose group_ names the group, kept where people join, leave and change
    /// group: a group that finishes leaves that many holding a group gone, without a look at
    /// everyone.
    int32_t HoldersOf(const Group& group) const {
        return group.holders_;
    }
    /// STATE_FINISH and out of the list (destroyed); its members then find no group.
    void FinishGroup(Group* group);
    /// A new group of the people given (the first leads), formed at the leader's position.
    Group& FormGroup(const std::vector<Human*>& people);
    /// `Human.SetTogether`: two people alone in their groups become one group led by a.
    bool SetTogether(Human& a, Human& b);

    // --- Save blocks ----------------------------------------------------------------------------
    /// SAVEB_HUMAN: a short count and one person block each.
    void SerializeHumans(tfw::OutputStream& out) const;
    /// SAVEB_GROUP: a short count and one group record each.
    void SerializeGroups(tfw::OutputStream& out) const;
    /// Reads both blocks into new lists, relinks groups and people, and only then replaces
    /// the current lists: a block that fails (short, a bad count or position) changes nothing.
    void Deserialize(tfw::InputStream& humanBlock, tfw::InputStream& groupBlock);
    /// Empties both lists.
    void Clear();

    // --- StoreWorld -----------------------------------------------------------------------------
    void WalkPeople() override;
    void UpdatePeople() override;
    void BeginPass() override;
    void EndPass() override;
    int32_t HumanCount() override { return HumanListCount(); }
    bool ControlHuman(int32_t i) override { return HumanAt(i).Control(); }
    /// The pass loops' view of the person list (StorePass.h): the list's cells are read again
    /// only after the list changed, where each person's look-up read and checked them.
    class PassList {
    public:
        explicit PassList(HumanWorld& world)
            : world_(world), people_(world.humans_.data()), edits_(world.humanEdits_) {}
        /// The person at i, for an i below the count the list had when the loop last read it.
        Human& At(size_t i) {
            if (edits_ != world_.humanEdits_) [[unlikely]] {
                people_ = world_.humans_.data();
                edits_ = world_.humanEdits_;
                return *world_.humans_.at(i);
            }
#ifndef NDEBUG
            if (people_ != world_.humans_.data() || i >= world_.humans_.size())
                throw tfw::InvalidOperationException(tfw::String("HumanWorld: the person list changed without its count"));
#endif
            return *people_[i];
        }
        bool Control(int32_t i) {
            return At(static_cast<size_t>(i)).Control();
        }

    private:
        HumanWorld& world_;
        const std::unique_ptr<Human>* people_;
        uint64_t edits_;
    };
    PassList PassPeople() { return PassList(*this); }
    int32_t UpdateHuman(int32_t i) override;
    GroupRole GroupRoleOf(int32_t i) override;
    bool IsGroupFinished(int32_t i) override;
    bool IsMemberOfFinishedGroup(int32_t i) override;
    void FinishGroup(int32_t i) override;
    void LeaveLeaderMachine(int32_t i) override;
    void ReflectToGuestRow(int32_t i) override;
    void RemoveHumanAt(int32_t i) override;
    int32_t HumanState(int32_t i) override { return HumanAt(i).state_; }
    int32_t TraceLine() override { return Human::E_LINE; }
    int32_t MachineCount() override { return machineSteps_ != nullptr ? machineSteps_->MachineCount() : MachineListCount(); }
    void UpdateMachine(int32_t i) override;
    void UpdateMachines() override;
    void UpdateAutoDoors(tfw::Vector<std::array<int32_t, 5>>& doors) override;
    void UpdateBenchTask(tfw::Vector<std::array<int32_t, 2>>& benchTask) override;

private:
    /// The checked build's look that the finished-member flag follows its three inputs.
    void CheckFinishedMembersFlag() const;
    /// Listed groups in STATE_FINISH, counted afresh.
    int32_t CountFinishedListed() const;
    /// Listed people whose group_ is the handle, counted afresh.
    int32_t CountHolders(WorldHandle handle) const;
    /// Refills both handle indexes and the id index from the lists.
    void Reindex();
    Human* ScanUid(int32_t uid, bool last) const;
    Human* FindHumanByUidOutOfIndex(int32_t uid, bool last) const;
    void IndexUid(Human* human) const;
    void UnindexUid(const Human* human);
    void RebuildUidIndex() const;
    void CountKind(Human& human, int32_t by);
    uint8_t KindTag(size_t id) const {
        return id < kindTags_.size() ? kindTags_[id] : kindTagBeyond_;
    }
    /// The checked build's look that the tag sums follow the counts.
    void CheckKindTagSums() const;
    /// People whose group_ names no listed group, counted afresh.
    int32_t CountGroupless() const;
    /// StoreWorld's finished-member flag from inPass_, listedFinished_ and groupless_; called
    /// wherever one of them changes.
    void NoteFinishedMembers();

    std::vector<std::unique_ptr<Human>> humans_;
    /// Moves with every change of humans_ (its cells or its length), for PassList.
    uint64_t humanEdits_ = 0;
    std::vector<std::unique_ptr<Group>> groups_;
    HandleIndex<Human> humanIndex_;
    HandleIndex<Group> groupIndex_;
    /// People by person id (slot = id), for ids from 0 below kUidSlots. While two people share
    /// an id every look-up scans; a removal the index cannot follow marks it for a rebuild.
    static constexpr int32_t kUidSlots = 4096;
    mutable std::vector<Human*> byUid_;
    static constexpr int32_t kKindSlots = 4096;
    std::vector<int32_t> byKind_;
    int32_t kindsOutside_ = 0;
    uint64_t kindEdits_ = 0;
    std::vector<uint8_t> kindTags_;
    uint8_t kindTagBeyond_ = 0;
    std::array<int32_t, kKindTags> kindTagSums_{};
    /// The door step's scratch: the cells of the people who open doors.
    std::vector<Address> doorOpeners_;
    /// The bench step's scratch: the ids of the people whose targets may be a listed bench.
    std::vector<int32_t> benchUids_;
    /// The bench step's people whose targets may be a listed bench, by handle. Within the pass it
    /// is kept from one pass to the next while the bench list, the map's tables and its route
    /// revision stay (a map set anew forgets it), and brought up to date from those who joined or
    /// were given a route since (a target is set only with a route); the checked build works it
    /// out again and compares.
    std::vector<WorldHandle> benchMay_;
    static constexpr size_t kBenchJoinedCap = 1024;
    std::vector<WorldHandle> benchJoined_;
    std::vector<WorldHandle> benchRouted_;
    std::vector<Address> benchListSeen_;
    /// What the bench step's list of benches (benchListSeen_, counts 0) was made from: the list is
    /// kept while that stays, for a list of the store's own machines only (the checked build lists
    /// them again and compares).
    struct BenchListKey {
        const void* machines = nullptr;
        uint64_t machinesSet = 0;
        uint64_t setting = 0;
        const MapTables* tables = nullptr;
        uint64_t route = 0;
        bool operator==(const BenchListKey&) const = default;
    };
    BenchListKey benchListKey_;
    bool benchListKept_ = false;
    const MapTables* benchTablesSeen_ = nullptr;
    uint64_t benchRevisionSeen_ = 0;
    bool benchKnown_ = false;
    mutable bool uidShared_ = false;
    mutable bool uidStale_ = false;
    /// Between BeginPass and EndPass: the id index answers, and `listedFinished_` tells whether
    /// a listed group may be in STATE_FINISH (the pass finishes a group only by taking it out).
    bool inPass_ = false;
    bool listedFinished_ = true;
    /// Listed groups in STATE_FINISH, kept where groups join, leave and change state.
    int32_t finishedListed_ = 0;
    /// At least the number of listed people whose group_ names a group gone (0 lets the
    /// finished-member question be answered without reading anyone): raised where a group
    /// leaves or someone joins holding a group gone, lowered where such a person leaves, and
    /// counted afresh at a pass's start while above 0.
    int32_t groupless_ = 0;
    Map* map_ = nullptr;
    const std::vector<MapMachine*>* machines_ = nullptr;
    uint64_t machinesSet_ = 0;
    StoreWorld* machineSteps_ = nullptr;
    Address inStoreLT_{};
    Address inStoreRB_{};
    bool inStoreSet_ = false;
    WorldHandle nextHandle_ = 1;
    // Counts of leaves (of groups, of people); a remembered look-up holds while its count stands.
    // They start above the remembered counts' 0.
    uint64_t groupsGone_ = 1;
    uint64_t humansGone_ = 1;
};

}  // namespace game
