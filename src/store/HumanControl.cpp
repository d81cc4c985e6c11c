// Walking a route: one step a pass from cell to cell (through automatic-door lanes), the
// arrival at the target cell, and the queries about the target machine.

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/Exception.h"
#include "store/Group.h"
#include "store/Human.h"
#include "store/HumanMachine.h"
#include "store/HumanWorld.h"
#include "world/Map.h"
#include "world/MapTables.h"

namespace game {

namespace {

constexpr float kBlock = 33.333332f;

// A cell's two coordinates as one word, so that a cell compares in one step.
inline uint64_t CellWord(const Human::Address& a) { return std::bit_cast<uint64_t>(a); }

// r / kBlock, rounded as a float, reaches 1 exactly from kBlock on and 2 exactly from 2 * kBlock
// on (the division is monotonic): comparing with these two gives the quotient's truncation.
constexpr float kBlock2 = 2.0f * kBlock;
constexpr float Below(float v) { return std::bit_cast<float>(std::bit_cast<uint32_t>(v) - 1u); }
static_assert(kBlock / kBlock >= 1.0f && Below(kBlock) / kBlock < 1.0f);
static_assert(kBlock2 / kBlock >= 2.0f && Below(kBlock2) / kBlock < 2.0f);

// The third of its cell a coordinate lies in, across the cell's 100 units: fmod(v, 100)'s third.
[[gnu::always_inline]] inline int32_t BlockOf(float v) {
    // fmod keeps the sign of v: a negative v (or NaN) has no remainder from the first third's end
    // on, and below it the remainder is v itself.
    if (!(v >= kBlock)) return 0;
    float rem = 0;
    if (v < 16777216.0f) {
        // Below 2^24 the product by 0.01 truncates to the quotient or one off it, and v less a
        // multiple of 100 near it is exact in float: one correction gives fmod's own result.
        const int32_t q = static_cast<int32_t>(v * 0.01f);
        rem = v - static_cast<float>(q * 100);
        if (rem < 0) rem += 100.0f;
        else if (rem >= 100.0f) rem -= 100.0f;
    } else {
        rem = std::fmod(v, 100.0f);
    }
    return static_cast<int32_t>(rem >= kBlock) + static_cast<int32_t>(rem >= kBlock2);  // no branch on the third
}

// Whether a coordinate lies in the middle third of its cell: BlockOf(v) == 1.
[[gnu::always_inline]] inline bool InMiddleBlock(float v) { return BlockOf(v) == 1; }

// For r, a coordinate less its cell's low edge: whether it lies within the cell, and then whether
// in its middle third.
[[gnu::always_inline]] inline bool WithinCell(float r) { return r >= 0 && r < 100.0f; }
[[gnu::always_inline]] inline bool InMiddleOfCell(float r) { return r >= kBlock && r < kBlock2; }

// InMiddleBlock(v) for a coordinate most likely in the cell whose low edge is `edge` (100 times
// a cell from 0 to 99999, or NaN): within the cell v less the edge is exact, and fmod's remainder.
// Outside it (a difference below 0 or from 100 on, rounded or not) the full sum.
[[gnu::always_inline]] inline bool InMiddleBlockNear(float v, float edge) {
    const float r = v - edge;
    if (WithinCell(r)) return InMiddleOfCell(r);
    return InMiddleBlock(v);
}

HumanMachine* MachineOn(const Human& h, int32_t x, int32_t y) {
    Map* map = h.GetMap();
    Mapchip* cell = map != nullptr ? map->GetMapchip(x, y) : nullptr;
    return cell != nullptr ? AsHumanMachine(cell->gameMachine_) : nullptr;
}

// The velocity of a straight step from (px, pz) towards (gx, gz) at a speed value; false when
// the step stands still (already there).
[[gnu::always_inline]] inline bool StepVelocity(float px, float pz, float gx, float gz, int32_t speed_eva, float& vx,
                                                float& vz) {
    const float dx = gx - px;
    const float dz = gz - pz;
    // Along an axis the root is exactly the other difference's size (its square is exact in double).
    const float d = dz == 0   ? std::fabs(dx)
                    : dx == 0 ? std::fabs(dz)
                              : static_cast<float>(std::sqrt(static_cast<double>(dx) * dx +
                                                             static_cast<double>(dz) * dz));
    if (d == 0) return false;
    float s = 0;
    if (speed_eva >= Human::MOVE_SPEEDEVA_FULL) s = Human::MOVE_SPEED;
    else if (speed_eva >= 0) s = static_cast<float>(speed_eva) * Human::MOVE_SPEED / 1000.0f;
    // A zero difference's quotient is its signed zero (or NaN) again, unless the length is NaN.
    const bool lengthIsNumber = !std::isnan(d);
    vx = dx == 0 && lengthIsNumber ? s * dx : s * dx / d;
    vz = dz == 0 && lengthIsNumber ? s * dz : s * dz / d;
    return true;
}

// A step at speed s along x (dz a zero, dx neither a zero nor NaN), or along z: what the general
// sums give there (the other axis snaps onto the goal, the length is the moving difference's size).
[[gnu::always_inline]] inline bool StepAlongX(Human& h, float ox, float gx, float gz, float dx, float dz, float s) {
    const float vx = s * dx / std::fabs(dx);
    h.v_.SetX(vx);
    h.v_.SetZ(s * dz);
    float x = ox + vx;
    if (dx * (gx - x) <= 0) x = gx;
    h.pos_.SetX(x);
    h.pos_.SetZ(gz);
    return x == gx;
}
[[gnu::always_inline]] inline bool StepAlongZ(Human& h, float oz, float gx, float gz, float dx, float dz, float s) {
    const float vz = s * dz / std::fabs(dz);
    h.v_.SetX(s * dx);
    h.v_.SetZ(vz);
    float z = oz + vz;
    if (dz * (gz - z) <= 0) z = gz;
    h.pos_.SetX(gx);
    h.pos_.SetZ(z);
    return z == gz;
}

// The step of StepTowards from (ox, oz): every case.
[[gnu::noinline]] bool StepFrom(Human& h, float ox, float oz, float gx, float gz, int32_t speed) {
    // Most steps run along an axis: the sums below as they come out there, without their NaN
    // and diagonal cases.
    if (const float dx = gx - ox, dz = gz - oz; (h.flag_ & Human::FLG_MOVESTOP) == 0 && (dx == 0 || dz == 0) &&
                                                 !std::isnan(dx) && !std::isnan(dz)) {
        if (dx == 0 && dz == 0) {
            h.pos_.SetX(gx);
            h.pos_.SetZ(gz);
            return true;
        }
        float s = 0;
        if (speed >= Human::MOVE_SPEEDEVA_FULL) s = Human::MOVE_SPEED;
        else if (speed >= 0) s = static_cast<float>(speed) * Human::MOVE_SPEED / 1000.0f;
        return dz == 0 ? StepAlongX(h, ox, gx, gz, dx, dz, s) : StepAlongZ(h, oz, gx, gz, dx, dz, s);
    }
    float x = ox;
    float z = oz;
    float vx = 0;
    float vz = 0;
    if ((h.flag_ & Human::FLG_MOVESTOP) == 0 && StepVelocity(ox, oz, gx, gz, speed, vx, vz)) {
        h.v_.SetX(vx);
        h.v_.SetZ(vz);
        x = ox + vx;
        z = oz + vz;
    }
    // Snap onto the goal on an axis the step reached or passed.
    if ((gx - ox) * (gx - x) <= 0) x = gx;
    if ((gz - oz) * (gz - z) <= 0) z = gz;
    h.pos_.SetX(x);
    h.pos_.SetZ(z);
    return x == gx && z == gz;
}

// Proc_move(goal, speed) with the goal read once (the route step passes it in registers), but
// for old_pos, which the caller sets (the walking step's first act set it already). Kept out of
// line: inlined into the route step, the whole step ran slower.
[[gnu::noinline]] bool StepTowards(Human& h, float gx, float gz, int32_t speed) {
    const float ox = h.pos_.GetX();
    const float oz = h.pos_.GetZ();
    const float dx = gx - ox;
    const float dz = gz - oz;
    // A walker's step: at full speed along an axis, the other difference a zero (|d| > 0 is
    // neither a zero nor NaN); and someone standing on the goal, as a player or a queuer does
    // pass after pass. StepFrom's sums for those cases, without its other cases' tests.
    if ((h.flag_ & Human::FLG_MOVESTOP) != 0) return StepFrom(h, ox, oz, gx, gz, speed);
    if (speed >= Human::MOVE_SPEEDEVA_FULL) {
        const float s = Human::MOVE_SPEED;
        if (dz == 0 && std::fabs(dx) > 0) return StepAlongX(h, ox, gx, gz, dx, dz, s);
        if (dx == 0 && std::fabs(dz) > 0) return StepAlongZ(h, oz, gx, gz, dx, dz, s);
    }
    if (dx == 0 && dz == 0) {
        h.pos_.SetX(gx);
        h.pos_.SetZ(gz);
        return true;
    }
    return StepFrom(h, ox, oz, gx, gz, speed);
}

}  // namespace

namespace {
[[gnu::always_inline]] inline bool StepOnRoute(Human& h, const Map& map, const Human::Address& target, bool setOld);
// StepAlongRoute after its trace line and its route cell's read: with the cells kept (WalkCellsOf's
// test passed; the route cell read again, at the index, so that no caller keeps it for the call),
// or to be learnt again. Both return nothing: their callers' pass goes on (false) after them.
void StepKeptCells(Human& h, const Map& map);
void StepLearntCells(Human& h, const Map& map, Human::Address target);
// The end of StepWithCells' step in the route's ground cell without a door, with StepAlongRoute's
// advance.
void AdvanceAfterStep(Human& h);

// The arrival at the route's target cell: the use of its machine, the way out by an entrance
// or a clerk's next work. Out of line: a walker arrives once a route. 1 when the person leaves
// by this entrance, 0 when the step ends here, -1 when it goes on (with the route cleared).
[[gnu::noinline]] int ArriveAtTarget(Human& h, const Map& map) {
    Human::E_LINE = 2;
    const Human::Address& at = h.address_;
    // Only an arrival reads the own cell.
    MapMachine* standing = map.GetMapchip(at[0], at[1])->gameMachine_;
    if (!h.IsPurposeTenant(at[0], at[1])) {
        h.GoHome();
        return 0;
    }
    h.SetPurposMachineDirect();
    h.ResetRouteData();
    auto* machine = AsHumanMachine(standing);
    if (standing != nullptr && h.useTenant_[Human::USET_TDATAID] != -1) {
        Human::E_LINE = 3;
        if (machine != nullptr) {
            h.Arrive(*machine);
            h.ActAfterArrive(*machine);
        }
    } else if (h.ArriveEntrance(at)) {
        Human::E_LINE = 4;
        Human::Vector3D c;
        Map::GetGlobalPosFromAddressCenter(at, c);
        h.AddCommandMoveGoalPos(static_cast<int32_t>(c.GetX()), static_cast<int32_t>(c.GetZ() - 50.0f));
        h.AddCommandReturnTown();
        return 1;
    } else if (h.charaType_ == MapPerson::CHARATYPE_CLERK) {
        if (h.clerkParam_[Human::CLERKPARAM_WORKID] == Human::CLERKWORK_WALK)
            h.AddCommandClerkWorkWalk();
        else if (h.clerkParam_[Human::CLERKPARAM_WORKID] == Human::CLERKWORK_GREETING)
            h.AddCommandClerkWorkGreeting();
    }
    return -1;
}
}  // namespace

namespace {
// The step along the route where no arrival ended the pass. SetFirstParam has set old_pos, and
// nothing has moved the person since.
[[gnu::always_inline]] inline bool StepAlongRoute(Human& h, const Map& map) {
    Human::E_LINE = 5;
    if (!h.routeData_.empty()) {
        const Human::Address target = h.routeData_.at(static_cast<size_t>(h.routeIndex_));
        if (StepOnRoute(h, map, target, false) && h.routeIndex_ + 1 < static_cast<int32_t>(h.routeData_.size()))
            ++h.routeIndex_;
    }
    return false;
}

// The arrival, and the step where it goes on. Out of line with its own copy of the step: only
// here does the map stay in a register across a call (the arrival's).
[[gnu::noinline]] bool ArriveOrStep(Human& h, const Map& map) {
    if (const int arrived = ArriveAtTarget(h, map); arrived >= 0) return arrived == 1;
    return StepAlongRoute(h, map);
}
}  // namespace

namespace {
// StepAlongRoute out of line, for the route step's passes that the short step below leaves.
[[gnu::noinline]] bool StepAlongRouteOutOfLine(Human& h, const Map& map) {
    return StepAlongRoute(h, map);
}

// StepBetweenCells where the kept cells' own cell and revision are the walker's and the map's;
// doorless: where their doorless word is the map's revision too (a kept route cell has no door).
template <bool doorless>
[[gnu::always_inline]] inline bool StepFromKeptCell(Human& h, const Map& map, uint64_t own,
                                                    Human::Address target) {
    const uint64_t to = CellWord(target);
    const Human::WalkCells& c = h.walkCells_;
    if (CellWord(c.target) != to) {
        StepLearntCells(h, map, target);
        return false;
    }
#ifndef NDEBUG
    if (doorless && c.door >= 0)
        throw tfw::InvalidOperationException(
            tfw::String("Human: a kept route cell with a door taken as doorless"));
#endif
    if ((!doorless && c.door >= 0) || (h.flag_ & Human::FLG_MOVESTOP) != 0) {
        StepKeptCells(h, map);
        return false;
    }
    // In the route's cell on ground, the middle-third answer kept for this position (the last
    // step's) must say not yet: otherwise the step is StepWithCells' own.
    const bool inCell = own == to;
    if (inCell && (!c.ground ||
                   std::bit_cast<uint64_t>(h.middlePos_) !=
                       std::bit_cast<uint64_t>(std::array<float, 2>{h.pos_.GetX(), h.pos_.GetZ()}) ||
                   h.inMiddle_)) {
        StepKeptCells(h, map);
        return false;
    }
    const float gx = c.goalX;
    const float gz = c.goalZ;
    const float ox = h.pos_.GetX();
    const float oz = h.pos_.GetZ();
    const float dx = gx - ox;
    const float dz = gz - oz;
    const bool alongX = dz == 0 && std::fabs(dx) > 0;
    if (!alongX && !(dx == 0 && std::fabs(dz) > 0)) {
        StepKeptCells(h, map);
        return false;
    }
    h.goalPos_.Set(gx, h.goalPos_.GetY() + 0.0f, gz);
    Human::goAddress = target;
    if (alongX)
        StepAlongX(h, ox, gx, gz, dx, dz, Human::MOVE_SPEED);
    else
        StepAlongZ(h, oz, gx, gz, dx, dz, Human::MOVE_SPEED);
    if (inCell) AdvanceAfterStep(h);
    return false;
}

// StepAlongRoute after its trace line and its route cell's read, for a walker on its way to the
// route's next cell or in that cell short of its middle third: the cell has no door, the cells are
// kept (WalkCellsOf's test) and the step runs at full speed along an axis. Its tests in one row and
// no call; any other case goes on where StepAlongRoute would, without asking again what was asked.
[[gnu::always_inline]] inline bool StepBetweenCells(Human& h, const Map& map, uint64_t own,
                                                    Human::Address target) {
    const Human::WalkCells& c = h.walkCells_;
    if (CellWord(c.own) != own || c.revision != map.RouteRevision()) {
        StepLearntCells(h, map, target);
        return false;
    }
    return StepFromKeptCell<false>(h, map, own, target);
}

#ifndef NDEBUG
// What a route step writes, for the checked build's comparison of the short step with the general.
struct StepFacts {
    Human::Vector3D pos, v, goal;
    Human::Address goAddress;
    int32_t line, routeIndex;
    explicit StepFacts(const Human& h)
        : pos(h.pos_),
          v(h.v_),
          goal(h.goalPos_),
          goAddress(Human::goAddress),
          line(Human::E_LINE),
          routeIndex(h.routeIndex_) {}
    void Restore(Human& h) const {
        h.pos_ = pos;
        h.v_ = v;
        h.goalPos_ = goal;
        Human::goAddress = goAddress;
        Human::E_LINE = line;
        h.routeIndex_ = routeIndex;
    }
    bool operator==(const StepFacts& o) const {
        auto same = [](const Human::Vector3D& a, const Human::Vector3D& b) {
            return std::bit_cast<uint32_t>(a.GetX()) == std::bit_cast<uint32_t>(b.GetX()) &&
                   std::bit_cast<uint32_t>(a.GetY()) == std::bit_cast<uint32_t>(b.GetY()) &&
                   std::bit_cast<uint32_t>(a.GetZ()) == std::bit_cast<uint32_t>(b.GetZ());
        };
        return same(pos, o.pos) && same(v, o.v) && same(goal, o.goal) && goAddress == o.goAddress &&
               line == o.line && routeIndex == o.routeIndex;
    }
};
#endif
}  // namespace

#ifndef NDEBUG
namespace {
// The checked build takes the route step the short way, then StepAlongRoute's from the same
// start, and compares.
template <class Step>
bool CompareWithStepAlongRoute(Human& h, const Map& map, Step shortWay) {
    const StepFacts before(h);
    shortWay();
    const StepFacts shortStep(h);
    before.Restore(h);
    StepAlongRoute(h, map);
    if (!(StepFacts(h) == shortStep))
        throw tfw::InvalidOperationException(
            tfw::String("Human: the route step differs from StepAlongRoute's"));
    return false;
}
}  // namespace
#endif

namespace {
// The route step but for a walker on a kept cell short of its target (Proc_moveRoute's own).
[[gnu::noinline]] bool RouteStepOther(Human& h, const Map& map, uint64_t own, size_t at, uint64_t goal) {
    if (!map.InMap(h.address_)) {
        Human::E_LINE = 0;  // ControlOn leaves the marking to the step
        return false;
    }
    if (h.routeData_.empty()) {
        Human::E_LINE = 5;  // StepAlongRoute with nothing to walk
        return false;
    }
    // Trace line 1 is not marked: both ways on mark their own lines before anything can fail.
    if (own == goal) return ArriveOrStep(h, map);
    if (at >= h.routeData_.size()) return StepAlongRouteOutOfLine(h, map);
    Human::E_LINE = 5;
#ifdef NDEBUG
    return StepBetweenCells(h, map, own, h.routeData_[at]);
#else
    return CompareWithStepAlongRoute(h, map, [&] { StepBetweenCells(h, map, own, h.routeData_[at]); });
#endif
}

// Proc_moveRoute on the person's map. Every call here is the last act, so the common step keeps
// no registers and no frame.
[[gnu::always_inline]] inline bool MoveRoute(Human& h, const Map& map) {
    const uint64_t own = CellWord(h.address_);
    // A negative index is a size_t past every cell: StepAlongRoute's at() throws for it.
    const auto at = static_cast<size_t>(static_cast<uint32_t>(h.routeIndex_));
    const uint64_t goal = CellWord({h.useTenant_[Human::USET_AX], h.useTenant_[Human::USET_AY]});
    // A walker on a route cell short of its target, its own cell's answers kept for the map as it
    // is: kept only for a cell on the map, so that it stands on it, and the index test covers the
    // empty route's. Three branches to the same call: as one condition they cost the crowded
    // year's walk 2.9 M instructions more.
    if (CellWord(h.walkCells_.own) != own || h.walkCells_.doorless != map.RouteRevision()) [[unlikely]]
        return RouteStepOther(h, map, own, at, goal);
    if (own == goal) [[unlikely]]
        return RouteStepOther(h, map, own, at, goal);
    // The index against the route's end as addresses: one instruction less than against its size.
    const auto cell = reinterpret_cast<uintptr_t>(h.routeData_.data()) + at * sizeof(Human::Address);
    if (cell >= reinterpret_cast<uintptr_t>(h.routeData_.data() + h.routeData_.size())) [[unlikely]]
        return RouteStepOther(h, map, own, at, goal);
    const Human::Address target = *reinterpret_cast<const Human::Address*>(cell);
    Human::E_LINE = 5;
#ifdef NDEBUG
    return StepFromKeptCell<true>(h, map, own, target);
#else
    if (!map.InMap(h.address_))
        throw tfw::InvalidOperationException(tfw::String("Human: walk cells kept for a cell off the map"));
    return CompareWithStepAlongRoute(h, map, [&] { StepFromKeptCell<true>(h, map, own, target); });
#endif
}
}  // namespace

bool Human::Proc_moveRoute() {
    const Map* map = GetMap();
    if (map == nullptr) return false;
    return MoveRoute(*this, *map);
}

bool Human::Control() {
    E_LINE = 0;
    SetFirstParam();
    if (state_ != STATE_GOTENANT) return false;
    return Proc_moveRoute();
}

bool Human::ControlOn(const Map& map) {
    SetFirstParam();
    // The route step reads the flags again from memory: kept from the or above, they cost the
    // or a load, a copy and a store in place of one instruction.
    asm("" : "+m"(flag_));
    // Trace line 0 is marked only where the step ends before marking its own: the route step
    // marks one before anything that can fail (or sets 0 itself where it leaves unmarked).
    if (state_ != STATE_GOTENANT) [[unlikely]] {
        E_LINE = 0;
        return false;
    }
    return MoveRoute(*this, map);
}

void Human::SetFirstParam() {
    flag_ |= FLG_ANIME;
    old_pos = pos_;
}

namespace {
// A cell's block by its door lane (-1 none: the centre), indexed by the lane plus 1.
constexpr std::array<int8_t, 5> kLaneBlock{4, 5, 3, 7, 1};

// What the walk keeps of its route cell's tile (facts as Map::WalkCell gives them) and place.
[[gnu::always_inline]] inline void LearnTarget(uint8_t facts, Human::Address target, Human::WalkCells& c) {
    c.ground = (facts & Map::WALK_GROUND) != 0;
    c.door = Map::WalkDoor(facts);
    auto edge = [](int32_t at) {
        return static_cast<uint32_t>(at) < 100000u ? static_cast<float>(at * 100)
                                                   : std::numeric_limits<float>::quiet_NaN();
    };
    c.edgeX = edge(target[0]);
    c.edgeZ = edge(target[1]);
}

// The goal in the route cell without a door: the own cell's block of it.
[[gnu::always_inline]] inline void LearnGoal(Human::Address target, Human::WalkCells& c) {
    const int32_t x = target[0], y = target[1];
    const auto block = static_cast<size_t>(c.ownBlock);
    Human::Vector3D centre;
    Map::GetGlobalPosFromAddressCenter(x, y, centre);
    c.goalX = centre.GetX() + Mapchip::BLOCKINFO_OFFPOS[block][0];
    c.goalZ = centre.GetZ() + Mapchip::BLOCKINFO_OFFPOS[block][1];
    // A cell's centre lies 50 into it and the blocks' offsets 48 either side of it (exact
    // in float for any map's cells): only a goal in the middle column or row lies in the
    // middle third that way.
    static constexpr std::array<bool, 9> kMiddleColumn{false, true,  false, false, true,
                                                       false, false, true,  false};
    static constexpr std::array<bool, 9> kMiddleRow{false, false, false, true, true,
                                                    true,  false, false, false};
    auto middle = [](int32_t at, bool centred, float v) {
        return static_cast<uint32_t>(at) < 100000u ? centred : InMiddleBlock(v);
    };
    c.goalMiddleX = middle(x, kMiddleColumn[block], c.goalX);
    c.goalMiddleZ = middle(y, kMiddleRow[block], c.goalZ);
}

// The doorless word from revision and door, written wherever either is.
[[gnu::always_inline]] inline void NoteDoorless(Human::WalkCells& c) {
    c.doorless = c.door < 0 ? c.revision : 0;
}

// The map's answers for a step from the own cell towards (x, y): a pure function of the two
// cells' tiles, learnt again only when a cell or the map's route revision changes, and then
// only for the cell that changed (a walker's own cell and target change at different steps).
// Out of line: most steps keep what they learnt.
[[gnu::noinline]] void LearnWalkCells(const Map& map, const Human& h, Human::Address target, Human::WalkCells& c) {
    const int32_t x = target[0], y = target[1];
    const uint64_t revision = map.RouteRevision();
    const bool sameMap = c.revision == revision;
    const bool keepTarget = sameMap && CellWord(c.target) == CellWord(target);
    const bool keepOwn = sameMap && CellWord(c.own) == CellWord(h.address_);
    // A goal learnt for this target stays while the own cell's block does (an own cell left for
    // another without a door, most steps into a new cell).
    const bool goalKept = keepTarget && c.door == -1;
    const int32_t goalBlock = c.ownBlock;
    c.revision = 0;  // nothing kept until both parts are learnt: a tile's look-up may fail
    c.doorless = 0;
    if (!keepTarget) LearnTarget(map.WalkCell(x, y), target, c);
    if (!keepOwn) c.ownBlock = -1;
    if (c.door != -1) {
        c.goalX = c.goalZ = 0;  // a door's goal depends on the position: not kept
        c.goalMiddleX = c.goalMiddleZ = false;
    } else {
        // The own cell's tile is read only towards a target without a door, as the step has it.
        if (c.ownBlock < 0) {
            const int32_t lane = Map::WalkDoor(map.WalkCell(h.address_[0], h.address_[1]));
            c.ownBlock = kLaneBlock[static_cast<size_t>(lane + 1)];
        }
        if (!goalKept || c.ownBlock != goalBlock) LearnGoal(target, c);
    }
    c.target = {x, y};
    c.own = h.address_;
    // The route step takes kept cells for a walker on the map: none kept for an own cell off it.
    c.revision = map.InMap(h.address_) ? revision : 0;
    NoteDoorless(c);
}

// LearnWalkCells where only the own cell changed, towards a target without a door: most such
// steps leave the own cell's block as it was (a plain cell into a plain cell), and then the goal
// and all else stay; the rest is learnt in full, out of line. Inline in StepLearntCells, whose
// frame it shares. And where only the route cell changed (the route moved on) and the own cell's block is
// known: the new cell's facts and, without a door, its goal from that block.
[[gnu::always_inline]] inline void LearnOwnOrWalkCellsInline(const Map& map, const Human& h,
                                                             Human::Address target, Human::WalkCells& c) {
    if (c.revision == map.RouteRevision() && map.InMap(h.address_)) {
        if (CellWord(c.target) == CellWord(target)) {
            if (c.door == -1) {
                const int32_t lane = Map::WalkDoor(map.WalkCell(h.address_[0], h.address_[1]));
                if (kLaneBlock[static_cast<size_t>(lane + 1)] == c.ownBlock) {
                    c.own = h.address_;
                    return;
                }
            }
        } else if (CellWord(c.own) == CellWord(h.address_) && c.ownBlock >= 0) {
            // Nothing is written before the tile's look-up, which may fail: the cells stay as kept.
            LearnTarget(map.WalkCell(target[0], target[1]), target, c);
            if (c.door != -1) {
                c.goalX = c.goalZ = 0;
                c.goalMiddleX = c.goalMiddleZ = false;
            } else {
                LearnGoal(target, c);
            }
            c.target = target;
            NoteDoorless(c);
            return;
        }
    }
    LearnWalkCells(map, h, target, c);
}

// LearnOwnOrWalkCellsInline out of line, for the steps that ask through WalkCellsOf.
[[gnu::noinline]] void LearnOwnOrWalkCells(const Map& map, const Human& h, Human::Address target,
                                           Human::WalkCells& c) {
    LearnOwnOrWalkCellsInline(map, h, target, c);
}

const Human::WalkCells& WalkCellsOf(const Map& map, Human& h, const Human::Address& target) {
    Human::WalkCells& c = h.walkCells_;
    // One branch for the three comparisons (a walker's cells change one way or another), each
    // cell compared as one word: the route's cell arrives as one already.
    if (static_cast<int>(c.revision != map.RouteRevision()) |
        static_cast<int>(CellWord(c.target) != CellWord(target)) |
        static_cast<int>(CellWord(c.own) != CellWord(h.address_))) {
        LearnOwnOrWalkCells(map, h, target, c);
#ifdef NDEBUG
        return c;
#endif
    }
#ifndef NDEBUG
    // The kept answers, and a goal kept across a change of the own cell, against fresh ones.
    Human::WalkCells fresh;
    LearnWalkCells(map, h, target, fresh);
    if (fresh.ground != c.ground || fresh.door != c.door || fresh.goalX != c.goalX ||
        fresh.goalZ != c.goalZ || fresh.goalMiddleX != c.goalMiddleX || fresh.goalMiddleZ != c.goalMiddleZ ||
        std::bit_cast<uint64_t>(std::array<float, 2>{fresh.edgeX, fresh.edgeZ}) !=
            std::bit_cast<uint64_t>(std::array<float, 2>{c.edgeX, c.edgeZ}))
        throw tfw::InvalidOperationException(
            tfw::String("Human: a cell the walk reads changed without the map's RoutingChanged"));
    if (c.doorless != (c.door < 0 ? c.revision : 0))
        throw tfw::InvalidOperationException(tfw::String("Human: the walk's doorless word fell behind"));
#endif
    return c;
}
}  // namespace

namespace {
// The goal of a step from the own cell towards (x, y) through a door lane: the lane's block of
// the cell the position has reached. Out of line, as few steps cross a door: the route step
// then keeps fewer values across its call of the step itself.
[[gnu::noinline]] void DoorGoal(Human& h, Human::Address target, int32_t door) {
    Human::Address goal = target;
    // Along the step's axis, from the third b the position is in: the goal is the own cell until
    // the position reaches the cell's last third on its way, and the lane's third is the one
    // after b (forward) or before it.
    const auto along = [&](int32_t b, bool forward) {
        if (forward) {
            if (b < 2) goal = h.address_;
            return (b + 1) % 3;
        }
        if (b >= 1) goal = h.address_;
        return (b + 2) % 3;
    };
    const int32_t block =
        target[0] == h.address_[0]
            ? along(BlockOf(h.pos_.GetZ()), target[1] > h.address_[1]) * 3 + (door == 0 ? 2 : 0)
            : along(BlockOf(h.pos_.GetX()), target[0] > h.address_[0]) + (door == 2 ? 6 : 0);
    Map::GetGlobalPosFromAddressCenter(goal, h.goalPos_);
    h.goalPos_.Add(Mapchip::BLOCKINFO_OFFPOS[block][0], 0, Mapchip::BLOCKINFO_OFFPOS[block][1]);
    Human::goAddress = goal;
}

// StepTowards at full speed, its walker's cases inline: a step along an axis (the other
// difference a zero, the moving one neither a zero nor NaN); the rest as StepTowards has them,
// without asking again what was asked here.
[[gnu::always_inline]] inline void StepFull(Human& h, float gx, float gz) {
    if ((h.flag_ & Human::FLG_MOVESTOP) == 0) {
        const float ox = h.pos_.GetX();
        const float oz = h.pos_.GetZ();
        const float dx = gx - ox;
        const float dz = gz - oz;
        if (dz == 0 && std::fabs(dx) > 0) {
            StepAlongX(h, ox, gx, gz, dx, dz, Human::MOVE_SPEED);
            return;
        }
        if (dx == 0 && std::fabs(dz) > 0) {
            StepAlongZ(h, oz, gx, gz, dx, dz, Human::MOVE_SPEED);
            return;
        }
        if (dx == 0 && dz == 0) {
            h.pos_.SetX(gx);
            h.pos_.SetZ(gz);
            return;
        }
        StepFrom(h, ox, oz, gx, gz, Human::MOVE_SPEEDEVA_FULL);
        return;
    }
    StepTowards(h, gx, gz, Human::MOVE_SPEEDEVA_FULL);
}

// Whether the person stands in the middle third of its cell both ways. A walker asks it after
// its step and again before the next one, from the same position: the answer is kept with the
// position for the route step's short way, and worked out again here (no dearer than asking
// whether the position moved). From the cells' answers: a coordinate on the kept goal's (a step
// towards it snaps onto it) has the goal's third, learnt with the cells (a door's goal, 0, lies
// in no middle third), and one in the route cell's thirds by its distance to the cell's edge.
[[gnu::always_inline]] inline bool InMiddleAfterStep(Human& h, const Human::WalkCells& c) {
    const float x = h.pos_.GetX();
    const float z = h.pos_.GetZ();
    const std::array<uint32_t, 2> at{std::bit_cast<uint32_t>(x), std::bit_cast<uint32_t>(z)};
    h.middlePos_ = at;
    const bool inX =
        at[0] == std::bit_cast<uint32_t>(c.goalX) ? c.goalMiddleX : InMiddleBlockNear(x, c.edgeX);
    h.inMiddle_ =
        inX && (at[1] == std::bit_cast<uint32_t>(c.goalZ) ? c.goalMiddleZ : InMiddleBlockNear(z, c.edgeZ));
#ifndef NDEBUG
    if (h.inMiddle_ != (InMiddleBlock(x) && InMiddleBlock(z)))
        throw tfw::InvalidOperationException(tfw::String("Human: a goal's kept third differs from its own"));
#endif
    return h.inMiddle_;
}

// Proc_move(x, y) on the person's map; setOld: whether the step sets old_pos.
// StepOnRoute from the cells WalkCellsOf gave.
[[gnu::always_inline]] inline bool StepWithCells(Human& h, const Human::WalkCells& cells,
                                                 const Human::Address& target, bool setOld) {
    // In the cell, and on a ground cell in its middle third both ways; the thirds are worked
    // out only where they are read. The step moves the position, never the cell (the update
    // step works it out), so whether the cell is the target's is asked once, both axes together.
    const bool inTargetCell = CellWord(h.address_) == CellWord(target);
    if (inTargetCell && (!cells.ground || InMiddleAfterStep(h, cells))) return true;

    if (cells.door >= 0) {
        DoorGoal(h, target, cells.door);
    } else {
        // The same sums as the door's branch, kept with the cells.
        h.goalPos_.Set(cells.goalX, h.goalPos_.GetY() + 0.0f, cells.goalZ);
        Human::goAddress = target;
    }
    if (setOld) h.old_pos = h.pos_;
    // Outside the target cell the step cannot end in it: that walker's pass keeps nothing
    // across the step's call.
    if (!inTargetCell) {
        StepFull(h, h.goalPos_.GetX(), h.goalPos_.GetZ());
        return false;
    }
    StepFull(h, h.goalPos_.GetX(), h.goalPos_.GetZ());
    if (!cells.ground) return true;
    return InMiddleAfterStep(h, cells);
}

[[gnu::always_inline]] inline bool StepOnRoute(Human& h, const Map& map, const Human::Address& target,
                                               bool setOld) {
    return StepWithCells(h, WalkCellsOf(map, h, target), target, setOld);
}

// StepAlongRoute's advance to the next route cell once the step reached its cell.
[[gnu::always_inline]] inline void AdvanceOnRoute(Human& h, bool reached) {
    if (reached && h.routeIndex_ + 1 < static_cast<int32_t>(h.routeData_.size())) ++h.routeIndex_;
}

[[gnu::noinline]] void StepKeptCells(Human& h, const Map& map) {
    // Its callers read the route cell at the index, a cell of the route.
    const Human::Address target = h.routeData_[static_cast<size_t>(h.routeIndex_)];
#ifndef NDEBUG
    (void)WalkCellsOf(map, h, target);  // the kept cells against fresh ones
#else
    (void)map;
#endif
    AdvanceOnRoute(h, StepWithCells(h, h.walkCells_, target, false));
}

[[gnu::noinline]] void AdvanceAfterFarStep(Human& h) {
    AdvanceOnRoute(h, InMiddleAfterStep(h, h.walkCells_));
}

[[gnu::noinline]] void AdvanceAfterStep(Human& h) {
    const Human::WalkCells& c = h.walkCells_;
    // StepFromKeptCell takes the route cell's kept ground way only for a ground cell.
#ifndef NDEBUG
    if (!c.ground)
        throw tfw::InvalidOperationException(tfw::String("Human: a kept step's advance off ground"));
#endif
    // A walker in its route cell stands within it both ways: InMiddleAfterStep's answer from
    // the distances to the cell's edges alone, with no call (and so no frame) on the way.
    // (A z is read only for an x in the middle third: otherwise the answer is no whatever it is.)
    const float x = h.pos_.GetX();
    const float z = h.pos_.GetZ();
    const float rx = x - c.edgeX;
    if (!WithinCell(rx)) return AdvanceAfterFarStep(h);
    const bool middleX = InMiddleOfCell(rx);
    float rz = 0;
    if (middleX) {
        rz = z - c.edgeZ;
        if (!WithinCell(rz)) return AdvanceAfterFarStep(h);
    }
    // The kept answer is the position's own: written again rather than asked whether it moved.
    h.middlePos_ = {std::bit_cast<uint32_t>(x), std::bit_cast<uint32_t>(z)};
    h.inMiddle_ = middleX && InMiddleOfCell(rz);
#ifndef NDEBUG
    if (h.inMiddle_ != (InMiddleBlock(x) && InMiddleBlock(z)))
        throw tfw::InvalidOperationException(tfw::String("Human: a cell's kept edges give another third"));
#endif
    AdvanceOnRoute(h, h.inMiddle_);
}

[[gnu::noinline]] void StepLearntCells(Human& h, const Map& map, Human::Address target) {
    // Its callers found a cell or the revision changed: WalkCellsOf's test would fail again.
    LearnOwnOrWalkCellsInline(map, h, target, h.walkCells_);
#ifndef NDEBUG
    (void)WalkCellsOf(map, h, target);  // the learnt cells against fresh ones
#endif
    AdvanceOnRoute(h, StepWithCells(h, h.walkCells_, target, false));
}
}  // namespace

bool Human::Proc_move(int32_t x, int32_t y) {
    const Map* map = GetMap();
    return map != nullptr && StepOnRoute(*this, *map, {x, y}, true);
}

void Human::Move(const Vector3D& go_pos, int32_t /*act_id*/, int32_t speed_eva) {
    if ((flag_ & FLG_MOVESTOP) != 0) return;
    float vx = 0;
    float vz = 0;
    if (!StepVelocity(pos_.GetX(), pos_.GetZ(), go_pos.GetX(), go_pos.GetZ(), speed_eva, vx, vz)) return;
    v_.SetX(vx);
    v_.SetZ(vz);
    pos_.SetX(pos_.GetX() + v_.GetX());
    pos_.SetZ(pos_.GetZ() + v_.GetZ());
}

bool Human::Proc_move(const Vector3D& goal, int32_t speed) {
    old_pos = pos_;
    return StepTowards(*this, goal.GetX(), goal.GetZ(), speed);
}

void Human::SetPurposMachineDirect() {
    const size_t n = routeData_.size();
    if (n < 2) return;
    const Address& a = routeData_[n - 2];
    const Address& b = routeData_[n - 1];
    if (a[0] == b[0]) tenantInDirect_ = a[1] < b[1] ? 0 : 2;
    else tenantInDirect_ = a[0] < b[0] ? 1 : 3;
}

bool Human::IsPurposeTenant(const Human& human, int32_t x, int32_t y) {
    const auto& t = human.useTenant_;
    if (t[USET_TDATAID] == -1) return x == t[USET_AX] && y == t[USET_AY];
    const HumanMachine* m = MachineOn(human, x, y);
    return m != nullptr && x == t[USET_AX] && y == t[USET_AY] && m->BaseGameDataId() == t[USET_TDATAID] &&
           m->Uid() == t[USET_TUID];
}

void Human::Arrive(const HumanMachine& machine) {
    lastUseTenantUID_ = machine.Uid();
    ++cntUseTenant_;
    ++cntUsePlace_[USE_TENANT];
}

bool Human::ActAfterArrive(HumanMachine& machine) {
    ClearScript();
    InitGamePlayParam();
    Group* group = GetGroup();
    if (group != nullptr)
        for (int32_t i = 1; i < group->SubCount(); ++i)
            if (Human* h = group->GetSub(i)) h->InitGamePlayParam();
    AddCommandTenantUse();
    AddCommandLineUp();
    AddCommandChangeState(STATE_USE_GAMEMACHINE);
    if (charaType_ == CHARATYPE_CLERK) {
        AddCommandClerkWorkMaintenance();
    } else {
        switch (machine.PlayHow()) {
            case HumanMachine::PLAYHOW_GAMEPLAY:
            case HumanMachine::PLAYHOW_MEDAL:
            case HumanMachine::PLAYHOW_UFO: AddCommandProcGamePlay2(); break;
            case HumanMachine::PLAYHOW_BENCH: AddCommandProcBench(); break;
            case HumanMachine::PLAYHOW_MEDAL_EXCHANGE:
            case HumanMachine::PLAYHOW_OBJ:
            case HumanMachine::PLAYHOW_VIEW:
            case HumanMachine::PLAYHOW_OBJ_EAT: AddCommandProcUseObj(); break;
            default: break;
        }
    }
    AddCommandChangeState(STATE_GOTENANT);
    AddCommandFinishTenantUse();
    if (group != nullptr)
        for (int32_t i = 1; i < group->SubCount(); ++i)
            if (Human* h = group->GetSub(i)) {
                h->ClearScript();
                h->AddCommandSubLineUp();
            }
    return false;
}

bool Human::ArriveEntrance(const Address& address) const {
    const Map* map = GetMap();
    if (map == nullptr) return false;
    for (const auto& e : map->appearPoint_)
        if (e[0] == address[0] && e[1] == address[1]) return true;
    return false;
}

void Human::InitGamePlayParam() {
    gp_ = {};
    ChangeGPState(GPSTATE_GAMEPLAY);
}

namespace {
// The machine on cell (x, y) when that cell is the person's target, as IsPurposeTenant tells it,
// and the machine has a kind; the cell is looked up once for both questions.
HumanMachine* TargetMachineOn(const Human& human, int32_t x, int32_t y) {
    const auto& t = human.useTenant_;
    if (x != t[Human::USET_AX] || y != t[Human::USET_AY]) return nullptr;
    HumanMachine* m = MachineOn(human, x, y);
    if (m == nullptr) return nullptr;
    const int32_t kind = m->BaseGameDataId();  // a virtual call: asked once
    if (t[Human::USET_TDATAID] != -1 && (kind != t[Human::USET_TDATAID] || m->Uid() != t[Human::USET_TUID]))
        return nullptr;
    return kind != -1 ? m : nullptr;
}
}  // namespace

HumanMachine* Human::GetUsingGameMachine(const Human& human) {
    return TargetMachineOn(human, human.useTenant_[USET_AX], human.useTenant_[USET_AY]);
}

HumanMachine* Human::GetUsingGameMachineFromAddress(const Human& human) {
    return TargetMachineOn(human, human.address_[0], human.address_[1]);
}

HumanMachine* Human::GetUsingGameMachine() const {
    const Human* leader = GetLeader();
    return leader != nullptr ? GetUsingGameMachine(*leader) : nullptr;
}

HumanMachine* Human::GetUsingGameMachineFromAddress() const {
    const Human* leader = GetLeader();
    return leader != nullptr ? GetUsingGameMachineFromAddress(*leader) : nullptr;
}

bool Human::IsExistGameMachine() const {
    const Human* leader = GetLeader();
    if (leader == nullptr) return true;
    const HumanMachine* m = GetUsingGameMachine(*leader);
    return m == nullptr || m->State() == MapMachine::STATE_BUILD || !m->HasMapchipData();
}

void Human::SetRouteEndCompact(int32_t /*unused*/) {
    auto pass = [&](int axis) {
        for (size_t i = 0; i + 1 < routeData_.size(); ++i) {
            if (routeData_[i][axis] != routeData_[i + 1][axis]) continue;
            size_t j = i + 1;
            while (j + 1 < routeData_.size() && routeData_[j + 1][axis] == routeData_[i][axis]) ++j;
            if (j > i + 1) routeData_.erase(routeData_.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                                            routeData_.begin() + static_cast<std::ptrdiff_t>(j));
        }
    };
    pass(0);
    pass(1);
}

}  // namespace game
