#include "store/HumanWorld.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "core/Exception.h"
#include "core/StreamUtil.h"
#include "gamedata/GameUtil.h"
#include "gamedata/GuestData.h"
#include "store/GameMachine.h"
#include "store/HumanMachine.h"
#include "store/StorePass.h"
#include "world/Map.h"
#include "world/MapAutoDoors.h"
#include "world/MapBenchTask.h"
#include "world/MapTables.h"

namespace game {

using tfw::StreamUtil;

namespace {
/// The position of `entry` in `list`, -1 when absent. By address alone: callers may hold the
/// address of someone already gone.
template <class T>
int32_t IndexOf(const std::vector<std::unique_ptr<T>>& list, const T* entry) {
    if (entry == nullptr) return -1;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == entry) return static_cast<int32_t>(i);
    return -1;
}

/// Erases entry i, the others keeping their order. By swaps: vector::erase's move-assignments
/// each test the entry they overwrite for one to destroy, though only the first holds one.
template <class T>
void EraseAt(std::vector<std::unique_ptr<T>>& list, size_t i) {
    const std::unique_ptr<T> gone = std::move(list[i]);
    for (size_t k = i + 1; k < list.size(); ++k)
        list[k - 1].swap(list[k]);
    list.pop_back();
}
}  // namespace

HumanMachine* HumanWorld::MachineByUid(int32_t uid) const {
    for (int32_t i = 0; i < MachineListCount(); ++i) {
        HumanMachine* m = MachineAt(i);
        if (m != nullptr && m->Uid() == uid) return m;
    }
    return nullptr;
}

HumanWorld::Address HumanWorld::GetInStoreLTAddress() const {
    if (inStoreSet_ || map_ == nullptr) return inStoreLT_;
    return {0, map_->Height() - 1};
}

HumanWorld::Address HumanWorld::GetInStoreRBAddress() const {
    if (inStoreSet_ || map_ == nullptr) return inStoreRB_;
    return {map_->Width() - 1, 0};
}

Human& HumanWorld::AddHuman(std::unique_ptr<Human> human) {
    if (!human) throw tfw::ArgumentNullException(tfw::String("HumanWorld::AddHuman: no person"));
    human->world_ = this;
    human->handle_ = nextHandle_++;
    humanIndex_.Insert(human->handle_, human.get());
    IndexUid(human.get());
    human->kindCounted_ = human->charaDataId_;
    CountKind(*human, 1);
    if (human->group_ != 0) {
        if (Group* g = groupIndex_.Find(human->group_)) {
            ++g->holders_;
        } else {
            ++groupless_;
            NoteFinishedMembers();
        }
    }
    if (benchKnown_) {
        // A world whose bench step stopped running forgets rather than keeps them all.
        if (benchJoined_.size() < kBenchJoinedCap) benchJoined_.push_back(human->handle_);
        else benchKnown_ = false;
    }
    ++humanEdits_;
    humans_.push_back(std::move(human));
    return *humans_.back();
}

int32_t HumanWorld::IndexOfHuman(const Human* human) const { return IndexOf(humans_, human); }

int32_t HumanWorld::LowestFreeUid() const {
    // The smallest id nobody has: among n people it is at most n, so one pass over a mark per id
    // in [0, n] finds it. The marks are bytes, on the stack for a store's crowd (each arrival
    // asks, and a list of flags made on the heap cost more than the pass): a person's mark is one
    // store, where a bit's was a shift and a read and write. The list is read directly, without a
    // checked look-up a person.
    const size_t n = humans_.size();
    constexpr size_t kStackMarks = 256;
    std::array<uint8_t, kStackMarks> stack;
    std::vector<uint8_t> heap;
    uint8_t* taken = stack.data();
    if (n + 1 > kStackMarks) {
        heap.assign(n + 1, 0);
        taken = heap.data();
    } else {
        std::memset(taken, 0, n + 1);
    }
    for (const auto& h : humans_) {
        // A negative id is a size_t past n: one comparison bounds it both ways.
        const auto uid = static_cast<size_t>(static_cast<uint32_t>(h->uid_));
        if (uid <= n) taken[uid] = 1;
    }
    // A free id lies in [0, n]: the first unmarked one is at or before it.
    return static_cast<int32_t>(static_cast<const uint8_t*>(std::memchr(taken, 0, n + 1)) - taken);
}

