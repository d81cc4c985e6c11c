// The window family of the new-game window, rewards, befriending and generation windows (types 59, 94 to
// 108).
//
// Its windows are not built yet: each of its types is set up, steps with result 1 and draws
// nothing, as a type no dispatcher handles. The family's change replaces this file: its position
// and timing tables at the top, then its set-up, step and drawing cases.
#include "windows/SubForm.h"

namespace game {

bool SubForm::InitReward() {
    return true;
}

SubForm::StepEnd SubForm::UpdateReward() {
    return StepEnd::Finished;
}

void SubForm::DrawReward(ScreenGraphics& /*g*/) {}

}  // namespace game
