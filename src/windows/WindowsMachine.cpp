// The window family of machine information windows and the shop (types 88 to 93).
//
// Its windows are not built yet: each of its types is set up, steps with result 1 and draws
// nothing, as a type no dispatcher handles. The family's change replaces this file: its position
// and timing tables at the top, then its set-up, step and drawing cases.
#include "windows/SubForm.h"

namespace game {

bool SubForm::InitMachine() {
    return true;
}

SubForm::StepEnd SubForm::UpdateMachine() {
    return StepEnd::Finished;
}

void SubForm::DrawMachine(ScreenGraphics& /*g*/) {}

}  // namespace game