Human* HumanWorld::ScanUid(int32_t uid, bool last) const {
    if (last) {
        for (size_t i = humans_.size(); i-- > 0;)
            if (humans_[i]->uid_ == uid) return humans_[i].get();
        return nullptr;
    }
    for (const auto& h : humans_)
        if (h->uid_ == uid) return h.get();
    return nullptr;
}

void HumanWorld::IndexUid(Human* human) const {
    const int32_t uid = human->uid_;
    if (uid < 0 || uid >= kUidSlots) return;
    const auto slot = static_cast<size_t>(uid);
    if (slot >= byUid_.size()) byUid_.resize(std::max(slot + 1, std::min<size_t>(byUid_.size() * 2, kUidSlots)), nullptr);
    if (byUid_[slot] != nullptr) uidShared_ = true;
    else byUid_[slot] = human;
}

void HumanWorld::UnindexUid(const Human* human) {
    const int32_t uid = human->uid_;
    if (!uidShared_ && uid >= 0 && static_cast<size_t>(uid) < byUid_.size() && byUid_[static_cast<size_t>(uid)] == human) {
        byUid_[static_cast<size_t>(uid)] = nullptr;
        return;
    }
    // Not in its own slot (an id shared, out of range or changed since it joined): the index
    // may still hold it elsewhere.
    uidStale_ = true;
}

void HumanWorld::CountKind(Human& human, int32_t by) {
    ++kindEdits_;
    const int32_t id = human.kindCounted_;
    if (id == -1) return;
    if (id < -1 || id >= kKindSlots) {
        kindsOutside_ += by;
        return;
    }
    if (static_cast<size_t>(id) >= byKind_.size()) byKind_.resize(static_cast<size_t>(id) + 1, 0);
    byKind_[static_cast<size_t>(id)] += by;
    kindTagSums_[KindTag(static_cast<size_t>(id))] += by;
}

void HumanWorld::SetKindTags(std::vector<uint8_t> tags, uint8_t beyond) {
    if (beyond >= kKindTags ||
        std::any_of(tags.begin(), tags.end(), [](uint8_t t) { return t >= kKindTags; }))
        throw tfw::ArgumentOutOfRangeException(tfw::String("HumanWorld::SetKindTags: a tag past kKindTags"));
    kindTags_ = std::move(tags);
    kindTagBeyond_ = beyond;
    kindTagSums_.fill(0);
    for (size_t id = 0; id < byKind_.size(); ++id)
        kindTagSums_[KindTag(id)] += byKind_[id];
}

void HumanWorld::CheckKindTagSums() const {
    std::array<int32_t, kKindTags> sums{};
    for (size_t id = 0; id < byKind_.size(); ++id)
        sums[KindTag(id)] += byKind_[id];
    if (sums != kindTagSums_)
        throw tfw::InvalidOperationException(
            tfw::String("HumanWorld: a kind count changed past its tag's sum"));
}

const std::vector<int32_t>& HumanWorld::KindCounts() const {
#ifndef NDEBUG
    for (const auto& h : humans_)
        if (h->charaDataId_ != h->kindCounted_)
            throw tfw::InvalidOperationException(tfw::String("HumanWorld: a person's guest row changed after it joined"));
#endif
    return byKind_;
}

void HumanWorld::RebuildUidIndex() const {
    std::fill(byUid_.begin(), byUid_.end(), nullptr);
    uidShared_ = false;
    uidStale_ = false;
    for (const auto& h : humans_) IndexUid(h.get());
}

