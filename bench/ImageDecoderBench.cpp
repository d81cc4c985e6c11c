// The PNG decoders on the content pack's own images: every PNG entry of every resource pack
// decoded once per round into RGBA8, by the engine's decoder (stb_image for plain files, else
// libpng), by libpng's simplified reader alone (the reference) and, where they are installed,
// by libspng and stb_image alone. Before timing, each decoder's pixels are compared with
// libpng's; a decoder that differs on any file is reported and not timed.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/AssetReader.h"
#include "core/Encrypter.h"
#include "core/JarInflater.h"
#include "core/RecordStore.h"
#include "core/Storage.h"
#include "host/ImageCodec.h"
#include "host/PngCodec.h"
#include "services/Config.h"
#include "shell/AppData.h"
#include "shell/MyConfig.h"
#include "store/UserData.h"

#ifdef ARCADE_HAVE_SPNG
#include <spng.h>
#endif
#ifdef ARCADE_HAVE_STB
#include <stb_image.h>
#endif

namespace {

using Pixels = std::vector<uint8_t>;

// Every PNG of the content pack's resource records, as stored.
const std::vector<std::vector<uint8_t>>& PackPngs() {
    static const std::vector<std::vector<uint8_t>> pngs = [] {
        std::vector<std::vector<uint8_t>> out;
        namespace fs = std::filesystem;
        std::string folder = (fs::temp_directory_path() / "arcade-bench-XXXXXX").string();
        if (::mkdtemp(folder.data()) == nullptr) return out;
        tfw::Config::Create(&game::MyConfig::Overrides());
        tfw::Storage::SetDataPath(tfw::String(folder.c_str()));
        tfw::AssetReader::SetAssetFolder(ARCADE_ASSETS_DIR);
        game::AppData::GetInstance();  // the record storage over the packaged records, and its key
        for (int32_t record = 0; record < game::AppData::RSRES_END; ++record) {
            tfw::ByteArray pack;
            try {
                pack = tfw::RecordStore::ReadRecord(game::AppData::RS_RESOURCE, record);
            } catch (const std::exception&) {
                continue;
            }
            if (pack.IsNull()) continue;
            tfw::JarInflater jar(pack);
            for (const tfw::JarInflater::FileInfo& info : jar.GetFileInfos()) {
                tfw::ByteArray bytes = jar.ReadEntry(info);
                if (bytes.IsNull() || host::SniffImage(bytes.Span()) != host::ImageFileType::Png) continue;
                out.emplace_back(bytes.Span().begin(), bytes.Span().end());
            }
        }
        game::UserData::DestroyInstance();
        game::AppData::ResetForTest();
        tfw::RecordStore::Reset();
        tfw::AssetReader::Reset();
        tfw::Encrypter::ResetKey();
        tfw::Storage::SetDataPath(nullptr);
        tfw::Config::ResetDefaults();
        fs::remove_all(folder);
        return out;
    }();
    return pngs;
}

// The engine's decoder, as the boot calls it.
Pixels DecodeEngine(const std::vector<uint8_t>& png) {
    host::DecodedImage image = host::DecodeImage(png);
    Pixels out(image.pixels.size() * 4);
    std::memcpy(out.data(), image.pixels.data(), out.size());
    return out;
}

// libpng's simplified reader, the reference.
Pixels DecodeLibpng(const std::vector<uint8_t>& png) {
    host::RenderTarget image = host::DecodePng(png);
    Pixels out(image.Pixels().size() * 4);
    std::memcpy(out.data(), image.Pixels().data(), out.size());
    return out;
}

#ifdef ARCADE_HAVE_SPNG
Pixels DecodeSpng(const std::vector<uint8_t>& png) {
    Pixels out;
    spng_ctx* ctx = spng_ctx_new(0);
    if (ctx == nullptr) return out;
    size_t size = 0;
    if (spng_set_png_buffer(ctx, png.data(), png.size()) == 0 &&
        spng_decoded_image_size(ctx, SPNG_FMT_RGBA8, &size) == 0) {
        out.resize(size);
        if (spng_decode_image(ctx, out.data(), size, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS) != 0) out.clear();
    }
    spng_ctx_free(ctx);
    return out;
}
#endif

#ifdef ARCADE_HAVE_STB
Pixels DecodeStb(const std::vector<uint8_t>& png) {
    int w = 0, h = 0, n = 0;
    stbi_uc* data = stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &w, &h, &n, 4);
    if (data == nullptr) return {};
    Pixels out(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(data);
    return out;
}
#endif

template <Pixels (*Decode)(const std::vector<uint8_t>&)>
void BM_DecodePackPngs(benchmark::State& state) {
    const auto& pngs = PackPngs();
    if (pngs.empty()) {
        state.SkipWithError("no PNG in the content pack");
        return;
    }
    int64_t pixels = 0;
    for (size_t i = 0; i < pngs.size(); ++i) {
        Pixels mine = Decode(pngs[i]);
        if (mine != DecodeLibpng(pngs[i])) {
            state.SkipWithError(("pixels differ from libpng's on PNG #" + std::to_string(i)).c_str());
            return;
        }
        pixels += static_cast<int64_t>(mine.size() / 4);
    }
    for (auto _ : state) {
        for (const auto& png : pngs) benchmark::DoNotOptimize(Decode(png).data());
    }
    state.counters["files"] = static_cast<double>(pngs.size());
    state.SetItemsProcessed(state.iterations() * pixels);  // items = pixels
}
BENCHMARK_TEMPLATE(BM_DecodePackPngs, DecodeEngine)->Name("BM_DecodePackPngs/engine")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_DecodePackPngs, DecodeLibpng)->Name("BM_DecodePackPngs/libpng")->Unit(benchmark::kMillisecond);
#ifdef ARCADE_HAVE_SPNG
BENCHMARK_TEMPLATE(BM_DecodePackPngs, DecodeSpng)->Name("BM_DecodePackPngs/libspng")->Unit(benchmark::kMillisecond);
#endif
#ifdef ARCADE_HAVE_STB
BENCHMARK_TEMPLATE(BM_DecodePackPngs, DecodeStb)->Name("BM_DecodePackPngs/stb_image")->Unit(benchmark::kMillisecond);
#endif

}  // namespace
