/*
 * Sets up a walking group, ties it to its people by handle and moves it through the save stream.
 * Init picks the size row and a formation, and SetMembers fills the slots and points the people
 * back. Loading takes two steps: Deserialize reads list positions into the deserialize_ fields,
 * and DeserializeFinal turns them into handles once the world's people are in place. Leader and
 * member look-ups go through world_, so a group outside a world gets null from them.
 */
#include "store/Group.h"

#include <string>

#include "core/Exception.h"
#include "core/StreamUtil.h"
#include "gamedata/GameUtil.h"
#include "store/HumanWorld.h"

namespace game {

using tfw::StreamUtil;

const std::vector<std::vector<std::vector<Group::Offset>>>& Group::INIT_DIS() {
    // Needs MAX_SIZE rows, since Init and Deserialize index it with 0 to 5. Saves store the
    // formation's index, so reordering a row changes the shape of groups already saved.
    static const std::vector<std::vector<std::vector<Offset>>> table{
        {{{0, 0, 0}}},
        {{{-20, 0, -36}}, {{20, 0, -24}}, {{-20, 0, -9}}, {{20, 0, -18}}},
        {{{-20, 0, -32}, {20, 0, -32}}, {{-20, 0, -32}, {20, 0, -48}}},
        {{{-20, 0, -32}, {20, 0, -48}, {12, 0, -48}}, {{-20, 0, -8}, {20, 0, -28}, {0, 0, -36}}},
        {{{-20, 0, -16}, {20, 0, -16}, {-20, 0, -32}, {20, 0, -32}}},
        {{{-16, 0, -24}, {16, 0, -24}, {-32, 0, -48}, {32, 0, -48}, {0, 0, -12}}},
    };
    return table;
}

void Group::Init(int32_t num) {
    // Tested before the first write, so a refused size leaves the group unchanged.
    if (num < 1 || num > MAX_SIZE)
        throw tfw::ArgumentOutOfRangeException(tfw::String::FromUtf8("group size " + std::to_string(num)));
    dataIndex_ = num - 1;
    // The draw is bounded by the row's own length: num 2 gives dataIndex_ 1, which has four
    // formations, while num 5 has one.
    formation_ = GameUtil::Random(static_cast<int32_t>(INIT_DIS()[static_cast<size_t>(dataIndex_)].size()));
    SetState(STATE_NORMAL);
}

void Group::SetState(int32_t state) {
    // Told before the write, so the world still finds the old state in the group and can compare
    // it with the new one.
    if (world_ != nullptr && state != state_) world_->GroupStateChanging(*this, state);
    state_ = state;
}

void Group::SetPosV(int32_t member_num, const Vector3D& leader_pos) {
    pos_v_.assign(static_cast<size_t>(member_num < 0 ? 0 : member_num), leader_pos);
}

void Group::SetMembers(const std::vector<Human*>& people) {
    sub_.clear();
    leader_ = 0;
    for (size_t i = 0; i < people.size(); ++i) {
        Human* h = people[i];
        // A null person still takes a slot with handle 0, so slot i keeps matching people[i] and
        // groupOlder_.
        sub_.push_back(h != nullptr ? h->Handle() : 0);
        if (h == nullptr) continue;
        // Stores this group's handle in the person, so the group needs its handle before this
        // runs.
        h->SetGroup(this);
        h->groupOlder_ = static_cast<int32_t>(i);
    }
    if (!people.empty() && people[0] != nullptr) leader_ = people[0]->Handle();
}

Human* Group::GetLeader() const { return world_ != nullptr ? world_->LeaderOf(*this) : nullptr; }

Human* Group::GetSub(int32_t i) const {
    if (world_ == nullptr || i < 0 || i >= SubCount()) return nullptr;
    return world_->FindHuman(sub_[static_cast<size_t>(i)]);
}

// The field order is the format: Deserialize reads the same sequence, and both must change
// together.
void Group::Serialize(tfw::OutputStream& out, const HumanWorld& world) const {
    auto S = [&](int32_t v) { StreamUtil::WriteShort(out, static_cast<int16_t>(v)); };
    S(world.IndexOfHuman(GetLeader()));
    S(SubCount());
    for (int32_t i = 0; i < SubCount(); ++i) S(world.IndexOfHuman(GetSub(i)));
    S(formation_);
    S(dataIndex_);
    StreamUtil::WriteFloat(out, leader_speedRate_);
    StreamUtil::WriteInt(out, static_cast<int32_t>(pos_v_.size()));
    for (const Vector3D& v : pos_v_) StreamUtil::WriteVector3D(out, v);
    S(state_);
}

namespace {
[[noreturn]] void Bad(const std::string& what) {
    throw tfw::FormatException(tfw::String::FromUtf8("group record: " + what));
}
}  // namespace

void Group::Deserialize(tfw::InputStream& in) {
    auto S = [&] { return static_cast<int32_t>(StreamUtil::ReadShort(in)); };
    deserialize_leader_ = S();
    const int32_t n = S();
    if (n < 0) Bad("member count " + std::to_string(n));
    // Checked before allocating, so a false count cannot reserve memory the stream has no data
    // for; 3 members need 6 bytes.
    StreamUtil::EnsureAvailable(in, int64_t{n} * 2);
    std::vector<int32_t> subs(static_cast<size_t>(n));
    for (int32_t& v : subs) v = S();
    deserialize_sub_ = std::move(subs);
    formation_ = S();
    dataIndex_ = S();
    // Must precede the formation test, which uses this index to pick its row. Size index 2 has two
    // formations, so formation 2 throws there.
    if (dataIndex_ < 0 || dataIndex_ >= MAX_SIZE) Bad("size index " + std::to_string(dataIndex_));
    const auto& forms = INIT_DIS()[static_cast<size_t>(dataIndex_)];
    if (formation_ < 0 || formation_ >= static_cast<int32_t>(forms.size()))
        Bad("formation " + std::to_string(formation_) + " of size index " + std::to_string(dataIndex_));
    leader_speedRate_ = StreamUtil::ReadFloat(in);
    const int32_t m = StreamUtil::ReadInt(in);
    if (m < 0) Bad("follow position count " + std::to_string(m));
    // Widened to 64 bits because the product can pass the 32-bit range: 200,000,000 positions
    // would be 2,400,000,000 bytes.
    StreamUtil::EnsureAvailable(in, int64_t{m} * 12);
    std::vector<Vector3D> pv(static_cast<size_t>(m));
    for (Vector3D& v : pv) v = StreamUtil::ReadVector3D(in);
    pos_v_ = std::move(pv);
    state_ = S();
}

void Group::DeserializeFinal(HumanWorld& world) {
    auto at = [&](int32_t i) -> Human* {
        if (i == -1) return nullptr;  // nobody there when saved; written back as -1
        if (i < 0 || i >= world.HumanListCount())
            Bad("person " + std::to_string(i) + " outside " + std::to_string(world.HumanListCount()) + " people");
        return &world.HumanAt(i);
    };
    Human* leader = at(deserialize_leader_);
    // Collected aside, so a bad position throws before leader_ or sub_ changes. With 5 people in
    // the list, -1 to 4 pass, while 5 and -2 throw.
    std::vector<WorldHandle> subs;
    for (int32_t i : deserialize_sub_) {
        Human* h = at(i);
        subs.push_back(h != nullptr ? h->Handle() : 0);
    }
    leader_ = leader != nullptr ? leader->Handle() : 0;
    sub_ = std::move(subs);
}

}  // namespace game
