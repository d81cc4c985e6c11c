// The whole boot load of the content pack on one thread: the master-data archive (fourteen
// tables, four texts, the event table and their checks), the twelve resource packs and the
// preparation of the game classes. Without a running application the UI-thread steps run inline.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "core/AssetReader.h"
#include "core/Encrypter.h"
#include "core/RecordStore.h"
#include "core/Storage.h"
#include "services/Config.h"
#include "shell/AppData.h"
#include "shell/BootLoader.h"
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

}  // namespace
