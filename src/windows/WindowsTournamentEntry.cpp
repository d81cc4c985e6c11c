// The steps of the tournament entry windows that the first step dispatcher holds: the entrant
// picker (34), the opponents (35), the tournament picker (36) and the entry confirmation (37).
//
// The entrant picker here is the least one (the store's known guests, one row each) until the
// picker windows give their guest picker its tournament mode; its confirmation is the family's
// own (`EnterTournament`).
#include <algorithm>

#include "app/Canvas.h"
#include "gamedata/GameTables.h"
#include "gamedata/GameUtil.h"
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
constexpr int32_t kSoftBonus = 52, kSoftOpponents = 49;
constexpr int32_t kEvExhibitionPending = 41, kEvMoney = 7, kEvHolidayFirst = 149, kEvHolidayCount = 5,
                  kEvHolidayName = 154;
/// The dialog that asks to enter the chosen guest.
constexpr int32_t kDialogEntry = 1;

/// The guests the least entrant picker offers: the known ones, in table order.
std::vector<GuestData*> KnownGuests() {
    std::vector<GuestData*> out;
    for (const auto& row : Rows(GameTables::Current().guestData_))
        if (row && row->state_ == GuestData::STATE_FINDED) out.push_back(row.get());
    return out;
}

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

/// A dialog opened earlier has closed (its answer is in `result_`).
bool Closed(const std::shared_ptr<SubForm>& dialog) {
    return dialog && !dialog->IsAlive() && dialog->GetProcessMode() != tfw::FormBase::kNew;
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
    tfw::Canvas& canvas = *(canvas_ != nullptr ? canvas_ : tfw::Canvas::GetInstance());
    auto opponents = [&] {
        auto window = std::make_shared<SubForm>(TYPE_TM_P3ENEMYINFO);
        window->tmData_ = tmData_;
        apdat_->Push(window);
    };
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
        case TYPE_TM_P3_CHARASELECT: {
            const std::vector<GuestData*> guests = KnownGuests();
            const int32_t n = static_cast<int32_t>(guests.size());
            if (dialog2_) {
                if (!Closed(dialog2_)) return StepEnd::Finished;
                const bool yes = dialog2_->result_ == 0 && dialog2_->dialogId_ == kDialogEntry;
                dialog2_.reset();
                if (yes && tmData_ != nullptr && select_ >= 0 && select_ < n &&
                    EnterTournament(*tmData_, *guests[static_cast<size_t>(select_)])) {
                    Pop();
                    return StepEnd::Early;
                }
                return StepEnd::Finished;
            }
            MoveCursor(canvas, n, select_, scrollValue_);
            if (n > 0 && tmData_ != nullptr && ConfirmPressed()) {
                GuestData& guest = *guests[static_cast<size_t>(std::clamp(select_, 0, n - 1))];
                if (guest.IsTmHoliday()) {
                    apdat_->ExecEvent(kEvHolidayFirst + GameUtil::Random(kEvHolidayCount), guest.name_, nullptr);
                    apdat_->ExecEvent(kEvHolidayName, guest.name_, nullptr);
                } else if (!tmData_->IsEntryAble(guest)) {
                    apdat_->Push(MakeDialog(LT(String(u"<0>選手は<br>出場条件を満たしていません"), guest.name_)));
                } else {
                    dialog2_ = MakeDialog(LT(String(u"<0>選手で<br>出場します!"), guest.name_),
                                          LT(String(u"出場する")) + String(u"\t") + LT(String(u"考え直す")));
                    dialog2_->dialogId_ = kDialogEntry;
                    apdat_->Push(dialog2_);
                }
            } else if (apdat_->IsPushSoftLabel(SOFT_MODORU, 0)) {
                Pop();
                return StepEnd::Early;
            } else if (apdat_->IsPushSoftLabel(kSoftOpponents, 0)) {
                opponents();
            }
            return StepEnd::Finished;
        }
        default:
            return StepEnd::Finished;
    }
}

}  // namespace game
