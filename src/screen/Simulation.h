#pragma once
// The headless simulation: the game itself run at full speed without drawing and without a
// window. It boots the content pack into the global state as the boot form does, starts a new
// game as the title does (or continues a save), and then runs frames of the form stack: the
// game screen's logic passes (its main state, the events, the store's update and the clock with
// every calendar end) and the windows those open, which a simulated player answers. It ends in a
// JSON digest; the same seed, options and answers give the same digest on every machine, and the
// same save image as a game played by keys that answers the same windows.

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "core/String.h"

namespace tfw {
class FormBase;
}

namespace game {

class AppData;
class GameForm;
class Simulation;

/// How the simulated player answers the window standing over the game screen: called at the start
/// of a frame with no key press under way; it presses keys (`Simulation::Press`), closes the
/// window (`Simulation::Close`) or lets the frame run as it is.
using WindowAnswer = std::function<void(Simulation& sim, tfw::FormBase& window)>;

struct SimulationOptions {
    int32_t months = 1;
    /// One digest line per this many weeks; 0 for none.
    int32_t digestEveryWeeks = 0;
    int64_t seed = 0;
    /// The folder of the built content pack (empty: the assets beside the executable).
    std::string assetFolder;
    /// While fewer people than this are in the world, someone arrives every pass and the
    /// passer-by cap is raised to it (load for benchmarks); 0 leaves arrivals as the game has them.
    int32_t crowd = 0;
    /// A save written by `--save` to continue from instead of a new game; empty for none.
    std::string loadFile;
    /// Where to write the save at the end; empty for none.
    std::string saveFile;
    /// The new game's store name.
    tfw::String storeName = tfw::String(u"Simulation");
    /// The answers to the windows; empty: `SelectEachWindow`.
    WindowAnswer answer;
};

class Simulation {
public:
    /// Logic passes of a week and a month on the game clock (27 units a pass, 10,800 a week).
    static constexpr int32_t PASSES_PER_WEEK = 400;
    static constexpr int32_t WEEKS_PER_MONTH = 4;
    static constexpr int32_t PASSES_PER_MONTH = PASSES_PER_WEEK * WEEKS_PER_MONTH;
    /// The default answer presses select this many times on one window (counted over its whole
    /// life, also when it comes back on top), then the second soft key (the back of most windows);
    /// a window answered `ANSWERS_PER_WINDOW` times and still on top is closed as it stands (one
    /// that no key closes would hold the game forever).
    static constexpr int32_t SELECTS_PER_WINDOW = 4;
    static constexpr int32_t ANSWERS_PER_WINDOW = 12;
    /// Milliseconds of the project clock per frame (the game's 20 frames a second) and its start.
    static constexpr int64_t FRAME_MILLIS = 50;
    static constexpr int64_t EPOCH_MILLIS = 1735689600000;

    explicit Simulation(SimulationOptions options);
    ~Simulation();
    Simulation(const Simulation&) = delete;
    Simulation& operator=(const Simulation&) = delete;

    /// Boots the content pack into a fresh global state over a temporary data folder and starts
    /// the game (a new one, or the save of the options). Failures are exceptions naming what was
    /// wrong.
    void Start();
    /// One frame: the answer to a window on top, then the form stack's update.
    void Frame();
    /// Frames until the game screen has run one more logic pass.
    void Pass();
    /// Runs the months of the options (by the game's calendar), writing a line every period
    /// when asked.
    void Run(std::ostream& periodLines);

    // The simulated player --------------------------------------------------------------------
    /// The default answer: select pressed in one frame, released in the next, then a frame; the
    /// second soft key once select has not closed the window.
    static void SelectEachWindow(Simulation& sim, tfw::FormBase& window);
    /// How often the window on top has been answered in a row, this answer included.
    int32_t AnswersToWindow() const;
    /// Presses `key` (a canvas key bit) as a player does: down this frame, up the next, one idle
    /// frame after.
    void Press(int32_t key);
    /// Lets the window on top run this answer's frames without counting them as an answer: a show
    /// that plays over many frames (a tournament) is watched to its end and not closed as stuck.
    void Wait();
    /// Closes `window` at once (it leaves at the next frame's finish step).
    void Close(tfw::FormBase& window);

    // What it reached -------------------------------------------------------------------------
    /// The digest of the current state (one JSON object, no line break).
    std::string Digest() const;
    /// The short line of one period.
    std::string PeriodLine() const;
    /// Hash (FNV-1a, 64 bits, hex) of the game save image.
    std::string SaveHash() const;
    /// The game save image as the save writes it.
    std::vector<uint8_t> SaveImage() const;
    /// Continues from a save image made by `SaveImage` (after `Start`).
    void LoadImage(const std::vector<uint8_t>& image);

    int64_t Money() const;
    /// The game screen's logic passes and the frames run since the start.
    int64_t PassCount() const;
    int64_t FrameCount() const { return frames_; }
    /// Windows answered.
    int64_t Answers() const { return answers_; }
    int32_t PeopleCount() const;
    /// Months of the calendar since the start.
    int32_t MonthsRun() const;

    /// Every class-wide state the boot and the game set, back at its start (a run leaves nothing
    /// behind for the next one in the same process: benchmarks, tests).
    static void ResetGameStatics();

    /// A new game as the title starts it: the battle characters afresh, the finished game's
    /// carry-over, both random streams seeded with `seed`, the new game in slot 0 and the game
    /// screen made current. The played tests start theirs with it too.
    static void StartNewGame(AppData& app, int64_t seed, const tfw::String& storeName);

    /// `--simulate MONTHS [--digest-every WEEKS] [--seed N] [--load FILE] [--save FILE]`: runs and
    /// prints; returns the exit code, or -1 when the command line asks for no simulation. `seed`
    /// is used when the line names none (the game's --seed may have been taken off it already);
    /// `assetFolder` is the content pack's folder (empty: beside the executable).
    static int RunFromCommandLine(int argc, char** argv, std::ostream& out, std::ostream& err, int64_t seed = 0,
                                  const std::string& assetFolder = {});

private:
    struct Impl;
    GameForm& Screen() const;
    int32_t CalendarMonth() const;
    void TakeYearTotals(const AppData& app);

    SimulationOptions options_;
    std::unique_ptr<Impl> impl_;
    int64_t frames_ = 0;
    int64_t answers_ = 0;
    int64_t startPasses_ = 0;
    int32_t startMonth_ = 0;
};

}  // namespace game
