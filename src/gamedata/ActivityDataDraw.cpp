/*
 * Draws the explanation lines and the icon of an activity through the current TablePainter, and
 * draws nothing when there is none. Draw_topWinExplain and Draw_bonusExplain choose by the
 * activity's effect, Draw_winBtmExplain_vacation by its vacation bonus. Lines mixing icons,
 * coloured words and numbers are laid out by hand: the pieces are measured first, the total gives
 * the left edge, and each piece is then placed from one end or the other. A changed offset
 * therefore has to be changed in the width sum as well.
 */
#include <cstdlib>
#include <string>

#include "gamedata/ActivityData.h"
#include "gamedata/GuestData.h"
#include "gamedata/TablePainter.h"

namespace game {

using tfw::String;

namespace {

constexpr const char* kCo = "<co=0064FF>";
constexpr const char* kCoEnd = "</co>";

String Marked(const String& word) {
    return String(kCo) + word + String(kCoEnd);
}

// Counts decimal digits without the sign, for estimating how wide a number will be: 0 gives 1 and
// -250 gives 3. The value is widened first because the absolute value of INT32_MIN does not fit in
// 32 bits.
int32_t Digits(int32_t v) {
    int64_t a = std::llabs(static_cast<long long>(v));
    int32_t d = 1;
    while (a >= 10) {
        a /= 10;
        ++d;
    }
    return d;
}

/// Draws a centred marked-up line, at font size 8 in American English where it is long.
void CentredSmallInEnglish(TablePainter& p, tfw::ui::Graphics& g, const String& text, int32_t x, int32_t y) {
    const bool small = p.LanguageCode() == "en-US";
    // The size is read before it is changed, so that the caller's font can be put back after the
    // line is drawn.
    const int32_t size = p.FontSize(g);
    if (small) p.SetFontSize(g, 8);
    p.DrawMarkedText(g, text, x, y, TablePainter::ANCHOR_CENTER);
    if (small) p.SetFontSize(g, size);
}

}  // namespace

void ActivityData::Draw_topWinExplain(tfw::ui::Graphics& g, int32_t x, int32_t y) const {
    TablePainter* p = TablePainter::Current();
    if (!p) return;
    switch (effect_[EFFECTIDX_ROOT]) {
        case EFFECTROOT_POPULAR:
            CentredSmallInEnglish(*p, g, p->LT("宣伝活動でお店の<co=0064FF>人気</co>アップ"), x, y);
            break;
        case EFFECTROOT_HEART: {
            const String word = "満足ﾎﾟｲﾝﾄ";
            const String tail = p->LT("を獲得");
            // 21 is 18 for the icon plus a gap of 3. With a word 40 wide and a tail of 29, b is
            // 90: the icon starts at x - 45, the word runs from x - 27 to x + 13, and the tail
            // from x + 16 to x + 45. The word is measured without its colour tags.
            const int32_t b = p->TextWidth(g, word) + p->TextWidth(g, tail) + 21;
            p->DrawText(g, tail, x + b / 2, y, TablePainter::ANCHOR_RIGHT);
            p->DrawIcon(g, 18, 0, x - b / 2, y - 2);
            p->DrawMarkedText(g, Marked(word), x - b / 2 + 18, y, TablePainter::ANCHOR_LEFT);
            break;
        }
        case EFFECTROOT_GETEXPUP:
            p->DrawMarkedText(g, p->LT("<0><co=0064FF>EXP獲得量UP</co>", String::Empty()), x, y,
                              TablePainter::ANCHOR_CENTER);
            break;
        case EFFECTROOT_1PLAYMONEYUP:
            p->DrawMarkedText(g, p->LT("<0><co=0064FF>1ﾌﾟﾚｲ料金UP</co>", String::Empty()), x, y,
                              TablePainter::ANCHOR_CENTER);
            break;
        case EFFECTROOT_CLERKRECRUIT:
            p->DrawText(g, p->LT("新しい店員を探します"), x, y, TablePainter::ANCHOR_CENTER);
            break;
        case EFFECTROOT_EXTENSION:
            p->DrawText(g, p->LT("お店を拡張します"), x, y, TablePainter::ANCHOR_CENTER);
            break;
        case EFFECTROOT_ACTIVITYPOINT:
            // The two words separated by the tab correspond to the two numbered places in the
            // sentence.
            CentredSmallInEnglish(*p, g, p->LT("<0>でお店の<co=0064FF><1></co>が上昇", "活動\t活動ﾎﾟｲﾝﾄ"), x,
                                  y);
            break;
        default:
            break;
    }
}

void ActivityData::Draw_bonusExplain(tfw::ui::Graphics& g, int32_t x, int32_t y) const {
    TablePainter* p = TablePainter::Current();
    const int32_t value = effect_[EFFECTIDX_VALUE];
    // An effect value of 0 has no bonus to show, so the whole line is left out.
    if (!p || value == 0) return;
    const int32_t d = Digits(value);
    const int32_t kind = effect_[EFFECTIDX_ROOT];
    switch (kind) {
        case EFFECTROOT_POPULAR:
        case EFFECTROOT_HEART:
        case EFFECTROOT_DEVEL: {
            const String word = kind == EFFECTROOT_POPULAR ? p->LT("人気")
                                : kind == EFFECTROOT_HEART ? String("満足")
                                                           : p->LT("開発");
            const int32_t icon = kind == EFFECTROOT_POPULAR ? 6 : kind == EFFECTROOT_HEART ? 0 : 2;
            // h is half the line's width, counting 8 per digit. 32 covers the 18 of the icon and
            // 14 for the plus sign and spacing. With a word 24 wide and the value 150, h is (24 +
            // 24 + 32) / 2 = 40, so the icon starts at x - 40 and the number ends at x + 40.
            const int32_t h = (p->TextWidth(g, word) + 8 * d + 32) / 2;
            p->DrawIcon(g, 18, icon, x - h, y - 2);
            p->DrawText(g, word, x - h + 18, y, TablePainter::ANCHOR_LEFT);
            p->DrawPlusValue(g, x + h, y + 1, value, kind == EFFECTROOT_DEVEL ? 19 : 11,
                             TablePainter::ANCHOR_RIGHT);
            break;
        }
        case EFFECTROOT_GETEXPUP: {
            const String word = p->LT("獲得");
            // 31 is the same sum with an image that takes 17 instead of 18.
            const int32_t h = (p->TextWidth(g, word) + 8 * d + 31) / 2;
            p->DrawCommonImage(g, RESCOM_IMG_WND_GDAY_OBJ4, x - h, y + 2);
            p->DrawText(g, word, x - h + 17, y, TablePainter::ANCHOR_LEFT);
            p->DrawPlusValue(g, x + h, y + 1, value, 11, TablePainter::ANCHOR_RIGHT);
            break;
        }
        case EFFECTROOT_1PLAYMONEYUP: {
            const String word = p->LT("1ﾌﾟﾚｲ");
            // There is no icon here, so 18 is only the room for the signs around the amount and
            // the spacing.
            const int32_t h = (p->TextWidth(g, word) + 8 * d + 18) / 2;
            p->DrawText(g, word, x - h, y, TablePainter::ANCHOR_LEFT);
            p->DrawPlusMoney(g, x + h, y + 1, value, 11, TablePainter::ANCHOR_RIGHT);
            break;
        }
        default:
            break;
    }
}

void ActivityData::Draw_winBtmExplain_vacation(tfw::ui::Graphics& g, int32_t x, int32_t y,
                                               int32_t anchor) const {
    TablePainter* p = TablePainter::Current();
    const int32_t kind = vacationEffect_;
    // Kinds 0 to 2, which concern games, have no line here. The range also keeps the later reads
    // of VAEFF_ICONDATA and PARAM_NAME inside their arrays.
    if (!p || kind < VAEFF_GUEST_P_GAME || kind > VAEFF_STORE_STOREPOPULAR) return;
    if (kind == VAEFF_GUEST_GFRIEND) {
        p->DrawText(g, p->LT("参加者同士が仲良くなります"), x, y, anchor);
        return;
    }
    if (kind == VAEFF_STORE_STOREPOPULAR) {
        p->DrawMarkedText(g, p->LT("<co=0064FF>お店人気</co>を獲得できます"), 120, y,
                          TablePainter::ANCHOR_CENTER);
        return;
    }
    // The remaining kinds are built from head, coloured word and tail. For hearts and development
    // points the head stays null, and its width then counts as 0.
    String head, word, tail;
    const bool getting = kind == VAEFF_STORE_HEART || kind == VAEFF_STORE_DEVEL;
    if (kind <= VAEFF_GUEST_P_LUCK) {
        head = p->LT("お客の");
        word = GuestData::PARAM_NAME[static_cast<size_t>(kind - VAEFF_GUEST_P_GAME)];
        tail = p->LT("が上昇します");
    } else if (!getting) {
        head = p->LT("お店の");
        word = kind == VAEFF_STORE_POPULAR ? p->LT("人気") : String("活動");
        tail = p->LT("が上昇します");
    } else {
        word = kind == VAEFF_STORE_HEART ? String("満足ﾎﾟｲﾝﾄ") : p->LT("開発ﾎﾟｲﾝﾄ");
        tail = p->LT("を獲得できます");
    }
    const auto& icon = VAEFF_ICONDATA[static_cast<size_t>(kind)];
    const int32_t wHead = head.IsNull() ? 0 : p->TextWidth(g, head);
    const int32_t wWord = p->TextWidth(g, word);
    // 20 is the icon's share, including the gap of 2 in front of it.
    const int32_t total = wHead + wWord + p->TextWidth(g, tail) + 20;
    // Turns the anchor into a left edge, since the pieces are placed from the left. With x 120 and
    // a total of 100, centred starts at 70, right-aligned at 20 and anything else at 120. The
    // centre bit is tested first and wins over the right one.
    const int32_t s = (anchor & TablePainter::ANCHOR_CENTER)  ? x - total / 2
                      : (anchor & TablePainter::ANCHOR_RIGHT) ? x - total
                                                              : x;
    // The icon follows the word when points are gained, and otherwise stands between head and
    // word. Both layouts use up the same 20, so the tail fits either one.
    if (getting) {
        p->DrawMarkedText(g, Marked(word), s, y, TablePainter::ANCHOR_LEFT);
        p->DrawIcon(g, icon[0], icon[1], s + wWord + 2, y - 2);
    } else {
        p->DrawText(g, head, s, y, TablePainter::ANCHOR_LEFT);
        p->DrawIcon(g, icon[0], icon[1], s + wHead + 2, y - 2);
        p->DrawMarkedText(g, Marked(word), s + wHead + 20, y, TablePainter::ANCHOR_LEFT);
    }
    // Placed from the right end, the tail starts exactly where the 20 of the icon and the measured
    // pieces end.
    p->DrawText(g, tail, s + total, y, TablePainter::ANCHOR_RIGHT);
}

void ActivityData::Draw_icon(tfw::ui::Graphics& g, int32_t x, int32_t y) const {
    if (TablePainter* p = TablePainter::Current()) p->DrawIcon(g, 30, GetDrawIconIndex(), x, y);
}

}  // namespace game
