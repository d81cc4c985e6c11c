#pragma once
// The clock of the time stamps the maker's services see: the device's clock until a server time
// is known, then that time carried forward. The plug-in clock is offered the server time first;
// where it declines (off the device) a counter thread carries it, moving with the device's clock
// but never backwards and never more than a second a tick, so a changed device clock or a held-up
// thread does not make the time jump. After a resume a background refresh asks the time service
// again, with growing pauses between failed attempts.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

#include "core/JThread.h"

namespace tfw {

class ClockTime {
public:
    ClockTime() = delete;

    /// The local counter: the server time carried forward by the device's clock.
    class ClockTimeCounter {
    public:
        ClockTimeCounter() = default;
        ~ClockTimeCounter();
        ClockTimeCounter(const ClockTimeCounter&) = delete;
        ClockTimeCounter& operator=(const ClockTimeCounter&) = delete;

        /// Resets the time and tick period; starts the thread when none runs.
        void SetTime(int64_t time, int32_t precision);
        /// One tick: the device's time since the last tick, clamped to 0..1000 ms, is added.
        void Tick();
        int64_t Now() const { return now_.load(); }
        bool Running() const { return running_.load(); }
        /// The thread ends at its next tick.
        void Stop() { stop_ = true; }
        /// Stops the thread and waits for it (tests, exit).
        void Join();

    private:
        void Run();

        std::mutex tickLock_;  // SetTime against the tick's read-modify-write
        std::atomic<int64_t> now_{0};
        std::atomic<int64_t> lastUpdateTime_{0};
        std::atomic<int32_t> precision_{10};
        std::atomic<bool> stop_{false};
        std::atomic<bool> running_{false};
        std::unique_ptr<JThread> th_;
    };

    /// Pauses between failed refresh attempts, in seconds; the last repeats.
    static constexpr int32_t kRefreshPauses[] = {5, 15, 30, 60};
    /// Most the counter gains in one tick.
    static constexpr int64_t kMaxStepMillis = 1000;

    /// Takes a server time (ms since 1970) with the tick period asked for it.
    static void SetTime(int64_t time, int32_t precision);
    /// The current time in ms since 1970.
    static int64_t GetTime();
    /// A server time was set.
    static bool IsSetTime() { return isSetTime_.load(); }
    /// Starts one background refresh when a counter runs and no refresh does (UI thread).
    static void UpdateServerTime();
    /// A background refresh is running.
    static bool IsRefreshing();
    /// Stops the counter; the plug-in clock answers from then on.
    static void Destroy();

    /// The counter, or null (tests).
    static std::shared_ptr<ClockTimeCounter> Counter();
    /// Replaces the refresh's pause (seconds) by the given call (tests); null: a real sleep.
    static void SetPauseForTest(std::function<void(int32_t seconds)> pause);
    /// Waits for the refresh thread to end (tests).
    static void JoinRefreshForTest();
    /// Stops every thread and goes back to the device's clock (tests, new runs).
    static void ResetForTest();

private:
    static void Refresh();

    static inline std::atomic<bool> isSetTime_{false};
    static inline std::atomic<bool> serverTimeUpdating_{false};
};

}  // namespace tfw
