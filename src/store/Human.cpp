/*
 * Prepares a person for a visit, switches its states and poses, and answers questions about its
 * guest row, group and leader. The three-argument Init clears everything first and then fills in
 * the kind, and for a passer-by draws a borrowed row from a pool shared by all people. Group links
 * are handles resolved through world_, so a person outside a world has no group, leader or map.
 * DeleteChara ends the person's life and undoes the links in a fixed order.
 */
#include "store/Human.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/Exception.h"
#include "gamedata/GameTables.h"
#include "gamedata/GameUtil.h"
#include "gamedata/GuestData.h"
#include "store/Group.h"
#include "store/HumanMachine.h"
#include "store/HumanWorld.h"
#include "store/UserData.h"

namespace game {

Human::Human() { Init(); }

void Human::Init() {
    charaDataId_ = uid_ = charaType_ = 0;
    faceImg_ = faceIndex_ = bodyImg_ = 0;
    animeIndex_ = direct_ = directCnt_ = seb_ = sebCnt_ = 0;
    script_.clear();
    pos_ = shadowPos_ = goalPos_ = goalPos2_ = v_ = Vector3D();
    ay_ = 0;
    address_ = address2_ = screen_pos_ = old_screen_pos_ = Address{};
    flag_ = state_ = stateCnt_ = moveState_ = 0;
    routeData_.clear();
    routeIndex_ = 0;
    cntUsePlace_ = {};
    lastUseTenantUID_ = cntUseTenant_ = 0;
    useTenant_ = {};
    gender_ = lineNo_ = tenantInDirect_ = groupOlder_ = continueCoinNum_ = 0;
    // Goes through SetGroup rather than clearing group_, so that a world this person belongs to
    // can correct its holder count for the old group.
    SetGroup(nullptr);
    gp_ = {};
    benchParam_ = {};
    clerkParam_ = {};
    haveObj_ = handMotion_ = handMotionCnt_ = passerGuestDataId_ = 0;
    genderSeenAt_ = 0;
    videoP_ = {};
    exp_ = {};
    param_ = {};
    medal_ = {};
}

void Human::Init(int32_t objType, int32_t objIndex, int32_t charaDataId) {
    // Has to come first: it zeroes the ids and flags that the following lines set.
    Init();
    charaType_ = objType;
    uid_ = objIndex;
    charaDataId_ = charaDataId;
    state_ = stateCnt_ = animeIndex_ = seb_ = sebCnt_ = 0;
    flag_ |= FLG_ANIME;
    haveObj_ = passerGuestDataId_ = 0;
    genderSeenAt_ = 0;
    if (objType == CHARATYPE_PASSER) {
        const auto* rows = GameTables::Current().guestData_;
        // Without guest rows passerGuestDataId_ keeps the 0 set above.
        if (rows != nullptr && !rows->empty()) {
            // Most arrivals are passers-by: the pool stands while its rows do.
            const bool kept = passerListSeenAt_ == GuestData::appearRevision_ && passerListRows_ == rows &&
                              passerListRowCount_ == rows->size();
            // The pointer and the length reveal a replaced or resized list; an edit inside a row
            // shows only through appearRevision_.
            if (!kept) {
                ListPassers(*rows, passerList);
                passerListSeenAt_ = GuestData::appearRevision_;
                passerListRows_ = rows;
                passerListRowCount_ = rows->size();
            }
#ifndef NDEBUG
            else {
                // Debug builds list the pool again to catch a row edited without a new revision.
                // Release builds go on with the kept pool, so code that changes a row's id, flags,
                // state or type must call NoteAppearChange.
                std::vector<int32_t> fresh;
                ListPassers(*rows, fresh);
                if (fresh != passerList)
                    throw tfw::InvalidOperationException(
                        tfw::String("Human: a guest row's id, flags, state or type changed without "
                                    "GuestData::NoteAppearChange"));
            }
#endif
            // An empty pool draws nothing: the passer-by wears the passer row itself.
            if (!passerList.empty()) {
                passerGuestDataId_ = passerList[static_cast<size_t>(
                    GameUtil::Random(static_cast<int32_t>(passerList.size())))];
            } else {
                passerGuestDataId_ = GuestData::passerData_ != nullptr ? GuestData::passerData_->id_ : charaDataId;
            }
        }
    }
    ChangeGPState(0);
    ChangeBenchState(0);
}

void Human::ListPassers(const std::vector<std::unique_ptr<GuestData>>& rows, std::vector<int32_t>& into) {
    into.clear();
    for (const auto& row : rows) {
        if (!row) continue;
        // The flag admits a row whatever its state or type; without it the row must be both found
        // and of guest type. Ids are collected, not list positions.
        const bool ok = row->Check(GuestData::FLAG_PASSER_OK) ||
                        (row->state_ == GuestData::STATE_FINDED && row->charaType_ == CHARATYPE_GUEST);
        if (ok) into.push_back(row->id_);
    }
}

void Human::ChangeState(int32_t next_state) {
    state_ = next_state;
    stateCnt_ = 0;
    animeIndex_ = 0;
    // State 0 alone resets the pose; a change to state 2 keeps seb_ and lets sebCnt_ run on.
    if (next_state == 0) {
        seb_ = 0;
        sebCnt_ = 0;
    }
}

// The counter belongs to the state, so both are written together. Setting the current state again
// restarts its count; the bench and clerk versions below work the same way.
void Human::ChangeGPState(int32_t state) {
    gp_[GP_STATE] = state;
    gp_[GP_STATECNT] = 0;
}

void Human::ChangeBenchState(int32_t state) {
    benchParam_[BP_STATE] = state;
    benchParam_[BP_STATECNT] = 0;
}

void Human::ChangeClerkState(int32_t state) {
    clerkParam_[CLERKPARAM_STATE] = state;
    clerkParam_[CLERKPARAM_STATECNT] = 0;
}

void Human::ChangeSeb(int32_t seb) {
    seb_ = seb;
    sebCnt_ = 0;
    if (seb == SEB_H_SIT) {
        gp_[GP_HANDMOTION] = 0;
        gp_[GP_HANDMOTION_CNT] = 0;
        gp_[GP_HANDMOTION_TIME] = 0;
    }
}

// Uses charaDataId_ as a position in the row list, and an empty entry there also yields null. The
// table keeps ownership of the row.
GuestData* Human::GetCharaData() const {
    auto* rows = GameTables::Current().guestData_;
    if (rows == nullptr || charaDataId_ < 0 || charaDataId_ >= static_cast<int32_t>(rows->size())) return nullptr;
    return (*rows)[static_cast<size_t>(charaDataId_)].get();
}

// The order matters: the group, its leader and the machine are reached through the world, so they
// are dealt with while this person is still in it, and the removal comes last.
void Human::DeleteChara() {
    GuestData* row = GetCharaData();
    GoHome();
    HumanWorld* world = world_;
    if (Group* g = GetGroup()) {
        Human* leader = g->GetLeader();
        if (leader != nullptr && leader->uid_ == uid_ && world != nullptr) world->FinishGroup(g);
        if (leader != nullptr) {
            // The machine is found through the leader's target, not this person's own; when the
            // leader is gone, this step is skipped.
            if (HumanMachine* m = GetUsingGameMachineFromAddress(*leader)) m->RemoveGameMachineUseHuman(*this);
        }
    }
    if (row != nullptr && row->charaType_ == CHARATYPE_CLERK) UserData::GetInstance()->clerkList_.RemoveElement(this);
    if (row != nullptr) row->ChangeState(GuestData::STATE_DISMISSAL);
    if (world != nullptr) world->RemoveHuman(this);  // destroys this person: nothing after it
}

void Human::ReflectFireParam() {
    if (GuestData* row = GetCharaData()) {
        // The mean of the visit's value and the row's: 75 and 50 give 62, as the division drops
        // the fraction. The 64-bit sum keeps two large values from overflowing.
        const auto v = static_cast<int32_t>((int64_t{param_[PARAM_FIRE]} + row->GetParam(GuestData::PARAM_FIRE)) / 2);
        row->SetFireParam(v < 0 ? 0 : v);
    }
}

void Human::ReflectMedalData() {
    if (GuestData* row = GetCharaData()) {
        const auto v = static_cast<int32_t>((int64_t{row->medal_[GuestData::MEDAL_NUM]} + medal_[GuestData::MEDAL_NUM]) / 2);
        row->medal_[GuestData::MEDAL_NUM] = v < 0 ? 0 : v;
    }
}

bool Human::SetTogether(Human& a, Human& b) {
    // The null test comes first because the last operand calls through a.world_; the equality then
    // rules out b being in no world or another one.
    return a.world_ != nullptr && a.world_ == b.world_ && a.world_->SetTogether(a, b);
}

int32_t Human::GetHumanUniqueId(const HumanWorld& world) { return world.LowestFreeUid(); }

Group* Human::GetGroup() const {
    return world_ != nullptr ? world_->GroupOf(*this) : nullptr;
}

void Human::SetGroup(const Group* group) {
    const WorldHandle to = group != nullptr ? group->Handle() : 0;
    // Reported before group_ changes and only for a real change, so the world can move one holder
    // from the old handle to the new without counting anyone twice. Handle 0 stands for no group.
    if (world_ != nullptr && to != group_) world_->GroupHolderMoving(group_, to);
    group_ = to;
}

Human* Human::GetLeader() const {
    // GetGroup and Group::GetLeader with the world's remembered answers inline: players and
    // queuers ask several times a pass.
    if (world_ == nullptr) return nullptr;
    const Group* g = world_->GroupOf(*this);
    if (g == nullptr) return nullptr;
    // A group led by this person's own handle in its own world: the index holds it (a person
    // of a world is in its index, and handles are never given twice), so it is not looked up.
    // Asked before the group's world is tested: this person's is not null.
    const HumanWorld* w = g->World();
    if (g->leader_ == handle_ && w == world_) {
#ifndef NDEBUG
        // Debug builds confirm the shortcut against the world's full look-up.
        if (w->LeaderOf(*g) != this)
            throw tfw::InvalidOperationException(
                tfw::String("Human: a leader by its own handle is not in its world"));
#endif
        return const_cast<Human*>(this);
    }
    // A group outside a world cannot resolve its leader's handle, which matches the null that
    // Group::GetLeader gives.
    if (w == nullptr) return nullptr;
    return w->LeaderOf(*g);
}

Map* Human::GetMap() const { return world_ != nullptr ? world_->GetMap() : nullptr; }

bool Human::IsGroupLeader() const {
    const Human* leader = GetLeader();
    // Compares person ids, so this relies on uid_ being unique within the world. Someone without a
    // group is not a leader.
    return leader != nullptr && leader->uid_ == uid_;
}

int32_t Human::GroupSize() const {
    Group* g = GetGroup();
    // Counts slots, the leader's included, and a slot stays counted when its person has left.
    return g != nullptr ? g->SubCount() : 0;
}

MapMachine* Human::UsingGameMachine() const { return GetUsingGameMachine(); }

int32_t Human::GetAddressDis(const Address& a, const Address& b) { return GetAddressDis(a[0], a[1], b[0], b[1]); }

int32_t Human::GetAddressDis(int32_t ax, int32_t ay, int32_t bx, int32_t by) {
    // Steps along the two axes, without diagonals: from (2, 3) to (5, 1) is 3 + 2 = 5.
    return std::abs(ax - bx) + std::abs(ay - by);
}

float Human::GetDis(const Human& a, const Human& b) {
    // Height is left out, so a person lifted in y is no further away. Widening before the
    // subtraction keeps float rounding out of the difference.
    const double dx = static_cast<double>(a.pos_.GetX()) - b.pos_.GetX();
    const double dz = static_cast<double>(a.pos_.GetZ()) - b.pos_.GetZ();
    return static_cast<float>(std::sqrt(dx * dx + dz * dz));
}

// Picks one of four diagonals by comparing coordinates. From (0, 0), the target (10, 10) gives 0,
// (10, -10) gives 1, (-10, -10) gives 2 and (-10, 10) gives 3. Equal coordinates count as not
// smaller, so two people on the same point give 2.
int32_t Human::GetDirect(const std::array<int32_t, 2>& from, const std::array<int32_t, 2>& to) {
    if (from[1] < to[1]) return from[0] < to[0] ? 0 : 3;
    return from[0] < to[0] ? 1 : 2;
}

// Works on screen positions, so the result is as current as the last update of screen_pos_, not of
// pos_.
int32_t Human::GetDirect(const Human& from, const Human& to) { return GetDirect(from.screen_pos_, to.screen_pos_); }

}  // namespace game
