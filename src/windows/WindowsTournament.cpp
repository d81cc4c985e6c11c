// The window family of the tournament windows: the set-up of the entry windows (34 to 37) and of
// the show, score, result and bonus windows (38 to 42), the steps of 38 to 42 and the drawing of
// all of them; and the tournament show behind the windows over it.
//
// The windows are not built yet: each type is set up, steps with result 1 and draws nothing, as a
// type no dispatcher handles. The family's change replaces the stubs: its position and timing
// tables at the top, then its set-up, step and drawing cases.
#include "screen/ScreenGraphics.h"
#include "shell/FormManager.h"
#include "windows/SubForm.h"

namespace game {

bool SubForm::InitTournament() {
    return true;
}

SubForm::StepEnd SubForm::UpdateTournament() {
    return StepEnd::Finished;
}

void SubForm::DrawTournament(ScreenGraphics& /*g*/) {}

void SubForm::Draw_tm_back(ScreenGraphics& g) {
    FormManager* fm = FormManager::GetInstance();
    for (int32_t i = 0; i < fm->GetFormsNum(); ++i) {
        std::shared_ptr<tfw::FormBase> form = fm->GetForm(i);
        const auto* window = dynamic_cast<const SubForm*>(form.get());
        if (window == nullptr || window->type_ != TYPE_TM || window->frame_ <= 0) continue;
        if (fm->GetTopForm() != form) {
            // The show is drawn from the screen's corner under this window, which then goes on
            // from its own origin. (The show's painter comes with the tournament show.)
            const int32_t ox = g.OriginX(), oy = g.OriginY();
            g.SetOrigin(0, 0);
            g.SetOrigin(ox, oy);
        }
        return;
    }
}

}  // namespace game
