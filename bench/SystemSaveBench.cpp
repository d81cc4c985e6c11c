// Writing the system save: the image's byte form, the record file's checksum and scramble, and
// the atomic replace with its flush to disk.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "core/Encrypter.h"
#include "core/RecordStore.h"
#include "core/Storage.h"
#include "services/Config.h"
#include "shell/AppData.h"
#include "shell/MyConfig.h"

namespace {

void BM_SaveSystem(benchmark::State& state) {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "arcade-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    tfw::Config::Create(&game::MyConfig::Overrides());
    tfw::Storage::SetDataPath(tfw::String((fs::path(pattern) / "data").string().c_str()));
    tfw::Encrypter::SetEncryptionKey(game::MyConfig::RecordKey());
    tfw::RecordStore::Setup();
    {
        game::AppData app;
        app.InitSystemSaveData();
        // A full error log and carry-over blocks, as a long-played device holds them.
        (*app.sysSave_->strs)[game::AppData::SYSSAVES_ERROR] = tfw::String(std::u16string(1024, u'e'));
        for (auto& block : *app.sysSave_->bins)
            block = tfw::ByteArray::New(600);
        for (auto _ : state) {
            const game::SaveStatus status = app.SaveSystem();
            if (!status) state.SkipWithError(status.error.c_str());
        }
    }
    tfw::RecordStore::Reset();
    tfw::Storage::SetDataPath(nullptr);
    tfw::Encrypter::ResetKey();
    tfw::Config::ResetDefaults();
    fs::remove_all(pattern);
}
BENCHMARK(BM_SaveSystem)->Unit(benchmark::kMicrosecond);

}  // namespace
