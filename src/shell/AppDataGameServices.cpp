/*
 * Passes the game screen's event requests to the one AppData instance, which is looked up anew on
 * each call and not created here. Calls that run a script or test an event's terms also need a
 * game save; without one they do nothing or answer false. The run check and the id list need only
 * the instance.
 */
#include "shell/AppDataGameServices.h"

#include "gamedata/EventData.h"
#include "gamedata/GuestData.h"
#include "shell/AppData.h"
#include "store/DelayEvent.h"

namespace game {

namespace {
AppData* Game() {
    AppData* app = AppData::Peek();
    return app != nullptr && app->save_ ? app : nullptr;
}

const EventData* Row(const AppData& app, int32_t id) {
    // An id outside the table and a gap inside it both come back as null, so callers need a single
    // test.
    if (id < 0 || static_cast<size_t>(id) >= app.eventData_.size()) return nullptr;
    return app.eventData_[static_cast<size_t>(id)].get();
}
}  // namespace

void AppDataGameServices::ExecEvent(int32_t id, const tfw::String& text) {
    if (AppData* app = Game()) app->ExecEvent(id, text, nullptr);
}

bool AppDataGameServices::CheckAlreadyEvent(int32_t id) const {
    const AppData* app = AppData::Peek();
    return app != nullptr && app->CheckAlreadyEvent(id);
}

std::vector<int32_t> AppDataGameServices::EventIds() {
    std::vector<int32_t> ids;
    if (const AppData* app = AppData::Peek()) {
        // The position is the id: rows {A, null, B} give {0, -1, 2}.
        for (size_t i = 0; i < app->eventData_.size(); ++i)
            ids.push_back(app->eventData_[i] ? static_cast<int32_t>(i) : -1);
    }
    return ids;
}

bool AppDataGameServices::CheckTermScript(int32_t eventId) {
    const AppData* app = Game();
    const EventData* row = app != nullptr ? Row(*app, eventId) : nullptr;
    // A non-null row implies a non-null `app`, so the dereference needs no test of its own.
    return row != nullptr && app->CheckTermScript(row->termsScript_);
}

void AppDataGameServices::ExecuteDelayed(const DelayEvent& event) {
    AppData* app = Game();
    if (app == nullptr) return;
    // The integers are passed as a pointer into `event`, or null when it carries none.
    app->ExecuteScript(app->GetDelayScript(event.delayId_), true, event.args_, event.argi_ ? &*event.argi_ : nullptr,
                       event.line_);
}

void AppDataGameServices::ExecuteGuestAppear(const GuestData& guest) {
    AppData* app = Game();
    if (app == nullptr) return;
    app->ExecuteScript(&guest.execsScript_appear, true, app->save_->strs->at(AppData::SAVES_NAME),
                       static_cast<const std::vector<int32_t>*>(nullptr), 0);
}

}  // namespace game
