// Images: decoding a 512 x 512 PNG, and a headless frame that draws 2,000 atlas images (batched
// in a block, or one GUI texture draw each).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "draw/Graphics.h"
#include "host/ApplicationComponent.h"
#include "host/Engine.h"
#include "host/ImageCodec.h"
#include "resources/Image.h"
#include "resources/ImageAtlasManager.h"
#include "services/DisplayMetrics.h"

namespace {

// Gives the pixels varied colours and alpha. At (5, 3) the pixel is red 5, green 3, blue 5 ^ 3 =
// 6, alpha 250. Red and green wrap beyond 255, so x = 300 gives red 44; alpha stays within 192 to
// 255.
std::vector<uint8_t> MakePng(int32_t side) {
    host::RenderTarget t(side, side);
    for (int32_t y = 0; y < side; ++y)
        for (int32_t x = 0; x < side; ++x)
            t.FillRect({x, y, 1, 1},
                       host::Color32{uint8_t(x), uint8_t(y), uint8_t(x ^ y), uint8_t(255 - (x & 63))});
    return host::EncodePng(t, host::PngColorType::Rgba);
}

void BM_DecodePng512(benchmark::State& state) {
    const tfw::ByteArray png(MakePng(512));
    for (auto _ : state) {
        std::shared_ptr<host::Texture> texture =
            tfw::Image::DecodeByteArray(png, tfw::Image::Format::Default, tfw::Image::Filter::Default);
        benchmark::DoNotOptimize(texture.get());
    }
    state.SetItemsProcessed(state.iterations() * 512 * 512);  // items = pixels
    // Bytes are those of the encoded PNG, unlike the items above.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(png.Size()));
}
BENCHMARK(BM_DecodePng512)->Unit(benchmark::kMillisecond);

class AtlasScene : public host::ApplicationComponent {
public:
    // The scene borrows the images; the caller must keep them alive while frames run.
    AtlasScene(std::vector<tfw::Image*> images, bool batched)
        : images_(std::move(images)), batched_(batched) {}
    void OnGUI() override {
        // Drawing on other GUI events too would add to the 2,000 draws counted per frame.
        if (AttachedEngine()->CurrentGuiEvent()->type != host::GuiEventType::Repaint) return;
        tfw::ui::Graphics::InitGUIGroup();
        g_.ResetRender();
        if (batched_) g_.BeginGLRender(false);
        // x repeats after 20 images and y after 540, so later images overlap earlier ones. Image
        // 21 lands at (23, 147). The largest x is 437 and y 539, so a 16-pixel tile stays within
        // 480 x 560.
        for (int32_t i = 0; i < 2000; ++i)
            g_.DrawImage(images_[static_cast<size_t>(i) % images_.size()], static_cast<float>((i * 23) % 460),
                         static_cast<float>((i * 7) % 540));
        if (batched_) g_.EndGLRender(false);
        tfw::ui::Graphics::EndGUIGroup();
    }

private:
    std::vector<tfw::Image*> images_;
    bool batched_;
    tfw::ui::Graphics g_;
};

void BM_DrawAtlasImages2000(benchmark::State& state) {
    tfw::DisplayMetrics::SetPixels(480, 560);
    std::vector<std::unique_ptr<tfw::Image>> owned;
    std::vector<tfw::Image*> images;
    for (int32_t i = 0; i < 64; ++i) {
        owned.push_back(
            tfw::Image::CreateImage(16, 16, tfw::Image::Format::ARGB32, tfw::Image::Filter::Default));
        // Gives each tile its own opaque colour: tile 2 is 0xFF060A0E. Even 63 * 0x030507 fits in
        // 24 bits, so the alpha byte is untouched.
        owned.back()->Clear(static_cast<int32_t>(0xFF000000u | static_cast<uint32_t>(i * 0x030507)));
        owned.back()->SetName(tfw::String("tile"));
        images.push_back(owned.back().get());
    }
    tfw::ImageAtlasManager::GetInstance().ImageToAtlas(0, 1, 512, images, tfw::String());
    {
        host::Engine engine(host::EngineSettings{});
        AtlasScene scene(images, state.range(0) != 0);
        engine.Attach(scene);
        for (auto _ : state)
            engine.RunFrame();
        // Shut down while the scene still exists: declared after the engine, it is destroyed
        // first.
        engine.Shutdown();
    }
    state.SetItemsProcessed(state.iterations() * 2000);  // items = image draws
    // The benchmark function can be called several times in one process, so the shared atlas and
    // metrics are put back for the next call.
    tfw::ImageAtlasManager::GetInstance().Dispose();
    tfw::DisplayMetrics::Reset();
}
BENCHMARK(BM_DrawAtlasImages2000)->Arg(1)->Arg(0)->ArgName("batched")->Unit(benchmark::kMillisecond);

}  // namespace
