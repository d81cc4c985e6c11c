// The frame of the form manager: update passes, the number of updates, pause, the reserved save,
// the draw pass with the loading screen, and workers that change the forms.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "ResPack.h"
#include "TestForms.h"
#include "app/Canvas.h"
#include "app/IApplication.h"
#include "app/SurfaceManagerBase.h"
#include "core/AssetReader.h"
#include "core/Config.h"
#include "core/DisplayMetrics.h"
#include "core/Exception.h"
#include "core/JThread.h"
#include "core/Storage.h"
#include "draw/Graphics.h"
#include "host/Engine.h"
#include "host/HostLog.h"
#include "localisation/Language.h"
#include "services/TovraBase.h"
#include "services/TovraPlugin.h"

namespace apptest {
namespace {

using Lines = std::vector<std::string>;
using tfw::FormBase;

// An application whose UI thread is the test's, with the manager under test.
class FrameApp : public tfw::IApplication {
public:
    explicit FrameApp(tfw::FormManagerBase& fm) : fm_(fm) {
        RecordUiThread();
        created_ = true;
    }
    tfw::FormManagerBase* GetFormManager() override { return &fm_; }

protected:
    void OnUpdate() override {}
    void OnDraw() override {}

private:
    tfw::FormManagerBase& fm_;
};

// The game's view: draws the forms.
class View : public tfw::surface::SurfaceBase {
public:
    explicit View(tfw::FormManagerBase& fm) : fm_(fm) { SetSize(240, 280); }
    void Draw(tfw::ui::Graphics* g) override { fm_.Draw(g); }
    bool IsGameSurface() const override { return true; }
    void RotateClear() override {}
    void OnTouchEvent(tfw::surface::TouchEvent* /*e*/) override {}

private:
    tfw::FormManagerBase& fm_;
};

class Surfaces : public tfw::surface::SurfaceManagerBase {
public:
    void AdjustSurfaceLayout() override {}
};

// Runs frames (Execute, then the draw pass, serving the UI queue) until `done` holds.
template <class Done>
void RunFramesUntil(tfw::IApplication& app, tfw::FormManagerBase& fm, Done done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the frames never got there";
        app.ExecuteUIMethods();
        fm.Execute();
        fm.OnDraw();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

class FrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        tfw::Canvas::ResetForTest();
        tfw::Canvas::GetInstance()->SetSurfaceManager(&surfaces);
        surfaces.AddSurface(&view);
    }
    void TearDown() override {
        tfw::Canvas::ResetForTest();
        tfw::TovraPlugin::ResetForTest();
    }
    std::shared_ptr<TestForm> Form(const std::string& name) { return std::make_shared<TestForm>(log, name); }
    // One engine frame of the manager: the update, then the paint.
    void Frame() {
        fm.Execute();
        fm.OnDraw();
    }

