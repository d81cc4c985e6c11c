// The window family of the lists: the guest, clerk and player picker, the item list with the income
// panels, the game, item and facility pickers, the machine lists and set-up (types 26 to 29, and the
// pickers' types 44 to 46, 49 to 51, 72 to 74, 76, 82 to 85 and 89, whose set-up, step and drawing do
// nothing but call the common code other families call too).
//
// This file routes the family's types and holds what its files share; the person picker lives in
// WindowsPickerGuest.cpp, the title, item and kind pickers and the item list in
// WindowsPickerItems.cpp, the machine windows and the income panels in WindowsPickerMachine.cpp.
#include <algorithm>

#include "app/Canvas.h"
#include "draw/Graphics.h"
#include "gamedata/GameTables.h"
#include "gamedata/GameUtil.h"
#include "gamedata/GuestData.h"
#include "gamedata/ItemData.h"
#include "localisation/Language.h"
#include "resources/Seb.h"
#include "screen/GameView.h"
#include "shell/AppData.h"
#include "store/UserData.h"
#include "windows/SubForm.h"
#include "windows/WindowsPickerParts.h"

namespace game {

using tfw::String;
using tfw::surface::TouchOption;

// ---- The family's routing ----------------------------------------------------------------------------

bool SubForm::InitPicker() {
    // The default branch takes the person picker's types, which have no case of their own. The
    // common set-ups are given type_ so that one routine can fill a different list for each window
    // that shares it.
    switch (type_) {
        case TYPE_INFO_ITEM:
            picker::InitItemList(*this);
            break;
        case TYPE_INFO_GAMEMACHINE_NEW:
            picker::InitMachineList(*this);
            break;
        case TYPE_INFO_GAMEMACHINE_SETUP:
            picker::InitMachineSetup(*this);
            break;
        case TYPE_INFO_GAMEMACHINE_SETUP_BUNCH:
            picker::InitMachineSetupBunch(*this);
            break;
        case TYPE_VACATION_P2_CAP_SELE_GAME:
        case TYPE_DEVEL_NV_SELE_GAME:
        case TYPE_GAMEROOM2_SELE_GAME:
            Init_gameSelectCommon(type_);
            break;
        case TYPE_DEVEL_NV_SELE_ITEM:
            // The two develop steps run after the common item list is filled and belong to this
            // picker alone. The two UFO item pickers stop at the common filling.
            Init_itemSelectCommon(type_);
            Init_develItem();
            InitDevelRoadItem();
            break;
        case TYPE_CHARA_INFO_ITEMSELECT_UFO:
        case TYPE_TENANT_INFO_ITEMSELECT_UFO:
            Init_itemSelectCommon(type_);
            break;
        default:
            Init_guestSelectCommon(type_);
            break;
    }
    // The result is true on each path, even when the set-up found no rows and has already popped
    // the window. Callers can't read it as "the list has entries".
    return true;
}

SubForm::StepEnd SubForm::UpdatePicker() {
    // Each branch hands back the StepEnd of the code it calls, unchanged. That value carries
    // whether the window closed itself during the step, so it must not be dropped or replaced
    // here.
    switch (type_) {
        case TYPE_INFO_ITEM:
            return picker::UpdateItemList(*this);
        case TYPE_INFO_GAMEMACHINE_NEW:
            return picker::UpdateMachineList(*this);
        case TYPE_INFO_GAMEMACHINE_SETUP:
            return picker::UpdateMachineSetup(*this);
        case TYPE_INFO_GAMEMACHINE_SETUP_BUNCH:
            return picker::UpdateMachineSetupBunch(*this);
        case TYPE_VACATION_P2_CAP_SELE_GAME:
        case TYPE_DEVEL_NV_SELE_GAME:
        case TYPE_GAMEROOM2_SELE_GAME:
            return Update_gameSelectCommon(type_);
        case TYPE_DEVEL_NV_SELE_ITEM:
        case TYPE_CHARA_INFO_ITEMSELECT_UFO:
        case TYPE_TENANT_INFO_ITEMSELECT_UFO:
            return Update_itemSelectCommon(type_);
        case TYPE_CHARA_INFO_FAVORGAME_LIST:
            return Update_baseGameSelectCommon(type_);
        default:
            return Update_guestSelectCommon(type_);
    }
}

void SubForm::DrawPicker(ScreenGraphics& g) {
    switch (type_) {
        case TYPE_INFO_ITEM:
            picker::DrawItemList(*this, g);
            break;
        case TYPE_INFO_GAMEMACHINE_NEW:
            picker::DrawMachineList(*this, g);
            break;
        case TYPE_INFO_GAMEMACHINE_SETUP:
            picker::DrawMachineSetup(*this, g);
            break;
        case TYPE_INFO_GAMEMACHINE_SETUP_BUNCH:
            picker::DrawMachineSetupBunch(*this, g);
            break;
        case TYPE_VACATION_P2_CAP_SELE_GAME:
        case TYPE_DEVEL_NV_SELE_GAME:
        case TYPE_GAMEROOM2_SELE_GAME:
            Draw_gameSelectCommon(g, type_);
            break;
        case TYPE_CHARA_INFO_ITEMSELECT_UFO:
        case TYPE_TENANT_INFO_ITEMSELECT_UFO:
            Draw_itemSelectCommon(g, type_);
            break;
        case TYPE_CHARA_INFO_FAVORGAME_LIST:
            Draw_baseGameSelectCommon(g, type_);
            break;
        default:
            Draw_guestSelectCommon(g, type_);
            break;
    }
}

// ---- What the family's files share -------------------------------------------------------------------

namespace picker {

ScreenPainters& P() {
    return SubForm::Painters();
}

bool StepCursor(tfw::Canvas& canvas, int32_t& select, int32_t n) {
    // An empty list returns at once, which also keeps the remainders below from dividing by zero.
    // Adding n before taking one off keeps the value from going negative: with 5 rows, up from row
    // 0 gives (0 + 5 - 1) % 5 = 4, and down from row 4 gives 0. The result tells whether the
    // cursor ended on another row, so a list of one row reports false.
    if (n <= 0) return false;
    const int32_t before = select;
    if (canvas.CheckKeyRepeat(tfw::Canvas::KEY_UP)) select = (select + n - 1) % n;
    if (canvas.CheckKeyRepeat(tfw::Canvas::KEY_DOWN)) select = (select + 1) % n;
    return select != before;
}

void FollowCursor(int32_t select, int32_t& scroll, int32_t visible) {
    // Moves the scroll just far enough to show the cursor. With 5 visible rows and scroll 0,
    // cursor 5 gives scroll 1, so rows 1 to 5 show; a wrap back to row 0 sets scroll 0. It has to
    // run after the cursor has moved.
    if (select < scroll) scroll = select;
    if (select >= scroll + visible) scroll = select - visible + 1;
}

void StepPage(tfw::Canvas& canvas, int32_t& page, int32_t p) {
    // Pages wrap at both ends as the cursor does: with 4 pages, left from page 0 gives 3. A list
    // with a single page stays on page 0.
    if (p <= 0) return;
    if (canvas.CheckKeyRepeat(tfw::Canvas::KEY_LEFT)) page = (page + p - 1) % p;
    if (canvas.CheckKeyRepeat(tfw::Canvas::KEY_RIGHT)) page = (page + 1) % p;
}

void AddRowTouch(ScreenGraphics& g, int32_t x, int32_t y, int32_t w, int32_t h, bool slist, int32_t row,
                 bool marker) {
    // The row number is merged into the same value as the select flag, so a row number must not
    // reach the flag's bits. The `slist` argument only picks which of the two list ids receives
    // the touch.
    std::shared_ptr<TouchOption> option = TouchOption::Create(marker ? TouchOption::FLAG_MARKER : 0);
    option->Margin(20, 20, 10, 10);
    g.AddTouch(slist ? GameView::ID_SLIST : GameView::ID_LIST, std::array<int32_t, 4>{x, y, w, h},
               GameView::VALUE_SELECT | row, option);
}

void AddScreenConfirmTouch(ScreenGraphics& g) {
    // The touch has no rectangle of its own and the lowest priority, so that the row areas win
    // where both could apply.
    g.AddTouch(GameView::ID_DLGCMD, std::nullopt, 0, TouchOption::Create(TouchOption::FLAG_MIN_PRIORITY));
}

void AddScrollBar(ScreenGraphics& g, int32_t x, int32_t y, int32_t w, int32_t h, int32_t n) {
    // The range is given as first and last row, 0 to n - 1, not as a count. The thumb's size
    // depends on kVisibleRows, the same number the drawing loop uses.
    P().windows_.DrawVerticalScroll(g, x, y, w, h, 0, n - 1, kVisibleRows, GameView::VALUE_SELECT);
}

void DrawComSeb(ScreenGraphics& g, int32_t seb, int32_t image, int32_t frame, int32_t x, int32_t y) {
    ScreenPainters& p = P();
    p.sprites_.DrawSeb(g, x, y, p.packs_.Seb(p.packs_.com, seb), p.packs_.Image(p.packs_.com, image), frame);
}

namespace {
/// A common set at the frame it runs at (the window step advances the fingers).
void DrawRunningSeb(ScreenGraphics& g, int32_t seb, int32_t x, int32_t y) {
    ScreenPainters& p = P();
    tfw::Seb* set = p.packs_.Seb(p.packs_.com, seb);
    // A set that is not loaded, or whose current frame has nothing to show, draws nothing. The
    // frame comes from the set itself, so each finger on the screen shows the same moment of the
    // animation.
    if (set == nullptr || !p.packs_.HasFrame(*set, set->GetCurrentFrame())) return;
    g.DrawSebFrame(*set, ScreenPacks::Images(p.packs_.com), set->GetCurrentFrame(), x, y, -1);
}
}  // namespace

void DrawFinger(ScreenGraphics& g, int32_t x, int32_t y) {
    DrawRunningSeb(g, AppData::RESCOM_SEB_FINGER_R, x, y);
}

void DrawListCursor(ScreenGraphics& g, int32_t x, int32_t y) {
    DrawRunningSeb(g, AppData::RESCOM_SEB_FINGER_R, x, y);
}

void DrawComImage(ScreenGraphics& g, int32_t image, int32_t x, int32_t y) {
    ScreenPainters& p = P();
    if (tfw::Image* img = p.packs_.Image(p.packs_.com, image)) g.DrawImage(*img, x, y);
}

void DrawNewMark(ScreenGraphics& g, int32_t x, int32_t y) {
    DrawComImage(g, AppData::RESCOM_IMG_WND_NEW, x, y);
}

void DrawText(ScreenGraphics& g, const String& text, int32_t x, int32_t y, int32_t anchor, int32_t colour) {
    // The colour stays set on `g` after the call, so a later draw that sets none of its own
    // inherits it.
    g.SetColor(colour);
    g.DrawString(text, x, y, anchor);
}

void DrawTextSized(ScreenGraphics& g, const String& text, int32_t x, int32_t y, int32_t anchor, int32_t colour,
                   int32_t size) {
    // A size of 0 or less means the font in use, which lets callers pass 0 for the languages that
    // need no change. Otherwise the size is pushed for this one text and popped again, so the
    // caller's font survives.
    if (size <= 0) {
        DrawText(g, text, x, y, anchor, colour);
        return;
    }
    g.PushFontSize(size);
    DrawText(g, text, x, y, anchor, colour);
    g.PopFont();
}

void DrawItemIcon(ScreenGraphics& g, const ItemData& item, int32_t x, int32_t y) {
    // The rows draw on the framework's interface (the origin moves with it).
    if (tfw::ui::Graphics* native = g.Native()) item.Draw_icon(*native, x, y, 0);
}

void DrawAutoStockMark(ScreenGraphics& g, const ItemData& item, int32_t x, int32_t y, int32_t seb, int32_t image) {
    // Chinese writes the state as a small word and ignores `seb` and `image`. The other languages
    // show the common set, with frame 0 for on and 1 for off.
    if (tfw::Language::GetLanguageCode() == String(u"zh-CN")) {
        g.PushFontSize(6);
        if (item.isAutoStock_)
            DrawText(g, String(u"开启"), x, y, kLeft, WindowRgb(250, 2, 2));
        else
            DrawText(g, String(u"关闭"), x, y, kLeft, WindowRgb(2, 143, 250));
        g.PopFont();
        return;
    }
    DrawComSeb(g, seb, image, item.isAutoStock_ ? 0 : 1, x, y);
}

void DrawShrunkName(ScreenGraphics& g, const String& name, int32_t x, int32_t y, int32_t colour) {
    // Outside English the name is drawn in the font in use, without any measuring.
    if (!MyFormBase::En()) {
        DrawText(g, name, x, y, kLeft, colour);
        return;
    }
    // Each row holds a least width, a font size and how far the text is lowered. The widest comes
    // first because the first match wins: a name 125 wide passes over 130 and takes size 8,
    // lowered by 2.
    static constexpr std::array<std::array<int32_t, 3>, 4> kSizes{{{130, 7, 2}, {120, 8, 2}, {100, 9, 1}, {90, 10, 1}}};
    const int32_t w = g.StringWidth(name);
    // A name narrower than 90 matches no row and keeps size 12 at the given height. A width of
    // exactly 90 already takes size 10, lowered by 1.
    int32_t size = 12, lower = 0;
    for (const auto& s : kSizes) {
        if (w < s[0]) continue;
        size = s[1];
        lower = s[2];
        break;
    }
    DrawTextSized(g, name, x, y + lower, kLeft, colour, size);
}

}  // namespace picker
}  // namespace game
