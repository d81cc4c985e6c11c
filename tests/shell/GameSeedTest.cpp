// The run's one seed: the command line's --seed, the derived stream seeds, and the seeders.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Clock.h"
#include "shell/GameSeed.h"

namespace shelltest {
namespace {

using game::GameSeed;

// Builds a writable argc and argv like the ones main gets. The pointers refer to the strings in
// `text`, so `text` must not change once they are taken.
struct Args {
    explicit Args(std::vector<std::string> a) : text(std::move(a)) {
        for (auto& s : text)
            ptrs.push_back(s.data());
        // argv ends with a null pointer that argc does not count.
        ptrs.push_back(nullptr);
        argc = static_cast<int>(text.size());
    }
    // Reads argc anew, so after a parse it gives just the arguments that were left in.
    std::vector<std::string> Rest() const { return {ptrs.begin(), ptrs.begin() + argc}; }
    std::vector<std::string> text;
    std::vector<char*> ptrs;
    int argc = 0;
};

class GameSeedTest : public ::testing::Test {
protected:
    // The seed and the clock are static state, so each test puts both back for the next one.
    void TearDown() override {
        GameSeed::Reset();
        tfw::Clock::UseReal();
    }
};

TEST_F(GameSeedTest, TheCommandLineSeedIsTakenOutOfTheHostsOptions) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
        std::optional<int64_t> seed;
        std::vector<std::string> rest;
    };
    // The last case is above the int64_t maximum, about 9.2e18, and must be refused, not wrapped
    // or clamped.
    const std::vector<Case> cases{
        {{"arcade", "--headless", "--seed", "42", "--frames", "5"},
         true,
         42,
         {"arcade", "--headless", "--frames", "5"}},
        {{"arcade", "--seed=-7"}, true, -7, {"arcade"}},
        {{"arcade", "--frames", "5"}, true, std::nullopt, {"arcade", "--frames", "5"}},
        {{"arcade", "--seed"}, false, std::nullopt, {}},
        {{"arcade", "--seed", "x1"}, false, std::nullopt, {}},
        {{"arcade", "--seed="}, false, std::nullopt, {}},
        {{"arcade", "--seed", "99999999999999999999"}, false, std::nullopt, {}},
    };
    for (const Case& c : cases) {
        Args a(c.args);
        std::optional<int64_t> seed;
        const char* error = nullptr;
        const bool ok = GameSeed::TakeFromCommandLine(a.argc, a.ptrs.data(), seed, error);
        EXPECT_EQ(ok, c.ok) << c.args.back();
        if (!ok) {
            EXPECT_NE(error, nullptr);
            // After a refusal the seed and the remaining arguments are not compared, so those
            // columns are only fillers in the failing cases.
            continue;
        }
        EXPECT_EQ(seed, c.seed) << c.args.back();
        EXPECT_EQ(a.Rest(), c.rest);
        // The terminator must move down with the arguments: taking two of six leaves argc 4 and a
        // null at index 4.
        EXPECT_EQ(a.ptrs[static_cast<size_t>(a.argc)], nullptr);
    }
}

TEST_F(GameSeedTest, OneSeedFeedsEveryStreamAndTheClockGivesItOnlyWhenNoneWasSet) {
    tfw::Clock::SetFixedMillis(1234);
    EXPECT_EQ(GameSeed::Resolve(), 1234);
    tfw::Clock::SetFixedMillis(9999);
    EXPECT_EQ(GameSeed::Resolve(), 1234);  // kept for the run

    // An explicit seed replaces the 1234 resolved from the clock.
    GameSeed::Set(5);
    std::vector<int64_t> seeded;
    GameSeed::AddSeeder(GameSeed::kGameUtilStream, [&](int64_t s) { seeded.push_back(s); });
    GameSeed::SeedStreams();
    GameSeed::SeedStreams();
    ASSERT_EQ(seeded.size(), 2u);
    EXPECT_EQ(seeded[0], seeded[1]);
    EXPECT_EQ(seeded[0], GameSeed::ForStream(GameSeed::kGameUtilStream));
    EXPECT_NE(GameSeed::ForStream(GameSeed::kGameUtilStream), GameSeed::ForStream(GameSeed::kAppDataStream));
    // This stream gets the run's seed unchanged, while the other one gets a value derived from it.
    EXPECT_EQ(GameSeed::ForStream(GameSeed::kAppDataStream), 5);
}

}  // namespace
}  // namespace shelltest