    CallLog log;
    TestManager fm{log};
    Surfaces surfaces;
    View view{fm};
};

TEST_F(FrameTest, AFrameInitialisesUpdatesAndDrawsInOrder) {
    auto a = Form("a");
    fm.Push(a);
    Frame();
    EXPECT_EQ(log.Take(), (Lines{"Init a", "Update a", "Draw a"}));
    EXPECT_EQ(a->GetProcessMode(), FormBase::kRunning);  // ready for the next update
    fm.Execute();
    fm.Execute();  // no paint in between: already updated in this frame
    EXPECT_EQ(log.Take(), Lines{"Update a"});
    EXPECT_EQ(fm.updatedCalls, 3);
}

TEST_F(FrameTest, AnUnfinishedUpdateIsCalledAgainInTheSameFrameWithoutANewKeyLatch) {
    auto a = Form("a");
    a->updateFalseTimes = 2;
    fm.Push(a);
    fm.Execute();
    EXPECT_EQ(a->updates, 3);
    EXPECT_EQ(fm.preUpdates, 1);
}

TEST_F(FrameTest, FormsPushedOrPoppedInUpdateAreServedInTheSameFrame) {
    auto a = Form("a"), b = Form("b");
    fm.Push(a);
    Frame();
    log.Take();
    a->onUpdate = [&] { a->Push(b); };
    fm.Execute();
    EXPECT_EQ(log.Take(), (Lines{"Update a", "Init b", "Update b"}));
    fm.OnDraw();
    log.Take();
    b->onUpdate = [&] { b->Pop(); };
    fm.Execute();
    EXPECT_EQ(log.Take(), (Lines{"Update b", "Finish b", "Update a"}));
}

TEST_F(FrameTest, PauseLatchesKeysAndStepsTheFrameWithoutUpdating) {
    auto a = Form("a");
    fm.Push(a);
    Frame();
    fm.SetPause(true);
    EXPECT_TRUE(fm.IsPauseToast());
    int32_t before = fm.updatedCalls;
    Frame();
    Frame();
    EXPECT_EQ(a->updates, 1);
    EXPECT_EQ(fm.updatedCalls, before + 2);  // once per frame
    fm.SetPause(false);
    Frame();
    EXPECT_EQ(a->updates, 2);
}

TEST_F(FrameTest, TheUpdateCountFollowsTheFormsOwnRate) {
    struct Case {
        int32_t updateRate;
        int32_t targetFps;
        int32_t updates;  // in the first frame of the form
    };
    // a = max(1, u / fps); b = 1000 / u; c = 1000 / fps - b; n = c / b + a. A target of 0 counts as 1.
    const Case cases[] = {{-1, 20, 1}, {20, 20, 1}, {40, 20, 3}, {60, 20, 5}, {10, 20, 1}, {60, 0, 121}};
    for (const Case& c : cases) {
        TestManager m(log);
        auto a = Form("a");
        a->updateFrameRate_ = c.updateRate;
        m.tagFps_ = c.targetFps;
        m.Push(a);
        m.Execute();
        EXPECT_EQ(a->updates, c.updates) << "rate " << c.updateRate << " at " << c.targetFps;
    }
}

// A form that skips frames makes up the time since its last update ended (at most two target
// frames' worth); the pass that turns skipping on has no such time and makes up nothing.
TEST_F(FrameTest, AFrameSkippingFormMakesUpTheTimeSinceItsLastUpdate) {
    TestManager m(log);
    auto a = Form("a");
    m.tagFps_ = 20;
    m.Push(a);
    m.Execute();
    m.EndFrameWithoutDraw();
    a->frameSkip_ = true;
    a->updates = 0;
    m.Execute();
    EXPECT_EQ(a->updates, 1) << "skipping just turned on";
    m.EndFrameWithoutDraw();
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    a->updates = 0;
    m.Execute();
    EXPECT_EQ(a->updates, 2) << "150 ms late, capped at 100 ms: two frames of 50 ms";
}

TEST_F(FrameTest, TheTargetRateIsTheFormsOwnOrTheManagersAnd120WhileFormsChange) {
    auto a = Form("a");
    fm.tagFps_ = 21;
    EXPECT_EQ(fm.GetTargetFps(), 21);
    fm.Push(a);
    a->frameRate_ = 30;
    EXPECT_EQ(fm.GetTargetFps(), 30);
    fm.ChangeCurrentForm(Form("b"), true);
    EXPECT_TRUE(fm.IsFormChanging());
    EXPECT_EQ(fm.GetTargetFps(), 120);
}

// The service base's own save, failing a given number of times.
class FlakyBase : public tfw::TovraBase {
public:
    int32_t failures = 0;
    int32_t saves = 0;
    void Save() override {
        ++saves;
        if (failures > 0) {
            --failures;
            throw tfw::IOException("disk busy");
        }
    }
};

TEST_F(FrameTest, TheReservedSaveRunsAfterThePassAndIsTriedAgainOnFailure) {
    FlakyBase base;
    tfw::TovraBase::SetInstance(&base);
    auto a = Form("a");
    fm.Push(a);
    base.reserveSaveEnable = true;
    base.reserveSave = 1;
    base.failures = 1;
    fm.Execute();
    EXPECT_EQ(base.saves, 2);
    EXPECT_EQ(base.reserveSave, 0);

    // A failing pass switches reserved saves on and still saves before the failure goes on.
    fm.OnDraw();
    base.reserveSaveEnable = false;
    base.reserveSave = 1;
    a->onUpdate = [] { throw tfw::InvalidOperationException("update"); };
    EXPECT_THROW(fm.Execute(), tfw::InvalidOperationException);
    EXPECT_TRUE(base.reserveSaveEnable);
    EXPECT_EQ(base.saves, 3);
    tfw::TovraBase::SetInstance(nullptr);
}

TEST_F(FrameTest, AFormThatFailsToDrawCostsOnlyTheFormsAboveIt) {
    class Broken : public TestForm {
    public:
        using TestForm::TestForm;
        void Draw(tfw::ui::Graphics*) override { throw tfw::InvalidOperationException("draw"); }
    };
    auto broken = std::make_shared<Broken>(log, "broken");
    auto top = Form("top");
    fm.Push(broken);
    fm.Push(top);
    fm.Execute();
    log.Take();
    EXPECT_NO_THROW(fm.OnDraw());
    EXPECT_EQ(log.Take(), Lines{});
    EXPECT_EQ(top->GetProcessMode(), FormBase::kRunning);
}

TEST_F(FrameTest, AnAsynchronousChangeRunsOnTheWorkerBehindATurningSpinner) {
    FrameApp app(fm);
    app.Start();
    auto a = Form("a"), b = Form("b");
    fm.Push(a);
    RunFramesUntil(app, fm, [&] { return a->IsAlive(); });
    std::atomic<bool> release{false};
    std::thread::id initThread;
    b->onInit = [&] {
        initThread = std::this_thread::get_id();
        // Engine objects are reached through the UI queue, which the frames keep serving.
        app.RunOnUiThread([] { return 1; }, true);
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    fm.ChangeCurrentForm(b, true);
    RunFramesUntil(app, fm, [&] { return fm.loadingScreens.size() >= 2; });
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    RunFramesUntil(app, fm, [&] { return fm.loadingScreens.back().elapsedMillis >= 250; });
    release = true;
    RunFramesUntil(app, fm, [&] { return b->IsAlive() && !fm.IsFormChanging(); });

    EXPECT_NE(initThread, std::this_thread::get_id());
    EXPECT_EQ(fm.loadingScreens.front().elapsedMillis, 0);
    for (const auto& s : fm.loadingScreens) {
        EXPECT_EQ(s.width, 240);
        EXPECT_EQ(s.height, 280);
        EXPECT_EQ(s.spinnerDegrees, 30.0f * static_cast<float>(s.elapsedMillis / 100));
    }
    EXPECT_GE(fm.loadingScreens.back().spinnerDegrees, 60.0f);
    EXPECT_EQ(fm.GetFormsNum(), 1);
    Lines calls = log.Take();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "Finish a"), calls.end());
}

