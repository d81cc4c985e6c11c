#pragma once
// Web analytics. So far what the application frame and the language switch call: the one-time
// set-up, page views queued in memory, and the start of the sender, which has nowhere to send
// them yet, so they stay queued.

#include <atomic>
#include <cstdint>
#include <vector>

#include "core/String.h"

namespace tfw {

class AnalyticsTracker {
public:
    AnalyticsTracker() = delete;

    /// A queued page view: the tracker's property id ("UA-...") and the page's path.
    struct PageView {
        String PropertyId;
        String Path;
    };

    /// Runs once; later calls do nothing.
    static void Setup() { setup_.store(true); }
    static bool IsSetup() { return setup_.load(); }
    /// Queues a page view whose path is "/" and the parts joined by "/", the application's
    /// package name (`TovraPlugin::GetPackageName`) first when `packageFlag` is 1. Nothing before
    /// `Setup`.
    static void TrackPageView(int32_t packageFlag, const String& propertyId,
                              const std::vector<String>& parts);
    /// Starts the sender when hits are queued and none runs.
    static void DispatchPageView();

    /// The hits waiting for the sender, oldest first.
    static std::vector<PageView> QueuedPageViews();
    /// How often the sender was asked to start; tests.
    static int32_t DispatchRequests();
    static void ResetForTest();

private:
    static inline std::atomic<bool> setup_{false};
};

}  // namespace tfw
