// The title's walking guests and its frame of blinking lights.
#include <algorithm>

#include "core/Exception.h"
#include "gamedata/GameUtil.h"
#include "gamedata/GuestData.h"
#include "screen/TitleForm.h"
#include "shell/AppData.h"

namespace game {

// Two passes fill the list. The first takes guests whose saved state is 1; only if it finds none
// does the second take the rows that pass Check(1), so a new save still has walkers. The list
// holds plain pointers into guestData_, so it must be rebuilt whenever those rows are replaced.
void TitleForm::ChooseAppearGuests() {
    titleAppearGuestList.clear();
    const RowList<GuestData>& guests = apdat_->guestData_;
    const tfw::ByteArray* block = nullptr;
    if (apdat_->sysSave_ && apdat_->sysSave_->bins &&
        AppData::SYSSAVEB_GUEST_STATE < static_cast<int32_t>(apdat_->sysSave_->bins->size()))
        block = &(*apdat_->sysSave_->bins)[AppData::SYSSAVEB_GUEST_STATE];
    const bool empty = block == nullptr || block->IsNull() || block->Length() == 0;
    for (size_t i = 0; i < guests.size(); ++i) {
        int32_t state = 0;
        if (!empty) {
            // States go by row position, not by guest id, two bytes each with the high byte first:
            // row 3 reads bytes 6 and 7, and 0x00 0x01 there gives state 1. A block that is
            // present but too short throws, while an absent or empty one leaves every state 0.
            const int32_t at = static_cast<int32_t>(i) * 2;
            if (at + 1 >= block->Length())
                throw tfw::EndOfStreamException(tfw::String("the guest states end before guest row ") +
                                                tfw::String(std::to_string(i).c_str()));
            state = static_cast<int16_t>(static_cast<uint16_t>((block->At(at) << 8) | block->At(at + 1)));
        }
        const GuestData* row = guests[i].get();
        if (row != nullptr && state == 1 && row->charaType_ == GuestData::CHARATYPE_GUEST)
            titleAppearGuestList.push_back(row);
    }
    if (!titleAppearGuestList.empty()) return;
    for (const auto& row : guests) {
        if (row && row->Check(1) && row->charaType_ == GuestData::CHARATYPE_GUEST)
            titleAppearGuestList.push_back(row.get());
    }
}

void TitleForm::ResetHobjExist(int32_t index) {
    ta_data.at(static_cast<size_t>(index))[HOBJP_EXIST] = 0;
}

void TitleForm::SetAppearCnt() {
    const int32_t n = static_cast<int32_t>(titleAppearGuestList.size());
    int32_t slow = APPEAR_DATA[0][0];
    int32_t fast = APPEAR_DATA[0][1];
    if (n >= 4) {
        if (n < 41) {
            // The more guests there are, the shorter the wait. With 22 guests, slow is 70 - 55 *
            // 18 / 36 = 43 and fast is 20 - 15 * 18 / 36 = 13, as the division cuts towards zero.
            // At 40 guests the line already reaches 15 and 5, so nothing jumps at 41.
            slow = APPEAR_DATA[0][0] + (APPEAR_DATA[1][0] - APPEAR_DATA[0][0]) * (n - 4) / 36;
            fast = APPEAR_DATA[0][1] + (APPEAR_DATA[1][1] - APPEAR_DATA[0][1]) * (n - 4) / 36;
        } else {
            slow = APPEAR_DATA[1][0];
            fast = APPEAR_DATA[1][1];
        }
    }
    const int32_t r = GameUtil::Random(100);
    // Dividing by 99 lets the highest roll land exactly on fast: r = 0 gives slow and r = 99 gives
    // fast.
    APPEAR_TIME = slow + (fast - slow) * r / 99;
}

void TitleForm::Update_titleAnime() {
    for (size_t i = 0; i < ta_data.size(); ++i) {
        std::array<int32_t, HOBJP_END>& o = ta_data[i];
        if (o[HOBJP_EXIST] == 0 || o[HOBJP_TYPE] != TITLE_TYPE_GUEST) continue;
        o[HOBJP_FRAME] = o[HOBJP_FRAME] >= 2147483646 ? 0 : o[HOBJP_FRAME] + 1;
        // Direction 1 becomes a step of +1 and direction 0 a step of -1. A walker is dropped 10
        // pixels beyond the 240-wide screen, when its 8-pixel body is out of sight.
        o[HOBJP_PX] += (2 * o[HOBJP_DIRECT] - 1) * TITLE_MOVE_V;
        if (o[HOBJP_PX] < -10 || o[HOBJP_PX] > 250) ResetHobjExist(static_cast<int32_t>(i));
    }
    ++apeear_cnt;
    if (apeear_cnt < APPEAR_TIME) return;
    apeear_cnt = 0;
    // The next wait is rolled before looking for a free slot or guest, so a round that can add
    // nobody still waits a full interval.
    SetAppearCnt();
    int32_t free = -1;
    // Init puts the machines and the glass in slots 0 to 7, and they stay there, so walkers use 8
    // to 59.
    for (int32_t i = 0; i < HOBJ_MAX; ++i) {
        if (ta_data[static_cast<size_t>(i)][HOBJP_EXIST] == 0) {
            free = i;
            break;
        }
    }
    appearList.clear();
    for (const GuestData* guest : titleAppearGuestList) {
        // Matching on the id keeps a guest from walking twice at once.
        const bool shown = std::any_of(ta_data.begin(), ta_data.end(), [&](const auto& o) {
            return o[HOBJP_EXIST] != 0 && o[HOBJP_TYPE] == TITLE_TYPE_GUEST && o[HOBJP_PDATAID] == guest->id_;
        });
        if (!shown) appearList.push_back(guest);
    }
    if (free < 0 || appearList.empty()) return;
    std::array<int32_t, HOBJP_END>& o = ta_data[static_cast<size_t>(free)];
    o[HOBJP_EXIST] = 1;
    o[HOBJP_TYPE] = TITLE_TYPE_GUEST;
    o[HOBJP_PDATAID] = appearList[static_cast<size_t>(GameUtil::Random(static_cast<int32_t>(appearList.size())))]->id_;
    o[HOBJP_DIRECT] = GameUtil::Random(2);
    // The lane decides depth as well as height: rows from 153 sort before the machines at 178 and
    // pass behind them, while rows from 192 come after the glass at 190 and pass in front.
    const std::array<int32_t, 2>& lane = GameUtil::Random(100) < 42 ? TITLE_PY1 : TITLE_PY2;
    o[HOBJP_PY] = lane[0] + GameUtil::Random(lane[1]);
    o[HOBJP_PX] = o[HOBJP_DIRECT] == 1 ? 0 : 240;
}

void TitleForm::ChangeLightType() {
    light_[1] = 0;
    light_[0] = 0;
    const std::array<int32_t, 4>& row = LIGHT_DATA[0];
    // The + 1 makes the upper bound reachable, so a period lasts 100 to 150 updates.
    light_[2] = row[LDIDX_TMIN] + GameUtil::Random(row[LDIDX_TMAX] - row[LDIDX_TMIN] + 1);
}

void TitleForm::Update_light() {
    ++light_[1];
    if (light_[1] >= light_[2]) ChangeLightType();
}

// The lights form a closed loop 8 pixels apart: down the left side, right along the lower edge, up
// the right side and back along the top. LIGHT_NUM2 holds the running totals where each side ends,
// and the literals 15, 44 and 58 repeat them, so they must change together. Light 44 is the first
// on the right, at (232, b - 176).
const std::array<int32_t, 2>& TitleForm::GetLightPos(int32_t i) {
    const int32_t b = titleBtmY_;
    if (i < LIGHT_NUM2[0]) {
        lPos = {0, b - 280 + 8 * i};
    } else if (i < LIGHT_NUM2[1]) {
        lPos = {8 + 8 * (i - 15), b - 168};
    } else if (i < LIGHT_NUM2[2]) {
        lPos = {232, b - 176 - 8 * (i - 44)};
    } else {
        lPos = {224 - 8 * (i - 58), b - 280};
    }
    return lPos;
}

bool TitleForm::IsLightOn(int32_t index) const {
    const int32_t tone = LIGHT_DATA[0][LDIDX_TONE];
    // Only the parity of step counts: even and odd lights take turns, three frames each. Frame 4
    // gives step 1 and lights the odd ones. The full cycle has 86 steps, an even number, so the
    // alternation runs on unbroken when it wraps.
    const int32_t step = std::clamp((frame_ % (LIGHT_POINTMAX_ALL * tone)) / tone, 0, LIGHT_POINTMAX_ALL - 1);
    return index % 2 == step % 2;
}

}  // namespace game