TEST_F(FrameTest, AFailureOnTheWorkerReachesTheUiThreadAtTheNextStep) {
    FrameApp app(fm);
    app.Start();
    auto b = Form("b");
    b->onInit = [] { throw tfw::IOException("init failed"); };
    fm.ChangeCurrentForm(b, true);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    bool thrown = false;
    while (!thrown && std::chrono::steady_clock::now() < deadline) {
        try {
            fm.Execute();
        } catch (const tfw::IOException&) {
            thrown = true;
        }
        app.ExecuteUIMethods();
    }
    EXPECT_TRUE(thrown);
}

TEST_F(FrameTest, StoppingTheWorkerServesTheTaskItWaitsFor) {
    FrameApp app(fm);
    app.Start();
    std::atomic<bool> waiting{false};
    std::atomic<bool> served{false};
    auto b = Form("b");
    b->onInit = [&] {
        waiting = true;
        app.RunOnUiThread([&] { served = true; }, true);
    };
    fm.ChangeCurrentForm(b, true);
    fm.ExecuteInitAndFinish();  // starts the worker
    while (!waiting) {
        app.ExecuteUIMethods();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    fm.StopAsyncThread();  // would never return if it only waited
    EXPECT_TRUE(served);
    EXPECT_FALSE(fm.IsFormChanging());
}

TEST_F(FrameTest, AWorkerHoldingTheStackNeitherDeadlocksThePushNorItsOwnUiTasks) {
    FrameApp app(fm);
    app.Start();
    auto a = Form("a"), b = Form("b"), c = Form("c");
    fm.Push(a);
    Frame();  // the manager now knows its UI thread
    std::atomic<bool> done{false};
    std::thread worker([&] {
        fm.BeginSynchronize();
        app.RunOnUiThread([] { return 0; }, true);  // served while the UI thread is parked
        fm.Push(b);                                 // runs here: the UI thread cannot
        fm.EndSynchronize();
        fm.ChangeCurrentForm(c, false);  // synchronises by itself
        done = true;
    });
    RunFramesUntil(app, fm, [&] { return done.load(); });
    worker.join();
    RunFramesUntil(app, fm, [&] { return c->IsAlive() && fm.GetFormsNum() == 1; });
    EXPECT_EQ(fm.GetTopForm(), c);
}

TEST_F(FrameTest, AnInvisibleApplicationOnlyWaits) {
    FrameApp app(fm);  // never started: not visible
    auto a = Form("a");
    fm.Push(a);
    auto start = std::chrono::steady_clock::now();
    fm.Execute();
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
    EXPECT_EQ(log.Take(), Lines{});
    EXPECT_EQ(fm.updatedCalls, 0);

    // On the virtual clock the frame does not wait in real time.
    host::Engine engine{host::EngineSettings{}};
    start = std::chrono::steady_clock::now();
    fm.Execute();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
    EXPECT_EQ(fm.updatedCalls, 0);
}

// ---- The loading screen on the headless host ------------------------------------------------

// A manager that paints the loading screen it is given, measuring "Loading" as it goes.
struct LoadingForms : tfw::FormManagerBase {
    LoadingScreen screen;
    int32_t textWidth = 0;  // "Loading" at size 8
    void Paint(tfw::ui::Graphics* g) {
        DrawLoadingScreen(g, screen);
        g->PushFont(8);
        textWidth = g->StringWidth(tfw::String("Loading"));
        g->PopFont();
    }
};

class LoadingView : public View {
public:
    explicit LoadingView(LoadingForms& forms) : View(forms), forms_(forms) {}
    void Draw(tfw::ui::Graphics* g) override { forms_.Paint(g); }

private:
    LoadingForms& forms_;
};

// The loading screen in every paint, over a grey screen.
class LoadingApp : public tfw::IApplication {
public:
    static constexpr host::Color32 kGrey{24, 24, 32, 255};

    LoadingApp() { config_ = {{"ENGINE_EDITOR", false}, {"PRINT", false}, {"LANGUAGE", int32_t{1}}}; }
    ~LoadingApp() override {
        if (tfw::Canvas* canvas = tfw::Canvas::GetInstance(false)) {
            if (canvas->GetSurfaceManager() == &surfaces_) canvas->SetSurfaceManager(nullptr);
        }
    }
    tfw::FormManagerBase* GetFormManager() override { return &forms; }

    LoadingForms forms;

protected:
    void OnCreate() override {
        tfw::Canvas::GetInstance()->SetSurfaceManager(&surfaces_);
        surfaces_.AddSurface(&view_);
        forms.ChangeCurrentForm(std::make_shared<FormBase>(1), false);
    }
    void OnUpdate() override { forms.Execute(); }
    void OnDraw() override {
        if (host::Engine* engine = EngineOf()) engine->Framebuffer().Clear(kGrey);
        forms.OnDraw();
    }
    const tfw::ConfigOverrides* GetConfig() const override { return &config_; }

private:
    tfw::ConfigOverrides config_;
    Surfaces surfaces_;
    LoadingView view_{forms};
};

TEST(LoadingScreenTest, BlackGameAreaTurningSpinnerAndLoadingWithOrWithoutThePack) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("arcade-loading-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "assets/Data");
    for (bool withPack : {true, false}) {
        if (withPack) {
            respack::BuiltPack built = respack::Build(fs::path(ARCADE_TEST_DIR) / "../../content/tovralib");
            respack::WriteOutputs(built, root / "assets/Data/tovralib.dat", root / "assets");
        } else {
            fs::remove(root / "assets/Data/tovralib.dat");
        }
        tfw::AssetReader::SetAssetFolder((root / "assets").string());
        LoadingApp app;
        host::EngineSettings settings;
        settings.width = 240;
        settings.height = 280;
        host::Engine engine(std::move(settings));
        engine.Attach(app);
        ASSERT_EQ(app.GetResource() != nullptr, withPack);
        const host::RenderTarget& screen = engine.Framebuffer();
        auto bright = [&](int32_t x, int32_t y) { return screen.At(x, y).r > 200; };
        // A game area of 200 x 200: the spinner turns about (200 - w / 2 - 4, 180) with a radius
        // of about 6, its brightest square starting at the top; "Loading" below it.
        app.forms.screen.width = 200;
        app.forms.screen.height = 200;
        struct Case {
            float degrees;
            int32_t brightX, brightY;  // where the brightest square is, from the centre
        };
        for (const Case& c : {Case{0, 0, -6}, Case{90, 6, 0}, Case{180, 0, 6}}) {
            app.forms.screen.spinnerDegrees = c.degrees;
            ASSERT_TRUE(engine.RunFrame());
            const std::string where = (withPack ? "pack, " : "no pack, ") + std::to_string(c.degrees);
            const int32_t w = app.forms.textWidth;
            ASSERT_GT(w, 10);
            EXPECT_EQ(screen.At(10, 10), (host::Color32{0, 0, 0, 255})) << where;
            EXPECT_EQ(screen.At(199, 199), (host::Color32{0, 0, 0, 255})) << where;
            EXPECT_EQ(screen.At(220, 100), LoadingApp::kGrey) << where << ": outside the game area";
            EXPECT_EQ(screen.At(100, 220), LoadingApp::kGrey) << where;
            const int32_t cx = 200 - w / 2 - 4, cy = 180;
            EXPECT_EQ(bright(cx + c.brightX, cy + c.brightY), withPack) << where;
            EXPECT_FALSE(bright(cx, cy)) << where << ": the middle of the ring";
            // The ring keeps above the text; the text (light, smoothed) ends 4 short of the
            // right edge with its bottom at 196.
            int32_t lit = 0, left = 200, right = -1, bottom = -1;
            for (int32_t y = 160; y < 200; ++y) {
                for (int32_t x = 100; x < 200; ++x) {
                    if (screen.At(x, y).r <= 100) continue;
                    if (y < 188) {
                        EXPECT_TRUE(withPack) << where << ": a ring without the pack at " << x << "," << y;
                        continue;
                    }
                    ++lit;
                    left = std::min(left, x);
                    right = std::max(right, x);
                    bottom = std::max(bottom, y);
                }
            }
            EXPECT_GT(lit, 20) << where;
            EXPECT_GE(left, 200 - w - 4) << where;
            EXPECT_LE(right, 196) << where;
            EXPECT_GE(bottom, 192) << where;
            EXPECT_LE(bottom, 196) << where;
        }
        engine.Shutdown();
    }
    tfw::AssetReader::Reset();
    tfw::Config::ResetDefaults();
    tfw::TovraPlugin::ResetForTest();
    tfw::Canvas::ResetForTest();
    tfw::DisplayMetrics::Reset();
    tfw::Language::ResetForTest();
    tfw::Storage::SetDataPath(tfw::String());
    std::error_code ec;
    fs::remove_all(root, ec);
}

}  // namespace
}  // namespace apptest
