// The cost of an empty frame of the form manager: one form that does nothing, its update passes
// and the paint pass with the surface that draws it. The frame budget is 50 ms.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/Canvas.h"
#include "app/FormManagerBase.h"
#include "app/SurfaceManagerBase.h"

namespace {

class View : public tfw::surface::SurfaceBase {
public:
    explicit View(tfw::FormManagerBase& fm) : fm_(fm) {}
    void Draw(tfw::ui::Graphics* g) override { fm_.Draw(g); }
    bool IsGameSurface() const override { return true; }
    void RotateClear() override {}
    void OnTouchEvent(tfw::surface::TouchEvent* /*e*/) override {}

private:
    tfw::FormManagerBase& fm_;
};

class Surfaces : public tfw::surface::SurfaceManagerBase {
public:
    void AdjustSurfaceLayout() override {}
};

void BM_EmptyFrame(benchmark::State& state) {
    tfw::FormManagerBase fm;
    Surfaces surfaces;
    View view(fm);
    surfaces.AddSurface(&view);
    tfw::Canvas::GetInstance()->SetSurfaceManager(&surfaces);
    fm.tagFps_ = 21;
    auto stack = static_cast<int32_t>(state.range(0));
    for (int32_t i = 0; i < stack; ++i)
        fm.Push(std::make_shared<tfw::FormBase>(i));
    for (auto _ : state) {
        fm.Execute();
        fm.OnDraw();
    }
    tfw::Canvas::ResetForTest();
}
BENCHMARK(BM_EmptyFrame)->Arg(1)->Arg(8);

}  // namespace
