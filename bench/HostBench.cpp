// The host's framebuffer: whole-screen clears and rectangle fills at the game's screen size.
#include <benchmark/benchmark.h>

#include <vector>

#include "host/RenderTarget.h"

namespace {

constexpr int32_t kWidth = 480;
constexpr int32_t kHeight = 560;

void Report(benchmark::State& state, int64_t pixelsPerIteration) {
    state.SetItemsProcessed(state.iterations() * pixelsPerIteration);  // items = pixels
    state.SetBytesProcessed(state.iterations() * pixelsPerIteration * 4);
}

void BM_FramebufferClear(benchmark::State& state) {
    host::RenderTarget fb(kWidth, kHeight);
    uint8_t shade = 0;
    for (auto _ : state) {
        fb.Clear({shade++, 32, 64, 255});
        benchmark::DoNotOptimize(fb.Pixels().data());
        benchmark::ClobberMemory();
    }
    Report(state, int64_t{kWidth} * kHeight);
}
BENCHMARK(BM_FramebufferClear);

// Rectangles of side `range(0)` tiled over the screen, half a side off the grid, so those
// on the right and bottom edges are clipped.
void BM_FramebufferFillRect(benchmark::State& state) {
    host::RenderTarget fb(kWidth, kHeight);
    const auto side = static_cast<int32_t>(state.range(0));
    std::vector<host::RectInt> rects;
    int64_t pixels = 0;
    for (int32_t y = 0; y < kHeight; y += side) {
        for (int32_t x = 0; x < kWidth; x += side) {
            rects.push_back({x + side / 2, y + side / 2, side, side});
            host::RectInt visible = fb.Clip(rects.back());
            pixels += int64_t{visible.width} * visible.height;
        }
    }
    uint8_t shade = 0;
    for (auto _ : state) {
        for (const auto& r : rects)
            fb.FillRect(r, {shade, 0, 0, 255});
        ++shade;
        benchmark::DoNotOptimize(fb.Pixels().data());
        benchmark::ClobberMemory();
    }
    Report(state, pixels);
}
BENCHMARK(BM_FramebufferFillRect)->Arg(8)->Arg(40)->Arg(240);

}  // namespace
