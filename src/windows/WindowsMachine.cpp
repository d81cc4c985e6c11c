// The window family of the machine information windows (88 and its level window 90; the prize
// picker 89 is the pickers') and the shop (the front 91, the buy and sell lists 92, the quantity
// window 93): their position tables at the top, then set-up, step and drawing per type, the shop's
// help line and the deal the store reports back.
//
// Names shown or handed to events pass the text panel's character filter first: a title renamed
// in a save or a pack could otherwise carry mark-up into the texts it is put in.
#include <algorithm>

#include "app/Canvas.h"
#include "app/MainPanel.h"
#include "app/TouchOption.h"
#include "draw/Graphics.h"
#include "gamedata/BaseGameData.h"
#include "gamedata/GameData.h"
#include "gamedata/GameTables.h"
#include "gamedata/GenerationData.h"
#include "gamedata/ItemData.h"
#include "gamedata/SpCornerData.h"
#include "localisation/Language.h"
#include "resources/Seb.h"
#include "screen/GameForm.h"
#include "screen/GameView.h"
#include "screen/GameWindowMakers.h"
#include "screen/ScreenGraphics.h"
#include "screen/ScreenPainters.h"
#include "screen/TouchEffect.h"
#include "shell/AppData.h"
#include "shell/FormManager.h"
#include "shell/ScriptWorld.h"
#include "store/GameMachine.h"
#include "store/SpCornerMap.h"
#include "store/UserData.h"
#include "store/UserDataTables.h"
#include "windows/SubForm.h"
#include "windows/WindowsPickerParts.h"

