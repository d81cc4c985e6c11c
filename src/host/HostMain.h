#pragma once
// Starting the host from a program's main(): the command line, the front ends, the loop.
//
//   --headless             no window (also the fallback when no display can be opened; a
//                          window larger than the display stops the program instead)
//   --frames N             stop after N frames (the quit entry runs); default: until quit
//   --screenshot-every N   write a PNG of the framebuffer every N frames
//   --screenshot-at-exit   write a PNG of the last frame when the engine stops
//   --screenshot-dir D     folder of the PNGs (default: <data folder>/screenshots)
//   --script FILE          scripted input (InputScript.h), in the window too
//   --scale K              window pixels per screen pixel, 1..8 (default: the largest that fits
//                          the display; a given K that does not fit is refused)
//   --size WxH             screen size in pixels (default 480x560, each side at most 4096)
//   --data-dir D           the per-user data folder (else ARCADE_DATA_DIR, XDG, HOME)
//   --virtual-clock        frames advance by exactly one frame period: repeatable runs
//   --real-clock           frames follow the system clock at the target frame rate
//   --help
// The clock defaults to virtual with --headless and to real otherwise (also when the window
// falls back to headless). Options take their value as the next word or after "=".

#include <cstdint>
#include <span>
#include <string>

#include "host/ApplicationComponent.h"

namespace host {

enum class ClockChoice { Default, Virtual, Real };

struct HostOptions {
    bool headless = false;
    int64_t frames = 0;  // 0: until the application quits
    int64_t screenshotEvery = 0;
    bool screenshotAtExit = false;
    std::string screenshotDir;  // empty: <data folder>/screenshots
    std::string script;
    int32_t scale = 2;
    bool scaleGiven = false;  // --scale was given: a window that does not fit is refused
    int32_t width = 480;
    int32_t height = 560;
    std::string dataDir;
    ClockChoice clock = ClockChoice::Default;
    bool help = false;
};

/// Parses the arguments after the program name. Throws HostError for a bad command line.
HostOptions ParseHostOptions(std::span<const std::string> args);
/// Largest screen side: a frame of kMaxScreenSide² pixels and the engine's layers of it stay
/// under about 200 MB.
inline constexpr int32_t kMaxScreenSide = 4096;

/// The usage text; `programOptions` (lines of the program's own options) follows the host's.
std::string HostUsage(const std::string& program, const std::string& programOptions = {});

/// Runs the application until it quits; 0 on a normal end, 1 when the host failed.
int RunHost(const HostOptions& options, ApplicationComponent& app);
/// main() in one line: parses argv, prints usage or errors (exit code 2), runs the host.
/// `programOptions` is printed with the usage.
int RunHostMain(int argc, char** argv, ApplicationComponent& app, const std::string& programOptions = {});

/// A write past the file-size limit fails as a write error (EFBIG) instead of killing the
/// process with SIGXFSZ, so that it is reported and its temporary file removed.
void IgnoreFileSizeSignal();

}  // namespace host
