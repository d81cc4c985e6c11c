// Owned titles, the development state, the guests' location-test verdicts, the end of the
// test and the finished title.

#include <algorithm>
#include <cmath>

#include "core/JString.h"
#include "gamedata/AppDataConstants.h"
#include "gamedata/BaseGameData.h"
#include "gamedata/GameData.h"
#include "gamedata/GameTables.h"
#include "gamedata/GameUtil.h"
#include "gamedata/GuestData.h"
#include "gamedata/ItemData.h"
#include "localisation/Language.h"
#include "store/GameMachine.h"
#include "store/GameMachineWorld.h"
#include "store/UserData.h"

namespace game {

namespace {

std::vector<ItemData*>& DevelItems() {
    static std::vector<ItemData*> list;
    return list;
}

// Maps a gap of -150 to 150 linearly onto 0 to 1000: 0 gives 500, and 30 gives (30000 + 150000) /
// 300 = 600. Cutting off larger gaps first also keeps d * 1000 from overflowing.
int32_t RateDifference(int32_t d) {
    if (d < -150) return 0;
    if (d > 150) return 1000;
    return (d * 1000 + 150000) / 300;
}

GameData* ByUid(RowList<GameData>& titles, int32_t uid) {
    for (auto& t : titles)
        if (t && t->uid_ == uid) return t.get();
    return nullptr;
}

}  // namespace

bool UserData::IsGameDataShown(const GameData& title) const {
    for (const GameMachine* m : gameMachineList_.List())
        if (m != nullptr && m->GetGameData() == &title) return true;
    return false;
}

void UserData::RefreshNewGameData() {
    for (auto& t : titles_)
        if (t) t->new_ = false;
    OffEventFlg(EVENTFLG_MOVETENANT_NEW);
}

// Takes ownership and keeps titles_ ordered by baseGameDataId_. The returned reference survives
// the sorting, because the swaps exchange the owning pointers and leave the title itself where it
// is.
GameData& UserData::AddGameData(std::unique_ptr<GameData> title) {
    if (!title) throw tfw::ArgumentNullException(u"no title to add");
    GameData& added = *title;
    titles_.push_back(std::move(title));
    const size_t n = titles_.size();
    // Each pass brings the smallest remaining id to position i. Titles of equal id can trade
    // places: ids 2, 5a, 5b, 3 end as 2, 3, 5b, 5a.
    for (size_t i = 0; i + 1 < n; ++i)
        for (size_t j = n - 1; j > i; --j)
            if (titles_[j]->baseGameDataId_ < titles_[i]->baseGameDataId_) std::swap(titles_[i], titles_[j]);
    SyncGameDataList();
    return added;
}

// Matches by address, not by uid. Erasing destroys the title, so the caller's pointer dangles
// afterwards.
void UserData::RemoveGameData(const GameData* title) {
    auto it = std::find_if(titles_.begin(), titles_.end(), [&](const auto& t) { return t.get() == title; });
    if (it == titles_.end()) return;
    titles_.erase(it);
    SyncGameDataList();
}

// Builds a finished title from the one under test and hands ownership to the caller; titles_ is
// not touched here.
std::unique_ptr<GameData> UserData::CreateDevelGameData() const {
    const GameData* work = GameData::Get_develGameData();
    if (work == nullptr) throw tfw::InvalidOperationException(u"no location-test title to finish");
    const BaseGameData& kind = work->GetBaseGameData();
    auto title = std::make_unique<GameData>(kind);
    // Has to precede the ratios below, which read the copied parameters from the new title.
    GameData::CopyDevelParam(*title, *work);
    // The kind's name in the player's language (the player may rename the title afterwards).
    const tfw::String kindName = tfw::Language::TranslateText(kind.name_, false);
    // The number shown is one above develNum_: 0 leaves the plain name, 1 appends 2, 2 appends 3.
    title->name_ = kind.develNum_ >= 1 ? kindName + tfw::JString::ValueOf(kind.develNum_ + 1) : kindName;
    auto ratio = [&](int32_t id) {
        const float base = static_cast<float>(kind.GetParam(id));
        return static_cast<float>(title->GetParam(id)) / base;
    };
    // Weighted mean of four parameter ratios against the kind. With equal weights, ratios of 1.2,
    // 1, 1 and 1 give 1.05, so costs grow by 5 percent before rounding.
    const float r = (ratio(3) * w_addRate_price + ratio(0) * w_addRate_quality + ratio(1) * w_addRate_difficult +
                     ratio(2) * w_addRate_charm) /
                    (w_addRate_price + w_addRate_quality + w_addRate_difficult + w_addRate_charm);
    auto scaled = [&](int32_t v) {
        const float f = std::trunc(r * static_cast<float>(v));
        // A zero base parameter makes the rate infinite; such a cost stays the kind's.
        if (!std::isfinite(f) || f > 2.0e9f || f < -2.0e9f) return v;
        return static_cast<int32_t>(f);
    };
    // Integer division drops the remainder: 12300 at a rate of 1.05 becomes about 12915 and is
    // stored as 12000. The upkeep figures are cut to tens in the same manner.
    title->buildCost_ = scaled(kind.buildCost_) / 1000 * 1000;
    const int32_t upkeep = scaled(kind.GetParam(4));
    title->param_[4] = upkeep - upkeep % 10;
    title->upKeepAround_ = scaled(kind.upkeepAround_) / 10 * 10;
    title->AddNum(1);
    title->new_ = true;
    return title;
}

// States without a branch here, DEVELPARAMSTATE_NOTHING among them, clear nothing, so a test's
// verdicts stay in the list until the next test starts.
void UserData::ChangeDevelParamState(int32_t state) {
    develParam_[DEVELPARAM_STATE] = state;
    if (state == DEVELPARAMSTATE_DEVELPARAUP_FINISH) {
        develBtmItemList_.RemoveAllElements();
        develRoadItemList.RemoveAllElements();
    } else if (state == DEVELPARAMSTATE_LOCATIONTEST) {
        locationTestParamList_.RemoveAllElements();
    }
}

// Records one verdict on parameter 0 or 1 of the title under test, chosen at random; the guest is
// not changed.
void UserData::Regist_locationTestParam(const GuestData& guest) {
    const GameData* work = GameData::Get_develGameData();
    if (work == nullptr) return;  // nothing under test: no verdict
    const int32_t p = guest.GetParam(work->GetBaseGameData().GetHscNeedParamId());
    const int32_t rq = RateDifference(work->GetParam(0) - p);
    const int32_t rd = RateDifference(work->GetParam(1) - p);
    const int32_t cq = static_cast<int32_t>((static_cast<float>(work->GetParamEva(0)) * w_baseParam +
                                             static_cast<float>(rq) * w_subParam) /
                                            (w_baseParam + w_subParam));
    const int32_t cd = static_cast<int32_t>((static_cast<float>(work->GetParamEva(1)) * w_baseParam +
                                             static_cast<float>(rd) * w_subParam) /
                                            (w_baseParam + w_subParam));
    // Both scores are drawn although only one is used, so each verdict consumes these three draws
    // in this order.
    const int32_t a = GameUtil::Random(60);
    const int32_t b = GameUtil::Random(60);
    const int32_t o = GameUtil::Random(2);
    // A combined rate of 500 gives 20 plus a draw of 0 to 59, so 20 to 79; a rate of 1000 gives 70
    // to 129, cut to 100.
    const int32_t sq = std::clamp(a + cq / 10 - 30, 0, 100);
    const int32_t sd = std::clamp(b + cd / 10 - 30, 0, 100);
    const int32_t s = o == 0 ? sq : sd;
    const int32_t v = s >= 75 ? 0 : s >= 50 ? 1 : s >= 25 ? 2 : 3;
    const int32_t comment = GameUtil::Random(LOCATIONTEST_COMMENT_NUM[static_cast<size_t>(o)][static_cast<size_t>(v)]);
    const auto& row = LOCATIONTEST_GUEST_UPDATA[static_cast<size_t>(v)];
    // Verdict 3, a score below 25, skips the percentage draw and keeps the ordinary range.
    const bool paramRise = v != 3 && GameUtil::Random(100) < row[2];
    const int32_t low = paramRise ? row[3] : row[0];
    const int32_t high = paramRise ? row[4] : row[1];
    // The range includes both ends. A row of 2 to 5 gives 2 + Random(4); a negative row runs away
    // from zero, so -2 to -5 gives -2 - Random(4).
    const int32_t amount = low >= 0 ? low + GameUtil::Random(high - low + 1) : low - GameUtil::Random(low + std::abs(high) + 1);
    const int32_t type = paramRise ? 18 : 8;
    const int32_t typeIndex = paramRise ? (o == 0 ? 6 : 5) : guest.generation_;
    locationTestParamList_.AddElement({guest.id_, o, v, comment, type, typeIndex, amount, s});
}

// Leaving the location-test state further down makes later calls return at the first check, so a
// test ends once.
void UserData::Proc_chLocationTestFinish() {
    if (develParam_[DEVELPARAM_STATE] != DEVELPARAMSTATE_LOCATIONTEST) return;
    if (GameWeekTime() < LOCATIONTEST_END_TIME) return;
    if (int64_t{GetGameStartWeekNum()} - develParam_[DEVELPARAM_STARTWEEKNUM] < LOCATIONTEST_WEEKS) return;
    GameMachineWorld& world = GameMachineWorld::Current();
    world.ExecEvent(AppDataConstants::EVENT_FINISH_LOCATIONTEST, tfw::JString::ValueOf(locationTestParamList_.Size()));
    world.PushLocationTestResult();
    ChangeDevelParamState(DEVELPARAMSTATE_NOTHING);
    const GameData* work = GameData::Get_develGameData();
    // Walks a copy, so removing machines from the store's list cannot disturb the loop.
    std::vector<GameMachine*> machines = gameMachineList_.List();
    for (auto it = machines.rbegin(); it != machines.rend(); ++it) {
        GameMachine* m = *it;
        if (m == nullptr || work == nullptr || m->GetGameData() != work) continue;
        if (destructMachine_) {
            destructMachine_(*m);
        } else {
            GameMachine::Remove(m, 1);
            world.ResetOffscreen();
        }
    }
}

// Refills the shared list through GetDevelItemList, then sums in 64 bits so that a large total is
// clamped instead of wrapping.
int32_t UserData::GetDevelItemCost() const {
    int64_t cost = 0;
    for (const ItemData* item : GetDevelItemList()) cost += item->develGenreCost_;
    return static_cast<int32_t>(std::clamp<int64_t>(cost, INT32_MIN, INT32_MAX));
}

// The returned reference is to one static list that the next call clears and refills; copy it to
// keep the contents. Selected entries without an item row are left out.
const std::vector<ItemData*>& UserData::GetDevelItemList() const {
    std::vector<ItemData*>& list = DevelItems();
    list.clear();
    for (const auto& e : develBtmItemList_.List())
        if (e[1][13] == 1) {
            ItemData* item = TableRowAt(GameTables::Current().itemData_, e[1][14], "item.txt");
            if (item != nullptr) list.push_back(item);
        }
    return list;
}

// If the recorded uid matches no owned title, the default is set and the record is read again. The
// result can still be null. The two getters below follow the same pattern with their own records.
GameData* UserData::GetGameDevelGameData() {
    if (GameData* t = ByUid(titles_, develParam_[DEVELPARAM_GAME])) return t;
    SetInitGameDevelGameData();
    return ByUid(titles_, develParam_[DEVELPARAM_GAME]);
}

GameData* UserData::GetVacanceGameData() {
    if (GameData* t = ByUid(titles_, activityCapData_[ACTCAP_GAME])) return t;
    SetInitVacanceGameData();
    return ByUid(titles_, activityCapData_[ACTCAP_GAME]);
}

GameData* UserData::GetGameRoomGameData() {
    if (GameData* t = ByUid(titles_, grData_[GRDATA_GAME])) return t;
    SetInitGameRoomGameData();
    return ByUid(titles_, grData_[GRDATA_GAME]);
}

GuestData* UserData::GetGameDevelDeveloperData() const {
    return TableRowAt(GameTables::Current().guestData_, develParam_[DEVELPARAM_DEVELOPER], "guestData.txt");
}

}  // namespace game
