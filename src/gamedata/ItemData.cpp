/*
 * Loads the stock items and moves them from unknown to known to bought, keeping stock between 0
 * and HAVENUM_MAX as items are added or taken. State changes in play go through ChangeState, since
 * reaching the bought state also opens a special corner or sets a uniform bit. Setting and
 * GetShopItemList hand out pointers into the current item table, so its rows must be loaded first
 * and outlive them.
 */
#include "gamedata/ItemData.h"

#include <algorithm>

#include "core/StreamUtil.h"
#include "gamedata/GameDataWorld.h"
#include "gamedata/TableAccess.h"

namespace game {

using tfw::StreamUtil;

void ItemData::Load(const TableRow& c) {
    c.Require(COLUMN_NUM);
    id_ = c.Int(0);
    name_ = c.Text(1);
    category_ = c.Int(2);
    icon_ = c.Int(3);
    spCorner_ = c.Int(4);
    type_ = c.Int(5);
    initSellNum_ = c.Int(6);
    initHaveNum_ = c.Int(7);
    rankShop_ = c.Int(8);
    termsScript_ = c.ReadScript(9);
    price_ = c.Int(10);
    makerAddPoint_ = c.Int(11);
    ufoParam_[0] = c.Int(12);
    ufoParam_[1] = c.Int(13);
    ufoItemType_ = c.Int(14);
    ufoItemGetParam_ = c.IntList(15);
    for (int32_t i = 0; i < 4; ++i)
        tenantItemUp_[static_cast<size_t>(i)] = c.Int(16 + i);
    develGenerationPopular_ = c.IntList(20);
    develGenderPopular_ = c.IntList(21);
    tmJoinPrizeLv_ = c.Int(22);
    explain_ = c.Text(23);
    itemStrenInfo_ = c.IntList(24);
    develGenreCost_ = c.Int(25);
    flag_ = c.Int(26);
    if (category_ == CATEGORY_SPCORNER) c.NoteRef(4, -1, spCorner_, u"spCornerData.txt", false);
    if (initHaveNum_ < 0 || initHaveNum_ > HAVENUM_MAX) c.Fail(7, u"the starting stock must be 0 to 999");
}

void ItemData::Setting() {
    ufoInitList.clear();
    ufoSweetInitList.clear();
    itemData_trophy_ = nullptr;
    for (const auto& item : Rows(GameTables::Current().itemData_)) {
        if (item->Check(FLAG_UFO_INIT))
            (item->category_ == CATEGORY_FOOD ? ufoSweetInitList : ufoInitList).push_back(item.get());
        // The first row with the flag stays the trophy; later ones are ignored.
        if (!itemData_trophy_ && item->Check(FLAG_TROPHY)) itemData_trophy_ = item.get();
    }
}

void ItemData::NewGame() {
    state_ = STATE_UNFINDED;
    haveNum_ = initHaveNum_;
    isShopSee_ = false;
    isAutoStock_ = false;
    if (Check(FLAG_INIT) || initSellNum_ > 0) {
        // state_ is already reset here, so a buy-once item takes the full step and opens its
        // corner or uniform too. new_ is cleared afterwards so that starting items carry no mark.
        ChangeState(IsBuyOnce() ? STATE_BUY_SPITEM : STATE_FINDED);
        new_ = false;
        isShopSee_ = true;
    }
}

void ItemData::ChangeState(int32_t state) {
    ChangeStateBy(state, NewRule::ZeroToOne);
    if (state != STATE_BUY_SPITEM) return;
    GameDataWorld& w = GameDataWorld::Current();
    if (category_ == CATEGORY_SPCORNER) w.OpenSpCorner(spCorner_);
    if (category_ == CATEGORY_UNIFORM) {
        // Icon 100 maps to bit 0 and 103 to bit 3, as 103 % 32 + 28 = 35 wraps to 3. The added 32
        // keeps a negative icon in range, and the unsigned shift allows bit 31.
        const int32_t bit = ((icon_ % 32 + 28) % 32 + 32) % 32;
        w.OnUniformFlag(static_cast<int32_t>(uint32_t{1} << bit));
    }
}

void ItemData::Serialize(tfw::OutputStream& out) const {
    WriteProgress(out, false);
    StreamUtil::WriteInt(out, haveNum_);
    StreamUtil::WriteBoolean(out, isShopSee_);
    StreamUtil::WriteBoolean(out, isAutoStock_);
}

void ItemData::Deserialize(tfw::InputStream& in) {
    ReadProgress(in, false);
    haveNum_ = StreamUtil::ReadInt(in);
    isShopSee_ = StreamUtil::ReadBoolean(in);
    isAutoStock_ = StreamUtil::ReadBoolean(in);
}

void ItemData::AddItem(int32_t num) {
    // Added in 64 bits, then clamped: 995 plus 10 stops at 999.
    haveNum_ = Clamp(int64_t{haveNum_} + num, 0, HAVENUM_MAX);
    if (state_ == STATE_UNFINDED) ChangeState(STATE_FINDED);
    // Runs after the step to known, so an unknown buy-once item passes through both states in one
    // call.
    if (IsBuyOnce() && state_ != STATE_BUY_SPITEM) ChangeState(STATE_BUY_SPITEM);
}

void ItemData::SubItem(int32_t num) {
    haveNum_ = Clamp(int64_t{haveNum_} - num, 0, HAVENUM_MAX);
}

bool ItemData::IsAutoStockChangeAble() const {
    return IsPrize() && rankShop_ != -1 && GameDataWorld::Current().NowRank() >= rankShop_ && !IsBuyOnce();
}

bool ItemData::IsLackPrize() const {
    return !IsBuyOnce() && IsPrize() && haveNum_ <= 0 && !isAutoStock_;
}

const std::vector<ItemData*>& ItemData::GetShopItemList() {
    GameDataWorld& w = GameDataWorld::Current();
    const int32_t rank = w.NowRank();
    temp_shopItemList.clear();
    for (const auto& item : Rows(GameTables::Current().itemData_)) {
        const bool offered =
            w.CheckTermScript(item->termsScript_) || (item->rankShop_ != -1 && rank >= item->rankShop_);
        // Either the script or the store rank can offer an item, and a rankShop_ of -1 rules out
        // the rank. Items in the bought state drop out.
        if (!offered || item->state_ == STATE_BUY_SPITEM) continue;
        if (item->state_ == STATE_UNFINDED) item->ChangeState(STATE_FINDED);
        temp_shopItemList.push_back(item.get());
    }
    return temp_shopItemList;
}

bool ItemData::IsExistShopItemNew() {
    // Asking has effects: it refills the shared list and makes unseen offered items known before
    // their marks are read.
    const auto& list = GetShopItemList();
    return std::any_of(list.begin(), list.end(), [](const ItemData* i) { return i->new_; });
}

int32_t ItemData::PlusMarkNum(int32_t raise) {
    if (raise <= 0) return 0;
    if (raise < 5) return 1;
    if (raise < 10) return 2;
    return 3;
}

int32_t ItemData::IconKind() const {
    // Numbers below 100, negative ones included, use the item icon; 300 and above draw nothing.
    if (icon_ < 100) return 0;
    if (icon_ < 200) return 1;
    if (icon_ < 300) return 2;
    return -1;
}

}  // namespace game
