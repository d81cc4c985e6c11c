// What a person shows around itself on the map: the speech balloon, the genre balloon, the
// enthusiasm gauge (plain and growing), the experience gauge, the medal counter and the effect
// list's pictures. Everything goes through the bound store drawing host; nothing here changes
// the person or draws a random number.

#include <algorithm>
#include <cmath>

#include "core/String.h"
#include "core/StringEx.h"
#include "gamedata/AppDataConstants.h"
#include "gamedata/AppDataTables.h"
#include "gamedata/GameUtil.h"
#include "gamedata/GuestData.h"
#include "store/Human.h"
#include "store/UserDataDisplay.h"

namespace game {

namespace {

using C = AppDataConstants;

constexpr int32_t kAnchorLeft = 1, kAnchorCenter = 2, kAnchorRight = 4;
constexpr int32_t kBalloonBlue = static_cast<int32_t>(0xFF0C45FBu), kBalloonRed = static_cast<int32_t>(0xFFFF3838u);
// The window class's text colours (black and blue of the windows).
constexpr int32_t kWindowBlack = static_cast<int32_t>(0xFF191933u), kWindowBlue = static_cast<int32_t>(0xFF0064FFu);
constexpr int32_t kExpImage = 50, kLvUpSet = 56, kHeartSet = 53, kHeartImage = 217;
constexpr int32_t kDigitsPlus = C::RESCOM_SEB_NUMBER05, kDigitsMinus = C::RESCOM_SEB_NUMBER12,
                  kDigitsMedal = C::RESCOM_SEB_NUMBER08;

// Counts decimal digits for laying out numbers: 120 goes to 12 and then 1, giving 3. Zero counts
// as one digit, and so does any negative value, so callers pass 0 in place of negatives.
int32_t Digits(int64_t v) {
    int32_t n = 1;
    while (v >= 10) {
        v /= 10;
        ++n;
    }
    return n;
}

// Dividing before doubling makes the bar grow in steps of two pixels: 57 gives 5 and then 10
// pixels. It is full at 20 pixels from a value of 100 on, and empty below 10.
int32_t BarWidth(int32_t fire) { return std::clamp(2 * (fire / 10), 0, 20); }

bool RedKind(int32_t kind) { return kind == 0 || kind == 14 || kind == 15 || kind == 16; }

}  // namespace

// An unknown kind or text index draws nothing and leaves df_cpos as it was. Otherwise df_cpos
// takes the point after the 20 pixel drop, the same one the host is given for the balloon.
void Human::Draw_charaFukidasi_cpos(tfw::ui::Graphics& g, int32_t x, int32_t y, int32_t kind, int32_t index) {
    if (kind < 0 || kind >= CF_ID_NUM) return;
    const auto& texts = fuki[static_cast<size_t>(kind)];
    if (index < 0 || index >= texts.size()) return;
    StoreDrawHost& host = StoreDrawHost::Current();
    df_cpos = {x, y + 20};
    host.DrawBalloon(g, tfw::StringEx::Trim(host.LT(tfw::String(texts[index]))), RedKind(kind) ? kBalloonRed : kBalloonBlue, x,
                     y + 20);
}

void Human::Draw_fukidashiGenre(tfw::ui::Graphics& g, int32_t x, int32_t y, int32_t genre, int32_t n) {
    StoreDrawHost& host = StoreDrawHost::Current();
    df_cpos = {x, y};
    constexpr int32_t kBody = 62, kPiece = 27;
    // The body is 62 pixels wide but is laid in pieces of at most 27, here 27, 27 and 8, each cut
    // from the same place in the picture.
    for (int32_t done = 0; done < kBody; done += kPiece) {
        const int32_t w = std::min(kPiece, kBody - done);
        host.DrawImagePart(g, C::RESCOM_IMG_FUKIDASHI_BACK, x - 31 + done, y, 6, 0, w, 21);
    }
    // Drawn over the finished body; painted earlier, it would be covered by the body pieces. The
    // two end pieces then go 6 pixels left of the body's start and exactly at its right edge.
    host.DrawImagePart(g, C::RESCOM_IMG_FUKIDASHI_BACK, x - 2, y, 33, 0, 5, 21);
    host.DrawSeb(g, C::RESCOM_SEB_FUKIDASHI_BACK, C::RESCOM_IMG_FUKIDASHI_BACK, 0, x - 37, y);
    host.DrawSeb(g, C::RESCOM_SEB_FUKIDASHI_BACK, C::RESCOM_IMG_FUKIDASHI_BACK, 1, x + 31, y);
    host.DrawText(g, host.LT(tfw::String(str_jenre)), x - 31, y + 3, kWindowBlack, kAnchorLeft);
    host.DrawIcon(g, x + 1, y + 1, kIconGenre, genre);
    // Moves the mark by one pixel every five counts: 0 to 4 give 3, 5 to 9 give 2. The extra +10
    // and second remainder keep the result between 0 and 9 for a negative n as well.
    const int32_t bob = ((n % 10) + 10) % 10 < 5 ? 3 : 2;
    host.DrawText(g, tfw::String(str_up), x + 31, y + bob, kWindowBlue, kAnchorRight);
}

void Human::Draw_fireBar(tfw::ui::Graphics& g, int32_t x, int32_t y, const Human& person) {
    StoreDrawHost& host = StoreDrawHost::Current();
    host.DrawImagePart(g, C::RESCOM_IMG_WND_T_STONEGAGE2, x, y, 0, 0, 36, 16);
    const int32_t w = BarWidth(person.GetParam(PARAM_FIRE));
    if (w > 0) host.DrawImagePart(g, C::RESCOM_IMG_WND_T_STONEGAGE2, x + 14, y + 8, 0, 16, w, 5);
}

// Plays the gauge in steps marked by FIREBAR_ANIME: the old bar stands, then the gained piece hops
// above its place, then the new full bar stands. Both values go through BarWidth, so the animation
// works in pixels and not in points.
void Human::Draw_fireBar_addAnime(tfw::ui::Graphics& g, int32_t x, int32_t y, const Human& /*person*/,
                                  int32_t before, int32_t after, int32_t n) {
    StoreDrawHost& host = StoreDrawHost::Current();
    host.DrawImagePart(g, C::RESCOM_IMG_WND_T_STONEGAGE2, x, y, 0, 0, 36, 16);
    if (n >= FIREBAR_ANIME[2]) return;
    const int32_t wa = BarWidth(before), wb = BarWidth(after);
    auto bar = [&](int32_t at, int32_t dy, int32_t w) {
        if (w > 0) host.DrawImagePart(g, C::RESCOM_IMG_WND_T_STONEGAGE2, at, y + 8 - dy, 0, 16, w, 5);
    };
    if (n < FIREBAR_ANIME[0]) {
        bar(x + 14, 0, wa);
    } else if (n < FIREBAR_ANIME[1]) {
        bar(x + 14, 0, wa);
        // A change from 40 to 75 gives widths 8 and 14, so a piece 6 wide is drawn at x + 22. A
        // change from 41 to 49 is 8 pixels both times and has no piece to show; a falling value
        // has none either and simply switches to the shorter bar in the last step.
        if (wb - wa >= 1) {
            const float h = GameUtil::GetParabolaValue(4, FIREBAR_ANIME[1] - FIREBAR_ANIME[0], n - FIREBAR_ANIME[0]);
            // The added piece is cut from the bar strip at the same place it will fill.
            host.DrawImagePart(g, C::RESCOM_IMG_WND_T_STONEGAGE2, x + 14 + wa, y + 8 - static_cast<int32_t>(std::trunc(h)),
                               wa, 16, wb - wa, 5);
        }
    } else {
        bar(x + 14, 0, wb);
    }
}

void Human::Draw_medal(tfw::ui::Graphics& g, int32_t x, int32_t y, const std::array<int32_t, MEDAL_MAX>& medal) {
    StoreDrawHost& host = StoreDrawHost::Current();
    const int32_t shown = medal[GuestData::MEDAL_NUM];
    // Each digit after the first widens the plate by 8 pixels: 250 medals give 41 + 16 = 57. The
    // width is thus odd, and half rounds down, so the right end piece drawn at x + half overlaps
    // the last body pixel instead of leaving a gap.
    const int32_t w = 41 + 8 * (Digits(shown < 0 ? 0 : shown) - 1);
    const int32_t half = w / 2;
    if (w > 45) {
        constexpr int32_t kPiece = 39;
        for (int32_t done = 0; done < w; done += kPiece)
            host.DrawImagePart(g, C::RESCOM_IMG_MEDALBACK, x - half + done, y, 3, 0, std::min(kPiece, w - done), 17);
    } else {
        host.DrawImagePart(g, C::RESCOM_IMG_MEDALBACK, x - half, y, 3, 0, w, 17);
    }
    host.DrawImagePart(g, C::RESCOM_IMG_MEDALBACK, x - half - 3, y, 0, 0, 3, 17);
    host.DrawImagePart(g, C::RESCOM_IMG_MEDALBACK, x + half, y, 42, 0, 3, 17);
    host.DrawImage(g, C::RESCOM_IMG_MEDAL, x - half, y + 4);
    host.DrawImage(g, C::RESCOM_IMG_MEDAL_STR, x + half - 10, y + 4);
    host.DrawNumber(g, kDigitsMedal, shown, x + half - 13, y + 4, kAnchorRight);
    const int32_t phase = medal[GuestData::MEDAL_PHASE];
    if (phase < 3 || phase > 5) return;
    const int32_t change = medal[GuestData::MEDAL_ADD], cnt = medal[GuestData::MEDAL_PHASECNT];
    // A gain climbs during phase 3: count 0 gives -6, count 3 gives -10, and from count 6 on it
    // rests at -14. Losses, and the later phases, use -14 from the start.
    int32_t o = -14;
    if (phase == 3 && change > 0) {
        if (cnt <= 0) o = -6;
        else if (cnt < 6) o = static_cast<int32_t>(std::trunc(static_cast<float>(cnt) * -8.0f / 6.0f)) - 6;
    }
    // The amount is widened before its sign is turned, as negating the smallest 32-bit value would
    // overflow.
    if (change < 0) host.DrawMinusValue(g, kDigitsMinus, -int64_t{change}, x, y + o + 3, kAnchorCenter);
    else host.DrawPlusValue(g, kDigitsPlus, change, x, y + o + 3, kAnchorCenter);
}

// Phase 1 passes unseen, so a freshly started counter waits for its length in ADDMEDAL_ANIME
// before it appears.
void Human::Draw_medal(tfw::ui::Graphics& g, int32_t ox, int32_t oy) const {
    if (medal_[GuestData::MEDAL_PHASE] >= 2) Draw_medal(g, ox, oy - 50, medal_);
}

void Human::Draw_exp(tfw::ui::Graphics& g, int32_t ox, int32_t oy) const {
    if (exp_[GuestData::EXP_STATE] < 2) return;
    StoreDrawHost& host = StoreDrawHost::Current();
    host.DrawImagePart(g, kExpImage, ox - 18, oy - 42, 0, 0, 31, 15);
    host.DrawPlusValue(g, kDigitsPlus, exp_[GuestData::EXP_VALUE_STOCK], ox, oy - 43, kAnchorLeft);
    const GuestData* row = GetCharaData();
    // The bar stays empty when the person has no guest row.
    int32_t w = 0;
    if (row != nullptr) {
        // Scales progress to 25 pixels: 40 of 100 needed gives 10. The 64-bit type keeps the
        // product from overflowing, the zero test guards the division, and values of opposite sign
        // leave the bar empty. From level 99 on it is shown full whatever the numbers say.
        const int64_t need = GuestData::GetNextLvUpExp(row->gameLv_);
        const int64_t now = exp_[GuestData::EXP_VALUE_NOW];
        if (row->gameLv_ >= 99) w = 25;
        else if (need != 0 && (now >= 0) == (need > 0)) w = static_cast<int32_t>(std::clamp<int64_t>(now * 25 / need, 0, 25));
    }
    if (w > 0) host.DrawImagePart(g, kExpImage, ox - 15, oy - 33, 0, 15, w, 3);
    if (host.LanguageCode() == tfw::String(u"zh-CN"))
        host.DrawTextBold(g, tfw::String(u"经验值"), ox - 16, oy - 43, static_cast<int32_t>(0xFFFFFF00u),
                          static_cast<int32_t>(0xFF000000u), 6);
    // The picture alternates between frames 0 and 1 every six counts for as long as Update_exp
    // keeps the level-up flag set.
    if (exp_[GuestData::EXP_LVUPSTATE] == 1)
        host.DrawSeb(g, kLvUpSet, kExpImage, (exp_[GuestData::EXP_LVUPSTATECNT] % 12) / 6, ox - 5, oy - 39);
}

// Draws entries in list order, so later effects lie on top. Each branch checks the entry's length
// against the highest slot it reads, because the Add functions build lists of different lengths.
// With mainState false the two balloons are held back while the other effects still show; ids
// without a branch draw nothing here.
void Human::DrawEffect(tfw::ui::Graphics& g, int32_t x, int32_t y, bool mainState) const {
    StoreDrawHost& host = StoreDrawHost::Current();
    for (const std::vector<int32_t>& e : effect_) {
        if (e.size() < 2 || e[1] < 0) continue;
        const int32_t id = e[0], cnt = e[1];
        if (id == C::EFID_H_FUKIDASHI && e.size() >= 5) {
            if (mainState) Draw_charaFukidasi_cpos(g, x, y - 51, e[3], e[4]);
        } else if (id == C::EFID_H_FUKIDASHI_GENRE && e.size() >= 4) {
            if (mainState) Draw_fukidashiGenre(g, x, y - 51, e[3], cnt);
        } else if (id == C::EFID_HEART && e.size() >= 6) {
            const auto& rise = AppDataTables::EFPY_HEART;
            // The rise is looked up by count; past the end of the table the heart sits at its base
            // height.
            const float dy = cnt < static_cast<int32_t>(rise.size()) ? rise[static_cast<size_t>(cnt)] : 0.0f;
            host.DrawSeb(g, kHeartSet, kHeartImage, e[5], x + e[4] / 10000, y - 24 - static_cast<int32_t>(dy));
        } else if (id == C::EFID_GETVALUE_ICON_HUMAN && e.size() >= 10) {
            // These slots match what AddEffectVStop stored: height in hundredths, then icon set,
            // icon index, amount and digit set.
            const int32_t h = e[3] / 100, mode = e[6], index = e[7], n = e[8], digits = e[9];
            if (mode == kIconStorePopular) {
                host.DrawIcon(g, x - 16, y - h - 41, mode, index);
                host.DrawPlusValue(g, digits, n, x, y - h - 29, kAnchorCenter);
            } else if (n == 1) {
                host.DrawIcon(g, x - 8, y - h - 38, mode, index);
            } else {
                // Centres icon and number together around x. An amount of 250 has three digits, so
                // w is (24 + 28) / 2 = 26: the icon starts at x - 26 and the number ends at x +
                // 26. An amount of exactly 1 takes the branch above and shows the icon alone.
                const int32_t w = (8 * Digits(n < 0 ? 0 : n) + 28) / 2;
                host.DrawIcon(g, x - w, y - h - 38, mode, index);
                host.DrawPlusValue(g, digits, n, x + w, y - h - 35, kAnchorRight);
            }
        } else if (id == C::EFID_DISP_FIREBAR && e.size() >= 6) {
            Draw_fireBar_addAnime(g, x - 19, y - 48, *this, e[4], e[5], cnt);
        }
    }
}

}  // namespace game
