#include "app/IApplication.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "core/Exception.h"
#include "core/JavaPlugin.h"
#include "host/HostLog.h"
#include "services/Config.h"

using tfw::IApplication;

namespace {

// Serves the queue on this thread until `done` holds.
template <class Done>
void Serve(IApplication& app, Done done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the worker never finished";
        app.ExecuteUIMethods();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// An application whose creation entry has run.
class CreatedApp : public IApplication {
  public:
    void MarkCreated() { created_ = true; }
    tfw::FormManagerBase* GetFormManager() override { return nullptr; }

  protected:
    void OnUpdate() override {}
    void OnDraw() override {}
};

class IApplicationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        app.RecordUiThread();
        app.MarkCreated();
    }
    CreatedApp app;
};

}  // namespace

TEST_F(IApplicationTest, UiThreadRunsInlineAndWorkersWaitForServing) {
    EXPECT_TRUE(app.CheckUiThread());
    EXPECT_EQ(std::any_cast<int>(app.RunOnUiThread([]() -> std::any { return 1; }, true)), 1);

    std::thread::id ranOn;
    std::any answer;
    std::atomic<bool> done{false};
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
    EXPECT_NO_THROW(
        app.RunOnUiThread(IApplication::ThreadStart([] { throw std::runtime_error("x"); }), false));

    // From a worker: the very exception object comes back.
    std::exception_ptr thrown, caught;
    std::atomic<bool> done{false};
    std::thread worker([&] {
        try {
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
    app.ExecuteUIMethods();
    ASSERT_TRUE(caught);
    EXPECT_EQ(caught, thrown);
}

TEST_F(IApplicationTest, TasksQueuedDuringServingRunInTheSameCall) {
    std::atomic<bool> secondQueued{false}, secondRan{false};
    std::atomic<int> nestedInline{0};
    std::thread first([&] {
        app.RunOnUiThread(IApplication::ThreadStart([&] {
                              // On the UI thread a nested task runs inline.
                              app.RunOnUiThread(IApplication::ThreadStart([&] { ++nestedInline; }), true);
                              EXPECT_EQ(nestedInline, 1);
                              auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
                              while (!secondQueued && std::chrono::steady_clock::now() < deadline) {
                                  std::this_thread::sleep_for(std::chrono::milliseconds(1));
                              }
                          }),
                          false);
    });
    first.join();
    std::thread second([&] {
        // Queued while the first task runs.
        while (nestedInline == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        app.RunOnUiThread(IApplication::ThreadStart([&] { secondRan = true; }), false);
        secondQueued = true;
    });
    app.ExecuteUIMethods();
    second.join();
    EXPECT_TRUE(secondQueued);
    EXPECT_TRUE(secondRan);
}

TEST_F(IApplicationTest, CurrentAppServesTheDeviceBridge) {
    tfw::JavaPlugin::SetDeviceSideAvailable(false);
    IApplication::SetCurrentApp(&app);
    EXPECT_EQ(IApplication::GetCurrentApp(), &app);
    EXPECT_TRUE(tfw::UiThreadDispatcher::IsInstalled());
    tfw::String zone;
    std::atomic<bool> done{false};
    std::thread worker([&] {
        zone = tfw::JavaPlugin::GetDefaultTimeZone();
        done = true;
    });
    Serve(app, [&] { return done.load(); });
    worker.join();
    EXPECT_EQ(zone, "Asia/Tokyo");
    IApplication::SetCurrentApp(nullptr);
    EXPECT_FALSE(tfw::UiThreadDispatcher::IsInstalled());
    tfw::JavaPlugin::SetDeviceSideAvailable(true);
    tfw::JavaPlugin::ResetForTest();
}
