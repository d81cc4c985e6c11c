// The person's own step of the store pass, after the walking step: counters, the script, the
// cell and screen positions, facing from movement, the idle restart and the fall of a jump; and
// the world's loop of that step over its people.

#include <array>
#include <bit>
#include <cstdint>
#include <memory>

#include "core/Exception.h"
#include "core/Finally.h"
#include "gamedata/GameTables.h"
#include "gamedata/GuestData.h"
#include "store/Human.h"
#include "store/HumanWorld.h"
#include "world/Camera.h"
#include "world/Map.h"
#include "world/MapTables.h"

namespace game {

namespace {
// Up by one, back to 0 from 2147483646 on. Written as a mask (the sum in unsigned cannot
// overflow), so that the four counters side by side in a person advance in one vector.
void Tick(int32_t& c) {
    const uint32_t next = static_cast<uint32_t>(c) + 1u;
    c = static_cast<int32_t>(next & (c < 2147483646 ? ~0u : 0u));
}
// std::array's == goes through an out-of-line memcmp here; the pair compares as one word, with
// one branch: which half differs varies from person to person.
bool Same(const std::array<int32_t, 2>& a, const std::array<int32_t, 2>& b) {
    return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

// The row a passer-by borrows its looks from, when the list has it (else no gender is copied).
const GuestData* BorrowedRow(const Human& h, const RowList<GuestData>* rows) {
    // A negative id is a size_t past every index: one comparison bounds it both ways.
    if (rows != nullptr && static_cast<size_t>(static_cast<uint32_t>(h.passerGuestDataId_)) < rows->size())
        return (*rows)[static_cast<size_t>(h.passerGuestDataId_)].get();
    return nullptr;
}

// A passer-by's gender copied again, and kept with the revision. Out of line: most passes keep it.
[[gnu::noinline]] void CopyGender(Human& h, const RowList<GuestData>* rows) {
    if (const GuestData* row = BorrowedRow(h, rows)) h.gender_ = row->gender_;
    h.genderSeenAt_ = GuestData::genderRevision_;
    h.genderRowsSeen_ = rows;
}

// Inlined into the pass's end, where every person runs it.
[[gnu::always_inline]] inline void SyncFields(Human& h) {
    h.handMotion_ = h.gp_[Human::GP_HANDMOTION];
    h.handMotionCnt_ = h.gp_[Human::GP_HANDMOTION_CNT];
    h.shadowPos_.Set(h.pos_.GetX(), 0, h.pos_.GetZ());
    if (h.charaType_ != MapPerson::CHARATYPE_PASSER) return;
    const RowList<GuestData>* rows = GameTables::Current().guestData_;
    if (h.genderSeenAt_ != GuestData::genderRevision_ || h.genderRowsSeen_ != rows) {
        CopyGender(h, rows);
        return;
    }
#ifndef NDEBUG
    if (const GuestData* row = BorrowedRow(h, rows); row != nullptr && row->gender_ != h.gender_)
        throw tfw::InvalidOperationException(
            tfw::String("Human: a guest row's gender changed without GuestData::NoteGenderChange"));
#endif
}

// Whether a cell's tile lies outside the store (the map has the cell).
bool OutsideStore(const Map& map, const Human::Address& at) {
    const MapTileRow* row = map.TileOf(*map.GetMapchip(at[0], at[1]));
    return row != nullptr && !row->HasFlag(MapTileRow::FLAG_INSTORE);
}

// The person's cell answer learnt again. Out of line: kept, the answer leaves the speaker
// without a call to save registers for.
[[gnu::noinline]] void LearnCellPlace(Human& h, const Map& map) {
    h.cellPlace_ = {map.RouteRevision(), h.address_, OutsideStore(map, h.address_)};
}

// A guest or clerk outside the store says so now and then; a clerk walking inside may greet.
// Inlined into the general pass (the plain passer-by's never asks).
[[gnu::always_inline]] inline void SpeakOfCell(Human& h) {
    const Map* map = h.GetMap();
    if (map == nullptr || !map->IsInMap(h.address_[0], h.address_[1])) return;
    // A guest stands or walks in the same cell for many passes: its tile is asked once there.
    Human::CellPlace& place = h.cellPlace_;
    if (place.revision != map->RouteRevision() || !Same(place.at, h.address_))
        LearnCellPlace(h, *map);
#ifndef NDEBUG
    else if (OutsideStore(*map, h.address_) != place.outside)
        throw tfw::InvalidOperationException(
            tfw::String("Human: a tile the pass reads changed without the map's RoutingChanged"));
#endif
    if (place.outside) {
        h.Regist_charaFukidashi(
            (h.flag_ & Human::FLG_RETURN) != 0 ? Human::CF_ID_OUTWALK_RETURN : Human::CF_ID_OUTWALK_GO, 0);
    } else if (h.charaType_ == MapPerson::CHARATYPE_CLERK && h.seb_ == Human::SEB_H_WALK &&
               (h.old_pos.GetX() != h.pos_.GetX() || h.old_pos.GetZ() != h.pos_.GetZ())) {
        h.Regist_charaFukidashi(Human::CF_ID_CLERKWALK, 0);
    }
}
// Someone who stood idle too long looks for a new target. Out of line: the rare restart's
// command left everyone's pass with a stack frame and two more registers to save.
[[gnu::noinline]] void RestartIdle(Human& h) {
    h.temp_stopCnt_ = 0;
    h.ClearScript();
    h.AddCommandGoTenant(Human::GOMODE_FREE);
}

// The facing from the screen's move of a pass on the ground, the height known to be 0.
[[gnu::always_inline]] inline void FaceTheGroundMove(Human& h) {
    if (!Same(h.screen_pos_, h.old_screen_pos_)) {
        const int32_t dx = h.screen_pos_[0] - h.old_screen_pos_[0];
        const int32_t dy = h.screen_pos_[1] - h.old_screen_pos_[1];
        int32_t d = h.direct_;
        if (dx != 0 && dy != 0) {
            // The diagonal's quarter by table: its signs vary from person to person. Neither is
            // 0, so the sign bits tell them: [dy < 0][dx < 0].
            static constexpr std::array<int32_t, 4> kQuarter{0, 3, 1, 2};
            d = kQuarter[(static_cast<uint32_t>(dx) >> 31) | (static_cast<uint32_t>(dy) >> 31 << 1)];
        } else {
            const float mx = h.pos_.GetX() - h.old_pos.GetX();
            const float mz = h.pos_.GetZ() - h.old_pos.GetZ();
            if ((mx < 0 ? -mx : mx) >= (mz < 0 ? -mz : mz)) d = mx >= 0 ? 1 : 3;
            else d = mz >= 0 ? 0 : 2;
        }
        if (d != h.direct_) {
            h.direct_ = d;
            h.directCnt_ = 0;
        }
    }
}

// At rest on the ground: the height, its speed and its fall all +0, as nearly everyone is.
[[gnu::always_inline]] inline bool AtRest(const Human& h) {
    return (std::bit_cast<uint32_t>(h.ay_) | std::bit_cast<uint32_t>(h.v_.GetY()) |
            std::bit_cast<uint32_t>(h.pos_.GetY())) == 0;
}

// The cell and screen positions and the facing from the move; true when the person is at rest,
// where neither reads the height and the fall changes no bit.
[[gnu::always_inline]] inline bool PlaceAndFace(Human& h) {
    h.old_screen_pos_ = h.screen_pos_;
    if (AtRest(h)) [[likely]] {
        Camera::ConvertGroundToAddressesAndScreen(h.pos_, h.address_, h.address2_, h.screen_pos_);
        FaceTheGroundMove(h);
        return true;
    }
    Camera::ConvertGlobalToAddressesAndScreen(h.pos_, h.address_, h.address2_, h.screen_pos_);
    if (h.pos_.GetY() == 0) FaceTheGroundMove(h);
    return false;
}

// The rise and fall of a jump; a landing restores the facing the pass began with.
[[gnu::always_inline]] inline void Fall(Human& h, int32_t oldDirect) {
    // At rest the sums below change no bit.
    if (AtRest(h)) return;
    h.v_.SetY(h.v_.GetY() + h.ay_);
    h.pos_.SetY(h.pos_.GetY() + h.v_.GetY());
    if (h.pos_.GetY() < 0) {
        h.pos_.SetY(0);
        h.v_.SetY(0);
        h.ay_ = 0;
        h.direct_ = oldDirect;
    }
}

// The end of a plain passer-by's pass from its idle restart on, as the general pass has it.
[[gnu::noinline]] bool RestartIdleAndFinish(Human& h, int32_t oldDirect) {
    tfw::Finally sync{[&h] { SyncFields(h); }};
    RestartIdle(h);
    Fall(h, oldDirect);
    return false;
}

// The end of a plain passer-by's pass whose gender is copied again.
[[gnu::noinline]] bool CopyGenderAndFinish(Human& h, const RowList<GuestData>* rows) {
    CopyGender(h, rows);
    return false;
}

// The pass of a passer-by with no script, effects or gauges (most of a crowd): the general pass's
// steps for it, without a frame (each rare end is its last call, made with the steps before it
// done) and without the tests whose answers it knows.
[[gnu::always_inline]] inline bool UpdatePlainPasser(Human& h) {
    Tick(h.animeIndex_);
    Tick(h.sebCnt_);
    Tick(h.stateCnt_);
    Tick(h.directCnt_);
    const int32_t oldDirect = h.direct_;
    const bool atRest = PlaceAndFace(h);
    if (h.seb_ == 0 && Same(h.address_, h.temp_stopAddress_)) {
        if (++h.temp_stopCnt_ >= 200) return RestartIdleAndFinish(h, oldDirect);
    } else {
        h.temp_stopCnt_ = 0;
        h.temp_stopAddress_ = h.address_;
    }
    if (!atRest) Fall(h, oldDirect);
    h.handMotion_ = h.gp_[Human::GP_HANDMOTION];
    h.handMotionCnt_ = h.gp_[Human::GP_HANDMOTION_CNT];
    h.shadowPos_.Set(h.pos_.GetX(), 0, h.pos_.GetZ());
    const RowList<GuestData>* rows = GameTables::Current().guestData_;
    if (h.genderSeenAt_ != GuestData::genderRevision_ || h.genderRowsSeen_ != rows)
        return CopyGenderAndFinish(h, rows);
#ifndef NDEBUG
    if (const GuestData* row = BorrowedRow(h, rows); row != nullptr && row->gender_ != h.gender_)
        throw tfw::InvalidOperationException(
            tfw::String("Human: a guest row's gender changed without GuestData::NoteGenderChange"));
#endif
    return false;
}

// The pass of everyone else.
[[gnu::noinline]] bool UpdateAny(Human& h) {
    // What the picture reads (and the save keeps) follows the pass, never the drawing.
    tfw::Finally sync{[&h] { SyncFields(h); }};
    Tick(h.animeIndex_);
    Tick(h.sebCnt_);
    Tick(h.stateCnt_);
    Tick(h.directCnt_);
    // The facing the pass began with, which a landing restores.
    const int32_t oldDirect = h.direct_;
    if (!h.script_.empty() && h.Script()) return true;  // an empty script needs no call

    if (h.charaType_ != MapPerson::CHARATYPE_PASSER) SpeakOfCell(h);

    // The three gauges are idle for nearly everyone: asked here, they run out of line.
    if (!h.effect_.empty()) h.UpdateEffect();
    // Both gauges idle is told by one test of the two fields together.
    if ((h.exp_[GuestData::EXP_STATE] | h.medal_[GuestData::MEDAL_PHASE]) != 0) {
        if (h.exp_[GuestData::EXP_STATE] != 0) h.Update_exp();
        if (h.medal_[GuestData::MEDAL_PHASE] != 0) h.UpdateMedal();
    }

    const bool atRest = PlaceAndFace(h);

    // Standing idle, the kept cell is already the own one.
    if (h.script_.empty() && h.seb_ == 0 && Same(h.address_, h.temp_stopAddress_)) {
        if (++h.temp_stopCnt_ >= 200) RestartIdle(h);
    } else {
        h.temp_stopCnt_ = 0;
        h.temp_stopAddress_ = h.address_;
    }
    if (!atRest) Fall(h, oldDirect);
    return false;
}
}  // namespace

void Human::SyncDrawnFields() {
    SyncFields(*this);
}

namespace {
// A list's two ends differ in some bit unless it is empty.
template <class List>
uintptr_t EndsApart(const List& list) {
    return reinterpret_cast<uintptr_t>(list.data()) ^
           reinterpret_cast<uintptr_t>(std::to_address(list.cend()));
}
// Whether a person's pass is the plain passer-by's: the four fields it has idle or empty are
// each 0 (or a list's ends equal) then, so that their bits together take one test.
[[gnu::always_inline]] inline bool IsPlainPasser(const Human& h) {
    return (EndsApart(h.script_) | EndsApart(h.effect_) |
            static_cast<uint32_t>(h.charaType_ ^ MapPerson::CHARATYPE_PASSER) |
            static_cast<uint32_t>(h.exp_[GuestData::EXP_STATE] | h.medal_[GuestData::MEDAL_PHASE])) == 0;
}
// Inlined into the update step's loop too, where most people's passes are the plain passer-by's.
[[gnu::always_inline]] inline bool UpdateOf(Human& h) {
    if (IsPlainPasser(h)) return UpdatePlainPasser(h);
    return UpdateAny(h);
}
}  // namespace

bool Human::Update() {
    return UpdateOf(*this);
}

// The world's update step lives here, beside the person's pass it inlines.
void HumanWorld::UpdatePeople() {
    // UpdatePeopleOf's loop, with the list read once while nobody joins or leaves and the pass
    // inline: someone who stays, with no finished group's member about, costs the loop a load
    // and three tests.
    int32_t i = HumanListCount() - 1;
    if (i < 0) return;
    const std::unique_ptr<Human>* people = humans_.data();
    uint64_t edits = humanEdits_;
    for (;;) {
#ifndef NDEBUG
        CheckFinishedMembersFlag();
        if (people != humans_.data() || static_cast<size_t>(i) >= humans_.size())
            throw tfw::InvalidOperationException(
                tfw::String("HumanWorld: the person list changed without its count"));
#endif
        if (UpdateOf(*people[i])) [[unlikely]] {
            const GroupRole role = GroupRoleOf(i);
            if (role != GroupRole::None) {
                if (role == GroupRole::Leader) FinishGroup(i);
                LeaveLeaderMachine(i);
            }
            ReflectToGuestRow(i);
            RemoveHumanAt(i);
        } else if (MayHaveFinishedMembers() && IsMemberOfFinishedGroup(i)) [[unlikely]] {
            RemoveHumanAt(i);
        }
        if (--i < 0) return;
        if (humanEdits_ != edits) [[unlikely]] {
            (void)HumanAt(i);  // a list shorter than the index fails as the look-up by index does
            people = humans_.data();
            edits = humanEdits_;
        }
    }
}

}  // namespace game
