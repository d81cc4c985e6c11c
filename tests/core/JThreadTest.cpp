#include "core/JThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <memory>
#include <vector>

#include "core/Exception.h"

using tfw::JThread;

namespace {

void WaitUntilSleeping(const JThread& thread) {
    while (thread.GetState() != JThread::State::Sleeping)
        std::this_thread::yield();
}

struct CountingTarget : tfw::JRunnable {
    std::atomic<int> runs{0};
    void Run() override { ++runs; }
};

}  // namespace

TEST(JThreadTest, CurrentThreadIdentity) {
    std::shared_ptr<JThread> first = JThread::CurrentThread();
    EXPECT_EQ(JThread::CurrentThread(), first);
    EXPECT_TRUE(JThread::IsCurrentThread(first.get()));
    EXPECT_TRUE(first->Equals(std::this_thread::get_id()));

    JThread none;
    EXPECT_FALSE(JThread::IsCurrentThread(&none));
    EXPECT_FALSE(JThread::IsCurrentThread(nullptr));
    JThread otherNone;
    EXPECT_TRUE(none.Equals(&otherNone));  // two wrappers without a thread
    EXPECT_FALSE(none.Equals(first.get()));
    EXPECT_FALSE(first->Equals(&none));
    EXPECT_TRUE(JThread::OpEquality(nullptr, nullptr));
    EXPECT_FALSE(JThread::OpEquality(&none, nullptr));
    EXPECT_TRUE(JThread::OpInequality(nullptr, first.get()));
    EXPECT_TRUE(JThread::OpEquality(first.get(), JThread::CurrentThread().get()));

    // Inside a thread the class started, the thread's own wrapper is the creator's.
    std::shared_ptr<JThread> inside;
    bool isCurrent = false;
    JThread worker([&] {
        inside = JThread::CurrentThread();
        isCurrent = JThread::IsCurrentThread(inside.get());
    });
    EXPECT_FALSE(worker.IsAlive());
    worker.Start();
    worker.Join();
    EXPECT_TRUE(isCurrent);
    EXPECT_NE(inside.get(), &worker);
    EXPECT_TRUE(worker.Equals(inside.get()));
    EXPECT_TRUE(inside->Equals(&worker));
    EXPECT_FALSE(worker.Equals(first.get()));
    EXPECT_EQ(worker.GetState(), JThread::State::Finished);
}

TEST(JThreadTest, CurrentThreadFromManyThreadsAtOnce) {
    std::vector<std::unique_ptr<JThread>> threads;
    std::atomic<int> stable{0};
    for (int i = 0; i < 12; ++i) {
        threads.push_back(std::make_unique<JThread>([&stable] {
            auto mine = JThread::CurrentThread();
            bool same = true;
            for (int k = 0; k < 200; ++k)
                same = same && JThread::CurrentThread()->Equals(mine.get());
            if (same) ++stable;
        }));
    }
    for (auto& t : threads)
        t->Start();
    for (auto& t : threads)
        t->Join();
    EXPECT_EQ(stable, 12);
}

TEST(JThreadTest, InterruptWakesASleepingThread) {
    std::atomic<bool> interrupted{false};
    JThread sleeper([&] {
        try {
            JThread::Sleep(60000);
        } catch (const tfw::ThreadInterruptedException&) {
            interrupted = true;
        }
    });
    sleeper.Start();
    WaitUntilSleeping(sleeper);
    sleeper.Interrupt();
    sleeper.Join();
    EXPECT_TRUE(interrupted);
}

TEST(JThreadTest, InterruptBeforeSleepIsDeliveredOnce) {
    auto self = JThread::CurrentThread();
    self->Interrupt();
    EXPECT_TRUE(self->IsInterrupted());
    EXPECT_THROW(JThread::Sleep(0), tfw::ThreadInterruptedException);
    EXPECT_FALSE(self->IsInterrupted());
    EXPECT_NO_THROW(JThread::Sleep(1));
    EXPECT_NO_THROW(JThread::Yield());
}

