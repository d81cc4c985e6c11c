// Headless frames of the pad in each layout, drawn from a "system.dat" made here: every picture
// of the keypad images is a flat block of its own colour, so the frame shows where each one
// lands. The frames are written as PNGs (and kept in ARCADE_SCREENSHOT_DIR when it is set).
#include <gtest/gtest.h>

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>

#include "app/Canvas.h"
#include "app/SurfaceManagerBase.h"
#include "app/TouchOption.h"
#include "core/JarInflater.h"
#include "core/JarWriter.h"
#include "draw/Graphics.h"
#include "host/ApplicationComponent.h"
#include "host/Engine.h"
#include "host/PngCodec.h"
#include "host/RenderTarget.h"
#include "localisation/Language.h"
#include "screen/GamePad.h"
#include "screen/TouchEffect.h"
#include "services/DisplayMetrics.h"

namespace {

using game::GamePad;

host::Color32 ColourOf(int32_t row) {
    return host::Color32{static_cast<uint8_t>(40 + (row * 53) % 200), static_cast<uint8_t>(60 + (row * 97) % 180),
                         static_cast<uint8_t>(80 + (row * 31) % 160), 255};
}

// One image of the pad's set with each of its pictures filled in that picture's colour.
std::vector<uint8_t> PadImage(int32_t image, int32_t w, int32_t h) {
    host::RenderTarget t(w, h);
    for (int32_t row = 0; row < static_cast<int32_t>(GamePad::TEXTURES.size()); ++row) {
        const auto& tex = GamePad::TEXTURES[static_cast<size_t>(row)];
        if (tex[GamePad::T_IMG] != image) continue;
        // Backgrounds first, so later (smaller) pictures cut from them keep their own colour.
        for (int32_t y = tex[GamePad::T_V]; y < tex[GamePad::T_V] + tex[GamePad::T_H] && y < h; ++y)
            for (int32_t x = tex[GamePad::T_U]; x < tex[GamePad::T_U] + tex[GamePad::T_W] && x < w; ++x)
                t.Pixels()[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] = ColourOf(row);
    }
    return host::EncodePng(t);
}

class PadApp : public host::ApplicationComponent {
public:
    explicit PadApp(GamePad& pad) : pad_(pad) {}
    void OnGUI() override {
        if (AttachedEngine()->CurrentGuiEvent()->type != host::GuiEventType::Repaint) return;
        tfw::ui::Graphics::InitGUIGroup();
        try {
            g_.ResetRender();
            g_.SetColor(0, 0, 0);
            g_.FillRect(0, 0, 320, 400);
            surfaces_.ClearTouchComponent();
            surfaces_.BeginTouchRegist(&g_);
            g_.PushFont(9);  // the caller's font, which the pad must give back
            pad_.OnDraw(&g_);
            fontAfter = g_.GetFont().GetSize();
            g_.PopFont();
            surfaces_.EndTouchRegist(&g_);
        } catch (...) {
            failure = std::current_exception();
        }
        tfw::ui::Graphics::EndGUIGroup();
    }
    std::exception_ptr failure;
    int32_t fontAfter = 0;
    class Manager : public tfw::surface::SurfaceManagerBase {
    public:
        void AdjustSurfaceLayout() override {}
    } surfaces_;

private:
    GamePad& pad_;
    tfw::ui::Graphics g_;
};

class PadScreenshot : public ::testing::Test {
protected:
    void SetUp() override {
        tfw::JarWriter jar;
        auto a = PadImage(0, 512, 256), b = PadImage(1, 512, 256), c = PadImage(2, 128, 64);
        jar.Add(tfw::String("keypad01.png"), a);
        jar.Add(tfw::String("keypad02.png"), b);
        jar.Add(tfw::String("battery.png"), c);
        tfw::JarInflater in(jar.ToByteArray());
        GamePad::Load(in);
        pad = GamePad::GetInstance();
        pad->SetCanvas(&canvas);
        canvas.SetSoftLabel(tfw::String("menu"), tfw::String("back"), tfw::String(), tfw::String("info"));
        canvas.UpdateSoftLabel();
        pad->SetDevice({[] { return 50; }, [] { return false; }, [] { return (9 * 60 + 5) * 60000LL; }});
    }
    void TearDown() override {
        GamePad::ResetForTest();
        game::TouchEffectManager::GetInstance()->ResetForTest();
        tfw::surface::TouchOption::ResetPoolForTest();
    }
    // One frame of the pad in `mode` over a 320 by 400 screen whose top 240 rows are the view.
    host::RenderTarget Shot(int32_t mode, const std::string& name, int32_t plainView = 310) {
        pad->SetMode(mode);
        pad->SetScaleRatio(100);
        pad->SetLocation(0, 0);
        pad->SetSize(320, 400);
        if (mode == GamePad::MODE_OVERLAP) {
            pad->SetViewRect(0, 0, 320, 400);
        } else {
            pad->SetViewRect(40, 0, 240, mode == GamePad::MODE_FULL ? 240 : plainView);
        }
        tfw::DisplayMetrics::SetPixels(320, 400);
        host::Engine engine(host::EngineSettings{});
        PadApp app(*pad);
        app.surfaces_.AddSurface(pad);
        engine.Attach(app);
        engine.RunFrame();
        if (app.failure) std::rethrow_exception(app.failure);
        fontAfter = app.fontAfter;
        host::RenderTarget frame = engine.Framebuffer();
        host::WritePng(std::filesystem::path(::testing::TempDir()) / (name + ".png"), frame);
        if (const char* keep = std::getenv("ARCADE_SCREENSHOT_DIR"))
            host::WritePng(std::filesystem::path(keep) / (name + ".png"), frame);
        return frame;
    }
    static bool Near(host::Color32 a, host::Color32 b) {
        auto d = [](uint8_t x, uint8_t y) { return x > y ? x - y : y - x; };
        return d(a.r, b.r) <= 8 && d(a.g, b.g) <= 8 && d(a.b, b.b) <= 8;
    }
    tfw::Canvas canvas;
    GamePad* pad = nullptr;
    int32_t fontAfter = 0;
};

TEST_F(PadScreenshot, FullBand) {
    auto f = Shot(GamePad::MODE_FULL, "pad-full");
    // The band's background fills the 160 rows under the view; the soft keys sit on it.
    EXPECT_TRUE(Near(f.At(300, 320), ColourOf(GamePad::TEX_BG_SHOW)));
    EXPECT_TRUE(Near(f.At(10, 240 + 7 + 30), ColourOf(GamePad::TEX_BUTTON)));
    EXPECT_TRUE(Near(f.At(300, 100), host::Color32{0, 0, 0, 255}));  // the view is left alone
    EXPECT_EQ(fontAfter, 9) << "the pad draws in its own font and gives the caller's back";
    ASSERT_NE(pad->PadFont(), nullptr);
    EXPECT_EQ(pad->PadFont()->GetSize(), 14);
}

TEST_F(PadScreenshot, PlainBand) {
    auto f = Shot(GamePad::MODE_PLAIN, "pad-plain");
    EXPECT_TRUE(Near(f.At(300, 398), ColourOf(GamePad::TEX_BG_HIDE2_BOTTOM)));
    // The one middle key (label 3 only) sits on the band's centre.
    EXPECT_TRUE(Near(f.At(160, 310 + 7 + 30), ColourOf(GamePad::TEX_BUTTON)));
}

TEST_F(PadScreenshot, TheSiteKeysNoticeIsInThePlayersLanguageAndInsideTheBand) {
    canvas.SetSoftLabel(tfw::String("web"), tfw::String("back"), tfw::String(), tfw::String());
    canvas.UpdateSoftLabel();
    for (int32_t language : {0, 1}) {
        tfw::Language::SetPriorityLanguage(language);
        const int32_t row = language == 0 ? GamePad::TEX_COPYLIGHT : GamePad::TEX_COPYLIGHT_EN;
        // A band of 90 rows has room under the site key; one of 40 shows the notice on its bottom
        // row (under the key it would fall off the screen).
        auto tall = Shot(GamePad::MODE_PLAIN, "pad-notice-tall", 310);
        EXPECT_TRUE(Near(tall.At(15 + 26, 310 + 48 + 6), ColourOf(row))) << "language " << language;
        auto shortBand = Shot(GamePad::MODE_PLAIN, "pad-notice-short", 360);
        EXPECT_TRUE(Near(shortBand.At(15 + 26, 360 + 40 - 12 - 1 + 6), ColourOf(row)))
            << "language " << language;
    }
    tfw::Language::SetPriorityLanguage(-1);
}

TEST_F(PadScreenshot, OverlapCorners) {
    auto f = Shot(GamePad::MODE_OVERLAP, "pad-overlap");
    EXPECT_TRUE(Near(f.At(2, 400 - 44), ColourOf(GamePad::TEX_SOFT1_FRAME)));
    EXPECT_TRUE(Near(f.At(160, 200), host::Color32{0, 0, 0, 255}));  // no band
}

}  // namespace