int32_t HumanWorld::CountGroupless() const {
    int32_t n = 0;
    for (const auto& h : humans_)
        if (h->group_ != 0 && groupIndex_.Find(h->group_) == nullptr) ++n;
    return n;
}

int32_t HumanWorld::CountFinishedListed() const {
    return static_cast<int32_t>(std::count_if(groups_.begin(), groups_.end(),
                                              [](const auto& g) { return g->state_ == Group::STATE_FINISH; }));
}

void HumanWorld::BeginPass() {
    if (groupless_ > 0) groupless_ = CountGroupless();
#ifndef NDEBUG
    if (finishedListed_ != CountFinishedListed())
        throw tfw::InvalidOperationException(tfw::String("HumanWorld: a listed group's state written past Group::SetState"));
#endif
    listedFinished_ = finishedListed_ > 0;
    inPass_ = true;
    NoteFinishedMembers();
}

void HumanWorld::EndPass() {
    inPass_ = false;
    NoteFinishedMembers();
}

void HumanWorld::NoteFinishedMembers() {
    SetMayHaveFinishedMembers(!inPass_ || listedFinished_ || groupless_ != 0);
}

Human* HumanWorld::FindHumanByUidOutOfIndex(int32_t uid, bool last) const {
    if (!inPass_) return ScanUid(uid, last);
    if (uidStale_) RebuildUidIndex();
    if (uidShared_) return ScanUid(uid, last);
    if (uid >= 0 && static_cast<size_t>(uid) < byUid_.size()) {
        if (Human* h = byUid_[static_cast<size_t>(uid)]; h != nullptr) {
            if (h->uid_ == uid) return h;
            // Someone's id changed after it joined.
            uidStale_ = true;
        }
    }
    // Not indexed: an id out of the slots' range, or one written after its person joined.
    return ScanUid(uid, last);
}

void HumanWorld::RemoveHuman(const Human* human) {
    RemoveHumanAt(IndexOfHuman(human));
}

Group& HumanWorld::AddGroup(std::unique_ptr<Group> group) {
    if (!group) throw tfw::ArgumentNullException(tfw::String("HumanWorld::AddGroup: no group"));
    group->world_ = this;
    group->handle_ = nextHandle_++;
    // Nobody holds a handle not given before.
    group->holders_ = 0;
    groupIndex_.Insert(group->handle_, group.get());
    if (group->state_ == Group::STATE_FINISH) {
        listedFinished_ = true;
        ++finishedListed_;
        NoteFinishedMembers();
    }
    groups_.push_back(std::move(group));
    return *groups_.back();
}

int32_t HumanWorld::IndexOfGroup(const Group* group) const { return IndexOf(groups_, group); }

void HumanWorld::GroupStateChanging(const Group& group, int32_t state) {
    if (groupIndex_.Find(group.Handle()) != &group) return;
    if (group.state_ == Group::STATE_FINISH) --finishedListed_;
    if (state == Group::STATE_FINISH) {
        ++finishedListed_;
        listedFinished_ = true;
        NoteFinishedMembers();
    }
}

void HumanWorld::GroupHolderMoving(WorldHandle from, WorldHandle to) {
    if (from != 0)
        if (Group* g = groupIndex_.Find(from)) --g->holders_;
    if (to != 0)
        if (Group* g = groupIndex_.Find(to)) ++g->holders_;
}

int32_t HumanWorld::CountHolders(WorldHandle handle) const {
    return static_cast<int32_t>(
        std::count_if(humans_.begin(), humans_.end(), [&](const auto& h) { return h->group_ == handle; }));
}