namespace game {

using tfw::String;
using tfw::surface::TouchOption;
using BGD = BaseGameData;
using namespace picker;

namespace {

// ---- Machine information (88) -----------------------------------------------------------------------
constexpr int32_t kInfoW = 220, kInfoH = 168;
// DrawInfo's corner range spells this page size out again as 10 and 5, so a change here has to be
// carried there. Five rows at a pitch of 19 take 95 pixels, from y 98 to 193.
constexpr int32_t kCornersPerPage = 5, kRowPitch = 19;
// Handed to DrawBox in this order. On the popularity page the last entry gives way to
// kInfoBoxBottomGene, which may reach down to kBtmY because that page draws nothing on the bottom
// line.
constexpr std::array<int32_t, 4> kInfoBox{17, 74, 219, 184};
constexpr int32_t kInfoBoxBottomGene = 199;
constexpr int32_t kBtmY = 199;
/// The centres of the bottom pair's two buttons.
constexpr std::array<int32_t, 2> kPairX{70, 170};
/// Letters a game's name may hold, in half-width units.
constexpr int32_t kGameNameMax = 14;
// ---- Level window (90) ------------------------------------------------------------------------------
constexpr int32_t kLevelRowY = 113, kArrowLeftX = 51, kArrowRightX = 164;
// ---- Shop (91-93) -----------------------------------------------------------------------------------
constexpr int32_t kShopFrontH = 146, kShopListH = 168, kQuantityW = 200, kQuantityH = 123;
// A row is 16 high in a pitch of 19, so three pixels stay free between two cursor bars. The bar
// ends at x 214, just right of the figures, whose right edge is 210.
constexpr int32_t kShopRowTop = 95, kShopRowX = 23, kShopRowW = 191, kShopRowH = 16;
// Counted in steps of the shop list: UpdateHelpMsg takes one off per call, so a message stays for
// 40 of them.
constexpr int32_t kHelpFrames = 40;
// These two values are used as more than flags. The shop front passes its select_ on as the mode,
// and DrawShopList passes the mode straight to GetPrice, so they have to agree with the button
// order and with ItemData::PRICE_BUY and PRICE_SELL.
constexpr int32_t MODE_BUY = 0, MODE_SELL = 1;
// Played when the shop's sound index lies outside SHOP_SE.
constexpr int32_t kShopSeDefault = 24;

// The first three are icon modes, whereas kIconUpkeep is an index and is used together with the
// mode ICON_STATUS.
constexpr int32_t kIconMoney = SubForm::ICON_MONEY, kIconGeneration = SubForm::ICON_GENERATION,
                  kIconGender = SubForm::ICON_GENDER, kIconUpkeep = 8;
constexpr int32_t kLeftTop = tfw::ui::Graphics::ANCHOR_LEFT | tfw::ui::Graphics::ANCHOR_TOP;
constexpr int32_t kCentreTop = tfw::ui::Graphics::ANCHOR_CENTER | tfw::ui::Graphics::ANCHOR_TOP;
constexpr int32_t kRightTop = tfw::ui::Graphics::ANCHOR_RIGHT | tfw::ui::Graphics::ANCHOR_TOP;

/// A name as the text panel would let it through, whatever its source (its length kept).
String SafeName(const String& name) {
    // A null name turns into an empty string, so callers can join and measure the result without a
    // check of their own.
    if (name.IsNull()) return String(u"");
    return tfw::panel::MainPanel::Conform(name, 4096);
}

String Lt(const char16_t* text) {
    return MyFormBase::LT(String(text));
}

String Lt(const char16_t* text, const String& arg) {
    return MyFormBase::LT(String(text), arg);
}

void Text(ScreenGraphics& g, const String& text, int32_t x, int32_t y, int32_t anchor,
          int32_t colour = SubForm::SC_WINDOW_BLACK, int32_t size = 0) {
    DrawTextSized(g, text, x, y, anchor, colour, size);
}

void Num(ScreenGraphics& g, int32_t digits, int64_t value, int32_t x, int32_t y, int32_t anchor = kNumRight) {
    P().numbers_.DrawNumImage(g, digits, value, x, y, 0, anchor);
}

// There is no anchor to choose here: x is the right edge of the amount, which keeps columns of
// different lengths aligned.
void Money(ScreenGraphics& g, int32_t digits, int64_t value, int32_t x, int32_t y) {
    P().numbers_.DrawNumImageComma_mark(g, digits, value, x, y, 0, 0, kNumRight);
}

// Meant for introductions, which are skipped once CheckAlreadyEvent reports them. Refusals such as
// EVENT_NONE_MONEY call ExecEvent directly instead, so that they come up again on a later attempt.
void RunOnce(AppData& ad, int32_t event, const String& arg) {
    if (!ad.CheckAlreadyEvent(event)) ad.ExecEvent(event, arg, nullptr);
}

// Leaves `colour` set in g. Code that draws strings directly on g afterwards has to set its own
// colour first, as the total line and the effect rows do.
void Fill(ScreenGraphics& g, int32_t colour, int32_t x, int32_t y, int32_t w, int32_t h) {
    g.SetColor(colour);
    g.FillRect(x, y, w, h);
}

/// The purse covers `cost` (a cost past the int range never does).
bool CanPay(const AppData& ad, int64_t cost) {
    // Must come before the cast. A total of 3,000,000,000 is above 2,147,483,647 and would turn
    // into -1,294,967,296 as an int32_t, a price that a purse check could let through.
    if (cost > std::numeric_limits<int32_t>::max()) return false;
    return ad.ChPayMoney(static_cast<int32_t>(cost));
}

// ---- What a machine information window shows --------------------------------------------------------

GameMachine* MachineOf(const SubForm& w) {
    // The window keeps the machine's uid and looks it up on each use instead of holding a pointer.
    // -1 stands for no machine, and callers have to be ready for null.
    return w.gameMachine_ != -1 ? WindowListEntry::Machine(w.gameMachine_).MachineValue() : nullptr;
}

BaseGameData* KindOf(const SubForm& w) {
    // The machine's own kind comes first. baseGameData_ is the fallback for windows opened on a
    // title or kind alone, and for the time when the machine can no longer be found.
    if (GameMachine* m = MachineOf(w)) return &m->GetBaseGameData();
    return w.baseGameData_;
}

/// The shown title while the store still owns it: a title given up in the recycle window is gone
/// before this window steps again, and is not read meanwhile.
GameData* TitleOf(const SubForm& w) {
    // With a machine the answer is its present title, whatever gameData_ holds.
    if (GameMachine* m = MachineOf(w)) return m->GetGameData();
    // Without user data there is no list to check against, so the pointer is returned as it is.
    if (w.gameData_ == nullptr || w.udat_ == nullptr) return w.gameData_;
    // Only addresses are compared, so gameData_ is not dereferenced by the search. When nothing
    // matches, the null result makes TitleName empty and IsDeveloped false, and the window goes on
    // without a title.
    for (const auto& t : w.udat_->titles_)
        if (t.get() == w.gameData_) return w.gameData_;
    return nullptr;
}

String TitleName(const SubForm& w) {
    // Gives the title's name only. DrawInfo falls back to the name of the kind by itself when
    // there is no title.
    const GameData* t = TitleOf(w);
    return t != nullptr ? SafeName(t->name_) : String(u"");
}

bool IsCrane(const BaseGameData* kind) {
    return kind != nullptr && kind->playHow_ == BGD::PLAYHOW_UFO;
}

bool IsDeveloped(const GameData* title) {
    return title != nullptr && title->IsDevelopGameData();
}

// A missing kind counts as a facility, so confirming then closes the window instead of opening the
// level window.
bool IsFacility(const BaseGameData* kind) {
    return kind == nullptr || kind->GetInfoType() == BGD::INFOTYPE_MAPCHIP_EXPLAIN;
}

/// The page value shown (0 overview, 1 popularity, 2 and on the corner pages).
int32_t PageValue(const SubForm& w) {
    // page_ is a position in ary3, not the value itself. Clamping keeps a stale position readable,
    // and an empty list counts as the overview.
    if (w.ary3.empty()) return 0;
    const int32_t i = std::clamp(w.page_, 0, static_cast<int32_t>(w.ary3.size()) - 1);
    return w.ary3[static_cast<size_t>(i)];
}

// ---- Shop ------------------------------------------------------------------------------------------

/// The crane machine kind of the bound table: the one the tables named, else the first crane.
const BaseGameData* CraneKind() {
    const RowList<BaseGameData>* rows = GameTables::Current().baseGameData_;
    if (rows == nullptr) return nullptr;
    const BaseGameData* first = nullptr;
    for (const auto& k : *rows) {
        if (!k) continue;
        // gameData_ufo is only compared with the rows and not returned unseen, so a pointer that
        // belongs to no row of the bound table is never handed out. The search goes on past the
        // first crane: with cranes in rows 4 and 9 and gameData_ufo naming row 9, row 9 is
        // returned.
        if (k.get() == BGD::gameData_ufo) return k.get();
        if (first == nullptr && k->playHow_ == BGD::PLAYHOW_UFO) first = k.get();
    }
    return first;
}

/// The item row of an id, or null for an id the table does not hold.
const ItemData* ItemRow(int32_t id) {
    // An id is the row's position in the table. The range check lets callers pass a machine's
    // ufoItem_ or the help line's item id as stored, and a bad id simply draws no icon.
    const RowList<ItemData>* rows = GameTables::Current().itemData_;
    return rows != nullptr && id >= 0 && static_cast<size_t>(id) < rows->size() ? (*rows)[static_cast<size_t>(id)].get()
                                                                                : nullptr;
}

ItemData* ItemAt(const SubForm& w, int32_t i) {
    // Null also marks the end of the list: DrawShopList stops at the first row for which this
    // gives nothing.
    return i >= 0 && static_cast<size_t>(i) < w.ary1.size() ? w.ary1[static_cast<size_t>(i)].As<ItemData>() : nullptr;
}

/// The item's stock cannot take one more piece.
bool StockFull(const ItemData& item) {
    // A buy-once item is full with a single piece. For the others the test means "at the maximum
    // or above": if HAVENUM_MAX were 99, 98 pieces would leave room and 99 would not.
    return item.IsBuyOnce() ? item.haveNum_ > 0 : item.haveNum_ > ItemData::HAVENUM_MAX - 1;
}

void DrawMerchantFace(ScreenGraphics& g, int32_t x, int32_t y) {
    SubForm::Draw_eventCharaClip(g, x, y, SubForm::EVENTCHARA_ID_PUMPKIN, 1, 18, 18);
}

void DrawAutoStock(ScreenGraphics& g, const ItemData& item, int32_t x, int32_t y) {
    if (!item.IsAutoStockChangeAble()) return;
    DrawAutoStockMark(g, item, x, y, AppData::RESCOM_SEB_WND_ITEMAUTOSTOCK, AppData::RESCOM_IMG_WND_ITEMAUTOSTOCK);
}

/// Sets the left soft label to "自動入荷" while the item can switch its restock, none otherwise; only
/// when it changes.
void FollowAutoStock(SubForm& w, const ItemData* item) {
    // Called from each step of the shop list that has rows. The comparison below spares a call to
    // SetSoftLabel while the cursor moves between items of the same sort.
    const auto& labels = AppData::softLabels_();
    const String& want = labels.at(item != nullptr && item->IsAutoStockChangeAble() ? AppData::SOFT_AUTOSTOCK
                                                                                   : AppData::SOFT_NONE);
    if (w.GetLeftSoftLabel() != want) w.SetSoftLabel(want, labels.at(AppData::SOFT_MODORU), String(u""), String(u""));
}

/// The icon and label of a crane prize's bonus kind.
struct PrizeBonus {
    // Both go to Draw_icon as a pair. A null label means that the icon stands alone.
    int32_t mode, index;
    const char16_t* label;
};
// The icon index does not follow the bonus kind: kinds 0, 2, 3 and 4 use ICON_GUESTPARAM with 2,
// 0, 1 and 3, and kind 1 comes from ICON_STATUS. An unknown kind gets an icon without a label, so
// the caller has to test the label before drawing it.
PrizeBonus PrizeBonusOf(int32_t kind) {
    switch (kind) {
        case 0: return {SubForm::ICON_GUESTPARAM, 2, u"熱中"};
        case 1: return {SubForm::ICON_STATUS, 0, u"満足"};
        case 2: return {SubForm::ICON_GUESTPARAM, 0, u"ｹﾞｰﾑ"};
        case 3: return {SubForm::ICON_GUESTPARAM, 1, u"頭脳"};
        case 4: return {SubForm::ICON_GUESTPARAM, 3, u"運"};
        default: return {SubForm::ICON_GUESTPARAM, 0, nullptr};
    }
}

// Lists from the item table may be shorter than the columns that show them. A missing entry reads
// as 0, which the generation and gender columns leave blank.
int32_t ListAt(const std::vector<int32_t>& v, size_t i) {
    return i < v.size() ? v[i] : 0;
}

/// The deal the store reports: the shop's sound, the thanks line, every form redrawn; a buy-once
/// item then shows what it unlocked.
void OnShopDeal(ItemData& item, int32_t unitPrice, int32_t pieces, bool purchase) {
    // Reached through the hook that RegisterMachine sets. AppData may be absent; then the sound
    // and the rewards are left out, but the help line and the redraw still happen.
    AppData* ad = AppData::Peek();
    if (ad != nullptr) {
        const auto& se = AppData::SHOP_SE;
        const int32_t i = ad->shopSeIndex;
        ad->PlaySe(i >= 0 && static_cast<size_t>(i) < se.size() ? se[static_cast<size_t>(i)] : kShopSeDefault);
    }
    // Set before the redraw, so that the same redraw already shows the thanks line along with the
    // changed stock and purse.
    SubForm::SetHelpMsg(String(u"まいどあり!"), item.id_, unitPrice, pieces);
    FormManager::GetInstance()->DrawAllForms();
    // Sales and items that stack end here; what follows concerns bought buy-once items only.
    if (!purchase || !item.IsBuyOnce() || ad == nullptr) return;
    // A buy-once item of another kind unlocks nothing a window could show.
    if (item.category_ == ItemData::CATEGORY_SPCORNER) {
        RowList<SpCornerData>* rows = SpCornerData::Rows();
        SpCornerData* corner = rows != nullptr && item.spCorner_ >= 0 && static_cast<size_t>(item.spCorner_) < rows->size()
                                   ? (*rows)[static_cast<size_t>(item.spCorner_)].get()
                                   : nullptr;
        // Without a valid corner row there is nothing to show, so no reward window is opened. The
        // purchase itself is not affected.
        if (corner == nullptr) return;
        auto reward = SubForm::MakeReward(SubForm::TYPE_GET_OBJ, SubForm::ITEMGETTYPE_SPCORNER, item.spCorner_, 0);
        reward->spCornerData_ = corner;
        ad->Push(reward);
    } else if (item.category_ == ItemData::CATEGORY_UNIFORM) {
        // The uniform reward is identified by the item's own id, while the corner reward above
        // uses the corner's id.
        auto reward = SubForm::MakeReward(SubForm::TYPE_GET_OBJ, SubForm::ITEMGETTYPE_UNIFORM, item.id_, 0);
        reward->itemData_ = &item;
        ad->Push(reward);
        RunOnce(*ad, AppData::EVENT_INIT_BUY_UNIFORM, String(u""));
    }
}

}  // namespace

// ---- Start-up -----------------------------------------------------------------------------------------

void SubForm::RegisterMachine() {
    // The maker answers false without opening anything when AppData or the machine is absent, and
    // otherwise passes on the answer of Push.
    GameWindowMakers::Set(TYPE_TENANT_INFO_NEWVER, [](const GameWindowRequest& request) {
        AppData* ad = AppData::Peek();
        if (ad == nullptr || request.machine == nullptr) return false;
        auto info = std::make_shared<SubForm>(TYPE_TENANT_INFO_NEWVER);
        info->gameMachine_ = request.machine->Uid();
        // Keeps the kind beside the uid, so that KindOf still has an answer if the machine cannot
        // be found later.
        if (GameMachine* m = MachineOf(*info)) info->baseGameData_ = &m->GetBaseGameData();
        info->value1_ = 0;
        return ad->Push(info);
    });
    // The shop windows do not call OnShopDeal themselves. They only call BuyItem2 or SellItem2,
    // and sound, help line and rewards follow from the store's report through this hook.
    UserData::onShopDeal = OnShopDeal;
}

// ---- Help line ------------------------------------------------------------------------------------------

void SubForm::SetHelpMsg(const String& text, int32_t itemId, int32_t price, int32_t num) {
    // These fields are static, so they are shared by all shop windows. That is how a deal made in
    // the quantity window can leave its thanks line to the list underneath. A count above 0 is
    // also the sign that a message is showing.
    shopMode_helpMsg = text;
    shopMode_helpMsg_itemId = itemId;
    shopMode_helpMsg_price = price;
    shopMode_helpMsg_num = num;
    shopMode_helpMsgCnt = kHelpFrames;
}

void SubForm::SetHelpMsgInit(int32_t mode) {
    // A mode other than sell takes the buying text. With the count at 0 DrawShopList shows the
    // selected item's own line, or the development label, instead of a message.
    shopMode_helpMsg = String(SHOPMODE_HELPMSGS[mode == MODE_SELL ? 1 : 0]);
    shopMode_helpMsgCnt = 0;
}

void SubForm::UpdateHelpMsg(int32_t mode) {
    // Keeps the count from going below 0 and spares the redraw while no message is running.
    if (shopMode_helpMsgCnt < 1) return;
    // The step that reaches 0 puts the initial text back and redraws, so the message vanishes even
    // if the player touches nothing. Set to 40, it ends on the fortieth call.
    if (--shopMode_helpMsgCnt == 0) {
        SetHelpMsgInit(mode);
        FormManager::GetInstance()->DrawAllForms();
    }
}

// ---- Set-up -----------------------------------------------------------------------------------------------

bool SubForm::InitMachine() {
    const auto& labels = AppData::softLabels_();
    switch (type_) {
        case TYPE_TENANT_INFO_NEWVER: {
            GameMachine* machine = MachineOf(*this);
            // Brings the machine's figures up to date before the first drawing reads them.
            if (machine != nullptr) machine->UpdateParam();
            // The lists are rebuilt from nothing, so a repeated set-up does not enter a corner
            // twice.
            ary1.clear();
            if (machine != nullptr)
                if (RowList<SpCornerData>* rows = SpCornerData::Rows())
                    for (auto& corner : *rows)
                        if (corner && SpCornerMap::ChSpCornerData(*corner, *machine)) ary1.emplace_back(corner.get());
            // ary3 maps the position page_ to a page value. The first corner page is present even
            // without corners, and then says that there is no bonus.
            ary3 = {PAGE_GAMEMACHINEINFO_P1_TOP, PAGE_GAMEMACHINEINFO_P3_GENE, PAGE_GAMEMACHINEINFO_P6_SPCOR};
            const int32_t n = static_cast<int32_t>(ary1.size());
            // The first five corners fit on the page already listed. Taking one off n avoids a
            // blank last page: 10 corners add (10 - 1) / 5 = 1 page, 11 add 2.
            if (n > kCornersPerPage)
                for (int32_t k = 0; k < (n - 1) / kCornersPerPage; ++k) ary3.push_back(PAGE_GAMEMACHINEINFO_PAGEMAX + k);
            page_ = 0;
            select_ = 0;
            // There is one left soft label, and recycling takes it before the corner list.
            // UpdateInfo tests its keys under the same conditions, so the two places have to
            // change together.
            if (IsDeveloped(TitleOf(*this))) {
                SetSoftLabel(labels.at(AppData::SOFT_RECYCLE), labels.at(AppData::SOFT_MODORU), String(u""),
                             String(u""));
                RunOnce(*apdat_, AppData::EVENT_INIT_WIN_DEVELGAMEMACHINE, TitleName(*this));
            } else if (isConfirm_) {
                SetSoftLabel(labels.at(AppData::SOFT_SPCORNER), labels.at(AppData::SOFT_MODORU), String(u""),
                             String(u""));
            }
            return true;
        }
        case TYPE_TENANT_SETUP_CHANGE: {
            // The size of workI_ doubles as the sign that set-up has run: UpdateLevel runs it when
            // the vector is too short, and DrawLevel then draws nothing.
            workI_.assign(WORKI_SETTING_MAX, 0);
            const GameMachine* machine = MachineOf(*this);
            // Levels run from 0 to 4 and index the table of level texts, so a stored value outside
            // that range is pulled in first.
            const int32_t level = machine != nullptr ? std::clamp(machine->gameDifficult_, 0, 4) : 0;
            workI_[WORKI_SETTING_VALUE] = level;
            // The second copy stays untouched while the player tries levels, and is what the back
            // key restores.
            workI_[WORKI_SETTING_VALUE_INIT] = level;
            select_ = 0;
            return true;
        }
        case TYPE_SHOPPING_TOP: {
            const int32_t rank = udat_ != nullptr ? udat_->nowRank_ : 0;
            const BaseGameData* crane = CraneKind();
            // The rank is added to the first event id, so the events for the ranks have to stay
            // consecutive. RunOnce gives each rank its own greeting, shown a single time. The
            // crane's name is the text argument and is empty when the table has no crane.
            RunOnce(*apdat_, AppData::EVENT_INIT_SHOPTOP_RANK0 + rank, crane != nullptr ? SafeName(crane->name_) : String(u""));
            select_ = 0;
            return true;
        }
        case TYPE_SHOPPING_ITEMSELECT: {
            // Whatever is not selling becomes buying, so later code may compare with either value.
            const int32_t mode = value1_ == MODE_SELL ? MODE_SELL : MODE_BUY;
            value1_ = mode;
            ary1.clear();
            if (mode == MODE_BUY) {
                // The goods on sale come ready from ItemData. The selling list below is gathered
                // here: items with at least one piece in stock, without the buy-once ones, which
                // therefore cannot be sold.
                for (ItemData* item : ItemData::GetShopItemList()) ary1.emplace_back(item);
            } else if (RowList<ItemData>* items = GameTables::Current().itemData_) {
                for (auto& item : *items)
                    if (item && !item->IsBuyOnce() && item->haveNum_ >= 1) ary1.emplace_back(item.get());
            }
            select_ = scrollValue_ = page_ = 0;
            // With nothing to list the window closes itself during set-up, after starting the
            // event that tells the player why. UpdateShopList still has to cope with an empty
            // list.
            if (ary1.empty()) {
                apdat_->ExecEvent(mode == MODE_BUY ? AppData::EVENT_SHOP_NONE : AppData::EVENT_ITEM_NONE, String(u""),
                                  nullptr);
                Pop();
                return true;
            }
            SetHelpMsgInit(mode);
            return true;
        }
        case TYPE_SHOPPING_ITEMSELECT2:
            value1_ = value1_ == MODE_SELL ? MODE_SELL : MODE_BUY;
            // Starts at one piece. UpdateQuantity lowers it to 0 in its first step when the limit
            // allows none.
            value2_ = 1;
            select_ = 0;
            return true;
        default:
            return true;
    }
}

// ---- Steps ------------------------------------------------------------------------------------------------

namespace {

SubForm::StepEnd UpdateInfo(SubForm& w) {
    tfw::Canvas& canvas = *w.canvas_;
    AppData& ad = *w.apdat_;
    // The recycle window has ended: a developed title given up leaves the whole stack to the
    // game screen. The window kept the name, since the title itself is gone.
    if (w.subForm_) {
        // The sub-window is taken out of the member first, so its result is handled in one step
        // only.
        const std::shared_ptr<SubForm> sub = std::move(w.subForm_);
        w.subForm_.reset();
        if (sub->type_ == SubForm::TYPE_DESTRUCT_DEVELGAME && sub->result_ == 0 && w.isRecycle_) {
            // The title is gone, so both references are dropped before the form changes and
            // nothing can resolve them again. The popup uses name_, saved before the recycle
            // window opened.
            w.gameData_ = nullptr;
            w.gameMachine_ = -1;
            ScriptWorld::Current().AddPopupMessage(UserDataTables::PUPID_GAME_RECYCLE, w.name_);
            if (w.formMan_ != nullptr && ad.frmGame_) w.formMan_->ChangeCurrentForm(ad.frmGame_, false);
            return SubForm::StepEnd::Early;
        }
        // The player kept the title. The step ends here without reading a key, and the window
        // carries on from the next step.
        return SubForm::StepEnd::Finished;
    }
    const int32_t n = static_cast<int32_t>(w.ary3.size());
    if (n > 0) {
        // Adding n before the remainder keeps it from going negative: with four pages, going up
        // from 0 gives (0 - 1 + 4) % 4 = 3.
        if (canvas.CheckKeyRepeat(tfw::Canvas::KEY_UP)) w.page_ = (w.page_ - 1 + n) % n;
        if (canvas.CheckKeyRepeat(tfw::Canvas::KEY_DOWN)) w.page_ = (w.page_ + 1) % n;
        w.page_ = std::clamp(w.page_, 0, n - 1);
    }
    GameMachine* machine = MachineOf(w);
    const BaseGameData* kind = KindOf(w);
    GameData* title = TitleOf(w);
    const bool crane = IsCrane(kind), developed = IsDeveloped(title);
    // Only the overview of a machine that is a crane or holds a developed title has two buttons.
    // Elsewhere select_ cannot be moved. With two choices, left and right are the same toggle.
    if (w.page_ == 0 && machine != nullptr && (crane || developed)) {
        if (canvas.CheckKeyRepeat(tfw::Canvas::KEY_LEFT)) w.select_ = (w.select_ + 1) % 2;
        if (canvas.CheckKeyRepeat(tfw::Canvas::KEY_RIGHT)) w.select_ = (w.select_ + 1) % 2;
    }
    if (w.ConfirmPressed()) {
        // A window opened for confirmation offers no changes, so this comes before the branches
        // that would edit the machine.
        if (w.isConfirm_) {
            w.Pop();
            return SubForm::StepEnd::Early;
        }
        // The left button of a crane opens the prize picker. It is tested before the developed
        // title, which matches the order in which DrawInfo chooses the labels.
        if (crane && w.select_ == 0 && w.page_ == 0 && machine != nullptr) {
            RunOnce(ad, AppData::EVENT_INIT_WIN_CHANGEPRIZE, TitleName(w));
            auto picker = std::make_shared<SubForm>(SubForm::TYPE_TENANT_INFO_ITEMSELECT_UFO);
            picker->gameMachine_ = w.gameMachine_;
            ad.Push(picker);
            return SubForm::StepEnd::Early;
        }
        // A developed title is never null here, since IsDeveloped requires one. The left button
        // then opens the text input with the present name filled in.
        if (developed && w.select_ == 0 && w.page_ == 0) {
            w.panel_ = std::make_shared<tfw::panel::MainPanel>(Lt(u"ゲームの名前(全角７文字)"), title->name_,
                                                               kGameNameMax, 2, String());
            SubForm* window = &w;
            // The callback holds a plain pointer to the window, so it must not run after the
            // window has been destroyed. The window in turn owns the panel through panel_.
            w.panel_->Show(w.canvas_, [window](const String& text) { window->SetGameDataName2_onFinishMethod(text); });
            return SubForm::StepEnd::Early;
        }
        // Facilities, the pages after the overview and windows without a machine have no settings,
        // so confirming closes them.
        if (IsFacility(kind) || w.page_ != 0 || machine == nullptr) {
            w.Pop();
            return SubForm::StepEnd::Early;
        }
        // What remains is the overview of a machine: the right button of a pair, or the single
        // button of an ordinary machine, for which select_ stays 0.
        RunOnce(ad, AppData::EVENT_INIT_GAME_SETUP, TitleName(w));
        auto level = std::make_shared<SubForm>(SubForm::TYPE_TENANT_SETUP_CHANGE);
        level->gameMachine_ = w.gameMachine_;
        ad.Push(level);
        return SubForm::StepEnd::Early;
    }
    if (ad.IsPushSoftLabel(AppData::SOFT_MODORU, 0)) {
        w.Pop();
        return SubForm::StepEnd::Early;
    }
    if (developed && ad.IsPushSoftLabel(AppData::SOFT_RECYCLE, 0)) {
        auto recycle = std::make_shared<SubForm>(SubForm::TYPE_DESTRUCT_DEVELGAME);
        recycle->gameData_ = title;
        // The name has to be copied now, because the title may no longer exist once the recycle
        // window ends. isRecycle_ and subForm_ tell a later step that this window is waiting for
        // that result.
        w.name_ = SafeName(title->name_);
        w.isRecycle_ = true;
        w.subForm_ = recycle;
        ad.Push(recycle);
        return SubForm::StepEnd::Early;
    }
    // Excludes developed titles because the left label then says recycle, even in a window opened
    // for confirmation.
    if (!developed && w.isConfirm_ && ad.IsPushSoftLabel(AppData::SOFT_SPCORNER, 0)) {
        ad.Push(std::make_shared<SubForm>(SubForm::TYPE_INFO_SPCORNER_TOP));
        return SubForm::StepEnd::Early;
    }
    return SubForm::StepEnd::Finished;
}

SubForm::StepEnd UpdateLevel(SubForm& w) {
    // The code below indexes workI_ directly, so the vector must have its full size first.
    if (w.workI_.size() < static_cast<size_t>(SubForm::WORKI_SETTING_MAX)) w.InitMachine();
    tfw::Canvas& canvas = *w.canvas_;
    AppData& ad = *w.apdat_;
    GameMachine* machine = MachineOf(w);
    if (canvas.CheckKeyRepeat(tfw::Canvas::KEY_UP)) w.select_ = (w.select_ + 1) % 2;
    if (canvas.CheckKeyRepeat(tfw::Canvas::KEY_DOWN)) w.select_ = (w.select_ + 1) % 2;
    int32_t& v = w.workI_[SubForm::WORKI_SETTING_VALUE];
    if (w.select_ == 0) {
        const int32_t before = v;
        const bool left = canvas.CheckKeyRepeat(tfw::Canvas::KEY_LEFT);
        // Adding 4 modulo 5 is one level down with wrap-around: 3 becomes 2, and 0 becomes 4.
        if (left) v = (v + 4) % 5;
        if (canvas.CheckKeyRepeat(tfw::Canvas::KEY_RIGHT)) v = (v + 1) % 5;
        // Pressing left and right in one step adds 5 in total and leaves v as it was, so neither
        // the machine nor the effect is touched.
        if (v != before) {
            if (machine != nullptr) {
                // The level is applied at once, not on confirming, so that DrawLevel can show the
                // figures it leads to. UpdateParam has to follow, since those figures are read
                // back through GetParam.
                machine->SetGameDifficult(v);
                machine->UpdateParam();
            }
            const auto& at = w.workI_;
            // The effect appears at the arrow that was used. DrawLevel stores the positions in
            // workI_, so the values are 0 until the window has been drawn once.
            std::vector<int32_t> arg =
                left ? std::vector<int32_t>{at[SubForm::WORKI_SETTING_ARROW1_X], at[SubForm::WORKI_SETTING_ARROW1_Y],
                                            AppData::RESCOM_IMG_WND_SETTING_OBJ00, AppData::RESCOM_SEB_WND_SETTING_OBJ00, 0}
                     : std::vector<int32_t>{at[SubForm::WORKI_SETTING_ARROW2_X], at[SubForm::WORKI_SETTING_ARROW2_Y],
                                            AppData::RESCOM_IMG_WND_SETTING_OBJ01, AppData::RESCOM_SEB_WND_SETTING_OBJ01, 0};
            if (GameView* view = GameView::Existing())
                TouchEffectManager::GetInstance()->AddEffect(view, TouchEffect::ID_COM_IMG, 0.0f, 0.0f, nullptr, arg);
        }
    }
    if (w.ConfirmPressed()) {
        // Confirming counts on the button only; on the level row it is ignored.
        if (w.select_ != 1) return SubForm::StepEnd::Finished;
        const BaseGameData* kind = KindOf(w);
        const int32_t t = kind != nullptr ? std::clamp(kind->GetInfoTypeIndex(), 0, 2) : 0;
        // Three tab-separated arguments for the event's text: the title, the wording of the
        // setting and the wording of the chosen level. The machine already has the level, so
        // confirming only announces it.
        const String arg = TitleName(w) + String(u"\t") + MyFormBase::LT(String(BGD::INFO_DIFFICULTSTR4[t])) +
                           String(u"\t") + MyFormBase::LT(String(BGD::INFO_DIFFICULTSTR3[t][std::clamp(v, 0, 4)]));
        ad.ExecEvent(AppData::EVENT_GAMESETUP_CHANGE, arg, nullptr);
        w.Pop();
        return SubForm::StepEnd::Early;
    }
    if (ad.IsPushSoftLabel(AppData::SOFT_MODORU, 0)) {
        if (machine != nullptr) {
            // Undoes the levels tried since the window opened. The second UpdateParam is needed so
            // that the derived figures go back as well.
            machine->SetGameDifficult(w.workI_[SubForm::WORKI_SETTING_VALUE_INIT]);
            machine->UpdateParam();
        }
        w.Pop();
        return SubForm::StepEnd::Early;
    }
    return SubForm::StepEnd::Finished;
}

SubForm::StepEnd UpdateShopFront(SubForm& w) {
    tfw::Canvas& canvas = *w.canvas_;
    if (canvas.CheckKeyRepeat(tfw::Canvas::KEY_UP)) w.select_ = (w.select_ + 1) % 2;
    if (canvas.CheckKeyRepeat(tfw::Canvas::KEY_DOWN)) w.select_ = (w.select_ + 1) % 2;
    w.select_ = std::clamp(w.select_, 0, 1);
    if (w.ConfirmPressed()) {
        auto list = std::make_shared<SubForm>(SubForm::TYPE_SHOPPING_ITEMSELECT);
        // The row number is the mode: 0 buys and 1 sells.
        list->value1_ = w.select_;
        w.apdat_->Push(list);
        return SubForm::StepEnd::Early;
    }
    if (w.apdat_->IsPushSoftLabel(AppData::SOFT_MODORU, 0)) {
        w.Pop();
        return SubForm::StepEnd::Early;
    }
    return SubForm::StepEnd::Finished;
}

SubForm::StepEnd UpdateShopList(SubForm& w) {
    tfw::Canvas& canvas = *w.canvas_;
    AppData& ad = *w.apdat_;
    const int32_t mode = w.value1_;
    const int32_t n = static_cast<int32_t>(w.ary1.size());
    // Also protects the remainders below from dividing by zero.
    if (n == 0) return SubForm::StepEnd::Finished;
    w.select_ = std::clamp(w.select_, 0, n - 1);
    // Uses the row left by the previous step, so after a move the label follows one step later.
    // That is why the restock key at the end tests the item again.
    FollowAutoStock(w, ItemAt(w, w.select_));
    SubForm::UpdateHelpMsg(mode);
    if (canvas.CheckKeyRepeat(tfw::Canvas::KEY_UP)) w.select_ = (w.select_ - 1 + n) % n;
    if (canvas.CheckKeyRepeat(tfw::Canvas::KEY_DOWN)) w.select_ = (w.select_ + 1) % n;
    // Adding 3 goes one page back as long as there are four pages: 0 becomes 3 and 2 becomes 1.
    // The number has to change with the page count.
    if (canvas.CheckKeyRepeat(tfw::Canvas::KEY_LEFT)) w.page_ = (w.page_ + 3) % SubForm::PAGE_SHOPITEM_P99_MAX;
    if (canvas.CheckKeyRepeat(tfw::Canvas::KEY_RIGHT)) w.page_ = (w.page_ + 1) % SubForm::PAGE_SHOPITEM_P99_MAX;
    w.page_ = std::clamp(w.page_, 0, SubForm::PAGE_SHOPITEM_P99_MAX - 1);
    FollowCursor(w.select_, w.scrollValue_);
    // Read after the cursor has moved, so that a confirm in the same step acts on the row now
    // selected.
    ItemData* item = ItemAt(w, w.select_);
    if (w.ConfirmPressed() && item != nullptr) {
        // While a message shows, the first confirm only dismisses it. The item line returns, and
        // the next confirm deals with the item.
        if (SubForm::shopMode_helpMsgCnt >= 1) {
            SubForm::shopMode_helpMsgCnt = 0;
            SubForm::SetHelpMsgInit(mode);
            return SubForm::StepEnd::Finished;
        }
        // Tests the price of one piece, the least that could be bought. It comes before the stock
        // test, so a player who lacks the money for an item already full is told about the money.
        if (mode == MODE_BUY && !CanPay(ad, item->GetPrice(ItemData::PRICE_BUY))) {
            ad.ExecEvent(AppData::EVENT_NONE_MONEY, String(u""), nullptr);
            return SubForm::StepEnd::Finished;
        }
        // Has to come before the buy-once purchase below, as it is what stops a second purchase of
        // an item already owned.
        if (mode == MODE_BUY && StockFull(*item)) {
            ad.ExecEvent(AppData::EVENT_SHOP_HAVENUM_MAX, String(u""), nullptr);
            return SubForm::StepEnd::Finished;
        }
        // There is no quantity to choose, so the item is bought at once and the list stays open.
        if (mode == MODE_BUY && item->IsBuyOnce()) {
            w.udat_->BuyItem2(*item, 1);
            return SubForm::StepEnd::Finished;
        }
        // The list is built once in set-up, so an item sold down to 0 keeps its row, drawn grey,
        // and can still be confirmed.
        if (mode == MODE_SELL && item->haveNum_ < 1) {
            ad.ExecEvent(AppData::EVENT_ITEM_NONE, String(u""), nullptr);
            return SubForm::StepEnd::Finished;
        }
        auto quantity = std::make_shared<SubForm>(SubForm::TYPE_SHOPPING_ITEMSELECT2);
        quantity->itemData_ = item;
        quantity->value1_ = mode;
        ad.Push(quantity);
        return SubForm::StepEnd::Early;
    }
    if (ad.IsPushSoftLabel(AppData::SOFT_MODORU, 0)) {
        // Leaving the list marks what it contained as seen, including rows the player did not
        // scroll to. RefreshNew_item comes after the loop because it has to work from the cleared
        // marks.
        for (const auto& e : w.ary1)
            if (ItemData* i = e.As<ItemData>()) {
                i->isShopSee_ = true;
                i->new_ = false;
            }
        w.udat_->RefreshNew_item();
        w.Pop();
        return SubForm::StepEnd::Early;
    }
    if (item != nullptr && item->IsAutoStockChangeAble() && ad.IsPushSoftLabel(AppData::SOFT_AUTOSTOCK, 0))
        item->isAutoStock_ = !item->isAutoStock_;
    return SubForm::StepEnd::Finished;
}

/// How many pieces the quantity may reach: the stock when selling, the room left when buying.
int32_t QuantityLimit(const SubForm& w) {
    if (w.itemData_ == nullptr) return 0;
    // If HAVENUM_MAX were 99, 40 pieces in stock would allow 59 to be bought or 40 to be sold.
    return w.value1_ == MODE_SELL ? w.itemData_->haveNum_ : ItemData::HAVENUM_MAX - w.itemData_->haveNum_;
}

SubForm::StepEnd UpdateQuantity(SubForm& w) {
    tfw::Canvas& canvas = *w.canvas_;
    AppData& ad = *w.apdat_;
    ItemData* item = w.itemData_;
    // Worked out again in each step. A stock above the maximum would give a negative limit, and
    // std::clamp needs an upper bound that is not below the lower one.
    const int32_t limit = std::max(QuantityLimit(w), 0);
    if (canvas.CheckKeyRepeat(tfw::Canvas::KEY_LEFT)) w.value2_ = std::max(w.value2_ - 1, 0);
    if (canvas.CheckKeyRepeat(tfw::Canvas::KEY_RIGHT)) w.value2_ = std::min(w.value2_ + 1, limit);
    // Needed even without a key press, since set-up starts at 1 and the limit may be 0.
    w.value2_ = std::clamp(w.value2_, 0, limit);
    if (w.ConfirmPressed()) {
        // A quantity of 0 is a way out: the window closes and no deal is made.
        if (w.value2_ < 1 || item == nullptr) {
            w.Pop();
            return SubForm::StepEnd::Early;
        }
        if (w.value1_ == MODE_SELL) {
            // No further check is needed, because value2_ has just been limited to the stock.
            w.udat_->SellItem2(*item, w.value2_);
            w.Pop();
            return SubForm::StepEnd::Early;
        }
        // Multiplied in 64 bits, because the product can leave the int range: 30,000,000 times 99
        // is 2,970,000,000, which CanPay then refuses.
        if (!CanPay(ad, int64_t{item->GetPrice(ItemData::PRICE_BUY)} * w.value2_)) {
            // The window and the chosen quantity stay: the player lowers it or backs out.
            ad.ExecEvent(AppData::EVENT_NONE_MONEY, String(u""), nullptr);
            return SubForm::StepEnd::Finished;
        }
        w.udat_->BuyItem2(*item, w.value2_);
        w.Pop();
        return SubForm::StepEnd::Early;
    }
    if (ad.IsPushSoftLabel(AppData::SOFT_MODORU, 0)) {
        w.Pop();
        return SubForm::StepEnd::Early;
    }
    return SubForm::StepEnd::Finished;
}

}  // namespace

SubForm::StepEnd SubForm::UpdateMachine() {
    // The helpers return Early where they themselves have opened or closed something or changed
    // the form. In other cases they return Finished, which includes refusals that leave the window
    // open.
    switch (type_) {
        case TYPE_TENANT_INFO_NEWVER:
            return UpdateInfo(*this);
        case TYPE_TENANT_SETUP_CHANGE:
            return UpdateLevel(*this);
        case TYPE_SHOPPING_TOP:
            return UpdateShopFront(*this);
        case TYPE_SHOPPING_ITEMSELECT:
            return UpdateShopList(*this);
        case TYPE_SHOPPING_ITEMSELECT2:
            return UpdateQuantity(*this);
        default:
            return StepEnd::Finished;
    }
}

// ---- Drawing ----------------------------------------------------------------------------------------------

namespace {

/// The bottom pair of the overview: two buttons centred on x 70 and 170; the crane's left one
/// carries its prize's icon.
void DrawButtonPair(SubForm& w, ScreenGraphics& g, const String& left, const String& right, const ItemData* prize) {
    const std::array<String, 2> labels{left, right};
    for (int32_t i = 0; i < 2; ++i) {
        const String& label = labels[static_cast<size_t>(i)];
        // The icon takes 18 pixels, and only on the left button when a prize is given.
        const int32_t extra = i == 0 && prize != nullptr ? 18 : 0;
        // Eight pixels of padding on each side. A 60-pixel label with a prize gives 60 + 16 + 18 =
        // 94, so the button starts at 70 - 47 = 23 and its text at 23 + 8 + 18 = 49.
        const int32_t bw = g.StringWidth(label) + 16 + extra;
        const int32_t bx = kPairX[static_cast<size_t>(i)] - bw / 2;
        if (w.select_ == i) {
            Fill(g, SubForm::SC_WINDOW_SELECT, bx, kBtmY, bw, 16);
            DrawFinger(g, bx - 4, kBtmY + 9);
        }
        if (extra > 0) {
            DrawItemIcon(g, *prize, bx + 6, kBtmY);
            DrawAutoStock(g, *prize, bx + 5, kBtmY - 4);
        }
        Text(g, label, bx + 8 + extra, kBtmY + 2, kLeftTop);
        // The touch value carries the button's number, so it names the same choice as select_. The
        // touched area is the button's own rectangle, widened by the margins.
        g.AddTouch(GameView::ID_RECT, std::array<int32_t, 4>{bx, kBtmY, bw, 16}, GameView::VALUE_SELECT | i,
                   TouchOption::Create(TouchOption::FLAG_TOUCH_F_RECT)->Margin(30, 30, 30, 30));
    }
}

void DrawInfoOverview(ScreenGraphics& g, const BaseGameData& kind, const GameData* title,
                      const GameMachine* machine) {
    const bool en = MyFormBase::En();
    const bool facility = IsFacility(&kind);
    // A facility has no column of figures beside its picture, so frame and picture move to the
    // middle of the window.
    const int32_t frameX = facility ? 80 : 30, chipX = facility ? 120 : 70;
    g.SetColor(181, 219, 166);
    g.DrawRect(frameX, 88, 79, 73);
    // Keeps a picture larger than the frame from spilling over the text around it. The matching
    // PopClip has to run before the branch for facilities can return.
    g.PushClip(frameX, 88, 81, 75);
    Fill(g, WindowRgb(219, 249, 207), frameX + 1, 89, 78, 72);
    SubForm::DrawMapchip2(g, chipX, 125, kind.mapchipDataId_, 0);
    g.PopClip();
    if (facility) {
        // The explanation is written about a title and needs the native graphics; without either
        // it is left out. Without a machine the price is passed as null, so that it does not pass
        // for a price of 0.
        if (title != nullptr)
            if (tfw::ui::Graphics* native = g.Native()) {
                int32_t price = machine != nullptr ? machine->GetParam(BGD::PARAM_PRICE) : 0;
                const_cast<BaseGameData&>(kind).Draw_explain(*native, 172, machine != nullptr ? &price : nullptr, *title);
            }
        return;
    }
    if (machine != nullptr) {
        DrawComImage(g, AppData::RESCOM_IMG_RT_STR02, 44, 151);
        DrawComImage(g, AppData::RESCOM_IMG_WND_LV, 73, 153);
        // Levels are stored from 0 and shown from 1.
        Num(g, AppData::RESCOM_SEB_NUMBER16, machine->gameDifficult_ + 1, 94, 152, kNumCentre);
    }
    // A placed machine answers with its own figures, which depend on its level. Without one the
    // title's figures are used, and 0 if there is no title either.
    auto param = [&](int32_t id) {
        if (machine != nullptr) return machine->GetParam(id);
        return title != nullptr ? title->GetParam(id) : 0;
    };
    const bool medal = kind.playHow_ == BGD::PLAYHOW_MEDAL;
    struct Row {
        const char16_t* label;
        int32_t mode, index, param;
    };
    // The last column is the parameter id given to `param`, and it differs from the row order: the
    // price, id 3, stands first. The loop below also picks the number format by row, so moving a
    // row means changing that as well.
    const std::array<Row, 5> rows{{
        {medal ? u"ﾒﾀﾞﾙﾚｰﾄ" : u"1ﾌﾟﾚｲ", kIconMoney, 0, 3},
        {u"面白さ", ICON_STATUS, ICONIDX_STA_QUALITY, 0},
        {u"難しさ", ICON_STATUS, ICONIDX_STA_DIFFICULT, 1},
        {u"魅力", ICON_STATUS, ICONIDX_STA_CHARM, 2},
        {kind.Check(0x20000) ? u"管理費" : u"電気代", ICON_STATUS, kIconUpkeep, 4},
    }};
    for (int32_t r = 0; r < 5; ++r) {
        const Row& row = rows[static_cast<size_t>(r)];
        const int32_t dy = kRowPitch * r;
        SubForm::Draw_icon(g, 116, 94 + dy, row.mode, row.index);
        Text(g, Lt(row.label), 134, 96 + dy, kLeftTop, SubForm::SC_WINDOW_BLACK, en ? 7 : 0);
        const int32_t value = param(row.param);
        if (r == 0 && medal)
            P().numbers_.Draw_medalValue(g, 212, 97 + dy, value, kDigits9, kNumRight);
        else if (r == 0)
            Money(g, kDigits9, value, 212, 97 + dy);
        else if (r == 4)
            Money(g, kDigits14, value, 212, 97 + dy);
        else
            Num(g, kDigits11, value, 212, 97 + dy);
    }
    Text(g, Lt(u"開発P"), 24, 173, kLeftTop);
    Num(g, kDigits11, kind.GetDataParam(BGD::DATA_GENREP), 110, 174);
}

void DrawInfo(SubForm& w, ScreenGraphics& g) {
    const BaseGameData* kindPtr = KindOf(w);
    if (kindPtr == nullptr) return;
    const BaseGameData& kind = *kindPtr;
    const GameData* title = TitleOf(w);
    const GameMachine* machine = MachineOf(w);
    const bool en = MyFormBase::En();
    const bool facility = IsFacility(&kind);
    const int32_t v = PageValue(w);
    const int32_t pages = static_cast<int32_t>(w.ary3.size());
    SubForm::DrawWindow(g, kInfoW, kInfoH, 0,
                        Lt(kind.playInfo_ == BGD::PLAYINFO_GAMEMACHINE ? u"ゲーム機情報" : u"設備情報"), 0);
    // On the popularity page the box is 15 pixels taller, ending at 199 instead of 184.
    SubForm::DrawBox(g, kInfoBox[0], kInfoBox[1], kInfoBox[2], v == 1 ? kInfoBoxBottomGene : kInfoBox[3], 0);
    const String name = title != nullptr ? SafeName(title->name_) : SafeName(kind.name_);

    // Header line.
    if (v == 0) {
        // The name starts where the genre icon would be, and moves 18 pixels right when there is
        // one. Kinds built as road have none.
        int32_t nameX = 24;
        if (kind.buildType_ != BGD::BUILDTYPE_ROAD) {
            SubForm::Draw_icon(g, 24, 68, SubForm::ICON_GENRE, kind.icon_);
            nameX = 42;
        }
        Text(g, name, nameX, 70, kLeftTop, SubForm::SC_WINDOW_BLACK, en ? 10 : 0);
        // `size` only has an effect in English; other languages pass 0.
        auto upkeep = [&](int32_t value, int32_t size) {
            SubForm::Draw_icon(g, 124, 68, ICON_STATUS, kIconUpkeep);
            Text(g, Lt(u"電気代"), 142, 70, kLeftTop, SubForm::SC_WINDOW_BLACK, en ? size : 0);
            Money(g, kDigits14, value, 216, 71);
        };
        if (machine != nullptr) {
            const int32_t how = kind.playHow_;
            // Machines that are played show their yearly income, other placed ones their upkeep.
            // Without a machine, upkeep appears only for kinds of build tab 0 that cost at least
            // 1.
            if (how == BGD::PLAYHOW_GAMEPLAY || how == BGD::PLAYHOW_MEDAL || how == BGD::PLAYHOW_UFO)
                SubForm::Draw_yearIncome(g, 130, 222, 68, machine);
            else
                upkeep(machine->GetParam(BGD::PARAM_UPKEEP), 6);
        } else if (kind.buildTabType_ == 0 && kind.GetParam(BGD::PARAM_UPKEEP) >= 1) {
            upkeep(kind.GetParam(BGD::PARAM_UPKEEP), 8);
        }
    } else if (v == 1) {
        SubForm::Draw_icon(g, 24, 68, SubForm::ICON_GENRE, kind.icon_);
        Text(g, name, 42, 70, kLeftTop);
        DrawComImage(g, AppData::RESCOM_IMG_RT_STR00, 144, 68);
        const int32_t popular = machine != nullptr ? machine->GetPopular() : title != nullptr ? title->GetPopular() : 0;
        Num(g, kDigits9, popular, 212, 70);
    } else {
        Text(g, Lt(u"専門ｺｰﾅｰ"), 30, 70, kLeftTop);
        SubForm::Draw_icon(g, 120, 68, ICON_STATUS, ICONIDX_STA_CHARM);
        Text(g, Lt(u"魅力"), 138, 70, kLeftTop, SubForm::SC_WINDOW_BLACK, en ? 8 : 0);
        SubForm::Draw_icon(g, 168, 68, kIconMoney, 0);
        Text(g, Lt(u"1ﾌﾟﾚｲ"), 186, 70, kLeftTop, SubForm::SC_WINDOW_BLACK, en ? 8 : 0);
    }

    // Body.
    if (v == 0) {
        DrawInfoOverview(g, kind, title, machine);
    } else if (v == 1) {
        w.Draw_gameDevelInfoInBody(g, SubForm::TYPE_TENANT_INFO_NEWVER, SubForm::DEVELINFO_INBODY_GENERATION, title);
    } else {
        const int32_t n = static_cast<int32_t>(w.ary1.size());
        if (n == 0) Text(g, Lt(u"ボーナスはありません"), 120, 97, kCentreTop);
        // Corner pages start at page value 2, which is where the 10 comes from. With 7 corners,
        // value 2 covers 0 to 4, and value 3 covers 5 and 6, drawn at y 98 and 117.
        const int32_t from = kCornersPerPage * v - 10, to = std::min(n, kCornersPerPage * v - 5);
        for (int32_t i = std::max(from, 0); i < to; ++i) {
            const SpCornerData* corner = w.ary1[static_cast<size_t>(i)].As<SpCornerData>();
            if (corner == nullptr) continue;
            const int32_t y = 98 + kRowPitch * (i - from);
            Text(g, MyFormBase::LT(corner->name_), 30, y, kLeftTop);
            P().numbers_.Draw_plusValue(g, 155, y + 1, corner->efValue1_, kDigits11, kNumRight);
            P().numbers_.Draw_plusMoney(g, 210, y + 1, corner->efValue2_, kDigits11, kNumRight);
        }
    }

    // Page scroll bar.
    P().windows_.DrawVerticalScroll(g, 221, 85, 4, 110, 0, pages - 1, 1, GameView::VALUE_PAGE);

    // Bottom line.
    if (w.isConfirm_) {
        // On the other pages of a confirmation window the bottom line stays empty, corner totals
        // included.
        if (v == 0)
            SubForm::Draw_btmMsg_touch(g, Lt(u"了解"), 120, kBtmY, true, true, SubForm::SC_WINDOW_BLACK, 0, nullptr);
        return;
    }
    if (facility) {
        if (v == 0)
            SubForm::Draw_btmMsg_touch(g, Lt(u"閉じる"), 120, kBtmY, true, true, SubForm::SC_WINDOW_BLACK, 0, nullptr);
        return;
    }
    if (v == 0 && machine != nullptr) {
        if (IsCrane(&kind)) {
            // A crane whose prize id is not in the table gets null here, and its button is drawn
            // without the icon.
            const ItemData* prize = ItemRow(machine->ufoItem_);
            DrawButtonPair(w, g, Lt(u"景品変更"), Lt(u"設定変更"), prize);
        } else if (IsDeveloped(title)) {
            DrawButtonPair(w, g, Lt(u"名前変更"), Lt(u"設定変更"), nullptr);
        } else {
            SubForm::Draw_btmMsg_touch(g, Lt(u"設定を変更する"), 120, kBtmY, true, true, SubForm::SC_WINDOW_BLACK, 0,
                                       nullptr);
        }
        return;
    }
    if (v >= 2) {
        const String total = MyFormBase::LT(String(en ? u"Total: <co=0064DD><0></co>" : u"合計 <co=0064DD><0></co>個"),
                                            int64_t{static_cast<int64_t>(w.ary1.size())});
        // DrawString2 takes no colour argument, so the colour must be set beforehand.
        g.SetColor(SubForm::SC_WINDOW_BLACK);
        g.DrawString2(total, 35, kBtmY + 2, kLeftTop);
        SubForm::Draw_icon(g, 108, kBtmY, ICON_STATUS, kIconUpkeep);
        Text(g, Lt(u"電気代"), 126, kBtmY + 2, kLeftTop, SubForm::SC_WINDOW_BLACK, en ? 8 : 0);
        const int32_t cut = machine != nullptr ? machine->GetUpkeepCutRate() : 0;
        P().numbers_.Draw_minusValue(g, 193, kBtmY + 3, cut, kDigits9, kNumRight);
        DrawComSeb(g, AppData::RESCOM_SEB_MENURT01, AppData::RESCOM_IMG_MENURT01, 0, 194, kBtmY + 3);
    }
}

void DrawLevel(SubForm& w, ScreenGraphics& g) {
    if (w.workI_.size() < static_cast<size_t>(SubForm::WORKI_SETTING_MAX)) return;
    const GameMachine* machine = MachineOf(w);
    const BaseGameData* kind = KindOf(w);
    if (kind == nullptr) return;
    // Clamped again because v indexes the table of level texts.
    const int32_t v = std::clamp(w.workI_[SubForm::WORKI_SETTING_VALUE], 0, 4);
    const int32_t t = std::clamp(kind->GetInfoTypeIndex(), 0, 2);
    SubForm::DrawWindow(g, kInfoW, kInfoH, 0, String(u""), 0);
    SubForm::DrawBox(g, 17, 57, 219, 184, 0);

    // Heading: the genre icon and "<name>の設定変更" centred as one.
    const String heading = Lt(u"<0>の設定変更", TitleName(w));
    // Icon and text are treated as one block around x 120. A 100-pixel text gives half = 59: the
    // icon stands at 61, and the text ends at 179 and so starts at 79, 18 pixels after the icon.
    const int32_t half = (g.StringWidth(heading) + 18) / 2;
    SubForm::Draw_icon(g, 120 - half, 48, SubForm::ICON_GENRE, kind->icon_);
    Text(g, heading, 120 + half, 50, kRightTop, SubForm::SC_WINDOW_WHITE);

    DrawComImage(g, AppData::RESCOM_IMG_WND_SETTING_BACK00, 49, 81);
    Text(g, MyFormBase::LT(String(BGD::INFO_DIFFICULTSTR4[t])), 57, 86, kLeftTop, SubForm::SC_WINDOW_NEW_BLACK);
    Text(g, MyFormBase::LT(String(BGD::INFO_DIFFICULTSTR3[t][v])), 163, 86, kCentreTop, SubForm::SC_WINDOW_NEW_BLUE);

    DrawComImage(g, AppData::RESCOM_IMG_WND_SETTING_BACK01, 76, kLevelRowY);
    auto arrow = [&](int32_t image, int32_t x, int32_t key) {
        DrawComImage(g, image, x, kLevelRowY);
        // Touching an arrow carries row 0 and the arrow's key together, so it means the same as
        // pressing that key on the level row.
        g.AddTouch(GameView::ID_RECT_CLICK, std::array<int32_t, 4>{x, kLevelRowY, 23, 23}, GameView::VALUE_SELECT | 0,
                   TouchOption::Create()->Margin(20, 20, 20, 20)->ExtendValues(GameView::VALUE_KEY | key));
    };
    arrow(AppData::RESCOM_IMG_WND_SETTING_OBJ00, kArrowLeftX, GameView::KEYID_LEFT);
    arrow(AppData::RESCOM_IMG_WND_SETTING_OBJ01, kArrowRightX, GameView::KEYID_RIGHT);
    // The arrows' middles, kept for the effect in UpdateLevel: 51 + 11 = 62, 164 + 11 = 175 and
    // 113 + 11 = 124, for images 23 wide. These have to be moved together with the arrow
    // constants. The y values include the drawing origin.
    w.workI_[SubForm::WORKI_SETTING_ARROW1_X] = 62;
    w.workI_[SubForm::WORKI_SETTING_ARROW1_Y] = g.OriginY() + 124;
    w.workI_[SubForm::WORKI_SETTING_ARROW2_X] = 175;
    w.workI_[SubForm::WORKI_SETTING_ARROW2_Y] = g.OriginY() + 124;
    // Level v lights v + 1 of the five marks: at v = 2 the first three use frame 0 and the last
    // two frame 1.
    for (int32_t m = 0; m < 5; ++m)
        DrawComSeb(g, AppData::RESCOM_SEB_WND_GSET_DIFFICULT, AppData::RESCOM_IMG_WND_GSET_DIFFICULT, m <= v ? 0 : 1,
                   83 + 8 * m, 118);
    DrawComImage(g, AppData::RESCOM_IMG_WND_LV, 129, 120);
    Num(g, AppData::RESCOM_SEB_NUMBER16, v + 1, 150, 119, kNumCentre);

    // The machine stands in the box's lower left corner, inside the box (a chip is 60 wide).
    if (const MapchipData* chip = kind->GetMapchipData()) {
        g.PushClip(18, 58, 50, 126);
        SubForm::DrawMapchip(g, 12, 166, 0, *chip, nullptr);
        g.PopClip();
    }

    // The gauge runs the other way for games that are played. At level 0 they get frame 4 for
    // interest and 0 for difficulty, other kinds the reverse. The two frames add up to 4 at every
    // level.
    const int32_t gauge = kind->playHow_ == BGD::PLAYHOW_GAMEPLAY ? 4 - v : v;
    struct EffectRow {
        const char16_t* label;
        int32_t index, param, seb, image, frame;
    };
    const std::array<EffectRow, 2> rows{{
        {u"面白さ", ICONIDX_STA_QUALITY, 0, AppData::RESCOM_SEB_WND_SETTING_OBJ02, AppData::RESCOM_IMG_WND_SETTING_OBJ02,
         gauge},
        {u"難しさ", ICONIDX_STA_DIFFICULT, 1, AppData::RESCOM_SEB_WND_SETTING_OBJ03, AppData::RESCOM_IMG_WND_SETTING_OBJ03,
         4 - gauge},
    }};
    for (int32_t r = 0; r < 2; ++r) {
        const EffectRow& row = rows[static_cast<size_t>(r)];
        const int32_t y = 151 + 21 * r;
        SubForm::Draw_icon(g, 69, y, ICON_STATUS, row.index);
        g.SetColor(SubForm::SC_WINDOW_BLACK);
        // Leaves 40 pixels for the label, so that a long translation does not run into the figure
        // ending at 152.
        g.DrawStringFit(Lt(row.label), 88, y + 2, kLeftTop, 152 - 88 - 24);  // left of its figure
        // The machine already has the level being tried, so this is the figure as it would be
        // after confirming.
        Num(g, kDigits11, machine != nullptr ? machine->GetParam(row.param) : 0, 152, y + 3);
        DrawComSeb(g, row.seb, row.image, row.frame, 158, y);
    }
    SubForm::Draw_icon(g, 192, 151, ICON_STATUS, ICONIDX_STA_HEART);
    if (tfw::Language::GetLanguageCode() == String(u"zh-CN")) {
        Text(g, String(u"经验值"), 192, 174, kLeftTop, WindowRgb(255, 255, 0), 8);
    } else {
        DrawComImage(g, AppData::RESCOM_IMG_WND_GDAY_OBJ4, 192, 172);
    }
    Fill(g, WindowRgb(223, 223, 223), 69, 169, 140, 1);
    // The 1 after the colour is the value of select_ that belongs to this button. DrawQuantity
    // passes 0 there, as its button is row 0.
    SubForm::Draw_btmMsg_touch(g, Lt(u"決定"), 120, kBtmY, w.select_ == 1, w.select_ == 1, SubForm::SC_WINDOW_BLACK, 1,
                               TouchOption::Create(TouchOption::FLAG_TOUCH_F_RECT)->Margin(30, 30, 30, 30));
}

void DrawShopFront(SubForm& w, ScreenGraphics& g) {
    SubForm::DrawWindow(g, kInfoW, kShopFrontH, 0, Lt(SubForm::PUMPKIN_NAME), 0);
    DrawComImage(g, AppData::RESCOM_IMG_PUMPWIN01, 71, 82);
    Text(g, Lt(u"いらっしゃいませ"), 86, 85, kLeftTop);
    DrawMerchantFace(g, 52, 83);
    AppData* ad = AppData::Peek();
    if (ad != nullptr)
        if (tfw::Image* back = P().packs_.Image(ad->resEvent_.get(), AppData::RESEVENT_IMG_SHOP_BACK))
            g.DrawImage(*back, 34, 101);
    const std::array<const char16_t*, 2> labels{u"ｱｲﾃﾑの購入", u"ｱｲﾃﾑの売却"};
    tfw::Image* plate = P().packs_.Image(P().packs_.com, AppData::RESCOM_IMG_BAR_MIDDLEWINDOW);
    for (int32_t k = 0; k < 2; ++k) {
        const int32_t top = 117 + 26 * k;
        // The plate image holds two states of 26 pixels above each other: the upper one for the
        // selected row, the lower for the other.
        if (plate != nullptr) g.DrawImage(*plate, 56, top, 0, k == w.select_ ? 0 : 26, 134, 26);
        g.AddTouch(GameView::ID_LIST, std::array<int32_t, 4>{56, top, 134, 26}, GameView::VALUE_SELECT | k,
                   TouchOption::Create()->Margin(20, 20, 10, 10));
        Text(g, Lt(labels[static_cast<size_t>(k)]), 120, top + 7, kCentreTop);
        // The mark belongs to the buying row only, and shows while the store reports goods of that
        // kind.
        if (k == 0 && w.udat_ != nullptr && w.udat_->IsExistShopSeeItem()) DrawNewMark(g, 164, top + 14);
        if (k == w.select_) DrawFinger(g, 68, top + 13);
    }
    Text(g, Lt(w.select_ == 0 ? u"アイテムを購入します" : u"アイテムを売却します"), 120, 189, kCentreTop);
}

void DrawShopList(SubForm& w, ScreenGraphics& g) {
    const bool en = MyFormBase::En();
    const int32_t mode = w.value1_;
    const int32_t page = std::clamp(w.page_, 0, SubForm::PAGE_SHOPITEM_P99_MAX - 1);
    const int32_t n = static_cast<int32_t>(w.ary1.size());
    AppData* ad = AppData::Peek();
    SubForm::DrawWindow(g, kInfoW, kShopListH, 0,
                        MyFormBase::LT(String(u"ﾊﾟﾝﾌﾟｷﾝ商会 <0>/<1>"),
                                       String::FromUtf8(std::to_string(page + 1) + "\t" +
                                                        std::to_string(SubForm::PAGE_SHOPITEM_P99_MAX))),
                        0);
    SubForm::DrawBox(g, kInfoBox[0], kInfoBox[1], kInfoBox[2], kInfoBox[3], 0);
    w.Draw_titleBarArrow(g, kInfoW, kShopListH);

    // The column headings depend on the page. Their x positions are tied to those of the values in
    // the row loop below, so both switches have to be changed together.
    switch (page) {
        case SubForm::PAGE_SHOPITEM_P00_CRANE1:
            Text(g, Lt(u"名前"), 30, 68, kLeftTop);
            Text(g, Lt(u"所持"), 134, 68, kLeftTop);
            Text(g, Lt(u"価格"), 185, 68, kLeftTop);
            break;
        case SubForm::PAGE_SHOPITEM_P01_CRANE2:
            Text(g, Lt(u"名前"), 30, 68, kLeftTop);
            Text(g, Lt(u"景品GETﾎﾞｰﾅｽ"), 139, 68, kLeftTop);
            break;
        case SubForm::PAGE_SHOPITEM_P02_DEVEL1: {
            const std::array<std::array<int32_t, 2>, 4> icons{{{kIconMoney, 0},
                                                              {ICON_STATUS, ICONIDX_STA_QUALITY},
                                                              {ICON_STATUS, ICONIDX_STA_DIFFICULT},
                                                              {ICON_STATUS, ICONIDX_STA_CHARM}}};
            for (int32_t j = 0; j < 4; ++j)
                SubForm::Draw_icon(g, 61 + 43 * j, 68, icons[static_cast<size_t>(j)][0], icons[static_cast<size_t>(j)][1]);
            break;
        }
        default:
            // Six generation columns and then two gender columns: l = 6 and 7 become gender icons
            // 0 and 1, set two pixels lower.
            for (int32_t l = 0; l < 8; ++l)
                SubForm::Draw_icon(g, 49 + 21 * l, l < 6 ? 68 : 70, l < 6 ? kIconGeneration : kIconGender, l < 6 ? l : l - 6);
            break;
    }

    for (int32_t i = 0; i < kVisibleRows; ++i) {
        const int32_t index = w.scrollValue_ + i;
        const ItemData* item = ItemAt(w, index);
        // Rows come without gaps, so the first missing one is the end of the list.
        if (item == nullptr) break;
        const int32_t top = kShopRowTop + kRowPitch * i;
        if (index == w.select_) {
            Fill(g, SubForm::SC_WINDOW_SELECT, kShopRowX, top, kShopRowW, kShopRowH);
            DrawFinger(g, 21, top + 10);
        }
        AddRowTouch(g, kShopRowX, top, kShopRowW, kShopRowH, n > kVisibleRows, index, true);
        if (item->new_) DrawNewMark(g, 10, top + 4);
        DrawItemIcon(g, *item, 30, top);
        DrawAutoStock(g, *item, 29, top - 4);
        if (page <= SubForm::PAGE_SHOPITEM_P01_CRANE2) {
            // Grey means that nothing can be done with the row: a buy-once item already owned, or
            // an item whose last piece has been sold.
            const bool grey = (item->IsBuyOnce() && item->haveNum_ > 0) || (mode == MODE_SELL && item->haveNum_ < 1);
            Text(g, SafeName(MyFormBase::LT(item->name_)), 50, top + 2, kLeftTop,
                 grey ? SubForm::SC_WINDOW_GRAY : SubForm::SC_WINDOW_BLACK, en ? 10 : 0);
        }
        switch (page) {
            case SubForm::PAGE_SHOPITEM_P00_CRANE1: {
                // Buy-once items have no count, since one piece is all they can hold.
                if (!item->IsBuyOnce()) Num(g, kDigits11, item->haveNum_, 154, top + 3);
                const int32_t price = item->GetPrice(mode);
                // Checks one piece, like the confirm step, so a price in the other digits is one
                // that the list would refuse. Selling needs no such check.
                const bool short_ = mode == MODE_BUY && ad != nullptr && !CanPay(*ad, price);
                Money(g, short_ ? kDigits14 : kDigits11, price, 210, top + 3);
                break;
            }
            case SubForm::PAGE_SHOPITEM_P01_CRANE2:
                if (item->IsPrize()) {
                    const int32_t kind = ListAt(item->ufoItemGetParam_, 0);
                    const PrizeBonus b = PrizeBonusOf(kind);
                    SubForm::Draw_icon(g, 138, top, b.mode, b.index);
                    if (b.label != nullptr) Text(g, Lt(b.label), 156, top + 2, kLeftTop, SubForm::SC_WINDOW_BLACK, en ? 7 : 0);
                    P().numbers_.Draw_plusValue(g, 210, top + 3, ListAt(item->ufoItemGetParam_, 1), kDigits11, kNumRight);
                }
                break;
            case SubForm::PAGE_SHOPITEM_P02_DEVEL1:
                for (int32_t j = 0; j < 4; ++j) {
                    const int32_t gain = item->tenantItemUp_[static_cast<size_t>(j)];
                    // Only gains are shown; a value of 0 or less leaves the column empty.
                    if (gain > 0) Num(g, kDigits11, gain, 75 + 43 * j, top + 3);
                }
                break;
            default:
                for (int32_t l = 0; l < 8; ++l) {
                    const int32_t gain = l < 6 ? ListAt(item->develGenerationPopular_, static_cast<size_t>(l))
                                               : ListAt(item->develGenderPopular_, static_cast<size_t>(l - 6));
                    // The size of a gain only selects the digit set: 2 uses kDigits11, and 3 or
                    // more uses kDigits9. A 0 draws nothing.
                    if (gain > 0)
                        P().numbers_.Draw_plus(g, 61 + 21 * l, top + 3, 1, gain < 3 ? kDigits11 : kDigits9, kNumRight);
                    else if (gain < 0)
                        P().numbers_.Draw_minus(g, 61 + 21 * l, top + 3, 1, kDigits14, kNumRight);
                }
                break;
        }
    }
    AddScrollBar(g, 221, 85, 4, 110, n);

    // Without a running message the bottom line belongs to the page: the development label on the
    // last two, the selected item's explanation on the others.
    if (SubForm::shopMode_helpMsgCnt < 1) {
        if (page >= SubForm::PAGE_SHOPITEM_P02_DEVEL1) {
            const String label = Lt(u"ゲーム開発");
            const int32_t half = (g.StringWidth(label) + 18) / 2;
            SubForm::Draw_icon(g, 120 - half, kBtmY, SubForm::ICON_DEVEL, 0);
            Text(g, label, 120 + half, kBtmY + 2, kRightTop);
        } else if (const ItemData* item = ItemAt(w, w.select_)) {
            if (tfw::ui::Graphics* native = g.Native()) item->Draw_winBtmExplain2(*native, 120, 201);
        }
        return;
    }
    Text(g, MyFormBase::LT(SubForm::shopMode_helpMsg), 42, 201, kLeftTop);
    DrawMerchantFace(g, 18, 197);
    if (const ItemData* dealt = ItemRow(SubForm::shopMode_helpMsg_itemId))
        DrawItemIcon(g, *dealt, 113, 199);
    P().numbers_.Draw_multiValue(g, 131, 202, SubForm::shopMode_helpMsg_num, kDigits9, kNumLeft);
    // Rebuilt from unit price and pieces in 64 bits, since a large deal may not fit into an int.
    // It is shown as income after a sale and as an expense after a purchase.
    const int64_t total = int64_t{SubForm::shopMode_helpMsg_price} * SubForm::shopMode_helpMsg_num;
    if (mode == MODE_SELL)
        P().numbers_.Draw_plusMoney(g, 219, 202, total, kDigits9, kNumRight);
    else
        P().numbers_.Draw_minusMoney(g, 219, 202, total, kDigits14, kNumRight);
}

void DrawQuantity(SubForm& w, ScreenGraphics& g) {
    const ItemData* item = w.itemData_;
    if (item == nullptr) return;
    const bool buy = w.value1_ == MODE_BUY;
    AppData* ad = AppData::Peek();
    SubForm::DrawWindow(g, kQuantityW, kQuantityH, 0, String(u""), 0);
    SubForm::DrawBox(g, 27, 96, 209, 161, 0);

    const String name = SafeName(MyFormBase::LT(item->name_));
    // The same centring as in the level window's heading: 18 pixels for the icon, then the name
    // ending at 120 + half.
    const int32_t half = (g.StringWidth(name) + 18) / 2;
    DrawItemIcon(g, *item, 120 - half, 71);
    DrawAutoStock(g, *item, 120 - half - 1, 67);
    Text(g, name, 120 + half, 73, kRightTop, SubForm::SC_WINDOW_WHITE);

    DrawComImage(g, AppData::RESCOM_IMG_PUMPWIN01, 66, 89);
    Text(g, Lt(buy ? u"購入数を決めてね" : u"売却数を決めてね"), 77, 92, kLeftTop);
    DrawMerchantFace(g, 43, 90);

    Text(g, Lt(buy ? u"購入数" : u"売却数"), 40, 121, kLeftTop);
    ScreenPainters& p = P();
    if (tfw::Seb* arrows = p.packs_.Seb(p.packs_.com, AppData::RESCOM_SEB_ARROW00)) {
        // An arrow whose frame is missing gets no touch area. The touch also carries row 1, so
        // using an arrow moves the highlight to the quantity.
        if (p.packs_.HasFrame(*arrows, 0))
            g.AddTouchSeb(GameView::ID_ARROWPRESS2, 145, 129, *arrows, 0, GameView::KEYID_LEFT,
                          TouchOption::Create()->Margin(40, 10, 20, 20)->ExtendValues(GameView::VALUE_SELECT | 1));
        if (p.packs_.HasFrame(*arrows, 1))
            g.AddTouchSeb(GameView::ID_ARROWPRESS2, 196, 129, *arrows, 1, GameView::KEYID_RIGHT,
                          TouchOption::Create()->Margin(10, 40, 20, 20)->ExtendValues(GameView::VALUE_SELECT | 1));
    }
    // select_ only decides what is highlighted here: UpdateQuantity changes the number and accepts
    // a confirm on either row.
    if (w.select_ == 1) Fill(g, SubForm::SC_WINDOW_SELECT, 155, 121, 31, 14);
    Num(g, kDigits11, w.value2_, 171, 123, kNumCentre);

    Text(g, Lt(u"合計金額"), 40, 146, kLeftTop);
    const int64_t total = int64_t{item->GetPrice(buy ? ItemData::PRICE_BUY : ItemData::PRICE_SELL)} * w.value2_;
    // The same CanPay test on the same product as in UpdateQuantity, so the digits change just
    // when buying would be refused for lack of money.
    const bool short_ = buy && ad != nullptr && !CanPay(*ad, total);
    Money(g, short_ ? kDigits14 : kDigits9, total, 193, 148);

    SubForm::Draw_btmMsg_touch(g, Lt(buy ? u"購入する" : u"売却する"), 120, 176, w.select_ == 0, w.select_ == 0,
                               SubForm::SC_WINDOW_BLACK, 0,
                               TouchOption::Create(TouchOption::FLAG_MARKER | TouchOption::FLAG_TOUCH_F_RECT)
                                   ->Margin(30, 30, 20, 20));
}

}  // namespace

void SubForm::DrawMachine(ScreenGraphics& g) {
    // Mirrors the dispatch in UpdateMachine. A new type in this family needs a case in both, and
    // in InitMachine if it has anything to set up; other types draw nothing here.
    switch (type_) {
        case TYPE_TENANT_INFO_NEWVER:
            DrawInfo(*this, g);
            break;
        case TYPE_TENANT_SETUP_CHANGE:
            DrawLevel(*this, g);
            break;
        case TYPE_SHOPPING_TOP:
            DrawShopFront(*this, g);
            break;
        case TYPE_SHOPPING_ITEMSELECT:
            DrawShopList(*this, g);
            break;
        case TYPE_SHOPPING_ITEMSELECT2:
            DrawQuantity(*this, g);
            break;
        default:
            break;
    }
}

}  // namespace game
