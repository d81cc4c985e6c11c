// The window family of the menus and the system windows: the main, activity, information, system,
// save-slot and match menus, the event notice, settings, manual, save, news, wait and clear-point
// windows, the store information and the guest list, the report and the return to the game screen
// (types 2 to 14, 17, 18, 22, 23, 109, 110).
//
// Only the wait window (13) is built here so far; the other types are set up, step with result 1
// and draw nothing, as a type no dispatcher handles. The family's change fills in the rest: its
// position and timing tables at the top, then its set-up, step and drawing cases.
#include "windows/SubForm.h"

namespace game {

std::shared_ptr<SubForm> SubForm::MakeWait(int32_t frames) {
    auto form = std::make_shared<SubForm>(TYPE_WAIT);
    form->wait_ = frames;
    return form;
}

bool SubForm::InitMenu() {
    return true;
}

SubForm::StepEnd SubForm::UpdateMenu() {
    switch (type_) {
        case TYPE_WAIT:
            // The frame counted the wait down: the step in which it ran out (or one that found none)
            // closes the window, so a wait of N frames holds the input for N steps.
            Pop();
            return StepEnd::Early;
        default:
            return StepEnd::Finished;
    }
}

void SubForm::DrawMenu(ScreenGraphics& /*g*/) {}

}  // namespace game
