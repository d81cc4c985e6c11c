#pragma once
// Web analytics: page views become hits of the measurement protocol (version 1), queued in order,
// mirrored in the preferences ("_AnalyticsTracker") after every change so that unsent hits
// survive a restart, and sent one at a time by a worker thread. A failed send stays first in the
// queue, its retry count raised, for the next dispatch; a send never runs on the UI thread.
//
// The collection host is the setting Config::ANALYTICS_HOST ("https://host", no path); while it
// is empty every send fails at once and the hits wait. The "dl" page is Config::PORTAL_HOST.

#include <atomic>
#include <cstdint>
#include <vector>

#include "core/String.h"

namespace tfw {

class AnalyticsTracker {
public:
    AnalyticsTracker() = delete;

    /// One queued hit.
    struct AnalyticsData {
        String Url;
        int32_t Retry = 0;
        /// When it was made, by ClockTime.
        int64_t Date = 0;
    };
    /// What a queued hit says: its property id ("tid") and page path ("dp", unescaped).
    struct PageView {
        String PropertyId;
        String Path;
        int32_t Retry = 0;
    };

    static constexpr const char* kPrefsKey = "_AnalyticsTracker";
    /// The application's own property id (the first-start hit).
    static constexpr const char* kAppPropertyId = "UA-61904752-1";

    /// Once: restores the stored queue, or on the first start queues the install-referrer hit;
    /// then dispatches. Later calls do nothing.
    static void Setup();
    static bool IsSetup() { return setup_.load(); }
    /// Queues a hit for the page path (the parts joined by "/", "/" in front unless there is
    /// one; with `packageFlag` "/" and the package name before that). Nothing before Setup.
    static void TrackPageView(bool packageFlag, const String& propertyId, const std::vector<String>& parts);
    /// Starts the sender when hits are queued, none runs and the program is not in the editor.
    static void DispatchPageView();
    /// Writes the queue to the preferences (on the UI thread).
    static void Save();
    /// Stops the sender and waits for it, on the UI thread: a request in flight is cancelled
    /// (within about a second), no further hit goes out and the queue stays stored for the next
    /// start. The program's end calls it before the application and the statics go; a later
    /// DispatchPageView starts a new sender.
    static void Shutdown();

    // The pieces of a hit -------------------------------------------------------------------
    /// The complete URL of a page-view hit.
    static String MakeHitUrl(const String& propertyId, const String& path, const String& clientId,
                             int32_t cacheBuster);
    /// The page path of `parts` as TrackPageView makes it.
    static String MakePath(bool packageFlag, const std::vector<String>& parts);
    /// Everything but A-Z a-z 0-9 - _ . ~ ! * ' ( ) as %XX of its UTF-8 bytes.
    static String Encode(const String& text);
    /// A random GUID: 32 lower-case hex digits in groups 8-4-4-4-12.
    static String MakeClientId();
    /// The package name from its last "." on.
    static String GetApplicationName();
    /// The stored text of a queue, and back: lines that do not parse are skipped.
    static String Serialize(const std::vector<AnalyticsData>& queue);
    static std::vector<AnalyticsData> Deserialize(const String& text);

    // Tests ----------------------------------------------------------------------------------
    static std::vector<AnalyticsData> Queue();
    /// The queue as property ids and paths read back from the URLs.
    static std::vector<PageView> QueuedPageViews();
    /// Dispatches asked for while hits were queued.
    static int32_t DispatchRequests();
    static bool SenderRunning();
    /// Waits for the running sender to end.
    static void JoinSenderForTest();
    static void ResetForTest();

private:
    static void Run();
    static void SaveNow();

    static inline std::atomic<bool> setup_{false};
};

}  // namespace tfw
