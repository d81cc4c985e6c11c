#pragma once
// The clock of the time stamps the maker's services see: the program's clock until a server time
// is known, then that time carried forward by the program's clock. The device's plug-in clock is
// offered the server time first and keeps it when it takes it.
//
// So far the least of it: no counter thread and no background refresh from the time service.

#include <atomic>
#include <cstdint>

namespace tfw {

class ClockTime {
public:
    ClockTime() = delete;

    /// Takes a server time (ms since 1970) with the tick period asked for it.
    static void SetTime(int64_t time, int32_t precision);
    /// The current time in ms since 1970.
    static int64_t GetTime();
    /// A server time was set.
    static bool IsSetTime() { return isSetTime_.load(); }

    /// Stops the ticking counter.
    static void Destroy() { ticking_ = false; }
    /// Starts a refresh from the server when the clock is set and none runs; there is no
    /// background refresh yet, so nothing starts.
    static void UpdateServerTime() {}
    static bool IsTicking() { return ticking_; }

    /// Back to the program's clock (tests, new runs).
    static void ResetForTest();

private:
    static inline std::atomic<bool> ticking_{true};
    static inline std::atomic<bool> isSetTime_{false};
    static inline std::atomic<bool> pluginClock_{false};
    /// Server time minus the program's clock at the last SetTime.
    static inline std::atomic<int64_t> offset_{0};
};

}  // namespace tfw
