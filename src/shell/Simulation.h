#pragma once
// The headless simulation: a new game of the content pack run at full speed without drawing,
// for a number of game months, ending in a JSON digest (money, popularity, rank, people,
// records by month and kind, machines and a hash of the save blocks). The same seed and
// options give the same digest on every machine.
//
// It drives the store passes and the least of the game clock they need: 27 time units a
// pass, a week of 400 passes, a month of 4 weeks, upkeep charged at each month change and the
// records cleared at each new year.

#include <array>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace game {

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
};

class Simulation {
public:
    static constexpr int32_t PASSES_PER_WEEK = 400;
    static constexpr int32_t WEEKS_PER_MONTH = 4;
    static constexpr int32_t PASSES_PER_MONTH = PASSES_PER_WEEK * WEEKS_PER_MONTH;
    static constexpr int64_t START_MONEY = 300000;

    explicit Simulation(SimulationOptions options);
    ~Simulation();
    Simulation(const Simulation&) = delete;
    Simulation& operator=(const Simulation&) = delete;

    /// Loads the tables and the map of the content pack and starts a new game. Failures are
    /// exceptions naming what was wrong.
    void Start();
    /// One store pass and the clock's step after it.
    void Pass();
    /// Runs the months of the options, writing a digest line every period when asked.
    void Run(std::ostream& periodLines);
    /// The digest of the current state (one JSON object, no line break).
    std::string Digest() const;
    /// The short line of one period.
    std::string PeriodLine() const;
    /// Hash (FNV-1a, 64 bits, hex) of the store, people, groups and machine save blocks.
    std::string SaveHash() const;
    /// The game save image: the calendar and money, and the table-row, title, store, map,
    /// people, group and machine blocks at their slots.
    std::vector<uint8_t> SaveImage() const;
    /// Continues from a save image made by `SaveImage` (after the tables are loaded).
    void LoadImage(const std::vector<uint8_t>& image);

    int64_t Money() const { return money_; }
    int64_t PassCount() const { return passes_; }
    int32_t PeopleCount() const;

    /// `--simulate MONTHS [--digest-every WEEKS] [--seed N] [--load FILE] [--save FILE]`: runs and prints; returns the exit
    /// code, or -1 when the command line asks for no simulation. `seed` is used when the line
    /// names none (the game's --seed may have been taken off it already).
    static int RunFromCommandLine(int argc, char** argv, std::ostream& out, std::ostream& err, int64_t seed = 0);

private:
    void LoadTables();
    struct Impl;
    SimulationOptions options_;
    std::unique_ptr<Impl> impl_;
    int64_t money_ = START_MONEY;
    int64_t passes_ = 0;
    int32_t year_ = 0;
    int32_t month_ = 0;
    int32_t week_ = 0;
    int32_t time_ = 0;
    // The closed year's totals by record kind ([income, expense]), taken before the year-end
    // reset clears the monthly records.
    std::vector<std::array<int64_t, 2>> lastYear_;
};

}  // namespace game
