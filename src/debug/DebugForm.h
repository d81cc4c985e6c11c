#pragma once
// The developer's debug menu of a debug build: game switches (rank-up allowed, every challenge
// achieved, the plain popups), the store (free walk, the extension show or the extension at once,
// the year's statistics record), the tournament show (start it, jump to any of its states), the
// match's switches and its character viewer, and a window of any type over the game. None of it
// exists in a release build.
#ifndef NDEBUG

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/String.h"
#include "shell/MyFormBase.h"

namespace game {

class SubForm;
class TournamentPlayer;

class DebugForm : public MyFormBase {
public:
    /// The menu's pages; left and right change the chosen row's value.
    static constexpr int32_t PAGE_GAME = 0, PAGE_STORE = 1, PAGE_TOURNAMENT = 2, PAGE_MATCH = 3,
                             PAGE_VIEWER = 4, PAGE_WINDOW = 5, PAGE_MAX = 6;
    /// Rows of the game page.
    static constexpr int32_t ROW_RANKUP = 0, ROW_HSC = 1, ROW_POPFLAG = 2;
    /// Rows of the store page.
    static constexpr int32_t ROW_FREEWALK = 0, ROW_EXTENSION_SHOW = 1, ROW_EXTEND_NOW = 2, ROW_DPARAM = 3;
    /// Rows of the tournament page.
    static constexpr int32_t ROW_TM_START = 0, ROW_TM_STATE = 1;
    /// Rows of the match page (left and right change the value; the change-fighters pair is used by
    /// the next match only).
    static constexpr int32_t ROW_OPERATION = 0, ROW_AUTOGUARD = 1, ROW_COLLISION = 2, ROW_CHANGECHARA = 3,
                             ROW_CHARA0 = 4, ROW_CHARA1 = 5, ROW_PLAYERDEBUG = 6;
    /// Rows of the character viewer (left and right change the value).
    static constexpr int32_t ROW_VIEW_CHARA = 0, ROW_VIEW_ACT = 1, ROW_VIEW_FRAME = 2;

    /// While set, popups 13 and 14 are painted as plain text strips.
    static inline bool ch_popFlag = false;

    DebugForm();
    ~DebugForm() override;

    bool Init() override;
    bool Update() override;
    void Draw(tfw::ui::Graphics* g) override;
    tfw::String ToString() const override;

    // What the rows do; each one also reachable directly (tests, a developer's script).
    void ToggleRankUp();
    void ToggleChallenge();
    void TogglePopFlag();
    /// Starts the show of the store's holding record; false (with `message_`) when it is refused.
    bool StartShow();
    /// Jumps the running show to `tmState`; false when no show runs or the state is out of range.
    bool JumpShow(int32_t tmState);
    /// Pushes a new window of `type` (0 to 110) over the menu, with its fields at their defaults;
    /// false (with `message_`) for a type out of range.
    bool OpenWindow(int32_t type);
    /// The game screen's walk mode (the display person walks, the camera on it) with the menu
    /// closed; false without a game screen.
    bool StartWalkMode();
    /// The next store extension, shown (`show`) or rewritten at once; false (with `message_`) when
    /// no game screen runs or every extension is made.
    bool Extend(bool show);
    /// Appends the store's yearly statistics record.
    bool RecordYear();
    /// The viewer's fighter for the chosen character and act, with its frame set; null when the
    /// tables have no such character.
    TournamentPlayer* ViewerFighter();
    std::shared_ptr<SubForm> LastWindow() const { return window_.lock(); }

    /// The texts of the page's rows, as drawn.
    std::vector<tfw::String> Rows() const;

    int32_t page_ = PAGE_GAME;
    int32_t select_ = 0;
    int32_t windowType_ = 0;
    int32_t tmState_ = 0;
    int32_t viewChara_ = 0;
    int32_t viewAct_ = 0;
    int32_t viewFrame_ = 0;
    /// The last refusal or failure, shown under the rows.
    tfw::String message_ = tfw::String::Empty();

private:
    int32_t RowCount() const;
    void Run(int32_t row);
    void Change(int32_t delta);

    std::weak_ptr<SubForm> window_;
    /// The viewer's spare fighter when no match holds one.
    std::unique_ptr<TournamentPlayer> spare_;
    int32_t spareChara_ = -1;
};

/// Prepared once with the other classes; the game screen opens a new menu on its debug key.
class PrintForm : public MyFormBase {
public:
    PrintForm();
    tfw::String ToString() const override;
};

}  // namespace game

#endif
