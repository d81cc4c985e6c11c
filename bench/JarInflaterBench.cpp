// Resource archives: opening a 10 MiB archive of 1,000 entries, and reading its entries by name
// (through the density and language variants, as the game asks for them).
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "core/JarInflater.h"
#include "core/JarWriter.h"
#include "services/Config.h"

namespace {

constexpr int kEntries = 1000;
// Integer division rounds 10,485.76 down to 10,485 bytes, so the entries together hold 10,485,000
// bytes, slightly under 10 MiB.
constexpr size_t kEntrySize = 10 * 1024 * 1024 / kEntries;

std::string EntryName(int i) {
    return "images/sprite_" + std::to_string(i) + ".png";
}

const tfw::ByteArray& Archive() {
    // Built on the first call and then shared by all three benchmarks. Each calls Archive() before
    // its timed loop, so the cost of writing the archive is not measured.
    static const tfw::ByteArray archive = [] {
        // The fixed seed makes the same archive in every run. Random bytes leave a compressor
        // almost nothing to shorten.
        std::mt19937 random(3);
        std::vector<uint8_t> bytes(kEntrySize);
        tfw::JarWriter writer;
        for (int i = 0; i < kEntries; ++i) {
            for (auto& b : bytes)
                b = static_cast<uint8_t>(random());
            writer.Add(tfw::String(EntryName(i).c_str()), bytes);
        }
        return writer.ToByteArray();
    }();
    return archive;
}

void BM_OpenArchive(benchmark::State& state) {
    const tfw::ByteArray& archive = Archive();
    for (auto _ : state) {
        tfw::JarInflater jar(archive);
        // The archive object lives for one pass only, so its destruction is timed along with the
        // opening.
        benchmark::DoNotOptimize(jar);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * archive.Size());
    state.counters["entries"] = kEntries;
}
BENCHMARK(BM_OpenArchive)->Unit(benchmark::kMillisecond);

void BM_ReadEntries(benchmark::State& state) {
    tfw::Config::PRINT = false;
    tfw::JarInflater jar(Archive());
    // The names are made ahead of the loop, so building strings is not counted as reading.
    std::vector<tfw::String> names;
    for (int i = 0; i < kEntries; ++i)
        names.emplace_back(EntryName(i).c_str());
    size_t next = 0;
    int64_t bytes = 0;
    for (auto _ : state) {
        const tfw::ByteArray data = jar.GetData(names[next]);
        bytes += data.Size();
        benchmark::DoNotOptimize(data);
        // 7 shares no factor with 1,000, so every entry is read once before any repeats: 0, 7, ...
        // 994, then 1. Neighbouring entries are not read one after another.
        next = (next + 7) % names.size();
    }
    state.SetBytesProcessed(bytes);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_ReadEntries);

void BM_LookUpMissingEntry(benchmark::State& state) {
    tfw::Config::PRINT = false;
    tfw::JarInflater jar(Archive());
    // EntryName only makes names of the form images/sprite_N.png, so this lookup misses on every
    // pass.
    const tfw::String missing = "images/none.png";
    for (auto _ : state)
        benchmark::DoNotOptimize(jar.Exist(missing));
}
BENCHMARK(BM_LookUpMissingEntry);

}  // namespace
