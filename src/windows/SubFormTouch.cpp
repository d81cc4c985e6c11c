// The window's touch values: a region registered while drawing carries kind | index (the kind in
// the high 16 bits); the game view writes it into the top window, which keeps the cursor, the
// first visible row or the page, and reads them back for scroll bars and highlights. Kinds the
// windows do not keep go to the game form base (keys and settings).
#include "screen/GameView.h"
#include "tournament/TournamentButtons.h"
#include "windows/SubForm.h"

namespace game {

namespace {
int32_t KindOf(int32_t type) {
    return static_cast<int32_t>(static_cast<uint32_t>(type) & 0xFFFF0000u);
}
}  // namespace

int32_t SubForm::GetTouchValue(int32_t type, int32_t index) {
    switch (KindOf(type)) {
        case GameView::VALUE_SELECT:
            return select_;
        case GameView::VALUE_SCROLL:
            return scrollValue_;
        case GameView::VALUE_BUILDCATEGORY:
        case GameView::VALUE_PAGE:
            return page_;
        case GameView::VALUE_TM_BUTTON:
            return TournamentButtons::buttonTouchIndex;
        default:
            return MyFormBase::GetTouchValue(type, index);
    }
}

void SubForm::SetTouchValue(int32_t type, int32_t value) {
    switch (KindOf(type)) {
        case GameView::VALUE_SELECT:
            select_ = value;
            return;
        case GameView::VALUE_SCROLL:
            scrollValue_ = value;
            return;
        case GameView::VALUE_BUILDCATEGORY:
        case GameView::VALUE_PAGE:
            page_ = value;
            return;
        case GameView::VALUE_TM_BUTTON:
            TournamentButtons::buttonTouchIndex = value;
            return;
        case GameView::VALUE_UDARROWCNT:
            return;
        default:
            MyFormBase::SetTouchValue(type, value);
            return;
    }
}

}  // namespace game
