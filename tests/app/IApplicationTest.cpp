/*
 * Exercises the application object at two levels: first a bare object whose UI task queue the test
 * thread serves by hand, then an object attached to a host engine whose frames the test runs one
 * by one. Worker threads hand tasks to the UI thread and may wait for the answer, so the test
 * thread has to keep serving the queue while a worker is busy. In the engine tests the order is
 * engine, application, Attach, then RunFrame, and results are read from a call log, captured log
 * lines or the engine's own state. The current application, the configuration and the log sink are
 * process-wide, so tests that change them put them back.
 */
#include "app/IApplication.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "core/Config.h"
#include "core/Exception.h"
#include "core/JavaPlugin.h"
#include "host/HostLog.h"
#include "resources/Image.h"
#include "resources/ImageAtlas.h"

using tfw::IApplication;

namespace {

// Serves the queue on this thread until `done` holds.
template <class Done>
void Serve(IApplication& app, Done done) {
    // The deadline turns a worker that never finishes into a test failure instead of an endless
    // loop. ASSERT_LT leaves the function with a bare return, so this helper has to return void.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the worker never finished";
        // Queued tasks run here, on the calling thread. The short sleep after it gives the worker
        // time to queue its next task or to set its flag.
        app.ExecuteUIMethods();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// An application whose creation entry has run.
class CreatedApp : public IApplication {
public:
    // Sets the inherited flag directly, so these tests can get past the creation check without an
    // engine or a form manager.
    void MarkCreated() { created_ = true; }
    tfw::FormManagerBase* GetFormManager() override { return nullptr; }

protected:
    void OnUpdate() override {}
    void OnDraw() override {}
};

class IApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test framework runs SetUp and the test body on the same thread, so the thread
        // recorded here is the one that later serves the queue.
        app.RecordUiThread();
        app.MarkCreated();
    }
    CreatedApp app;
};

}  // namespace

TEST_F(IApplicationTest, UiThreadRunsInlineAndWorkersWaitForServing) {
    EXPECT_TRUE(app.CheckUiThread());
    // A waiting call made on the UI thread has to run its task at once. If it were queued, the
    // thread would wait for a task that only it could serve.
    EXPECT_EQ(std::any_cast<int>(app.RunOnUiThread([]() -> std::any { return 1; }, true)), 1);

    std::thread::id ranOn;
    std::any answer;
    std::atomic<bool> done{false};
    // The worker blocks inside RunOnUiThread until Serve has run the task. The plain variables
    // ranOn and answer are read only after done is set and the worker joined, which orders those
    // writes before the reads.
    std::thread worker([&] {
        EXPECT_FALSE(app.CheckUiThread());
        answer = app.RunOnUiThread(
            [&]() -> std::any {
                ranOn = std::this_thread::get_id();
                return 42;
            },
            true);
        done = true;
    });
    Serve(app, [&] { return done.load(); });
    worker.join();
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_EQ(std::any_cast<int>(answer), 42);
}

TEST(IApplicationLogTest, WarnsBeforeCreationAndLogsFailuresWhilePrinting) {
    std::vector<std::string> lines;
    host::SetLogSink([&](std::string_view line) { lines.emplace_back(line); });
    // PRINT is global, so its value is kept and restored at the end. The sink holds a reference to
    // the local list of lines and is therefore removed before that list goes.
    bool printing = tfw::Config::PRINT;
    tfw::Config::PRINT = true;
    {
        CreatedApp fresh;  // neither created nor with a UI thread yet
        EXPECT_FALSE(fresh.CheckUiThread());
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0],
                  "アプリケーションの初期化が完了していません。MyConfigでstatic変数の初期値に関数を指定してま"
                  "せんか？");
        fresh.RecordUiThread();
        fresh.MarkCreated();
        lines.clear();
        EXPECT_TRUE(fresh.CheckUiThread());
        EXPECT_TRUE(lines.empty());
        // With no one waiting, the exception does not leave the call, and the log line is its only
        // trace. The rfind from position 0 is a prefix test, so whatever follows the message in
        // that line is left open.
        fresh.RunOnUiThread([]() -> std::any { throw tfw::FormatException("bad"); }, false);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].rfind("RunOnUiThread:UIMethod:System.FormatException: bad", 0), 0u) << lines[0];
    }
    tfw::Config::PRINT = printing;
    host::SetLogSink(nullptr);
}

