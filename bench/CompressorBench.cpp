// Huffman compress and expand in MB/s of uncompressed bytes, on text like the app line-up list
// (tab-separated UTF-8 lines) and on uniformly random bytes (the worst case: 8-bit codes).
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "core/Compressor.h"
#include "services/Config.h"

namespace {

// The fixed seed gives the same text in each run, which keeps timings comparable.
tfw::ByteArray LineUpText(size_t size) {
    std::mt19937 random(9);
    const char* words[] = {"arcade", "puzzle", "\t",  "ゲーム", "http://example.invalid/app/",
                           "1.2.0",  "\n",     "free"};
    std::string text;
    while (text.size() < size)
        text += words[random() % std::size(words)];
    // The loop adds whole words and may overshoot; this cuts to the exact size, possibly inside a
    // multi-byte character.
    text.resize(size);
    return tfw::ByteArray::CopyOf(text);
}

tfw::ByteArray RandomBytes(size_t size) {
    std::mt19937 random(10);
    std::vector<uint8_t> bytes(size);
    // The cast keeps the low 8 bits of each draw.
    for (auto& b : bytes)
        b = static_cast<uint8_t>(random());
    return tfw::ByteArray(std::move(bytes));
}

template <tfw::ByteArray (*Make)(size_t)>
void BM_Compress(benchmark::State& state) {
    tfw::Config::PRINT = false;
    // Built before the timed loop, so generating the input is not measured.
    const tfw::ByteArray input = Make(static_cast<size_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(tfw::Compressor::Compress(input));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * input.Size());
    // Compressed size over original size: 4096 bytes packed into 2048 give 0.5. This extra
    // Compress runs after the timing.
    state.counters["ratio"] = static_cast<double>(tfw::Compressor::Compress(input).Size()) / input.Size();
}

template <tfw::ByteArray (*Make)(size_t)>
void BM_Expand(benchmark::State& state) {
    tfw::Config::PRINT = false;
    const tfw::ByteArray input = Make(static_cast<size_t>(state.range(0)));
    const tfw::ByteArray stream = tfw::Compressor::Compress(input);
    for (auto _ : state)
        benchmark::DoNotOptimize(tfw::Compressor::Expand(stream));
    // Counts the expanded bytes, not the stream's, so the rate can be compared with BM_Compress.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * input.Size());
}

// The sizes are 4096 and 1048576 bytes; the small one shows the fixed cost per call more clearly.
BENCHMARK_TEMPLATE(BM_Compress, LineUpText)->Arg(4 << 10)->Arg(1 << 20);
BENCHMARK_TEMPLATE(BM_Expand, LineUpText)->Arg(4 << 10)->Arg(1 << 20);
BENCHMARK_TEMPLATE(BM_Compress, RandomBytes)->Arg(1 << 20);
BENCHMARK_TEMPLATE(BM_Expand, RandomBytes)->Arg(1 << 20);

}  // namespace
