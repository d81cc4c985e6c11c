// The boot of the content pack. BM_BootLoad: the whole boot load on one thread (the master-data
// archive with fourteen tables, four texts, the event table and their checks, the twelve
// resource packs and the preparation of the game classes); without a running application the
// UI-thread steps run inline. BM_BootToTitle: the game started on the headless engine, from its
// creation to the title screen's first drawn frame, as a player's start goes.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "core/AssetReader.h"
#include "core/Encrypter.h"
#include "core/RecordStore.h"
#include "core/Storage.h"
#include "gamedata/BaseGameData.h"
#include "gamedata/GameUtil.h"
#include "host/Engine.h"
#include "localisation/Language.h"
#include "resources/SoundPlayer.h"
#include "screen/ScreenForms.h"
#include "screen/Simulation.h"
#include "screen/TitleForm.h"
#include "services/Config.h"
#include "services/DisplayMetrics.h"
#include "services/TovraPlugin.h"
#include "shell/AppData.h"
#include "shell/BootLoader.h"
#include "shell/FormManager.h"
#include "shell/GameSeed.h"
#include "shell/Main.h"
#include "shell/MyConfig.h"
#include "store/UserData.h"

namespace {

void BM_BootLoad(benchmark::State& state) {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "arcade-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    tfw::Config::Create(&game::MyConfig::Overrides());
    tfw::Storage::SetDataPath(tfw::String((fs::path(pattern) / "data").string().c_str()));
    tfw::AssetReader::SetAssetFolder(ARCADE_ASSETS_DIR);
    {
        game::AppData* app = game::AppData::GetInstance();
        game::BootLoader loader;
        try {
            for (auto _ : state) {
                loader.Load(*app);
                benchmark::DoNotOptimize(app->resCom_.get());
            }
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
        }
        state.counters["steps"] = loader.LoadCnt();
    }
    game::UserData::DestroyInstance();
    game::AppData::ResetForTest();
    tfw::RecordStore::Reset();
    tfw::AssetReader::Reset();
    tfw::Storage::SetDataPath(nullptr);
    tfw::Encrypter::ResetKey();
    tfw::Config::ResetDefaults();
    fs::remove_all(pattern);
}
BENCHMARK(BM_BootLoad)->Unit(benchmark::kMillisecond);

// Every class-wide state of the game back at a first start's: the simulation's reset, and the
// seed, build data and language the boot sets.
void ResetGameStatics() {
    game::Simulation::ResetGameStatics();
    game::GameSeed::Reset();
    game::BaseGameData::buildGameData = nullptr;
    tfw::Language::ResetForTest();
}

void BM_BootToTitle(benchmark::State& state) {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "arcade-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    static const bool registered = [] {
        game::RegisterScreenForms();
        return true;
    }();
    (void)registered;
    int64_t frames = 0;
    for (auto _ : state) {
        // Each round is a first start: an empty data folder and the statics as a new process has them.
        state.PauseTiming();
        ResetGameStatics();
        fs::remove_all(fs::path(pattern) / "data");
        fs::remove_all(fs::path(pattern) / "engine");
        tfw::Config::Create(&game::MyConfig::Overrides());
        tfw::Storage::SetDataPath(tfw::String((fs::path(pattern) / "data").string().c_str()));
        tfw::AssetReader::SetAssetFolder(ARCADE_ASSETS_DIR);
        game::GameUtil::SetSeed(41);
        state.ResumeTiming();

        host::EngineSettings settings;
        settings.width = 240;
        settings.height = 280;
        settings.dataRoot = fs::path(pattern) / "engine";
        auto engine = std::make_unique<host::Engine>(std::move(settings));
        auto app = std::make_unique<game::Main>();
        engine->Attach(*app);
        bool up = false;
        for (int32_t i = 0; i < 3000 && !up; ++i) {
            if (!engine->RunFrame()) break;
            game::AppData* data = game::AppData::GetInstance();
            game::FormManager* forms = game::FormManager::GetInstance();
            up = data->frmTitle_ && forms->GetTopForm().get() == data->frmTitle_.get();
        }
        if (!up) {
            state.SkipWithError("the title did not come up");
            break;
        }
        engine->RunFrame();  // the title's first frame
        frames = engine->FrameCount();

        state.PauseTiming();
        engine->Shutdown();
        engine.reset();
        app.reset();
        tfw::SoundPlayer::Reset();
        tfw::TovraPlugin::ResetForTest();
        tfw::DisplayMetrics::Reset();
        game::UserData::DestroyInstance();
        state.ResumeTiming();
    }
    state.counters["frames"] = static_cast<double>(frames);
    ResetGameStatics();
    fs::remove_all(pattern);
}
BENCHMARK(BM_BootToTitle)->Unit(benchmark::kMillisecond);
// The first round alone: run by itself in a fresh process it is a whole first start, nothing
// decoded or learnt by a round before it.
BENCHMARK(BM_BootToTitle)->Name("BM_BootToTitle/first")->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
