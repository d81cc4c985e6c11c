#include "host/DesktopWindow.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "TestApp.h"
#include "host/HostError.h"
#include "host/InputScript.h"

namespace hosttest {
namespace {

// Runs only on the virtual display that tests/host/CMakeLists.txt starts for it.
bool OnTestDisplay() {
    const char* flag = std::getenv("ARCADE_WINDOW_TEST");
    return flag && std::string(flag) == "1";
}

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
    auto window = host::DesktopWindow::Open(64, 48, 2, "window test", &why);
    ASSERT_TRUE(window) << why;
    EXPECT_EQ(window->Scale(), 2);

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
        auto window = host::DesktopWindow::Open(480, 560, 4, "t", nullptr);
        // Only a display whose size the video system cannot tell lets it through.
        const std::array<int32_t, 2> display = window ? window->DisplaySize() : std::array<int32_t, 2>{0, 0};
        if (display[0] == 0) GTEST_SKIP() << "the display's size is not known";
        FAIL() << "a window larger than the display (" << display[0] << "x" << display[1] << ") was opened";
    } catch (const host::HostError& e) {
        EXPECT_NE(std::string(e.what()).find("1920x2240"), std::string::npos) << e.what();
    }
    // A window that fits opens. Under a heavily loaded machine the virtual display can miss one
    // connection: a refusal of the display (not of the size) is tried again.
    std::string why;
    std::unique_ptr<host::DesktopWindow> fits;
    for (int attempt = 0; attempt < 5 && !fits; ++attempt) {
        if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(200));
        fits = host::DesktopWindow::Open(480, 560, 1, "t", &why);
        if (!fits && why.find("no display server answers") == std::string::npos) break;
    }
    EXPECT_NE(fits, nullptr) << why;
}

TEST(DesktopWindow, OpenFailsCleanlyWithoutADisplay) {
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
