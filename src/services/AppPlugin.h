#pragma once
// The game's own device plug-in ("plugin.Config", "plugin.Utility"): start and finish, the
// purchase log view and the mail composer. Where the device has no such classes (this platform)
// every call is a no-op answering 0, so the start-up hook may call Init unconditionally.

#include <cstdint>
#include <optional>
#include <string>

#include "core/String.h"

namespace tfw::native {

class AppPlugin {
public:
    AppPlugin() = delete;

    static constexpr const char* kConfigClass = "plugin.Config";
    static constexpr const char* kUtilityClass = "plugin.Utility";

    /// Starts the plug-in with the language (0 Japanese, 1 English) and the log flag, on the
    /// calling thread.
    static void Init(int32_t language, bool log);
    static void Finish();
    /// The device's answer; 1 means the player cleared the log. 0 off the device.
    static int32_t ShowPurchaseLog(const String& title, int32_t num, const String& text, bool log);
    static void LaunchMailer(const String& subject, const String& text);

    /// Binds the classes again on next use (tests).
    static void ResetForTest();
};

}  // namespace tfw::native
