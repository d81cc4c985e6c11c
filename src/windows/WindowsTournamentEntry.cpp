// The steps of the tournament entry windows that the first step dispatcher holds: the entrant
// picker, the opponents, the tournament picker and the entry confirmation (types 34 to 37).
//
// Not built yet: the four types step with result 1, as a type no dispatcher handles. Their change
// replaces this file.
#include "windows/SubForm.h"

namespace game {

SubForm::StepEnd SubForm::UpdateTournamentEntry() {
    return StepEnd::Finished;
}

}  // namespace game