TEST_F(IApplicationTest, FailuresReachOnlyTheWaitingCaller) {
    // On the UI thread: raised when waiting, dropped otherwise.
    auto fail = []() -> std::any { throw std::runtime_error("task"); };
    EXPECT_THROW(app.RunOnUiThread(fail, true), std::runtime_error);
    EXPECT_FALSE(app.RunOnUiThread(fail, false).has_value());
    // ThreadStart selects the form for tasks without a result. It must drop a failure nobody waits
    // for just as the form returning std::any does.
    EXPECT_NO_THROW(
        app.RunOnUiThread(IApplication::ThreadStart([] { throw std::runtime_error("x"); }), false));

    // From a worker: the very exception object comes back.
    std::exception_ptr thrown, caught;
    std::atomic<bool> done{false};
    std::thread worker([&] {
        try {
            // The task keeps its own pointer to the exception before raising it, so the object
            // that arrives in the worker's catch block can be compared with it. Equal
            // exception_ptr values mean the same exception object, which is stricter than an equal
            // type or text.
            app.RunOnUiThread(IApplication::ThreadStart([&] {
                                  thrown = std::make_exception_ptr(std::runtime_error("worker task"));
                                  std::rethrow_exception(thrown);
                              }),
                              true);
        } catch (...) {
            caught = std::current_exception();
        }
        // Not waiting: null at once, and serving swallows the failure.
        EXPECT_FALSE(app.RunOnUiThread(fail, false).has_value());
        done = true;
    });
    Serve(app, [&] { return done.load(); });
    worker.join();
    // The worker sets done right after queueing its last task, so Serve may return without having
    // run it. This extra pass runs such a leftover, and its exception must not escape here.
    app.ExecuteUIMethods();
    ASSERT_TRUE(caught);
    EXPECT_EQ(caught, thrown);
}