TEST(JThreadTest, SleepTakesTheLow32BitsAsASignedCount) {
    EXPECT_NO_THROW(JThread::Sleep(int64_t{1} << 32));  // low bits 0
    EXPECT_THROW(JThread::Sleep(-2), tfw::ArgumentOutOfRangeException);
    EXPECT_THROW(JThread::Sleep(0x1FFFFFFFE), tfw::ArgumentOutOfRangeException);  // low bits -2
}

TEST(JThreadTest, DestroyingAStartedWrapperStopsAndJoinsIt) {
    std::atomic<bool> stopped{false};
    {
        JThread worker([&] {
            try {
                JThread::Sleep(-1);  // until interrupted
            } catch (const tfw::ThreadInterruptedException&) {
                stopped = true;
                throw;  // leaving by the interruption is a normal end
            }
        });
        worker.Start();
        WaitUntilSleeping(worker);
    }
    EXPECT_TRUE(stopped);
}

TEST(JThreadTest, StartRules) {
    JThread none;
    EXPECT_NO_THROW(none.Start());
    EXPECT_NO_THROW(none.Interrupt());
    EXPECT_FALSE(none.IsAlive());

    CountingTarget target;
    JThread thread(&target);
    thread.Start();
    EXPECT_THROW(thread.Start(), tfw::InvalidOperationException);
    thread.Join();
    EXPECT_EQ(target.runs, 1);
    EXPECT_THROW(thread.Start(), tfw::InvalidOperationException);  // nothing restarts it
    EXPECT_THROW(JThread::CurrentThread()->Start(), tfw::InvalidOperationException);

    EXPECT_THROW(JThread(static_cast<tfw::JRunnable*>(nullptr)), tfw::ArgumentNullException);
    EXPECT_THROW(JThread(std::function<void()>()), tfw::ArgumentNullException);
}

TEST(JThreadTest, BufferPrunesThreadsNotPlainlyRunning) {
    std::shared_ptr<JThread> mainWrapper = JThread::CurrentThread();

    std::shared_ptr<JThread> beforeSleep, afterSleep;
    JThread sleeper([&] {
        beforeSleep = JThread::CurrentThread();
        try {
            JThread::Sleep(-1);
        } catch (const tfw::ThreadInterruptedException&) {
        }
        afterSleep = JThread::CurrentThread();
    });
    sleeper.Start();
    WaitUntilSleeping(sleeper);

    // Six threads take a wrapper, all while running, then end together: with the two above the
    // buffer holds more than six wrappers.
    std::vector<std::weak_ptr<JThread>> ended(6);
    std::latch taken(6);
    std::atomic<bool> release{false};
    {
        std::vector<std::unique_ptr<JThread>> six;
        for (int i = 0; i < 6; ++i) {
            six.push_back(std::make_unique<JThread>([&, i] {
                ended[i] = JThread::CurrentThread();
                taken.count_down();
                while (!release)
                    std::this_thread::yield();
            }));
            six.back()->Start();
        }
        taken.wait();
        release = true;
        for (auto& t : six)
            t->Join();
    }
    // A new thread finds no wrapper of its own, so the buffer is pruned first.
    JThread trigger([] { JThread::CurrentThread(); });
    trigger.Start();
    trigger.Join();

    for (const auto& w : ended)
        EXPECT_TRUE(w.expired()) << "an ended thread's wrapper was kept";
    EXPECT_EQ(JThread::CurrentThread(), mainWrapper) << "the running thread keeps its wrapper";
    sleeper.Interrupt();
    sleeper.Join();
    EXPECT_NE(afterSleep, beforeSleep) << "the sleeping thread's wrapper was pruned";
    EXPECT_TRUE(afterSleep->Equals(beforeSleep.get()));
}
