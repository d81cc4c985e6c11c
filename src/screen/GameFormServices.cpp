#include "screen/GameFormServices.h"

#include "app/Canvas.h"
#include "core/Log.h"
#include "screen/GameWindowMakers.h"
#include "shell/AppData.h"

namespace game {

void GameFormServices::ExecEvent(int32_t id, const tfw::String& /*text*/) {
    ran_.insert(id);
}

bool GameFormServices::PushWindow(const GameWindowRequest& request) {
    return GameWindowMakers::Push(request);
}

bool GameFormServices::SoftKey(int32_t softLabel) {
    return AppData::Peek() != nullptr && AppData::Peek()->IsPushSoftLabel(softLabel, 0);
}

bool GameFormServices::SelectPulsed() {
    tfw::Canvas* canvas = AppData::canvas_ != nullptr ? AppData::canvas_ : tfw::Canvas::GetInstance();
    return canvas->CheckKeyPulse(tfw::Canvas::KEY_SELECT);
}

void GameFormServices::ReportFailure(const tfw::String& text) {
    tfw::Log::Info(text);
}

}  // namespace game
