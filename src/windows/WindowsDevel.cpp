// The window family of game development: the development windows, the road and item stack, the location test
// (types 48 to 58).
//
// Its windows are not built yet: each of its types is set up, steps with result 1 and draws
// nothing, as a type no dispatcher handles. The family's change replaces this file: its position
// and timing tables at the top, then its set-up, step and drawing cases.
#include "windows/SubForm.h"

namespace game {

bool SubForm::InitDevel() {
    return true;
}

SubForm::StepEnd SubForm::UpdateDevel() {
    return StepEnd::Finished;
}

void SubForm::DrawDevel(ScreenGraphics& /*g*/) {}

}  // namespace game
