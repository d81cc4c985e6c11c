// The doors and benches are stepped by the people's world (it knows who stands where); the
// bottom bar's step is a stand-in until its feature comes: it does nothing yet.

#include "store/UserData.h"

namespace game {

void UserData::Update_autoDoor() { World().UpdateAutoDoors(autoDoorList_); }
void UserData::Update_benchTask() { World().UpdateBenchTask(benchTask_); }
void UserData::Update_btmBarMsg() {}

}  // namespace game
