// Stand-ins for the steps of the store pass that belong to features still to come (the month
// window, the month plan, the doors, the location test, arrivals, benches and the bottom bar).
// Each does nothing yet; the feature that owns it replaces its body here.

#include "store/UserData.h"

namespace game {

void UserData::UpdateMonthWindow(int32_t /*monthCnt*/) {}
void UserData::Update_monthPlan() {}
void UserData::Update_autoDoor() {}
void UserData::Proc_chLocationTestFinish() {}
void UserData::Update_appear() {}
void UserData::Update_benchTask() {}


}  // namespace game
