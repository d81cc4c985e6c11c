// The doors and benches are stepped by the people's world, which knows who stands where.

#include "store/UserData.h"

namespace game {

void UserData::Update_autoDoor() { World().UpdateAutoDoors(autoDoorList_); }
void UserData::Update_benchTask() { World().UpdateBenchTask(benchTask_); }

}  // namespace game
