#pragma once
// The game's web-analytics wrapper: page views under the game's own property id.

#include <vector>

#include "services/AnalyticsTracker.h"

namespace game::analytics {

class AnalyticsTracker {
public:
    AnalyticsTracker() = delete;

    static constexpr const char* PROPERTY_ID = "UA-61904752-2";

    static void TrackPageView(bool packageFlag, const std::vector<tfw::String>& parts) {
        TrackPageViewId(packageFlag, PROPERTY_ID, parts);
    }
    /// The parts joined by "/" as one part: "a", "b" is the page "/a/b".
    static void TrackPageViewId(bool packageFlag, const tfw::String& propertyId,
                                const std::vector<tfw::String>& parts) {
        tfw::String joined = tfw::String::Empty();
        for (size_t i = 0; i < parts.size(); ++i) {
            if (i > 0) joined += "/";
            joined += parts[i];
        }
        tfw::AnalyticsTracker::TrackPageView(packageFlag, propertyId, {joined});
    }
    /// Nothing: hits go out when the application starts or resumes, not when it is suspended.
    static void DispatchPageView() {}
};

}  // namespace game::analytics
