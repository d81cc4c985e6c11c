/*
 * Loads store activities, keeps and saves their progress, and works out costs, preparation rates
 * and the store's meter levels. Load fills the table columns, while Init, NewGame and Deserialize
 * set the progress around them. Code here that writes actState_ also calls NoteActStateChange,
 * because data kept elsewhere about rows in preparation is valid only while that revision stands
 * still. Effects on the store go through the current GameDataWorld, and effects on a guest through
 * the pointer passed in.
 */
#include "gamedata/ActivityData.h"

#include <algorithm>
#include <string>

#include "core/StreamUtil.h"
#include "gamedata/GameDataWorld.h"
#include "gamedata/GuestData.h"
#include "gamedata/ItemData.h"
#include "gamedata/SaveRecords.h"
#include "gamedata/TableAccess.h"
#include "localisation/Language.h"

namespace game {

using tfw::StreamUtil;
using tfw::String;

const std::array<std::vector<String>, 3> ActivityData::DISP_COMMENT = {
    std::vector<String>{"いいね!", "うれしい", "楽しみ", "わくわく", "ふむふむ"},
    std::vector<String>{"やるぞ!", "がんばる!", "いいね"},
    std::vector<String>{"なんだって!?", "びっくり!", "凄い!"}};

void ActivityData::Load(const TableRow& c) {
    c.Require(COLUMN_NUM);
    id_ = c.Int(0);
    name_ = LocalName(c.Text(1), tfw::Language::English());
    type_ = c.Int(2);
    cost_ = c.Int(3);
    upKeep_ = c.Int(4);
    effect_[0] = c.Int(5);
    effect_[1] = c.Int(6);
    pripareWeek_ = c.Int(7);
    vacationEffect_ = c.Int(8);
    vacationValue_[0] = c.Int(9);
    vacationValue_[1] = c.Int(10);
    dispPattern_ = c.Int(11);
    dispFukidashiType_ = c.Int(12);
    appearRank_ = c.Int(13);
    discoverDevelItem_ = c.RefList(14, u"item.txt");
    explain_ = c.Text(15);
    flag_ = c.Int(16);
    // The group is an index into DISP_COMMENT, so a value outside that array is refused at load
    // time.
    if (dispFukidashiType_ < 0 || static_cast<size_t>(dispFukidashiType_) >= DISP_COMMENT.size())
        c.Fail(12, u"the bubble group must be 0, 1 or 2");
}

String ActivityData::LocalName(const String& name, bool english) {
    return english && name == "Pinata Party" ? String("Piñata Party") : name;
}

// Resets progress only and leaves the table columns alone, which lets NewGame call it on a loaded
// row. The constructors call it before Load.
void ActivityData::Init() {
    state_ = STATE_UNFINDED;
    new_ = false;
    actState_ = ACTSTATE_YET;
    NoteActStateChange();
    actStateCnt_ = 0;
    actStateFinishWeek_ = 0;
    isAct_ = false;
    GetItemList_.clear();
}

void ActivityData::NewGame() {
    Init();
    if (Check(FLAG_INIT)) {
        state_ = STATE_FINDED;
        stateCnt_ = 0;
        new_ = false;
    }
}

void ActivityData::ChangeState(int32_t state) {
    ChangeStateBy(state, NewRule::LeavingZero);
}

// The counter restarts with every change of state, even to the same state, since it measures time
// within the current one. The finish-week counter restarts only on entering ACTSTATE_FINISH and
// otherwise keeps its value.
void ActivityData::ChangeActState(int32_t next) {
    actState_ = next;
    NoteActStateChange();
    actStateCnt_ = 0;
    if (next == ACTSTATE_FINISH) actStateFinishWeek_ = 0;
}

// The order and width of these writes are the save format, and Deserialize has to read them back
// in step. Items are stored as ids because pointers mean nothing in a later run.
void ActivityData::Serialize(tfw::OutputStream& out) const {
    WriteProgress(out, true);
    WriteShortClamped(out, actState_);
    StreamUtil::WriteInt(out, actStateCnt_);
    WriteShortClamped(out, actStateFinishWeek_);
    StreamUtil::WriteBoolean(out, isAct_);
    WriteCount(out, GetItemList_.size(), "activityPlan.txt");
    for (const ItemData* item : GetItemList_)
        WriteShortClamped(out, item->id_);
}

void ActivityData::Deserialize(tfw::InputStream& in) {
    ReadProgress(in, true);
    actState_ = StreamUtil::ReadShort(in);
    NoteActStateChange();
    actStateCnt_ = StreamUtil::ReadInt(in);
    actStateFinishWeek_ = StreamUtil::ReadShort(in);
    isAct_ = StreamUtil::ReadBoolean(in);
    const int32_t n = ReadCount(in, 2, "activityPlan.txt");
    const RowList<ItemData>& items = Rows(GameTables::Current().itemData_);
    // Filled aside and moved in at the end, so the former item list stays in place if an id is
    // refused.
    std::vector<ItemData*> list;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t id = StreamUtil::ReadShort(in);
        // The id is used as a position in the item table, so it is checked before indexing.
        if (id < 0 || static_cast<size_t>(id) >= items.size())
            throw TableException(
                u"activityPlan.txt", id_, -1,
                String::FromUtf8("saved discovered item " + std::to_string(id) + " names no item"));
        list.push_back(items[static_cast<size_t>(id)].get());
    }
    GetItemList_ = std::move(list);
}

