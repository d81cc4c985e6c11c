// A simulated game year of the content pack (12 months of 1,600 logic passes of the game screen,
// with the windows its events open answered), with the arrivals as the game has them and with
// about 100 people kept in the store. The boot and the new game are not timed.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <optional>
#include <sstream>

#include "host/HostLog.h"
#include "screen/Simulation.h"

namespace {

std::string Assets() {
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "apps/arcade/assets").string();
}

void RunYear(benchmark::State& state, int32_t crowd) {
    // The game's log lines (the windows the events open) would drown the figures.
    host::SetLogSink([](std::string_view) {});
    int64_t passes = 0;
    int64_t people = 0;
    int64_t frames = 0;
    std::optional<game::Simulation> sim;
    for (auto _ : state) {
        state.PauseTiming();
        sim.reset();
        sim.emplace(game::SimulationOptions{0, 0, 1, Assets(), crowd});
        sim->Start();
        state.ResumeTiming();
        for (int32_t i = 0; i < 12 * game::Simulation::PASSES_PER_MONTH; ++i) {
            sim->Pass();
            people += sim->PeopleCount();
        }
        passes += sim->PassCount();
        frames += sim->FrameCount();
        benchmark::DoNotOptimize(sim->Money());
    }
    sim.reset();
    host::SetLogSink({});
    state.counters["passes/s"] = benchmark::Counter(static_cast<double>(passes), benchmark::Counter::kIsRate);
    state.counters["frames/pass"] = passes > 0 ? static_cast<double>(frames) / static_cast<double>(passes) : 0.0;
    state.counters["people"] = passes > 0 ? static_cast<double>(people) / static_cast<double>(passes) : 0.0;
}

void BM_StoreYear(benchmark::State& state) {
    RunYear(state, 0);
}
BENCHMARK(BM_StoreYear)->Unit(benchmark::kMillisecond);

void BM_StoreYearCrowded(benchmark::State& state) {
    RunYear(state, 100);
}
BENCHMARK(BM_StoreYearCrowded)->Unit(benchmark::kMillisecond);

// As many people as the content pack lets in, about 100 (96 on average over the year: each guest
// kind's cap on those in the store holds the crowd there, whatever the crowd asked).
void BM_StoreYear100(benchmark::State& state) {
    RunYear(state, 130);
}
BENCHMARK(BM_StoreYear100)->Unit(benchmark::kMillisecond);

// Half the crowd: beside the crowded year it shows how the cost of a pass grows with the people.
void BM_StoreYearHalfCrowded(benchmark::State& state) {
    RunYear(state, 50);
}
BENCHMARK(BM_StoreYearHalfCrowded)->Unit(benchmark::kMillisecond);

}  // namespace
