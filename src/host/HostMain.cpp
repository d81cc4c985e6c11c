/*
 * Turns a command line into one run of the engine and an exit status. RunHostMain parses the
 * arguments into HostOptions and hands them to RunHost, which turns exceptions into status 1.
 * Inside it, RunHostOrThrow opens the window, clock, audio and front ends, then runs frames until
 * the engine stops or the frame limit is reached. Bad options end with status 2 before any of that
 * is opened.
 */
#include "host/HostMain.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#include "host/AtomicFile.h"
#include "host/DataFolders.h"
#include "host/DesktopWindow.h"
#include "host/Engine.h"
#include "host/HostError.h"
#include "host/HostLog.h"
#include "host/InputScript.h"
#include "host/ScreenshotRecorder.h"

namespace host {

namespace {

// Accepts the text only when the number uses all of it: "12x" stops at the x and is refused, as
// are an empty text and a number too large for 64 bits. "-5" parses, but fails the range check
// when `lo` is 1.
int64_t ParseCount(const std::string& option, const std::string& value, int64_t lo, int64_t hi) {
    int64_t v = 0;
    auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
    if (ec != std::errc() || p != value.data() + value.size() || v < lo || v > hi) {
        throw HostError(option + " needs a whole number from " + std::to_string(lo) + " to " +
                        std::to_string(hi) + ", not '" + value + "'");
    }
    return v;
}

// Ctrl-C in a headless run ends it the way closing the window does.
std::atomic<bool> g_interrupted{false};
// A signal handler may do very little, so it only sets the flag; the next PollEvents turns it into
// an event.
extern "C" void OnInterrupt(int) {
    g_interrupted.store(true);
}

class SignalWatcher : public IFrontEnd {
  public:
    SignalWatcher() {
        // Cleared before the handlers are installed, so a signal left from an earlier run is
        // dropped but one arriving from here on is kept.
        g_interrupted.store(false);
        oldInt_ = std::signal(SIGINT, OnInterrupt);
        oldTerm_ = std::signal(SIGTERM, OnInterrupt);
    }
    ~SignalWatcher() override {
        // Puts back the handlers found at construction, so the process answers signals as before
        // once the run is over.
        std::signal(SIGINT, oldInt_);
        std::signal(SIGTERM, oldTerm_);
    }
    void PollEvents(int64_t, std::vector<HostEvent>& out) override {
        // Reading and clearing are one step, so a signal landing here is not lost; several signals
        // between two polls give one Close.
        if (g_interrupted.exchange(false)) out.push_back(HostEvent{.type = HostEventType::Close});
    }

