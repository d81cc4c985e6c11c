#pragma once
// The bridge to the device side: facts about the device (release, bars, application area,
// scale ratio, battery, clock), device actions (toast, vibration, full screen, saving a file,
// preferences, notifications) and the native dialog.
//
// Every device call runs on the UI thread while the caller waits. "On the device" means the
// device side answers (`JavaPlugin::DeviceSideAvailable`, the one switch of both bridges) and the
// program is not in the engine's editor; it does not depend on `Config::APPLI_TYPE`, which only
// names the platform whose file extensions and URL folders the program uses. On this platform the
// device side is the host's device services; where Linux has no answer, the off-device answer
// stands. Answers that cannot change while the program runs are cached.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/ByteArray.h"
#include "core/String.h"

namespace tfw {

class ServiceApp;

class TovraPlugin {
public:
    TovraPlugin() = delete;

    /// True when the device side answers and the program is not in the editor.
    static bool OnDevice();

    // Life cycle -------------------------------------------------------------------------------
    /// Binds the running application object, prepares the core bridge and starts the device side
    /// with the language (0 Japanese, 1 English) and the logging flag, on the UI thread.
    static void Init(int32_t language, bool log);
    /// Tells the device side that the program ends; releases nothing.
    static void Finish();
    /// The application bound by `Init`, else the current one.
    static ServiceApp* App();

    // Device facts ------------------------------------------------------------------------------
    /// The operating system's release text; "5.0" where there is none.
    static String GetRelease();
    /// The release with every character but digits and "." removed; "7.0" when that is empty.
    static String GetReleaseNumber();
    static bool IsTablet();
    /// System bar height in pixels, scaled; asked once.
    static int32_t GetSystemBarHeight();
    /// Status bar height in pixels, scaled, never below 0; asked on every call (0 below engine 530).
    static int32_t GetStatusBarHeight();
    static int32_t GetStatusBarPosition();
    /// The engine's version number (540 for "5.4.0"); computed once.
    static int32_t GetEngineVersion();
    static String GetPackageName();
    /// Unless `Config::FULLSCREEN`, sets the engine's full-screen flag and tells the device.
    static void Fullscreen(bool enable);
    static bool IsFullscreen();
    /// The engine's screen size; while an input panel is open, the size seen before it opened.
    static int32_t GetWidth();
    static int32_t GetHeight();
    /// The application area in pixels; cached until `ResetResolution`.
    static int32_t GetAppWidth();
    static int32_t GetAppHeight();
    /// Swaps the cached area when the screen's shape no longer matches it.
    static void UpdateAppSize();
    /// Drops the cached area and status bar height.
    static void ResetResolution();
    /// Percent that fits a `width` x `height` base into the application area; cached while the
    /// request and the area stay the same.
    static float GetScaleRatio(int32_t width, int32_t height);
    static int64_t GetClockTime();
    static bool SetClockTime(int64_t time, int32_t precision);
    /// Element 0 the charging state (2 = charging), element 1 the level.
    static std::vector<int32_t> GetBatteryInfo();
    static bool SupportsDepth24();
    static bool IsWeakDrawDevice() { return false; }
    /// The install referrer text (null key), or the value of `key` in it; null when none.
    static String GetInstallReferrer(const String& key);

    // Device actions ----------------------------------------------------------------------------
    /// Shows a toast; off the device (and on this platform) the text goes to the engine's log.
    static void ShowToast(const String& text, int32_t duration);
    /// Alternating wait and vibrate durations in milliseconds.
    static void Vibrator(const std::vector<int64_t>& pattern);
    /// Stores the bytes in the device's shared storage under the stamped name ("{date}" replaced,
    /// a name without "." gets the stamp and "." in front). True with `saved` = the name when the
    /// device stored it; false with `saved` null otherwise (always so in the editor, which writes
    /// the file under the data folder's "sd").
    static bool SaveToSd(const String& file, const ByteArray& data, String& saved);
    /// The same naming; writes only in the editor (data folder's "tmp/capture"), false otherwise.
    static bool SaveToTmpCaptureDirectory(const String& file, const ByteArray& data, String& saved);
    static void PutPreference(const String& key, const ByteArray& data);
    /// Null when the key is missing (and always off the device).
    static ByteArray GetPreference(const String& key);
    static std::vector<String> GetPreferenceKeys();
    static void RemovePreference(const String& key);
    /// Cancels pending notifications and/or alarms; nothing when both are false.
    static void CancelNotifications(bool notify, bool alarm);
    static String GetGCMRegistrationId();
    static std::vector<String> GetNotificationData();
    static void RemoveNotificationData();
    static int32_t GetNotificationFilter();
    static void SetNotificationBackground(bool background);

