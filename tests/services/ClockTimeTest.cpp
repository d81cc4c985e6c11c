// The server clock off the device: the counter thread's clamped steps, and the background refresh
// with its pauses, against the loopback time service.

#include <condition_variable>
#include <thread>

#include "core/Clock.h"
#include "core/JSystem.h"
#include "services/ClockTime.h"
#include "services/TovraPlugin.h"
#include "ServiceFixture.h"

namespace servicetest {
namespace {

using tfw::ClockTime;
using namespace std::chrono_literals;

// Waits (a few seconds at most) until the clock answers something else than `from`.
int64_t TimeAfterChange(int64_t from) {
    for (int i = 0; i < 3000 && ClockTime::GetTime() == from; ++i)
        std::this_thread::sleep_for(1ms);
    return ClockTime::GetTime();
}

class ClockTimeTest : public ServiceTest {
protected:
    void TearDown() override {
        ClockTime::ResetForTest();
        ServiceTest::TearDown();
    }
    // Each pause of the refresh is recorded instead of slept.
    void RecordPauses() {
        ClockTime::SetPauseForTest([this](int32_t s) {
            std::lock_guard<std::mutex> hold(pauseLock_);
            pauses_.push_back(s);
        });
    }
    std::mutex pauseLock_;
    std::vector<int32_t> pauses_;
};

TEST_F(ClockTimeTest, DeviceTimeUntilSetThenCounter) {
    EXPECT_EQ(ClockTime::GetTime(), kNow);
    EXPECT_FALSE(tfw::TovraPlugin::SetClockTime(1, 10));  // off the device the plug-in declines

    ClockTime::SetTime(1'000'000, 10);
    ASSERT_NE(ClockTime::Counter(), nullptr);
    EXPECT_EQ(ClockTime::GetTime(), 1'000'000);
    std::this_thread::sleep_for(40ms);  // ticks pass while the device's clock stands still
    EXPECT_EQ(ClockTime::GetTime(), 1'000'000);

    // The device's clock put back an hour: the counter does not move back.
    tfw::Clock::Advance(-1h);
    std::this_thread::sleep_for(40ms);
    EXPECT_EQ(ClockTime::GetTime(), 1'000'000);
    // Forward two hours: one second for that tick, then nothing while it stands.
    tfw::Clock::Advance(2h);
    EXPECT_EQ(TimeAfterChange(1'000'000), 1'001'000);
    std::this_thread::sleep_for(40ms);
    EXPECT_EQ(ClockTime::GetTime(), 1'001'000);

    // A new server time resets the running counter.
    ClockTime::SetTime(2'000'000, 10);
    EXPECT_EQ(ClockTime::GetTime(), 2'000'000);

    // Destroyed: the plug-in clock (the device's time off the device) answers.
    ClockTime::Destroy();
    EXPECT_EQ(ClockTime::Counter(), nullptr);
    EXPECT_TRUE(ClockTime::IsSetTime());
    EXPECT_EQ(ClockTime::GetTime(), tfw::JSystem::CurrentTimeMillis());
}

TEST_F(ClockTimeTest, TickClampsEachStep) {
    struct Case {
        std::chrono::milliseconds step;
        int64_t gain;
    } const cases[] = {{-3'600'000ms, 0}, {0ms, 0}, {250ms, 250}, {1000ms, 1000}, {1001ms, 1000}, {3'600'000ms, 1000}};
    for (const Case& c : cases) {
        ClockTime::ClockTimeCounter counter;
        counter.SetTime(5000, 10);
        tfw::Clock::Advance(c.step);
        counter.Tick();  // the thread may have ticked first; the gain is the same
        EXPECT_EQ(counter.Now(), 5000 + c.gain) << c.step.count();
        counter.Join();
    }
}

TEST_F(ClockTimeTest, RefreshRetriesWithGrowingPausesUntilTheServiceAnswers) {
    std::atomic<int> failures{5};
    Route("time.php", [&](const Call&) { return failures-- > 0 ? Fails(503) : Ok("1500000000000"); });
    RecordPauses();

    ClockTime::UpdateServerTime();  // no server time yet: nothing starts
    EXPECT_FALSE(ClockTime::IsRefreshing());
    EXPECT_TRUE(CallsTo("time.php").empty());

    ClockTime::SetTime(1'000'000, 10);
    ClockTime::UpdateServerTime();
    ClockTime::JoinRefreshForTest();
    EXPECT_EQ(pauses_, (std::vector<int32_t>{5, 15, 30, 60, 60}));
    EXPECT_EQ(CallsTo("time.php").size(), 6u);
    EXPECT_EQ(ClockTime::GetTime(), 1500000000000);
    EXPECT_FALSE(ClockTime::IsRefreshing());
}

TEST_F(ClockTimeTest, NotFoundEndsTheRefreshAtOnce) {
    Route("time.php", Fails(404));
    RecordPauses();
    ClockTime::SetTime(1'000'000, 10);
    ClockTime::UpdateServerTime();
    ClockTime::JoinRefreshForTest();
    EXPECT_TRUE(pauses_.empty());
    EXPECT_EQ(CallsTo("time.php").size(), 1u);
    EXPECT_EQ(ClockTime::GetTime(), 1'000'000);
}

TEST_F(ClockTimeTest, OnlyOneRefreshAtATime) {
    Route("time.php", Fails(500));
    std::mutex m;
    std::condition_variable cv;
    bool release = false;
    int paused = 0;
    ClockTime::SetPauseForTest([&](int32_t) {
        std::unique_lock<std::mutex> hold(m);
        ++paused;
        cv.notify_all();
        cv.wait(hold, [&] { return release; });
        throw std::runtime_error("stop");  // ends the refresh like an interrupted sleep
    });
    ClockTime::SetTime(1'000'000, 10);
    ClockTime::UpdateServerTime();
    {
        std::unique_lock<std::mutex> hold(m);
        ASSERT_TRUE(cv.wait_for(hold, 10s, [&] { return paused == 1; }));
    }
    EXPECT_TRUE(ClockTime::IsRefreshing());
    ClockTime::UpdateServerTime();  // one runs: no second
    {
        std::lock_guard<std::mutex> hold(m);
        release = true;
    }
    cv.notify_all();
    ClockTime::JoinRefreshForTest();
    EXPECT_EQ(CallsTo("time.php").size(), 1u);
    EXPECT_EQ(paused, 1);
    EXPECT_FALSE(ClockTime::IsRefreshing());
}

}  // namespace
}  // namespace servicetest