void HumanWorld::FinishGroup(Group* group) {
    if (group == nullptr) return;
    const bool wasFinished = group->state_ == Group::STATE_FINISH;
    group->state_ = Group::STATE_FINISH;
    const int32_t i = IndexOfGroup(group);
    if (i >= 0) {
        if (wasFinished) --finishedListed_;
        ++groupsGone_;
#ifndef NDEBUG
        if (CountHolders(group->Handle()) != group->holders_)
            throw tfw::InvalidOperationException(
                tfw::String("HumanWorld: a person's group_ written past Human::SetGroup"));
#endif
        groupless_ += group->holders_;
        NoteFinishedMembers();
        groupIndex_.Erase(group->Handle());
        EraseAt(groups_, static_cast<size_t>(i));
    }
}

Group& HumanWorld::FormGroup(const std::vector<Human*>& people) {
    auto g = std::make_unique<Group>();
    g->Init(static_cast<int32_t>(people.size()));
    Group& group = AddGroup(std::move(g));
    group.SetMembers(people);
    if (!people.empty() && people[0] != nullptr) group.SetPosV(static_cast<int32_t>(people.size()), people[0]->pos_);
    return group;
}

bool HumanWorld::SetTogether(Human& a, Human& b) {
    Group* ga = a.GetGroup();
    Group* gb = b.GetGroup();
    if (ga == nullptr || gb == nullptr || ga == gb || ga->SubCount() != 1 || gb->SubCount() != 1) return false;
    FinishGroup(ga);
    FinishGroup(gb);
    FormGroup({&a, &b});
    return true;
}

void HumanWorld::SerializeHumans(tfw::OutputStream& out) const {
    StreamUtil::WriteShort(out, static_cast<int16_t>(humans_.size()));
    for (const auto& h : humans_) h->Serialize(out, *this);
}

void HumanWorld::SerializeGroups(tfw::OutputStream& out) const {
    StreamUtil::WriteShort(out, static_cast<int16_t>(groups_.size()));
    for (const auto& g : groups_) g->Serialize(out, *this);
}

void HumanWorld::Deserialize(tfw::InputStream& humanBlock, tfw::InputStream& groupBlock) {
    // Built aside in a world of its own; swapped in whole once everything is linked.
    HumanWorld staged;
    staged.nextHandle_ = nextHandle_;
    staged.map_ = map_;
    const int32_t n = StreamUtil::ReadShort(humanBlock);
    if (n < 0) throw tfw::FormatException(tfw::String::FromUtf8("person block: count " + std::to_string(n)));
    for (int32_t i = 0; i < n; ++i) {
        auto h = std::make_unique<Human>();
        h->Deserialize(humanBlock);
        if (map_ != nullptr) {
            for (const auto& c : h->routeData_)
                if (!map_->InMap(c))
                    throw tfw::FormatException(tfw::String::FromUtf8(
                        "person block: route cell (" + std::to_string(c[0]) + ", " + std::to_string(c[1]) +
                        ") outside the map"));
        }
        staged.AddHuman(std::move(h));
    }
    const int32_t m = StreamUtil::ReadShort(groupBlock);
    if (m < 0) throw tfw::FormatException(tfw::String::FromUtf8("group block: count " + std::to_string(m)));
    for (int32_t i = 0; i < m; ++i) {
        auto g = std::make_unique<Group>();
        g->Deserialize(groupBlock);
        staged.AddGroup(std::move(g));
    }
    for (auto& g : staged.groups_) g->DeserializeFinal(staged);
    for (auto& h : staged.humans_) h->DeserializeFinal(staged);

    ++humanEdits_;
    humans_ = std::move(staged.humans_);
    groups_ = std::move(staged.groups_);
    nextHandle_ = staged.nextHandle_;
    // What the staged world remembered is forgotten with its counts.
    for (auto& h : humans_) {
        h->world_ = this;
        h->groupSeen_ = nullptr;
        h->groupSeenHandle_ = 0;
    }
    for (auto& g : groups_) {
        g->world_ = this;
        g->leaderSeen_ = nullptr;
    }
    Reindex();
    groupless_ = CountGroupless();
    NoteFinishedMembers();
}

