/*
 * Draws a guest's good-friend count through the current TablePainter, with one extra image from 5
 * friends and another from 43 when effect is set.
 */
#include "gamedata/GuestData.h"
#include "gamedata/TablePainter.h"

namespace game {

void GuestData::Draw_goodFriendNum(tfw::ui::Graphics& g, int32_t ox, int32_t oy, bool effect) const {
    TablePainter* p = TablePainter::Current();
    if (!p) return;
    const int32_t n = GetGoodFriendNum();
    if (n > 4) p->DrawCommonImage(g, RESCOM_IMG_GOODFRIEND00, p->Japanese() ? ox - 34 : ox - 42, oy);
    p->DrawCount4(g, ox, oy, n, n == 0 ? 11 : 9);
    if (n > 42 && effect) p->DrawCommonImage(g, RESCOM_IMG_GOODFRIEND01, ox - 1, oy - 1);
}

}  // namespace game
