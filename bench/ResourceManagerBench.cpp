// Loading a resource pack of 200 images and 50 sprite sets: the images decoded at load (PNG)
// or kept for decoding on first use ("bin"), the sets read, packed and given their rectangles.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/JarWriter.h"
#include "host/PngCodec.h"
#include "host/RenderTarget.h"
#include "resources/ResourceManager.h"
#include "services/Config.h"

namespace {

constexpr int kImages = 200;
constexpr int kSets = 50;

std::vector<uint8_t> ImageFile(int i) {
    host::RenderTarget t(32, 32);
    t.Clear({static_cast<uint8_t>(i), 80, 160, 255});
    t.FillRect({4, 4, 12 + i % 16, 10}, {255, 255, 255, 128});
    return host::EncodePng(t);
}

// A version 1 set: 4 layers of 8 key records over 32 frames, a few of them extended.
std::vector<uint8_t> SetFile(int i) {
    std::vector<uint8_t> out;
    auto s16 = [&](int v) {
        out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
        out.push_back(static_cast<uint8_t>(v & 0xFF));
    };
    out.push_back(0xFF);
    s16(4);
    s16(32);
    for (int layer = 0; layer < 4; ++layer) {
        s16(8);
        for (int k = 0; k < 8; ++k) {
            s16(k * 4);                            // frame
            s16(i % kImages);                      // image
            s16(-16 + k * (layer == 3 ? 40 : 3));  // x: layer 3 leaves the byte range
            s16(-16 + layer * 4);                  // y
            out.push_back(layer == 2 ? 2 : 0);     // blend
            if (layer == 2) out.insert(out.end(), {0x80, 0xFF, 0xFF, 0xFF});
            s16(k * 4);  // u
            s16(0);      // v
            s16(16);     // w
            s16(16);     // h
            out.push_back(static_cast<uint8_t>(k & 1));
        }
    }
    return out;
}

tfw::ByteArray Pack(bool bin) {
    tfw::JarWriter writer;
    std::string imgList, sebList;
    std::vector<std::vector<uint8_t>> files;
    for (int i = 0; i < kImages; ++i) {
        std::string name = "img" + std::to_string(i) + ".png";
        imgList += name + (bin ? ",bin\n" : (i % 4 == 0 ? ",pt,160x120\n" : "\n"));
        writer.Add(tfw::String(name.c_str()), ImageFile(i));
    }
    for (int i = 0; i < kSets; ++i) {
        std::string name = "set" + std::to_string(i) + ".seb";
        sebList += name + (i % 5 == 0 ? ",u,c4\n" : "\n");
        writer.Add(tfw::String(name.c_str()), SetFile(i));
    }
    writer.Add("img.inf",
               std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(imgList.data()), imgList.size()));
    writer.Add("seb.inf",
               std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(sebList.data()), sebList.size()));
    return writer.ToByteArray();
}

void LoadPack(benchmark::State& state, bool bin) {
    tfw::Config::PRINT = false;
    const tfw::ByteArray pack = Pack(bin);
    for (auto _ : state) {
        tfw::ResourceManager rm;
        rm.Load(pack, 3);
        benchmark::DoNotOptimize(rm.seb[kSets - 1]->GetBoundingRect());
        state.PauseTiming();
        rm.Dispose();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * (kImages + kSets));
}

void BM_LoadPackDecodingImages(benchmark::State& state) {
    LoadPack(state, false);
}
BENCHMARK(BM_LoadPackDecodingImages)->Unit(benchmark::kMillisecond);

void BM_LoadPackKeepingImageBytes(benchmark::State& state) {
    LoadPack(state, true);
}
BENCHMARK(BM_LoadPackKeepingImageBytes)->Unit(benchmark::kMillisecond);

// One record lookup between key records, as drawing asks for every layer of every set each frame.
void BM_SpriteLookups(benchmark::State& state) {
    tfw::Config::PRINT = false;
    tfw::ResourceManager rm;
    rm.Load(Pack(true), 3);
    int32_t frame = 0;
    for (auto _ : state) {
        for (int i = 0; i < kSets; ++i)
            benchmark::DoNotOptimize(rm.seb[static_cast<size_t>(i)]->GetSpritesLocal(frame));
        frame = (frame + 1) % 32;
    }
    state.SetItemsProcessed(state.iterations() * kSets * 4);
}
BENCHMARK(BM_SpriteLookups);

}  // namespace
