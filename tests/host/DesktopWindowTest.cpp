#include "host/DesktopWindow.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "TestApp.h"
#include "TestDisplay.h"
#include "host/HostError.h"
#include "host/InputScript.h"

namespace hosttest {
namespace {

// Every window pixel is the framebuffer pixel under it, `scale` times larger.
void ExpectShows(const host::RenderTarget& window, const host::RenderTarget& fb, int32_t scale) {
    ASSERT_EQ(window.Width(), fb.Width() * scale);
    ASSERT_EQ(window.Height(), fb.Height() * scale);
    int wrong = 0;
    for (int32_t y = 0; y < window.Height(); ++y) {
        for (int32_t x = 0; x < window.Width(); ++x) {
            host::Color32 w = window.At(x, y), f = fb.At(x / scale, y / scale);
            if (w.r != f.r || w.g != f.g || w.b != f.b) ++wrong;
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST(DesktopWindow, ShowsTheFramebufferScaled) {
    if (!OnTestDisplay()) GTEST_SKIP() << "needs the virtual display of the window test";
    std::string why;
    auto window = OpenOnTestDisplay(64, 48, 2, why);
    ASSERT_TRUE(window) << why;
    EXPECT_EQ(window->Scale(), 2);
    EXPECT_EQ(window->WindowSize(), (std::array<int32_t, 2>{128, 96}));

    TestApp app;
    host::EngineSettings s;
    s.width = 64;
    s.height = 48;
    host::Engine engine(std::move(s));
    auto script = host::InputScript::Parse("1 key down a\n1 down 0 20 30\n");
    engine.AddFrontEnd(&script);
    engine.AddFrontEnd(window.get());
    engine.Attach(app);
    ASSERT_TRUE(engine.RunFrame());
    // The picture has the key band, the touch square and the background: not one colour.
    EXPECT_NE(engine.Framebuffer().At(0, 0), engine.Framebuffer().At(20, 30));
    ExpectShows(window->ReadBack(), engine.Framebuffer(), 2);

    engine.SetResolution(40, 30, false);
    ASSERT_TRUE(engine.RunFrame());
    ExpectShows(window->ReadBack(), engine.Framebuffer(), 2);
    engine.Shutdown();
}

TEST(DesktopWindow, AWindowLargerThanTheDisplayIsRefusedWithTheSizes) {
    if (!OnTestDisplay()) GTEST_SKIP() << "needs the virtual display of the window test";
    // The test display is 1280x1024: 480x560 at scale 4 is 1920x2240.
    try {
        std::string why;
        auto window = OpenOnTestDisplay(480, 560, 4, why);
        ASSERT_TRUE(window) << why;
        // Only a display whose size the video system cannot tell lets it through.
        const std::array<int32_t, 2> display = window ? window->DisplaySize() : std::array<int32_t, 2>{0, 0};
        if (display[0] == 0) GTEST_SKIP() << "the display's size is not known";
        FAIL() << "a window larger than the display (" << display[0] << "x" << display[1] << ") was opened";
    } catch (const host::HostError& e) {
        EXPECT_NE(std::string(e.what()).find("1920x2240"), std::string::npos) << e.what();
    }
    // A window that fits opens.
    std::string why;
    EXPECT_NE(OpenOnTestDisplay(480, 560, 1, why), nullptr) << why;
}

TEST(DesktopWindow, WithoutAScaleTheWindowTakesTheLargestThatFitsTheDisplay) {
    if (!OnTestDisplay()) GTEST_SKIP() << "needs the virtual display of the window test";
    // On the 1280x1024 test display: the game's 480x560 screen fits at 1 only (1120 > 1024), a
    // small one takes the largest scale there is, and one that fits at no scale is refused.
    struct Case {
        int32_t width, height, scale;
    };
    for (const Case& c : {Case{480, 560, 1}, Case{640, 512, 2}, Case{100, 100, 8}, Case{427, 341, 2}}) {
        std::string why;
        auto window = OpenOnTestDisplay(c.width, c.height, host::DesktopWindow::kFitDisplay, why);
        ASSERT_TRUE(window) << why;
        EXPECT_EQ(window->Scale(), c.scale) << c.width << "x" << c.height;
        EXPECT_EQ(window->WindowSize(), (std::array<int32_t, 2>{c.width * c.scale, c.height * c.scale}));
    }
    std::string why;
    EXPECT_THROW(OpenOnTestDisplay(1300, 100, host::DesktopWindow::kFitDisplay, why), host::HostError);
}

// Outside the window test (where there is a display), so in the plain run of test_host.
TEST(DesktopWindowNoDisplay, OpenFailsCleanly) {
    if (OnTestDisplay()) GTEST_SKIP() << "a display is there";
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((display && *display) || (wayland && *wayland) || std::getenv("SDL_VIDEODRIVER")) {
        GTEST_SKIP() << "a display may be there";
    }
    std::string why;
    EXPECT_EQ(host::DesktopWindow::Open(64, 48, 2, "t", &why), nullptr);
    EXPECT_FALSE(why.empty());
}

TEST(DesktopWindow, ADisplayNoServerAnswersOnIsNoDisplay) {
    // SDL keeps allocations of its X libraries: run with the window test's leak suppressions.
    if (!OnTestDisplay()) GTEST_SKIP() << "runs in the window test";
    // Saved and put back: the variables are the process's.
    struct Saved {
        const char* name;
        std::optional<std::string> value;
    } saved[] = {{"DISPLAY", {}}, {"WAYLAND_DISPLAY", {}}, {"SDL_VIDEODRIVER", {}}};
    for (Saved& s : saved) {
        if (const char* v = std::getenv(s.name)) s.value = v;
        ::unsetenv(s.name);
    }
    ::setenv("DISPLAY", ":4093", 1);  // no server there
    std::string why;
    auto window = host::DesktopWindow::Open(64, 48, 2, "t", &why);
    for (const Saved& s : saved) {
        if (s.value) {
            ::setenv(s.name, s.value->c_str(), 1);
        } else {
            ::unsetenv(s.name);
        }
    }
    EXPECT_EQ(window, nullptr);
    EXPECT_FALSE(why.empty());
}

}  // namespace
}  // namespace hosttest
