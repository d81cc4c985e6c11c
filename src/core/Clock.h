#pragma once
// The program's one wall clock. Real by default; tests and virtual (repeatable) runs stop it at a
// chosen time, step it, or hand it a time source of their own. Safe from any thread.

#include <chrono>
#include <cstdint>
#include <functional>

namespace tfw {

class Clock {
  public:
    using TimePoint = std::chrono::system_clock::time_point;

    /// The current UTC time: the system clock, the fixed time, or the installed source.
    static TimePoint Now();
    /// Milliseconds from 1970-01-01 00:00:00 UTC to `Now`, truncated toward zero.
    static int64_t NowMillis();

    /// Stops the clock at `time`.
    static void SetFixed(TimePoint time);
    static void SetFixedMillis(int64_t millisSinceEpoch);
    /// Moves a stopped clock on; a running one is first stopped at its current time.
    static void Advance(std::chrono::system_clock::duration step);
    /// Asks `source` for the time from now on (the host's virtual frame clock, for example).
    static void SetSource(std::function<TimePoint()> source);
    /// Back to the system clock.
    static void UseReal();
    /// True unless the system clock is in use.
    static bool IsOverridden();
};

}  // namespace tfw
