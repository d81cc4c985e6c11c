// Translation per drawn string, in English with a game text table of a few thousand rows: a text
// found in the game table, one found in the built-in table, one found nowhere (all three tables
// and the line-break attempt), a tabbed text translated field by field, and LT with arguments.
#include <benchmark/benchmark.h>

#include <string>

#include "localisation/Language.h"
#include "services/Config.h"

namespace {

using tfw::Language;
using tfw::String;

void Setup() {
    static bool done = false;
    if (done) return;
    done = true;
    tfw::Config::PRINT = false;
    tfw::Config::LANGUAGE = 1;
    Language::RowTable rows;
    for (int i = 0; i < 4000; ++i) {
        std::string n = std::to_string(i);
        rows.push_back(
            {String(("ゲームの文章" + n + "<br>です").c_str()), String(("Game text " + n).c_str())});
    }
    Language::SetTextTable(std::move(rows));
    Language::TranslateText("メッセージ", true);  // builds the built-in lookup table
}

void Translate(benchmark::State& state, const char* text, bool tabCheck) {
    Setup();
    const String source = text;
    for (auto _ : state)
        benchmark::DoNotOptimize(Language::TranslateText(source, tabCheck));
}

void BM_TranslateGameText(benchmark::State& state) {
    Translate(state, "ゲームの文章1234<br>です", true);
}
void BM_TranslateBuiltinText(benchmark::State& state) {
    Translate(state, "メッセージ", true);
}
void BM_TranslateNotFound(benchmark::State& state) {
    Translate(state, "どこにもない文章\nです", true);
}
void BM_TranslateTabbed(benchmark::State& state) {
    Translate(state, "はい\tいいえ\t戻る", true);
}
void BM_LT(benchmark::State& state) {
    Setup();
    const String text = "チケットが最大の<0>枚を超えてしまいます。";
    for (auto _ : state)
        benchmark::DoNotOptimize(Language::LT(text, int64_t{10}));
}

BENCHMARK(BM_TranslateGameText);
BENCHMARK(BM_TranslateBuiltinText);
BENCHMARK(BM_TranslateNotFound);
BENCHMARK(BM_TranslateTabbed);
BENCHMARK(BM_LT);

}  // namespace
