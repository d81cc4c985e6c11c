// One frame of touch work on a surface: the registration bracket with its pooled regions and
// options, a recorded move, and the dispatch pass over all regions while a drag is held. Once the
// pools have grown a frame allocates nothing, so the time stays flat frame after frame.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/MotionEvent.h"
#include "app/SurfaceBase.h"
#include "app/SurfaceManagerBase.h"

namespace {

using tfw::surface::MotionEvent;
using tfw::surface::TouchEvent;
using tfw::surface::TouchOption;

class Grid : public tfw::surface::SurfaceBase {
public:
    int32_t regions = 0;
    int64_t delivered = 0;
    void Draw(tfw::ui::Graphics*) override {
        // A grid of 20-unit cells, each with an option, the last one a draggable list.
        for (int32_t i = 0; i < regions; ++i)
            AddTouchComponent(
                1 + i % 7, (i % 12) * 20, (i / 12) * 20, 20, 20, i,
                i + 1 == regions ? TouchOption::Drag(10, 10) : TouchOption::Create(TouchOption::FLAG_MARKER));
    }
    bool IsGameSurface() const override { return true; }
    void RotateClear() override {}
    void OnTouchEvent(TouchEvent*) override { ++delivered; }
};

class Manager : public tfw::surface::SurfaceManagerBase {
public:
    void AdjustSurfaceLayout() override {}
};

void BM_TouchFrame(benchmark::State& state) {
    Grid grid;
    grid.regions = static_cast<int32_t>(state.range(0));
    grid.SetSize(240, 400);
    Manager manager;
    manager.AddSurface(&grid);
    auto paint = [&] {
        manager.ClearTouchComponent();
        manager.BeginTouchRegist(nullptr);
        manager.Draw(nullptr);
        manager.EndTouchRegist(nullptr);
    };
    // Press on the last region; every frame then moves the finger over it.
    int32_t last = grid.regions - 1;
    float x = static_cast<float>((last % 12) * 20 + 2), y = static_cast<float>((last / 12) * 20 + 2);
    paint();
    grid.OnReceiveTouchEvent(MotionEvent(MotionEvent::ACTION_DOWN, {0}, {x, y}, std::nullopt, true));
    manager.DoEvents();
    float step = 0;
    for (auto _ : state) {
        paint();
        step = step >= 15 ? 0 : step + 1;
        grid.OnReceiveTouchEvent(
            MotionEvent(MotionEvent::ACTION_MOVE, {0}, {x + step, y}, std::nullopt, true));
        manager.DoEvents();
    }
    benchmark::DoNotOptimize(grid.delivered);
    state.counters["events"] =
        benchmark::Counter(static_cast<double>(grid.delivered), benchmark::Counter::kIsRate);
    TouchOption::ResetPoolForTest();
}
BENCHMARK(BM_TouchFrame)->Arg(16)->Arg(128);

}  // namespace
