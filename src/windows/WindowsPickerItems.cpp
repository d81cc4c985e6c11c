// The item list (type 26), the title picker (44, 50, 72), the item picker (51, 82, 89: development
// items, a guest's crane prizes, a crane's prize) and the facility-kind list (83).
//
// Choosing a crane's prize here is what the crane gives from then on: the machine's parameters
// follow the prize, and its count of prizes given starts again for a new prize.
#include <algorithm>

#include "app/Canvas.h"
#include "core/Log.h"
#include "gamedata/BaseGameData.h"
#include "gamedata/GameData.h"
#include "gamedata/GameTables.h"
#include "gamedata/GuestData.h"
#include "gamedata/ItemData.h"
#include "localisation/Language.h"
#include "screen/GameView.h"
#include "screen/PopupMessages.h"
#include "shell/AppData.h"
#include "store/GameMachine.h"
#include "store/UserData.h"
#include "windows/SubForm.h"
#include "windows/WindowsPickerParts.h"

namespace game {

using tfw::String;
using namespace picker;

namespace {

// Ids handed to ExecEvent. Twelve and 13 report an empty item or sweets list, 121 an empty title
// list, 100 a development cost above the points to spend, and 106 a newly confirmed crane prize.
constexpr int32_t EVENT_NO_ITEM = 12, EVENT_NO_SWEETS = 13, EVENT_PRIZE_CHOSEN = 106, EVENT_DEVEL_POINTS_SHORT = 100,
                  EVENT_NO_TITLE = 121;
/// The cursor value of the development's "決定" button.
constexpr int32_t kDecideButton = 9999;
// The pickers' window and rows (types 44, 50, 72, 82, 83, 89).
constexpr int32_t kFrameW = 220, kFrameH = 181;
constexpr std::array<int32_t, 4> kBox{17, 68, 219, 191};
// Rows step down from 89 by 22, so the five rows the draw loops allow sit at 89, 111, 133, 155 and
// 177.
constexpr int32_t kHeadY = 64, kRowTop = 89, kRowPitch = 22, kBottomY = 207;
// Left edge, unused y, width and height. The y slot stays 0 because PickerRow takes the row's own
// y as an argument.
constexpr std::array<int32_t, 4> kRow{23, 0, 191, 19};
constexpr std::array<int32_t, 4> kScroll{221, 79, 4, 123};
// The item list (type 26).
constexpr int32_t kItemsFrameH = 168, kItemsHeadY = 70, kItemsRowTop = 95, kItemsRowPitch = 19;
constexpr std::array<int32_t, 4> kItemsBox{17, 74, 219, 184};
constexpr std::array<int32_t, 4> kItemsScroll{221, 85, 4, 110};
// Common pictures.
constexpr int32_t kImgPrizeWon = 148, kSebAutoStock = 97, kImgAutoStock = 381;

// Gives null for a row outside the list. The picker code leans on this: while the cursor rests on
// kDecideButton (9999) no item is found, so the steps that need one are skipped. The list holds
// plain pointers to rows owned by the item table, so a change made through one changes the table's
// own item.
ItemData* ItemOf(const SubForm& w, int32_t row) {
    return row >= 0 && static_cast<size_t>(row) < w.ary1.size() ? w.ary1[static_cast<size_t>(row)].As<ItemData>()
                                                                  : nullptr;
}

// The title stores only the id of its kind, so the kind is looked up on each call. Callers test
// the result for null before using it.
const BaseGameData* KindOf(const GameData& title) {
    return TableRowAt(GameTables::Current().baseGameData_, title.baseGameDataId_, "tenantData.txt");
}

// Resolves the window's stored machine reference anew on each call. The result can be null, and
// the callers check for that before touching the crane.
GameMachine* MachineOf(const SubForm& w) {
    return WindowListEntry::Machine(w.gameMachine_).MachineValue();
}

// Decides which of the two prize types the crane picker lists, and which event is raised when that
// list turns out empty.
bool IsSweetsCrane(const GameMachine& machine) {
    return machine.GetBaseGameData().Check(BaseGameData::FLAG_UFO_SWEET);
}

void Head(ScreenGraphics& g, const char16_t* text, int32_t x, int32_t y = kHeadY, int32_t size = 0) {
    DrawTextSized(g, MyFormBase::LT(String(text)), x, y, kLeft, SubForm::SC_WINDOW_BLACK, size);
}

void Number(ScreenGraphics& g, int32_t digits, int64_t value, int32_t x, int32_t y) {
    P().numbers_.DrawNumImage(g, digits, value, x, y, 0, kNumRight);
}

/// The left soft key shows "自動入荷" while the item can switch its restock, else nothing.
void FollowAutoStockLabel(SubForm& w, const ItemData* item) {
    // A null item, as on an empty row, is treated like one that cannot switch its restock.
    const int32_t label = item != nullptr && item->IsAutoStockChangeAble() ? AppData::SOFT_AUTOSTOCK : AppData::SOFT_NONE;
    const String& text = AppData::softLabels_().at(static_cast<size_t>(label));
    // This runs every frame, so the labels are set only when the text differs. The right label is
    // read back and passed in again to keep it as it was.
    if (w.GetLeftSoftLabel() != text) w.SetSoftLabel(text, w.GetRightSoftLabel(), String(u""), String(u""));
}

/// One row's cursor bar, list cursor and touch, as the pickers draw them.
void PickerRow(ScreenGraphics& g, int32_t i, int32_t select, int32_t y, int32_t n, bool bar, bool marker) {
    // The bar is filled before the finger is drawn, and callers draw the row's icon and text after
    // this call. Drawing the row first would leave its text under the bar.
    if (i == select) {
        if (bar) {
            g.SetColor(SubForm::SC_WINDOW_SELECT);
            g.FillRect(kRow[0], y, kRow[2], kRow[3]);
        }
        DrawFinger(g, 21, y + 11);
    }
    // The touch area carries the index in the whole list, not the position on screen, so it can be
    // compared with select_ even when the list is scrolled.
    AddRowTouch(g, kRow[0], y, kRow[2], kRow[3], n > kVisibleRows, i, marker);
}

/// The guests the item is most popular with, for the development's item list (`frame_` restarts).
void PopularGuests(SubForm& w, const ItemData& item) {
    // The guests are gathered in a typed vector first, then copied as entries into ary2, which is
    // emptied so that the previous item's guests do not stay in it.
    std::vector<GuestData*> guests;
    w.Update_popularGuestList(item, guests);
    w.ary2.clear();
    for (GuestData* guest : guests) w.ary2.emplace_back(guest);
}

// Entry rows and columns of the development's item stack.
constexpr size_t kStackNow = 1, kStackUsesItem = 13, kStackItem = 14;

/// The development's chosen items hold this one.
bool IsDevelItemChosen(const ItemData& item) {
    // The item slot counts only when the flag slot beside it is 1. An entry with the same item id
    // but another flag value is passed over.
    for (const auto& entry : UserData::GetInstance()->develBtmItemList_.List())
        if (entry[kStackNow][kStackUsesItem] == 1 && entry[kStackNow][kStackItem] == item.id_) return true;
    return false;
}

}  // namespace

// ---- The item list (26) ----------------------------------------------------------------------------------

namespace picker {

// Lists the items in stock that are not of the buy-once sort. A missing item table simply leaves
// the list empty and ends the same way as having no items.
void InitItemList(SubForm& w) {
    w.ary1.clear();
    if (RowList<ItemData>* items = GameTables::Current().itemData_)
        for (auto& item : *items)
            if (item && !item->IsBuyOnce() && item->haveNum_ >= 1) w.ary1.emplace_back(item.get());
    // The event is raised first and the window then closes itself, so no empty list is left open.
    if (w.ary1.empty()) {
        w.apdat_->ExecEvent(EVENT_NO_ITEM, String(), nullptr);
        w.Pop();
    }
}

// Moves the cursor, then the scroll, then looks up the item, in that order, so the label and the
// restock key both act on the row chosen in this frame.
SubForm::StepEnd UpdateItemList(SubForm& w) {
    const int32_t n = static_cast<int32_t>(w.ary1.size());
    StepCursor(*w.canvas_, w.select_, n);
    FollowCursor(w.select_, w.scrollValue_);
    // The label follows the cursor in the frame it moves.
    ItemData* item = ItemOf(w, w.select_);
    FollowAutoStockLabel(w, item);
    // RefreshNewItem runs on leaving, not on opening, so rows whose new_ flag is set are drawn
    // with their mark while the list is open.
    if (w.apdat_->IsPushSoftLabel(AppData::SOFT_MODORU, 0)) {
        UserData::GetInstance()->RefreshNewItem();
        w.Pop();
        return SubForm::StepEnd::Early;
    }
    // The item is asked again whether it can switch, rather than trusting the label. The flag
    // belongs to the table's item, so the change outlasts this window.
    if (w.apdat_->IsPushSoftLabel(AppData::SOFT_AUTOSTOCK, 0) && item != nullptr && item->IsAutoStockChangeAble())
        item->isAutoStock_ = !item->isAutoStock_;
    return SubForm::StepEnd::Finished;
}

void DrawItemList(SubForm& w, ScreenGraphics& g) {
    SubForm::DrawWindow(g, kFrameW, kItemsFrameH, 0, MyFormBase::LT(String(u"アイテム一覧")), 0);
    SubForm::DrawBox(g, kItemsBox[0], kItemsBox[1], kItemsBox[2], kItemsBox[3], 0);
    Head(g, u"名前", 30, kItemsHeadY);
    Head(g, u"所持", 185, kItemsHeadY);
    const int32_t n = static_cast<int32_t>(w.ary1.size());
    // Walks screen rows and turns them into list rows by adding the scroll value. ItemOf returns
    // null past the end, which stops the loop: with five items and a scroll value of 3, rows 3 and
    // 4 are drawn and row 5 ends it.
    for (int32_t k = 0; k < kVisibleRows; ++k) {
        const int32_t i = w.scrollValue_ + k;
        ItemData* item = ItemOf(w, i);
        if (item == nullptr) break;
        // With a pitch of 19, the third row on screen (k = 2) lies at 95 + 38 = 133.
        const int32_t t = kItemsRowTop + kItemsRowPitch * k;
        AddRowTouch(g, 23, t, 191, 16, n > kVisibleRows, i, false);
        if (item->new_) DrawNewMark(g, 10, t + 4);
        if (i == w.select_) DrawFinger(g, 21, t + 10);
        DrawItemIcon(g, *item, 30, t);
        if (item->IsAutoStockChangeAble())
            DrawAutoStockMark(g, *item, 29, t - 4, AppData::RESCOM_SEB_WND_ITEMAUTOSTOCK,
                              AppData::RESCOM_IMG_WND_ITEMAUTOSTOCK);
        DrawText(g, MyFormBase::LT(item->name_), 50, t + 2, kLeft, SubForm::SC_WINDOW_BLACK);
        P().numbers_.Draw_count_objNum(g, 210, t + 3, item->haveNum_, kDigits9, kNumRight);
    }
    AddScrollBar(g, kItemsScroll[0], kItemsScroll[1], kItemsScroll[2], kItemsScroll[3], n);
    // The explanation under the list follows the cursor. It draws on the native graphics object,
    // so it is skipped when there is none.
    if (ItemData* item = ItemOf(w, w.select_))
        if (tfw::ui::Graphics* native = g.Native()) item->Draw_winBtmExplain2(*native, 120, 200);
    AddScreenConfirmTouch(g);
}

}  // namespace picker

// ---- The title picker (44, 50, 72) -------------------------------------------------------------------

void SubForm::Init_gameSelectCommon(int32_t type) {
    // Builds the choices for all three title pickers. A title needs a known kind in the
    // STATE_FINDED state whose way of playing is game, medal or crane; the development picker also
    // accepts only titles whose setInfo_ is SETINFO_PLAIN.
    ary1.clear();
    const GameData* work = nullptr;
    // The list is scanned once in full before any title is added, because the location test title
    // may stand after others. If several match, the last one is kept, and it is left out below by
    // its uid.
    for (GameData* t : udat_->gameDataList_.List())
        if (t != nullptr && t->IsLocationTestGameData()) work = t;
    for (GameData* title : udat_->gameDataList_.List()) {
        if (title == nullptr) continue;
        if (type == TYPE_DEVEL_NV_SELE_GAME && title->setInfo_ != GameData::SETINFO_PLAIN) continue;
        if (work != nullptr && title->uid_ == work->uid_) continue;
        const BaseGameData* kind = KindOf(*title);
        if (kind == nullptr || kind->state_ != BaseGameData::STATE_FINDED) continue;
        // Kinds with any other way of playing are left out for every picker type.
        const int32_t how = kind->playHow_;
        if (how != BaseGameData::PLAYHOW_GAMEPLAY && how != BaseGameData::PLAYHOW_MEDAL &&
            how != BaseGameData::PLAYHOW_UFO)
            continue;
        ary1.emplace_back(title);
    }
    // Unlike the item picker, this raises its event for every type when nothing can be chosen.
    if (ary1.empty()) {
        tfw::Log::Info(String(u"no title to choose from"));
        apdat_->ExecEvent(EVENT_NO_TITLE, String(), nullptr);
        Pop();
    }
}

// Runs one frame of the title picker. Confirming writes the chosen uid to the place that belongs
// to the picker type and closes the window; going back closes it without writing anything.
SubForm::StepEnd SubForm::Update_gameSelectCommon(int32_t type) {
    const int32_t n = static_cast<int32_t>(ary1.size());
    StepCursor(*canvas_, select_, n);
    FollowCursor(select_, scrollValue_);
    if (type == TYPE_VACATION_P2_CAP_SELE_GAME) {
        // Either key flips between the two column pages.
        if (canvas_->CheckKeyRepeat(tfw::Canvas::KEY_LEFT)) page_ = (page_ + 1) % 2;
        if (canvas_->CheckKeyRepeat(tfw::Canvas::KEY_RIGHT)) page_ = (page_ + 1) % 2;
    }
    // Null when the cursor is outside the list. Confirm and the info key both test for it, so
    // neither can act on a missing title.
    GameData* title = select_ >= 0 && select_ < n ? ary1[static_cast<size_t>(select_)].As<GameData>() : nullptr;
    if (ConfirmPressed()) {
        if (title == nullptr) return StepEnd::Finished;
        // The choice leaves the window only through udat_: the activity cap data, the development
        // parameters or, for the remaining type, grData_. The opener has to read it from there.
        switch (type) {
            case TYPE_VACATION_P2_CAP_SELE_GAME:
                udat_->activityCapData_[UserData::ACTCAP_GAME] = title->uid_;
                break;
            case TYPE_DEVEL_NV_SELE_GAME:
                udat_->develParam_[UserData::DEVELPARAM_GAME] = title->uid_;
                // A different title to develop changes which items apply, so the development item
                // list is updated from it at once, before the window closes.
                BaseGameData::Update_gameDevelItemList(*title);
                break;
            default:
                udat_->grData_[UserData::GRDATA_GAME] = title->uid_;
                break;
        }
        Pop();
        return StepEnd::Early;
    }
    if (apdat_->IsPushSoftLabel(AppData::SOFT_MODORU, 0)) {
        Pop();
        return StepEnd::Early;
    }
    // Only the development picker answers the info key. It opens the kind's info window on top and
    // leaves this one in place, so the cursor is unchanged on return. Road kinds have no such
    // window here, and the key does nothing for them.
    if (type == TYPE_DEVEL_NV_SELE_GAME && title != nullptr && apdat_->IsPushSoftLabel(AppData::SOFT_INFO, 0)) {
        BaseGameData* kind = TableRowAt(GameTables::Current().baseGameData_, title->baseGameDataId_, "tenantData.txt");
        if (kind != nullptr && !kind->Check(BaseGameData::FLAG_ROAD)) {
            auto info = std::make_shared<SubForm>(TYPE_TENANT_INFO_NEWVER);
            info->baseGameData_ = kind;
            info->gameData_ = title;
            info->isConfirm_ = true;
            Push(info);
        }
    }
    return StepEnd::Finished;
}

void SubForm::Draw_gameSelectCommon(ScreenGraphics& g, int32_t type) {
    const bool en = En();
    // Only the activity picker has two pages. The value is clamped so that the heading, which
    // shows it plus one, reads 1/2 or 2/2.
    const int32_t page = type == TYPE_VACATION_P2_CAP_SELE_GAME ? std::clamp(page_, 0, 1) : 0;
    String title;
    if (type == TYPE_VACATION_P2_CAP_SELE_GAME)
        title = LT(String(u"ゲーム機選択 <0>/2"), int64_t{page + 1});
    else if (type == TYPE_DEVEL_NV_SELE_GAME)
        title = LT(String(u"開発するゲーム機"));
    else
        title = LT(String(u"使うゲーム機を選びましょう"));
    DrawWindow(g, kFrameW, kFrameH, 0, title, 0);
    DrawBox(g, kBox[0], kBox[1], kBox[2], kBox[3], 0);
    if (type == TYPE_VACATION_P2_CAP_SELE_GAME) Draw_titleBarArrow(g, kFrameW, kFrameH);

    if (type == TYPE_VACATION_P2_CAP_SELE_GAME && page == 1) {
        // Each row holds an icon, its x and an index into PARAM_NAME. The index runs 0 to 2 in the
        // same order as the GetParam(k) columns below, so the two must be changed together. The
        // name starts 18 to the right of its icon, at 74 for the first.
        static constexpr std::array<std::array<int32_t, 3>, 3> kParamHeads{
            {{ICONIDX_STA_QUALITY, 56, 0}, {ICONIDX_STA_DIFFICULT, 114, 1}, {ICONIDX_STA_CHARM, 169, 2}}};
        for (const auto& h : kParamHeads) {
            Draw_icon(g, h[1], 62, ICON_STATUS, h[0]);
            DrawText(g, LT(String(BaseGameData::PARAM_NAME[h[2]])), h[1] + 18, kHeadY, kLeft, SC_WINDOW_BLACK);
        }
    } else if (type == TYPE_VACATION_P2_CAP_SELE_GAME) {
        Head(g, u"ゲーム名", 30);
        Head(g, u"費用", 185);
    } else if (type == TYPE_DEVEL_NV_SELE_GAME) {
        Head(g, u"ジャンル名", 30);
        Head(g, u"開発ﾎﾟｲﾝﾄ", en ? 137 : 152, kHeadY, en ? 10 : 0);
    } else {
        Head(g, u"ゲーム名", 30);
        Head(g, u"開発ﾎﾟｲﾝﾄ", en ? 140 : 160, kHeadY, en ? 10 : 0);
    }

    const int32_t n = static_cast<int32_t>(ary1.size());
    // Draws at most five rows from the scroll position; a negative scroll value starts at row 0.
    for (int32_t i = std::max(scrollValue_, 0); i < n && i - scrollValue_ <= 4; ++i) {
        const GameData* t = ary1[static_cast<size_t>(i)].As<GameData>();
        const BaseGameData* kind = t != nullptr ? KindOf(*t) : nullptr;
        if (kind == nullptr) continue;
        // The row's place depends on its distance from the scroll value: row 5 with a scroll value
        // of 3 gives 89 + 22 * 2 = 133.
        const int32_t y = kRowTop + kRowPitch * (i - scrollValue_);
        PickerRow(g, i, select_, y, n, true, true);
        Draw_icon(g, 30, y + 1, ICON_GENRE, kind->icon_);
        // The development picker names the kind, the others the title itself. The second activity
        // page shows no name, since its three number columns, ending at 94, 152 and 210, need that
        // space.
        if (type == TYPE_DEVEL_NV_SELE_GAME)
            DrawText(g, LT(kind->name_), 50, y + 3, kLeft, SC_WINDOW_BLACK);
        else if (page == 0)
            DrawText(g, LT(t->name_), 50, y + 3, kLeft, SC_WINDOW_BLACK);
        // The first activity page shows the cost of joining and the second the three parameters.
        // Both other pickers show the kind's development points, at slightly different columns.
        if (type == TYPE_VACATION_P2_CAP_SELE_GAME && page == 0)
            P().numbers_.DrawNumImageComma_mark(g, kDigits11, t->GetActivityJoinCost(), 211, y + 4, 0, 0, kNumRight);
        else if (type == TYPE_VACATION_P2_CAP_SELE_GAME)
            for (int32_t k = 0; k < 3; ++k) Number(g, kDigits11, t->GetParam(k), std::array{94, 152, 210}[static_cast<size_t>(k)], y + 4);
        else
            Number(g, kDigits11, kind->GetDataParam(BaseGameData::DATA_GENREP), type == TYPE_DEVEL_NV_SELE_GAME ? 195 : 205,
                   y + 4);
    }
    AddScrollBar(g, kScroll[0], kScroll[1], kScroll[2], kScroll[3], n);

    // Two of the pickers show a fixed prompt at the bottom. The third describes the title under
    // the cursor instead: its genre and how much the guests like it in total.
    if (type == TYPE_VACATION_P2_CAP_SELE_GAME) {
        DrawText(g, LT(String(u"使うゲーム機を選びましょう")), 120, kBottomY, kCentre, SC_WINDOW_BLACK);
    } else if (type == TYPE_DEVEL_NV_SELE_GAME) {
        DrawText(g, LT(String(u"ジャンルを選択してください")), 120, kBottomY, kCentre, SC_WINDOW_BLACK);
    } else if (const GameData* t = select_ >= 0 && select_ < n ? ary1[static_cast<size_t>(select_)].As<GameData>() : nullptr) {
        const BaseGameData* kind = KindOf(*t);
        // Nothing but the bottom line is left to draw at this point, so returning early loses no
        // other part of the window.
        if (kind == nullptr) return;
        const String label = LT(String(u"ｼﾞｬﾝﾙ:"));
        // The label is drawn and measured under the same font size, because its width decides
        // where the genre name starts. Each push needs its matching pop, or the size would carry
        // over to later text.
        if (en) g.PushFontSize(10);
        DrawText(g, label, 24, kBottomY, kLeft, SC_WINDOW_BLACK);
        const int32_t labelW = g.StringWidth(label);
        if (en) g.PopFont();
        const String name = LT(kind->name_);
        // The name may be drawn smaller to fit. The y below moves up by half the difference from
        // 12 to suit: at size 10 it is 207 - 1 = 206.
        const int32_t size = PopupMessages::GetLimitFontSize(g, name, 72, 12, 10);
        g.PushFontSize(size);
        g.SetColor(SC_WINDOW_BLACK);
        g.DrawString2(String(u"<co=0064FF>") + name + String(u"</co>"), 24 + labelW, kBottomY - (12 - size) / 2, kLeft);
        g.PopFont();
        Head(g, u"好み合計:", en ? 128 : 133, kBottomY, en ? 10 : 0);
        // Adds up the liking for this kind over the guests in STATE_FINDED. The kind's id is the
        // index into gameFavor_, so a guest whose list is too short for it is skipped instead of
        // being read past its end.
        int64_t liking = 0;
        if (RowList<GuestData>* guests = GameTables::Current().guestData_)
            for (const auto& guest : *guests)
                if (guest && guest->state_ == GuestData::STATE_FINDED && kind->id_ >= 0 &&
                    static_cast<size_t>(kind->id_) < guest->gameFavor_.size())
                    liking += guest->gameFavor_[static_cast<size_t>(kind->id_)];
        P().numbers_.DrawNumImageComma(g, kDigits11, liking, 221, 208, 0, 0, kNumRight);
    }
}

// ---- The item picker (51, 82, 89) --------------------------------------------------------------------

void SubForm::Init_itemSelectCommon(int32_t type) {
    // Fills the list for the three item pickers and places the starting cursor. Buy-once items are
    // left out of all of them.
    ary1.clear();
    RowList<ItemData>* items = GameTables::Current().itemData_;
    // The machine is looked up only for the crane picker. If it cannot be found there, no items
    // are gathered and the window closes below without an event.
    GameMachine* crane = type == TYPE_TENANT_INFO_ITEMSELECT_UFO ? MachineOf(*this) : nullptr;
    const bool sweets = crane != nullptr && IsSweetsCrane(*crane);
    const int32_t prizeType = sweets ? ItemData::UFOITEMTYPE_SWEET : ItemData::UFOITEMTYPE_UFO;
    if (items != nullptr && (type != TYPE_TENANT_INFO_ITEMSELECT_UFO || crane != nullptr)) {
        for (auto& item : *items) {
            if (!item || item->IsBuyOnce()) continue;
            // The development list keeps an item with no stock left if it is already among the
            // chosen ones. The guest's list takes every prize, won or not. The crane list wants
            // the matching prize type, and an item with no stock only if its restock can be
            // switched.
            bool listed = false;
            if (type == TYPE_DEVEL_NV_SELE_ITEM)
                listed = item->haveNum_ != 0 || IsDevelItemChosen(*item);
            else if (type == TYPE_CHARA_INFO_ITEMSELECT_UFO)
                listed = item->IsPrize();
            else
                listed = item->ufoItemType_ == prizeType && (item->haveNum_ > 0 || item->IsAutoStockChangeAble());
            if (listed) ary1.emplace_back(item.get());
        }
    }
    // The guest's list closes silently when empty, as does a crane picker without a machine. The
    // development and crane pickers say why, with a separate event for a sweets crane.
    if (ary1.empty()) {
        if (type == TYPE_DEVEL_NV_SELE_ITEM || (type == TYPE_TENANT_INFO_ITEMSELECT_UFO && crane != nullptr))
            apdat_->ExecEvent(sweets ? EVENT_NO_SWEETS : EVENT_NO_ITEM, String(), nullptr);
        Pop();
        return;
    }
    // The list is known to hold at least one item by now, so row 0 can be dereferenced. This fills
    // the popular guests for the first frame, before the cursor has moved.
    if (type == TYPE_DEVEL_NV_SELE_ITEM) {
        PopularGuests(*this, *ItemOf(*this, 0));
    } else if (crane != nullptr) {
        // Starts the cursor on the prize the crane gives now and scrolls it into view. If that
        // prize is not listed, the cursor stays where it was.
        for (size_t i = 0; i < ary1.size(); ++i)
            if (ary1[i].As<ItemData>()->id_ == crane->ufoItem_) {
                select_ = static_cast<int32_t>(i);
                FollowCursor(select_, scrollValue_);
                break;
            }
    }
}

// Runs one frame for all three item pickers: cursor and page first, then the item under the
// cursor, then the confirm, back and restock keys, which act on that item.
SubForm::StepEnd SubForm::Update_itemSelectCommon(int32_t type) {
    const bool devel = type == TYPE_DEVEL_NV_SELE_ITEM;
    const int32_t n = static_cast<int32_t>(ary1.size());
    // The development picker scrolls by four rows and the others by kVisibleRows. FollowCursor
    // needs this number to know when the cursor has left the view.
    const int32_t visible = devel ? 4 : kVisibleRows;
    // The development cursor runs in a ring through the decide button: up from row 0 or down from
    // the last row lands on it, and from there up goes to the last row and down to row 0. The
    // button is not a list row, so StepCursor is kept away from it.
    if (select_ == kDecideButton) {
        if (canvas_->CheckKeyRepeat(tfw::Canvas::KEY_UP)) select_ = n - 1;
        if (canvas_->CheckKeyRepeat(tfw::Canvas::KEY_DOWN)) select_ = 0;
    } else if (devel && n > 0 &&
               ((select_ == 0 && canvas_->CheckKeyRepeat(tfw::Canvas::KEY_UP)) ||
                (select_ == n - 1 && canvas_->CheckKeyRepeat(tfw::Canvas::KEY_DOWN)))) {
        // The decide button sits after the last row, so the keys reach it as a tap does.
        select_ = kDecideButton;
    } else {
        StepCursor(*canvas_, select_, n);
    }
    // Following 9999 would scroll far past the end of the list, so the scroll stays put while the
    // button is selected.
    if (select_ != kDecideButton) FollowCursor(select_, scrollValue_, visible);
    if (devel) {
        StepPage(*canvas_, page_, 3);
    } else {
        if (canvas_->CheckKeyRepeat(tfw::Canvas::KEY_LEFT)) page_ = (page_ + 1) % 2;
        if (canvas_->CheckKeyRepeat(tfw::Canvas::KEY_RIGHT)) page_ = (page_ + 1) % 2;
    }
    ItemData* item = ItemOf(*this, select_);
    if (type == TYPE_TENANT_INFO_ITEMSELECT_UFO) FollowAutoStockLabel(*this, item);
    if (devel) {
        UpdateDevelRoadItem();
        // The guests are worked out again only when the cursor has moved to another item. On the
        // decide button there is no item, so the last item's guests remain; oldSelect_ still takes
        // 9999, which makes the return to a row count as a move.
        if (item != nullptr && select_ != oldSelect_) {
            PopularGuests(*this, *item);
        }
        oldSelect_ = select_;
    }

    if (ConfirmPressed()) {
        switch (type) {
            case TYPE_CHARA_INFO_ITEMSELECT_UFO:
                // The guest's prize list is for looking only, so confirming just closes it.
                Pop();
                return StepEnd::Early;
            case TYPE_TENANT_INFO_ITEMSELECT_UFO: {
                GameMachine* crane = MachineOf(*this);
                if (crane != nullptr && item != nullptr) {
                    // The old prize is remembered before it is overwritten, since the comparison
                    // further down would otherwise find the two equal and keep the old count.
                    const int32_t before = crane->ufoItem_;
                    crane->ufoItem_ = item->id_;
                    // Comes after the new prize is stored, because the machine's parameters are
                    // worked out with it.
                    crane->UpdateParam();
                    const GameData* title = crane->GetGameData();
                    // The message text carries two fields split by a tab: the title's name, blank
                    // if the crane has no title, and the item's name.
                    apdat_->ExecEvent(EVENT_PRIZE_CHOSEN,
                                      (title != nullptr ? title->name_ : String(u"")) + String(u"\t") + item->name_,
                                      nullptr);
                    // Confirming the prize already in the crane keeps its count, so opening and
                    // confirming the picker without a change costs nothing.
                    if (item->id_ != before) crane->yearPrize_ = 0;
                }
                Pop();
                return StepEnd::Early;
            }
            default:
                if (select_ == kDecideButton) {
                    // The points come from the kind of the title under development and count as 0
                    // if the title or its kind cannot be found.
                    const GameData* title = udat_->GetGameDevelGameData();
                    const BaseGameData* kind = title != nullptr ? KindOf(*title) : nullptr;
                    const int32_t points = kind != nullptr ? kind->GetDataParam(BaseGameData::DATA_GENREP) : 0;
                    // Having exactly the cost is enough: 30 points cover a cost of 30, while a
                    // cost of 31 raises the event and leaves the window open for another choice.
                    if (points < udat_->GetDevelItemCost()) {
                        apdat_->ExecEvent(EVENT_DEVEL_POINTS_SHORT, String(), nullptr);
                        return StepEnd::Finished;
                    }
                    Pop();
                    return StepEnd::Early;
                }
                // A full stack refuses the item (and the road takes none).
                if (item != nullptr && item->haveNum_ >= 1 && Add_develItem(nullptr, item)) Add_DevelRoadItem(item);
                // Adding an item leaves the window open, so several can be stacked before the
                // decide button is used.
                return StepEnd::Finished;
        }
    }
    // In development the back key undoes before it leaves. While the road list has more than one
    // entry, a press takes an item off both the road and the stack; at one entry or none it closes
    // the window.
    if (apdat_->IsPushSoftLabel(AppData::SOFT_MODORU, 0)) {
        if (devel && udat_->develRoadItemList.Size() > 1) {
            RemoveDevelRoadItem();
            Remove_develItem();
            return StepEnd::Finished;
        }
        Pop();
        return StepEnd::Early;
    }
    // The restock switch works only in the crane picker, the one item picker whose left label is
    // kept in step with the item.
    if (type == TYPE_TENANT_INFO_ITEMSELECT_UFO && apdat_->IsPushSoftLabel(AppData::SOFT_AUTOSTOCK, 0) &&
        item != nullptr && item->IsAutoStockChangeAble())
        item->isAutoStock_ = !item->isAutoStock_;
    return StepEnd::Finished;
}

namespace {

/// What winning the item gives a guest, as the crane prize picker's bottom line.
void DrawPrizeGain(ScreenGraphics& g, const ItemData& item) {
    const bool en = MyFormBase::En();
    const bool zh = tfw::Language::GetLanguageCode() == String(u"zh-CN");
    const auto& params = GuestData::PARAM_NAME;
    // Only the first entry of the item's gain list is shown. An empty list becomes -1 and is meant
    // for the default case, which leaves name and suffix blank.
    const int32_t kind = item.ufoItemGetParam_.empty() ? -1 : item.ufoItemGetParam_.front();
    int32_t mode = ICON_GUESTPARAM, icon = 0;
    String name(u""), suffix(u"");
    const String up = zh ? String(u"提升!") : String(u"UP!");
    // For the guest parameters, the icon number and the index into the names are the same, so each
    // case must set both together. The heart gain takes its icon from the status set instead.
    switch (kind) {
        case ItemData::UFOITEMGETTYPE_GUEST_FIRE:
            icon = 2, name = params[2], suffix = up;
            break;
        case ItemData::UFOITEMGETTYPE_HEART:
            mode = ICON_STATUS, icon = ICONIDX_STA_HEART, name = String(u"満足ﾎﾟｲﾝﾄ"), suffix = String(u"獲得!");
            break;
        case ItemData::UFOITEMGETTYPE_GUESTPARAM_GAME:
            icon = 0, name = params[0], suffix = up;
            break;
        case ItemData::UFOITEMGETTYPE_GUESTPARAM_BRAIN:
            icon = 1, name = params[1], suffix = up;
            break;
        case ItemData::UFOITEMGETTYPE_GUESTPARAM_LUCK:
            icon = 3, name = params[3], suffix = up;
            break;
        default:
            break;
    }
    if (!name.IsNullOrEmpty()) name = MyFormBase::LT(name);
    if (!suffix.IsNullOrEmpty()) suffix = MyFormBase::LT(suffix);
    const String lead = MyFormBase::LT(String(u"景品GETで"));
    // In English the heart gain's name is drawn at size 7 and given a fixed width of 24, so it is
    // not measured.
    const bool smallName = en && kind == ItemData::UFOITEMGETTYPE_HEART;
    // Pushed before the widths are measured, so that they match the text as drawn. The matching
    // pop is the last step of the method.
    if (en) g.PushFontSize(10);
    const int32_t leadW = g.StringWidth(lead);
    const int32_t nameW = smallName ? 0 : g.StringWidth(name);
    // The 20 is the room for the icon between lead and name. With widths of 60, 40 and 20 the
    // total is 140, so the line starts at 120 - 70 = 50; English starts 20 further left. The small
    // name swaps its measured width for 26.
    const int32_t total = leadW + nameW + g.StringWidth(suffix) + (smallName ? 26 : 20);
    const int32_t x0 = 120 - total / 2 - (en ? 20 : 0);
    DrawText(g, lead, x0, kBottomY, kLeft, SubForm::SC_WINDOW_BLACK);
    SubForm::Draw_icon(g, x0 + leadW + 2, 205, mode, icon);
    const int32_t nameX = x0 + leadW + 20;
    g.SetColor(SubForm::SC_WINDOW_BLACK);
    if (smallName) {
        g.PushFontSize(7);
        g.DrawString2(String(u"<co=0064FF>") + name + String(u"</co>"), nameX, kBottomY + 5, kLeft);
        g.PopFont();
        DrawText(g, suffix, nameX + 24, kBottomY, kLeft, SubForm::SC_WINDOW_BLACK);
    } else {
        g.DrawString2(String(u"<co=0064FF>") + name + String(u"</co>"), nameX, kBottomY, kLeft);
        DrawText(g, suffix, nameX + nameW, kBottomY, kLeft, SubForm::SC_WINDOW_BLACK);
    }
    if (en) g.PopFont();
}

}  // namespace

void SubForm::Draw_itemSelectCommon(ScreenGraphics& g, int32_t type) {
    const bool en = En();
    const bool crane = type == TYPE_TENANT_INFO_ITEMSELECT_UFO;
    // Only the crane picker has pages here; the guest's list has a single set of columns.
    const int32_t page = crane ? std::clamp(page_, 0, 1) : 0;
    DrawWindow(g, kFrameW, kFrameH, 0,
               crane ? LT(String(u"景品の選択 <0>/2"), int64_t{page + 1}) : LT(String(u"ｸﾚｰﾝ景品獲得ﾘｽﾄ")), 0);
    DrawBox(g, kBox[0], kBox[1], kBox[2], kBox[3], 0);
    if (crane) Draw_titleBarArrow(g, kFrameW, kFrameH);
    Head(g, u"名前", 30);
    if (!crane) {
        Head(g, u"獲得", en ? 170 : 179);
    } else if (page == 0) {
        Head(g, u"所持", 128);
        DrawText(g, LT(String(BaseGameData::PARAM_NAME[BaseGameData::PARAM_PRICE])), 178, kHeadY, kLeft, SC_WINDOW_BLACK);
    } else {
        DrawText(g, LT(String(BaseGameData::PARAM_NAME[BaseGameData::PARAM_DIFFICULT])), 126, kHeadY, kLeft,
                 SC_WINDOW_BLACK);
        Head(g, u"価格", 184);
    }

    NumberPainter& num = P().numbers_;
    const int32_t n = static_cast<int32_t>(ary1.size());
    // At most five rows are drawn, counted from the scroll position.
    for (int32_t i = std::max(scrollValue_, 0); i < n && i - scrollValue_ <= 4; ++i) {
        ItemData* item = ItemOf(*this, i);
        if (item == nullptr) continue;
        const int32_t y = kRowTop + kRowPitch * (i - scrollValue_);
        PickerRow(g, i, select_, y, n, true, crane);
        if (!crane) {
            // The item's id is the index into the guest's record of prizes won. No guest, or an id
            // outside the record, counts as not won, and the row then shows question marks in
            // place of the name.
            const bool won = guestData_ != nullptr && item->id_ >= 0 &&
                             static_cast<size_t>(item->id_) < guestData_->ufoGetItem_.size() &&
                             guestData_->ufoGetItem_[static_cast<size_t>(item->id_)];
            if (won) {
                DrawItemIcon(g, *item, 30, y + 1);
                DrawText(g, LT(item->name_), 50, y + 3, kLeft, SC_WINDOW_BLACK);
                DrawComImage(g, kImgPrizeWon, 179, y + 5);
            } else {
                DrawText(g, MyFormBase::LT(String(u"？？？？")), 30, y + 3, kLeft, SC_WINDOW_GRAY);
            }
            // The stock, price and difficulty columns below belong to the crane picker alone.
            continue;
        }
        DrawItemIcon(g, *item, 30, y + 1);
        if (item->IsAutoStockChangeAble()) DrawAutoStockMark(g, *item, 29, y - 3, kSebAutoStock, kImgAutoStock);
        DrawTextSized(g, LT(item->name_), 50, y + 3, kLeft, SC_WINDOW_BLACK, en ? 10 : 0);
        if (page == 0) {
            // A stock below one is drawn in a different digit set, which sets apart rows listed
            // only because they can be restocked.
            Number(g, item->haveNum_ < 1 ? kDigits14 : kDigits11, item->haveNum_, 148, y + 4);
            num.Draw_plusMoney(g, 210, y + 4, item->ufoParam_[ItemData::UFOPIDX_PRICE], kDigits9, kNumRight);
        } else {
            num.Draw_plusValue(g, 155, y + 4, item->ufoParam_[ItemData::UFOPIDX_DIFFICULT], kDigits11, kNumRight);
            // A shop rank of -1 shows the not-for-sale text where the price to buy would stand.
            if (item->rankShop_ == -1)
                DrawTextSized(g, LT(String(u"非売品")), 210, y + 3, kRight, SC_WINDOW_BLACK, en ? 9 : 0);
            else
                num.DrawNumImageComma_mark(g, kDigits9, item->GetPrice(ItemData::PRICE_BUY), 210, y + 4, 0, 0, kNumRight);
        }
    }
    AddScrollBar(g, kScroll[0], kScroll[1], kScroll[2], kScroll[3], n);

    if (!crane) {
        if (guestData_ == nullptr) return;
        // Two values indexed by the UFOGETPARAM constants: the number of prize kinds won and the
        // bonus to the fee for one play.
        const std::array<int32_t, 2> won = guestData_->GetUfoGetParam();
        DrawTextSized(g, LT(String(u"獲得")), 31, kBottomY, kLeft, SC_WINDOW_BLACK, en ? 7 : 0);
        if (en) g.PushFontSize(7);
        g.SetColor(SC_WINDOW_BLACK);
        g.DrawString2(LT(String(u"<co=0065FF><0></co>種"), int64_t{won[GuestData::UFOGETPARAM_NUM]}), en ? 71 : 61,
                      kBottomY, kLeft);
        if (en) g.PopFont();
        DrawTextSized(g, LT(String(u"1ﾌﾟﾚｲ料金")), 102, kBottomY, kLeft, SC_WINDOW_BLACK, en ? 9 : 0);
        num.Draw_plusMoney(g, 208, 208, won[GuestData::UFOGETPARAM_BONUS], kDigits9, kNumRight);
    } else if (MachineOf(*this) != nullptr) {
        if (const ItemData* item = ItemOf(*this, select_)) DrawPrizeGain(g, *item);
    }
}

// ---- The facility-kind list (83) ----------------------------------------------------------------------

SubForm::StepEnd SubForm::Update_baseGameSelectCommon(int32_t /*type*/) {
    // The list is for reading: the cursor moves and scrolls, but confirm and back do the same
    // thing, closing the window without storing a choice.
    StepCursor(*canvas_, select_, static_cast<int32_t>(ary1.size()));
    FollowCursor(select_, scrollValue_);
    if (ConfirmPressed() || apdat_->IsPushSoftLabel(AppData::SOFT_MODORU, 0)) {
        Pop();
        return StepEnd::Early;
    }
    return StepEnd::Finished;
}

void SubForm::Draw_baseGameSelectCommon(ScreenGraphics& g, int32_t /*type*/) {
    DrawWindow(g, kFrameW, kFrameH, 0, LT(String(u"お気に入りﾘｽﾄ")), 0);
    DrawBox(g, kBox[0], kBox[1], kBox[2], kBox[3], 0);
    if (guestData_ != nullptr) {
        const String head = LT(String(u"<0>さんの好みのｼﾞｬﾝﾙ"), guestData_->name_);
        const int32_t w = g.StringWidth(head);
        // Icon and heading are centred on 120 as one block, 18 wider than the text. With a text
        // width of 102 the block is 120 wide, so the icon goes at 60 and the text at 78.
        Draw_icon(g, 120 - (w + 18) / 2, 62, ICON_CHARA, guestData_->id_);
        DrawText(g, head, 138 - (w + 18) / 2, kHeadY, kLeft, SC_WINDOW_BLACK);
    }
    const int32_t n = static_cast<int32_t>(ary1.size());
    for (int32_t i = std::max(scrollValue_, 0); i < n && i - scrollValue_ <= 4; ++i) {
        const BaseGameData* kind = ary1[static_cast<size_t>(i)].As<BaseGameData>();
        if (kind == nullptr) continue;
        const int32_t y = kRowTop + kRowPitch * (i - scrollValue_);
        PickerRow(g, i, select_, y, n, false, false);
        Draw_icon(g, 30, y + 1, ICON_GENRE, kind->icon_);
        DrawText(g, LT(kind->name_), 50, y + 3, kLeft, SC_WINDOW_BLACK);
        // The liking is read by the kind's id. Without a guest, or with an id outside the guest's
        // list, the row shows 0 rather than reading out of range.
        const int32_t liking = guestData_ != nullptr && kind->id_ >= 0 &&
                                       static_cast<size_t>(kind->id_) < guestData_->gameFavor_.size()
                                   ? guestData_->gameFavor_[static_cast<size_t>(kind->id_)]
                                   : 0;
        Number(g, kDigits11, liking, 210, y + 4);
    }
    AddScrollBar(g, kScroll[0], kScroll[1], kScroll[2], kScroll[3], n);
    DrawTextSized(g, LT(String(u"高いほどﾊｲｽｺｱﾁｬﾚﾝｼﾞで高得点!")), 120, kBottomY, kCentre, SC_WINDOW_BLACK, En() ? 7 : 0);
}

}  // namespace game
