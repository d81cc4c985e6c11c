#include "screen/AppDataGameServices.h"

#include "gamedata/GuestData.h"
#include "gamedata/TMData.h"
#include "shell/AppData.h"

namespace game {

namespace {
AppData* Game() {
    AppData* app = AppData::Peek();
    return app != nullptr && app->save_ ? app : nullptr;
}
}  // namespace

void AppDataGameServices::ExecEvent(int32_t id, const tfw::String& text) {
    if (AppData* app = Game()) app->ExecEvent(id, text, nullptr);
}

bool AppDataGameServices::CheckAlreadyEvent(int32_t id) const {
    const AppData* app = AppData::Peek();
    return app != nullptr && app->CheckAlreadyEvent(id);
}

void AppDataGameServices::ExecuteGuestAppear(const GuestData& guest) {
    AppData* app = Game();
    if (app == nullptr) return;
    app->ExecuteScript(&guest.execsScript_appear, true, app->save_->strs->at(AppData::SAVES_NAME),
                       static_cast<const std::vector<int32_t>*>(nullptr), 0);
}

bool AppDataGameServices::CheckTournamentAppear(const TMData& tm) {
    const AppData* app = Game();
    return app != nullptr && app->CheckTermScript(tm.termsScript_appear);
}

void AppDataGameServices::ExecuteTournamentAppear(const TMData& tm) {
    AppData* app = Game();
    if (app == nullptr) return;
    app->ExecuteScript(&tm.execsScript_appear_, true, app->save_->strs->at(AppData::SAVES_NAME),
                       static_cast<const std::vector<int32_t>*>(nullptr), 0);
}

}  // namespace game
