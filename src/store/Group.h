#pragma once
// A group of people: a leader and its members, who walk in a formation behind the leader and
// use a machine together. Groups live in their `HumanWorld`; members are held by handle and
// resolved through the world, so a person who left is simply not found.

#include <array>
#include <cstdint>
#include <vector>

#include "core/InputStream.h"
#include "core/OutputStream.h"
#include "core/Vector3D.h"
#include "store/Human.h"

namespace game {

class HumanWorld;

class Group {
public:
    using Vector3D = tfw::m3d4::util3d::Vector3D;
    using Offset = std::array<float, 3>;

    static constexpr int32_t STATE_NORMAL = 0;
    static constexpr int32_t STATE_FINISH = 1;
    static constexpr int32_t PROCES_UPRATE = 5;
    static constexpr int32_t CHASE_SPACE = 30;
    static constexpr int32_t MAX_SIZE = 6;

    /// Formation offsets (x, y, z) of member slots 1, 2, ... by group size - 1, then formation,
    /// for a leader facing direction 0.
    static const std::vector<std::vector<std::vector<Offset>>>& INIT_DIS();

    Group() = default;
    Group(const Group&) = delete;
    Group& operator=(const Group&) = delete;

    /// A group of num people: a random formation of that size (num must be 1 to 6).
    void Init(int32_t num);
    /// state_ := state. Once the group is in a world, its state is written only here, so the
    /// world knows its finished groups without reading them all.
    void SetState(int32_t state);
    /// pos_v_ := member_num copies of the leader's position.
    void SetPosV(int32_t member_num, const Vector3D& leader_pos);

    /// Fills sub_ with the people in order (the first leads) and points each back at the group.
    void SetMembers(const std::vector<Human*>& people);
    /// The leader, or null when it is no longer in the world.
    Human* GetLeader() const;
    /// The person in slot i of sub_, or null.
    Human* GetSub(int32_t i) const;
    int32_t SubCount() const { return static_cast<int32_t>(sub_.size()); }

    /// One group record; people are written as their positions in the world's list.
    void Serialize(tfw::OutputStream& out, const HumanWorld& world) const;
    /// Reads one record; counts and the formation are checked against the tables.
    void Deserialize(tfw::InputStream& in);
    /// Links leader and members by the positions read; a position outside the list throws.
    void DeserializeFinal(HumanWorld& world);

    HumanWorld* World() const { return world_; }
    WorldHandle Handle() const { return handle_; }

    WorldHandle leader_ = 0;
    std::vector<WorldHandle> sub_;
    int32_t formation_ = 0;
    int32_t dataIndex_ = 0;
    float leader_speedRate_ = 0;
    std::vector<Vector3D> pos_v_;
    int32_t state_ = STATE_NORMAL;
    int32_t deserialize_leader_ = -1;
    std::vector<int32_t> deserialize_sub_;

private:
    friend class HumanWorld;
    HumanWorld* world_ = nullptr;
    WorldHandle handle_ = 0;
    /// Listed people whose group_ is this group's handle, kept by the world (HumanWorld::HoldersOf).
    int32_t holders_ = 0;
    // The world's last answer for leader_, kept while nobody has left the world since.
    mutable Human* leaderSeen_ = nullptr;
    mutable uint64_t leaderSeenAt_ = 0;
};

}  // namespace game
