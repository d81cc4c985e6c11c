// The window family of game development: the top window, the meter, the results, the new title
// and the location test's verdicts (types 48, 52 to 58), the item stack and the road the item
// picker (51) drives, the combination verdicts, the meter's gains and the family's painting.
//
// The development points are compared with the items' cost, never taken: only the items are
// used up. The gains of a development reach the work title once, when the second result page is
// confirmed; a window opened again later copies the base title and adds the same gains again.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>

#include "app/Canvas.h"
#include "app/MainPanel.h"
#include "app/TouchOption.h"
#include "core/JString.h"
#include "core/Log.h"
#include "gamedata/AppDataConstants.h"
#include "gamedata/BaseGameData.h"
#include "gamedata/GameData.h"
#include "gamedata/GameTables.h"
#include "gamedata/GameUtil.h"
#include "gamedata/GuestData.h"
#include "gamedata/ItemData.h"
#include "gamedata/StreamingData.h"
#include "resources/Seb.h"
#include "screen/GameView.h"
#include "screen/GameWindowMakers.h"
#include "screen/NumberPainter.h"
#include "screen/ScreenGraphics.h"
#include "screen/ScreenPacks.h"
#include "screen/ScreenPainters.h"
#include "shell/AppData.h"
#include "shell/ScriptWorld.h"
#include "store/UserData.h"
#include "windows/SubForm.h"

