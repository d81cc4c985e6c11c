#pragma once
// What the language layer asks of the device and publisher services, which come later in the
// build order: the system dialog and the page views of the language switch, and the publisher's
// library of shared translations that the pack templates start from. The services install their
// answers (`LanguageAnswers::Install`); the application does so when it becomes current. Unset:
// no dialog (answered 0, never yes), no page views, no library.

#include <cstdint>
#include <functional>
#include <vector>

#include "core/ByteArray.h"
#include "core/String.h"

namespace tfw {

struct LanguageServices {
    /// A modal system dialog (0 notice, 3 yes or no; the answer 4 is yes).
    static inline std::function<int32_t(int32_t type, const String& title, const String& text)> ShowDialog;
    /// Queues a page view of the property's tracker, and sends the queued ones.
    static inline std::function<void(bool packageFlag, const String& propertyId, const std::vector<String>& parts)>
        TrackPageView;
    static inline std::function<void()> DispatchPageView;
    /// The publisher's translation library for the device's language, as its reply's blocks.
    static inline std::function<std::vector<ByteArray>()> ConnectLangPackLib;
};

}  // namespace tfw
