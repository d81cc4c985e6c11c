#pragma once
// The window tests' virtual display (tests/host/run-under-xvfb.sh): whether a test runs on it,
// and a window opened there, waiting for a display that a loaded machine keeps busy.

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "host/DesktopWindow.h"

namespace hosttest {

/// The test runs on the virtual display that tests/host/CMakeLists.txt starts for it.
inline bool OnTestDisplay() {
    const char* flag = std::getenv("ARCADE_WINDOW_TEST");
    return flag && std::string(flag) == "1";
}

/// A window on the test display. A display that does not answer (a loaded machine can keep the
/// server from a connection) is asked again for up to a minute; any other failure is final.
/// Null, with the reason in `why`, when it never opened. Throws as DesktopWindow::Open does.
inline std::unique_ptr<host::DesktopWindow> OpenOnTestDisplay(int32_t width, int32_t height, int32_t scale,
                                                              std::string& why) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (;;) {
        std::unique_ptr<host::DesktopWindow> window =
            host::DesktopWindow::Open(width, height, scale, "window test", &why);
        if (window || why.find("no display server answers") == std::string::npos ||
            std::chrono::steady_clock::now() >= until)
            return window;
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
}

}  // namespace hosttest
