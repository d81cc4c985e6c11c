// The language-pack conversion that every archive entry passes: an entry the pack does not know
// (name checks and lookups only, plus the copy of its few bytes), and a game text table of 4000 lines
// rewritten by a pack that translates every line.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/AssetReader.h"
#include "localisation/Language.h"
#include "localisation/LanguagePack.h"
#include "services/Config.h"

namespace {

using tfw::ByteArray;
using tfw::LanguagePack;
using tfw::String;

// Shared by the text table, the template and the pack. The three must cover the same line numbers
// for every line to find its translation.
constexpr int kLines = 4000;

void Write(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    // The stream is a temporary, so the file is flushed and closed at the end of this statement
    // and can be read straight afterwards.
    std::ofstream(path, std::ios::binary) << text;
}

const ByteArray& TextTable() {
    // Made on the first call and kept. Row i holds the Japanese text, a tab and "Game text i", the
    // same English text that Setup puts into the template.
    static ByteArray table = [] {
        std::string text;
        for (int i = 0; i < kLines; ++i)
            text += "ゲームの文章" + std::to_string(i) + "\tGame text " + std::to_string(i) + "\n";
        return ByteArray::CopyOf(text);
    }();
    return table;
}

// Runs its body once per process, since both benchmarks call it and the settings and the loaded
// pack are global.
void Setup() {
    static bool done = false;
    if (done) return;
    done = true;
    tfw::Config::PRINT = false;
    tfw::Config::LANGUAGE = 1;
    // The same number as in the pack's @appli line below.
    tfw::Config::PID = 88;
    std::string folder = (std::filesystem::temp_directory_path() / "arcade-packbench-XXXXXX").string();
    // mkdtemp replaces the six X characters inside the string's own buffer, so folder holds the
    // real path from here on.
    if (!::mkdtemp(folder.data())) return;
    std::string tmpl, pack = "@language,de-DE\n@appli,88\n@scale,100\n";
    for (int i = 0; i < kLines; ++i) {
        const std::string n = std::to_string(i + 1);
        // Template and pack are joined by n, which counts from 1 while the text lines count from
        // 0. For i = 0 the template gets "1,text,0-1,Game text 0" and the pack "#1,Spieltext 0".
        tmpl += n + ",text," + std::to_string(i) + "-1,Game text " + std::to_string(i) + "\n";
        pack += "#" + n + ",Spieltext " + std::to_string(i) + "\n";
    }
    Write(std::filesystem::path(folder) / "Data" / "language_pack_format.txt", "text,10,9\n");
    Write(std::filesystem::path(folder) / "Data" / "language_pack_template_en.txt", tmpl);
    // The order matters: both files must be on disk before the asset folder is set, and the folder
    // is set before Init and the pack load. The folder is deleted last, so the benchmarks run on
    // what was loaded here.
    tfw::AssetReader::SetAssetFolder(folder);
    tfw::Language::Init();
    LanguagePack::LoadLanguagePack(ByteArray::CopyOf(pack), nullptr);
    std::filesystem::remove_all(folder);
}

void BM_ConvertUnknownEntry(benchmark::State& state) {
    Setup();
    // The template names only "text", so the pack has no lines for this entry.
    const String name = "message.txt";
    const ByteArray bytes = ByteArray::CopyOf(std::string_view("メッセージ\tMessage\n"));
    for (auto _ : state)
        benchmark::DoNotOptimize(LanguagePack::ConvertLanguagePack(name, bytes));
}

void BM_ConvertTextTable(benchmark::State& state) {
    Setup();
    const String name = "text.txt";
    for (auto _ : state)
        benchmark::DoNotOptimize(LanguagePack::ConvertLanguagePack(name, TextTable()));
}

BENCHMARK(BM_ConvertUnknownEntry);
BENCHMARK(BM_ConvertTextTable);

}  // namespace
