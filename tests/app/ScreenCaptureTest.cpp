// Screen capture on the headless host: the default and a given table give screenshots of the
// configured sizes (cut, padded, or of the view at the game's unit size), updates stay paused and
// full screen and proportions come back afterwards; a screenshot that never appears ends the
// capture on its error path instead of holding the game.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "app/FrameFixture.h"
#include "host/PngCodec.h"
#include "host/TempFolder.h"

using tfw::String;

namespace {

class ScreenCaptureTest : public apptest::FrameFixture {
protected:
    void StartScreen(int32_t width, int32_t height) {
        Start(width, height, folder.Path());
        app->view.SetLocation(0, 0);
        app->view.SetSize(width, height);
        // The screen is red, so padding shows.
        engine->AddRenderStage(0, [this] { engine->Framebuffer().Clear(host::Color32{200, 0, 0, 255}); });
        Run(12);
    }
    // Runs frames until the capture has ended; the number of frames it took. On the virtual clock
    // the capture's worker keeps the frames' time, so that number is the same in every run.
    int32_t RunCapture() {
        int32_t frames = 0;
        while (app->forms.IsCapturing() && frames < 5000) {
            EXPECT_TRUE(engine->RunFrame());
            ++frames;
        }
        EXPECT_FALSE(app->forms.IsCapturing()) << "the capture never ended";
        return frames;
    }
    host::RenderTarget Saved(const String& name) {
        std::filesystem::path file = folder.Path() / "screenshots" / name.ToUtf8();
        std::string bytes = hosttest::TempFolder::Read(file);
        return host::DecodePng(
            std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    }
    std::vector<std::string> Temporaries() const {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(folder.Path())) {
            if (e.path().filename().string().starts_with("temporary_screenshot"))
                out.push_back(e.path().string());
        }
        return out;
    }

    hosttest::TempFolder folder;
    std::vector<String> names;
    int32_t completed = 0;
    tfw::FormManagerBase::OnCaptureCompleted done = [this](const std::vector<String>& saved) {
        names = saved;
        ++completed;
    };
};

}  // namespace

TEST_F(ScreenCaptureTest, TheDefaultTableGivesTheStoreSizes) {
    StartScreen(270, 480);
    app->forms.Capture(&app->view, std::nullopt, done, false, true);
    EXPECT_TRUE(app->forms.IsCapturing());
    EXPECT_TRUE(app->forms.IsPause());
    EXPECT_TRUE(engine->FullScreen());
    Run(3);
    TheCanvas()->Fullscreen(false);  // the game cannot leave full screen meanwhile
    EXPECT_TRUE(engine->FullScreen());

    int32_t frames = RunCapture();
    EXPECT_GE(frames, 40) << frames;  // ten frames before each size step and before each shot
    EXPECT_EQ(completed, 1);
    ASSERT_EQ(names.size(), 2u);
    EXPECT_TRUE(names[0].EndsWith(u"_1242_2208_55inch.png")) << names[0];
    EXPECT_TRUE(names[1].EndsWith(u"_2048_2732_129inch.png")) << names[1];
    host::RenderTarget first = Saved(names[0]);
    EXPECT_EQ(first.Width(), 1242);
    EXPECT_EQ(first.Height(), 2208);
    EXPECT_EQ(first.At(621, 2200), (host::Color32{200, 0, 0, 255}));  // the proportions fit: no padding
    host::RenderTarget second = Saved(names[1]);
    EXPECT_EQ(second.Width(), 2048);
    EXPECT_EQ(second.Height(), 2732);

    EXPECT_FALSE(app->forms.IsPause());
    EXPECT_FALSE(engine->FullScreen());
    EXPECT_TRUE(std::isnan(TheCanvas()->GetAspectRatio()));
    EXPECT_TRUE(Temporaries().empty());
}

TEST_F(ScreenCaptureTest, AGivenTablePadsShortShotsAndCapturesTheViewAtUnitSize) {
    StartScreen(270, 450);
    app->forms.SetPause(true);  // paused before: stays paused after
    app->forms.Capture(&app->view, std::vector<String>{" 1242:2208 , _pad ", ",_unit", "100:50"}, done, false,
                       false);
    RunCapture();
    ASSERT_EQ(names.size(), 3u);
    EXPECT_TRUE(names[0].EndsWith(u"_pad.png"));
    EXPECT_TRUE(names[1].EndsWith(u"_unit.png"));
    EXPECT_TRUE(names[2].EndsWith(u".png") && !names[2].EndsWith(u"_unit.png"));

    // 450 rows where 480 are needed: black below the shot.
    host::RenderTarget padded = Saved(names[0]);
    EXPECT_EQ(padded.Width(), 1242);
    EXPECT_EQ(padded.Height(), 2208);
    EXPECT_EQ(padded.At(621, 1000), (host::Color32{200, 0, 0, 255}));
    EXPECT_EQ(padded.At(621, 2200), (host::Color32{0, 0, 0, 255}));
    // The view at 112.5 % is 240 x 400 units, less the bottom row.
    host::RenderTarget unit = Saved(names[1]);
    EXPECT_EQ(unit.Width(), 240);
    EXPECT_EQ(unit.Height(), 399);
    host::RenderTarget small = Saved(names[2]);
    EXPECT_EQ(small.Width(), 100);
    EXPECT_EQ(small.Height(), 50);
    EXPECT_TRUE(app->forms.IsPause());
}

TEST_F(ScreenCaptureTest, AScreenshotThatNeverAppearsEndsTheCaptureOnItsErrorPath) {
    StartScreen(240, 280);
    // The platform cannot write where the first shot goes.
    std::filesystem::create_directories(folder / "temporary_screenshot0.png" / "in-the-way");
    int64_t saved = tfw::FormManagerBase::captureFileTimeoutMillis_;
    tfw::FormManagerBase::captureFileTimeoutMillis_ = 200;
    app->forms.Capture(&app->view, std::nullopt, done, false, true);
    RunCapture();
    tfw::FormManagerBase::captureFileTimeoutMillis_ = saved;
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(Logged("toast: ")) << "the error is shown";
    EXPECT_TRUE(Logged("was not written"));
    EXPECT_FALSE(app->forms.IsPause());
    EXPECT_FALSE(engine->FullScreen());
    EXPECT_TRUE(std::isnan(TheCanvas()->GetAspectRatio()));
    // A bad table entry takes the same way out.
    app->forms.Capture(&app->view, std::vector<String>{"wide:tall,_x"}, done, false, false);
    RunCapture();
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(app->forms.IsPause());
}
