// The canvas's latch, run before every update pass: 23 polled key groups with some keys held,
// the mouse, and the key word with its buffer.
#include <benchmark/benchmark.h>

#include "app/Canvas.h"
#include "host/Engine.h"
#include "host/KeyCode.h"

namespace {

class Held : public host::IFrontEnd {
public:
    void PollEvents(int64_t frame, std::vector<host::HostEvent>& out) override {
        if (frame != 1) return;
        for (int32_t k : {host::key::Up, int32_t{'a'}, host::key::Space})
            out.push_back(host::HostEvent{.type = host::HostEventType::KeyDown, .key = k});
    }
};

void BM_DecideKeyState(benchmark::State& state) {
    host::EngineSettings settings;
    host::Engine engine(std::move(settings));
    Held held;
    host::ApplicationComponent idle;
    engine.AddFrontEnd(&held);
    engine.Attach(idle);
    engine.RunFrame();
    tfw::Canvas* canvas = tfw::Canvas::GetInstance();
    for (auto _ : state) {
        canvas->DecideKeyState();
        benchmark::DoNotOptimize(canvas->CheckKeyRepeat(tfw::Canvas::KEY_UP));
    }
    engine.Shutdown();
    tfw::Canvas::ResetForTest();
}
BENCHMARK(BM_DecideKeyState);

}  // namespace
