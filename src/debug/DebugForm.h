#pragma once
// The developer's debug menu of a debug build: game switches (rank-up allowed, every challenge
// achieved, the plain popups), the tournament show (start it, jump to any of its states) and a
// window of any type over the game. None of it exists in a release build.
#ifndef NDEBUG

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/String.h"
#include "shell/MyFormBase.h"

namespace game {

class SubForm;

class DebugForm : public MyFormBase {
public:
    /// The menu's pages; left and right change the chosen row's value.
    static constexpr int32_t PAGE_GAME = 0, PAGE_TOURNAMENT = 1, PAGE_WINDOW = 2, PAGE_MAX = 3;
    /// Rows of the game page.
    static constexpr int32_t ROW_RANKUP = 0, ROW_HSC = 1, ROW_POPFLAG = 2, ROW_WALKMODE = 3;
    /// Rows of the tournament page.
    static constexpr int32_t ROW_TM_START = 0, ROW_TM_STATE = 1;

    /// While set, popups 13 and 14 are painted as plain text strips.
    static inline bool ch_popFlag = false;

    DebugForm();

    bool Init() override;
    bool Update() override;
    void Draw(tfw::ui::Graphics* g) override;
    tfw::String ToString() const override;

    // What the rows do; each one also reachable directly (tests, a developer's script).
    void ToggleRankUp();
    void ToggleChallenge();
    void TogglePopFlag();
    /// Closes the menu and puts the game screen into its walk mode (the display person walks by
    /// the cursor keys); false (with `message_`) when no game screen runs.
    bool StartWalkMode();
    /// Starts the show of the store's holding record; false (with `message_`) when it is refused.
    bool StartShow();
    /// Jumps the running show to `tmState`; false when no show runs or the state is out of range.
    bool JumpShow(int32_t tmState);
    /// Pushes a new window of `type` (0 to 110) over the menu, with its fields at their defaults;
    /// false (with `message_`) for a type out of range.
    bool OpenWindow(int32_t type);
    std::shared_ptr<SubForm> LastWindow() const { return window_.lock(); }

    /// The texts of the page's rows, as drawn.
    std::vector<tfw::String> Rows() const;

    int32_t page_ = PAGE_GAME;
    int32_t select_ = 0;
    int32_t windowType_ = 0;
    int32_t tmState_ = 0;
    /// The last refusal or failure, shown under the rows.
    tfw::String message_ = tfw::String::Empty();

private:
    int32_t RowCount() const;
    void Run(int32_t row);
    void Change(int32_t delta);

    std::weak_ptr<SubForm> window_;
};

/// Prepared once with the other classes; the game screen opens a new menu on its debug key.
class PrintForm : public MyFormBase {
public:
    PrintForm();
    tfw::String ToString() const override;
};

}  // namespace game

#endif
