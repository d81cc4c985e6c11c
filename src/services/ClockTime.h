#pragma once
// The server-synchronised clock. So far only what the application frame calls: stopping the
// ticking counter and asking for a refresh, which needs a clock that has been set.

#include <atomic>

namespace tfw {

class ClockTime {
public:
    ClockTime() = delete;

    /// Stops the ticking counter.
    static void Destroy() { ticking_ = false; }
    /// Starts a refresh from the server when the clock is set and none runs; nothing sets the
    /// clock yet, so nothing starts.
    static void UpdateServerTime() {}
    static bool IsTicking() { return ticking_; }

private:
    static inline std::atomic<bool> ticking_{true};
};

}  // namespace tfw
