/*
 * Gives the game screen working defaults: touch regions go to the game view if one exists, keys to
 * the application data and canvas, windows to the registered makers, failures to the log. With no
 * view or application data, regions are dropped and checks answer false.
 */
#include "screen/GameFormServices.h"

#include "app/Canvas.h"
#include "app/TouchOption.h"
#include "core/Log.h"
#include "screen/GameWindowMakers.h"
#include "screen/GameView.h"
#include "shell/AppData.h"

namespace game {

void GameFormServices::ExecEvent(int32_t id, const tfw::String& /*text*/) {
    // A set keeps one entry however often an id runs; CheckAlreadyEvent looks here.
    ran_.insert(id);
}

bool GameFormServices::PushWindow(const GameWindowRequest& request) {
    return GameWindowMakers::Push(request);
}

void GameFormServices::AddTouch(int32_t id, int32_t x, int32_t y, int32_t w, int32_t h, int32_t value, bool drag,
                                int32_t flags) {
    using tfw::surface::TouchOption;
    GameView* view = GameView::Existing();  // none before the surfaces are set up
    if (view == nullptr) return;
    std::shared_ptr<TouchOption> option;
    // A drag region gets an option even with flags 0; a plain one gets an option only for non-zero
    // flags, otherwise a null one is passed.
    if (drag) {
        option = TouchOption::Drag(1, 1, flags);
    } else if (flags != 0) {
        option = TouchOption::Create(flags);
    }
    view->_addTouch(nullptr, id, x, y, w, h, value, std::move(option));
}

bool GameFormServices::CheckFirstTouch(int32_t id) {
    GameView* view = GameView::Existing();
    return view != nullptr && view->CheckFirstTouch(id);
}

bool GameFormServices::SoftKey(int32_t softLabel) {
    return AppData::Peek() != nullptr && AppData::Peek()->IsPushSoftLabel(softLabel, 0);
}

bool GameFormServices::SelectPulsed() {
    tfw::Canvas* canvas = AppData::canvas_ != nullptr ? AppData::canvas_ : tfw::Canvas::GetInstance();
    return canvas->CheckKeyPulse(tfw::Canvas::KEY_SELECT);
}

void GameFormServices::ReportFailure(const tfw::String& text, const tfw::String& detail) {
    tfw::Log::Info(detail.IsNull() ? text : detail);
}

}  // namespace game