void HumanWorld::Reindex() {
    ++groupsGone_;
    ++humansGone_;
    benchKnown_ = false;
    humanIndex_.Clear();
    groupIndex_.Clear();
    for (const auto& h : humans_) humanIndex_.Insert(h->Handle(), h.get());
    for (const auto& g : groups_) {
        groupIndex_.Insert(g->Handle(), g.get());
        g->holders_ = 0;
    }
    for (const auto& h : humans_)
        if (Group* g = groupIndex_.Find(h->group_)) ++g->holders_;
    RebuildUidIndex();
    byKind_.clear();
    kindsOutside_ = 0;
    kindTagSums_.fill(0);
    ++kindEdits_;
    for (const auto& h : humans_) CountKind(*h, 1);
    finishedListed_ = CountFinishedListed();
}

void HumanWorld::Clear() {
    ++groupsGone_;
    ++humansGone_;
    benchKnown_ = false;
    ++humanEdits_;
    humans_.clear();
    groups_.clear();
    humanIndex_.Clear();
    groupIndex_.Clear();
    RebuildUidIndex();
    byKind_.clear();
    kindsOutside_ = 0;
    kindTagSums_.fill(0);
    ++kindEdits_;
    groupless_ = 0;
    finishedListed_ = 0;
    NoteFinishedMembers();
}

StoreWorld::GroupRole HumanWorld::GroupRoleOf(int32_t i) {
    const Human& h = HumanAt(i);
    if (h.group_ == 0) return GroupRole::None;
    if (const Group* g = GroupOf(h)) {
        // The leader's handle is this person's own: it is in the list, so no look-up is needed.
        if (g->leader_ == h.Handle()) return GroupRole::Leader;
        const Human* leader = g->GetLeader();
        return leader != nullptr && leader->uid_ == h.uid_ ? GroupRole::Leader : GroupRole::Member;
    }
    // The group has finished and gone: its leader left before, so this one is a member.
    return h.groupOlder_ == 0 ? GroupRole::None : GroupRole::Member;
}

bool HumanWorld::IsGroupFinished(int32_t i) {
    const Human& h = HumanAt(i);
    if (h.group_ == 0) return false;
    const Group* g = GroupOf(h);
    return g == nullptr || g->state_ == Group::STATE_FINISH;
}

// WalkPeopleOf's loop, with the map read once (each person walks on its world's, and no step sets
// it) and one counter for both the list and the calls. Without a map nobody walks: the general
// loop.
void HumanWorld::WalkPeople() {
    if (map_ == nullptr) {
        WalkPeopleOf(*this);
        return;
    }
    const Map& map = *map_;
    PassList people(*this);
    for (auto k = static_cast<ptrdiff_t>(humans_.size()) - 1; k >= 0; --k) {
#ifndef NDEBUG
        if (map_ != &map ||
            (static_cast<size_t>(k) < humans_.size() && humans_[static_cast<size_t>(k)]->world_ != this))
            throw tfw::InvalidOperationException(tfw::String("HumanWorld: a person walks on another map"));
#endif
        try {
            if (people.At(static_cast<size_t>(k)).ControlOn(map)) {
                if (GroupRoleOf(static_cast<int32_t>(k)) == GroupRole::Leader)
                    FinishGroup(static_cast<int32_t>(k));
                ReflectToGuestRow(static_cast<int32_t>(k));
                RemoveHumanAt(static_cast<int32_t>(k));
            } else if (MayHaveFinishedMembers() && IsMemberOfFinishedGroup(static_cast<int32_t>(k))) {
                RemoveHumanAt(static_cast<int32_t>(k));
            }
        } catch (...) {
            LogFailedWalk(*this, static_cast<int32_t>(k));
        }
    }
}

