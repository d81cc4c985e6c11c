// Clerk capacity, clear points, the shop meter, the shop's purchases and sales and the new
// marks of the table rows.

#include <algorithm>
#include <limits>

#include "core/Property.h"
#include "gamedata/ActivityData.h"
#include "gamedata/AppDataConstants.h"
#include "gamedata/BaseGameData.h"
#include "gamedata/GameTables.h"
#include "gamedata/GuestData.h"
#include "gamedata/ItemData.h"
#include "gamedata/SpCornerData.h"
#include "store/StoreApp.h"
#include "store/UserData.h"

namespace game {

namespace {

// The weight is applied in float and the cast then drops the fraction towards zero: 7 at a weight
// of 0.5 gives 3.5 and so 3 points.
int64_t Points(int64_t raw, float weight) {
    return static_cast<int64_t>(static_cast<float>(raw) * weight);
}

}  // namespace

// The money book's hook wins over the running app's save. With neither there is no balance to
// read, and the answer is 0.
int64_t UserData::GameMoney() const {
    if (moneyBook_.money) return moneyBook_.money();
    StoreApp* ap = StoreApp::Current();
    const tfw::Property* save = ap != nullptr ? ap->GameSave() : nullptr;
    if (save == nullptr || !save->lngs) return 0;
    return save->lngs->at(AppDataConstants::SAVEL_MONEY);
}

void UserData::AddGameMoney(int32_t add, int32_t recordId) {
    if (moneyBook_.change) {
        moneyBook_.change(add, recordId);
    } else if (StoreApp* ap = StoreApp::Current(); ap != nullptr && ap->GameSave() != nullptr) {
        ap->AddMoney(add, recordId);
    } else {
        // With no hook and no save there is no balance to move, so only the current month's record
        // takes the amount.
        RecordAddMoney(recordId, add);
    }
}

void UserData::SubGameMoney(int32_t sub, int32_t recordId) {
    if (moneyBook_.change) {
        // Widened before the sign is turned, because the lowest 32-bit value has no positive
        // counterpart in 32 bits.
        moneyBook_.change(-int64_t{sub}, recordId);
    } else if (StoreApp* ap = StoreApp::Current(); ap != nullptr && ap->GameSave() != nullptr) {
        ap->SubMoney(sub, recordId);
    } else {
        RecordSubMoney(recordId, sub);
    }
}

bool UserData::IsAbleClerkRecruit() const {
    // A rank outside the table takes the nearest end, so the index stays valid. With a capacity of
    // 3, two clerks leave room for one more and three do not.
    const size_t rank = static_cast<size_t>(std::clamp(nowRank_, 0, static_cast<int32_t>(CLERK_CAPACITY.size()) - 1));
    return clerkList_.Size() < CLERK_CAPACITY[rank];
}

void UserData::SetClearPoint() {
    const GameTables& t = GameTables::Current();
    std::vector<const GuestData*> guests;
    if (t.guestData_ != nullptr)
        for (const auto& g : *t.guestData_)
            if (g && g->state_ == GuestData::STATE_FINDED && g->charaType_ == GuestData::CHARATYPE_GUEST)
                guests.push_back(g.get());
    int64_t lvSum = 0;
    for (const GuestData* g : guests) lvSum += g->gameLv_;
    int64_t pairs = 0;
    // Every ordered pair of different guests is looked at, so a friendship flagged on both sides
    // counts twice and the halving below brings it back to one. The flag list is indexed by the
    // other guest's row id, hence the range test before the lookup.
    for (const GuestData* a : guests)
        for (const GuestData* b : guests)
            if (a != b && b->id_ >= 0 && static_cast<size_t>(b->id_) < a->goodFriend_appearWin_.size() &&
                a->goodFriend_appearWin_[static_cast<size_t>(b->id_)])
                ++pairs;
    pairs /= 2;
    int64_t discovered = 0;
    if (t.baseGameData_ != nullptr)
        for (const auto& k : *t.baseGameData_)
            if (k && k->state_ != 0 && k->playInfo_ == 1) ++discovered;
    // The position here is also the index in clear_point, so the order of the entries is part of
    // the result. GetStorePopular refreshes the stored popularity and its breakdown as it is read.
    const std::array<std::pair<int64_t, float>, CP_MAX> cp{{{GameMoney(), W_MONEY},
                                                            {GetStorePopular(), W_STOREPOPULAR},
                                                            {actMeter_[ACTM_LV], W_ACTIVITYLV},
                                                            {lvSum, W_GUEST_LVSUM},
                                                            {pairs, W_GUEST_GOODFRIENDNUM},
                                                            {discovered, W_GAME_DISCOVER},
                                                            {tmTotalData_[TTD_NUM_VICTORY], W_TM_WINNUM},
                                                            {hscAchieveNum_, W_HSC_WINNUM}}};
    for (size_t i = 0; i < cp.size(); ++i) clear_point[i] = {cp[i].first, Points(cp[i].first, cp[i].second)};
}

// Pays for level after level out of the value until the rest no longer reaches the next step. If
// the steps from levels 1, 2 and 3 cost 100, 120 and 150, level 1 with 250 becomes level 3 with
// 30. At SHOPLV_MAX the loop stops and the value is kept as it is. The result is a reference to a
// member that the next call overwrites, so copy it if it must last.
const std::array<int32_t, 2>& UserData::UpdateShopMeterValue(int32_t level, int32_t value) {
    outMeterValue = {level, value};
    while (outMeterValue[OUTMETER_LV] <= SHOPLV_MAX - 1 &&
           outMeterValue[OUTMETER_VALUE] >= GetShopNextLvUpValue(outMeterValue[OUTMETER_LV])) {
        outMeterValue[OUTMETER_VALUE] -= GetShopNextLvUpValue(outMeterValue[OUTMETER_LV]);
        outMeterValue[OUTMETER_LV] = std::min(outMeterValue[OUTMETER_LV] + 1, SHOPLV_MAX);
    }
    return outMeterValue;
}

void UserData::AddShopMeter(int32_t add) {
    auto sat = [](int64_t v) {
        return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                        std::numeric_limits<int32_t>::max()));
    };
    // SHOPM_VALUE is what remains towards the next level and is reduced by the level-ups below;
    // SHOPM_VALUESUM takes the same amounts but is never charged for a level here.
    shopMeter_[SHOPM_VALUE] = sat(int64_t{shopMeter_[SHOPM_VALUE]} + add);
    shopMeter_[SHOPM_VALUESUM] = sat(int64_t{shopMeter_[SHOPM_VALUESUM]} + add);
    const std::array<int32_t, 2> r = UpdateShopMeterValue(shopMeter_[SHOPM_LV], shopMeter_[SHOPM_VALUE]);
    shopMeter_[SHOPM_LV] = r[OUTMETER_LV];
    shopMeter_[SHOPM_VALUE] = r[OUTMETER_VALUE];
}

