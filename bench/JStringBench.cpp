// Shift_JIS decoding through the flat table, and the table's ranges walked the long way for scale.
#include <benchmark/benchmark.h>

#include <vector>

#include "core/JString.h"

namespace {

// Kana, kanji and ASCII in roughly the mix of the game's texts.
std::vector<uint8_t> SampleText(size_t repeats) {
    // One piece is 14 bytes and mixes single-byte and two-byte codes, so the decoder has to switch
    // between the two forms. The argument 8 gives 112 bytes of text and 1024 gives 14,336.
    const uint8_t piece[] = {0x82, 0xA0, 0x93, 0xFA, 0x96, 0x7B, 0x41,
                             0x42, 0x83, 0x51, 0x81, 0x5B, 0xB1, 0x20};
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < repeats; ++i)
        bytes.insert(bytes.end(), std::begin(piece), std::end(piece));
    return bytes;
}

void BM_GetSJIS(benchmark::State& state) {
    const std::vector<uint8_t> bytes = SampleText(static_cast<size_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(tfw::JString::GetSJIS(bytes));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_GetSJIS)->Arg(8)->Arg(1024);

void BM_GetUnicodeFlat(benchmark::State& state) {
    // Steps through 0x8140 to 0xFC4B and wraps, 31,500 values in all, including gaps between valid
    // codes. The range walk below uses the same sequence, so the two times can be compared
    // directly.
    int32_t code = 0x8140;
    for (auto _ : state) {
        benchmark::DoNotOptimize(tfw::JString::GetUnicode(code));
        code = code == 0xFC4B ? 0x8140 : code + 1;
    }
}
BENCHMARK(BM_GetUnicodeFlat);

void BM_GetUnicodeRangeWalk(benchmark::State& state) {
    int32_t code = 0x8140;
    for (auto _ : state) {
        char16_t unit = 0;
        for (std::span<const uint16_t> range : tfw::JString::SJIS_UNICODE) {
            // Stopping here relies on the ranges being in ascending order of their first code. A
            // code that falls in a gap between ranges leaves unit at 0.
            if (range[0] > code) break;
            if (code <= range[1]) {
                // A range holds its first code, its last code (inclusive) and then the units,
                // hence the + 2: a code three past range[0] reads index 5.
                unit = range[code - range[0] + 2];
                break;
            }
        }
        benchmark::DoNotOptimize(unit);
        code = code == 0xFC4B ? 0x8140 : code + 1;
    }
}
BENCHMARK(BM_GetUnicodeRangeWalk);

}  // namespace