    // Native dialogs and panels -----------------------------------------------------------------
    // Each runs on the UI thread while the caller waits. Where neither the device nor the editor's
    // dialog program answers, the host's own dialogs do (the window asks the player; headless the
    // input script answers, else the documented default), so every one of them has an answer.

    /// Deactivates the application, shows a modal dialog and returns the pressed answer (1 accepts
    /// a notice, 4 yes, 8 no). `buttons` is a comma-separated list, null for the type's own.
    static int32_t ShowDialog(int32_t type, const String& title, const String& text, const String& buttons);
    /// Deactivates the application and asks for one line of text; the entered text, or null when
    /// the player backed out. iOS outside the editor: `text` unchanged.
    static String ImeOnBlock(const String& text, int32_t displayMode, int32_t inputMode);
    /// Deactivates the application and shows the text-input panel until it closes: item 0 present
    /// (not null) when the positive button closed it, item 1 the entered text. iOS outside the
    /// editor: [text, text] without a panel.
    static std::vector<String> ShowFepPanel(const String& title, const String& text, int32_t mode,
                                            const String& positive, const String& negative,
                                            int32_t maxLength);
    /// Opens the panel without blocking and remembers the arguments.
    static void StartFepPanel(const String& title, const String& text, int32_t mode, const String& positive,
                              const String& negative, int32_t maxLength);
    /// The started panel has closed (at once off the device).
    static bool IsFepPanelFinish();
    /// The started panel's two items (off the device: the remembered panel, shown now).
    static std::vector<String> GetFepPanelResult();
    /// Deactivates the application and opens the language panel without blocking: the host's list
    /// panel of the `titles` (`selected` marked), with the custom location in its field and the
    /// buttons Download (-1), Template (English) and Template (日本語) (-2) and Help (-3); the window
    /// shows it, the input answers it, and nobody there backs out. `mode` 1 says the last download
    /// failed.
    static void StartLanguagePanel(const std::vector<String>& titles, int32_t selected,
                                   const String& customLocation, int32_t mode);
    /// The started panel has closed (at once when none is open).
    static bool IsLanguagePanelFinish();
    /// Item 0 the result code as decimal text (a chosen index, or -1 download with the location in
    /// item 1, -2 template with "ja" or "en" in item 1, -3 help), null when the panel backed out;
    /// empty before any panel and while one is open.
    static std::vector<String> GetLanguagePanelResult();

    // The rules behind the answers, for tests ---------------------------------------------------
    /// Digits of a version text up to the first character that is neither digit nor "." (dots
    /// skipped) read as one number; 0 when the text starts with no digit.
    static int32_t ParseEngineVersion(std::string_view version);
    /// `GetReleaseNumber`'s rule applied to a release text.
    static String ReleaseNumberOf(const String& release);
    /// A device pixel value at the application's resolution ratio: value * ratio / 100 + 0.01.
    static int32_t ScaleByResolution(int32_t value);
    /// The value of `key` in a referrer text "a=1&b=2" (names trimmed, values not); null for none.
    static String FindReferrerValue(const String& text, const String& key);
    /// The saved file's name: "{date}" replaced by the local time "yyyyMMdd-HHmmss".
    static String StampedName(const String& file);
    /// Sets the package name and the install referrer that the device reports (a build's
    /// identity; tests). Null goes back to the device's own answer.
    static void SetPackageName(const String& name);
    static void SetInstallReferrerText(const String& text);
    /// Forgets the bound application and every cache.
    static void ResetForTest();
};

}  // namespace tfw
