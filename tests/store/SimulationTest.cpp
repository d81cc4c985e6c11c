// The headless simulation over the built content pack.

#include "store/Simulation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "gamedata/GuestData.h"
#include "store/UserData.h"
#include "world/Human.h"

namespace game {
namespace {

const std::string kAssets = std::string(ARCADE_BINARY_DIR) + "/apps/arcade/assets";

// Looks for one file of the pack only. Each test asks this first and skips when it is absent, so a
// tree without built content reports skips rather than failures.
bool PackBuilt() {
    return std::filesystem::exists(kAssets + "/Data/xls.dat");
}

// Starts a fresh simulation and runs it to the end of its months. The text that Run writes for its
// periods is handed back only when `lines` is not null.
std::string RunDigest(int64_t seed, int32_t months, std::string* lines = nullptr) {
    Simulation sim({months, 1, seed, kAssets});
    sim.Start();
    std::ostringstream periods;
    sim.Run(periods);
    if (lines != nullptr) *lines = periods.str();
    return sim.Digest();
}

TEST(Simulation, SameSeedGivesTheSameDigest) {
    if (!PackBuilt()) GTEST_SKIP() << "the content pack is not built at " << kAssets;
    std::string linesA, linesB;
    const std::string a = RunDigest(11, 2, &linesA);
    const std::string b = RunDigest(11, 2, &linesB);
    EXPECT_EQ(a, b);
    EXPECT_EQ(linesA, linesB);
    // Two months at four weeks each give the 8 lines.
    EXPECT_EQ(std::count(linesA.begin(), linesA.end(), '\n'), 8);  // one line a week
    EXPECT_NE(a.find("\"saveHash\":\""), std::string::npos);
}

// Steps pass by pass instead of calling Run, so that values can be read in the middle of the
// month.
TEST(Simulation, AMonthChargesTheUpkeepTheWindowGathered) {
    if (!PackBuilt()) GTEST_SKIP() << "the content pack is not built at " << kAssets;
    Simulation sim({1, 0, 5, kAssets});
    sim.Start();
    UserData* u = UserData::GetInstance();
    int32_t maxPassers = 0;
    std::array<int32_t, 3> upkeep{};
    for (int32_t i = 0; i < Simulation::PASSES_PER_MONTH; ++i) {
        sim.Pass();
        // The upkeep is copied here, while the income window is up. Were this count never met, the
        // array would stay zero and the check on the staff's share below would fail.
        if (u->monthCnt_ == 1458) {
            EXPECT_EQ(u->monthWindowState_, UserData::MWSTATE_INCOME);
            upkeep = u->upKeep_;
        }
        int32_t passers = 0;
        for (int32_t k = 0, n = u->People().PersonCount(); k < n; ++k)
            if (u->People().PersonAt(k)->charaType_ == Human::CHARATYPE_PASSER) ++passers;
        // Keeps the month's peak, as the limit has to hold after every pass and not just the last.
        maxPassers = std::max(maxPassers, passers);
    }
    EXPECT_LE(maxPassers, u->PASSER_LIMIT);
    EXPECT_GT(upkeep[UserData::UPKEEPIDX_CHARA], 0);
    // Exact equality also means that nothing else moved the money during the month.
    EXPECT_EQ(sim.Money(), Simulation::START_MONEY - upkeep[0] - upkeep[1] - upkeep[2]);
    EXPECT_EQ(u->records_[0][UserData::RECORD_ID_CLERK][1], upkeep[UserData::UPKEEPIDX_CHARA]);
    EXPECT_EQ(u->monthWindowState_, UserData::MWSTATE_NOTDISP);
}

/// The digest without the run's own counters.
std::string StateOf(const std::string& digest) {
    // Drops all that precedes the "year" key; a digest without that key is compared whole.
    const size_t from = digest.find("\"year\"");
    return from == std::string::npos ? digest : digest.substr(from);
}

TEST(Simulation, ASaveContinuesWhereItWasWritten) {
    if (!PackBuilt()) GTEST_SKIP() << "the content pack is not built at " << kAssets;
    std::vector<uint8_t> image;
    std::string before;
    {
        // This simulation is destroyed at the end of its block, before the next one starts, so
        // only the image and the digest carry over.
        Simulation sim({1, 0, 3, kAssets});
        sim.Start();
        for (int32_t i = 0; i < Simulation::PASSES_PER_MONTH + 700; ++i) sim.Pass();
        image = sim.SaveImage();
        before = sim.Digest();
    }
    {
        SimulationOptions options{0, 0, 3, kAssets};
        Simulation sim(options);
        sim.Start();
        sim.LoadImage(image);
        EXPECT_EQ(StateOf(sim.Digest()), StateOf(before));
        // Must come before the further passes, which would move the state on from the image.
        EXPECT_EQ(sim.SaveImage(), image);  // re-saved byte for byte
        for (int32_t i = 0; i < 100; ++i) sim.Pass();
        // A damaged save is refused.
        std::vector<uint8_t> cut(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(image.size() / 2));
        EXPECT_ANY_THROW(sim.LoadImage(cut));
    }
}

}  // namespace
}  // namespace game
