/*
 * Keeps a queue of notices and moves them through wait, slide in, hold and slide out with one
 * counter per message. The Add methods set the counter's start, UpdatePopupMessage advances the
 * first two entries and erases finished ones, and Layout turns the counters into heights.
 * DrawPopupMessage calls Layout itself and then picks a strip painter by popup id and language.
 * Entries further back keep their counters unchanged until erasures move them into the first two
 * places.
 */
#include "screen/PopupMessages.h"

#include <string>

#include "core/Exception.h"
#include "gamedata/GameTables.h"
#include "gamedata/GuestData.h"
#include "resources/Image.h"
#include "screen/NumberPainter.h"
#include "screen/ScreenGraphics.h"
#include "screen/ScreenPacks.h"
#include "store/UserDataTables.h"

namespace game {

namespace {
constexpr int32_t kSePopup = 22;
constexpr int32_t kTextR = 30, kTextG = 30, kTextB = 30;

// Turns a bad popup id into an exception that names it, before the id indexes the text or wait
// table.
size_t PopupRow(int32_t id) {
    if (id < 0 || static_cast<size_t>(id) >= UserDataTables::PUP_STR().size()) {
        throw tfw::IndexOutOfRangeException(tfw::String(("popup id " + std::to_string(id)).c_str()));
    }
    return static_cast<size_t>(id);
}

tfw::String Num(int64_t v) { return tfw::String(std::to_string(v).c_str()); }

// Resolves the message's guest index to its table row at drawing time. A message without that slot
// and an index without a row end in the same exception, so the strip painters can use the
// reference unchecked.
const GuestData& GuestOf(const PopupMessages::Message& m) {
    if (m.guest.size() <= static_cast<size_t>(PainterConstants::PUP_LVUP_ARY_DATA)) {
        throw tfw::IndexOutOfRangeException(tfw::String("guest popup without a guest"));
    }
    const GuestData* row = TableRowAt(GameTables::Current().guestData_, m.guest[PainterConstants::PUP_LVUP_ARY_DATA],
                                      "guestData.txt");
    if (row == nullptr) throw tfw::IndexOutOfRangeException(tfw::String("guest popup without a guest"));
    return *row;
}
}  // namespace

tfw::String PopupMessages::BuildText(int32_t id, const tfw::String& args) const {
    tfw::String text = Hooks().LT(UserDataTables::PUP_STR()[PopupRow(id)], args);
    // The closing colour tag becomes part of the stored text in English, so later readers of the
    // message get it too.
    if (Hooks().English()) text = text + tfw::String("</co>");
    return text;
}

void PopupMessages::AddPopupMessage(int32_t id, const tfw::String& args) {
    AddPopupMessage(id, args, UserDataTables::PUP_WAIT.at(PopupRow(id)));
}

void PopupMessages::AddPopupMessage(int32_t id, const tfw::String& args, int32_t wait) {
    // A negative counter is the wait. With wait 5 the counter starts at -5, five updates bring it
    // to 0, and the sixth plays the sound and makes it 1, the first value with a height. This
    // overload takes the base show time.
    AddPopupMessage(id, BuildText(id, args), -wait, POPUP_BASETIME);
}

void PopupMessages::AddPopupMessage(int32_t id, const tfw::String& text, int32_t counter, int32_t showTime) {
    // The id is stored here without a range check, unlike in the overloads that look up a text.
    popupMessages_.push_back(Message{text, {id, counter, showTime}, {}});
}

void PopupMessages::AddPopuupMessageLvUp(int32_t id, const tfw::String& args, const std::vector<int32_t>& guest) {
    // The check must come first because the loop reads guest[0].
    if (guest.empty()) throw tfw::IndexOutOfRangeException(tfw::String("guest popup without a guest"));
    // Waiting entries are searched as well, so a second level-up of guest 5 is dropped even if the
    // first is not yet visible. The kept entry still shows the newer level, because the level-up
    // strip reads the guest's row when it is painted.
    for (const Message& m : popupMessages_) {
        if (m.ints[0] == UserDataTables::PUPID_GUEST_LVUP && !m.guest.empty() && m.guest[0] == guest[0]) return;
    }
    AddPopuupMessageGetTPoint(id, args, guest);
}

void PopupMessages::AddPopuupMessageGetTPoint(int32_t id, const tfw::String& args,
                                              const std::vector<int32_t>& guest) {
    // Counter 1 skips both the wait and the update at 0 that plays the sound.
    popupMessages_.push_back(Message{BuildText(id, args), {id, 1, POPUP_BASETIME}, guest});
}

void PopupMessages::AddPopuupMessageBossExist(int32_t id, const tfw::String& args,
                                              const std::vector<int32_t>& guest) {
    AddPopuupMessageGetTPoint(id, args, guest);
}

void PopupMessages::UpdatePopupMessage() {
    // Going from index 1 down to 0 counts both entries once per pass. Erasing index 0 first would
    // move entry 1 into its place, and the next step would age the entry behind it instead.
    for (int32_t i = 1; i >= 0; --i) {
        if (static_cast<size_t>(i) >= popupMessages_.size()) continue;
        // This reference points into the queue, so the PlaySe hook below must not add or remove
        // messages.
        std::array<int32_t, 3>& ints = popupMessages_[static_cast<size_t>(i)].ints;
        int32_t c = ints[1]++;
        if (c < -1) continue;
        if (c == 0) Hooks().PlaySe(kSePopup);
        // Removal comes one step after the height reaches zero: with show time 100 the entry has
        // height 0 at counter 116 and is erased when the counter becomes 117.
        if (c + 1 > ints[2] + 16) popupMessages_.erase(popupMessages_.begin() + i);
    }
}

// Stores the heights of the first two entries and returns the top of the pile. Index 0 lies
// against the bottom and index 1 above it: with bottom 216 and two heights of 20 the top is 176.
int32_t PopupMessages::Layout(int32_t bottom) {
    int32_t top = bottom;
    for (int32_t i = 1; i >= 0; --i) {
        if (static_cast<size_t>(i) >= popupMessages_.size()) continue;
        const std::array<int32_t, 3>& ints = popupMessages_[static_cast<size_t>(i)].ints;
        int32_t a = i == 0 ? POPMEG_H2 : POPMEG_H1;
        int32_t c = ints[1];
        int32_t show = ints[2];
        if (c <= 0) {
            drawPopupMessage_heights[static_cast<size_t>(i)] = 0;
            continue;
        }
        // Eight steps in, a hold, eight steps out. For full height 20 and show time 100, counter 4
        // gives 10, counters 8 to 107 give 20, counter 112 gives 20 - 4 * 20 / 8 = 10 and counter
        // 116 gives 0.
        int32_t h = c < 9 ? c * a / 8 : c < show + 8 ? a : a - (c - (show + 8)) * a / 8;
        drawPopupMessage_heights[static_cast<size_t>(i)] = h;
        if (h > 0) top -= h;
    }
    return top;
}

int32_t PopupMessages::GetPopupMessageTopY(int32_t bottom) { return Layout(bottom); }

void PopupMessages::DrawPopupMessage(ScreenGraphics& g, int32_t bottom, const PainterContext& context) {
    int32_t y = Layout(bottom);
    // A strip is painted whole at its top edge even while it slides; the clip hides what hangs
    // below the bottom.
    g.PushClip(0, 24, 240, bottom - 24);
    PainterHooks& hooks = context.Hooks();
    // Painting runs downwards from the top, so index 1 must come first. Index 0 is then painted
    // over the part of a half-risen index 1 that reaches past its height.
    for (int32_t i = 1; i >= 0; --i) {
        if (static_cast<size_t>(i) >= popupMessages_.size()) continue;
        const Message& m = popupMessages_[static_cast<size_t>(i)];
        int32_t h = drawPopupMessage_heights[static_cast<size_t>(i)];
        if (m.ints[1] <= 0 || h <= 0) continue;
        int32_t id = m.ints[0];
        if (id == UserDataTables::PUPID_GUEST_LVUP && !hooks.PlainPopups()) {
            Draw_helpMessage_guestLvUp(g, m, y, context);
        } else if (id == UserDataTables::PUPID_GUEST_TMRANKUP && !hooks.PlainPopups()) {
            Draw_helpMessage_guestTMRankUp(g, m, y, context);
        } else if (hooks.English()) {
            int32_t length = hooks.LT(m.text).Size();
            // The font shrinks with the length: 35 or more takes size 9, 30 to 34 size 10, and
            // shorter texts 12.
            PushFontSize(g, length > 34 ? 9 : length > 29 ? 10 : 12);
            Draw_helpMessage(g, m.text, y, context);
            BackFontSize(g);
        } else {
            Draw_helpMessage(g, m.text, y, context);
        }
        y += h;
    }
    g.PopClip();
}

void PopupMessages::RemovePopupMessages(int32_t id) {
    // Walking backwards keeps the indices still to be visited valid after an erase.
    for (size_t i = popupMessages_.size(); i-- > 0;) {
        if (popupMessages_[i].ints[0] == id) popupMessages_.erase(popupMessages_.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

const PopupMessages::Message* PopupMessages::GetPopupMessage(int32_t guestIndex) const {
    for (size_t i = popupMessages_.size(); i-- > 0;) {
        const Message& m = popupMessages_[i];
        // The size test skips plain popups, whose guest list is empty.
        if (m.guest.size() > static_cast<size_t>(PUP_LVUP_ARY_DATA) && m.guest[PUP_LVUP_ARY_DATA] == guestIndex) return &m;
    }
    return nullptr;
}

int32_t PopupMessages::GetExistPopupNum(int32_t id) const {
    int32_t n = 0;
    for (const Message& m : popupMessages_) n += m.ints[0] == id ? 1 : 0;
    return n;
}

namespace {
// Without packs or the image the strip simply has no background; the callers still draw their
// text.
void StripBack(ScreenGraphics& g, const PainterContext& c, int32_t y) {
    if (c.packs == nullptr) return;
    if (tfw::Image* back = c.packs->Image(c.packs->com, PainterConstants::RESCOM_IMG_HISHO_TALK)) g.DrawImage(*back, 0, y);
}
}  // namespace

// In the build state the help line can replace the given text. Mode 2 shows the prompt and the
// road cell count whatever was passed in; mode 3 names the machine under the cursor, and falls
// back to the given text when there is none.
void PopupMessages::Draw_helpMessage(ScreenGraphics& g, const tfw::String& text, int32_t y,
                                     const PainterContext& c) {
    PainterHooks& hooks = c.Hooks();
    StripBack(g, c, y);
    if (hooks.InBuildState() && hooks.BuildMode() == 2) {
        g.SetColor(kTextR, kTextG, kTextB);
        g.DrawString2(hooks.LT(tfw::String(u"終点を選択")), 12, y + 5);
        g.DrawString2(hooks.LT(tfw::String(u"<co=0065FF><0></co>ﾏｽ"), Num(hooks.RoadCellCount())), 121, y + 5,
                      ANCHOR_RIGHT | 16);
        return;
    }
    if (hooks.InBuildState() && hooks.BuildMode() == 3) {
        if (auto machine = hooks.MachineAtCursor()) {
            hooks.DrawIcon(g, 12, y + 3, 6, machine->facility);
            if (hooks.English()) g.SetColor(kTextR, kTextG, kTextB);
            g.DrawString2(hooks.LT(tfw::String(u"<co=0065FF><0></co>を撤去します"), machine->name), 30, y + 5);
            return;
        }
    }
    g.SetColor(kTextR, kTextG, kTextB);
    g.DrawString2(text, 12, y + 5);
}

namespace {
constexpr int32_t kIconStatus = 18, kIconChara = 24, kDigitStep = 8, kStripEnd = 228;
}  // namespace

void PopupMessages::Draw_helpMessage_activityPUp(ScreenGraphics& g, int32_t y, const std::array<int32_t, 3>& gains,
                                                 const PainterContext& c) {
    PainterHooks& hooks = c.Hooks();
    StripBack(g, c, y);
    g.SetColor(kTextR, kTextG, kTextB);
    const tfw::String label = hooks.LT(tfw::String(u"活動中"));
    g.DrawString2(label, 12, y + 5);
    int32_t x = 12 + g.StringWidth(label) + 6;
    static constexpr std::array<int32_t, 3> kSets{RESCOM_SEB_NUMBER08, RESCOM_SEB_NUMBER08, RESCOM_SEB_NUMBER18};
    // These entries run parallel to the gains: -1 stands for the word label instead of an icon,
    // while 0 and 2 also select the icon's width.
    static constexpr std::array<int32_t, 3> kIcons{-1, 0, 2};
    for (size_t k = 0; k < gains.size(); ++k) {
        if (gains[k] <= 0) continue;
        if (kIcons[k] < 0) {
            const tfw::String popular = hooks.LT(tfw::String(u"人気"));
            g.SetColor(kTextR, kTextG, kTextB);
            g.DrawString2(popular, x, y + 5);
            x += g.StringWidth(popular);
        } else {
            hooks.DrawIcon(g, x, y + 3, kIconStatus, kIcons[k]);
            x += ICON_EP_LEN[static_cast<size_t>(kIcons[k])];
        }
        if (c.numbers != nullptr) c.numbers->Draw_plusValue(g, x, y + 6, gains[k], kSets[k], ANCHOR_LEFT);
        // One extra digit step leaves room for the sign, and 4 pixels separate the gains: a gain
        // of two figures advances the pen by 8 * 3 + 4 = 28.
        x += kDigitStep * (NumberPainter::GetFig(gains[k]) + 1) + 4;
    }
}

void PopupMessages::Draw_helpMessage2(ScreenGraphics& g, const tfw::String& text, int32_t y, int32_t guestIndex,
                                      const std::array<int32_t, 4>& gains, const PainterContext& c) {
    PainterHooks& hooks = c.Hooks();
    StripBack(g, c, y);
    g.PushClip(2, y + 2, 18, 18);
    hooks.DrawIcon(g, 2, y + 2, kIconChara, guestIndex);
    g.PopClip();
    g.SetColor(kTextR, kTextG, kTextB);
    g.DrawString2(text, 30, y + 5);
    int32_t x = 30 + g.StringWidth(text) + 4;
    for (size_t k = 0; k < gains.size(); ++k) {
        if (gains[k] <= 0) continue;
        // Icon width plus the figures and sign: for the second gain with two figures, 25 + 24 =
        // 49. From x 170 it ends at 219 and is drawn; from x 180 it would reach 229, so the loop
        // stops there and later gains are dropped too, even narrower ones.
        const int32_t w = ICON_EP_LEN[k] + kDigitStep * (NumberPainter::GetFig(gains[k]) + 1);
        if (x + w >= kStripEnd) break;  // what does not fit before the strip's end is left out
        hooks.DrawIcon(g, x, y + 3, kIconStatus, static_cast<int32_t>(k));
        if (c.numbers != nullptr)
            c.numbers->Draw_plusValue(g, x + ICON_EP_LEN[k], y + 6, gains[k], RESCOM_SEB_NUMBER08, ANCHOR_LEFT);
        x += w;
    }
}

void PopupMessages::Draw_helpMessage_guestLvUp(ScreenGraphics& g, const Message& m, int32_t y,
                                               const PainterContext& c) {
    PainterHooks& hooks = c.Hooks();
    const GuestData& guest = GuestOf(m);
    StripBack(g, c, y);
    tfw::String args = guest.name_ + tfw::String("\t") + Num(guest.gameLv_);
    tfw::String text = hooks.LT(tfw::String(u"<0> Lv.<co=0064FF><1></co> 1ﾌﾟﾚｲ"), args);
    // Measured on the text without colour tags and before the English font is pushed, so the
    // money's place does not follow the smaller size.
    int32_t width = g.StringWidth(hooks.LT(tfw::String(u"<0> Lv.<1> 1ﾌﾟﾚｲ"), args));
    bool english = hooks.English();
    if (english) PushFontSize(g, 10);
    int32_t money = guest.xlsInit_playMoney_[1];
    int32_t b = 8 * NumberPainter::GetFig(money);
    g.SetColor(kTextR, kTextG, kTextB);
    g.DrawString2(text, 12, y + 6);
    if (c.numbers != nullptr) {
        // The right edge moves with the number of figures: width 100 and three figures give 100 +
        // 24 + 33 = 157.
        c.numbers->Draw_plusMoney(g, width + b + 33, y + 6, money, RESCOM_SEB_NUMBER05, ANCHOR_RIGHT);
    }
    if (english) BackFontSize(g);
}

void PopupMessages::Draw_helpMessage_guestTMRankUp(ScreenGraphics& g, const Message& m, int32_t y,
                                                   const PainterContext& c) {
    PainterHooks& hooks = c.Hooks();
    const GuestData& guest = GuestOf(m);
    StripBack(g, c, y);
    size_t rank = static_cast<size_t>(GuestData::GetTmCharaRankIndex(guest.GetTmCharaEva()));
    // The checked lookup throws for a rank index outside the table; a negative one becomes a huge
    // value through the cast and throws as well.
    tfw::String args = guest.name_ + tfw::String("\t") + GuestData::RANK_STR.at(rank);
    tfw::String text = hooks.LT(tfw::String(u"<0> 大会ﾗﾝｸ<co=0064FF><1></co>にｱｯﾌﾟ! "), args);
    tfw::String plain = hooks.LT(tfw::String(u"<0> 大会ﾗﾝｸ<1>にｱｯﾌﾟ! "), args);
    g.SetColor(kTextR, kTextG, kTextB);
    if (hooks.English()) {
        int32_t w = g.StringWidth(text);
        int32_t size = 12, shift = 0;
        // Widths measured at the font in force on entry choose the size: 260 to 299 gives 10, 300
        // to 339 gives 9, 340 to 359 gives 8 and wider gives 7. The two smallest sizes also move
        // the text down by 1 or 2 pixels.
        if (w > 359) {
            size = 7, shift = 2;
        } else if (w > 339) {
            size = 8, shift = 1;
        } else if (w > 299) {
            size = 9;
        } else if (w > 259) {
            size = 10;
        }
        PushFontSize(g, size);
        g.DrawString2(text, 12, y + 6 + shift);
        // The untagged text is measured while the smaller font is still pushed, so the icon
        // follows the shrunken text; popping the font earlier would misplace it.
        hooks.DrawIcon(g, g.StringWidth(plain) + 10, y + 18, 12, guest.tmUseChara_);
        BackFontSize(g);
    } else {
        g.DrawString2(text, 12, y + 6);
        hooks.DrawIcon(g, g.StringWidth(plain) + 10, y + 18, 12, guest.tmUseChara_);
    }
}

// Each push needs its matching BackFontSize, or the size stays in force for later drawing.
void PopupMessages::PushFontSize(ScreenGraphics& g, int32_t size) { g.PushFontSize(size); }
void PopupMessages::BackFontSize(ScreenGraphics& g) { g.PopFont(); }

int32_t PopupMessages::GetLimitFontSize(ScreenGraphics& g, const tfw::String& text, int32_t limit, int32_t first,
                                        int32_t smallest) {
    // With no room to shrink, the first size is returned without measuring.
    if (smallest >= first) return first;
    auto measure = [&](int32_t size) {
        g.PushFontSize(size);
        int32_t w = g.StringWidth(text);
        g.PopFont();
        return w;
    };
    int32_t size = first;
    int32_t w = measure(size);
    while (w >= limit && size > smallest) w = measure(--size);
    // If widths at 12, 11 and 10 are 120, 110 and 99, a limit of 100 gives 10. When even the
    // smallest size is too wide it is returned anyway, so the caller may still get a text over the
    // limit.
    return size;
}

}  // namespace game
