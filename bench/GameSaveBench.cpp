// The game save of a mid-game store (a month of store passes on the content pack): building
// the 18 blocks and the image's bytes (everything before the record is flushed), and a whole
// load of those bytes (read aside, checked, swapped in).
#include <benchmark/benchmark.h>

#include <memory>

#include "screen/ScreenForms.h"
#include "shell/AppDataSave.h"
#include "shell/AppDataSaveHarness.h"

namespace {

game::AppDataSaveHarness& MidGame() {
    static std::unique_ptr<game::AppDataSaveHarness> harness = [] {
        game::RegisterScreenForms();
        auto h = std::make_unique<game::AppDataSaveHarness>(ARCADE_ASSETS_DIR);
        h->Passes(1600);
        return h;
    }();
    return *harness;
}

void BM_SaveBlocks(benchmark::State& state) {
    try {
        game::AppDataSaveHarness& h = MidGame();
        for (auto _ : state) {
            tfw::Property image(*h.app->save_);
            int32_t line = 0;
            game::GameSaveBlocks::Write(image, line);
            tfw::ByteArray bytes = image.ToByteArray();
            benchmark::DoNotOptimize(bytes.Length());
        }
        state.counters["bytes"] = static_cast<double>(h.Image().Length());
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}
BENCHMARK(BM_SaveBlocks)->Unit(benchmark::kMillisecond);

void BM_LoadImage(benchmark::State& state) {
    try {
        game::AppDataSaveHarness& h = MidGame();
        const tfw::ByteArray bytes = h.Image();
        for (auto _ : state) game::GameSaveBlocks::Restore(bytes);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}
BENCHMARK(BM_LoadImage)->Unit(benchmark::kMillisecond);

}  // namespace