// What counts is the change in haveNum_, not the number asked for. If 5 are wanted at a price of
// 200 and the stock grows by 3, then 600 is charged, the callback hears of 3 and 3 is returned.
int32_t UserData::BuyItem2(ItemData& item, int32_t num) {
    if (num <= 0) return 0;
    const int32_t before = item.haveNum_;
    item.AddItem(num);
    const int32_t moved = item.haveNum_ - before;
    const int64_t cost = int64_t{moved} * item.price_;
    // The cost is worked out in 64 bits and capped at the largest 32-bit amount, since
    // SubGameMoney takes no more than that.
    SubGameMoney(static_cast<int32_t>(std::min<int64_t>(cost, std::numeric_limits<int32_t>::max())), RECORD_ID_SHOP);
    if (item.IsBuyOnce()) item.state_ = ItemData::STATE_BUY_SPITEM;
    if (moved > 0 && onShopDeal) onShopDeal(item, item.price_, moved, true);
    return moved;
}

int32_t UserData::SellItem2(ItemData& item, int32_t num) {
    if (num <= 0) return 0;
    const int32_t before = item.haveNum_;
    item.SubItem(num);
    const int32_t moved = before - item.haveNum_;
    // The price is quartered in whole numbers before it is multiplied: at 250 each item pays 62,
    // so three bring 186 and not 187.
    const int64_t pay = int64_t{moved} * (item.price_ / 4);
    AddGameMoney(static_cast<int32_t>(std::min<int64_t>(pay, std::numeric_limits<int32_t>::max())), RECORD_ID_SHOP);
    if (moved > 0 && onShopDeal) onShopDeal(item, item.GetPrice(ItemData::PRICE_SELL), moved, false);
    return moved;
}

// A marked row counts only once its state has left 0, so a mark on a row still in state 0 stays
// silent.
bool UserData::IsExistItemNew() const {
    const auto* rows = GameTables::Current().itemData_;
    if (rows != nullptr)
        for (const auto& r : *rows)
            if (r && r->state_ != 0 && r->new_) return true;
    return false;
}

// Guests and clerks share one table; the character type decides which of the two questions a
// marked row answers.
bool UserData::IsExistGuestNew() const {
    const auto* rows = GameTables::Current().guestData_;
    if (rows != nullptr)
        for (const auto& r : *rows)
            if (r && r->state_ == 1 && r->charaType_ == GuestData::CHARATYPE_GUEST && r->new_) return true;
    return false;
}

bool UserData::IsExistClerktNew() const {
    const auto* rows = GameTables::Current().guestData_;
    if (rows != nullptr)
        for (const auto& r : *rows)
            if (r && r->state_ == 1 && r->charaType_ == GuestData::CHARATYPE_CLERK && r->new_) return true;
    return false;
}

bool UserData::IsExistNew_activity() const {
    const auto* rows = GameTables::Current().activityData_;
    if (rows != nullptr)
        for (const auto& r : *rows)
            if (r && r->new_) return true;
    return false;
}

void UserData::RefreshNewItem() {
    if (auto* rows = GameTables::Current().itemData_)
        for (auto& r : *rows)
            if (r) r->new_ = false;
}

