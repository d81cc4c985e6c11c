// The prize crane's box (background, prize, claw on its cable, win sparkle) and its prize
// information bubble. Both only read the presentation record.

#include "gamedata/BaseGameData.h"
#include "gamedata/ItemData.h"
#include "gamedata/TableAccess.h"
#include "store/GameMachine.h"
#include "store/GameMachineDraw.h"
#include "store/GameMachineWorld.h"

namespace game {

namespace {

// Maps 0 to 10000 onto 0 to 32 pixels and clamps outside it: 5000 gives 16.
int32_t BoxX(int32_t u) { return u < 0 ? 0 : u > 10000 ? 32 : u * 32 / 10000; }
// Height grows upwards but pixels grow downwards, so the scale is reversed: 0 gives 22, 2500 gives
// 22 - 5 = 17, 10000 gives 0.
int32_t BoxY(int32_t v) { return v < 0 ? 22 : v > 10000 ? 0 : 22 - v * 22 / 10000; }

/// Claw frame 0 (closed) to 3 (open) while opening over passes a..b.
int32_t Opening(int32_t n, int32_t a, int32_t b) { return n < a ? 0 : n > b ? 3 : 3 * (n - a) / (b - a); }
// The mirror of Opening: with a = 10 and b = 16, pass 13 gives 3 - 9 / 6 = 2. In both, a and b
// must differ, or n equal to both would divide by zero.
int32_t Closing(int32_t n, int32_t a, int32_t b) { return n < a ? 3 : n > b ? 0 : 3 - 3 * (n - a) / (b - a); }

// Zero counts as one digit and a minus sign is not counted. Widening to 64 bits lets the lowest
// int32_t be negated without overflow.
int32_t Digits(int32_t s) {
    int32_t d = 1;
    for (int64_t v = s < 0 ? -static_cast<int64_t>(s) : s; v >= 10; v /= 10) ++d;
    return d;
}

}  // namespace

void GameMachineWorld::DrawUfo(tfw::ui::Graphics& g, const GameMachine& m, bool isTournament, int32_t x, int32_t y) {
    m.Draw_ufo(g, isTournament, x, y);
}

void GameMachine::Draw_ufo(tfw::ui::Graphics& g, bool isTournament, int32_t ox, int32_t oy) const {
    // A record not yet sized for the crane has no fields to read, so nothing is drawn.
    if (game_.size() < static_cast<size_t>(UFO_MAX)) return;
    const int32_t state = GameAt(COMMON_GAME_STATE);
    const int32_t n = GameAt(COMMON_GAME_STATECNT);
    if (state == UFO_STATE0_NOTDISP || state == UFO_STATE0_NOTDISP2 || state == UFO_STATE14_GETPRIZE_F ||
        state == UFO_STATE15_GETPRIZE)
        return;
    MachinePainter& p = MachinePainter::Current();
    p.DrawImage(g, MachinePainter::PACK_GAMEANIME, 1, ox, oy);
    // No return may come between this and PopClip, or the clip would stay in force for later
    // drawing.
    p.PushClip(g, ox, oy, 34, 23);
    const int32_t phase = GameAt(UFO_PRIZE_PHASE);
    // The range relies on the numeric order of the phases and hides the prize once it is got. The
    // height skips BoxY's clamp so a falling prize can leave the box: -5000 gives oy + 24, beyond
    // the 23 pixel clip.
    if (phase >= UFOPRIZEPHASE_BTM && phase <= UFOPRIZEPHASE_FALL)
        p.DrawItemIcon(g, playUfoItem_, 1, ox + BoxX(GameAt(UFO_PRIZE_PX)) - 4,
                       oy + 13 + GameAt(UFO_PRIZE_PY) * -22 / 10000);
    p.DrawImage(g, MachinePainter::PACK_GAMEANIME, 3, ox + 4, oy + 19);

    int32_t f = state == UFO_STATE4_ARM_D || state == UFO_STATE5 ? 3 : 0;
    if (state == UFO_STATE35_ARM_OPEN) {
        f = Opening(n, UFOBASE_OPEN[0], UFOBASE_OPEN[1]);
    } else if (state == UFO_STATE6_ARM_CATCH) {
        f = Closing(n, UFOBASE_CLOSE[0], UFOBASE_CLOSE[1]);
    } else if (state == UFO_STATE12_ARM_OPEN) {
        const auto& q = UFOBASE_OPEN_CLOSE;
        // The four entries of `q` are the start and end of the opening, then the start and end of
        // the closing; between them the claw stays at frame 3.
        f = n < q[0] ? 0 : n < q[1] ? Opening(n, q[0], q[1]) : n < q[2] ? 3 : n <= q[3] ? Closing(n, q[2], q[3]) : 0;
    }

    const int32_t X = ox + BoxX(GameAt(UFO_PX));
    const int32_t h = BoxY(GameAt(UFO_PY));
    // The cable in strips of at most 13 pixels, stacked downwards.
    const int32_t piece = ARM_POST_DATA[1][3];
    // A length of 30 with strips of 13 is drawn as 13, 13 and 4; a length of zero or less draws no
    // cable.
    for (int32_t done = 0, left = h + 1 - ARM_POST_DATA[0][3]; left > 0;) {
        const int32_t len = left < piece ? left : piece;
        p.DrawImagePart(g, MachinePainter::PACK_GAMEANIME, 0, X - 1, oy + 1 + done, ARM_POST_DATA[1][0],
                        ARM_POST_DATA[1][1], ARM_POST_DATA[1][2], len);
        done += len;
        left -= len;
    }
    p.DrawSeb(g, MachinePainter::PACK_GAMEANIME, 0, 0, f, X + 1, oy + h + 1);
    p.PopClip(g);

    if (isTournament) return;
    const int32_t result = GameAt(UFO_UFORESULT);
    const bool won = result >= 0 && result < static_cast<int32_t>(UFORESULT_DATA.size()) &&
                     UFORESULT_DATA[static_cast<size_t>(result)][UFORETIDX_GET] != 0;
    const int32_t c = GameAt(UFO_PRIZE_STATECNT);
    // The sparkle runs on the prize counter, which restarts on entering the GET phase. Keeping `c`
    // below the last entry guarantees that the search for the frame stops inside the table.
    if (won && phase == UFOPRIZEPHASE_GET && c >= 0 && c < EF_GET_ANIME.back()) {
        size_t k = 0;
        while (c >= EF_GET_ANIME[k]) ++k;
        p.DrawSeb(g, MachinePainter::PACK_GAMEANIME, 1, 2, EF_GET_F[k], ox + 10, oy + 16);
    }
}

// Shows the prize set now, `ufoItem_`, even while a play for another one is running. The bubble
// widens by 8 pixels per digit: a stock of 250 gives 8 * 3 + 31 = 55, and the icon and number are
// placed from half of that.
void GameMachine::Draw_creanPrizeInfo(tfw::ui::Graphics& g, int32_t ox, int32_t oy) const {
    const ItemData* item = TableRowAt(GameTables::Current().itemData_, ufoItem_, "item.txt");
    if (item == nullptr) return;
    MachinePainter& p = MachinePainter::Current();
    const int32_t s = item->haveNum_;
    const int32_t w = 8 * Digits(s) + 31;
    p.DrawFukidashiBack(g, ox, oy, w, true);
    const int32_t c = w / 2;
    p.DrawItemIcon(g, item->id_, 0, ox - c, oy + 2);
    if (item->IsAutoStockChangeAble()) {
        if (p.LanguageCode() == u"zh-CN") {
            if (item->isAutoStock_)
                p.DrawStringBold(g, u"开启", ox - c - 1, oy - 2, 0xFA0202, -1, 6);
            else
                p.DrawStringBold(g, u"关闭", ox - c - 1, oy - 2, 0x028FFA, -1, 6);
        } else {
            p.DrawSeb(g, MachinePainter::PACK_COM, 97, 381, item->isAutoStock_ ? 0 : 1, ox - c - 1, oy - 2);
        }
    }
    p.DrawCountObjNum(g, ox + c, oy + 5, s, s < 1 ? 14 : 9, 4);
}

}  // namespace game
