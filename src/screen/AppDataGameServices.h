#pragma once
// The game screen's events in the running game: the events it starts (month ends, holidays,
// activities, machine help, the chase's aura) and the guests' and tournaments' appearance
// scripts run through AppData's event interpreter, and count in its run counters, the same
// counters the scripted events and their conditions read; the fighting match steps on the screen's
// pass; the store's popularity, rank-up check, carry-over and event flags are the store's own (the
// menus read and write the same flag word). The rest of the screen's features are the base's.

#include "screen/GameFormServices.h"

namespace game {

class AppDataGameServices : public GameFormServices {
public:
    /// AppData.ExecEvent with the text; nothing without a game in progress.
    void ExecEvent(int32_t id, const tfw::String& text) override;
    /// AppData.CheckAlreadyEvent.
    bool CheckAlreadyEvent(int32_t id) const override;
    /// The guest's appearance script with popups, the store name as text.
    void ExecuteGuestAppear(const GuestData& guest) override;
    /// The tournament's appearance terms hold (an empty list holds).
    bool CheckTournamentAppear(const TMData& tm) override;
    /// The tournament's appearance script with popups, the store name as text.
    void ExecuteTournamentAppear(const TMData& tm) override;
    /// One pass of the fighting match when one runs; true while it still runs afterwards.
    bool MatchStep() override;
    /// The match goes idle (a stopped match ends as a time-up).
    void StopMatch() override;
    /// UserData.GetStorePopular.
    int32_t StorePopular() override;
    /// RankUpTerm.ChRankUpTerm for the store's rank.
    bool RankUpOk() override;
    /// UserData.SetContinueGameData; a failure is reported, the game goes on.
    void SetContinueGameData() override;
    /// The store's event flag word (UserData.eventActFlg_).
    bool ChEventFlg(int32_t bit) const override;
    void OnEventFlg(int32_t bit) override;
    /// A dialog over the game screen, and the text appended to the system save's error log.
    void ReportFailure(const tfw::String& text, const tfw::String& detail) override;
};

}  // namespace game