void HumanWorld::CheckFinishedMembersFlag() const {
    // The pass skips the finished-member question on the flag: it must follow its three inputs.
    if (MayHaveFinishedMembers() != (!inPass_ || listedFinished_ || groupless_ != 0))
        throw tfw::InvalidOperationException(tfw::String("HumanWorld: the finished-member flag fell behind"));
}

int32_t HumanWorld::UpdateHuman(int32_t i) {
#ifndef NDEBUG
    CheckFinishedMembersFlag();
#endif
    return HumanAt(i).Update() ? 1 : 0;
}

bool HumanWorld::IsMemberOfFinishedGroup(int32_t i) {
    // Nobody holds a group gone and no listed group has finished: nobody to read.
    if (!MayHaveFinishedMembers()) return false;
    const Human& h = HumanAt(i);
    if (h.group_ == 0) return false;
    const Group* g = GroupOf(h);
    // A group gone is finished; its people are members unless they led it.
    if (g == nullptr) return h.groupOlder_ != 0;
    if (inPass_ && !listedFinished_) return false;
    // A group still running leaves the leader question open: nobody leaves it here.
    if (g->state_ != Group::STATE_FINISH) return false;
    return GroupRoleOf(i) == GroupRole::Member;
}

void HumanWorld::FinishGroup(int32_t i) { FinishGroup(HumanAt(i).GetGroup()); }

void HumanWorld::LeaveLeaderMachine(int32_t i) {
    Human& h = HumanAt(i);
    // A leader whose group has just finished answers for itself.
    const Human* leader = h.GetLeader();
    if (leader == nullptr) leader = &h;
    if (HumanMachine* m = Human::GetUsingGameMachineFromAddress(*leader)) m->RemoveGameMachineUseHuman(h);
}

void HumanWorld::ReflectToGuestRow(int32_t i) {
    Human& h = HumanAt(i);
    h.ReflectFireParam();
    h.ReflectMedalData();
}

void HumanWorld::RemoveHumanAt(int32_t i) {
    if (i < 0 || i >= HumanListCount()) return;
    ++humansGone_;
    const Human& h = *humans_[static_cast<size_t>(i)];
    if (h.group_ != 0) {
        if (Group* g = groupIndex_.Find(h.group_)) {
            --g->holders_;
        } else if (groupless_ > 0) {
            --groupless_;
            NoteFinishedMembers();
        }
    }
    humanIndex_.Erase(humans_[static_cast<size_t>(i)]->Handle());
    UnindexUid(humans_[static_cast<size_t>(i)].get());
    CountKind(*humans_[static_cast<size_t>(i)], -1);
    ++humanEdits_;
    EraseAt(humans_, static_cast<size_t>(i));
}

void HumanWorld::UpdateMachine(int32_t i) {
    if (machineSteps_ != nullptr) {
        machineSteps_->UpdateMachine(i);
        return;
    }
    if (HumanMachine* m = MachineAt(i)) m->Update();
}

void HumanWorld::UpdateMachines() {
    if (machineSteps_ != nullptr) {
        machineSteps_->UpdateMachines();
        return;
    }
    StoreWorld::UpdateMachines();
}

void HumanWorld::UpdateAutoDoors(tfw::Vector<std::array<int32_t, 5>>& doors) {
    if (doors.Size() == 0) return;
    doorOpeners_.clear();
    for (const auto& h : humans_)
        if (h->CharaType() != MapPerson::CHARATYPE_PASSER) doorOpeners_.push_back(h->CellAddress());
    MapAutoDoors::Update_autoDoor(doors, std::span<const Address>(doorOpeners_));
}

