/*
 * Holds one seed for the run and derives a seed for each numbered stream from it. The seed comes
 * from Set or, failing that, from the clock at the first Resolve; ForStream and SeedStreams both
 * build on that value. One mutex guards the seed and the seeder list. TakeFromCommandLine touches
 * neither: it hands the parsed number to its caller, so the run's seed changes only through a
 * later Set.
 */
#include "shell/GameSeed.h"

#include <charconv>
#include <cstring>
#include <mutex>
#include <string_view>
#include <utility>
#include <vector>

#include "core/JSystem.h"

namespace game {

namespace {

struct SeedState {
    std::mutex lock;
    std::optional<int64_t> seed;
    std::vector<std::pair<uint32_t, GameSeed::Seeder>> seeders;
};

SeedState& State() {
    static SeedState state;
    return state;
}

// The whole text must be a decimal number that fits 64 bits: "-5" passes, while "", "12x", "+5"
// and an overflowing number fail.
bool ParseSeed(std::string_view text, int64_t& out) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    auto [ptr, ec] = std::from_chars(begin, end, out);
    return ec == std::errc() && ptr == end && begin != end;
}

}  // namespace

void GameSeed::Set(int64_t seed) {
    std::lock_guard<std::mutex> lock(State().lock);
    State().seed = seed;
}

std::optional<int64_t> GameSeed::Get() {
    std::lock_guard<std::mutex> lock(State().lock);
    return State().seed;
}

int64_t GameSeed::Resolve() {
    std::lock_guard<std::mutex> lock(State().lock);
    // Test and store share one lock, so two threads asking at once get the same clock value.
    if (!State().seed) State().seed = tfw::JSystem::CurrentTimeMillis();
    return *State().seed;
}

int64_t GameSeed::ForStream(uint32_t stream) {
    const auto base = static_cast<uint64_t>(Resolve());
    // Unsigned arithmetic wraps where signed overflow would be undefined. Stream 0 gets the run's
    // seed unchanged.
    return static_cast<int64_t>(base + static_cast<uint64_t>(stream) * 0x9E3779B97F4A7C15ull);
}

void GameSeed::AddSeeder(uint32_t stream, Seeder seeder) {
    std::lock_guard<std::mutex> lock(State().lock);
    State().seeders.emplace_back(stream, std::move(seeder));
}

void GameSeed::SeedStreams() {
    std::vector<std::pair<uint32_t, Seeder>> seeders;
    {
        std::lock_guard<std::mutex> lock(State().lock);
        // The copy lets the lock go before the seeders run: ForStream takes the same non-recursive
        // mutex and would deadlock.
        seeders = State().seeders;
    }
    for (const auto& [stream, seeder] : seeders)
        if (seeder) seeder(ForStream(stream));
}

void GameSeed::Reset() {
    std::lock_guard<std::mutex> lock(State().lock);
    State().seed.reset();
    State().seeders.clear();
}

bool GameSeed::TakeFromCommandLine(int& argc, char** argv, std::optional<int64_t>& seed, const char*& error) {
    int out = 1;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        std::string_view value;
        if (arg == "--seed") {
            if (i + 1 >= argc) {
                error = "--seed needs a value";
                return false;
            }
            value = argv[++i];
        } else if (arg.starts_with("--seed=")) {
            value = arg.substr(std::strlen("--seed="));
        } else {
            // Kept arguments slide down over the removed ones: {app, --seed, 7, x} becomes {app,
            // x} with argc 2. A repeated option overwrites the earlier seed.
            argv[out++] = argv[i];
            continue;
        }
        int64_t parsed = 0;
        if (!ParseSeed(value, parsed)) {
            error = "--seed takes an integer";
            return false;
        }
        seed = parsed;
    }
    argc = out;
    argv[out] = nullptr;
    return true;
}

}  // namespace game
