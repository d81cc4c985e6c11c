#pragma once
// Opening a web page in the device browser: an iOS build's store links turned into the other
// platform's, the display language added as "_lh=", the running application's forms told. The
// canvas's `OpenBrowser` and the dialogs' links come here.

#include <cstdint>

#include "core/String.h"

namespace tfw {

class Browser {
public:
    Browser() = delete;

    /// Opens `url` in the device browser with the display language as "_lh="; false when the
    /// opening failed (never throws). Any thread: the page opens on the UI thread.
    static bool Open(const String& url);
    /// The URL with "_lh=" + `languageCode` added: with "&" when it holds a "?", else "?";
    /// before its last "#" when it has one, else at the end.
    static String AddLanguageParameter(const String& url, const String& languageCode);
    /// The application frame in which a page was last opened (0 without an application); -1
    /// before.
    static inline int32_t lastOpenBrowserFrame_ = -1;
};

}  // namespace tfw
