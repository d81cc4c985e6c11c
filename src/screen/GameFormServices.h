#pragma once
// What the game screen asks of features that live in other subsystems or are not here yet:
// the event scripts, the windows it opens, the fighting match, the soft and select keys, the
// guest table's level-up rows and the store's popularity. Every answer has a neutral default
// (no match, no keys, no windows, events recorded as run but doing nothing), so the screen runs
// headless before those features exist; each feature overrides what it has. Touch regions go to
// the game view by default, so the running game's map and top bar answer touches.

#include <cstdint>
#include <set>
#include <vector>

#include "core/String.h"

namespace game {

class ActivityData;
class DelayEvent;
class GuestData;
class Human;
class MapMachine;
class TMData;

/// A window the screen asks to open (the window system makes a `SubForm` of the type).
struct GameWindowRequest {
    int32_t type = 0;
    int32_t x = 0, y = 0;
    int32_t value1 = 0;
    const Human* chara = nullptr;
    const GuestData* guest = nullptr;
    const MapMachine* machine = nullptr;
    bool confirm = false;
    int32_t getObjType = 0, getObjValue = 0;
    const ActivityData* activity = nullptr;
    /// The candidates of a clerk recruitment window (a copy of the list).
    std::vector<const GuestData*> guests;
    /// Pushed above the game screen (`FormBase.Push`) rather than above the top form.
    bool aboveScreen = false;
};

class GameFormServices {
public:
    virtual ~GameFormServices() = default;

    // Events and scripts ---------------------------------------------------------------------
    /// Runs the event's script with the text and records that it ran.
    virtual void ExecEvent(int32_t id, const tfw::String& text);
    virtual bool CheckAlreadyEvent(int32_t id) const { return ran_.count(id) != 0; }
    /// Event ids in table order, -1 for empty rows.
    virtual std::vector<int32_t> EventIds() { return {}; }
    /// Every condition line of the event's `termsScript_` holds.
    virtual bool CheckTermScript(int32_t /*eventId*/) { return false; }
    /// Resumes a due delayed event's script from its line.
    virtual void ExecuteDelayed(const DelayEvent& /*event*/) {}
    /// Runs a guest's appearance script (popups on, the store name as text).
    virtual void ExecuteGuestAppear(const GuestData& /*guest*/) {}
    /// A tournament's appearance condition holds / runs its appearance script.
    virtual bool CheckTournamentAppear(const TMData& /*tm*/) { return false; }
    virtual void ExecuteTournamentAppear(const TMData& /*tm*/) {}

    // Windows ------------------------------------------------------------------------------------
    /// Opens a window; true when a form was pushed (default: the maker registered for the type,
    /// screen/GameWindowMakers.h).
    virtual bool PushWindow(const GameWindowRequest& request);

    // Touch regions of the game view ----------------------------------------------------------------
    /// Registers a region on the game view: component id, rectangle (game units of the view),
    /// value, a one-unit drag grid and option flags.
    virtual void AddTouch(int32_t id, int32_t x, int32_t y, int32_t w, int32_t h, int32_t value, bool drag,
                          int32_t flags);
    /// The game view's current touch began on a component of this id.
    virtual bool CheckFirstTouch(int32_t id);

    // Keys ---------------------------------------------------------------------------------------
    /// A soft key showing label `softLabel` was pressed this frame (consumes the press).
    virtual bool SoftKey(int32_t softLabel);
    /// A pulse of the select key (a tap on the map sends one).
    virtual bool SelectPulsed();

    // Fighting match -----------------------------------------------------------------------------
    /// One step of the match; true while a match runs afterwards.
    virtual bool MatchStep() { return false; }
    virtual void StopMatch() {}

    // Tables and store values ------------------------------------------------------------------------
    /// The guest rows, in table order (none: no guest ever comes by level).
    virtual std::vector<const GuestData*> Guests() { return {}; }
    /// The store's popularity (`UserData.GetStorePopular`).
    virtual int32_t StorePopular() { return 0; }
    /// The store may rise from its rank (`RankUpTerm.ChRankUpTerm`).
    virtual bool RankUpOk() { return false; }
    /// The carry-over data for a continued game (`UserData.SetContinueGameData`).
    virtual void SetContinueGameData() {}
    /// The store's event flag word (`UserData.ChEventFlg`, `OnEventFlg`).
    virtual bool ChEventFlg(int32_t bit) const { return (eventFlg_ & bit) != 0; }
    virtual void OnEventFlg(int32_t bit) { eventFlg_ |= bit; }
    /// Tells the player a failure (a notice window; neutral: the log). `detail`, when not null,
    /// is what the error log keeps in place of the text (an exception's own words).
    virtual void ReportFailure(const tfw::String& text, const tfw::String& detail);

protected:
    std::set<int32_t> ran_;
    int32_t eventFlg_ = 0;
};

}  // namespace game
