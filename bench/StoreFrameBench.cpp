// One frame of a busy store drawn by the game screen through the software rasteriser at 480 x 560:
// the content pack's map (28 x 28) with 40 machines and 100 guests, both map layers queued,
// sorted and painted straight onto the screen (the still layer too, as when it is rendered
// again), then the top bar and the bottom bar. One engine frame per iteration.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "draw/Graphics.h"
#include "gamedata/GameTables.h"
#include "gamedata/MapchipData.h"
#include "host/ApplicationComponent.h"
#include "host/Engine.h"
#include "host/PngCodec.h"
#include "resources/ImageAtlasManager.h"
#include "screen/GameForm.h"
#include "screen/GameScreenComponent.h"
#include "screen/ScreenForms.h"
#include "screen/ScreenGraphics.h"
#include "services/DisplayMetrics.h"
#include "shell/AppDataSaveHarness.h"
#include "store/GameMachine.h"
#include "store/Human.h"
#include "store/HumanArrivals.h"
#include "world/Camera.h"
#include "world/Map.h"
#include "world/Mapchip.h"

namespace {

class ScreenApp : public host::ApplicationComponent {
public:
    explicit ScreenApp(game::GameForm& form) : form_(form) {}
    void OnGUI() override {
        if (AttachedEngine()->CurrentGuiEvent()->type != host::GuiEventType::Repaint) return;
        tfw::ui::Graphics::InitGUIGroup();
        g_.ResetRender();
        game::GraphicsScreen screen(g_);
        // The per-frame layer, then the still layer drawn for the camera at the origin and moved
        // under it as the layer's transform places it (depth sorts the two), then the screen.
        form_.DynamicRender(screen);
        g_.SetOrigin(-static_cast<int32_t>(game::Camera::pos.GetX()), static_cast<int32_t>(game::Camera::pos.GetY()));
        form_.StaticRender(screen);
        g_.SetOrigin(0, 0);
        form_.DrawScreen(screen);
        tfw::ui::Graphics::EndGUIGroup();
    }

private:
    game::GameForm& form_;
    tfw::ui::Graphics g_;
};

/// Free in-store floor cells, in map order.
std::vector<game::Map::Address> FloorCells(game::Map& map) {
    std::vector<game::Map::Address> cells;
    for (int32_t y = 0; y < map.Height(); ++y)
        for (int32_t x = 0; x < map.Width(); ++x) {
            const game::Mapchip* c = map.GetMapchip(x, y);
            const game::MapTileRow* row = c != nullptr ? c->GetMapchipData() : nullptr;
            if (row != nullptr && row->HasFlag(game::MapTileRow::FLAG_INSTORE) &&
                row->movableBlockType_ == game::MapTileRow::MOVABLEBLOCKTYPE_ROAD && c->GetGameMachine() == nullptr)
                cells.push_back({x, y});
        }
    return cells;
}

/// The busy store: up to 40 machines and 100 guests standing on the floor.
void FillBusyStore(game::AppDataSaveWorld& world, game::Map& map) {
    // Up to 40 machines on every other free floor cell, kinds taken in turn.
    std::vector<const game::MapFacilityRow*> kinds;
    for (const auto& f : world.tables.facilities)
        if (f.type_ == game::MapFacilityRow::TYPE_TENANT) kinds.push_back(&f);
    size_t k = 0;
    for (const auto& cell : FloorCells(map)) {
        if (game::GameMachine::Count() >= 40 || kinds.empty()) break;
        if ((cell[0] + cell[1]) % 2 != 0) continue;
        try {
            world.BuildMachine(map, cell[0], cell[1], *kinds[k++ % kinds.size()], 0);
        } catch (const std::exception&) {
            // A kind that does not fit there: the next cell.
        }
    }
    world.MachinesReplaced();
    // 100 guests standing on the floor.
    const auto floor = FloorCells(map);
    for (int32_t i = 0; i < 100 && !floor.empty(); ++i) {
        std::unique_ptr<game::Human> h = world.arrivals.AppearHuman(game::Human::CHARATYPE_GUEST, i, i % 6);
        if (!h) continue;
        game::HumanArrivals::SetInitPosData(floor[static_cast<size_t>(i * 7) % floor.size()], *h);
        h->direct_ = i % 4;
        world.people.AddHuman(std::move(h));
    }
}

/// The busy store on the game screen, drawn by `App` each frame; with `offscreen` the map goes
/// through the offscreen layer, as in play. `warm` frames first, then each iteration runs `change`
/// (with the form, the world and the iteration's number) and `frames` frames. The last frame is
/// kept as `shot` in ARCADE_SCREENSHOT_DIR when that is set.
template <class App, class Change>
void RunStoreFrames(benchmark::State& state, bool offscreen, int warm, const char* shot, Change change,
                    int frames = 1) {
    try {
        game::RegisterScreenForms();
        game::AppDataSaveHarness harness(ARCADE_ASSETS_DIR);
        game::AppDataSaveWorld& world = harness.world;
        game::Map& map = *world.CurrentMap();
        FillBusyStore(world, map);
        tfw::DisplayMetrics::SetPixels(480, 560);
        host::Engine engine(host::EngineSettings{});
        if (offscreen)
            game::GameForm::SetLayerMaker(
                [](game::GameForm& f) { return game::GameForm::MakeOffscreenLayer(f); });
        game::GameForm form;
        form.SetSurfaceSize(480, 560);
        form.Init();
        form.isActive_ = [] { return true; };
        App app(form);
        engine.Attach(app);
        for (int i = 0; i < warm; ++i)
            engine.RunFrame();
        int64_t n = 0;
        for (auto _ : state) {
            change(form, world, n++);
            for (int i = 0; i < frames; ++i)
                engine.RunFrame();
        }
        if constexpr (requires { app.RethrowFailure(); }) app.RethrowFailure();
        if (const char* keep = std::getenv("ARCADE_SCREENSHOT_DIR"))
            host::WritePng(std::filesystem::path(keep) / shot, engine.Framebuffer());
        state.counters["machines"] = game::GameMachine::Count();
        state.counters["people"] = world.people.HumanListCount();
        form.Finish();
        game::GameForm::SetLayerMaker(nullptr);
        engine.Shutdown();
        tfw::DisplayMetrics::Reset();
        tfw::ImageAtlasManager::GetInstance().Dispose();
    } catch (const std::exception& e) {
        game::GameForm::SetLayerMaker(nullptr);
        state.SkipWithError(e.what());
    }
}

void BM_BusyStoreFrame(benchmark::State& state) {
    RunStoreFrames<ScreenApp>(state, false, 1, "store-frame.png",
                              [](game::GameForm&, game::AppDataSaveWorld&, int64_t) {});
}
BENCHMARK(BM_BusyStoreFrame)->Unit(benchmark::kMillisecond);

/// The game screen as in play, after the still layer's first renders.
template <class Change>
void RunPlayFrames(benchmark::State& state, Change change, int frames = 1) {
    RunStoreFrames<game::GameScreenComponent>(state, true, 3, "store-play-frame.png", change, frames);
}

/// A steady frame: nothing on the map changed, so the still layer is only composited.
void BM_SteadyStoreFrame(benchmark::State& state) {
    RunPlayFrames(state, [](game::GameForm&, game::AppDataSaveWorld&, int64_t) {});
}
BENCHMARK(BM_SteadyStoreFrame)->Unit(benchmark::kMillisecond);

/// One machine changed and the three frames that bring it in (the repaint the change asks for
/// paints the still layer in the first; the second would paint it again were anything changed
/// since, and is steady like the third): with argument 0 the machine is removed or placed again
/// (in turn) on its cell, with 1 it is turned.
void BM_StoreFrameMachineChanged(benchmark::State& state) {
    const game::MapFacilityRow* kind = nullptr;
    std::array<int32_t, 2> at{};
    const bool turn = state.range(0) == 1;
    RunPlayFrames(
        state,
        [&](game::GameForm& form, game::AppDataSaveWorld& world, int64_t n) {
            if (kind == nullptr) {
                game::GameMachine& m = game::GameMachine::At(0);
                const game::Mapchip* cell = m.Mapchips().front();
                at = {cell->X(), cell->Y()};
                kind = &world.tables.Facility(m.baseGameDataId_);
            }
            game::Map& map = *world.CurrentMap();
            game::Mapchip& cell = *map.GetMapchip(at[0], at[1]);
            if (turn) {
                cell.mapchipFrame_ = (cell.mapchipFrame_ + 1) & 3;
            } else if (n % 2 == 0) {
                if (auto* m = dynamic_cast<game::GameMachine*>(cell.GetGameMachine()))
                    game::GameMachine::Remove(m, 0);
            } else {
                world.BuildMachine(map, at[0], at[1], *kind, 0);
            }
            world.MachinesReplaced();
            form.SetAllDraw();
        },
        3);
}
BENCHMARK(BM_StoreFrameMachineChanged)->ArgName("turned")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
