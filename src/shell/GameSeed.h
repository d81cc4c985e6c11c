#pragma once
// The one seed of the run's random streams. The command line may set it (--seed N); otherwise
// the first stream that asks takes it from the project clock (the virtual clock in headless
// runs, so those repeat). Each stream derives its own seed from it, so the game's own stream and
// the store's shared one never run in step.

#include <cstdint>
#include <functional>
#include <optional>

namespace game {

class GameSeed {
public:
    GameSeed() = delete;

    /// Stream numbers: the global state's own stream and the store's shared one.
    static constexpr uint32_t kAppDataStream = 0;
    static constexpr uint32_t kGameUtilStream = 1;

    /// Fixes the run's seed (before the streams are made).
    static void Set(int64_t seed);
    /// The seed if one was set or taken.
    static std::optional<int64_t> Get();
    /// The run's seed: the one set, else the project clock's milliseconds now (kept from then on).
    static int64_t Resolve();
    /// The seed of stream `stream`, derived from the run's seed with wrap-around arithmetic.
    static int64_t ForStream(uint32_t stream);
    /// Seeds a stream of a later part of the game (the store's shared stream) whenever the
    /// streams are seeded; the program registers it at start-up.
    using Seeder = std::function<void(int64_t seed)>;
    static void AddSeeder(uint32_t stream, Seeder seeder);
    /// Seeds every registered stream from the run's seed (the application's creation hook,
    /// once the engine's clock runs).
    static void SeedStreams();
    /// Forgets the seed and the seeders (tests).
    static void Reset();

    /// Reads "--seed N" or "--seed=N" from a command line and removes it; false with a message
    /// in `error` when the value is missing or not an integer.
    static bool TakeFromCommandLine(int& argc, char** argv, std::optional<int64_t>& seed, const char*& error);
};

}  // namespace game
