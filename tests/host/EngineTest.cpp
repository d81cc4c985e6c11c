/*
 * Drives host::Engine one frame at a time on a virtual clock and checks the order, the timing and
 * the failure handling of the entries it calls on an application. A test builds an engine from
 * Small(), registers front ends, render stages or end hooks, attaches an application and then
 * calls RunFrame, which returns false once the run has ended. TestApp logs its entries with the
 * frame number in front, and Frame(n) returns the lines of frame n without that number, so order
 * can be checked by comparing lists. The log sink and the folder flush hook outlive an engine, so
 * a test that sets one takes it out again.
 */
#include "host/Engine.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "TempFolder.h"
#include "TestApp.h"
#include "host/AtomicFile.h"
#include "host/CameraSystem.h"
#include "host/HostError.h"
#include "host/HostLog.h"
#include "host/InputScript.h"
#include "host/PngCodec.h"

namespace hosttest {
namespace {

using Lines = std::vector<std::string>;

// The height of 80 matters to the touch checks, which mirror y: a press at row 20 becomes touch y
// 60.
host::EngineSettings Small() {
    host::EngineSettings s;
    s.width = 100;
    s.height = 80;
    return s;  // virtual clock, no data folder
}

// Both script lines name frame 2, so frame 1 shows the plain order and frame 2 the same order with
// input. Each input event gets a Layout pass of its own before it is delivered, and these pairs
// come before the stages; the closing Layout and Repaint come after them.
TEST(Engine, RunsTheEntriesInFrameOrder) {
    TestApp app;
    host::Engine engine(Small());
    auto script = host::InputScript::Parse("2 key down a\n2 down 0 10 20\n");
    engine.AddFrontEnd(&script);
    // The stages are added in falling order, so the log can show stage 1 first only if the engine
    // sorts by the number and not by the time of adding.
    engine.AddRenderStage(5, [&] { app.log.push_back(std::to_string(engine.FrameCount()) + " stage 5"); });
    engine.AddRenderStage(1, [&] { app.log.push_back(std::to_string(engine.FrameCount()) + " stage 1"); });
    engine.Attach(app);
    // Attach itself runs Awake while the frame count is still 0, hence frame 0.
    EXPECT_EQ(app.Frame(0), Lines{"Awake"});
    ASSERT_TRUE(engine.RunFrame());
    ASSERT_TRUE(engine.RunFrame());
    // FixedUpdate is in this list but not in that of frame 2: TestApp asks for a fixed step of 1
    // s, and frame 2 starts only 16666 µs after frame 1.
    EXPECT_EQ(app.Frame(1), (Lines{"Start", "FixedUpdate", "Update", "LateUpdate", "OnPreRender", "stage 1",
                                   "stage 5", "OnGUI Layout", "OnGUI Repaint"}));
    // Touch y is measured from the bottom (80 - 20); GUI positions from the top.
    EXPECT_EQ(app.Frame(2),
              (Lines{"Update", "pressed a", "touch 0 began 10,60", "LateUpdate", "OnPreRender",
                     "OnGUI Layout", "OnGUI KeyDown a", "OnGUI Layout", "OnGUI MouseDown 0@10,20", "stage 1",
                     "stage 5", "OnGUI Layout", "OnGUI Repaint"}));
    // A GUI event is current only while it is being delivered; between frames the pointer has to
    // be null again.
    EXPECT_EQ(engine.CurrentGuiEvent(), nullptr);
}

// Frame times must come from the frame index and not from adding up rounded steps. Frame 3 starts
// at 2 * 1000000 / 60 = 33333 µs, while twice the rounded 16666 would give 33332 and the error
// would grow with the run.
TEST(Engine, VirtualClockGivesExactFrameTimesAndFixedSteps) {
    TestApp app;  // sets a fixed step of 1 s in Start
    host::Engine engine(Small());
    engine.Attach(app);
    std::vector<int64_t> times, deltas;
    // 130 frames reach 129 / 60 = 2.15 s, far enough for the fixed steps at 0, 1 and 2 s and short
    // of a fourth.
    for (int i = 0; i < 130; ++i) {
        ASSERT_TRUE(engine.RunFrame());
        times.push_back(engine.TimeMicros());
        deltas.push_back(engine.DeltaTimeMicros());
    }
    EXPECT_EQ(times[0], 0);
    EXPECT_EQ(times[1], 16666);
    EXPECT_EQ(times[2], 33333);
    EXPECT_EQ(times[60], 1000000);  // frame 61: 60 frames at 60 fps are exactly one second
    EXPECT_EQ(times[120], 2000000);
    EXPECT_EQ(deltas[0], 0);
    EXPECT_EQ(deltas[1], 16666);
    // A delta is the difference of two truncated times, 33333 - 16666, so deltas vary by a
    // microsecond but still add up to the exact time.
    EXPECT_EQ(deltas[2], 16667);
    std::vector<int64_t> fixedFrames;
    for (const auto& l : app.log) {
        // stoll reads the leading frame number and stops at the space: "61 FixedUpdate" gives 61.
        if (l.find("FixedUpdate") != std::string::npos) fixedFrames.push_back(std::stoll(l));
    }
    // One step falls due at each full second, and a second is 60 frames: 1, 1 + 60, 1 + 120.
    EXPECT_EQ(fixedFrames, (std::vector<int64_t>{1, 61, 121}));
    EXPECT_EQ(engine.NowMicros(), engine.TimeMicros());  // nothing moves inside a frame
}

// A new rate must take the current frame as its starting point. Were the whole frame index divided
// by the new rate, the clock would jump: ten frames at 30 per second are 333333 µs, not 150000 +
// 33333.
TEST(Engine, NewTargetFrameRateCountsFromTheCurrentFrame) {
    TestApp app;
    host::Engine engine(Small());
    engine.Attach(app);
    for (int i = 0; i < 10; ++i)
        engine.RunFrame();
    // The tenth frame starts nine intervals after the first, at 150000 µs.
    int64_t t10 = engine.TimeMicros();  // 9 * 16666.67
    engine.SetTargetFrameRate(30);
    engine.RunFrame();
    EXPECT_EQ(engine.TimeMicros() - t10, 33333);
    engine.RunFrame();
    // Two intervals of the new rate, 2000000 / 30, truncated.
    EXPECT_EQ(engine.TimeMicros() - t10, 66666);
    engine.SetTargetFrameRate(0);  // back to the default
    // The getter answers with the rate in effect, not with the 0 that was passed in.
    EXPECT_EQ(engine.TargetFrameRate(), 60);
}

// Quit called inside an entry is a request: the frame in progress runs to its Repaint, then the
// quit entry follows under the same frame number.
TEST(Engine, QuitEndsAfterTheFrameAndRunsTheQuitEntryOnce) {
    struct Quitter : TestApp {
        void Update() override {
            TestApp::Update();
            // The base Update has already logged its line, so frame 3 looks like any other frame
            // up to the quit.
            if (AttachedEngine()->FrameCount() == 3) AttachedEngine()->Quit();
        }
    } app;
    host::Engine engine(Small());
    engine.Attach(app);
    int frames = 0;
    // RunFrame returns true for frames 1 and 2. Frame 3 is run in full but returns false, so the
    // loop counts 2 while FrameCount is 3.
    while (engine.RunFrame())
        ++frames;
    EXPECT_EQ(frames, 2);
    EXPECT_EQ(engine.FrameCount(), 3);
    // Neither another RunFrame nor the Shutdown after it may run the quit entry again; the count
    // at the end of the test covers both.
    EXPECT_FALSE(engine.RunFrame());
    engine.Shutdown();
    Lines f3 = app.Frame(3);
    ASSERT_FALSE(f3.empty());
    EXPECT_EQ(f3.back(), "Quit");
    EXPECT_EQ(f3[f3.size() - 2], "OnGUI Repaint");  // the frame was finished first
    EXPECT_EQ(std::count(app.log.begin(), app.log.end(), "3 Quit"), 1);
}

TEST(Engine, CloseRunsQuitBeforeTheFrameAndLifecycleEntriesOnlyOnChange) {
    TestApp app;
    host::Engine engine(Small());
    // Repeated states are part of the script on purpose: the second "pause on" of frame 2 changes
    // nothing and must give no entry. The key in frame 4 follows a close and must not cause a
    // frame to run.
    auto script = host::InputScript::Parse(
        "1 focus on\n"  // already focused: no entry
        "2 pause on\n2 pause on\n"
        "3 pause off\n3 focus off\n"
        "4 quit\n4 key down a\n");
    engine.AddFrontEnd(&script);
    engine.Attach(app);
    while (engine.RunFrame()) {
    }
    // The close is handled before frame 4 is counted, so the count stays at 3 and the quit entry
    // is logged under frame 3.
    EXPECT_EQ(engine.FrameCount(), 3);
    EXPECT_EQ(app.Frame(1).front(), "Start");
    EXPECT_EQ(app.Frame(2).front(), "Pause on");
    EXPECT_EQ(std::count(app.log.begin(), app.log.end(), "2 Pause on"), 1);
    // Frame 3 holds the lifecycle changes ahead of its own entries, and the quit entry of the
    // close at its end.
    Lines f3 = app.Frame(3);
    EXPECT_EQ(f3[0], "Pause off");
    EXPECT_EQ(f3[1], "Focus off");
    EXPECT_EQ(f3.back(), "Quit");                              // the close came at frame 4's start
    EXPECT_EQ(std::count(f3.begin(), f3.end(), "Update"), 1);  // frame 4 never ran
}

TEST(Engine, PauseAndFocusOfTheFirstFrameComeAfterTheStartEntry) {
    // The start entry says the application is visible and focused; a change in frame 1 must
    // follow it, or the start would undo it.
    TestApp app;
    host::Engine engine(Small());
    auto script = host::InputScript::Parse("1 pause on\n1 focus off\n");
    engine.AddFrontEnd(&script);
    engine.Attach(app);
    ASSERT_TRUE(engine.RunFrame());
    Lines f1 = app.Frame(1);
    // The comparison below takes the first four lines by iterator, which would run past the end of
    // a shorter list.
    ASSERT_GE(f1.size(), 4u);
    EXPECT_EQ(Lines(f1.begin(), f1.begin() + 4), (Lines{"Start", "Pause on", "Focus off", "FixedUpdate"}));
    engine.Shutdown();
}

TEST(Engine, AnEntryThatThrowsIsLoggedAndTheFrameGoesOn) {
    struct Thrower : TestApp {
        // The base Update is not called, so this entry leaves no line of its own in the log.
        void Update() override { throw std::runtime_error("boom"); }
    } app;
    std::vector<std::string> lines;
    // The sink keeps a reference to the local vector, so it has to be replaced before the vector
    // is gone.
    host::SetLogSink([&](std::string_view l) { lines.emplace_back(l); });
    host::Engine engine(Small());
    engine.Attach(app);
    EXPECT_TRUE(engine.RunFrame());
    host::SetLogSink({});
    EXPECT_EQ(lines, Lines{"host: exception in Update: boom"});
    Lines f1 = app.Frame(1);
    // The exception ends just the entry that threw it; the next entry of the same frame still
    // runs.
    EXPECT_NE(std::find(f1.begin(), f1.end(), "LateUpdate"), f1.end());
}

// The writes of a frame's entries flush each folder once, at the frame's end (the creation's
// at its end); a failed flush there is logged.
TEST(Engine, AFramesWritesFlushEachFolderOnceAtTheFramesEnd) {
    TempFolder dir;
    std::vector<std::string> flushed;
    std::error_code answer;
    // Stands in for the real flush and notes the folder, relative to the test's own, with the
    // frame count at that moment. "." is the test folder itself.
    host::SetFolderFlushForTest([&](const std::filesystem::path& folder) {
        flushed.push_back(folder.lexically_relative(dir.Path()).generic_string() + " after " +
                          std::to_string(host::Engine::Current()->FrameCount()));
        // The answer is read at each call, so assigning an error to it later makes the following
        // flushes fail.
        return answer;
    });
    struct Writer : TestApp {
        std::filesystem::path folder;
        int32_t n = 0;
        void Awake() override { host::WriteFileAtomically(folder / "awake", "a"); }
        // Both entries count with the same n: frame 1 writes u0 and l1, frame 2 writes u2 and l3.
        void Update() override { host::WriteFileAtomically(folder / ("u" + std::to_string(n++)), "u"); }
        void LateUpdate() override { host::WriteFileAtomically(folder / ("l" + std::to_string(n++)), "l"); }
    } app;
    app.folder = dir.Path();
    std::vector<std::string> lines;
    host::SetLogSink([&](std::string_view l) { lines.emplace_back(l); });
    host::Engine engine(Small());
    engine.Attach(app);
    ASSERT_TRUE(engine.RunFrame());
    // Three files are written up to here but there are two flushes: one for the file of Awake,
    // during Attach, and one for the two files of frame 1.
    EXPECT_EQ(flushed, (Lines{". after 0", ". after 1"}));
    answer = std::make_error_code(std::errc::io_error);
    ASSERT_TRUE(engine.RunFrame());
    host::SetLogSink({});
    // The hook uses locals and the current engine, so it is removed while both still exist.
    host::SetFolderFlushForTest({});
    ASSERT_EQ(lines.size(), 1u);
    // rfind with position 0 matches at the very start or not at all, so this is a prefix test; the
    // path that follows differs from run to run.
    EXPECT_EQ(lines[0].rfind("host: exception in the frame's end: cannot flush the folder of", 0), 0u) << lines[0];
    // The failed flush is reported but undoes nothing: the file LateUpdate wrote in frame 2 is in
    // place with its contents.
    EXPECT_EQ(TempFolder::Read(dir / "l3"), "l");
}

TEST(Engine, ResolutionAndOrientationChangesApplyAtTheNextFrame) {
    struct Sizes : host::IFrontEnd {
        std::vector<std::pair<int, int>> seen;
        // Records the reports of a new size; the starting 100x80 is not among those expected.
        void ScreenResized(int32_t w, int32_t h) override { seen.emplace_back(w, h); }
    } sizes;
    TestApp app;
    host::Engine engine(Small());
    engine.AddFrontEnd(&sizes);
    engine.Attach(app);
    engine.RunFrame();
    engine.SetResolution(200, 120, false);
    EXPECT_EQ(engine.ScreenWidth(), 100);  // not yet
    engine.RunFrame();
    EXPECT_EQ(engine.ScreenWidth(), 200);
    EXPECT_EQ(engine.Framebuffer().Height(), 120);
    // The request is again held until the next frame, where the sides are exchanged and the front
    // end hears of 120x200.
    engine.SetOrientation(host::ScreenOrientation::Portrait);  // 200x120 is landscape: swap
    engine.RunFrame();
    engine.SetOrientation(host::ScreenOrientation::AutoRotation);  // keeps the size
    engine.RunFrame();
    // Two entries for three requests: AutoRotation leaves the size as it is and so reports
    // nothing.
    EXPECT_EQ(sizes.seen, (std::vector<std::pair<int, int>>{{200, 120}, {120, 200}}));
    // A size of zero is refused at the call itself, not at the next frame.
    EXPECT_THROW(engine.SetResolution(0, 10, false), host::HostError);
}

TEST(Engine, RenderStagesCanBeRemoved) {
    TestApp app;
    host::Engine engine(Small());
    int runs = 0;
    // The returned id is the handle for taking the stage out again.
    int id = engine.AddRenderStage(0, [&] { ++runs; });
    engine.Attach(app);
    engine.RunFrame();
    engine.RemoveRenderStage(id);
    engine.RunFrame();
    // The stage ran in frame 1 and was gone before frame 2.
    EXPECT_EQ(runs, 1);
}

TEST(Engine, LogicOnlyFramesRunTheLogicAndTheRepaintPassButNoRenderStage) {
    TestApp app;
    host::Engine engine(Small());
    engine.AddRenderStage(0, [&] { app.log.push_back(std::to_string(engine.FrameCount()) + " stage"); });
    engine.Attach(app);
    engine.RunFrame();
    // Set between frames, so frame 2 is the one without stages; frames 1 and 3 are ordinary.
    engine.SetLogicOnly(true);
    ASSERT_TRUE(engine.LogicOnly());
    engine.RunFrame();
    engine.SetLogicOnly(false);
    engine.RunFrame();
    // The application is told of the repaint and ends its frame; only the stages are left out.
    EXPECT_EQ(app.Frame(2), (Lines{"Update", "LateUpdate", "OnPreRender", "OnGUI Layout", "OnGUI Repaint"}));
    // The stage is back in its place between OnPreRender and the Layout pass, so the mode leaves
    // nothing behind.
    EXPECT_EQ(app.Frame(3), (Lines{"Update", "LateUpdate", "OnPreRender", "stage", "OnGUI Layout", "OnGUI Repaint"}));
}

// The engine ends with its block, and the order is: camera components first, while
// Engine::Current() still answers, then the end hooks from the latest to the earliest, then the
// application is detached.
TEST(Engine, ItsEndReleasesCamerasThenRunsEndHooksLatestFirstAndDetachesTheApp) {
    struct Layer : host::CameraComponent {
        Lines* seen = nullptr;
        host::Engine* engine = nullptr;
        void OnDestroy() override {
            seen->push_back(host::Engine::Current() == engine ? "layer" : "layer too late");
        }
    };
    Lines seen;
    std::vector<std::string> lines;
    host::SetLogSink([&](std::string_view l) { lines.emplace_back(l); });
    // Declared outside the block so that it outlives the engine and can be asked afterwards
    // whether it was detached.
    TestApp app;
    {
        host::Engine engine(Small());
        engine.Attach(app);
        auto layer = std::make_shared<Layer>();
        layer->seen = &seen;
        layer->engine = &engine;
        engine.Cameras().Create(host::Camera{})->components.push_back(layer);
        host::AudioSource& source = engine.Audio().CreateSource();
        engine.AddEndHook([&] { seen.push_back("first"); });
        int32_t dropped = engine.AddEndHook([&] { seen.push_back("dropped"); });
        // Added before the hook that removes it, so in the latest-first order its turn would come
        // later; its removal happens while the hooks are being run.
        int32_t droppedByHook = engine.AddEndHook([&] { seen.push_back("dropped by a hook"); });
        // Sits between the other hooks to show that a throwing hook is logged and the earlier ones
        // still get their turn.
        engine.AddEndHook([&] { throw std::runtime_error("boom"); });
        engine.AddEndHook([&, droppedByHook] {
            // The engine and its sources are still there.
            seen.push_back(host::Engine::Current() == &engine && !source.IsPlaying() ? "last" : "too late");
            engine.RemoveEndHook(droppedByHook);
        });
        engine.RemoveEndHook(dropped);
        // An id that names no hook is ignored.
        engine.RemoveEndHook(9999);
        EXPECT_EQ(app.AttachedEngine(), &engine);
    }
    host::SetLogSink({});
    // The last hook runs and removes one, the throwing hook is logged, the two dropped ones are
    // absent, and the first hook ends the list.
    EXPECT_EQ(seen, (Lines{"layer", "last", "first"}));
    EXPECT_EQ(lines, Lines{"host: exception at the engine's end: boom"});
    EXPECT_EQ(host::Engine::Current(), nullptr);
    EXPECT_EQ(app.AttachedEngine(), nullptr);
}

TEST(Engine, TheWallClockIsRepeatableOnTheVirtualClock) {
    TestApp app;
    host::EngineSettings settings = Small();
    // The wall clock is this start value plus the virtual time, so it does not depend on the
    // machine's clock.
    settings.virtualEpochMillis = 1'000'000;
    host::Engine engine(std::move(settings));
    engine.Attach(app);
    engine.RunFrame();
    EXPECT_EQ(engine.WallClockMillis(), 1'000'000);
    for (int i = 0; i < 60; ++i)
        engine.RunFrame();
    EXPECT_EQ(engine.WallClockMillis(), 1'001'000);  // frame 61 starts one second after the first
    engine.Shutdown();
}

TEST(Engine, ScreenshotsAreWrittenOnceTheFrameIsDrawnAndPagesAreRecorded) {
    TempFolder folder;
    TestApp app;
    host::EngineSettings settings = Small();
    settings.dataRoot = folder.Path();
    host::Engine engine(std::move(settings));
    engine.Attach(app);
    engine.RunFrame();
    // This only files a request; the picture is taken when the next frame has been drawn.
    engine.CaptureScreenshot("shot.png");
    EXPECT_FALSE(std::filesystem::exists(folder / "shot.png"));  // not before the frame is drawn
    engine.RunFrame();
    // With a data root set, a relative name resolves beneath it.
    EXPECT_EQ(engine.ScreenshotPath("shot.png"), folder / "shot.png");
    std::string bytes = TempFolder::Read(folder / "shot.png");
    host::RenderTarget shot = host::DecodePng(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    EXPECT_EQ(shot.Width(), 100);
    // The top, a middle and the bottom row of 80 would show a picture written upside down or cut
    // short.
    for (int32_t y : {0, 40, 79})
        EXPECT_EQ(shot.At(5, y), engine.Framebuffer().At(5, y));  // the drawn frame
    // A file that cannot be written is logged and the frame goes on.
    Lines lines;
    host::SetLogSink([&](std::string_view l) { lines.emplace_back(l); });
    // A folder with something in it takes the name of the picture, so no file can be put there.
    std::filesystem::create_directories(folder / "taken" / "x");
    engine.CaptureScreenshot("taken");
    EXPECT_TRUE(engine.RunFrame());
    engine.OpenURL("https://a.example/?_lh=en");
    host::SetLogSink(nullptr);
    // One line for the screenshot that failed and one for the URL. Opening a URL here logs and
    // records it.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("host: screenshot not written"), std::string::npos);
    EXPECT_EQ(lines[1], "host: open URL https://a.example/?_lh=en");
    EXPECT_EQ(engine.OpenedURLs(), std::vector<std::string>{"https://a.example/?_lh=en"});
    engine.Shutdown();
}

}  // namespace
}  // namespace hosttest
