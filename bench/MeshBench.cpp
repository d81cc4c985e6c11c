// Mesh batching: a headless frame of 5,000 sprites batched through the GUI graphics' mesh
// managers, the same sprites drawn by an offscreen layer (engine meshes), and the batching alone
// (5,000 quads into builders, render order built, nothing drawn).
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <vector>

#include "draw/Graphics.h"
#include "draw/Material.h"
#include "draw/MeshManager.h"
#include "draw/Offscreen.h"
#include "draw/ShaderBuilder.h"
#include "host/Engine.h"
#include "host/Texture.h"
#include "resources/Image.h"
#include "services/DisplayMetrics.h"

namespace {

using tfw::ui::Graphics;

// Also the item count per pass in both benchmarks, so the reported rates are sprites per second.
constexpr int kSprites = 5000;

// Four images with a texture each, differing in the red value (0, 60, 120, 180). Several textures
// force the batching to keep several meshes.
std::vector<std::unique_ptr<tfw::Image>> MakeSprites() {
    std::vector<std::unique_ptr<tfw::Image>> images;
    for (int i = 0; i < 4; ++i) {
        auto texture = std::make_shared<host::Texture>(16, 16);
        for (host::Color32& t : texture->Texels())
            t = host::Color32{static_cast<uint8_t>(60 * i), 120, 200, 255};
        images.push_back(std::make_unique<tfw::Image>(texture));
        images.back()->SetAlphaType(tfw::Image::ALPHATYPE_OPAQUE);
    }
    return images;
}

void DrawSprites(Graphics& g, const std::vector<std::unique_ptr<tfw::Image>>& images) {
    for (int i = 0; i < kSprites; ++i) {
        // The image changes with every sprite, so neighbouring sprites never share a texture. The
        // positions keep each 16 x 16 sprite inside the 480 x 560 screen: x is at most 437 and y
        // at most 539.
        g.DrawImage(images[static_cast<size_t>(i) % images.size()].get(), static_cast<float>((i * 23) % 460),
                    static_cast<float>((i * 37) % 540));
    }
}

class SpriteApp : public host::ApplicationComponent {
public:
    void OnGUI() override {
        // OnGUI is called for other events too, and drawing on those would batch sprites outside
        // the repaint. With layer set the app draws nothing itself, as the offscreen layer draws
        // the same sprites.
        if (AttachedEngine()->CurrentGuiEvent()->type != host::GuiEventType::Repaint || layer) return;
        // The calls nest: the GUI group encloses the render, and the render encloses the sprites.
        // Each begin needs its matching end in the same repaint.
        Graphics::InitGUIGroup();
        g_.ResetRender();
        g_.BeginGLRender(false);
        DrawSprites(g_, images_);
        g_.EndGLRender(true);
        Graphics::EndGUIGroup();
    }
    bool layer = false;
    std::vector<std::unique_ptr<tfw::Image>> images_ = MakeSprites();

private:
    Graphics g_;
};

void BM_BatchedSpritesFrame(benchmark::State& state) {
    // The display size is global. It is set before the engine is made and put back by Reset at the
    // end, so the next benchmark does not inherit it.
    tfw::DisplayMetrics::SetPixels(480, 560);
    host::Engine engine(host::EngineSettings{});
    SpriteApp app;
    app.layer = state.range(0) != 0;
    engine.Attach(app);
    std::shared_ptr<tfw::graphics::Offscreen> layer;
    if (app.layer) {
        // The callbacks hold app by reference, so the layer must not draw after app is gone. The
        // size callback gives the layer the screen's 480 x 560, which keeps the two cases
        // comparable.
        layer = tfw::graphics::Offscreen::CreateOffscreen(
            [&](Graphics& g, tfw::graphics::Offscreen& l) {
                l.Clear(0, 0, 0, 0);
                DrawSprites(g, app.images_);
                return true;
            },
            nullptr,
            [](int32_t& w, int32_t& h, tfw::Image::Format& f, tfw::Image::Filter& filter) {
                w = 480, h = 560, f = tfw::Image::Format::ARGB32, filter = tfw::Image::Filter::Point;
            },
            0);
    }
    engine.RunFrame();  // materials, builders and arrays made once
    for (auto _ : state)
        engine.RunFrame();
    state.SetItemsProcessed(state.iterations() * kSprites);
    // Disposes of the offscreen layers while the engine and the app still exist.
    tfw::graphics::Offscreen::DisposeAll();
    tfw::DisplayMetrics::Reset();
}
BENCHMARK(BM_BatchedSpritesFrame)->Arg(0)->Arg(1)->ArgName("offscreen")->Unit(benchmark::kMillisecond);

// Measures the mesh manager on its own: the engine is created but RunFrame is never called.
void BM_BatchQuadsOnly(benchmark::State& state) {
    tfw::DisplayMetrics::SetPixels(480, 560);
    host::Engine engine(host::EngineSettings{});
    Graphics g;
    tfw::graphics::MeshManager manager(&g, nullptr, true);
    std::vector<std::unique_ptr<tfw::graphics::Material>> materials;
    tfw::graphics::ShaderBuilder builder;
    builder.useTexture = true;
    builder.alphaType = 0;
    const auto shader = builder.ToShader();
    for (int i = 0; i < 4; ++i) {
        materials.push_back(std::make_unique<tfw::graphics::Material>(shader, nullptr));
        // Asked for once ahead of the loop, so any work of the first call stays out of the timing.
        materials.back()->GetMaterial();
    }
    for (auto _ : state) {
        manager.BeginMesh();
        for (int i = 0; i < kSprites; ++i) {
            const float x = static_cast<float>((i * 23) % 460), y = static_cast<float>((i * 37) % 540);
            // Corners run around the square from (x, y), first along x. AddQuad then maps texture
            // coordinates 0 to 1 over it, the whole texture.
            const std::array<tfw::Vector3, 4> corners{tfw::Vector3{x, y, 0}, tfw::Vector3{x + 16, y, 0},
                                                      tfw::Vector3{x + 16, y + 16, 0},
                                                      tfw::Vector3{x, y + 16, 0}};
            // The builder is looked up again for each quad, with the four materials in turn, so
            // the cost of the lookup is part of the result.
            manager.GetMeshBuilder(materials[static_cast<size_t>(i) % materials.size()].get())
                ->AddQuad(corners, 0, 0, 1, 1);
        }
        manager.EndMesh();
        benchmark::DoNotOptimize(manager.LayerMeshesNum());
    }
    state.SetItemsProcessed(state.iterations() * kSprites);
    tfw::DisplayMetrics::Reset();
}
BENCHMARK(BM_BatchQuadsOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
