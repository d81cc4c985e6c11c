// The month window: opened 1,457 passes into each month, it gathers the month's figures and
// upkeep, shows the income page and the popularity page for 70 passes each, and closes just
// before the month changes.

#include "gamedata/AppDataTables.h"
#include "gamedata/GameTables.h"
#include "gamedata/GameUtil.h"
#include "gamedata/GuestData.h"
#include "store/GameMachine.h"
#include "store/UserData.h"

namespace game {

namespace {

// Keeps the low 32 bits, so a sum one past the largest value turns into the lowest one; Sat in the
// records code clamps instead.
int32_t Wrap(int64_t v) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v)));
}

}  // namespace

void UserData::UpdateMonthWindow(int32_t monthCnt) {
    const bool skip = monthWindowSkip_;
    // A skip request lasts for one pass, and it is used up even while the window is closed, so an
    // early request cannot cut a later window short.
    monthWindowSkip_ = false;
    if (monthWindowState_ == MWSTATE_NOTDISP) {
        // Tested for equality, so the window opens on this one count; a caller that jumps over it
        // gets no window that month.
        if (monthCnt == 20 * AppDataTables::DAY_SECOND1 - 3 - MWANIME_ALL.back()) {
            monthWindowState_ = MWANIME_NEXTSTATE[0];
            monthWindowStateCnt_ = 0;
            SetMWData();
        }
        return;
    }
    const int32_t length = MWANIME_STATE_TIME.at(static_cast<size_t>(monthWindowState_));
    // Filling the count makes the test below succeed in this same pass. Without a skip, a page of
    // length 70 gives way on its 70th pass.
    if (skip) monthWindowStateCnt_ = length;
    ++monthWindowStateCnt_;
    if (monthWindowStateCnt_ >= length) {
        monthWindowState_ = MWANIME_NEXTSTATE.at(static_cast<size_t>(monthWindowState_));
        monthWindowStateCnt_ = 0;
    }
}

void UserData::SetMWData() {
    const int32_t m = GameCalendar()[1];
    // Both popularity figures survive the clearing, because this month's old value is taken from
    // last month's new one further down.
    for (int32_t j = 0; j < MDISP_MAX; ++j)
        if (j != MDISP_POPU_OLD && j != MDISP_POPU_NOW) monthDispData_[static_cast<size_t>(j)] = 0;
    upKeep_.fill(0);
    const GameTables& tables = GameTables::Current();
    UserDataPeople& people = People();
    int64_t salaries = 0;
    for (int32_t i = 0, n = people.PersonCount(); i < n; ++i) {
        const GuestData* row = TableRowAt(tables.guestData_, people.PersonGuestRowId(i), "guestData.txt");
        if (row != nullptr && row->charaType_ == GuestData::CHARATYPE_CLERK)
            salaries += row->clerkData_[GuestData::CLERKDATA_SALARY];
    }
    upKeep_[UPKEEPIDX_CHARA] = Wrap(salaries);
    int64_t machines = 0;
    for (GameMachine* machine : gameMachineList_.List()) {
        if (machine == nullptr) continue;
        const int32_t a = machine->GetParam(4);
        // Each machine's upkeep is also booked on the machine itself under the current month, so a
        // second call in the same month would book it again.
        machine->RecordSubValue(a, m);
        machines += a;
    }
    upKeep_[UPKEEPIDX_GAMEMACHINE] = Wrap(machines);
    int64_t add = 0, sub = 0;
    for (int32_t k : RECORD_MONTH_ID) {
        const auto& r = records_.at(static_cast<size_t>(m)).at(static_cast<size_t>(k));
        add += r[0];
        sub += r[1];
    }
    monthDispData_[MDISP_ADD] = Wrap(add);
    monthDispData_[MDISP_SUB] = Wrap(sub);
    monthDispData_[MDISP_SUM] = Wrap(add - sub);
    if (monthDispData_[MDISP_ADD] > monthSellTop) monthSellTop = monthDispData_[MDISP_ADD];
    const int32_t first = people.PersonCount() > 0 ? people.PersonGuestRowId(0) : 0;
    monthDispData_[MDISP_CHARADATAID] = first;
    for (size_t j = 0; j < monthDispDataHigh_.size(); ++j) {
        monthDispDataHighFlg_[j] = false;
        // A record needs a strictly higher figure, and the flag also needs an earlier high above
        // 0. From 500 to 620 sets the flag; from 0 to 620 just stores the high.
        if (monthDispDataHigh_[j] < monthDispData_[j]) {
            monthDispDataHighFlg_[j] = monthDispDataHigh_[j] > 0;
            monthDispDataHigh_[j] = monthDispData_[j];
        }
    }
    monthDispData_[MDISP_ACTIVITY_ADV] = 0;
    monthDispData_[MDISP_ACTIVITY_SERVICE] = 0;
    // Must run before the next line overwrites the current figure, or the change would come out as
    // 0.
    monthDispData_[MDISP_POPU_OLD] = monthDispData_[MDISP_POPU_NOW];
    monthDispData_[MDISP_POPU_NOW] = GetStorePopular();
    monthDispData_[MDISP_POPU_ADD] = Wrap(int64_t{monthDispData_[MDISP_POPU_NOW]} - monthDispData_[MDISP_POPU_OLD]);
    if (monthDispData_[MDISP_POPU_OLD] < monthDispData_[MDISP_POPU_NOW])
        monthDispData_[MDISP_POPU_MSGID] = GameUtil::Random(MDISP_POPU_MSG_NUM[0]);
    else
        monthDispData_[MDISP_POPU_MSGID] = 100 + GameUtil::Random(MDISP_POPU_MSG_NUM[1]);
}

void UserData::Update_monthPlan() {
    if (mPlan_[MPLAN_STATE] != MPLANSTATE_UPDATE) return;
    // If the last entry of MPLAN_ANIME is 30, the 30th pass puts the plan back to its idle state.
    ++mPlan_[MPLAN_STATECNT];
    if (mPlan_[MPLAN_STATECNT] >= MPLAN_ANIME.back()) mPlan_ = {MPLANSTATE_NONE, 0};
}

}  // namespace game
