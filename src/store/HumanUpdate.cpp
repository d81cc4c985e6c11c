// The person's own step of the store pass, after the walking step: counters, the script, the
// cell and screen positions, facing from movement, the idle restart and the fall of a jump.

#include <array>
#include <bit>
#include <cstdint>

#include "core/Exception.h"
#include "core/Finally.h"
#include "gamedata/GameTables.h"
#include "gamedata/GuestData.h"
#include "store/Human.h"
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
// Out of line: passers-by, most of a crowd, never ask.
[[gnu::noinline]] void SpeakOfCell(Human& h) {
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
}  // namespace

void Human::SyncDrawnFields() { SyncFields(*this); }

bool Human::Update() {
    // What the picture reads (and the save keeps) follows the pass, never the drawing.
    tfw::Finally sync{[this] { SyncFields(*this); }};
    Tick(animeIndex_);
    Tick(sebCnt_);
    Tick(stateCnt_);
    Tick(directCnt_);
    // The facing the pass began with, which a landing restores.
    const int32_t oldDirect = direct_;
    if (!script_.empty() && Script()) return true;  // an empty script needs no call

    if (charaType_ != CHARATYPE_PASSER) SpeakOfCell(*this);

    // The three gauges are idle for nearly everyone: asked here, they run out of line.
    if (!effect_.empty()) UpdateEffect();
    // Both gauges idle is told by one test of the two fields together.
    if ((exp_[GuestData::EXP_STATE] | medal_[GuestData::MEDAL_PHASE]) != 0) {
        if (exp_[GuestData::EXP_STATE] != 0) Update_exp();
        if (medal_[GuestData::MEDAL_PHASE] != 0) UpdateMedal();
    }

    old_screen_pos_ = screen_pos_;
    Camera::ConvertGlobalToAddressesAndScreen(pos_, address_, address2_, screen_pos_);

    if (pos_.GetY() == 0 && !Same(screen_pos_, old_screen_pos_)) {
        const int32_t dx = screen_pos_[0] - old_screen_pos_[0];
        const int32_t dy = screen_pos_[1] - old_screen_pos_[1];
        int32_t d = direct_;
        if (dx != 0 && dy != 0) {
            // The diagonal's quarter by table: its signs vary from person to person. Neither is
            // 0, so the sign bits tell them: [dy < 0][dx < 0].
            static constexpr std::array<int32_t, 4> kQuarter{0, 3, 1, 2};
            d = kQuarter[(static_cast<uint32_t>(dx) >> 31) | (static_cast<uint32_t>(dy) >> 31 << 1)];
        } else {
            const float mx = pos_.GetX() - old_pos.GetX();
            const float mz = pos_.GetZ() - old_pos.GetZ();
            if ((mx < 0 ? -mx : mx) >= (mz < 0 ? -mz : mz)) d = mx >= 0 ? 1 : 3;
            else d = mz >= 0 ? 0 : 2;
        }
        if (d != direct_) {
            direct_ = d;
            directCnt_ = 0;
        }
    }

    // Standing idle, the kept cell is already the own one.
    if (script_.empty() && seb_ == 0 && Same(address_, temp_stopAddress_)) {
        if (++temp_stopCnt_ >= 200) RestartIdle(*this);
    } else {
        temp_stopCnt_ = 0;
        temp_stopAddress_ = address_;
    }

    v_.SetY(v_.GetY() + ay_);
    pos_.SetY(pos_.GetY() + v_.GetY());
    if (pos_.GetY() < 0) {
        pos_.SetY(0);
        v_.SetY(0);
        ay_ = 0;
        direct_ = oldDirect;
    }
    return false;
}

}  // namespace game
