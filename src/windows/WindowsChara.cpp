// The window family of character information, clerk windows, the drawing of the high-score challenge and
// rank-up windows, game rooms and new guests (types 64 to 87).
//
// Its windows are not built yet: each of its types is set up, steps with result 1 and draws
// nothing, as a type no dispatcher handles. The family's change replaces this file: its position
// and timing tables at the top, then its set-up, step and drawing cases.
#include "windows/SubForm.h"

namespace game {

bool SubForm::InitChara() {
    return true;
}

SubForm::StepEnd SubForm::UpdateChara() {
    return StepEnd::Finished;
}

void SubForm::DrawChara(ScreenGraphics& /*g*/) {}

}  // namespace game
