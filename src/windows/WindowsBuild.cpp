// The window family of the build window, game recycling and the special-corner windows (types 20, 21, 30 to
// 33).
//
// Its windows are not built yet: each of its types is set up, steps with result 1 and draws
// nothing, as a type no dispatcher handles. The family's change replaces this file: its position
// and timing tables at the top, then its set-up, step and drawing cases.
#include "windows/SubForm.h"

namespace game {

bool SubForm::InitBuild() {
    return true;
}

SubForm::StepEnd SubForm::UpdateBuild() {
    return StepEnd::Finished;
}

void SubForm::DrawBuild(ScreenGraphics& /*g*/) {}

}  // namespace game
