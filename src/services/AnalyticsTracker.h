#pragma once
// Web analytics. So far only what the application frame calls: the one-time set-up and the start
// of the sender, which has nothing to send until page views are tracked.

#include <atomic>

namespace tfw {

class AnalyticsTracker {
public:
    AnalyticsTracker() = delete;

    /// Runs once; later calls do nothing.
    static void Setup() { setup_.store(true); }
    static bool IsSetup() { return setup_.load(); }
    /// Starts the sender when hits are queued and none runs: none are queued yet.
    static void DispatchPageView() {}

private:
    static inline std::atomic<bool> setup_{false};
};

}  // namespace tfw