bool UserData::IsExistNew_spCornerData() const {
    const auto* rows = GameTables::Current().spCornerData_;
    if (rows != nullptr)
        for (const auto& r : *rows)
            if (r && r->new_) return true;
    return false;
}

void UserData::RefreshNew_spCornerData() {
    if (auto* rows = GameTables::Current().spCornerData_)
        for (auto& r : *rows)
            if (r) r->new_ = false;
}

// Clears the marks of guests and clerks alike, as both live in this table, so IsExistClerktNew
// turns false along with IsExistGuestNew.
void UserData::RefreshNewGuest() {
    if (auto* rows = GameTables::Current().guestData_)
        for (auto& r : *rows)
            if (r) r->new_ = false;
}

void UserData::RefreshNew_activity() {
    if (auto* rows = GameTables::Current().activityData_)
        for (auto& r : *rows)
            if (r) r->new_ = false;
}

}  // namespace game

#include "gamedata/GameData.h"
#include "store/GameMachine.h"

namespace game {

bool UserData::IsExistNew_item() const {
    return GameTables::Current().itemData_ != nullptr && ItemData::IsExistShopItemNew();
}

// Rebuilds the build menu's pages, their marks and each title's count of placed machines from
// nothing. The pages hold plain pointers into titles_, so they must be built again after a title
// is removed.
void UserData::SetIsExistBuildNew() {
    isBuildNew = {false, false, false};
    for (auto& t : titles_)
        if (t) t->buildNumInStore_ = 0;
    for (GameMachine* m : gameMachineList_.List())
        if (m != nullptr && m->GetGameData() != nullptr) ++m->GetGameData()->buildNumInStore_;
    for (auto& page : buildList) page.clear();
    const GameData* work = nullptr;
    // Searched from the back, so the location-test title found is the last one in the list. The
    // loop below leaves out titles with its uid.
    for (auto it = titles_.rbegin(); it != titles_.rend(); ++it)
        if (*it && (*it)->IsLocationTestGameData()) {
            work = it->get();
            break;
        }
    const auto* kinds = GameTables::Current().baseGameData_;
    for (auto& t : titles_) {
        if (!t || (work != nullptr && t->uid_ == work->uid_) || kinds == nullptr) continue;
        const BaseGameData* kind = TableRowAt(GameTables::Current().baseGameData_, t->baseGameDataId_, "tenantData.txt");
        if (kind == nullptr || kind->state_ == 0 || !kind->Check(BaseGameData::FLAG_BUILDABLE)) continue;
        const int32_t page = kind->buildTabType_;
        // A kind whose tab lies outside the page list is left out of the menu instead of indexing
        // past the end.
        if (page < 0 || page >= static_cast<int32_t>(buildList.size())) continue;
        buildList[static_cast<size_t>(page)].push_back(t.get());
        if (t->new_) isBuildNew[static_cast<size_t>(page)] = true;
    }
    // The first page can carry a mark without a new title on it: this event flag alone is enough.
    if (ChEventFlg(EVENTFLG_MOVETENANT_NEW)) isBuildNew[0] = true;
}

// Takes one snapshot of the store and appends it to dList_, which the save block carries.
void UserData::RegistDParam() {
    const GameTables& t = GameTables::Current();
    std::array<int32_t, D_ENTRY_LEN> d{};
    d[D_YEAR] = GameCalendar()[0];
    // Keeps the low 32 bits of the balance: 4,294,967,301 is stored as 5.
    d[D_MONEY] = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(GameMoney())));
    d[D_HEART] = heartNum_;
    d[D_STOREPOPULAR] = GetStorePopular();
    d[D_ACTIVITYLV] = actMeter_[ACTM_LV];
    if (t.guestData_ != nullptr)
        for (const auto& g : *t.guestData_) {
            if (!g || g->state_ != GuestData::STATE_FINDED || g->charaType_ != GuestData::CHARATYPE_GUEST) continue;
            ++d[D_GUESTNUM];
            d[D_TOP_GODDFNUM] = std::max(d[D_TOP_GODDFNUM], g->GetGoodFriendNum());
            d[D_TOP_GUESTLV] = std::max(d[D_TOP_GUESTLV], g->gameLv_);
        }
    if (t.baseGameData_ != nullptr)
        for (const auto& k : *t.baseGameData_)
            if (k && k->state_ != 0 && k->playInfo_ == 1) ++d[D_GAMENUM];
    d[D_TM_WINNUM] = tmTotalData_[TTD_NUM_VICTORY];
    d[D_TM_RANK] = tmTotalData_[TTD_DATA_RANK];
    d[D_TM_POINT] = tmTotalData_[TTD_DATA_POINT];
    d[D_HSC_WINNUM] = hscAchieveNum_;
    d[D_RANK] = nowRank_;
    // The monthly ranks fill the entry from D_RANK_MONTH on. The save block writes that part in 16
    // bits and the part before it in 32, so a new figure's place decides its range.
    for (size_t i = 0; i < pRankMonth_.size(); ++i) d[static_cast<size_t>(D_RANK_MONTH) + i] = pRankMonth_[i];
    dList_.AddElement(d);
}

}  // namespace game
