// The person's own step of the store pass, after the walking step: counters, the script, the
// cell and screen positions, facing from movement, the idle restart and the fall of a jump.

#include <array>

#include "core/Finally.h"
#include "gamedata/GameTables.h"
#include "gamedata/GuestData.h"
#include "store/Human.h"
#include "world/Camera.h"
#include "world/Map.h"
#include "world/MapTables.h"

namespace game {

namespace {
void Tick(int32_t& c) { c = c >= 2147483646 ? 0 : c + 1; }
// std::array's == goes through an out-of-line memcmp here; two ints compare directly.
// Both halves are compared before the one branch: which half differs varies from person to person.
bool Same(const std::array<int32_t, 2>& a, const std::array<int32_t, 2>& b) { return (a[0] == b[0]) & (a[1] == b[1]); }
}  // namespace

void Human::SyncDrawnFields() {
    handMotion_ = gp_[GP_HANDMOTION];
    handMotionCnt_ = gp_[GP_HANDMOTION_CNT];
    shadowPos_.Set(pos_.GetX(), 0, pos_.GetZ());
    if (charaType_ != CHARATYPE_PASSER) return;
    auto* rows = GameTables::Current().guestData_;
    if (rows != nullptr && passerGuestDataId_ >= 0 && passerGuestDataId_ < static_cast<int32_t>(rows->size()))
        gender_ = (*rows)[static_cast<size_t>(passerGuestDataId_)]->gender_;
}

bool Human::Update() {
    // What the picture reads (and the save keeps) follows the pass, never the drawing.
    tfw::Finally sync{[this] { SyncDrawnFields(); }};
    Tick(animeIndex_);
    Tick(sebCnt_);
    Tick(stateCnt_);
    Tick(directCnt_);
    old_direct_ = direct_;
    if (!script_.empty() && Script()) return true;  // an empty script needs no call

    if (const Map* map = charaType_ != CHARATYPE_PASSER ? GetMap() : nullptr;
        map != nullptr && map->IsInMap(address_[0], address_[1])) {
        const MapTileRow* row = map->TileOf(*map->GetMapchip(address_[0], address_[1]));
        if (row != nullptr && !row->HasFlag(MapTileRow::FLAG_INSTORE)) {
            Regist_charaFukidashi((flag_ & FLG_RETURN) != 0 ? CF_ID_OUTWALK_RETURN : CF_ID_OUTWALK_GO, 0);
        } else if (charaType_ == CHARATYPE_CLERK && seb_ == SEB_H_WALK &&
                   (old_pos.GetX() != pos_.GetX() || old_pos.GetZ() != pos_.GetZ())) {
            Regist_charaFukidashi(CF_ID_CLERKWALK, 0);
        }
    }

    UpdateEffect();
    Update_exp();
    UpdateMedal();

    old_screen_pos_ = screen_pos_;
    Camera::ConvertGlobalToAddressesAndScreen(pos_, address_, address2_, screen_pos_);

    if (pos_.GetY() == 0 && !Same(screen_pos_, old_screen_pos_)) {
        const int32_t dx = screen_pos_[0] - old_screen_pos_[0];
        const int32_t dy = screen_pos_[1] - old_screen_pos_[1];
        int32_t d = direct_;
        if (dx != 0 && dy != 0) {
            // The diagonal's quarter by table: its signs vary from person to person.
            static constexpr int32_t kQuarter[2][2] = {{2, 1}, {3, 0}};  // [dy > 0][dx > 0]
            d = kQuarter[dy > 0][dx > 0];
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

    if (script_.empty() && seb_ == 0 && Same(address_, temp_stopAddress_)) ++temp_stopCnt_;
    else temp_stopCnt_ = 0;
    temp_stopAddress_ = address_;
    if (temp_stopCnt_ >= 200) {
        temp_stopCnt_ = 0;
        ClearScript();
        AddCommandGoTenant(GOMODE_FREE);
    }

    v_.SetY(v_.GetY() + ay_);
    pos_.SetY(pos_.GetY() + v_.GetY());
    if (pos_.GetY() < 0) {
        pos_.SetY(0);
        v_.SetY(0);
        ay_ = 0;
        direct_ = old_direct_;
    }
    return false;
}

}  // namespace game