namespace game {

using tfw::String;

namespace {

using U = UserData;

// ---- Positions and timings --------------------------------------------------------------------------
constexpr int32_t kEventItemFull = 18, kEventPointsShort = 100, kEventNoChoice = 101,
                  kEventNoTitle = 121, kEventNameDone = 142, kEventTestRunning = 141, kEventTooMany = 144;
// InitDevel turns the top window away once this many developed titles stand in the store's list.
// The work title under location test is left out of the count.
constexpr int32_t kDevelopedMax = 10;
constexpr int32_t kBgmDevel = 4, kJingleDevelDone = 14;
// kSeBad serves three cases: a BAD verdict landing on the road, a negative gain on the meter and a
// location test score below 25. kSeGood covers the other side of each.
constexpr int32_t kSeResult = 21, kSeValue = 24, kSeBad = 25, kSeGood = 26;
constexpr int32_t kPopupDevelStart = 16;
/// The map chips' bases (a chip is drawn upwards from it): in the title frame, in the development scene.
constexpr int32_t kTitleChipBase = 134, kDevelChipBase = 128;
constexpr int32_t kEffSparkle = 29, kEffRise = 25, kEffThrow = 28, kEffLanding = 37;
// The item animations of type 53: one item (or rise) every 10 counts.
constexpr int32_t kItemAnimeStep = 10;
// Value of select_ for the decide button of the item picker, kept apart from the row indices that
// share the same variable. Its touch value is kValueSelect plus this number, in the same way as
// for a row.
constexpr int32_t kDecide = 9999;
// Last stop of a result page. Confirming before this frame only moves frame_ forward; from here on
// a confirm turns the page or books the gains, and the bottom cursor starts to show.
constexpr int32_t kResultFinal = 110;
// Balloons: text, chance in percent, frames shown, icon {mode, index} (-1 none).
struct Balloon {
    const char16_t* text;
    // Regist_develFukidashi draws from 100 and shows the balloon when the draw is below rate, so
    // 20 is a one in five chance and 100 passes each time. The time counts steps of Update_devel,
    // so holding the select key shortens it.
    int32_t rate, time, iconMode, iconIndex;
};
// The index is the balloon id, so the order matters. Entries 0 to 2 hold text for the pace, 3 to 7
// hold icons for the mode. Update_develMode registers mode + 2 for modes 1 to 4, and
// GetDevelAddValue turns ids 3 to 6 back into gain indices 0 to 3.
constexpr std::array<Balloon, 8> DEVEL_FUKIDASHI{{{u"うーむ", 20, 30, -1, 0},
                                                  {u"やるぞ!", 20, 30, -1, 0},
                                                  {u"まかせて!", 20, 30, -1, 0},
                                                  {u"", 100, 40, 31, 0},
                                                  {u"", 100, 40, 18, 6},
                                                  {u"", 100, 40, 18, 5},
                                                  {u"", 100, 40, 18, 4},
                                                  {u"", 100, 40, 18, 7}}};
// The parameter a gain index 0 to 3 raises (income is the price).
constexpr std::array<int32_t, 4> kGainParam{3, 0, 1, 2};
// The icon {mode, index} of a gain index.
std::array<int32_t, 2> GainIcon(int32_t i) {
    // Gain indices run 0 for income, 1 to 3 for the other parameters, 4 to 9 for the generations
    // and 10 to 11 for the genders. For example, gain 2 gives icon {18, 5}, gain 7 gives {8, 3}
    // and gain 11 gives {28, 1}.
    if (i == 0) return {31, 0};
    if (i <= 3) return {18, 7 - i};
    if (i <= 9) return {8, i - 4};
    return {28, i - 10};
}

// ---- Small helpers ----------------------------------------------------------------------------------
AppData& App() {
    return *AppData::GetInstance();
}

void Event(int32_t id, const String& text = String()) {
    App().ExecEvent(id, text, nullptr);
}

// An item's id is its row index in the table. A table that is not loaded, an id out of range or an
// empty row gives null, so the result needs a check before use.
ItemData* ItemById(int32_t id) {
    RowList<ItemData>* rows = GameTables::Current().itemData_;
    if (rows == nullptr || id < 0 || static_cast<size_t>(id) >= rows->size()) return nullptr;
    return (*rows)[static_cast<size_t>(id)].get();
}

// The title's baseGameDataId_ is used as the row index. Null comes back for a null title as well,
// which lets the painting code pass on whatever title it has.
BaseGameData* KindOf(const GameData* title) {
    if (title == nullptr) return nullptr;
    RowList<BaseGameData>* rows = GameTables::Current().baseGameData_;
    const int32_t id = title->baseGameDataId_;
    if (rows == nullptr || id < 0 || static_cast<size_t>(id) >= rows->size()) return nullptr;
    return (*rows)[static_cast<size_t>(id)].get();
}

// A title without a known kind counts as having 0 points, so any positive item cost then stops the
// development with the points-short event.
int32_t DevelPoints(const GameData* title) {
    const BaseGameData* kind = KindOf(title);
    return kind != nullptr ? kind->GetDataParam(BaseGameData::DATA_GENREP) : 0;
}

// An entry is a pair of rows, what was added and the totals after it. The type and the id are
// written to the NOW row only, so the ADD row cannot tell an item from the base title.
bool IsItemEntry(const SubForm::DevelEntry& e) {
    return e[SubForm::DEVELITEMIDX0_NOW][SubForm::DEVELITEMIDX_13_DATA_TYPE] == SubForm::DEVELITEM_DATATYPE_ITEMDATA;
}

ItemData* ItemOf(const SubForm::DevelEntry& e) {
    return IsItemEntry(e) ? ItemById(e[SubForm::DEVELITEMIDX0_NOW][SubForm::DEVELITEMIDX_14_DATA_ID]) : nullptr;
}

// Relies on the good verdicts forming one unbroken range of values from INCOME to CHARM. A new
// verdict placed between them would count as good here, in the run check of GetDevelItemCombi and
// on the road.
bool IsGood(int32_t verdict) {
    return verdict >= SubForm::DEVELITEM_COMBI_GAME_INCOME && verdict <= SubForm::DEVELITEM_COMBI_GAME_CHARM;
}

/// The add row of an item: its parameter raises and popularity, only as far as its arrays and the
/// row's columns reach.
SubForm::DevelRow AddRowOf(const ItemData& item) {
    // Columns 0 to 3 are the parameter raises, 4 to 9 the six generations, 10 and 11 the two
    // genders. Columns the item has no value for stay 0, as do the verdict, type and id columns.
    SubForm::DevelRow row{};
    for (size_t k = 0; k < 4; ++k) row[k] = item.tenantItemUp_[k];
    for (size_t g = 0; g < 6 && g < item.develGenerationPopular_.size(); ++g) row[4 + g] = item.develGenerationPopular_[g];
    for (size_t s = 0; s < 2 && s < item.develGenderPopular_.size(); ++s) row[10 + s] = item.develGenderPopular_[s];
    return row;
}

// Sums and products in this family are formed in 64 bits and brought back through this clamp, so a
// huge total sticks at the limit of int32_t instead of wrapping round.
int32_t Sat(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

/// low + Random(high - low + 1) without overflow for the meter's amounts.
int32_t RandomBetween(int64_t low, int64_t high) {
    // A reversed range collapses to low alone. With low 5 and high 15 the span is 11 and the draw
    // adds 0 to 10, so both ends can come up. The span is capped because Random takes an int32_t.
    if (high < low) high = low;
    const int64_t span = std::min<int64_t>(high - low + 1, INT32_MAX);
    return Sat(low + GameUtil::Random(static_cast<int32_t>(span)));
}

}  // namespace

void SubForm::RegisterDevel() {
    // The maker lets code open the location test window by its type number alone. Peek is checked
    // for null, so a request made while there is no AppData answers false and builds no window.
    GameWindowMakers::Set(TYPE_DEVEL_NV_LOCATIONTEST, [](const GameWindowRequest&) {
        AppData* ad = AppData::Peek();
        return ad != nullptr && ad->Push(std::make_shared<SubForm>(TYPE_DEVEL_NV_LOCATIONTEST));
    });
}

// ======================================================================================================
// The item stack and the road
// ======================================================================================================

void SubForm::Init_develItem() {
    // The base title is the bottom entry and carries the starting totals. It is added only to an
    // empty stack, so calling this again keeps the items chosen so far.
    if (udat_->develBtmItemList_.Size() == 0)
        if (const GameData* base = udat_->GetGameDevelGameData()) Add_develItem(base, nullptr);
}

void SubForm::InitDevelRoadItem() {
    // The first road record stands for the base title: stopped at the left end, it is the block
    // the first item runs up against. An existing road is left as it is.
    if (udat_->develRoadItemList.Size() == 0) Add_DevelRoadItem(nullptr);
}

// Takes exactly one of title and item; both or neither is refused, as is a full stack. On success
// a new entry lies on top and, for an item, one piece has left the stock. On failure neither the
// stack nor the stock changes.
bool SubForm::Add_develItem(const GameData* title, ItemData* item) {
    auto& stack = udat_->develBtmItemList_;
    if ((title == nullptr) == (item == nullptr)) return false;
    if (stack.Size() >= UserData::DEVELITEM_LIST_MAX) return false;
    DevelRow add{}, now{};
    int32_t id = 0;
    if (title != nullptr) {
        // The title's own values become the first totals. kGainParam reorders them so that column
        // 0 is the price, which is parameter 3, matching the order of an item's raises.
        for (size_t k = 0; k < 4; ++k) now[k] = title->GetParam(kGainParam[k]);
        for (int32_t g = 0; g < 6; ++g) now[static_cast<size_t>(4 + g)] = title->GetGenerationPopular(g);
        for (int32_t s = 0; s < 2; ++s) now[static_cast<size_t>(10 + s)] = title->GetGenderPopular(s);
        now[DEVELITEMIDX_13_DATA_TYPE] = DEVELITEM_DATATYPE_GAMEDATA;
        id = title->uid_;
    } else {
        // An item is judged against the entry below it and its totals build on that entry, so the
        // stack must already hold the title.
        if (stack.Size() == 0) return false;  // the base title comes first
        add = AddRowOf(*item);
        const DevelEntry& last = stack.LastElement();
        const ItemData* prevItem = ItemOf(last);
        // The first item is compared with the title's totals, later ones with what the previous
        // item added. In the first case prevItem is null, and GetDevelItemCombi takes that as the
        // sign to use its matching rule for titles.
        const int32_t verdict = stack.Size() == 1
                                    ? GetDevelItemCombi(&last[DEVELITEMIDX0_NOW], &add, nullptr, *item)
                                    : GetDevelItemCombi(&last[DEVELITEMIDX0_ADD], &add, prevItem, *item);
        // The NOW row is a running total: with 12 in a column of the last entry and an item adding
        // 5, the new entry holds 17. Each entry is complete in itself, so removing the top one
        // needs no recalculation.
        for (size_t k = 0; k < 12; ++k) now[k] = Sat(int64_t{last[DEVELITEMIDX0_NOW][k]} + add[k]);
        // Columns 12 to 14 are not sums. The verdict is stored with the entry because the next
        // items, the road, the meter's modes and the gain sums all read it later.
        now[DEVELITEMIDX_12_COMBI] = verdict;
        now[DEVELITEMIDX_13_DATA_TYPE] = DEVELITEM_DATATYPE_ITEMDATA;
        id = item->id_;
    }
    now[DEVELITEMIDX_14_DATA_ID] = id;
    stack.AddElement({add, now});
    // The piece is taken at the moment of choosing, not when the development starts.
    // Remove_develItem gives it back, so each entry with an item must pair with one SubItem.
    if (item != nullptr) item->SubItem(1);
    return true;
}

void SubForm::Remove_develItem() {
    auto& stack = udat_->develBtmItemList_;
    // The bottom entry is the base title and stays; without it Add_develItem would refuse further
    // items.
    if (stack.Size() <= 1) return;
    // The item goes back to the stock before its entry is dropped, since the entry is the only
    // place here that tells which item it was.
    if (ItemData* item = ItemOf(stack.LastElement())) item->AddItem(1);
    stack.RemoveElementAt(stack.Size() - 1);
}

namespace {

/// Writes the edited road records back into the store's list.
void StoreRoad(tfw::Vector<SubForm::DevelRoad>& road, const std::vector<SubForm::DevelRoad>& records) {
    // The road is edited in a copied vector and written back record by record. The indices must
    // still match, so no record may be added to or removed from the list between the copy and this
    // call.
    for (size_t i = 0; i < records.size(); ++i) road.SetElementAt(records[i], static_cast<int32_t>(i));
}

}  // namespace

// Puts a record at the end of the road: an item enters moving from the right, a null item makes
// the resting record of the base title. It reads the verdict from the top of the stack, so an item
// must be on the stack before it comes here.
bool SubForm::Add_DevelRoadItem(const ItemData* item) {
    auto& road = udat_->develRoadItemList;
    if (road.Size() >= UserData::DEVELITEM_LIST_MAX) return false;
    DevelRoad r{};
    r[DEVELROAD_PX] = item != nullptr ? DEVELROAD_PX_RIGHT : DEVELROAD_PX_LEFT;
    r[DEVELROAD_STATE] = item != nullptr ? DEVELROADSTATE_MOVE : DEVELROADSTATE_STOP;
    r[DEVELROAD_ISDISP] = DEVELROAD_DISP_ON;
    r[DEVELROAD_ITEMDATAID] = item != nullptr ? item->id_ : -1;
    // A count of -1 means that no verdict is on display yet. UpdateDevelRoadItem sets it to 0 when
    // the item comes to rest, and the painting skips the verdict until then.
    r[DEVELROAD_COMBICNT] = -1;
    const auto& stack = udat_->develBtmItemList_;
    // The verdict is kept aside in COMBI_SET while the item is still moving. It is copied to
    // COMBIID on landing, which is what the road's painting shows.
    r[DEVELROAD_COMBI_SET] = stack.Size() > 0 ? stack.LastElement()[DEVELITEMIDX0_NOW][DEVELITEMIDX_12_COMBI] : 0;
    road.AddElement(r);
    std::vector<DevelRoad> records = road.List();
    const auto shown = std::count_if(records.begin(), records.end(),
                                     [](const DevelRoad& e) { return e[DEVELROAD_ISDISP] == DEVELROAD_DISP_ON; });
    // Only DEVELROAD_DISPMAX records are drawn at once. One addition can exceed that by one, so
    // hiding a single record is enough.
    if (shown > DEVELROAD_DISPMAX) {
        // The first record still shown is the oldest one at the left, so it is the one that drops
        // out of view.
        for (DevelRoad& e : records)
            if (e[DEVELROAD_ISDISP] == DEVELROAD_DISP_ON) {
                e[DEVELROAD_ISDISP] = DEVELROAD_DISP_OFF;
                break;
            }
        // All resting records move one block to the left, the hidden ones too, so their spacing
        // stays right for when they are brought back. Moving records are left alone, as they find
        // their place by running into a resting one.
        for (DevelRoad& e : records)
            if (e[DEVELROAD_STATE] == DEVELROADSTATE_STOP) e[DEVELROAD_PX] -= DEVELROAD_ONEBLOCK_W;
        StoreRoad(road, records);
    }
    return true;
}

// The counterpart of Add_DevelRoadItem for the newest item. The record of the base title stays, so
// a road with fewer than two records is not touched.
void SubForm::RemoveDevelRoadItem() {
    auto& road = udat_->develRoadItemList;
    if (road.Size() < 2) return;
    road.RemoveElementAt(road.Size() - 1);
    std::vector<DevelRoad> records = road.List();
    // Searching from the end finds the hidden record nearest to the visible ones, the last to have
    // been hidden. It is shown again and the resting records move one block right, which undoes
    // the shift made when it was hidden. With none hidden, nothing needs to move.
    for (auto it = records.rbegin(); it != records.rend(); ++it)
        if ((*it)[DEVELROAD_ISDISP] == DEVELROAD_DISP_OFF) {
            (*it)[DEVELROAD_ISDISP] = DEVELROAD_DISP_ON;
            for (DevelRoad& e : records)
                if (e[DEVELROAD_STATE] == DEVELROADSTATE_STOP) e[DEVELROAD_PX] += DEVELROAD_ONEBLOCK_W;
            StoreRoad(road, records);
            return;
        }
}

// Moves the road on by one step. Positions are in hundredths of a pixel, as the painting divides
// them by 100. Records are worked on in place, so an item that lands early in the loop already
// serves as a resting block for those after it in the same step.
void SubForm::UpdateDevelRoadItem() {
    auto& road = udat_->develRoadItemList;
    std::vector<DevelRoad> records = road.List();
    for (size_t i = 0; i < records.size(); ++i) {
        DevelRoad& r = records[i];
        // Runs on after the landing and drives the hop of the verdict icon; records still at -1
        // stay there.
        if (r[DEVELROAD_COMBICNT] >= 0) r[DEVELROAD_COMBICNT] += 1;
        if (r[DEVELROAD_STATE] != DEVELROADSTATE_MOVE) continue;
        r[DEVELROAD_PX] += DEVELROAD_MOVE_V;
        for (size_t k = 0; k < records.size(); ++k) {
            if (k == i) continue;
            const DevelRoad& o = records[k];
            const int32_t q = o[DEVELROAD_PX];
            // A hit means that the moving item lies within one block's width to the right of a
            // resting record. The item is then set exactly one block beside it, however far the
            // last step carried it into the other.
            if (o[DEVELROAD_STATE] != DEVELROADSTATE_STOP || r[DEVELROAD_PX] < q || r[DEVELROAD_PX] > q + DEVELROAD_ONEBLOCK_W)
                continue;
            r[DEVELROAD_PX] = q + DEVELROAD_ONEBLOCK_W;
            r[DEVELROAD_STATE] = DEVELROADSTATE_STOP;
            r[DEVELROAD_STATECNT] = 0;
            // The verdict becomes visible and audible only now, at the landing. A verdict of 0
            // gives no sound.
            r[DEVELROAD_COMBIID] = r[DEVELROAD_COMBI_SET];
            r[DEVELROAD_COMBICNT] = 0;
            if (r[DEVELROAD_COMBIID] != 0) apdat_->PlaySe(r[DEVELROAD_COMBIID] == DEVELITEM_COMBI_BAD ? kSeBad : kSeGood);
            break;
        }
        // Stops an item that met no resting record at the left end of the road. Its verdict count
        // stays at -1, so no verdict is drawn for it.
        if (r[DEVELROAD_STATE] == DEVELROADSTATE_MOVE && r[DEVELROAD_PX] < DEVELROAD_PX_LEFT) {
            r[DEVELROAD_PX] = DEVELROAD_PX_LEFT;
            r[DEVELROAD_STATE] = DEVELROADSTATE_STOP;
            r[DEVELROAD_STATECNT] = 0;
        }
    }
    StoreRoad(road, records);
}

// Copies each item's stock count to tempHaveNum. The top window does this as it is set up, before
// the picker opened from it can take further pieces.
void SubForm::Update_develItemHaveNum() {
    if (RowList<ItemData>* rows = GameTables::Current().itemData_)
        for (auto& item : *rows)
            if (item) item->tempHaveNum = item->haveNum_;
}

// ======================================================================================================
// Combinations, the meter and its gains
// ======================================================================================================

int32_t SubForm::GetDevelItemCombi(const DevelRow* prev, const DevelRow* add, const ItemData* prevItem,
                                   const ItemData& item) {
    // The checks run from the strictest down and the first that fits decides: five uses already,
    // repeated within a good run, same item twice in a row, following a bad one, and only then the
    // comparison of the popularity columns. Changing the order changes verdicts.
    if (prev == nullptr || add == nullptr) return DEVELITEM_COMBI_NORMAL;
    const auto& stack = udat_->develBtmItemList_;
    int32_t same = 0;
    for (const DevelEntry& e : stack.List())
        if (IsItemEntry(e) && e[DEVELITEMIDX0_NOW][DEVELITEMIDX_14_DATA_ID] == item.id_) ++same;
    // The new item is not on the stack yet when this counts, so five pieces of one item pass this
    // check and the sixth is BAD.
    if (same >= 5) return DEVELITEM_COMBI_BAD;
    // The trailing run of good combinations: an item may not come twice in one run.
    for (int32_t i = stack.Size() - 1; i >= 0; --i) {
        const DevelEntry& e = stack.ElementAt(i);
        if (!IsItemEntry(e)) continue;
        // Walks down from the top and ends at the first item whose verdict is not good. The same
        // item may therefore be used again once a normal, question or bad verdict has broken the
        // run.
        if (!IsGood(e[DEVELITEMIDX0_NOW][DEVELITEMIDX_12_COMBI])) break;
        if (e[DEVELITEMIDX0_NOW][DEVELITEMIDX_14_DATA_ID] == item.id_) return DEVELITEM_COMBI_BAD;
    }
    // The same item directly after itself is only NORMAL. This is reached when the previous one
    // was not a good combination; after a good one the run check above has already answered BAD.
    if (prevItem != nullptr && prevItem->id_ == item.id_) return DEVELITEM_COMBI_NORMAL;
    // The item right after a bad one cannot be better than NORMAL, whatever its values are. It can
    // still be BAD through the two checks before.
    if (stack.Size() > 1 && IsItemEntry(stack.LastElement()) &&
        stack.LastElement()[DEVELITEMIDX0_NOW][DEVELITEMIDX_12_COMBI] == DEVELITEM_COMBI_BAD)
        return DEVELITEM_COMBI_NORMAL;
    int32_t matches = 0;
    for (size_t c = 4; c < 12; ++c) {
        const int64_t p = (*prev)[c], a = (*add)[c];
        // Between two items a column matches when both values have the same sign or both are 0.
        // Against the title, a 0 matches anything not positive, a positive value needs a positive
        // one, and a negative value matches nothing. So 3 before and 2 now match in either case,
        // while 0 and -1 match only against the title.
        const bool match = prevItem != nullptr ? (p != 0 && p * a > 0) || (p == 0 && a == 0)
                                               : (p == 0 && a <= 0) || (p > 0 && a > 0);
        if (match) ++matches;
    }
    // Of the eight columns, 0 to 2 matches give QUESTION, 3 or 4 give NORMAL, and 5 or more go on
    // to a good verdict.
    if (matches < 5) return matches < 3 ? DEVELITEM_COMBI_QUESTION : DEVELITEM_COMBI_NORMAL;
    int32_t best = 0, verdict = DEVELITEM_COMBI_NORMAL;
    // The largest positive raise among columns 1 to 3 names the good verdict, and on a tie the
    // earlier column wins. Raises of 0, 4 and 2 pick column 2, which is QUALITY + 1. With no
    // positive raise the verdict stays NORMAL, however well the columns match.
    for (size_t c = 1; c <= 3; ++c)
        if ((*add)[c] > best) best = (*add)[c], verdict = DEVELITEM_COMBI_GAME_QUALITY + static_cast<int32_t>(c) - 1;
    return verdict;
}

// A trial run for the mark in the picker: it asks for the verdict without changing stack or stock.
// With only the title on the stack it answers false, so no item is marked before the first one is
// chosen.
bool SubForm::IsDevelItemCombGood(const ItemData& item) {
    const auto& stack = udat_->develBtmItemList_;
    if (stack.Size() < 2) return false;
    const DevelRow add = AddRowOf(item);
    const DevelEntry& last = stack.LastElement();
    return IsGood(GetDevelItemCombi(&last[DEVELITEMIDX0_ADD], &add, ItemOf(last), item));
}

// Starts a fresh meter: clears the state, the gains collected so far and the four sum arrays, then
// adds up what the chosen items offer. GetDevelAddValue draws from these sums, so they must be
// ready before the first step.
void SubForm::Init_devel() {
    apdat_->PlayBgm(kBgmDevel);
    // Zero suits the timers too: with a mode time of 0, Update_develMode and Update_develMode2
    // both draw a value on the first step of the meter.
    devel_.assign(DEVEL_MAX, 0);
    ary_sumItem_param.assign(4, 0);
    ary_sumItem_pop.assign(8, 0);
    ary_sumItem_param_addNum.assign(4, 0);
    ary_sumItem_pop_addNum.assign(8, 0);
    udat_->ary_develAdd_.fill(0);
    auto addInto = [](int32_t value, int32_t f, int32_t& sum, int32_t& count, bool param) {
        const int64_t v = int64_t{value} * f / 100;
        const int32_t c = count;
        int64_t rate;
        if (c < 0) rate = 100;
        else if (c > 50) rate = param ? 10 : 80;
        else rate = param ? 100 - 90 * c / 50 : 100 - 20 * c / 50;
        const int64_t x = rate * v;
        sum = Sat(int64_t{sum} + x / 100);
        // Only a contribution of at least one whole point uses up a count. Negative values enter
        // the sum but neither raise the count nor weaken later raises.
        if (x >= 100) ++count;
    };
    for (const DevelEntry& e : udat_->develBtmItemList_.List()) {
        const ItemData* item = ItemOf(e);
        if (item == nullptr) continue;
        // An item with a BAD verdict contributes a fifth of its values, the good ones and the
        // negative ones alike. A raise of 20 is taken as 4 before the falling rate is applied.
        const int32_t f = e[DEVELITEMIDX0_NOW][DEVELITEMIDX_12_COMBI] == DEVELITEM_COMBI_BAD ? 20 : 100;
        for (size_t k = 0; k < 4; ++k)
            addInto(item->tenantItemUp_[k], f, ary_sumItem_param[k], ary_sumItem_param_addNum[k], true);
        for (size_t j = 0; j < 6 && j < item->develGenerationPopular_.size(); ++j)
            addInto(item->develGenerationPopular_[j], f, ary_sumItem_pop[j], ary_sumItem_pop_addNum[j], false);
        for (size_t j = 0; j < 2 && j < item->develGenderPopular_.size(); ++j)
            addInto(item->develGenderPopular_[j], f, ary_sumItem_pop[6 + j], ary_sumItem_pop_addNum[6 + j], false);
    }
    devel_[DEVEL_INCOME_ADDNUM] = 0;
    // The number of income gains the meter will hand out for certain: one for each counted income
    // raise, 11 at the most. GetDevelAddValue spreads them over the run.
    devel_[DEVEL_INCOME_ADDNUM_GUARANTEE] = std::min(ary_sumItem_param_addNum[0], 11);
}

// Length of the meter in steps, by the size of the stack with the base title included. It grows
// evenly from 120 for one entry to 840 for 40: 14 entries give 120 + 13 * 720 / 39 = 360.
int32_t SubForm::GetDevelEffAllTime() const {
    const int32_t n = udat_->develBtmItemList_.Size();
    if (n < 1) return 120;
    if (n > 40) return 840;
    return 120 + (n - 1) * 720 / 39;
}

// One step of the development scene. The window calls it a second time in the same frame while the
// select key is held, so anything that must keep pace with the meter has to count in here and not
// by frame_.
void SubForm::Update_devel() {
    if (devel_.size() != static_cast<size_t>(DEVEL_MAX)) Init_devel();
    int32_t& state = devel_[DEVEL_STATE];
    int32_t& cnt = devel_[DEVEL_STATECNT];
    cnt += 1;
    // The meter's state takes its length from the stack; the others read theirs from the table. It
    // must be fetched before the state moves on below, as state is a reference into devel_.
    const int32_t length = state == ANIMEDEVEL_STATE01_METER ? GetDevelEffAllTime() : ANIME_DEVEL[static_cast<size_t>(state)];
    const bool done = cnt >= length;
    // The count is set to 0 on a change of state and raised at the top of the next step, so 1
    // marks the first step of the state and the jingle plays once.
    if (state == 3 && cnt == 1) apdat_->PlayJingle(kJingleDevelDone);
    if (state == ANIMEDEVEL_STATE01_METER) {
        if (devel_[DEVEL_EFFWAIT] > 0) devel_[DEVEL_EFFWAIT] -= 1;
        // Mode, pace and balloon are brought up to date before the gain is drawn, because
        // GetDevelAddValue reads the balloon now showing to decide its focus.
        Update_develMode();
        Update_develMode2();
        Update_develFukidashi();
        if (cnt % 4 == 1) AddEffectAnime(kEffSparkle, 96 + GameUtil::Random(29), 126 + GameUtil::Random(15), 0, 0);
        const int32_t mode = std::clamp(devel_[DEVEL_MODE], 0, DEVELMODE_MAX - 1);
        const int32_t pace = std::clamp(devel_[DEVEL_MODE2], 0, DEVELMODE2_MAX - 1);
        if (devel_[DEVEL_EFFWAIT] < 1 &&
            GameUtil::Random(10000) < DEVELMODE_RANDOM_DATA[static_cast<size_t>(mode)][static_cast<size_t>(pace)]) {
            const std::array<int32_t, 2> gain = GetDevelAddValue();
            const std::array<int32_t, 2> icon = GainIcon(gain[0]);
            AddEffectVStop(kEffRise, 110, 120, 0, icon[0], icon[1], gain[1], 11);
            devel_[DEVEL_EFFWAIT] = DEVELEFF_WAITTIME;
            int32_t& total = udat_->ary_develAdd_.at(static_cast<size_t>(gain[0]));
            // Gains are only collected in the user data here and may also go down. The work title
            // does not change until AddGains writes them in.
            total = Sat(int64_t{total} + gain[1]);
            apdat_->PlaySe(gain[1] < 0 ? kSeBad : kSeGood);
        }
    }
    // The last state is not left by time; the scene rests there until the window sees the
    // confirmation.
    if (done && state < ANIMEDEVEL_STATE04_WAIT) {
        state += 1;
        cnt = 0;
    }
}

// Draws a new mode once the current one has run its time. The verdicts on the stack set the
// weights, so the combinations made in the picker decide what the meter tends to favour.
void SubForm::Update_develMode() {
    devel_[DEVEL_MODECNT] += 1;
    if (devel_[DEVEL_MODECNT] < devel_[DEVEL_MODETIME]) return;
    std::vector<int32_t> w(6, 0);
    for (const DevelEntry& e : udat_->develBtmItemList_.List()) {
        switch (e[DEVELITEMIDX0_NOW][DEVELITEMIDX_12_COMBI]) {
            case DEVELITEM_COMBI_GAME_INCOME: ++w[1]; break;
            case DEVELITEM_COMBI_GAME_QUALITY: ++w[2]; break;
            case DEVELITEM_COMBI_GAME_DIFFICULT: ++w[3]; break;
            case DEVELITEM_COMBI_GAME_CHARM: ++w[4]; break;
            case DEVELITEM_COMBI_QUESTION: ++w[5]; break;
            default: break;
        }
    }
    // The plain mode weighs as much as the strongest other one, and at least 5. With two QUALITY
    // and seven CHARM verdicts the weights are 7, 0, 2, 0, 7, 0, so the plain mode has 7 chances
    // in 16.
    w[0] = std::max(5, *std::max_element(w.begin() + 1, w.end()));
    const int32_t mode = GameUtil::GetAryRateIndex2(w);
    devel_[DEVEL_MODE] = mode;
    devel_[DEVEL_MODECNT] = 0;
    devel_[DEVEL_MODETIME] = 30 + GameUtil::Random(30);
    // Modes 1 to 4 announce themselves with balloons 3 to 6. The balloon does more than decorate:
    // while it shows, the gains lean towards its parameter.
    if (mode >= 1 && mode <= 4) Regist_develFukidashi(mode + 2);
    else if (mode == DEVELMODE_QUESTION) Regist_develFukidashi(DEVEL_FUKIDASHIID_MODE1_QUESTION);
}

// The pace changes on its own clock, apart from the mode, and does not depend on the items. It
// picks the column of the gain chances and sets how fast the developer's picture moves in
// Draw_devel.
void SubForm::Update_develMode2() {
    devel_[DEVEL_MODE2CNT] += 1;
    if (devel_[DEVEL_MODE2CNT] < devel_[DEVEL_MODE2TIME]) return;
    const int32_t pace = GameUtil::GetAryRateIndex2({20, 55, 25});
    devel_[DEVEL_MODE2] = pace;
    devel_[DEVEL_MODE2CNT] = 0;
    devel_[DEVEL_MODE2TIME] = 30 + GameUtil::Random(30);
    Regist_develFukidashi(DEVEL_FUKIDASHIID_MODE2_SLOW + pace);
}

void SubForm::Regist_develFukidashi(int32_t id) {
    if (id < 0 || id >= static_cast<int32_t>(DEVEL_FUKIDASHI.size())) return;
    // The balloon's chance is settled before anything showing is touched, so a failed draw leaves
    // the current balloon in place.
    if (GameUtil::Random(100) >= DEVEL_FUKIDASHI[static_cast<size_t>(id)].rate) return;
    const int32_t showing = devel_[DEVEL_FUKIDASHI_ID];
    // A pace balloon may not push out a mode balloon, since that would end the mode's effect on
    // the gains early. A mode balloon replaces whatever is showing.
    if (id < DEVEL_FUKIDASHIID_MODE1_INCOME && showing >= DEVEL_FUKIDASHIID_MODE1_INCOME) return;
    devel_[DEVEL_FUKIDASHI_ID] = id;
    devel_[DEVEL_FUKIDASHI_CNT] = 0;
}

void SubForm::Update_develFukidashi() {
    const int32_t id = devel_[DEVEL_FUKIDASHI_ID];
    if (id < 0 || id >= static_cast<int32_t>(DEVEL_FUKIDASHI.size())) return;
    devel_[DEVEL_FUKIDASHI_CNT] += 1;
    if (devel_[DEVEL_FUKIDASHI_CNT] >= DEVEL_FUKIDASHI[static_cast<size_t>(id)].time) {
        // With -1 no balloon shows, and GetDevelAddValue falls back to no focus and even odds from
        // the next gain on.
        devel_[DEVEL_FUKIDASHI_ID] = -1;
        devel_[DEVEL_FUKIDASHI_CNT] = 0;
    }
}

// Draws one gain and returns {gain index, amount}. It first decides between popularity and
// parameter, then picks the column by weight, then the amount from a share of that column's sum.
// The income counter is the only thing it changes; the caller books the amount.
std::array<int32_t, 2> SubForm::GetDevelAddValue() {
    const int32_t balloon = devel_[DEVEL_FUKIDASHI_ID];
    // The threshold is the percentage of draws that go to a parameter: 50 normally, 70 while one
    // of the four parameter balloons shows. The focus is the gain index that balloon stands for.
    int32_t focus = -1, threshold = 50;
    if (balloon >= 3 && balloon <= 6) focus = balloon - 3, threshold = 70;
    const bool question = balloon == DEVEL_FUKIDASHIID_MODE1_QUESTION;
    const int64_t length = GetDevelEffAllTime();
    const int64_t p = int64_t{devel_[DEVEL_STATECNT]} * 100 / length;
    const int32_t guarantee = devel_[DEVEL_INCOME_ADDNUM_GUARANTEE];
    // The number of income gains that should have come by now, rising evenly until 85 percent of
    // the meter. With a guarantee of 11, halfway through gives 50 * 11 / 85 = 6, and from 86
    // percent on all 11 are due.
    const int32_t due = p < 0 ? 0 : p > 85 ? guarantee : static_cast<int32_t>(p * guarantee / 85);
    // While the question balloon shows, an amount is either doubled or turned into minus one and a
    // half times itself, at even odds: 10 becomes 20 or -15. At other times it passes through
    // unchanged.
    auto questionGain = [&](int32_t amount) {
        if (!question) return amount;
        return GameUtil::Random(100) < 50 ? Sat(int64_t{amount} * 200 / 100) : Sat(int64_t{amount} * -150 / 100);
    };
    // A popularity gain is possible only while the income gains are on schedule. When they lag
    // behind, control goes on to the parameters, where income is then forced.
    if (devel_[DEVEL_INCOME_ADDNUM] >= due && GameUtil::Random(100) >= threshold) {
        std::vector<int32_t> w(8);
        // The weight is the size of the sum without its sign, so a strongly negative popularity is
        // drawn as often as an equally strong positive one. The smallest int32_t has no positive
        // counterpart and is replaced by the largest value.
        for (size_t j = 0; j < 8; ++j) w[j] = ary_sumItem_pop[j] == INT32_MIN ? INT32_MAX : std::abs(ary_sumItem_pop[j]);
        const int32_t d = GameUtil::GetAryRateIndex2(w);
        const int64_t e = w[static_cast<size_t>(d)];
        // Between 10 and 30 percent of the sum, then shifted by -3 to 3 and held at 1 or more. A
        // sum of 50 gives 5 to 15 before the shift.
        int32_t amount = RandomBetween(e / 10, e * 30 / 100);
        amount = std::max(1, Sat(int64_t{amount} + GameUtil::Random(7) - 3));
        amount = questionGain(amount);
        // The sign of the sum comes in last, after the question balloon's draw. A loss from that
        // balloon on a negative popularity therefore ends as a rise.
        if (ary_sumItem_pop[static_cast<size_t>(d)] < 0) amount = Sat(-int64_t{amount});
        return {d + 4, amount};
    }
    std::array<int64_t, 4> base{}, weight{};
    for (size_t j = 0; j < 4; ++j) {
        base[j] = ary_sumItem_param[j];
        // The weight decides how often a parameter comes up, the base how large its gain is.
        // Income is scaled for the weight alone.
        weight[j] = j == 0 ? int64_t{ary_sumItem_param[0]} * DEVEL_INCOME_EVARATE / 100 : ary_sumItem_param[j];
    }
    if (focus >= 0) {
        // The focused parameter gets half as much again in amount and five times the weight, so
        // the balloon makes its gains both larger and more frequent.
        base[static_cast<size_t>(focus)] = base[static_cast<size_t>(focus)] * 15 / 10;
        weight[static_cast<size_t>(focus)] *= 5;
    }
    const int64_t S = weight[0] + weight[1] + weight[2] + weight[3];
    if (S > 0 && weight[0] > 0) {
        // The lowest percentage share that income gets among the parameter gains: 12, plus 5, 3
        // and 2 for the first three items that raise income and 1 for each further one. Three such
        // items make it 22.
        int64_t D = 12;
        int32_t n = 0;
        for (const ItemData* item : udat_->GetDevelItemList()) {
            if (item->tenantItemUp_[0] <= 0) continue;
            D += n == 0 ? 5 : n == 1 ? 3 : n == 2 ? 2 : 1;
            ++n;
        }
        // The cap keeps the divisor 100 - D below from reaching zero.
        D = std::min<int64_t>(D, 99);
        // Lifts the income weight until it holds about D percent of the new total. With S at 200,
        // an income weight of 20 and D at 22, the addition is (4400 - 2000) / 78 = 30, so income
        // has 50 of 230, just under 22 percent.
        if (weight[0] * 100 / S < D) weight[0] += (S * D - weight[0] * 100) / (100 - D);
    }
    std::vector<int32_t> w(4);
    // A parameter that the items lower on balance gets the weight 0 here, since a weighted draw
    // cannot use a negative number.
    for (size_t j = 0; j < 4; ++j) w[j] = static_cast<int32_t>(std::clamp<int64_t>(weight[j], 0, INT32_MAX));
    int32_t k = GameUtil::GetAryRateIndex2(w);
    // Overrides the draw while income gains lag behind the schedule, so the guaranteed number
    // comes in whatever the weights say.
    if (devel_[DEVEL_INCOME_ADDNUM] < due) k = 0;
    const int64_t e = base[static_cast<size_t>(k)];
    const int64_t h = ary_sumItem_param_addNum[static_cast<size_t>(k)];
    int64_t low, high;
    if (k != 0) {
        // The share of the sum handed out per gain shrinks as more raises were counted, since the
        // sum is then larger. With ten counted raises the range is 25 to 41 percent, so a base of
        // 40 gives 10 to 16 before the small shift.
        low = h < 0 ? 30 : h > 50 ? 3 : 30 - 27 * h / 50;
        high = h < 0 ? 50 : h > 50 ? 5 : 50 - 45 * h / 50;
    } else {
        low = h < 0 ? 40 : h > 50 ? 12 : 40 - 28 * h / 50;
        high = h < 0 ? 70 : h > 50 ? 17 : 70 - 53 * h / 50;
    }
    int32_t amount = RandomBetween(e * low / 100, e * high / 100);
    amount = std::max(1, Sat(int64_t{amount} + GameUtil::Random(7) - 3));
    // Income moves in tens: 47 becomes 40, and anything under 10 becomes 10. The question
    // balloon's factor comes after this, so its result need not be a multiple of ten.
    if (k == 0) amount = std::max(10, amount / 10 * 10);
    amount = questionGain(amount);
    if (ary_sumItem_param[static_cast<size_t>(k)] < 0) amount = Sat(-int64_t{amount});
    // Counts each income gain, drawn or forced, and so also the lucky ones towards the guarantee.
    if (k == 0) devel_[DEVEL_INCOME_ADDNUM] += 1;
    return {k, amount};
}

// Draws the developer's own raise for the result rows, from a range picked by the size of the
// stack, the base title included: up to 9 entries, up to 19, up to 29, and above. Both ends of the
// range can come up.
int32_t SubForm::GetDevelParamUpValue() {
    const int32_t n = udat_->develBtmItemList_.Size();
    const size_t row = n <= 9 ? 0 : n <= 19 ? 1 : n <= 29 ? 2 : 3;
    const auto& r = DEVEL_GAMEPARAMUP_DATA[row];
    return r[0] + GameUtil::Random(r[1] - r[0] + 1);
}

// Starts one throw every ten counts: count 1 throws ary3[0], count 11 throws ary3[1], and so on
// until the list is used up. The landing effect is given the flight time as its delay, so it
// appears as the item arrives.
void SubForm::Update_animeGameDevelItemThrow_itemThrow(int32_t count) {
    if (count < 1 || (count - 1) % kItemAnimeStep != 0) return;
    const size_t i = static_cast<size_t>((count - 1) / kItemAnimeStep);
    if (i >= ary3.size()) return;
    const int32_t flight = ANIME_GAMEDEVEL_ITEMTHROW_TIME[0];
    AddEffectMoveParabolla(kEffThrow, 78, 115, 119, 103, 30, flight, 1, ary3[i], 0);
    AddEffectAnime(kEffLanding, 121, 104, flight, 0);
}

// Ten counts for each item plus one flight, so the last throw also has the time to land before the
// scene moves on.
int32_t SubForm::GetAnimeGameDevelItemThrow_allTime() const {
    return ANIME_GAMEDEVEL_ITEMTHROW_TIME[0] + kItemAnimeStep * static_cast<int32_t>(ary3.size());
}

void SubForm::Update_animeGameDevelItemUp(int32_t count) {
    if (count < 1 || (count - 1) % kItemAnimeStep != 0) return;
    const size_t i = static_cast<size_t>((count - 1) / kItemAnimeStep);
    if (i >= ary1.size()) return;
    const std::vector<int32_t>* rise = ary1[i].NumbersValue();
    // An entry holds {kind, index, value} as numbers. Anything else in ary1 is passed over, but it
    // still uses its ten counts.
    if (rise == nullptr || rise->size() < 3) return;
    const int32_t mode = (*rise)[0] == DEVELITEMUP_GENDER ? ICON_HEART : ICON_GENERATION;
    AddEffectVStop(kEffRise, 120, 120, 0, mode, (*rise)[1], (*rise)[2], 11);
}

int32_t SubForm::GetAnimeGameDevelItemUp_allTime() const {
    // An empty list still takes one interval, so the scene waits for a moment instead of ending at
    // count 0.
    if (ary1.empty()) return kItemAnimeStep;
    return ANIME_GAMEDEVEL_ITEMUP_TIME[1] + kItemAnimeStep * static_cast<int32_t>(ary1.size());
}

// ======================================================================================================
// The windows' set-up and steps
// ======================================================================================================

namespace {

/// The gains of the meter written into the work title.
void AddGains(GameData& work, const std::array<int32_t, 12>& gains) {
    // Writes the collected gains to the title, with the income gain going to parameter 3 through
    // kGainParam. Nothing records that it has run, so a caller must see to it that it runs once
    // per copy of the base title.
    for (size_t i = 0; i < 4; ++i) work.AddParam(kGainParam[i], gains[i]);
    for (int32_t g = 0; g < 6; ++g) work.AddGenerationPopuar(g, gains[static_cast<size_t>(4 + g)]);
    for (int32_t s = 0; s < 2; ++s) work.AddGenderPopuar(s, gains[static_cast<size_t>(10 + s)]);
    work.CopyBaseGameDataParam();
}

/// The counter rows of the result windows: {value, start, goal, gain, shown}.
std::vector<std::array<int32_t, 5>> ResultRows(SubForm& w, const GameData& work) {
    std::vector<std::array<int32_t, 5>> rows;
    // Rows 0 to 3 are the parameters, 4 the developer, 5 to 10 the generations and 11 to 12 the
    // genders. The painting picks its rows by these numbers, so a new row may only go at the end.
    const auto& gains = w.udat_->ary_develAdd_;
    auto row = [&](int32_t b, int32_t g, int64_t max) {
        // The goal is held between 0 and the maximum, while the gain is kept as drawn. With a
        // maximum of 99, a value of 95 and a gain of 10 end at 99, yet the display still shows
        // +10.
        const int64_t goal = std::max<int64_t>(0, std::min<int64_t>(max, int64_t{b} + g));
        rows.push_back({b, b, static_cast<int32_t>(goal), g, b});
    };
    for (size_t r = 0; r < 4; ++r)
        row(work.GetParam(kGainParam[r]), gains[r], BaseGameData::PARAM_MAXVALUE[kGainParam[r]]);
    const GuestData* developer = w.udat_->GetGameDevelDeveloperData();
    row(developer != nullptr ? developer->GetParam(0) : 0, w.GetDevelParamUpValue(), GuestData::PARAM_VALUE_MAX2[0]);
    for (int32_t g = 0; g < 6; ++g) row(work.GetGenerationPopular(g), gains[static_cast<size_t>(4 + g)], INT32_MAX);
    for (int32_t s = 0; s < 2; ++s) row(work.GetGenderPopular(s), gains[static_cast<size_t>(10 + s)], INT32_MAX);
    return rows;
}

bool Finished(const SubForm& w) {
    // The size check comes first because not all windows fill workI_; one that has not counts as
    // not finished.
    return w.workI_.size() > static_cast<size_t>(SubForm::WORKI_DEVEL_PARAMUP_FINISHANIME) &&
           w.workI_[SubForm::WORKI_DEVEL_PARAMUP_FINISHANIME] == 1;
}

/// The development scene's animation state, stepped once a frame on its first page.
int32_t StepDevelAnime(SubForm& w) {
    // Only the first page moves the animation on. A window without animation data reports the
    // finish state.
    if (w.page_ == 0) w.Update_anime(w.type_);
    return w.animeData_.empty() ? SubForm::ANIMESTATE_FINISH : w.animeData_[SubForm::ANIME_STATE];
}

}  // namespace

bool SubForm::InitDevel() {
    switch (type_) {
        case TYPE_DEVEL_NV_TOP: {
            const int32_t state = udat_->develParam_[U::DEVELPARAM_STATE];
            if (state == U::DEVELPARAMSTATE_LOCATIONTEST) {
                Event(kEventTestRunning);
                // A window that has no reason to open takes itself off again after raising its
                // event, so the player sees only the message.
                Pop();
                return true;
            }
            if (state == U::DEVELPARAMSTATE_DEVELPARAUP_FINISH) {
                // With the results already confirmed, opening the top window leads straight to the
                // result window, from which the location test is started. The new window is pushed
                // before this one goes.
                Push(std::make_shared<SubForm>(TYPE_DEVEL_NV_PARAMUP2));
                Pop();
                return true;
            }
            int32_t developed = 0;
            for (GameData* t : udat_->gameDataList_.List())
                if (t != nullptr && t->setInfo_ == GameData::SETINFO_DEVELOP && !t->IsLocationTestGameData()) ++developed;
            if (developed >= kDevelopedMax) {
                Event(kEventTooMany);
                Pop();
                return true;
            }
            Update_develItemHaveNum();
            ary1.clear();
            SetTwoFaceChara(1);
            // Brings the base title's item list into line with the stack, so that the item count
            // and the capacity checked in UpdateDevel are current.
            if (const GameData* base = udat_->GetGameDevelGameData()) BaseGameData::Update_gameDevelItemList(*base);
            SetGenerationGuestAry();
            return true;
        }
        case TYPE_DEVEL_NV_ANIME:
            Init_eventCommon(type_);
            return true;
        case TYPE_DEVEL_NV_DEVELSTART: {
            std::vector<GuestData*> clerks = GuestData::GetClerkList();
            // The clerks are mixed by random swaps so that the two placed in the scene change from
            // time to time. With no clerks the loop does not run and the scene stays without them.
            for (size_t i = 0; i < clerks.size(); ++i)
                std::swap(clerks[i], clerks[static_cast<size_t>(GameUtil::Random(static_cast<int32_t>(clerks.size())))]);
            ary1.clear();
            for (size_t i = 0; i < clerks.size() && i < 2; ++i) ary1.emplace_back(clerks[i]);
            return true;
        }
        case TYPE_DEVEL_NV_ANIME_ITEM:
            Init_devel();
            return true;
        case TYPE_DEVEL_NV_NEWGAME:
            // Filling with ones also sets the finish mark, so Finished is true for the naming
            // window from its first frame.
            workI_.assign(WORKI_DEVEL_PARAMUP_MAX, 1);
            return true;
        case TYPE_DEVEL_NV_PARAMUP:
        case TYPE_DEVEL_NV_PARAMUP2: {
            workI_.assign(WORKI_DEVEL_PARAMUP_MAX, 0);
            const GameData* base = udat_->GetGameDevelGameData();
            // The results are worked out on a fresh copy of the base title, so the work title
            // holds the values before the gains. Without a base title, whatever work title there
            // is stays in use.
            if (base != nullptr) GameData::Copy_develGameData(*base);
            GameData* work = GameData::Get_develGameData();
            gameData_ = work;
            if (work == nullptr) return true;
            // The rows must be made before AddGains runs below. They take the title's present
            // values as the start and add the gains to them, so on a raised title the goals would
            // count the gains twice.
            Init_effValue(type_, ResultRows(*this, *work), {});
            if (udat_->develParam_[U::DEVELPARAM_STATE] == U::DEVELPARAMSTATE_DEVELPARAUP_FINISH) {
                page_ = frame_ = 0;
                workI_[WORKI_DEVEL_PARAMUP_FINISHANIME] = 1;
                AddGains(*work, udat_->ary_develAdd_);
            }
            return true;
        }
        case TYPE_DEVEL_NV_LOCATIONTEST:
            Init_locationTest();
            return true;
        default:
            return true;
    }
}

// Handles one frame of input for the window's type. Paths in which the window removes itself
// return Early; the others return Finished. Keep the two together when adding a new way out.
SubForm::StepEnd SubForm::UpdateDevel() {
    if (type_ == TYPE_DEVEL_NV_LOCATIONTEST) return Update_locationTest();
    tfw::Canvas& c = *canvas_;
    const bool select = ConfirmPressed();
    const bool back = apdat_->IsPushSoftLabel(AppData::SOFT_MODORU, 0);
    switch (type_) {
        case TYPE_DEVEL_NV_TOP: {
            // Adding 3 modulo 4 steps up by one without going negative, so 0 wraps to 3, the start
            // button.
            if (c.CheckKeyRepeat(tfw::Canvas::KEY_UP)) select_ = (select_ + 3) % 4;
            if (c.CheckKeyRepeat(tfw::Canvas::KEY_DOWN)) select_ = (select_ + 1) % 4;
            if (c.CheckKeyRepeat(tfw::Canvas::KEY_LEFT) || c.CheckKeyRepeat(tfw::Canvas::KEY_RIGHT)) page_ = 1 - page_;
            if (back) {
                Pop();
                return StepEnd::Early;
            }
            // The second page only shows information, so a confirm there does nothing.
            if (!select || page_ != 0) return StepEnd::Finished;
            GameData* base = udat_->GetGameDevelGameData();
            switch (select_) {
                case 0:
                    Push(std::make_shared<SubForm>(TYPE_DEVEL_NV_SELE_GAME));
                    return StepEnd::Finished;
                case 1:
                    Push(std::make_shared<SubForm>(TYPE_DEVEL_NV_SELE_DEVELOPER));
                    return StepEnd::Finished;
                case 2:
                    // With the title's capacity used up the picker is not opened at all. A null
                    // base title ends in the same event.
                    if (base != nullptr && base->GetDevelItemNum() < base->GetDevelCapacity()) {
                        auto items = std::make_shared<SubForm>(TYPE_DEVEL_NV_SELE_ITEM);
                        items->value1_ = 2;
                        Push(items);
                    } else {
                        Event(kEventItemFull);
                    }
                    return StepEnd::Finished;
                default: {
                    // A development needs a plain title of the store: never the work title or a title
                    // already developed, so one title is never developed twice over.
                    if (base == nullptr || base->IsLocationTestGameData() || base->setInfo_ != GameData::SETINFO_PLAIN) {
                        Event(kEventNoTitle);
                        return StepEnd::Finished;
                    }
                    if (DevelPoints(base) < udat_->GetDevelItemCost()) {
                        Event(kEventPointsShort);
                        return StepEnd::Finished;
                    }
                    // One entry is the base title alone, so this asks for at least one item. It
                    // comes after the points check, and only one of the events is raised per
                    // press.
                    if (udat_->develBtmItemList_.Size() <= 1) {
                        Event(kEventNoChoice);
                        return StepEnd::Finished;
                    }
                    // Counted when the development starts, after all checks have passed, so a
                    // refused attempt leaves the number as it was.
                    if (BaseGameData* kind = KindOf(base)) kind->develNum_ += 1;
                    auto meter = std::make_shared<SubForm>(TYPE_DEVEL_NV_ANIME_ITEM);
                    meter->gameData_ = base;
                    Push(meter);
                    Pop();
                    return StepEnd::Early;
                }
            }
        }
        case TYPE_DEVEL_NV_ANIME: {
            const int32_t anime = StepDevelAnime(*this);
            if (page_ == 0) {
                if (anime > 0 && anime != 999 && frame_ % 4 == 1)
                    AddEffectAnime(kEffSparkle, 106 + GameUtil::Random(29), 126 + GameUtil::Random(15), 0, 0);
                // The confirm is ignored until the animation has reported its end, and frame_
                // starts anew for the second page.
                if (select && anime == 999) page_ = 1, frame_ = 0;
                return StepEnd::Finished;
            }
            if (!select) return StepEnd::Finished;
            // An early confirm brings the page to frame 40 and only the next one leaves it, so a
            // quick double press cannot skip the page unseen by a single press.
            if (frame_ < 40) {
                frame_ = 40;
                return StepEnd::Finished;
            }
            auto result = std::make_shared<SubForm>(TYPE_DEVEL_NV_PARAMUP);
            result->gameData_ = udat_->GetGameDevelGameData();
            Push(result);
            Pop();
            return StepEnd::Early;
        }
        case TYPE_DEVEL_NV_DEVELSTART:
            if (frame_ % 4 == 1) AddEffectAnime(kEffSparkle, 106 + GameUtil::Random(29), 126 + GameUtil::Random(15), 0, 0);
            if (select) {
                ScriptWorld::Current().AddPopupMessage(kPopupDevelStart, String(u""));
                Pop();
                return StepEnd::Early;
            }
            return StepEnd::Finished;
        case TYPE_DEVEL_NV_ANIME_ITEM: {
            Update_devel();
            // Holding the select key runs a second step in the same frame, which doubles the speed
            // of the whole development. The effects are still updated once per frame.
            if (c.CheckKeyState(tfw::Canvas::KEY_SELECT)) Update_devel();
            UpdateEffect();
            // The first ten steps of the waiting state do not accept a confirm, which keeps a key
            // pressed for speeding up from closing the scene at once. The cursor in Draw_devel
            // appears at the same count.
            if (devel_[DEVEL_STATE] == ANIMEDEVEL_STATE04_WAIT && devel_[DEVEL_STATECNT] >= 10 && select) {
                auto result = std::make_shared<SubForm>(TYPE_DEVEL_NV_PARAMUP2);
                result->gameData_ = gameData_;
                Push(result);
                apdat_->PlayBgmMain();
                Pop();
                return StepEnd::Early;
            }
            return StepEnd::Finished;
        }
        case TYPE_DEVEL_NV_NEWGAME:
            if (c.CheckKeyRepeat(tfw::Canvas::KEY_UP) || c.CheckKeyRepeat(tfw::Canvas::KEY_DOWN)) select_ = 1 - select_;
            if (c.CheckKeyRepeat(tfw::Canvas::KEY_LEFT) || c.CheckKeyRepeat(tfw::Canvas::KEY_RIGHT)) page_ = 1 - page_;
            if (select && select_ == 1 && gameData_ != nullptr) {
                panel_ = std::make_shared<tfw::panel::MainPanel>(LT(String(u"ゲームの名前(全角７文字)")), gameData_->name_,
                                                                 14, 2, String());
                SubForm* window = this;
                // The callback holds a plain pointer to this window, so the window has to outlive
                // the panel's input. The panel is kept in panel_, a member of the same window.
                panel_->Show(canvas_, [window](const String& text) { window->SetGameDataName1_onFinishMethod(text); });
                return StepEnd::Finished;
            }
            // Going back and choosing the button both accept the name as it stands; there is no
            // way to leave the naming without keeping the title.
            if ((select && select_ == 0) || back) {
                Event(kEventNameDone);
                Pop();
                return StepEnd::Early;
            }
            return StepEnd::Finished;
        case TYPE_DEVEL_NV_PARAMUP:
        case TYPE_DEVEL_NV_PARAMUP2: {
            GameData* work = GameData::Get_develGameData();
            if (work == nullptr) {
                Pop();
                return StepEnd::Early;
            }
            if (!Finished(*this)) {
                if (frame_ == 1) apdat_->PlaySe(kSeResult);
                if (!select) return StepEnd::Finished;
                // Each confirm jumps to the next stop of the result display: two stops from the
                // table, then the final frame, then the second page. On that page the same stops
                // come again before the gains are booked.
                if (frame_ < ANIME_DEVEL_RESULT[1]) {
                    frame_ = ANIME_DEVEL_RESULT[1];
                } else if (frame_ < ANIME_DEVEL_RESULT[3]) {
                    frame_ = ANIME_DEVEL_RESULT[3];
                } else if (frame_ < kResultFinal) {
                    frame_ = kResultFinal;
                } else if (page_ == 0) {
                    page_ = 1;
                    frame_ = 0;
                } else {
                    // The gains go in and the state is changed in the same step. From then on the
                    // finish mark sends confirms to the branch below, so this line is not reached
                    // again in this window.
                    AddGains(*work, udat_->ary_develAdd_);
                    udat_->ChangeDevelParamState(U::DEVELPARAMSTATE_DEVELPARAUP_FINISH);
                    page_ = frame_ = 0;
                    workI_[WORKI_DEVEL_PARAMUP_FINISHANIME] = 1;
                }
                return StepEnd::Finished;
            }
            if (c.CheckKeyRepeat(tfw::Canvas::KEY_LEFT) || c.CheckKeyRepeat(tfw::Canvas::KEY_RIGHT)) page_ = 1 - page_;
            if (!select) return StepEnd::Finished;
            // The build state is changed only if the store still has the development in its finish
            // state. Otherwise the window just closes.
            if (udat_->develParam_[U::DEVELPARAM_STATE] == U::DEVELPARAMSTATE_DEVELPARAUP_FINISH)
                Proc_changeBuildState(*work, work->uid_);
            Pop();
            return StepEnd::Early;
        }
        default:
            return StepEnd::Finished;
    }
}

void SubForm::SetGameDataName1_onFinishMethod(const String& text) {
    if (text.IsNull() || gameData_ == nullptr) return;
    // A refused word leaves the old name in place and opens a message. The naming window stays
    // open, so the player can try again.
    if (StreamingData::GetInstance().CheckIfHaveBanWord(text)) {
        MyFormBase::Push(LT(String(u"その言葉は使えません。もう一度入力してください。")));
        return;
    }
    gameData_->name_ = String(text.View());
}

// ======================================================================================================
// The location test's verdicts (58)
// ======================================================================================================

void SubForm::Init_locationTest() {
    locationTest_.assign(LOCATIONTEST_MAX, 0);
    // Works on its own copy of the results. The rows, the scrolling and the final raises all use
    // this list, so they agree with each other while the window is open.
    locationTestList_.assign(udat_->locationTestParamList_.List().begin(), udat_->locationTestParamList_.List().end());
    page_ = scrollValue_ = 0;
}

// The time for showing all verdicts one after another. With no guests it is 0, and the first
// reading state ends on its first step.
int32_t SubForm::GetLocationTestEffAllTime() const {
    return ANIME_LOCATIONTEST_ONE.back() * static_cast<int32_t>(locationTestList_.size());
}

SubForm::StepEnd SubForm::Update_locationTest() {
    if (locationTest_.size() != static_cast<size_t>(LOCATIONTEST_MAX)) Init_locationTest();
    int32_t& state = locationTest_[LOCATIONTEST_STATE];
    int32_t& cnt = locationTest_[LOCATIONTEST_STATECNT];
    int32_t& index = locationTest_[LOCATIONTEST_MSG_INDEX];
    int32_t& m = locationTest_[LOCATIONTEST_MSG_CNT];
    const int32_t n = static_cast<int32_t>(locationTestList_.size());
    constexpr int32_t one = ANIME_LOCATIONTEST_ONE.back();
    cnt += 1;
    const bool p = ConfirmPressed();
    const int32_t t = state == 1 ? GetLocationTestEffAllTime() : ANIME_LOCATIONTEST[static_cast<size_t>(state)];
    // States 2 and 5 wait for a confirm once their time is up; the others move on by themselves.
    // The result is taken before the skipping below changes cnt, so a skip that reaches the end
    // moves the state on in the next step.
    const bool advance = cnt >= t && ((state != 2 && state != 5) || p);
    if (state == 1) {
        m += 1;
        index = m / one;
        // The sound comes once per verdict, one step after its text is fully open and as its score
        // starts to show. A score under 25 gets the bad one, the same limit that the painting uses
        // for the digits.
        if (m % one == 13 && index < n)
            apdat_->PlaySe(locationTestList_[static_cast<size_t>(index)][U::LOCATIONTESTPARAM_ARY_SCORE] < 25 ? kSeBad : kSeGood);
        if (p) {
            const int32_t r = m % one;
            // A confirm first completes the current verdict's text and the next one jumps to the
            // following verdict. The state's count moves by the same amount as the message count;
            // otherwise the state would last longer than its messages.
            const int32_t jump = r < ANIME_LOCATIONTEST_ONE[0] ? ANIME_LOCATIONTEST_ONE[0] - r : one - r;
            m += jump;
            cnt += jump;
            index = m / one;
        }
        if (n >= 1 && index >= n) {
            // Holds the message count at the last step of the last verdict, so the index cannot
            // run past the list while the state ends.
            m = one * n - 1;
            index = n - 1;
        }
        // Keeps the current verdict among the five visible rows: with index 7 and the scroll at 2,
        // the scroll becomes 3, and the current verdict is the bottom row.
        if (index < scrollValue_) scrollValue_ = index;
        if (index - scrollValue_ >= 5) scrollValue_ = index - 4;
    }
    if (state == 4 && cnt == 1) apdat_->PlaySe(kSeValue);
    if (state == 6) {
        if (canvas_->CheckKeyRepeat(tfw::Canvas::KEY_LEFT) || canvas_->CheckKeyRepeat(tfw::Canvas::KEY_RIGHT))
            page_ = 1 - page_;
    }
    if (advance && state < 6) {
        state += 1;
        cnt = 0;
        // Without guests there is nothing to show on the page of raises, so state 3 is passed over
        // for the final one.
        if (state == 3 && n == 0) state = 6;
        // State 3 opens the page of raises and state 6 returns to the first page, both from the
        // top of the list. Only in state 6 can the player turn pages.
        if (state == 3) page_ = 1, scrollValue_ = 0;
        if (state == 6) page_ = 0, scrollValue_ = 0;
        return StepEnd::Finished;
    }
    // A step that changes the state has returned above, so the press that leads into state 6
    // cannot also close the window.
    if (!(p && state == 6)) return StepEnd::Finished;

    GameData* work = GameData::Get_develGameData();
    if (work == nullptr) {
        Pop();
        return StepEnd::Early;
    }
    auto complete = std::make_shared<SubForm>(TYPE_DEVEL_NV_COMPLETE);
    complete->getObjType_ = ITEMGETTYPE_GAMEMACHINE;
    complete->getObjValue_ = work->baseGameDataId_;
    std::unique_ptr<GameData> made = udat_->CreateDevelGameData();
    // The list takes over ownership of the new title and gives back a reference to the stored one.
    // The raises below and the naming window must use that reference, as made is empty after the
    // move.
    GameData& title = udat_->AddGameData(std::move(made));
    for (const auto& v : locationTestList_) {
        const int32_t value = v[U::LOCATIONTESTPARAM_ARY_UPICON_VALUE];
        const int32_t kind = v[U::LOCATIONTESTPARAM_ARY_UPICON_TYPE];
        const int32_t at = v[U::LOCATIONTESTPARAM_ARY_UPICON_TYPEINDEX];
        if (kind == ICON_GENERATION) {
            if (at >= 0 && at < GameData::GENERATION_MAX) title.AddGenerationPopuar(at, value);
        } else if (kind == ICON_STATUS) {
            // The status icon number is translated back to its parameter: 5 is parameter 1 and 6
            // is parameter 0, the same pairing as the icon table in Draw_gameDevelInfoInBody.
            // Other status icons raise nothing.
            if (at == 5) title.AddParam(1, value);
            if (at == 6) title.AddParam(0, value);
        }
    }
    // Comes after the last raise, as it does in AddGains, so it works with the final values.
    title.CopyBaseGameDataParam();
    auto named = std::make_shared<SubForm>(TYPE_DEVEL_NV_NEWGAME);
    named->gameData_ = &title;
    // Each opens directly above this window, so the completion (opened first) shows first and the
    // new title after it.
    Push(complete);
    Push(named);
    udat_->develParam_[U::DEVELPARAM_DEVELNUM] += 1;
    Pop();
    return StepEnd::Early;
}

// ======================================================================================================
// Painting
// ======================================================================================================

namespace {

constexpr int32_t kLeft = 17, kCentre = 18, kRight = 20;
constexpr int32_t kNumCentre = 2, kNumRight = 4;
constexpr int32_t kDigits9 = 9, kDigits11 = 11, kDigits14 = 14;
constexpr int32_t kTouchList = 10, kTouchSList = 11, kTouchScreen = 2, kTouchSpeed = 5, kTouchFrame = 27;
// A touch value is kValueSelect plus the row or button it stands for, so touch areas and select_
// share the same numbers.
constexpr int32_t kValueSelect = 0x20000, kValueSelectHeld = 0x10014;

NumberPainter& Num() {
    return SubForm::Painters().numbers_;
}

void DrawLabel(ScreenGraphics& g, const String& text, int32_t x, int32_t y, int32_t anchor, int32_t colour) {
    // The text is translated here, so callers pass the source text. The colour stays set on the
    // graphics afterwards.
    g.SetColor(colour);
    g.DrawString(SubForm::LT(text), x, y, anchor);
}

void ItemIcon(ScreenGraphics& g, const ItemData& item, int32_t x, int32_t y) {
    if (tfw::ui::Graphics* native = g.Native()) item.Draw_icon(*native, x, y, 0);
}

void FacilityIcon(ScreenGraphics& g, const GameData* title, int32_t x, int32_t y) {
    if (const BaseGameData* kind = KindOf(title)) SubForm::Draw_icon(g, x, y, SubForm::ICON_GENRE, kind->icon_);
}

void Touch(ScreenGraphics& g, int32_t id, int32_t x, int32_t y, int32_t w, int32_t h, int32_t value) {
    g.AddTouch(id, std::array<int32_t, 4>{x, y, w, h}, value, nullptr);
}

/// The pointing finger the windows' cursors use, at the frame it runs at.
void DrawFingerCursor(ScreenGraphics& g, int32_t x, int32_t y) {
    ScreenPainters& p = SubForm::Painters();
    tfw::Seb* set = p.packs_.Seb(p.packs_.com, AppData::RESCOM_SEB_FINGER_R);
    // The finger is left out when its animation set is not loaded or its current frame has no
    // picture.
    if (set == nullptr || !p.packs_.HasFrame(*set, set->GetCurrentFrame())) return;
    g.DrawSebFrame(*set, ScreenPacks::Images(p.packs_.com), set->GetCurrentFrame(), x, y, -1);
}

void ScreenTouch(ScreenGraphics& g, int32_t id, int32_t value) {
    g.AddTouch(id, std::nullopt, value, nullptr);
}

/// The result state of window 57 at frame f, and the frame within it.
std::array<int32_t, 2> ResultState(const SubForm& w) {
    // Once the results are confirmed the display rests in the last state, whatever frame_ says.
    // Without this, the reset of frame_ to 0 would start the blinking over again.
    if (Finished(w)) return {5, SubForm::ANIME_DEVEL_RESULT.back()};
    int32_t e = 0;
    // The state is the number of time stops already passed, at most 5. The second value counts
    // from the last of these stops, so each state can start its own motion from 0.
    for (int32_t t : SubForm::ANIME_DEVEL_RESULT)
        if (t <= w.frame_) ++e;
    e = std::min(e, 5);
    const int32_t before = e == 0 ? 0 : SubForm::ANIME_DEVEL_RESULT[static_cast<size_t>(e - 1)];
    return {e, w.frame_ - before};
}

/// The title frame of windows 48, 54, 56 and 57: the map chip, the facility icon and the name.
void TitleFrame(ScreenGraphics& g, const GameData* title, bool selected) {
    SubForm::Draw_selectFrame(g, 21, 83, 84, 74, selected);
    if (title == nullptr) return;
    // A chip may be larger than the frame, so the clip holds it inside. The icon and the name are
    // drawn after the clip is lifted.
    g.PushClip(21, 83, 84, 74);
    // The chip's base near the frame's bottom, above the name (a chip is drawn upwards from its base).
    if (const BaseGameData* kind = KindOf(title)) SubForm::DrawMapchip2(g, 57, kTitleChipBase, kind->mapchipDataId_, 0);
    g.PopClip();
    FacilityIcon(g, title, 26, 87);
    g.SetColor(SubForm::SC_WINDOW_BLACK);
    g.DrawStringFit(SubForm::LT(title->name_), 63, 139, kCentre, 80);  // inside the frame
}

void Signed(ScreenGraphics& g, int32_t x, int32_t y, int32_t value, bool money, int32_t anchor) {
    // A value of 0 draws nothing, so rows without a gain stay empty. Negative values are turned
    // round in 64 bits, as the smallest int32_t has no positive form in 32.
    if (value > 0) {
        if (money) Num().Draw_plusMoney(g, x, y, value, kDigits9, anchor);
        else Num().Draw_plusValue(g, x, y, value, kDigits9, anchor);
    } else if (value < 0) {
        if (money) Num().Draw_minusMoney(g, x, y, -int64_t{value}, kDigits14, anchor);
        else Num().Draw_minusValue(g, x, y, -int64_t{value}, kDigits14, anchor);
    }
}

}  // namespace

void SubForm::Draw_develItemSelectBox(ScreenGraphics& g, int32_t x, int32_t y, int32_t w, int32_t h, int32_t colour) {
    const bool green = colour == 0;
    auto line = [&](int32_t r, int32_t gg, int32_t b, int32_t lx, int32_t ly, int32_t lw, int32_t lh) {
        g.SetColor(r, gg, b);
        g.FillRect(lx, ly, lw, lh);
    };
    const std::array<int32_t, 3> edge = green ? std::array<int32_t, 3>{10, 124, 1} : std::array<int32_t, 3>{74, 89, 99};
    // The four edges stop one pixel short of the corners, which gives the box its rounded look.
    // The bevel and the fill follow inside: w - 4 by h - 4 remains for the fill.
    line(edge[0], edge[1], edge[2], x + 1, y, w - 2, 1);
    line(edge[0], edge[1], edge[2], x + 1, y + h - 1, w - 2, 1);
    line(edge[0], edge[1], edge[2], x, y + 1, 1, h - 2);
    line(edge[0], edge[1], edge[2], x + w - 1, y + 1, 1, h - 2);
    if (green) {
        line(60, 235, 45, x + 1, y + 1, w - 2, 1);
        line(13, 159, 1, x + 1, y + h - 2, w - 2, 1);
        line(53, 215, 40, x + 1, y + 2, 1, h - 4);
        line(31, 188, 18, x + w - 2, y + 2, 1, h - 4);
        line(17, 198, 3, x + 2, y + 2, w - 4, h - 4);
    } else {
        line(232, 236, 240, x + 1, y + 1, w - 2, 1);
        line(196, 203, 206, x + 1, y + h - 2, w - 2, 1);
        line(232, 236, 240, x + 1, y + 2, 1, h - 4);
        line(196, 203, 206, x + w - 2, y + 2, 1, h - 4);
        line(251, 251, 255, x + 2, y + 2, w - 4, h - 4);
    }
}

void SubForm::Draw_whiteBoard(ScreenGraphics& g, int32_t mode) {
    if (mode < 0 || static_cast<size_t>(mode) >= DRAW_WB_POSDATA.size()) return;
    const auto& [x, y, w, h] = DRAW_WB_POSDATA[static_cast<size_t>(mode)];
    g.SetColor(255, 255, 255);
    g.FillRect(x, y, w, h);
    g.SetColor(0, 0, 0);
    g.DrawRect(x, y, w - 1, h - 1);
    DrawLabel(g, String(u"開発"), 62, 74, kCentre, SC_WINDOW_BLACK);
    Draw_icon(g, 39, 88, ICON_STATUS, 2);
    int32_t value = 0;
    if (mode == DRAW_WB_MODE_DEVELP2) {
        // One mode shows the title's cost, the others the animated number. If neither is available
        // the board shows 0.
        value = KindOf(gameData_) != nullptr ? gameData_->GetDevelCost() : 0;
    } else if (animeData_.size() > static_cast<size_t>(ANIME_VALUE1_DISP)) {
        value = animeData_[ANIME_VALUE1_DISP];
    }
    Num().DrawNumImage(g, kDigits11, value, 72, 91, 0, kNumCentre);
}

void SubForm::DrawDevelRoadItem(ScreenGraphics& g, int32_t y) {
    const GameData* base = udat_->GetGameDevelGameData();
    for (const DevelRoad& r : udat_->develRoadItemList.List()) {
        if (r[DEVELROAD_ISDISP] != DEVELROAD_DISP_ON) continue;
        const int32_t x = r[DEVELROAD_PX] / 100;
        // A negative item id marks the record of the base title, which has the facility's icon and
        // no verdict.
        if (r[DEVELROAD_ITEMDATAID] < 0) {
            FacilityIcon(g, base, x, y);
            continue;
        }
        const ItemData* item = ItemById(r[DEVELROAD_ITEMDATAID]);
        if (item != nullptr) ItemIcon(g, *item, x, y);
        const int32_t verdict = r[DEVELROAD_COMBIID];
        if (r[DEVELROAD_COMBICNT] == -1 || verdict == 0) continue;
        // The icon's height follows the count since the landing, so it hops once as the verdict
        // appears and then stands above the item.
        const int32_t h = static_cast<int32_t>(GameUtil::GetParabolaValue(6.0f, 6, r[DEVELROAD_COMBICNT]));
        if (verdict == DEVELITEM_COMBI_BAD) Draw_icon(g, x + 4, y - h - 8, ICON_SIGN_MINI, 0);
        else if (IsGood(verdict)) Draw_icon(g, x + 4, y - h - 8, ICON_SIGN_MINI4, verdict - DEVELITEM_COMBI_GAME_INCOME);
        else if (verdict == DEVELITEM_COMBI_QUESTION) Draw_icon(g, x + 4, y - h - 8, ICON_SIGN_MINI4, 4);
    }
}

void SubForm::Draw_develFukidashi(ScreenGraphics& g, int32_t x, int32_t y) {
    if (devel_.size() != static_cast<size_t>(DEVEL_MAX)) return;
    // The same id both picks the picture here and steers the gains, so what the player sees is the
    // effect currently at work.
    const int32_t id = devel_[DEVEL_FUKIDASHI_ID];
    if (id < 0 || id >= static_cast<int32_t>(DEVEL_FUKIDASHI.size())) return;
    const Balloon& b = DEVEL_FUKIDASHI[static_cast<size_t>(id)];
    if (id < DEVEL_FUKIDASHIID_MODE1_INCOME) {
        Painters().bubbles_.Draw_fukidashi(g, LT(String(b.text)), x, y);
    } else {
        Painters().bubbles_.Draw_fukidashiBack(g, x, y, 14, false);
        Draw_icon(g, x - 7, y + 3, b.iconMode, b.iconIndex);
    }
}

void SubForm::Draw_gameDevelInfoInBody(ScreenGraphics& g, int32_t type, int32_t kind, const GameData* title) {
    const bool twoColumns = type == TYPE_DEVEL_NV_TOP || type == TYPE_DEVEL_NV_NEWGAME || type == TYPE_DEVEL_NV_PARAMUP2;
    const bool result = type == TYPE_DEVEL_NV_PARAMUP2;
    // Outside the results the state is set to the final one, so the code below shows plain values
    // without blinking or sliding.
    const std::array<int32_t, 2> rs = result ? ResultState(*this) : std::array<int32_t, 2>{5, 110};
    const BaseGameData* facility = KindOf(title);
    const bool medal = facility != nullptr && facility->playHow_ == BaseGameData::PLAYHOW_MEDAL;
    auto row = [&](size_t r) -> const std::array<int32_t, 6>* { return r < effValue_.size() ? &effValue_[r] : nullptr; };
    auto gainShown = [&](int32_t state, int32_t f) {
        // During state 1 the gain blinks: on for frames 0 to 11, off to 23, on to 35, off to 47,
        // then steady. State 2 keeps it on, state 3 hides it, and from state 4 the new value takes
        // over.
        if (state == 1) return f < 12 || (f >= 24 && f < 36) || f >= 48;
        return state == 2;
    };
    if (kind == DEVELINFO_INBODY_PARAM) {
        const int32_t rows = result ? 5 : 4;
        for (int32_t j = 0; j < rows; ++j) {
            // Two columns fill downwards: j = 1 lands at 20, 186 and j = 3 at 130, 186. The fifth
            // row, the developer's raise, is moved up beside the developer's frame.
            int32_t x = twoColumns ? 20 + (j / 2) * 110 : 34;
            int32_t y = twoColumns ? 166 + (j % 2) * 20 : 100 + 23 * j;
            if (j == 4) x = 121, y = 129;
            if (j < 4) {
                static constexpr std::array<int32_t, 4> icons{0, 6, 5, 4};
                Draw_icon(g, x, y - 2, j == 0 ? ICON_MONEY : ICON_STATUS, icons[static_cast<size_t>(j)]);
                String label = j == 0 ? String(medal ? BaseGameData::PARAM_NAME_MEDAL : BaseGameData::PARAM_NAME[3])
                                      : String(BaseGameData::PARAM_NAME[j - 1]);
                // The name keeps left of its value (right-aligned digits, two of them most often).
                const int32_t valueX = !twoColumns ? x + 101 : j < 2 ? x + 90 : x + 78;
                g.SetColor(SC_WINDOW_BLACK);
                g.DrawStringFit(SubForm::LT(label), x + 18, y, kLeft, valueX - x - 18 - 20);
            }
            int32_t value = 0, gain = 0;
            if (result) {
                // The results show the goal from the prepared rows, not the title's own values,
                // which change the moment the gains are booked. The display therefore stays the
                // same across that step.
                if (const auto* r = row(static_cast<size_t>(j))) value = (*r)[EFFVALUE_VALUE_GOAL], gain = (*r)[EFFVALUE_ADD];
            } else if (title != nullptr && j < 4) {
                value = title->GetParam(kGainParam[static_cast<size_t>(j)]);
                gain = type == TYPE_DEVEL_NV_TOP || type == TYPE_DEVEL_NV_NEWGAME ? 0 : udat_->ary_develAdd_[static_cast<size_t>(j)];
            }
            const int32_t vx = !twoColumns ? x + 101 : j == 4 ? x + 84 : j < 2 ? x + 90 : x + 78;
            const int32_t gx = !twoColumns ? x + 160 : j < 2 ? x + 93 : x + 86;
            const bool showValue = !result || rs[0] >= 4;
            if (showValue) {
                const bool slide = result && rs[0] == 4;
                // The new value slides in from above: at frame 0 it stands 12 pixels too high,
                // outside the clip, and at frame 12 it is in place.
                const int32_t dy = slide ? rs[1] - 12 : 0;
                if (slide) g.PushClip(0, y, 240, 12);
                if (j == 0 && medal) Num().DrawMedal(g, vx, y + 1 + dy, value, kDigits11, kNumRight);
                else if (j == 0) Num().DrawNumImageComma_mark(g, kDigits11, value, vx, y + 1 + dy, 0, 0, kNumRight);
                else Num().DrawNumImage(g, kDigits11, value, vx, y + 1 + dy, 0, kNumRight);
                if (slide) g.PopClip();
            }
            if (result) {
                if (gainShown(rs[0], rs[1])) Signed(g, gx, y + 1, gain, j == 0 && !medal, kNumRight);
            } else if (gain > 0) {
                Signed(g, gx, y + 1, gain, j == 0 && !medal, kNumRight);
            }
        }
        return;
    }
    if (kind == DEVELINFO_INBODY_GENERATION) {
        // The store information and the store's popularity show the store's own values, on the
        // store's meter scale.
        const bool storeForm = type == TYPE_INFO_TOWN || type == TYPE_GENERATION_ALLINFO;
        std::array<int32_t, UserData::STOREPOPULAR_MAX> shown{};
        if (storeForm && udat_ != nullptr) udat_->ShownStorePopular(shown);
        const int32_t generationMeter = storeForm ? 0 : 2, genderMeter = storeForm ? 1 : 3;
        int32_t L = 29, T = 92;
        if (type == TYPE_INFO_TOWN) L = 34, T = 85;
        else if (twoColumns) L = 35, T = 84;
        else if (type == TYPE_GENERATION_ALLINFO) L = 33, T = 76;
        for (int32_t b = 0; b < 2; ++b) {
            const int32_t o = T + 77 * b;
            g.SetColor(197, 197, 197);
            g.FillRect(L, o, 169, 1);
            Draw_gradation(g, L, L + 169, o + 1, o + 17, 0, 107, 255, 0, 135, 255);
            g.SetColor(0, 0, 255);
            g.FillRect(L, o + 17, 169, 1);
            DrawLabel(g, String(b == 0 ? u"世代別" : u"性別"), L + 84, o + 3, kCentre, SC_WINDOW_WHITE);
        }
        // Picks the source of a cell: the prepared rows for results, the store's figures for the
        // store windows, and the title itself for the naming window and the new version's
        // information. Any other window shows 0.
        auto cellValue = [&](int32_t r, bool gender, int32_t index, int32_t& gain) {
            gain = 0;
            if (result) {
                if (const auto* e = row(static_cast<size_t>(r))) {
                    gain = (*e)[EFFVALUE_ADD];
                    return (*e)[EFFVALUE_VALUE_GOAL];
                }
                return 0;
            }
            if (storeForm) {
                const int32_t at = gender ? UserData::STOREPOPULAR_GENDER00 + index : UserData::STOREPOPULAR_GENE00 + index;
                return shown[static_cast<size_t>(at)];
            }
            if (title != nullptr && (type == TYPE_DEVEL_NV_NEWGAME || type == TYPE_TENANT_INFO_NEWVER))
                return gender ? title->GetGenderPopular(index) : title->GetGenerationPopular(index);
            return 0;
        };
        const int32_t og = T + 77 * 0;
        for (int32_t gi = 0; gi < 6; ++gi) {
            const int32_t x = L + (gi / 3) * 84;
            const int32_t y = og + 17 + 19 * (gi % 3) + (gi % 3 != 2 ? 1 : 0);
            g.SetColor(196, 203, 206);
            g.DrawRect(x, y, 84, gi % 3 == 0 ? 19 : 18);
            Draw_icon(g, gi >= 3 ? x + 10 : x + 6, y + 4, ICON_GENERATION, gi);
            int32_t gain = 0;
            // The generations start at row 5 and the genders further down at row 11, after the
            // parameters and the developer's row made by ResultRows.
            const int32_t value = cellValue(5 + gi, false, gi, gain);
            const int32_t m = gi >= 3 ? x + 45 : x + 41;
            g.SetColor(0, 0, 0);
            g.DrawRect(m, y + 3, 34, 10);
            g.SetColor(0, 135, 255);
            g.FillRect(m + 2, y + 5, GetMeterW(generationMeter, value, 30), 6);
            if (!result) Num().Draw_plusValue(g, m + 17, y + 2, value, kDigits11, kNumCentre);
            else if (rs[0] >= 4) Num().DrawNumImage(g, value < 0 ? kDigits14 : kDigits11, value, m + 17, y + 2, 0, kNumCentre);
            else if (gainShown(rs[0], rs[1])) Signed(g, m + 17, y + 2, gain, false, kNumCentre);
        }
        const int32_t os = T + 77;
        for (int32_t si = 0; si < 2; ++si) {
            const int32_t x = L + 84 * si, y = os + 18;
            if (si == 0) g.SetColor(92, 195, 255);
            else g.SetColor(254, 157, 219);
            g.FillRect(x + 1, y + 1, 37, 17);
            if (si == 0) g.SetColor(1, 43, 255);
            else g.SetColor(255, 44, 178);
            if (En()) g.PushFontSize(10);
            g.DrawString(LT(String(si == 0 ? u"男性" : u"女性")), x + 19, y + 3, kCentre);
            if (En()) g.PopFont();
            int32_t gain = 0;
            const int32_t value = cellValue(11 + si, true, si, gain);
            const int32_t m = si == 0 ? x + 42 : x + 41;
            g.SetColor(0, 0, 0);
            g.DrawRect(m, y + 5, 34, 10);
            g.SetColor(255, 105, 180);
            g.FillRect(m + 2, y + 7, GetMeterW(genderMeter, value, 30), 6);
            if (!result) Num().Draw_plusValue(g, m + 17, y + 2, value, kDigits11, kNumCentre);
            else if (rs[0] >= 4) Num().DrawNumImage(g, value < 0 ? kDigits14 : kDigits11, value, m + 17, y + 2, 0, kNumCentre);
            else if (gainShown(rs[0], rs[1])) Signed(g, m + 17, y + 2, gain, false, kNumCentre);
        }
        return;
    }
    // Development items.
    if (title == nullptr) return;
    FacilityIcon(g, title, 40, 96);
    if (facility != nullptr) {
        DrawLabel(g, facility->name_, 58, 98, kLeft, SC_WINDOW_BLACK);
        Num().DrawNumImage(g, kDigits11, facility->GetDataParam(BaseGameData::DATA_GENREP), 195, 99, 0, kNumRight);
    }
    DrawLabel(g, String(u"容量"), 40, 120, kLeft, SC_WINDOW_BLACK);
    Num().Draw_divValue(g, 195, 120, title->GetDevelItemNum(), title->GetDevelCapacity(), kDigits11, kNumRight);
    const auto& items = title->develItemList_;
    if (items.empty()) {
        DrawLabel(g, String(u"開発に使用したｱｲﾃﾑは"), 120, 147, kCentre, SC_WINDOW_BLACK);
        DrawLabel(g, String(u"まだありません"), 120, 163, kCentre, SC_WINDOW_BLACK);
        return;
    }
    // The grid has three lines of eleven cells. Up to 33 items are all drawn; with more, the last
    // cell holds the dots instead, so 40 items show 32 icons.
    const size_t shown = items.size() > 33 ? 32 : items.size();
    for (size_t i = 0; i < shown; ++i)
        if (const ItemData* item = ItemById(items[i]))
            ItemIcon(g, *item, 29 + 16 * static_cast<int32_t>(i % 11), 138 + 16 * static_cast<int32_t>(i / 11));
    if (items.size() > 33) DrawLabel(g, String(u"…"), 37 + 16 * 10, 140 + 32, kCentre, SC_WINDOW_BLACK);
}

void SubForm::Draw_develItemSelect(ScreenGraphics& g) {
    const GameData* base = udat_->GetGameDevelGameData();
    const int32_t points = DevelPoints(base);
    const int32_t cost = udat_->GetDevelItemCost();
    const int32_t page = std::clamp(page_, 0, 2);
    DrawWindow(g, 220, 212, 0, LT(String(u"アイテムの選択 <0>/3"), int64_t{page + 1}), 0);
    DrawBox(g, 17, 52, 219, 154, 0);
    Draw_titleBarArrow(g, 220, 212);
    if (page == 0) {
        if (const GuestData* developer = udat_->GetGameDevelDeveloperData()) Draw_icon(g, 27, 46, ICON_CHARA, developer->id_);
        // The cost over the points, red while the points fall short.
        Num().Draw_divValue(g, 47, 49, cost, points, points < cost ? kDigits14 : kDigits11, 1);
        DrawLabel(g, String(u"所持"), En() ? 142 : 147, 48, kLeft, SC_WINDOW_BLACK);
        DrawLabel(g, String(u"開発P"), 183, 48, kLeft, SC_WINDOW_BLACK);
    } else if (page == 1) {
        static constexpr std::array<int32_t, 4> params{3, 0, 1, 2};
        for (int32_t i = 0; i < 4; ++i) {
            const auto& icon = BaseGameData::PARAM_ICON_DATA[params[static_cast<size_t>(i)]];
            Draw_icon(g, 61 + 43 * i, 46, icon[0], icon[1]);
        }
    } else {
        for (int32_t i = 0; i < 8; ++i) Draw_icon(g, 49 + 21 * i, i < 6 ? 46 : 48, i < 6 ? ICON_GENERATION : ICON_GENDER, i < 6 ? i : i - 6);
    }
    const int32_t n = static_cast<int32_t>(ary1.size());
    // Starts from the cost of the items already on the stack. Each row is tested on its own
    // against the points, so a red number means that this item would push the total over.
    int32_t running = cost;
    for (int32_t i = std::max(scrollValue_, 0); i < n && i - scrollValue_ < 4; ++i) {
        const ItemData* item = ary1[static_cast<size_t>(i)].As<ItemData>();
        if (item == nullptr) continue;
        const int32_t y = 72 + 22 * (i - scrollValue_);
        if (i == select_) {
            g.SetColor(SC_WINDOW_SELECT);
            g.FillRect(23, y, 191, 19);
            DrawFingerCursor(g, 21, y + 11);
        }
        // The kind of touch area depends on the length of the list, while the value is the row's
        // index in the full list and not its place on the screen.
        Touch(g, n > 5 ? kTouchSList : kTouchList, 23, y, 191, 19, kValueSelect + i);
        ItemIcon(g, *item, 30, y + 1);
        // The mark cycles through four pictures, each for four frames. It asks GetDevelItemCombi
        // again on each painting, so it follows the stack as items are added or removed.
        if (IsDevelItemCombGood(*item)) Draw_icon(g, 29, y, ICON_OKNG, (frame_ % 16) / 4);
        if (page == 0) {
            DrawLabel(g, item->name_, 50, y + 3, kLeft, item->haveNum_ == 0 ? WindowRgb(150, 150, 150) : SC_WINDOW_BLACK);
            Num().Draw_count_objNum(g, 165, y + 4, item->haveNum_, kDigits11, kNumRight);
            const bool over = points < int64_t{running} + item->develGenreCost_;
            Num().DrawNumImage(g, over ? kDigits14 : kDigits11, item->develGenreCost_, 210, y + 4, 0, kNumRight);
        } else if (page == 1) {
            for (int32_t k = 0; k < 4; ++k) {
                const int32_t v = item->tenantItemUp_[static_cast<size_t>(k)];
                if (v > 0) Num().DrawNumImage(g, kDigits11, v, 75 + 43 * k, y + 4, 0, kNumRight);
            }
        } else {
            const DevelRow add = AddRowOf(*item);
            for (int32_t k = 0; k < 8; ++k) {
                const int32_t v = add[static_cast<size_t>(4 + k)];
                if (v > 0) Num().Draw_plus(g, 61 + 21 * k, y + 4, v, v < 3 ? kDigits11 : kDigits9, kNumCentre);
                else if (v < 0) Num().Draw_minus(g, 61 + 21 * k, y + 4, -v, kDigits14, kNumCentre);
            }
        }
    }
    Painters().windows_.DrawVerticalScroll(g, 221, 68, 4, 97, scrollValue_, std::max(0, n - 4), 4, kValueSelect);
    Draw_develItemSelectBox(g, 17, 181, 202, 37, 0);
    Draw_develItemSelectBox(g, 26, 174, 184, 21, 1);
    DrawDevelRoadItem(g, 176);
    static constexpr std::array<int32_t, 4> verdicts{11, 12, 13, 20};
    static constexpr std::array<int32_t, 4> verdictIcons{6, 5, 4, 7};
    for (int32_t i = 0; i < 4; ++i) {
        int32_t count = 0;
        // Counts the verdicts kept in COMBI_SET, so a newly chosen item is included while it is
        // still moving. Records with a negative id, the base title, are left out.
        for (const DevelRoad& r : udat_->develRoadItemList.List())
            if (r[DEVELROAD_COMBI_SET] == verdicts[static_cast<size_t>(i)] && r[DEVELROAD_ITEMDATAID] >= 0) ++count;
        Draw_icon(g, 27 + 47 * i, 197, ICON_STATUS, verdictIcons[static_cast<size_t>(i)]);
        Num().Draw_multiValue(g, 45 + 47 * i, 200, count, kDigits11, 1);
    }
    const String decide = LT(String(u"決定"));
    // The button's width follows the translated word, so it fits in either language and stays
    // centred.
    const int32_t w = g.StringWidth(decide) + 20;
    const int32_t x = 120 - w / 2;
    Draw_selectFrame(g, x, 220, w, 16, select_ == kDecide);
    Touch(g, kTouchList, x, 220, w, 16, kValueSelect + kDecide);
    DrawLabel(g, decide, 120, 222, kCentre, SC_WINDOW_BLACK);
    if (select_ == kDecide) DrawFingerCursor(g, x - 9, 230);
}

void SubForm::Draw_devel(ScreenGraphics& g) {
    if (devel_.size() != static_cast<size_t>(DEVEL_MAX)) return;
    const int32_t state = devel_[DEVEL_STATE];
    const int32_t cnt = devel_[DEVEL_STATECNT];
    // The meter draws the title it was opened with and falls back to the store's current base
    // title if it was given none.
    const GameData* base = gameData_ != nullptr ? gameData_ : udat_->GetGameDevelGameData();
    DrawWindow(g, 222, 170, 0, LT(String(u"ゲーム開発")), 0);
    DrawBox(g, 15, 139, 224, 202, 0);
    g.SetColor(210, 230, 250);
    g.FillRect(30, 66, 180, 82);
    g.PushClip(30, 66, 180, 82);
    const bool happy = state >= 3;
    Draw_eventChara(g, 190, 137, 1, happy ? SPCHARA_SEB_GLAD : SPCHARA_SEB_TATI, 2, happy ? (frame_ % 6) / 3 : 0);
    Draw_eventChara(g, 170, 137, 0, happy ? SPCHARA_SEB_GLAD : SPCHARA_SEB_TATI, 2, happy ? (frame_ % 6) / 3 : 0);
    // The machine stands on the scene's floor behind its developer.
    if (const BaseGameData* kind = KindOf(base)) DrawMapchip2(g, 80, kDevelChipBase, kind->mapchipDataId_, 0);
    if (const GuestData* developer = udat_->GetGameDevelDeveloperData()) {
        const int32_t pace = std::clamp(devel_[DEVEL_MODE2], 0, 2);
        // During the meter the developer moves by the step count, so the picture also runs twice
        // as fast while the key is held. Before and after it follows the frame counter.
        const int32_t c = state == 1 ? cnt : frame2_;
        const int32_t i = state == 1 ? DEVEL_CLERKWORK_INTERVAL[static_cast<size_t>(pace)] : 5;
        // Two pictures alternate, each for i counts: with i at 5, count 7 gives picture 1 and
        // count 12 gives picture 0.
        const int32_t frame = state < 3 ? (c % (2 * i)) / i : (frame_ % 12) / 6;
        // Fills the display player that DrawDispPlayer then draws. The two calls belong together,
        // because DrawDeveloperFrame and the top window set the same one.
        UserData::SetDispPlayerData(0, *developer, 0, 2, frame);
        if (tfw::ui::Graphics* native = g.Native()) UserData::DrawDispPlayer(*native, 70, 136);
    }
    if (state <= 2) Draw_develFukidashi(g, 70, 85);
    g.PopClip();
    if (state <= 2) {
        const String name = base != nullptr ? base->name_ : String(u"");
        const String line = LT(name) + LT(String(u"を開発中"));
        const int32_t w = g.StringWidth(line) + 18;
        FacilityIcon(g, base, 120 - w / 2, 156);
        DrawLabel(g, line, 120 - w / 2 + 18, 158, kLeft, SC_WINDOW_BLACK);
    } else {
        // The line of completion is uncovered from the top over the first 20 counts by a growing
        // clip.
        const int32_t h = state == 3 ? std::min(cnt, 20) : 20;
        g.PushClip(0, 154, 240, h);
        DrawLabel(g, String(u"開発を完了しました"), 120, 158, kCentre, SC_WINDOW_BLACK);
        g.PopClip();
    }
    const int32_t length = GetDevelEffAllTime();
    // Progress is 0 before the meter, the count during it and full afterwards, so the bar and the
    // item counter do not fall back when the count restarts in the next state.
    const int32_t a = state == 1 ? cnt : state < 1 ? 0 : length;
    const std::vector<ItemData*>& items = udat_->GetDevelItemList();
    const int32_t n = static_cast<int32_t>(items.size());
    if (n > 0) {
        // Shows which item is being worked in. With four items the length is 193, so at step 100
        // it is 100 * 4 / 193 + 1 = 3. The limit below keeps the last item at the very end.
        const int32_t k = a > length ? n + 1 : static_cast<int32_t>(int64_t{a} * n / length) + 1;
        const int32_t at = std::min(n, k);
        ItemIcon(g, *items[static_cast<size_t>(at - 1)], 100, 177);
        Num().Draw_divValue(g, 120, 180, at, n, kDigits11, 1);
    }
    g.SetColor(0, 0, 0);
    g.DrawRect(45, 196, 150, 12);
    g.SetColor(255, 200, 0);
    g.FillRect(47, 198, std::min(148, static_cast<int32_t>(int64_t{a} * 148 / length)), 8);
    if (state == ANIMEDEVEL_STATE04_WAIT && cnt >= 10) Draw_btmCursor(g, 212, 205, cnt - 10);
    // During the meter the whole screen acts as the held select key, which speeds the development
    // up. In the other states it is a plain confirm.
    ScreenTouch(g, state == 1 ? kTouchSpeed : kTouchScreen, state == 1 ? kValueSelectHeld : 0);
    DrawEffect(g);
}

namespace {

void DrawDeveloperFrame(SubForm& w, ScreenGraphics& g) {
    SubForm::Draw_selectFrame(g, 112, 84, 108, 73, false);
    DrawLabel(g, String(u"開発者"), 121, 90, kLeft, SubForm::SC_WINDOW_BLUE);
    if (const GuestData* developer = w.udat_->GetGameDevelDeveloperData()) {
        DrawLabel(g, developer->name_, 121, 107, kLeft, SubForm::SC_WINDOW_BLACK);
        UserData::SetDispPlayerData(0, *developer, 0, 2, 0);
        if (tfw::ui::Graphics* native = g.Native()) UserData::DrawDispPlayer(*native, 203, 118);
    }
}

}  // namespace

void SubForm::DrawDevel(ScreenGraphics& g) {
    switch (type_) {
        case TYPE_DEVEL_NV_TOP: {
            const GameData* base = udat_->GetGameDevelGameData();
            DrawWindow(g, 232, 189, 0, LT(String(u"ゲーム開発 <0>/2"), int64_t{page_ + 1}), 0);
            DrawBox(g, 11, 64, 230, 195, 0);
            Draw_titleBarArrow(g, 232, 189);
            DrawLabel(g, String(u"新しいゲームを開発"), 120, 60, kCentre, SC_WINDOW_BLACK);
            Draw_twoFaceCharaIcon(g, 40, 200, 63, 1);
            if (page_ == 1) {
                Draw_gameDevelInfoInBody(g, type_, DEVELINFO_INBODY_GENERATION, base);
            } else {
                TitleFrame(g, base, select_ == 0);
                Touch(g, kTouchFrame, 21, 83, 84, 74, kValueSelect + 0);
                Draw_selectFrame(g, 112, 84, 108, 40, select_ == 1);
                Touch(g, kTouchFrame, 112, 84, 108, 40, kValueSelect + 1);
                DrawLabel(g, String(u"開発者"), 121, 90, kLeft, SC_WINDOW_BLUE);
                if (const GuestData* developer = udat_->GetGameDevelDeveloperData()) {
                    DrawLabel(g, developer->name_, 121, 107, kLeft, SC_WINDOW_BLACK);
                    UserData::SetDispPlayerData(0, *developer, 0, 2, 0);
                    if (tfw::ui::Graphics* native = g.Native()) UserData::DrawDispPlayer(*native, 203, 118);
                }
                Draw_selectFrame(g, 112, 132, 108, 26, select_ == 2);
                Touch(g, kTouchFrame, 112, 132, 108, 26, kValueSelect + 2);
                DrawLabel(g, String(u"ｱｲﾃﾑ"), 120, 140, kLeft, SC_WINDOW_BLUE);
                // The base title is an entry of the stack too, so one is taken off to count the
                // items alone.
                Num().DrawNumImage(g, kDigits11, std::max(0, udat_->develBtmItemList_.Size() - 1), 172, 139, 0, kNumRight);
                DrawLabel(g, String(u"個使用"), 208, 141, kRight, WindowRgb(255, 217, 85));
                static constexpr std::array<std::array<int32_t, 4>, 3> frames{{{21, 83, 84, 74}, {112, 84, 108, 40}, {112, 132, 108, 26}}};
                // Only the first three choices have a frame for the finger; the fourth is the
                // button at the bottom, which shows its own selection.
                if (select_ < 3) {
                    const auto& f = frames[static_cast<size_t>(select_)];
                    DrawFingerCursor(g, f[0] - 3, f[1] + f[3] / 2 + 3);
                }
                Draw_gameDevelInfoInBody(g, type_, DEVELINFO_INBODY_PARAM, base);
            }
            Draw_btmMsg_touch(g, LT(String(u"開発する!")), 120, 210, select_ == 3, select_ == 3, 3);
            return;
        }
        case TYPE_DEVEL_NV_SELE_ITEM:
            Draw_develItemSelect(g);
            return;
        case TYPE_DEVEL_NV_ANIME:
        case TYPE_DEVEL_NV_DEVELSTART:
            Draw_eventCommon(g, type_);
            DrawEffect(g);
            return;
        case TYPE_DEVEL_NV_ANIME_ITEM:
            Draw_devel(g);
            return;
        case TYPE_DEVEL_NV_NEWGAME:
        case TYPE_DEVEL_NV_PARAMUP:
        case TYPE_DEVEL_NV_PARAMUP2: {
            const bool newGame = type_ == TYPE_DEVEL_NV_NEWGAME;
            const bool finished = newGame || Finished(*this);
            // The naming window shows the title already stored in the list, the result windows the
            // work title that is still to be tested.
            const GameData* title = newGame ? gameData_ : GameData::Get_develGameData();
            DrawWindow(g, 232, 189, 0, LT(String(u"ゲーム開発 <0>/2"), int64_t{page_ + 1}), 0);
            DrawBox(g, 11, 64, 230, 195, 0);
            if (finished) Draw_titleBarArrow(g, 232, 189);
            const char16_t* heading = newGame ? u"ﾛｹｰｼｮﾝﾃｽﾄが完了しました!"
                                      : finished ? u"ﾛｹｰｼｮﾝﾃｽﾄを実行しよう!" : u"新しいゲームが完成!!";
            DrawLabel(g, String(heading), 120, 61, kCentre, SC_WINDOW_BLACK);
            if (finished) {
                g.PushClip(0, 56, 240, 20);
                const int32_t anime = newGame ? SPCHARA_SEB_GLAD : SPCHARA_SEB_PASS;
                const int32_t f = newGame ? (frame_ % 6) / 3 : (frame_ % 12) / 6;
                Draw_eventChara(g, 31, 86, 0, anime, 1, f);
                Draw_eventChara(g, 209, 86, 1, anime, 3, f);
                g.PopClip();
            }
            if (page_ == 0) {
                TitleFrame(g, title, false);
                if (newGame) {
                    Draw_selectFrame(g, 112, 84, 108, 73, false);
                    DrawLabel(g, String(u"名前変更"), 166, 99, kCentre, SC_WINDOW_BLUE);
                    if (select_ == 1) {
                        g.SetColor(SC_WINDOW_SELECT);
                        g.FillRect(120, 117, 92, 16);
                        DrawFingerCursor(g, 115, 127);
                    }
                    if (title != nullptr) DrawLabel(g, title->name_, 166, 119, kCentre, SC_WINDOW_BLACK);
                    Touch(g, kTouchFrame, 120, 117, 92, 16, kValueSelect + 1);
                } else {
                    DrawDeveloperFrame(*this, g);
                    Draw_icon(g, 123, 127, ICON_GUESTPARAM, 0);
                    DrawLabel(g, GuestData::PARAM_NAME[0], 141, 129, kLeft, SC_WINDOW_BLACK);
                }
                // Both result windows pass PARAMUP2, because the shared painting knows only that
                // type as a result. PARAMUP passed as it is would get the layout without the
                // prepared rows.
                Draw_gameDevelInfoInBody(g, newGame ? type_ : TYPE_DEVEL_NV_PARAMUP2, DEVELINFO_INBODY_PARAM, title);
            } else {
                Draw_gameDevelInfoInBody(g, newGame ? type_ : TYPE_DEVEL_NV_PARAMUP2, DEVELINFO_INBODY_GENERATION, title);
            }
            if (newGame) {
                Draw_btmMsg_touch(g, LT(String(u"了解")), 120, 210, select_ == 0, select_ == 0, 0);
            } else if (finished) {
                Draw_btmMsg_touch(g, LT(String(u"ﾛｹｰｼｮﾝﾃｽﾄを実行")), 120, 210, true, true, 0);
            } else {
                if (frame_ >= kResultFinal) Draw_btmCursor(g, 218, 198, frame_ - kResultFinal);
                ScreenTouch(g, kTouchScreen, 0);
            }
            return;
        }
        case TYPE_DEVEL_NV_LOCATIONTEST:
            Draw_locationTest(g);
            return;
        default:
            return;
    }
}

void SubForm::Draw_locationTest(ScreenGraphics& g) {
    if (locationTest_.size() != static_cast<size_t>(LOCATIONTEST_MAX)) return;
    const int32_t state = locationTest_[LOCATIONTEST_STATE];
    const int32_t cnt = locationTest_[LOCATIONTEST_STATECNT];
    const int32_t index = locationTest_[LOCATIONTEST_MSG_INDEX];
    const int32_t m = locationTest_[LOCATIONTEST_MSG_CNT];
    constexpr int32_t one = ANIME_LOCATIONTEST_ONE.back();
    DrawWindow(g, 220, 181, 0, String(u""), 0);
    DrawBox(g, 17, 68, 219, 191, 0);
    const String heading = LT(String(u"ﾛｹｰｼｮﾝﾃｽﾄの感想 <0>/2"), int64_t{page_ + 1});
    const int32_t w = g.StringWidth(heading) + 18;
    FacilityIcon(g, udat_->GetGameDevelGameData(), 120 - w / 2, 42);
    DrawLabel(g, heading, 120 + w / 2, 44, kRight, SC_WINDOW_WHITE);
    if (state == 6) Draw_titleBarArrow(g, 220, 181);
    Draw_twoFaceCharaIcon_president(g, 44, 196, 64, 1, 2);
    DrawLabel(g, String(u"ご協力ありがとう!"), 120, 64, kCentre, SC_WINDOW_BLACK);
    const int32_t n = static_cast<int32_t>(locationTestList_.size());
    if (n == 0) DrawLabel(g, String(u"利用者はいませんでした"), 120, 92, kCentre, SC_WINDOW_BLACK);
    const auto& comments = LOCATIONTEST_GUEST_COMMENT;
    for (int32_t i = std::max(0, scrollValue_); i < n && i - scrollValue_ < 5; ++i) {
        const auto& v = locationTestList_[static_cast<size_t>(i)];
        const int32_t y = 93 + 22 * (i - scrollValue_);
        Draw_icon(g, 24, y - 3, ICON_CHARA, v[U::LOCATIONTESTPARAM_ARY_GUESTDATAID]);
        int32_t clipW = 140;
        int32_t r = 0;
        if (state <= 1) {
            if (i > index) clipW = 0;
            else if (i == index) r = m - one * index, clipW = std::min(140, r * 140 / 12);
            else r = one;
        } else {
            r = one;
        }
        // The set and the tier are forced into range, while the comment's own index is checked
        // against its list below. A result with an index out of range shows its score without a
        // text.
        const size_t set = static_cast<size_t>(std::clamp(v[U::LOCATIONTESTPARAM_ARY_MSG_INDEX0], 0, 1));
        const size_t tier = static_cast<size_t>(std::clamp(v[U::LOCATIONTESTPARAM_ARY_MSG_INDEX1], 0, 3));
        const auto& list = comments[set][tier];
        const int32_t at = v[U::LOCATIONTESTPARAM_ARY_MSG_INDEX2];
        if (clipW > 0 && at >= 0 && static_cast<size_t>(at) < list.size()) {
            g.PushClip(42, y - 2, clipW, 14);
            DrawLabel(g, String(list[static_cast<size_t>(at)]), 43, y - 1, kLeft, SC_WINDOW_BLACK);
            g.PopClip();
        }
        const int32_t score = v[U::LOCATIONTESTPARAM_ARY_SCORE];
        // While the verdicts are being read, a score appears once its text is open. Afterwards
        // scores belong to the first page, and the second one shows the raise in their place.
        const bool showScore = state <= 1 ? (i < index || (i == index && r >= 12)) : page_ == 0;
        if (showScore) {
            const int32_t hop = state <= 1 && i == index && r < 22
                                    ? static_cast<int32_t>(GameUtil::GetParabolaValue(8.0f, 10, r - 12))
                                    : 0;
            Num().Draw_scoreValue2(g, 208, y - hop, score, score < 25 ? kDigits14 : kDigits9, kNumRight);
        }
        if (page_ == 1) {
            // All raises hop together as state 4 begins, in time with the sound that
            // Update_locationTest plays on its first step.
            const int32_t hop = state == 4 ? static_cast<int32_t>(GameUtil::GetParabolaValue(8.0f, 10, cnt)) : 0;
            Draw_icon(g, 170, y - 3 - hop, v[U::LOCATIONTESTPARAM_ARY_UPICON_TYPE], v[U::LOCATIONTESTPARAM_ARY_UPICON_TYPEINDEX]);
            Signed(g, 188, y - hop, v[U::LOCATIONTESTPARAM_ARY_UPICON_VALUE], false, kNumRight);
        }
    }
    Painters().windows_.DrawVerticalScroll(g, 221, 79, 4, 123, scrollValue_, std::max(0, n - 1), 5, kValueSelect);
    if ((state == 2 || state == 5) && cnt >= 10) Draw_btmCursor(g, 208, 195, cnt - 10);
    // Only the final state has the button; before it a touch anywhere counts as the confirm that
    // skips or moves on.
    if (state == 6) Draw_btmMsg_touch(g, LT(String(u"了解")), 120, 205, true, true, 0);
    else ScreenTouch(g, kTouchScreen, 0);
}

}  // namespace game
