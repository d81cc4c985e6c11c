// The window family of activity plans and vacations, high-score challenges and the store rank-up (set-up and
// steps of types 43 to 47 and 60 to 70).
//
// Its windows are not built yet: each of its types is set up, steps with result 1 and draws
// nothing, as a type no dispatcher handles. The family's change replaces this file: its position
// and timing tables at the top, then its set-up, step and drawing cases.
#include "windows/SubForm.h"

namespace game {

bool SubForm::InitPlan() {
    return true;
}

SubForm::StepEnd SubForm::UpdatePlan() {
    return StepEnd::Finished;
}

void SubForm::DrawPlan(ScreenGraphics& /*g*/) {}

}  // namespace game
