// The window family of the event-progress windows: the model, set-up, step and drawing that the
// tournament, vacation, development, activity-plan, challenge and game-room windows run through
// (`Init_eventCommon`, `Update_eventCommon`, `Draw_eventCommon`), the animated counters and the
// window animation states.
//
// Not built yet: the common operations do nothing. The family's change replaces this file.
#include "windows/SubForm.h"

namespace game {

void SubForm::Init_eventCommon(int32_t /*type*/) {}

SubForm::StepEnd SubForm::Update_eventCommon(int32_t /*type*/) {
    return StepEnd::Finished;
}

void SubForm::Draw_eventCommon(ScreenGraphics& /*g*/, int32_t /*type*/) {}

}  // namespace game
