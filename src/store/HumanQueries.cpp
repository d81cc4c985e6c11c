// What the rest of the person's code may ask of it: the place and machine-use chances, the
// object it carries, the bench partner queries, the screen position of a play place, and a
// follower's play step.

#include "gamedata/BaseGameData.h"
#include "gamedata/GameUtil.h"
#include "gamedata/MapchipData.h"
#include "store/GameMachine.h"
#include "store/Group.h"
#include "store/Human.h"
#include "store/HumanWorld.h"
#include "store/UserData.h"
#include "world/Camera.h"

namespace game {

namespace {

// A column outside the row reads the nearest end, so a counter that keeps growing stays on the
// last rate. The row must have at least one column.
template <class Row>
int32_t AtClamped(const Row& row, int32_t column) {
    if (column < 0) column = 0;
    if (column > row.size() - 1) column = row.size() - 1;
    return row[column];
}

bool Alone(const Human& h) { return h.GroupSize() <= 1; }

// A follower is judged by the machine its leader uses, a person without a leader by its own.
bool TargetsBench(const Human& h, const GameMachine& bench) {
    const Human* leader = h.GetLeader();
    const HumanMachine* m = Human::GetUsingGameMachine(leader != nullptr ? *leader : h);
    return m != nullptr && m == static_cast<const HumanMachine*>(&bench);
}

}  // namespace

// The two indexes are treated differently: a `useId` outside the table throws from at(), while a
// high use count is clamped to the last column.
int32_t Human::GetGoRatePoint(int32_t useId) const {
    const auto& row = USE_PLACEPOINT.at(static_cast<size_t>(useId));
    return AtClamped(row, cntUsePlace_.at(static_cast<size_t>(useId)));
}

int32_t Human::GetUseTenantRate() const {
    const auto& row = USETENANT_RATE[cntUsePlace_[USE_INN] == 0 ? 0 : 1];
    return AtClamped(row, cntUseTenant_);
}

// Without any tenant use the answer is no, even with the debug switch on. Counts above 3 read
// column 3.
bool Human::IsUseObj() const {
    if (cntUseTenant_ == 0) return false;
    if (UserData::DEBUG_USEOBJ == 1) return true;
    return GameUtil::Random(100) < AtClamped(USE_PLACEPOINT[USE_USEOBJ], cntUseTenant_ < 3 ? cntUseTenant_ : 3);
}

// The draw comes before the debug switch, so a random number is used up whether or not the switch
// is set.
bool Human::IsBench() const {
    if (cntUseTenant_ == 0 || charaType_ == CHARATYPE_CLERK) return false;
    if (GameUtil::Random(100) < AtClamped(USE_PLACEPOINT[USE_BENCH], cntUseTenant_)) return true;
    return UserData::DEBUG_BENCH == 1;
}

// Returns a copy of the first task whose BENCHTASKIDX_NUM is 1. People in a group of two or more
// get nothing.
std::optional<std::array<int32_t, 2>> Human::IsSpBenchTerm() const {
    const UserData* store = UserData::Existing();
    if (store == nullptr || !Alone(*this)) return std::nullopt;
    for (const auto& e : store->benchTask_.List())
        if (e[UserData::BENCHTASKIDX_NUM] == 1) return e;
    return std::nullopt;
}

// Looks for another lone person in STATE_GOTENANT whose target is this bench; the uid_ test keeps
// this person from finding itself.
bool Human::IsExistNowPosBenchPurpose(const GameMachine& bench) const {
    if (bench.PlayHow() != HumanMachine::PLAYHOW_BENCH || !Alone(*this) || world_ == nullptr) return false;
    for (int32_t i = 0; i < world_->HumanListCount(); ++i) {
        const Human& h = world_->HumanAt(i);
        if (h.uid_ != uid_ && Alone(h) && h.state_ == STATE_GOTENANT && TargetsBench(h, bench)) return true;
    }
    return false;
}

// Unlike the query above, this goes by the sitting pose, not by the state. The pointer refers to
// the world's own entry.
Human* Human::GetBenchPartner(const GameMachine& bench) const {
    if (world_ == nullptr) return nullptr;
    for (int32_t i = 0; i < world_->HumanListCount(); ++i) {
        Human& h = world_->HumanAt(i);
        if (Alone(h) && h.seb_ == SEB_H_SIT && TargetsBench(h, bench)) return &h;
    }
    return nullptr;
}

std::array<int32_t, 2> Human::GetMoveGameMachinePos(const BaseGameData& kind, int32_t index, int32_t count,
                                                    int32_t direct, int32_t /*inversion*/, int32_t frame) {
    float ox = 0, oz = 0;
    const MapchipData* row = nullptr;
    try {
        row = kind.GetMapchipData();
    } catch (...) {
        row = nullptr;  // no map-chip row: the place is the point itself
    }
    if (row != nullptr) {
        // The mask keeps the index within 0..3 for any frame, so frame 5 reads offset 1.
        const Vector3D& o = row->offGPos[static_cast<size_t>(frame & 3)];
        ox = o.GetX();
        oz = o.GetZ();
    }
    const float side = GetGamePlayYoko(33.333332f, index, count);
    SetGamePlayOffPos(direct, oz, side);
    const Vector3D g(50.0f + ox + side, 0.0f, 50.0f + oz);
    std::array<int32_t, 2> s{};
    Camera::ConvertGlobalToScreen(g, s);
    return s;
}

// The order matters: preparation is set only once a machine is found and the move to its place has
// succeeded. False means that this step has not been completed.
bool Human::Proc_subGamePlay2() {
    if (GetGroup() == nullptr || IsExistGameMachine()) return false;
    GameMachine* m = GetUsingStoreMachine();
    if (m == nullptr || !MoveGameMachinePos(*m)) return false;
    SetPreparation(m->GetBaseGameData(), *m, false);
    return true;
}

}  // namespace game
