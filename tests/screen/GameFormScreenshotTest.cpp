// A headless frame of the game screen: the map's floor (a green chip) on the week's sky under the
// black top bar, captured from the host's framebuffer and kept as a PNG beside the test's data.

#include <cstdlib>
#include <memory>

#include "GameFormFixture.h"
#include "SebWriter.h"
#include "draw/Graphics.h"
#include "host/ApplicationComponent.h"
#include "host/Engine.h"
#include "host/PngCodec.h"
#include "resources/ImageAtlasManager.h"
#include "services/DisplayMetrics.h"

namespace gameformtest {
namespace {

class ScreenApp : public host::ApplicationComponent {
public:
    explicit ScreenApp(GameForm& form) : form_(form) {}
    void OnGUI() override {
        if (AttachedEngine()->CurrentGuiEvent()->type != host::GuiEventType::Repaint) return;
        tfw::ui::Graphics::InitGUIGroup();
        try {
            g_.ResetRender();
            game::GraphicsScreen screen(g_);
            // The map layer's two passes drawn straight onto the screen, then the screen itself.
            form_.DynamicRender(screen);
            form_.StaticRender(screen);
            form_.DrawScreen(screen);
        } catch (...) {
            failure = std::current_exception();
        }
        tfw::ui::Graphics::EndGUIGroup();
    }
    std::exception_ptr failure;

private:
    GameForm& form_;
    tfw::ui::Graphics g_;
};

/// A map-chip pack whose sets 0 and 1 draw a 60 x 30 green diamond.
std::unique_ptr<tfw::ResourceManager> ChipPack() {
    auto pack = std::make_unique<tfw::ResourceManager>();
    auto image = tfw::Image::CreateImage(60, 30, tfw::Image::Format::ARGB32, tfw::Image::Filter::Default);
    std::vector<int32_t> pixels;
    for (int32_t y = 0; y < 30; ++y)
        for (int32_t x = 0; x < 60; ++x) {
            const int32_t dx = std::abs(x - 30), dy = std::abs(y - 15);
            pixels.push_back(dx + 2 * dy <= 30 ? static_cast<int32_t>(0xFF30A030u) : 0);
        }
    image->SetARGBPixels(0, 0, 60, 30, pixels, 0);
    pack->img.push_back(std::shared_ptr<tfw::Image>(std::move(image)));
    for (int32_t s = 0; s < 2; ++s) {
        std::vector<sebwriter::Key> keys;
        for (int32_t f = 0; f < 4; ++f) {
            sebwriter::Key k;
            k.frame = f;
            k.w = 60;
            k.h = 30;
            keys.push_back(k);
        }
        auto seb = std::make_unique<tfw::Seb>(tfw::ByteArray(sebwriter::Write({1, 4, {keys}})));
        seb->SetManager(pack.get());
        pack->seb.push_back(std::move(seb));
    }
    return pack;
}

using Fixture = GameFormFixture;

TEST_F(Fixture, AHeadlessFrameShowsTheMapUnderTheTopBar) {
    BindMap();
    auto chips = ChipPack();
    form_->packs_.mapChip = chips.get();
    form_->SetLayerMaker(nullptr);
    form_->Finish();  // no layer: the passes draw straight onto the screen
    form_->isActive_ = [] { return true; };
    game::Camera::pos.Set(150, 0, 0);

    tfw::DisplayMetrics::SetPixels(480, 560);
    host::Engine engine(host::EngineSettings{});
    ScreenApp app(*form_);
    engine.Attach(app);
    engine.RunFrame();
    if (app.failure) std::rethrow_exception(app.failure);
    const auto& frame = engine.Framebuffer();
    host::WritePng(root_ / "gameform.png", frame);
    // Kept for looking at when asked for.
    if (const char* keep = std::getenv("ARCADE_SCREENSHOT_DIR")) host::WritePng(std::filesystem::path(keep) / "gameform.png", frame);
    const auto pixels = frame.Pixels();
    auto at = [&](int32_t x, int32_t y) { return pixels[static_cast<size_t>(y) * 480 + static_cast<size_t>(x)]; };
    const host::Color32 black{0, 0, 0, 255}, sky{68, 197, 233, 255};
    EXPECT_EQ(at(150, 12), black);  // the top bar
    EXPECT_EQ(at(2, 30), sky);      // the sky in the map's corner
    int32_t green = 0;
    for (size_t i = 0; i < pixels.size(); ++i)
        if (pixels[i].r == 0x30 && pixels[i].g == 0xA0 && pixels[i].b == 0x30) ++green;
    EXPECT_GT(green, 60 * 30);  // several floor chips
    engine.Shutdown();
    tfw::DisplayMetrics::Reset();
    tfw::ImageAtlasManager::GetInstance().Dispose();
    EXPECT_TRUE(std::filesystem::exists(root_ / "gameform.png"));
}

}  // namespace
}  // namespace gameformtest
