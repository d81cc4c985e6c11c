// Stand-ins for the steps of the store pass that belong to features still to come (the doors,
// benches and the bottom bar).
// Each does nothing yet; the feature that owns it replaces its body here.

#include "store/UserData.h"

namespace game {

void UserData::Update_autoDoor() {}
void UserData::Update_benchTask() {}
void UserData::Update_btmBarMsg() {}

}  // namespace game