  private:
    void (*oldInt_)(int) = SIG_DFL;
    void (*oldTerm_)(int) = SIG_DFL;
};

}  // namespace

// Reads the options from left to right, without the program name in `args`. A repeated option
// overwrites the earlier one, so "--scale 2 --scale 3" gives 3, and of the two clock options the
// last one counts. Throws HostError on the first argument it cannot accept, even after --help.
HostOptions ParseHostOptions(std::span<const std::string> args) {
    HostOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        std::optional<std::string> inlineValue;
        // Splits at the first '=' only, so "--script=a=b" is the option "--script" with the value
        // "a=b".
        if (auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            inlineValue = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
        }
        // Without an inline value this takes the next argument and moves `i` past it, so a branch
        // must call it just once.
        auto value = [&]() -> std::string {
            if (inlineValue) return *inlineValue;
            if (i + 1 >= args.size()) throw HostError(arg + " needs a value");
            return args[++i];
        };
        auto flag = [&] {
            if (inlineValue) throw HostError(arg + " takes no value");
        };
        if (arg == "--headless") {
            flag();
            o.headless = true;
        } else if (arg == "--frames") {
            o.frames = ParseCount(arg, value(), 1, INT64_MAX / 4);
        } else if (arg == "--screenshot-every") {
            o.screenshotEvery = ParseCount(arg, value(), 1, INT64_MAX / 4);
        } else if (arg == "--screenshot-at-exit") {
            flag();
            o.screenshotAtExit = true;
        } else if (arg == "--screenshot-dir") {
            o.screenshotDir = value();
            if (o.screenshotDir.empty()) throw HostError("--screenshot-dir needs a folder");
        } else if (arg == "--script") {
            o.script = value();
            if (o.script.empty()) throw HostError("--script needs a file");
        } else if (arg == "--scale") {
            o.scale = static_cast<int32_t>(ParseCount(arg, value(), 1, 8));
            // Tells an explicit "--scale 1" from no scale at all; only the latter lets the window
            // choose its own.
            o.scaleGiven = true;
        } else if (arg == "--size") {
            std::string v = value();
            auto x = v.find('x');
            if (x == std::string::npos) throw HostError("--size needs WIDTHxHEIGHT, not '" + v + "'");
            // "640x480" splits into "640" and "480". "640x" fails on its empty second half, and
            // "640x480x2" on "480x2", since ParseCount wants nothing but the number.
            o.width = static_cast<int32_t>(ParseCount(arg, v.substr(0, x), 1, kMaxScreenSide));
            o.height = static_cast<int32_t>(ParseCount(arg, v.substr(x + 1), 1, kMaxScreenSide));
        } else if (arg == "--data-dir") {
            o.dataDir = value();
            if (o.dataDir.empty()) throw HostError("--data-dir needs a folder");
        } else if (arg == "--virtual-clock") {
            flag();
            o.clock = ClockChoice::Virtual;
        } else if (arg == "--real-clock") {
            flag();
            o.clock = ClockChoice::Real;
        } else if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else {
            // Quotes args[i], not `arg`, so the message shows the argument as typed, with any
            // "=value" part.
            throw HostError("unknown option '" + args[i] + "'");
        }
    }
    return o;
}

// `programOptions` is appended as it stands, so it must bring its own indentation and line breaks.
std::string HostUsage(const std::string& program, const std::string& programOptions) {
    return "usage: " + program +
           " [options]\n"
           "  --headless             no window (also used when no display can be opened; a window\n"
           "                         larger than the display stops the program instead)\n"
           "  --frames N             stop after N frames\n"
           "  --screenshot-every N   write a PNG of the screen every N frames\n"
           "  --screenshot-at-exit   write a PNG of the last frame\n"
           "  --screenshot-dir D     folder of the PNGs (default: <data folder>/screenshots)\n"
           "  --script FILE          scripted input\n"
           "  --scale K              window scale, 1..8 (default: the largest that fits the\n"
           "                         display, at least 1)\n"
           "  --size WxH             screen size (default 480x560, each side at most 4096)\n"
           "  --data-dir D           data folder (default: $ARCADE_DATA_DIR, else\n"
           "                         $XDG_DATA_HOME/arcade or ~/.local/share/arcade)\n"
           "  --virtual-clock        repeatable frame times (default with --headless)\n"
           "  --real-clock           frames follow the system clock (default with a window)\n"
           "  --help                 this text\n" +
           programOptions;
}

// By default SIGXFSZ kills a process that writes past its file size limit. Ignored, the write
// fails with EFBIG instead, and the code that writes can report it.
void IgnoreFileSizeSignal() {
    std::signal(SIGXFSZ, SIG_IGN);
}

