// The bottom bar that slides in while the camera follows a person or a machine, the activity
// gauge, and the sound call that stays silent for people outside the view.

#include "gamedata/ActivityData.h"
#include "gamedata/GameTables.h"
#include "store/UserData.h"
#include "store/UserDataDisplay.h"

namespace game {

namespace {

// Stands in whenever nothing is bound, so Current() can hand out a reference and callers need no
// null check.
StoreDrawHost neutralHost;
// Not owned: whoever binds a host must keep it alive until another is bound or the binding is
// undone.
StoreDrawHost* boundHost = nullptr;

}  // namespace

StoreDrawHost& StoreDrawHost::Current() noexcept { return boundHost ? *boundHost : neutralHost; }

// Returns the host bound before, so nested users can put it back in reverse order. Binding null
// falls back to the neutral host.
StoreDrawHost* StoreDrawHost::Bind(StoreDrawHost* host) noexcept {
    StoreDrawHost* before = boundHost;
    boundHost = host;
    return before;
}

void UserData::SetDispBtmBar(bool isStart) {
    // A repeated call with the same state must not touch the counter, or a bar already sliding in
    // would start again from the bottom edge.
    if (isDispBtmBar == isStart) return;
    isDispBtmBar = isStart;
    cntDispBtmBar = 0;
}

// Gives the bar's top edge. A hidden bar, or one with a negative counter, sits at the surface
// height, just out of sight; hiding therefore takes effect at once, without a slide back.
int32_t UserData::GetOyBtmBar(int32_t type) const {
    const StoreDrawHost& host = StoreDrawHost::Current();
    const int32_t h = host.GameHeight();
    int32_t top = h;
    if (isDispBtmBar) {
        const int32_t c = cntDispBtmBar;
        // The multiplication comes before the integer division, so the slide moves in fine steps:
        // at half of DISPBTMBAR_ANIME the bar has risen by half of BTMBAR_H. The slide ends
        // exactly at the resting position used from then on.
        if (c > DISPBTMBAR_ANIME)
            top = h - BTMBAR_H;
        else if (c >= 0)
            top = h - BTMBAR_H * c / DISPBTMBAR_ANIME;
    }
    return type == BTMBAR_TYPE_MPLAN ? host.PopupMessageTopY(top) : top;
}

void UserData::Draw_btmBarMsg(tfw::ui::Graphics& g) {
    StoreDrawHost& host = StoreDrawHost::Current();
    if (!host.TopFormIsGame()) return;
    const int32_t kind = host.FollowedKind();
    // The clip covers the bar's resting area, not its current top. The early return stands before
    // it, so each PushClip here meets its PopClip.
    host.PushClip(g, 0, host.GameHeight() - BTMBAR_H, host.GameWidth(), BTMBAR_H);
    const int32_t oy = GetOyBtmBar(BTMBAR_TYPE_BAR);
    if (kind == 1)
        host.DrawImage(g, 78, 0, oy);
    else if (kind == 2)
        host.DrawImage(g, 221, 0, oy);
    if (kind != 0) host.DrawFollowed(g, oy);
    host.PopClip(g);
}

void UserData::Update_btmBarMsg() {
    // Nothing registers bar messages (Regist_btmBarMsg is empty), so the list stays empty.
}

void UserData::Update_effectBtmBar() {
    // Nothing adds to effBtmBar either.
}

// Returns the filled width, 0 to 40 pixels, rounded towards zero. Point 30 in 0 to 120 gives 40 *
// 30 / 120 = 10; point 75 in a range falling from 100 to 0 gives 40 * -25 / -100 = 10 as well.
int32_t UserData::ActivityBarFill(int32_t point, int32_t pointMin, int32_t pointMax) {
    // An empty range would divide by zero below, so it counts as not filled.
    if (pointMin == pointMax) return 0;
    // Widened first, since the difference of two 32-bit values may not fit in 32 bits.
    const int64_t span = static_cast<int64_t>(pointMax) - pointMin;
    const int64_t at = static_cast<int64_t>(point) - pointMin;
    // Before the start is empty, beyond the end full, for a rising or a falling range alike.
    if ((span > 0 && at < 0) || (span < 0 && at > 0)) return 0;
    if ((span > 0 && at > span) || (span < 0 && at < span)) return 40;
    return static_cast<int32_t>(40 * at / span);
}

void UserData::Draw_activityBar(tfw::ui::Graphics& g, int32_t ox, int32_t oy, int32_t point, int32_t pointMin,
                                int32_t pointMax) {
    StoreDrawHost& host = StoreDrawHost::Current();
    host.DrawImagePart(g, 206, ox, oy, 0, 0, 42, 10);
    // The fill lies one pixel inside the 42 by 10 frame, which leaves the 40 pixels that
    // ActivityBarFill scales to. Its strip comes from the same image, below the frame.
    host.DrawImagePart(g, 206, ox + 1, oy + 1, 1, 10, ActivityBarFill(point, pointMin, pointMax), 8);
}

void UserData::Draw_btmBarActivityInfo2(tfw::ui::Graphics& g, int32_t ox, int32_t oy, int32_t subFormType) {
    constexpr int32_t centre = 2, right = 4;
    StoreDrawHost& host = StoreDrawHost::Current();
    host.DrawImage(g, 205, ox + 188, oy);
    host.DrawImage(g, 207, ox + 192, oy + 4);
    std::array<int32_t, STOREPOPULAR_MAX> shown{};
    host.DrawNumber(g, 9, ShownStorePopular(shown), ox + 236, oy + 16, right);
    host.DrawImage(g, 208, ox + 193, oy + 27);
    host.DrawImage(g, 38, ox + 201, oy + 39);
    const int32_t level = actMeter_[ACTM_LV];
    if (level == 99)
        host.DrawImage(g, 129, ox + 216, oy + 40);
    else
        host.DrawNumber(g, 17, level, ox + 225, oy + 38, centre);
    Draw_activityBar(g, ox + 194, oy + 49, actMeter_[ACTM_VALUE], 0, ActivityData::GetNextLvUpValue(level));
    if (subFormType != TYPE_MAIN_MENU) return;
    const auto* rows = GameTables::Current().activityData_;
    if (rows == nullptr) return;
    const int32_t w = host.GameWidth();
    int32_t i = 0;
    for (const auto& row : *rows) {
        // The row counter advances only for entries that are drawn, so skipped ones leave no gap:
        // the first match sits at oy + 63, the second at oy + 85.
        if (row == nullptr || row->actState_ != ActivityData::ACTSTATE_PRIPARE) continue;
        const int32_t y = oy + 63 + 22 * i++;
        host.DrawActivityRow(g, *row, w - 92, y, 92);
        host.DrawPercent(g, 9, row->GetActivityProcessRate(), w - 4, y + 10, right);
    }
}

bool UserData::PlaySeMain(int32_t se, const std::array<int32_t, 2>& cpos) {
    StoreDrawHost& host = StoreDrawHost::Current();
    const int32_t x = cpos[0], y = cpos[1];
    // The bounds are inclusive and lie partly outside the view. With a 480 by 536 view, x from -7
    // to 487 and y from 24 to 580 are heard; elsewhere the result is false and nothing plays.
    if (x < -7 || x > host.ViewW() + 7 || y < 24 || y > host.ViewH() + 44) return false;
    host.PlaySe(se);
    return true;
}

}  // namespace game