TEST_F(IApplicationTest, TasksQueuedDuringServingRunInTheSameCall) {
    // These atomics fix the order across threads: the first task raises nestedInline, the second
    // thread sees that and queues its task, then sets secondQueued, and only then does the first
    // task return. The second task is thus certain to arrive while the queue is being served.
    std::atomic<bool> secondQueued{false}, secondRan{false};
    std::atomic<int> nestedInline{0};
    std::thread first([&] {
        app.RunOnUiThread(IApplication::ThreadStart([&] {
                              // On the UI thread a nested task runs inline.
                              app.RunOnUiThread(IApplication::ThreadStart([&] { ++nestedInline; }), true);
                              EXPECT_EQ(nestedInline, 1);
                              // The wait inside the task is bounded, so a second thread that never
                              // queues anything shows up as a failed check on secondQueued and not
                              // as a UI thread stuck in its own task.
                              auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
                              while (!secondQueued && std::chrono::steady_clock::now() < deadline) {
                                  std::this_thread::sleep_for(std::chrono::milliseconds(1));
                              }
                          }),
                          false);
    });
    // Joining before serving guarantees that the first task is in the queue. It cannot block,
    // because the task was queued without waiting for it.
    first.join();
    std::thread second([&] {
        // Queued while the first task runs.
        while (nestedInline == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        app.RunOnUiThread(IApplication::ThreadStart([&] { secondRan = true; }), false);
        secondQueued = true;
    });
    // This is the single serving call of the test. Serving only the tasks present on entry would
    // leave secondRan false.
    app.ExecuteUIMethods();
    second.join();
    EXPECT_TRUE(secondQueued);
    EXPECT_TRUE(secondRan);
}

TEST_F(IApplicationTest, CurrentAppServesTheDeviceBridge) {
    tfw::JavaPlugin::SetDeviceSideAvailable(false);
    // Making an application current also installs the dispatcher, and setting null removes it
    // again. The application is handed over as a plain pointer, so it is cleared below before the
    // fixture destroys the object.
    IApplication::SetCurrentApp(&app);
    EXPECT_EQ(IApplication::GetCurrentApp(), &app);
    EXPECT_TRUE(tfw::UiThreadDispatcher::IsInstalled());
    tfw::String zone;
    std::atomic<bool> done{false};
    std::thread worker([&] {
        zone = tfw::JavaPlugin::GetDefaultTimeZone();
        done = true;
    });
    // The time zone is asked for on a worker, so the queue is served until the answer is there.
    // With the device side switched off, the expected answer is the fixed zone checked below.
    Serve(app, [&] { return done.load(); });
    worker.join();
    EXPECT_EQ(zone, "Asia/Tokyo");
    IApplication::SetCurrentApp(nullptr);
    EXPECT_FALSE(tfw::UiThreadDispatcher::IsInstalled());
    tfw::JavaPlugin::SetDeviceSideAvailable(true);
    tfw::JavaPlugin::ResetForTest();
}

// ---------------------------------------------------------------------------------------------
// The application object in an engine: its entries, the update queue, waiting, termination,
// resolution and orientation.

#include "TestForms.h"
#include "app/Canvas.h"
#include "core/AssetReader.h"
#include "core/DisplayMetrics.h"
#include "core/JarWriter.h"
#include "core/Storage.h"
#include "host/Engine.h"
#include "localisation/Language.h"
#include "host/Clock.h"
#include "host/Preferences.h"
#include "services/AnalyticsTracker.h"
#include "services/TovraBase.h"
#include "services/TovraPlugin.h"
#include "support/LoopbackServer.h"

namespace {

using Lines = std::vector<std::string>;

class EngineApp : public IApplication {
public:
    // The log has to be declared before the manager and the form: members are built in declaration
    // order, and both take the log when they are constructed.
    apptest::CallLog log;
    apptest::TestManager fm{log};
    std::shared_ptr<apptest::TestForm> form = std::make_shared<apptest::TestForm>(log, "main");
    std::function<void()> onUpdate;
    int32_t draws = 0;

    tfw::FormManagerBase* GetFormManager() override { return &fm; }
    using IApplication::EngineOf;

protected:
    void OnCreate() override { fm.Push(form); }
    // The test's hook runs before the forms are executed, and still inside the update step, which
    // is what lets a test call RunOnUpdate from within the frame's logic. An empty hook is
    // skipped, since calling an empty std::function throws.
    void OnUpdate() override {
        if (onUpdate) onUpdate();
        fm.Execute();
    }
    void OnDraw() override {
        ++draws;
        fm.OnDraw();
    }
    const tfw::ConfigOverrides* GetConfig() const override { return &config_; }

private:
    tfw::ConfigOverrides config_{{"ENGINE_EDITOR", false}, {"PRINT", false}};
};

class EngineAppTest : public ::testing::Test {
protected:
    void TearDown() override { ResetGlobals(); }
    // Static and separate from TearDown so that tests building several engines in a loop can also
    // clear the global state between rounds.
    static void ResetGlobals() {
        tfw::Config::ResetDefaults();
        tfw::TovraPlugin::ResetForTest();
        tfw::Canvas::ResetForTest();
        tfw::DisplayMetrics::Reset();
        tfw::Storage::SetDataPath(tfw::String());
    }
    static std::unique_ptr<host::Engine> MakeEngine(int32_t w, int32_t h) {
        host::EngineSettings s;
        s.width = w;
        s.height = h;
        return std::make_unique<host::Engine>(std::move(s));
    }
};

TEST_F(EngineAppTest, UpdateTasksRunInTheFrameAndAFailureLeavesTheRestQueued) {
    auto engine = MakeEngine(240, 280);
    EngineApp app;
    engine->Attach(app);
    std::vector<int> ran;
    // Outside the frame's logic: queued for the next frame entry.
    EXPECT_FALSE(app.RunOnUpdate([&] { ran.push_back(1); }));
    EXPECT_FALSE(app.RunOnUpdate([&] { throw tfw::IOException("task"); }));
    EXPECT_FALSE(app.RunOnUpdate([&] { ran.push_back(3); }));
    bool inline_ = false;
    // RunOnUpdate returns true when it ran the task at once and false when it queued it. The hook
    // stores that answer, which is checked after the frame.
    app.onUpdate = [&] { inline_ = app.RunOnUpdate([&] { ran.push_back(0); }); };
    // The queue holds task 1, the failing task and task 3. The first call runs 1 and stops at the
    // exception, and the failing task is already taken out, so one task is pending and not two.
    // The next call goes straight to 3.
    EXPECT_THROW(app.ExecuteUpdateMethods(), tfw::IOException);
    EXPECT_EQ(ran, std::vector<int>{1});
    EXPECT_EQ(app.PendingUpdateMethods(), 1u);
    app.ExecuteUpdateMethods();
    EXPECT_EQ(ran, (std::vector<int>{1, 3}));
    ASSERT_TRUE(engine->RunFrame());
    EXPECT_TRUE(inline_);  // inside the update hook it runs at once
    EXPECT_EQ(ran, (std::vector<int>{1, 3, 0}));
}

TEST_F(EngineAppTest, AFailingUpdateTaskEndsTheProgramThroughTheErrorDialog) {
    auto engine = MakeEngine(240, 280);
    EngineApp app;
    std::vector<std::string> lines;
    host::SetLogSink([&](std::string_view l) { lines.emplace_back(l); });
    engine->Attach(app);
    app.RunOnUpdate([] { throw tfw::IOException("lost"); });
    int32_t frames = 0;
    // The limit of 20 keeps the test finite if the program never stops. Only frames that returned
    // true are counted, and fewer than 5 of them may pass before the end.
    while (engine->RunFrame() && frames < 20)
        ++frames;
    host::SetLogSink(nullptr);
    EXPECT_TRUE(engine->Stopped());
    EXPECT_TRUE(app.IsTermination());
    EXPECT_LT(frames, 5);
    bool dialog = false;
    for (const auto& l : lines)
        dialog |=
            l.starts_with("host: dialog 2 ") && l.find("System.IO.IOException: lost") != std::string::npos;
    EXPECT_TRUE(dialog);
}

TEST_F(EngineAppTest, TheLanguageListsStartUpErrorIsShownInTheSystemDialog) {
    // Overrides the configuration again because the base class switches PRINT off, while this test
    // needs it on.
    struct PrintingApp : EngineApp {
        const tfw::ConfigOverrides* GetConfig() const override { return &printing; }
        tfw::ConfigOverrides printing{{"ENGINE_EDITOR", false}, {"PRINT", true}};
    };
    // The process number in the folder name keeps test processes running at the same time out of
    // each other's files.
    const std::filesystem::path assets =
        std::filesystem::temp_directory_path() / ("arcade-app-language-" + std::to_string(::getpid()));
    std::filesystem::create_directories(assets / "Data");
    tfw::JarWriter dat;
    dat.Add("config.inf", tfw::ByteArray::CopyOf("[config]\nversion = x\n").Span());
    const tfw::ByteArray bytes = dat.ToByteArray();
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before anything reads it.
    std::ofstream(assets / "Data" / "language.dat", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.Span().data()), bytes.Size());
    tfw::AssetReader::SetAssetFolder(assets.string());
    tfw::Language::ResetForTest();  // the language list is built once: from these assets
    std::vector<std::string> lines;
    host::SetLogSink([&](std::string_view l) { lines.emplace_back(l); });
    {
        auto engine = MakeEngine(240, 280);
        PrintingApp app;
        engine->Attach(app);
        engine->Shutdown();
    }
    host::SetLogSink(nullptr);
    tfw::AssetReader::Reset();
    // Reset a second time so that later tests do not keep the list built from the folder that is
    // deleted next.
    tfw::Language::ResetForTest();
    std::filesystem::remove_all(assets);
    bool shown = false;
    for (const auto& l : lines)
        shown |= l.starts_with("host: dialog 2 \"error\": Failed to load language setting.");
    EXPECT_TRUE(shown) << testing::PrintToString(lines);
}

TEST_F(EngineAppTest, WaitServesTheQueueAndHandsBackItsConditionsFailure) {
    auto engine = MakeEngine(240, 280);
    EngineApp app;
    engine->Attach(app);
    std::atomic<bool> served{false};
    std::thread worker([&] { app.RunOnUiThread([&] { served = true; }, true); });
    // The worker waits for its task, and nothing else serves the queue before the join, so the
    // condition can become true only if Wait itself runs queued tasks. In the call after the join
    // the condition never holds, and the last argument of 30 ends it with false.
    EXPECT_TRUE(app.Wait([&] { return served.load(); }, 1, 0));
    worker.join();
    EXPECT_FALSE(app.Wait([] { return false; }, 1, 30));
    EXPECT_THROW(app.Wait(
                     [&]() -> bool {
                         EXPECT_FALSE(app.IsWaiting());  // set only once the condition said no
                         throw tfw::FormatException("condition");
                     },
                     1, 0),
                 tfw::FormatException);
    // The exception left Wait early, so this checks that the waiting flag was not left set behind
    // it.
    EXPECT_FALSE(app.IsWaiting());
}

TEST_F(EngineAppTest, TerminateRunsOnce) {
    struct CountingBase : tfw::TovraBase {
        int finishes = 0;
        void Finish() override { ++finishes; }
    } base;
    // The instance is registered by address and lives on this test's stack, so it is unregistered
    // before the test returns.
    tfw::TovraBase::SetInstance(&base);
    auto engine = MakeEngine(240, 280);
    EngineApp app;
    engine->Attach(app);
    ASSERT_TRUE(engine->RunFrame());
    // Empties the log of everything start-up and the first frame wrote. The later Take then shows
    // only what Terminate caused: one event for the form, although Terminate was called twice.
    app.log.Take();
    app.Terminate();
    app.Terminate();
    EXPECT_EQ(base.finishes, 1);
    EXPECT_EQ(app.log.Take(), Lines{"Event 3 main"});
    // The next frame empties the stack and quits.
    EXPECT_FALSE(engine->RunFrame());
    EXPECT_EQ(app.fm.GetFormsNum(), 0);
    tfw::TovraBase::SetInstance(nullptr);
}

// A start error ends the program while the analytics sender waits on a slow collection host:
// the sender is stopped and joined before the application goes, whichever way the program ends.
TEST_F(EngineAppTest, AStartErrorEndsCleanlyWhileTheAnalyticsSenderWaits) {
    struct FailingStart : EngineApp {
        void OnCreate() override { throw tfw::IOException("no storage"); }
    };
    using tfw::AnalyticsTracker;
    testsupport::LoopbackServer server;
    ASSERT_TRUE(server.Start([](const testsupport::LoopbackServer::Request&) {
        return testsupport::LoopbackServer::Reply{200, {}, 30000};  // answers long after the end
    }));
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("arcade-app-analytics-" + std::to_string(::getpid()));
    // A stored hit in the form the tracker keeps in the preferences, addressed to the local
    // server. The same string is compared with the preferences at the end, so the cancelled send
    // must leave the entry unchanged to the last character.
    const std::string stored = "1" + server.Base() + "/collect?&v=1&dp=%2Fa\t0\t5";
    struct Case {
        const char* what;
        bool quitEntry;  // the engine's quit entry runs; else only the application's end
    } cases[] = {{"the quit entry", true}, {"the application's end alone", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(dir);
        host::Preferences prefs(dir / "prefs.txt");
        prefs.SetString(AnalyticsTracker::kPrefsKey, stored);
        tfw::Language::SetPreferences(&prefs);
        AnalyticsTracker::ResetForTest();
        server.ClearRequests();
        // Swallows the log output of the start error. It is replaced by null only after the block
        // below, so lines written while the application and engine are destroyed are swallowed
        // too.
        host::SetLogSink([](std::string_view) {});
        {
            host::EngineSettings s;
            s.width = 240;
            s.height = 280;
            s.clock = host::CreateRealClock();  // the sender runs beside the frames
            host::Engine engine(std::move(s));
            FailingStart app;
            engine.Attach(app);
            // The stored hit is on its way to the host when the program ends (the request asks
            // the UI thread for the time first).
            for (int i = 0; i < 10000 && server.Requests().empty(); ++i) {
                // The sender cannot finish its request until the UI thread has answered it, so the
                // queue is served while waiting. With 10000 rounds of at least 1 ms each, the wait
                // lasts ten seconds or more before the check below fails.
                app.ExecuteUIMethods();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            ASSERT_EQ(server.Requests().size(), 1u);
            EXPECT_TRUE(AnalyticsTracker::SenderRunning());
            for (int i = 0; i < 20 && engine.RunFrame(); ++i) {
            }
            EXPECT_TRUE(app.IsTermination());
            EXPECT_EQ(app.ExitStatus(), 1);
            // Without the quit entry, the sender has to be stopped by the end of this block alone,
            // where the application is destroyed first and the engine after it.
            if (c.quitEntry) {
                engine.Shutdown();
                EXPECT_FALSE(AnalyticsTracker::SenderRunning());
            }
        }
        host::SetLogSink(nullptr);
        EXPECT_FALSE(AnalyticsTracker::SenderRunning());
        // The cancelled hit is no failed send: it waits, as it was, for the next start.
        ASSERT_EQ(AnalyticsTracker::Queue().size(), 1u);
        EXPECT_EQ(AnalyticsTracker::Queue()[0].Retry, 0);
        EXPECT_EQ(prefs.GetString(AnalyticsTracker::kPrefsKey), stored);
        // The preferences object is local to this round of the loop, so the pointer to it is
        // withdrawn before it is destroyed.
        tfw::Language::SetPreferences(nullptr);
        AnalyticsTracker::ResetForTest();
        ResetGlobals();
    }
    std::filesystem::remove_all(dir);
}

TEST_F(EngineAppTest, HalfResolutionRatioMakesTheShorterSideAMultipleOf240) {
    struct Case {
        int32_t w, h;
        float ratio;
    };
    // The ratios fit half the shorter side rounded up to a multiple of 240 and capped at full
    // size. For 720 the half is 360, which goes up to 480, and 480/720 is 66.67 percent. For 1080
    // it is 540, then 720, again 66.67. For 200 the result would be 240, above the real side, so
    // the ratio stays 100.
    const Case cases[] = {{480, 800, 50}, {720, 1280, 66.666664f}, {1920, 1080, 66.666664f},
                          {320, 480, 75}, {240, 320, 100},         {200, 300, 100}};
    for (const Case& c : cases) {
        auto engine = MakeEngine(c.w, c.h);
        EngineApp app;
        engine->Attach(app);
        EXPECT_FLOAT_EQ(app.GetHalfResolutionScaleRatio(), c.ratio) << c.w << "x" << c.h;
        // The next round builds a new engine and application, so this one stops being the current
        // application before it goes out of scope.
        app.SetCurrentApp(nullptr);
        ResetGlobals();
    }
}

TEST_F(EngineAppTest, AResolutionChangeTakesEffectAndSkipsTenGuiPasses) {
    auto engine = MakeEngine(480, 560);
    EngineApp app;
    engine->Attach(app);
    ASSERT_TRUE(engine->RunFrame());
    int32_t drawsBefore = app.draws;
    // The request is only noted here: the ratio still reads 100 until the next frame. At 150
    // percent, 480x560 then becomes 720x840, a length of 48 scales to 72 and the camera's x lies
    // at half the new width, 360. GetWidth follows the new size, while GetWidth2 keeps 480.
    app.SetResolutionScaleRatio(150);
    app.SetResolutionScaleRatio(150);  // the pending ratio again: nothing more
    EXPECT_EQ(app.GetResolutionScaleRatio(), 100);
    ASSERT_TRUE(engine->RunFrame());  // the engine applies the size; the frame completes the change
    EXPECT_EQ(engine->ScreenWidth(), 720);
    EXPECT_EQ(engine->ScreenHeight(), 840);
    EXPECT_EQ(app.GetResolutionScaleRatio(), 150);
    EXPECT_EQ(tfw::TovraPlugin::ScaleByResolution(48), 72);
    EXPECT_EQ(app.GetWidth(), 720);
    EXPECT_EQ(app.GetWidth2(), 480);
    EXPECT_EQ(engine->MainCamera().x, 360);
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(engine->RunFrame());  // two GUI passes a frame: ten skipped with the change's
    EXPECT_EQ(app.draws, drawsBefore);
    ASSERT_TRUE(engine->RunFrame());
    EXPECT_EQ(app.draws, drawsBefore + 1);
}

TEST_F(EngineAppTest, OrientationCodesAndDegrees) {
    auto engine = MakeEngine(240, 320);
    EngineApp app;
    engine->Attach(app);
    struct Case {
        int32_t set;
        int32_t got;
        bool side;
        bool automatic;
    };
    // Codes 0 to 3 are taken as they are, and 90, 180 and 270 degrees map to 1, 2 and 3. Codes 1
    // and 3 count as sideways. Other values, such as 45, -1 or 4, read back as 0 and turn on
    // automatic rotation, so the code alone does not tell 0 from automatic.
    const Case cases[] = {{0, 0, false, false},  {1, 1, true, false},    {90, 1, true, false},
                          {2, 2, false, false},  {180, 2, false, false}, {3, 3, true, false},
                          {270, 3, true, false}, {45, 0, false, true},   {-1, 0, false, true},
                          {4, 0, false, true}};
    for (const Case& c : cases) {
        app.SetOrientation(c.set);
        EXPECT_EQ(app.GetOrientation(), c.got) << c.set;
        EXPECT_EQ(app.IsSide(), c.side) << c.set;
        EXPECT_EQ(engine->Orientation() == host::ScreenOrientation::AutoRotation, c.automatic) << c.set;
    }
    // The last case left the engine in automatic rotation, so arriving at Portrait shows that the
    // reset did something.
    app.ResetOrientation();
    EXPECT_EQ(engine->Orientation(), host::ScreenOrientation::Portrait);

    // Both results are bound as references on purpose, since a copy would hide the sharing. A
    // caller that needs the old viewport after another call has to copy it.
    const std::array<int32_t, 2>& first = app.GetViewport();
    EXPECT_EQ(first, (std::array<int32_t, 2>{240, 240}));
    app.SetViewport(240, 280);
    const std::array<int32_t, 2>& second = app.GetViewport();
    EXPECT_EQ(&first, &second);  // one shared array: the second call overwrote the first
    EXPECT_EQ(first[1], 280);
}

TEST_F(EngineAppTest, StartUpCompletesWithoutTheFrameworkPack) {
    auto engine = MakeEngine(240, 280);
    EngineApp app;
    engine->Attach(app);
    EXPECT_EQ(app.GetResource(), nullptr);
    EXPECT_EQ(app.fm.GetFormsNum(), 1);  // the creation hook ran
    EXPECT_FALSE(app.IsTermination());
    // Two null strings could also compare equal, so the next check that the value is not null is
    // what gives this comparison its meaning.
    EXPECT_EQ(IApplication::GetProperty("Platform"), IApplication::GetProperty("microedition.platform"));
    EXPECT_FALSE(IApplication::GetProperty("Platform").IsNull());
    ASSERT_TRUE(engine->RunFrame());
    EXPECT_TRUE(app.Visibe());
    EXPECT_EQ(engine->FixedDeltaTimeMicros(), 1'000'000);
    EXPECT_EQ(engine->SleepTimeout(), host::kSleepNever);
    EXPECT_EQ(app.GetTotalFrames(), 1);
}

TEST_F(EngineAppTest, AnAtlasGivesItsPixelsBackUnlessTheProgramIsTerminating) {
    using tfw::Image;
    auto engine = MakeEngine(240, 280);
    EngineApp app;
    engine->Attach(app);
    // The order of the two rounds matters: Terminate acts on the one application shared by both,
    // so the normal case has to come first.
    for (bool terminating : {false, true}) {
        if (terminating) app.Terminate();
        auto image = Image::CreateImage(8, 8, Image::Format::ARGB32, Image::Filter::Default);
        auto atlas = tfw::ImageAtlas::CreateImageAtlas(0, 64, 64, Image::Format::Default,
                                                       Image::Filter::Default);
        ASSERT_TRUE(atlas->ImageToAtlas(image.get())->IsValid());
        // Moving an image into the atlas takes away its own pixels, so GetImage returns null until
        // they come back. Dispose restores them in the first round and leaves the image without
        // them in the terminating one.
        ASSERT_EQ(image->GetImage(), nullptr);
        atlas->Dispose();
        EXPECT_EQ(image->GetImage() != nullptr, !terminating) << "terminating " << terminating;
    }
}

}  // namespace