namespace {

int RunHostOrThrow(const HostOptions& o, ApplicationComponent& app) {
    std::filesystem::path root = DataFolders::ResolveRoot(o.dataDir);
    std::optional<InputScript> script;
    if (!o.script.empty()) script = InputScript::Load(o.script);

    std::unique_ptr<DesktopWindow> window;
    if (!o.headless) {
        std::string why;
        // Without --scale the window takes the largest scale that fits the display.
        window = DesktopWindow::Open(o.width, o.height, o.scaleGiven ? o.scale : DesktopWindow::kFitDisplay,
                                     "Arcade", &why);
        // Failing to open a window is not an error: `window` stays null, and the tests of it below
        // choose the headless setup.
        if (!window) WriteLog("arcade: no display could be opened (" + why + "); running headless instead");
        if (window && !o.scaleGiven && window->Scale() != o.scale) {
            const std::array<int32_t, 2> display = window->DisplaySize();
            WriteLog("arcade: the window is at scale " + std::to_string(window->Scale()) + " (" +
                     std::to_string(o.width * window->Scale()) + "x" +
                     std::to_string(o.height * window->Scale()) + "), the largest that fits the " +
                     std::to_string(display[0]) + "x" + std::to_string(display[1]) +
                     " display; --scale K chooses another");
        }
    }
    // Decided by the option, not by whether a window opened: a run that only fell back to headless
    // keeps the real clock unless --virtual-clock was given.
    bool virtualClock = o.clock == ClockChoice::Virtual || (o.clock == ClockChoice::Default && o.headless);

    EngineSettings settings;
    settings.width = o.width;
    settings.height = o.height;
    settings.clock = virtualClock ? CreateVirtualClock() : CreateRealClock();
    settings.dataRoot = root;
    if (window) {
        std::string why;
        settings.audio = CreateSdlAudioDevice(&why);
        if (!settings.audio) WriteLog("arcade: no audio device could be opened (" + why + "); playing silently");
    }
    Engine engine(std::move(settings));

    std::unique_ptr<SignalWatcher> signals;
    // Also covers the fallback, as it tests the window and not the option. With a window the
    // signal handlers are left untouched.
    if (!window) signals = std::make_unique<SignalWatcher>();
    std::unique_ptr<ScreenshotRecorder> shots;
    if (o.screenshotEvery > 0 || o.screenshotAtExit) {
        std::filesystem::path dir = o.screenshotDir.empty() ? DataFolders(root).Path(DataFolder::Screenshots)
                                                            : std::filesystem::path(o.screenshotDir);
        // A folder that cannot be made stops the run now, not after the frames before the first picture.
        MakeFolders(dir);
        if (::access(dir.c_str(), W_OK) != 0)
            throw HostError("cannot write to the screenshot folder " + dir.string() + ": " + std::strerror(errno));
        if (int n = RemoveStaleTemporariesIn(dir); n > 0)
            WriteLog("arcade: removed " + std::to_string(n) + " unfinished pictures from " + dir.string());
        shots = std::make_unique<ScreenshotRecorder>(dir, o.screenshotEvery, o.screenshotAtExit);
    }
    // Front ends are called in the order added, so the script's events come before the window's
    // and it is asked first for a dialog answer. The engine gets plain pointers, the objects stay
    // owned here, and the three after the script are null when not made.
    if (script) engine.AddFrontEnd(&*script);
    engine.AddFrontEnd(window.get());
    engine.AddFrontEnd(signals.get());
    engine.AddFrontEnd(shots.get());

    engine.Attach(app);
    while (engine.RunFrame()) {
        // Checked after the frame has run, so "--frames 1" still draws one frame. A limit of 0
        // means none, and only RunFrame ends the loop.
        if (o.frames > 0 && engine.FrameCount() >= o.frames) break;
    }
    engine.Shutdown();
    // Read after Shutdown, so the status is the one the application holds once the engine has
    // stopped.
    return app.ExitStatus();
}

}  // namespace

// Runs the application and returns its exit status, or 1 after logging the error.
int RunHost(const HostOptions& o, ApplicationComponent& app) {
    try {
        return RunHostOrThrow(o, app);
    } catch (const HostError& e) {
        WriteLog(std::string("arcade: ") + e.what());
        return 1;
    } catch (const std::exception& e) {
        WriteLog(std::string("arcade: stopped by an error: ") + e.what());
        return 1;
    }
}

int RunHostMain(int argc, char** argv, ApplicationComponent& app, const std::string& programOptions) {
    // Done first, so it holds for every file written during the run.
    IgnoreFileSizeSignal();
    std::string program = argc > 0 && argv[0] ? argv[0] : "arcade";
    // With argc 0 there is no program name to skip, and the range is empty.
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    HostOptions o;
    try {
        o = ParseHostOptions(args);
    } catch (const HostError& e) {
        std::fprintf(stderr, "%s: %s\n%s", program.c_str(), e.what(), HostUsage(program, programOptions).c_str());
        return 2;
    }
    if (o.help) {
        std::fputs(HostUsage(program, programOptions).c_str(), stdout);
        return 0;
    }
    return RunHost(o, app);
}

}  // namespace host