int32_t ActivityData::GetCost() const {
    if (type_ != TYPE_SHOP_EXTENSION) return cost_;
    // The number of extensions selects the price and is held within the array: 2 built gives
    // 100000, and 7 or more stay on the last entry.
    const int32_t n =
        std::clamp(GameDataWorld::Current().ExtendNum(), 0, static_cast<int32_t>(EXTENSIOD_COST.size()) - 1);
    return EXTENSIOD_COST[static_cast<size_t>(n)];
}

// Preparation takes pripareWeek_ * 80 * 5 passes. For 2 weeks that is 800, so a counter of 200
// gives 20000 / 800 = 25 percent. The product is formed in 64 bits to avoid overflow, and the
// result is not capped at 100.
int32_t ActivityData::GetActivityProcessRate() const {
    const int64_t w = int64_t{pripareWeek_} * DAY_SECOND1;
    if (w == 0) return 0;
    return Clamp(int64_t{actStateCnt_} * 100 / (5 * w), INT32_MIN, INT32_MAX);
}

// The cost of a level rises by 17 each time, from 23 at level 0 to 448 at level 25, and stays
// there.
int32_t ActivityData::GetNextLvUpValue(int32_t level) {
    return std::min(level, 25) * 17 + 23;
}

// Pays for levels one by one and keeps the remainder. Level 1 with 100 points pays 40 and then 57,
// ending at level 3 with 3 points, short of the 74 needed next. At level 99 the loop stops and the
// points are left as they are. The returned reference is to the shared buffer, so copy the values
// before another call.
const std::array<int32_t, 2>& ActivityData::UpdateMeterValue(int32_t level, int32_t points) {
    outMeterValue = {level, points};
    while (outMeterValue[OUTMETER_LV] <= ACTLV_MAX - 1 &&
           outMeterValue[OUTMETER_VALUE] >= GetNextLvUpValue(outMeterValue[OUTMETER_LV])) {
        outMeterValue[OUTMETER_VALUE] -= GetNextLvUpValue(outMeterValue[OUTMETER_LV]);
        outMeterValue[OUTMETER_LV] = std::min(outMeterValue[OUTMETER_LV] + 1, ACTLV_MAX);
    }
    return outMeterValue;
}

// Does something only for the game-room effect: it raises both menu flags in one call (256 | 512 =
// 768) and announces the new menu entry.
void ActivityData::SetDataAfterSetUp() {
    if (effect_[EFFECTIDX_ROOT] != EFFECTROOT_SET_GAMEROOM) return;
    GameDataWorld& w = GameDataWorld::Current();
    w.OnEventFlag(EVENTFLG_MENU_GAMEROOM | EVENTFLG_MENU_GAMEROOM_NEW);
    w.AddPopupMessage(PUPID_ADD_MENU, tfw::Language::LT("ゲーム教室", String()));
}

void ActivityData::AddBonusValue(int32_t kind, int32_t value, GuestData* guest, const GameData* /*game*/,
                                 const std::vector<GuestData*>& /*participants*/) {
    GameDataWorld& w = GameDataWorld::Current();
    switch (kind) {
        case VAEFF_GUEST_P_GAME:
        case VAEFF_GUEST_P_BRAIN:
        case VAEFF_GUEST_P_FIRE:
        case VAEFF_GUEST_P_LUCK:
            // The four guest kinds follow one another, so the subtraction turns kinds 3 to 6 into
            // parameters 0 to 3.
            if (guest) guest->AddParam(kind - VAEFF_GUEST_P_GAME, value);
            break;
        case VAEFF_GUEST_GFRIEND:
            if (guest) guest->addGoodFriendPoint_ = value;
            break;
        case VAEFF_STORE_POPULAR:
        case VAEFF_STORE_STOREPOPULAR:
            w.AddPopularActBonus(value);
            break;
        case VAEFF_STORE_ACTIVITY:
            w.AddActivityMeter(0, value);
            break;
        case VAEFF_STORE_HEART:
            w.AddHeart(value);
            break;
        case VAEFF_STORE_DEVEL:
            w.AddDevelPoint(value);
            break;
        default:
            break;
    }
}

// Null and items already listed are ignored, which keeps each item once and in order of discovery.
void ActivityData::RegistDiscoverItem(ItemData* item) {
    if (item && std::find(GetItemList_.begin(), GetItemList_.end(), item) == GetItemList_.end())
        GetItemList_.push_back(item);
}

int32_t ActivityData::GetIconIndex() const {
    if (actState_ != ACTSTATE_FINISH) return 0;
    return isAct_ ? 1 : 2;
}

// Popular 6, development 2 and the default 0 for hearts are the same icon indexes that
// Draw_bonusExplain uses with icon kind 18. GetDrawIconIndex numbers another icon set, so the two
// results cannot be exchanged.
int32_t ActivityData::GetIconStatusIndex(int32_t effectKind) {
    switch (effectKind) {
        case EFFECTROOT_POPULAR:
            return 6;
        case EFFECTROOT_DEVEL:
            return 2;
        case EFFECTROOT_GETEXPUP:
            return 3;
        case EFFECTROOT_ACTIVITYPOINT:
            return 1;
        default:
            return 0;
    }
}

int32_t ActivityData::GetDrawIconIndex() const {
    switch (effect_[EFFECTIDX_ROOT]) {
        case EFFECTROOT_ACTIVITYPOINT:
            return 1;
        case EFFECTROOT_HEART:
            return 2;
        case EFFECTROOT_CLERKRECRUIT:
            return 3;
        case EFFECTROOT_EXTENSION:
            return 4;
        default:
            return 0;
    }
}

}  // namespace game