void HumanWorld::UpdateBenchTask(tfw::Vector<std::array<int32_t, 2>>& benchTask) {
    // Without a map there are no facility kinds to tell a bench by.
    if (map_ == nullptr) return;
    // Taken at every call, so that the map's list stays short.
    const bool routedKnown = map_->TakeRouted(benchRouted_);
    const std::span<MapMachine* const> machines =
        machines_ != nullptr ? std::span<MapMachine* const>(*machines_) : std::span<MapMachine* const>();
    const MapTables& tables = map_->Tables();
    // MapBenchTask::Update_benchTask over the people, with each one's group and leader looked
    // up once instead of once per question; a store without benches has nothing to count.
    // The list of benches follows the machine list, the machines' kinds and uids and the
    // facility rows: for the store's own machines SetMachines, their setting revision and the
    // map's route revision (which the rows' changes move) tell when those change, so the last
    // list is kept while they stay. Other machines' fields are written freely: read each pass.
    const BenchListKey listKey{machines_, machinesSet_, GameMachine::SettingRevision(), &tables,
                               map_->RouteRevision()};
    // Whether the list is the one the last call counted with (it is kept in benchListSeen_).
    bool sameBenches = true;
    if (benchListKept_ && listKey == benchListKey_) {
        benchTask.RemoveAllElements();
        for (const auto& e : benchListSeen_)
            benchTask.AddElement(e);
#ifndef NDEBUG
        tfw::Vector<std::array<int32_t, 2>> fresh;
        MapBenchTask::ListBenches(fresh, machines, tables);
        if (fresh.List() != benchTask.List())
            throw tfw::InvalidOperationException(
                tfw::String("HumanWorld: a machine's kind or uid changed past GameMachine::SettingChanged"));
#endif
    } else {
        MapBenchTask::ListBenches(benchTask, machines, tables);
        sameBenches = benchListSeen_ == benchTask.List();
        if (!sameBenches) benchListSeen_ = benchTask.List();  // copied only when it changed
        benchListKey_ = listKey;
        benchListKept_ = std::all_of(machines.begin(), machines.end(), [](MapMachine* m) {
            HumanMachine* h = AsHumanMachine(m);
            return m == nullptr || (h != nullptr && h->AsGameMachine() != nullptr);
        });
    }
    if (benchTask.Size() == 0) {
        benchKnown_ = false;
        benchJoined_.clear();
        return;
    }
    auto listed = [&](int32_t uid) {
        for (const auto& e : benchTask.List())
            if (e[MapBenchTask::BENCHTASKIDX_UID] == uid) return true;
        return false;
    };
    // Whether a leader's target can be a listed bench: one naming its machine is used only
    // when that machine is of the kind and has the uid named (so a kind other than a bench's
    // rules it out at once); one naming none takes the machine on its cell.
    // The grid held in locals (GetMapchip's answer): the loops read a cell a person, and
    // through the map they read its fields again for each.
    const Mapchip* const cells = map_->Cells().data();
    const auto width = static_cast<uint32_t>(map_->Width());
    const auto height = static_cast<uint32_t>(map_->Height());
    auto mayCount = [&](const Human& leader) {
        const auto& t = leader.useTenant_;
        if (const int32_t kind = t[Human::USET_TDATAID]; kind != -1)
            return tables.IsFacilityId(kind) && tables.Facility(kind).playHow_ == MapFacilityRow::PLAYHOW_BENCH &&
                   listed(t[Human::USET_TUID]);
        const auto x = static_cast<uint32_t>(t[Human::USET_AX]);
        const auto y = static_cast<uint32_t>(t[Human::USET_AY]);
        return x < width && y < height && cells[static_cast<size_t>(y) * width + x].gameMachine_ != nullptr;
    };
    // Mostly nobody is heading for a bench: then no group needs looking up. Who may count
    // changes only with a target (or the benches, the cells' machines, the tables), so within
    // the pass the last pass's answer is brought up to date from those who joined or were given a
    // route since; outside it (a test's or a tool's own writes) everyone is read.
    const bool keep = inPass_ && benchKnown_ && routedKnown && benchTablesSeen_ == &tables &&
                      benchRevisionSeen_ == map_->RouteRevision() && sameBenches;
    if (keep) {
        auto note = [&](WorldHandle handle) {
            const Human* h = FindHuman(handle);
            const bool may = h != nullptr && mayCount(*h);
            const auto it = std::find(benchMay_.begin(), benchMay_.end(), handle);
            if (may && it == benchMay_.end()) benchMay_.push_back(handle);
            else if (!may && it != benchMay_.end()) benchMay_.erase(it);
        };
        for (WorldHandle handle : benchJoined_) note(handle);
        for (WorldHandle handle : benchRouted_) note(handle);
        std::erase_if(benchMay_, [&](WorldHandle handle) { return FindHuman(handle) == nullptr; });
    } else {
        benchMay_.clear();
        for (const auto& h : humans_)
            if (mayCount(*h)) benchMay_.push_back(h->Handle());
    }
    benchJoined_.clear();
    benchKnown_ = inPass_;
    benchTablesSeen_ = &tables;
    benchRevisionSeen_ = map_->RouteRevision();
#ifndef NDEBUG
    {
        std::vector<WorldHandle> fresh;
        for (const auto& h : humans_)
            if (mayCount(*h)) fresh.push_back(h->Handle());
        std::vector<WorldHandle> kept = benchMay_;
        std::sort(fresh.begin(), fresh.end());
        std::sort(kept.begin(), kept.end());
        if (fresh != kept)
            throw tfw::InvalidOperationException(
                tfw::String("HumanWorld: a target changed without a route, past the bench step's list"));
    }
#endif
    if (benchMay_.empty()) return;
    // Only those who share an id with someone whose target may count can be counted (a leader
    // counts for the people of its own id). The ids by a plain loop: the list holds one or two,
    // where std::find's unrolled search costs more.
    auto counts = [&](int32_t uid) {
        for (int32_t u : benchUids_)
            if (u == uid) return true;
        return false;
    };
    benchUids_.clear();
    for (WorldHandle handle : benchMay_)
        if (const Human* h = FindHuman(handle); !counts(h->uid_)) benchUids_.push_back(h->uid_);
    auto count = [&](tfw::Vector<std::array<int32_t, 2>>& task, const Human& h) {
        const Group* group = h.GetGroup();
        if (group == nullptr) return;
        const Human* leader = group->leader_ == h.Handle() ? &h : group->GetLeader();
        if (leader == nullptr || leader->uid_ != h.uid_ || !mayCount(*leader)) return;
        const HumanMachine* m = Human::GetUsingGameMachine(*leader);
        if (MapBenchTask::IsBench(m, tables)) MapBenchTask::AddToBench(task, m->Uid(), group->SubCount());
    };
    auto countAll = [&](tfw::Vector<std::array<int32_t, 2>>& task) {
        for (const auto& h : humans_)
            if (counts(h->uid_)) count(task, *h);
    };
    // While every id is one person's and the id index holds them all (in the pass), the people of
    // the ids are its slots, where the whole list was read for them a pass: a bench's count only
    // adds, so the order they are read in does not matter.
    const bool byIndex = inPass_ && !uidStale_ && !uidShared_ &&
                         std::all_of(benchUids_.begin(), benchUids_.end(),
                                     [](int32_t uid) { return uid >= 0 && uid < kUidSlots; });
    if (!byIndex) {
        countAll(benchTask);
        return;
    }
#ifndef NDEBUG
    tfw::Vector<std::array<int32_t, 2>> expected(benchTask);
    countAll(expected);
#endif
    for (int32_t uid : benchUids_) {
        if (static_cast<size_t>(uid) >= byUid_.size()) continue;  // an id the index never held: nobody's
        if (const Human* h = byUid_[static_cast<size_t>(uid)]; h != nullptr && h->uid_ == uid) count(benchTask, *h);
    }
#ifndef NDEBUG
    if (expected.List() != benchTask.List())
        throw tfw::InvalidOperationException(
            tfw::String("HumanWorld: the id index missed someone the bench step counts"));
#endif
}

}  // namespace game
