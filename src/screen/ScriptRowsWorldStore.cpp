/*
 * Answers the table rows' questions and carries out their changes on the live game state. Most
 * methods go through Store() to the single UserData; those about people walk the HumanWorld, and
 * the level-up popup goes to the game screen. People and screen may be absent, in which case the
 * call does nothing, but the UserData has to exist. Indexes from the tables are checked before
 * use, with a bad one read as 0, ignored or clamped depending on the method.
 */
#include "screen/ScriptRowsWorldStore.h"

#include <algorithm>

#include "gamedata/GuestData.h"
#include "gamedata/SpCornerData.h"
#include "screen/GameForm.h"
#include "screen/ScriptWorldGame.h"
#include "shell/AppData.h"
#include "store/GameMachine.h"
#include "store/Human.h"
#include "store/HumanWorld.h"
#include "store/UserData.h"

namespace game {

namespace {
// The pointer is dereferenced unchecked, so the instance must exist before a method that uses the
// store is called.
UserData& Store() {
    return *UserData::GetInstance();
}

// A person without a table row gets -1, which matches no guest id of 0 or above.
int32_t GuestIdOf(const Human& h) {
    const GuestData* row = h.GetCharaData();
    return row != nullptr ? row->id_ : -1;
}
}  // namespace

int32_t StoreRowsWorld::AppRandom(int32_t n) {
    return AppData::Random(n);
}

void StoreRowsWorld::AddPopupMessageLvUp(int32_t popupId, const tfw::String& text, const std::vector<int32_t>& args) {
    // Without a game screen the message is dropped, not kept for later.
    if (GameForm* screen = GameScriptWorld::Screen()) screen->popups_.AddPopuupMessageLvUp(popupId, text, args);
}

void StoreRowsWorld::OnEventFlag(int32_t bits) {
    Store().OnEventFlg(bits);
}

void StoreRowsWorld::AddFireToGuestPersons(int32_t guestId, int32_t amount) {
    HumanWorld* people = GameScriptWorld::People();
    if (people == nullptr) return;
    for (int32_t i = 0; i < people->HumanListCount(); ++i) {
        Human& h = people->HumanAt(i);
        // The type test comes first and keeps clerks out even when they share the guest's row. If
        // several people on the map have that row, each of them gets the full amount.
        if (h.charaType_ == 0 && GuestIdOf(h) == guestId) h.AddFireParam(amount);
    }
}

void StoreRowsWorld::LvUpGuestPersons(int32_t guestId, int32_t need) {
    HumanWorld* people = GameScriptWorld::People();
    if (people == nullptr) return;
    for (int32_t i = 0; i < people->HumanListCount(); ++i) {
        Human& h = people->HumanAt(i);
        if (h.charaType_ != 0 || GuestIdOf(h) != guestId) continue;
        int32_t& exp = h.exp_[GuestData::EXP_VALUE_NOW];
        // Subtracts in 64 bits so that the difference cannot wrap, then holds the result at 0.
        // With need 100, an exp of 120 leaves 20, while an exp of 30 gives -70 and is stored as 0.
        exp = static_cast<int32_t>(std::max<int64_t>(int64_t{exp} - need, 0));
    }
}

int32_t StoreRowsWorld::NowRank() const {
    return Store().nowRank_;
}

// A kind outside the list, negative or too large, reads as 0.
int32_t StoreRowsWorld::ActivityEffUp(int32_t kind) const {
    const auto& up = Store().activityEffUp_;
    return kind >= 0 && static_cast<size_t>(kind) < up.size() ? up[static_cast<size_t>(kind)] : 0;
}

int32_t StoreRowsWorld::StorePopularData(int32_t index) const {
    // This table is a static member of UserData, so it is read without going through Store().
    const auto& data = UserData::storePopularData_;
    return index >= 0 && static_cast<size_t>(index) < data.size() ? data[static_cast<size_t>(index)] : 0;
}

bool StoreRowsWorld::IsClerkInStore(int32_t guestId) const {
    const auto& clerks = Store().clerkList_;
    for (int32_t i = 0; i < clerks.Size(); ++i) {
        const Human* h = clerks.ElementAt(i);
        // Clerks are compared by the id of their table row, not by their place in the list; empty
        // slots are passed over.
        if (h != nullptr && GuestIdOf(*h) == guestId) return true;
    }
    return false;
}

int32_t StoreRowsWorld::ExtendNum() const {
    return Store().extendNum_;
}

int32_t StoreRowsWorld::GameMonth() const {
    // The calendar holds the year at index 0 and the month at index 1.
    return Store().GameCalendar()[1];
}

int32_t StoreRowsWorld::GameYear() const {
    return Store().GameCalendar()[0];
}

int32_t StoreRowsWorld::MonthSellTop() const {
    return Store().monthSellTop;
}

std::vector<StoreMachineInfo> StoreRowsWorld::StoreMachines() const {
    std::vector<StoreMachineInfo> machines;
    const auto& list = Store().gameMachineList_;
    for (int32_t i = 0; i < list.Size(); ++i) {
        const GameMachine* m = list.ElementAt(i);
        // Empty slots are left out, so the result can be shorter than the store's list and a
        // position in it need not match the slot there.
        if (m != nullptr) machines.push_back({m->BaseGameDataId(), m->PlayHow()});
    }
    return machines;
}

int32_t StoreRowsWorld::StorePopular() {
    return Store().GetStorePopular();
}

int32_t StoreRowsWorld::ShownStorePopular() {
    // The call wants an array for the breakdown; just the returned figure is used, and the array
    // goes away with this method.
    std::array<int32_t, UserData::STOREPOPULAR_MAX> breakdown{};
    return Store().ShownStorePopular(breakdown);
}

int32_t StoreRowsWorld::ActivityLevel() const {
    return Store().actMeter_[UserData::ACTM_LV];
}

int32_t StoreRowsWorld::HscAchieveNum() const {
    return Store().hscAchieveNum_;
}

int32_t StoreRowsWorld::TournamentWins() const {
    return Store().tmTotalData_[UserData::TTD_NUM_VICTORY];
}

int32_t StoreRowsWorld::GameRoomNum() const {
    return Store().grNum_;
}

int32_t StoreRowsWorld::DevelopedNum() const {
    return Store().develParam_[UserData::DEVELPARAM_DEVELNUM];
}

int32_t StoreRowsWorld::SpCornerKindNum() {
    return Store().GetSpCornerKindNum();
}

bool StoreRowsWorld::RankUpAlwaysOk() const {
    // The flag counts as set for the value 1 alone; other non-zero values do not count.
    return UserData::rankup_ok == 1;
}

void StoreRowsWorld::SetNowRank(int32_t rank) {
    Store().nowRank_ = rank;
}

void StoreRowsWorld::SetRankLeftMonth(int32_t rank, int32_t monthCount) {
    auto& months = Store().pRankMonth_;
    // A rank outside the list is ignored, so no other rank's months are overwritten.
    if (rank >= 0 && static_cast<size_t>(rank) < months.size()) months[static_cast<size_t>(rank)] = monthCount;
}

void StoreRowsWorld::SetRankClearDate(int32_t row, int32_t year, int32_t month) {
    auto& rows = Store().tpClear_[UserData::TPCLEAR_TRANK];
    // Clamps instead of ignoring: with five rows, row 7 writes to row 4 and row -2 to row 0. The
    // table must have at least one row, as the upper bound may not fall below 0.
    const auto b = static_cast<size_t>(std::clamp(row, 0, static_cast<int32_t>(rows.size()) - 1));
    rows[b] = {year, month};
}

void StoreRowsWorld::OnUniformFlag(int32_t bits) {
    // Bits are added and earlier ones stay: a flag of 3 with bits 4 becomes 7.
    Store().uniformFlag_ |= bits;
}

void StoreRowsWorld::OpenSpCorner(int32_t cornerId) {
    RowList<SpCornerData>* rows = SpCornerData::Rows();
    if (rows == nullptr || cornerId < 0 || static_cast<size_t>(cornerId) >= rows->size()) return;
    SpCornerData* corner = (*rows)[static_cast<size_t>(cornerId)].get();
    // The step is taken from the unfound state alone, so opening a corner a second time, or one
    // that is already further on, leaves its state as it is.
    if (corner != nullptr && corner->state_ == SpCornerData::STATE_UNFINDED)
        corner->ChangeState(SpCornerData::STATE_FINDED);
}

void StoreRowsWorld::AddPopularActBonus(int32_t amount) {
    Store().AddPopularActBonus(amount);
}

void StoreRowsWorld::AddActivityMeter(int32_t activityId, int32_t points) {
    Store().AddActivityMeter(activityId, points);
}

void StoreRowsWorld::AddHeart(int32_t amount) {
    Store().AddHeart(amount);
}

void StoreRowsWorld::AddDevelPoint(int32_t amount) {
    Store().AddDevelPoint(amount);
}

}  // namespace game
