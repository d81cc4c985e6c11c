#pragma once
// The game screen's events in the running game: the events it starts (month ends, holidays,
// activities, machine help, the chase's aura) run through AppData's event interpreter and count
// in its run counters, the same counters the scripted events and their conditions read. The rest
// of the screen's features are the base's.

#include "screen/GameFormServices.h"

namespace game {

class AppDataGameServices : public GameFormServices {
public:
    /// AppData.ExecEvent with the text; nothing without a game in progress.
    void ExecEvent(int32_t id, const tfw::String& text) override;
    /// AppData.CheckAlreadyEvent.
    bool CheckAlreadyEvent(int32_t id) const override;
    /// The event rows' ids in table order, -1 for empty rows.
    std::vector<int32_t> EventIds() override;
    /// AppData.CheckTermScript of the event's terms; false for an id without a row.
    bool CheckTermScript(int32_t eventId) override;
    /// The delayed script resumed from its line with its texts and integers.
    void ExecuteDelayed(const DelayEvent& event) override;
    /// The guest's appearance script with popups, the store name as text.
    void ExecuteGuestAppear(const GuestData& guest) override;
};

}  // namespace game
