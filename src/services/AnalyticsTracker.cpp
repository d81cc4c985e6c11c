#include "services/AnalyticsTracker.h"

#include <mutex>

#include "services/TovraPlugin.h"

namespace tfw {

namespace {

struct TrackerState {
    std::mutex mutex;
    std::vector<AnalyticsTracker::PageView> queue;
    int32_t dispatchRequests = 0;
};

TrackerState& Tracker() {
    static TrackerState state;
    return state;
}

}  // namespace

void AnalyticsTracker::TrackPageView(int32_t packageFlag, const String& propertyId,
                                     const std::vector<String>& parts) {
    if (!IsSetup()) return;
    const String package = packageFlag == 1 ? TovraPlugin::GetPackageName() : String();
    TrackerState& t = Tracker();
    std::lock_guard<std::mutex> lock(t.mutex);
    String path = "/";
    bool first = true;
    auto add = [&](const String& part) {
        if (!first) path += "/";
        path += part;
        first = false;
    };
    if (packageFlag == 1) add(package.IsNull() ? String::Empty() : package);
    for (const String& part : parts)
        add(part);
    t.queue.push_back({propertyId, path});
}

void AnalyticsTracker::DispatchPageView() {
    TrackerState& t = Tracker();
    std::lock_guard<std::mutex> lock(t.mutex);
    if (!t.queue.empty()) ++t.dispatchRequests;
}

std::vector<AnalyticsTracker::PageView> AnalyticsTracker::QueuedPageViews() {
    std::lock_guard<std::mutex> lock(Tracker().mutex);
    return Tracker().queue;
}

int32_t AnalyticsTracker::DispatchRequests() {
    std::lock_guard<std::mutex> lock(Tracker().mutex);
    return Tracker().dispatchRequests;
}

void AnalyticsTracker::ResetForTest() {
    setup_.store(false);
    std::lock_guard<std::mutex> lock(Tracker().mutex);
    Tracker().queue.clear();
    Tracker().dispatchRequests = 0;
}

}  // namespace tfw
