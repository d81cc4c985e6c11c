// The steps of the tournament entry windows that the first step dispatcher holds: the entrant
// picker (34, the person picker's tournament mode), the opponents (35), the tournament picker (36)
// and the entry confirmation (37).
#include <algorithm>

#include "app/Canvas.h"
#include "gamedata/GameTables.h"
#include "gamedata/GuestData.h"
#include "gamedata/TMData.h"
#include "gamedata/TableAccess.h"
#include "shell/AppData.h"
#include "store/UserData.h"
#include "windows/SubForm.h"

namespace game {

using tfw::String;

namespace {

constexpr int32_t kRows = 5;
constexpr int32_t kSoftBonus = 52;
constexpr int32_t kEvExhibitionPending = 41;

/// Cursor moves of a list of n rows with five visible.
void MoveCursor(tfw::Canvas& canvas, int32_t n, int32_t& select, int32_t& scroll) {
    if (n <= 0) return;
    if (canvas.CheckKeyRepeat(tfw::Canvas::KEY_UP)) {
        select = (n + select - 1) % n;
    } else if (canvas.CheckKeyRepeat(tfw::Canvas::KEY_DOWN)) {
        select = (select + 1) % n;
    }
    if (select < scroll) scroll = select;
    if (select >= scroll + kRows) scroll = select - (kRows - 1);
}

}  // namespace

void SubForm::Update_tmSelectCommon(int32_t /*type*/) {
    const int32_t n = static_cast<int32_t>(tmList_.size());
    MoveCursor(*canvas_, n, select_, scrollValue_);
    if (n > 0 && ConfirmPressed()) {
        TMData* tm = tmList_[static_cast<size_t>(std::clamp(select_, 0, n - 1))];
        if (tm->type_ == TMData::TYPE_EXHIBITION && udat_->isTmJoin_exhibitionMatch_) {
            apdat_->ExecEvent(kEvExhibitionPending, tm->name_, nullptr);
            return;
        }
        auto entry = std::make_shared<SubForm>(TYPE_TM_P2);
        entry->tmData_ = tm;
        apdat_->Push(entry);
        udat_->RefreshNew_tm();
        return;
    }
    if (apdat_->IsPushSoftLabel(SOFT_MODORU, 0)) {
        udat_->RefreshNew_tm();
        Pop();
    } else if (apdat_->IsPushSoftLabel(kSoftBonus, 0)) {
        apdat_->Push(std::make_shared<SubForm>(TYPE_TM_BONUS_LIST));
    }
}

SubForm::StepEnd SubForm::UpdateTournamentEntry() {
    switch (type_) {
        case TYPE_TM_TOP:
            Update_tmSelectCommon(type_);
            return StepEnd::Finished;
        case TYPE_TM_P2:
            return Update_eventCommon(type_);
        case TYPE_TM_P3ENEMYINFO:
            if (ConfirmPressed() || apdat_->IsPushSoftLabel(SOFT_MODORU, 0)) {
                Pop();
                return StepEnd::Early;
            }
            return StepEnd::Finished;
        case TYPE_TM_P3_CHARASELECT:
            // The person picker's tournament mode: rows, refusals, the confirmation and the entry.
            return Update_guestSelectCommon(type_);
        default:
            return StepEnd::Finished;
    }
}

}  // namespace game
