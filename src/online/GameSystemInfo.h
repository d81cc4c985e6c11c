#pragma once
// Facts about the device and the running platform, asked of the host each time: the data
// folders, the platform checks (all false here: this is a Linux desktop, neither Windows, macOS
// nor a phone), device names, the system language and the frame-rate target, and a report of
// 27 device facts for the log.

#include <cstdint>

#include "core/String.h"

namespace online {

using tfw::String;

/// The system language, from the device locale's language code.
enum class SystemLanguage {
    Unknown,
    Chinese,
    ChineseSimplified,
    ChineseTraditional,
    English,
    Japanese,
    Korean,
    French,
    German,
    Italian,
    Spanish,
    Portuguese,
    Russian,
};

class GameSystemInfo {
public:
    GameSystemInfo() = delete;

    /// The engine's persistent, writable data folder; empty without an engine or a data folder.
    static String PersistentDataPath();
    /// The folder of the installed program.
    static String DataPath();
    /// The folder for data that may be deleted at any time; empty without a data folder.
    static String CacheDataPath();
    /// The folder of the files packaged with the program.
    static String StreamingAssetsPath();

    static bool IsWindowsPlatform() { return false; }
    static bool IsWindowsWebPlatform() { return false; }
    static bool IsAndroindPlatform() { return false; }
    static bool IsIPhonePlatform() { return false; }
    static bool IsOSPlatform() { return false; }
    static bool IsOSWebPlatform() { return false; }

    static bool RunInBackground();
    static String DeviceName();
    /// The device's model name.
    static String DeviceCpuModel();
    static SystemLanguage DeciveLanguage();
    /// The language of a locale's language and country codes ("zh", "TW").
    static SystemLanguage LanguageOf(const String& language, const String& country);

    /// The engine's frame-rate target; 0 without an engine.
    static int32_t TargetFrameRate();
    static void SetTargetFrameRate(int32_t fps);

    /// Logs the device report, one " <label>: <value>" line per fact at the informational level.
    /// The device's unique id comes from the connection component, which registers it with the
    /// logger's redaction first, so its line shows "<redacted>".
    static void CollectSystemInfo();
};

}  // namespace online
