// Worker threads on the engine's clock: on the virtual clock a sleeper wakes in the first frame
// at or past its wake time, time moves only once every worker is parked, and the engine's thread
// never hangs on a worker asleep inside a frame; on the real clock nothing is scheduled.
#include "host/WorkerClock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "TestApp.h"
#include "host/Clock.h"
#include "host/Engine.h"

namespace {

using host::WorkerClock;

// An enrolled thread, joined the way the program joins its workers.
class Worker {
public:
    template <class F>
    explicit Worker(F body) : ticket_(WorkerClock::Enrol()) {
        thread_ = std::thread([ticket = ticket_, body = std::move(body)]() mutable {
            WorkerClock::Membership member(ticket);
            body();
        });
        WorkerClock::AfterStart(ticket_);
    }
    ~Worker() { Join(); }
    void Join() {
        if (!thread_.joinable()) return;
        WorkerClock::BeforeJoin(ticket_);
        thread_.join();
    }

private:
    WorkerClock::Ticket ticket_;
    std::thread thread_;
};

struct VirtualRun {
    VirtualRun() : engine(host::EngineSettings{}) { engine.Attach(app); }
    hosttest::TestApp app;
    host::Engine engine;
};

// The start of the first frame at or past `micros`, at 60 frames a second.
int64_t FirstFrameAtOrPast(int64_t micros) {
    for (int64_t k = 0;; ++k) {
        int64_t t = host::FrameDeadline(0, k, 60);
        if (t >= micros) return t;
    }
}

TEST(WorkerClock, SleepersWakeInTheFirstFrameAtOrPastTheirWakeTime) {
    // Frame periods are 16666 or 16667 us: the edges either side of a frame's start matter.
    const std::vector<int64_t> sleeps = {1, 16666, 16667, 33333, 33334, 150000, 1000000, 16667};
    VirtualRun run;
    std::vector<int64_t> woke;
    std::atomic<bool> done{false};
    Worker worker([&] {
        for (int64_t d : sleeps) {
            ASSERT_TRUE(WorkerClock::Scheduled());
            ASSERT_TRUE(WorkerClock::Park(WorkerClock::NowMicros() + d, nullptr));
            woke.push_back(WorkerClock::NowMicros());
        }
        done = true;
    });
    for (int i = 0; i < 200 && !done; ++i)
        ASSERT_TRUE(run.engine.RunFrame());
    worker.Join();
    ASSERT_EQ(woke.size(), sleeps.size());
    int64_t from = 0;
    for (size_t i = 0; i < sleeps.size(); ++i) {
        from = FirstFrameAtOrPast(from + sleeps[i]);
        EXPECT_EQ(woke[i], from) << "sleep " << i << " of " << sleeps[i] << " us";
    }
}

TEST(WorkerClock, TimeMovesOnlyOnceEveryWorkerHasParked) {
    VirtualRun run;
    std::atomic<int> steps{0};
    std::vector<int> seen;  // steps done when each frame began, read on the engine's thread
    {
        Worker worker([&] {
            for (int i = 0; i < 5; ++i) {
                // Work that takes longer than a frame: the frame waits for it.
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                ++steps;
                WorkerClock::Park(WorkerClock::NowMicros() + 1, nullptr);
            }
        });
        for (int i = 0; i < 6; ++i) {
            ASSERT_TRUE(run.engine.RunFrame());
            seen.push_back(steps.load());
        }
    }
    // One step before the first frame (time 0), one more in each frame after.
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5, 5}));
}

TEST(WorkerClock, AConditionMadeTrueOnTheEngineThreadLetsTheWorkerGoAtTheNextFrame) {
    VirtualRun run;
    std::atomic<bool> flag{false};
    std::atomic<int64_t> wentAt{-1};
    Worker worker([&] {
        WorkerClock::WaitUntil([&] { return flag.load(); }, std::chrono::milliseconds(1));
        wentAt = WorkerClock::NowMicros();
    });
    ASSERT_TRUE(run.engine.RunFrame());
    ASSERT_TRUE(run.engine.RunFrame());
    flag = true;  // after frame 2
    EXPECT_EQ(wentAt.load(), -1);
    ASSERT_TRUE(run.engine.RunFrame());
    // Released before frame 3's time moved, so still at frame 2's time.
    EXPECT_EQ(wentAt.load(), host::FrameDeadline(0, 1, 60));
}

TEST(WorkerClock, JoiningASleeperInsideAFrameWakesItRatherThanHang) {
    std::atomic<int> otherWoke{-1};
    std::unique_ptr<Worker> other;
    {
        VirtualRun run;
        ASSERT_TRUE(run.engine.RunFrame());
        // Sleeps less than the joined one: still only the joined one is woken early.
        other = std::make_unique<Worker>(
            [&] { otherWoke = WorkerClock::Park(WorkerClock::NowMicros() + 60'000'000, nullptr) ? 1 : 0; });
        bool woke = false;
        Worker joined([&] { woke = WorkerClock::Park(WorkerClock::NowMicros() + 3'600'000'000, nullptr); });
        joined.Join();
        EXPECT_TRUE(woke);
        ASSERT_TRUE(run.engine.RunFrame());
        EXPECT_EQ(otherWoke.load(), -1);
    }
    other->Join();
    EXPECT_EQ(otherWoke.load(), 0) << "let go when the engine went";
}

TEST(WorkerClock, TheEngineGoingLetsParkedWorkersWaitInRealTime) {
    std::atomic<bool> parkedToTheEnd{true};
    std::unique_ptr<Worker> worker;
    {
        VirtualRun run;
        worker = std::make_unique<Worker>(
            [&] { parkedToTheEnd = WorkerClock::Park(WorkerClock::kNever, nullptr); });
    }
    worker->Join();
    EXPECT_FALSE(parkedToTheEnd);
    EXPECT_FALSE(WorkerClock::Scheduled());
}

TEST(WorkerClock, NothingIsScheduledOnTheRealClockOrForThreadsThatDidNotEnrol) {
    {
        host::EngineSettings s;
        s.clock = host::CreateRealClock();
        host::Engine engine(std::move(s));
        hosttest::TestApp app;
        engine.Attach(app);
        bool scheduled = true, parked = true;
        Worker worker([&] {
            scheduled = WorkerClock::Scheduled();
            parked = WorkerClock::Park(WorkerClock::kNever, nullptr);
        });
        worker.Join();
        EXPECT_FALSE(scheduled);
        EXPECT_FALSE(parked);
    }
    VirtualRun run;
    bool scheduled = true;
    std::thread plain([&] { scheduled = WorkerClock::Scheduled(); });
    plain.join();
    EXPECT_FALSE(scheduled);
    EXPECT_FALSE(WorkerClock::Scheduled()) << "the engine's own thread is no worker";
}

}  // namespace
