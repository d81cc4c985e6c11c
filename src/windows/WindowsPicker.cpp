// The window family of the guest, clerk and player picker, the item list with the income panels, the game,
// item and facility pickers, the machine lists and set-up (types 26 to 29, and the pickers' common set-up,
// step and drawing that other windows call).
//
// Its windows are not built yet: each of its types is set up, steps with result 1 and draws
// nothing, as a type no dispatcher handles. The family's change replaces this file: its position
// and timing tables at the top, then its set-up, step and drawing cases.
#include "windows/SubForm.h"

namespace game {

bool SubForm::InitPicker() {
    return true;
}

SubForm::StepEnd SubForm::UpdatePicker() {
    return StepEnd::Finished;
}

void SubForm::DrawPicker(ScreenGraphics& /*g*/) {}

}  // namespace game
