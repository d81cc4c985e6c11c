/*
 * Answers the game's questions about the device (sizes, release, preferences, saved files, dialogs
 * and input panels) from the host engine, or with fixed values where the host has nothing to
 * offer. Host work mostly goes through OnUi or OnUiVoid, which run it on the UI thread and wait.
 * Values that have been read are kept in one BridgeState behind a mutex, and that mutex must be
 * free when OnUi is called, since finding the app takes it too. OnDevice picks between the host's
 * path and the editor's or fallback path. The non-blocking panels are used in the order start,
 * poll for the finish, fetch the result.
 */
#include "services/TovraPlugin.h"

#include <algorithm>
#include <any>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <optional>
#include <utility>

#include "core/Base64.h"
#include "core/Config.h"
#include "core/Exception.h"
#include "core/JCalendar.h"
#include "core/JInteger.h"
#include "core/JSystem.h"
#include "core/JavaPlugin.h"
#include "core/Log.h"
#include "host/AtomicFile.h"
#include "host/Engine.h"
#include "host/HostLog.h"
#include "services/AdMobPlugin.h"
#include "services/FepPanel.h"
#include "services/NativeDialog.h"
#include "services/NativeStringUtil.h"
#include "services/ServiceApp.h"

namespace tfw {

namespace {

// Marks an integer that has not been read yet. Zero is a real answer for these fields, so it
// cannot serve as the mark.
constexpr int32_t kNotRead = 2147483647;
// Device preferences live in the host's preference store under this prefix.
constexpr std::string_view kPreferencePrefix = "device.";

// The one shared record behind the static methods. Its mutex is not recursive, so code holding it
// must not call another method here that locks it, such as App or GetAppWidth.
struct BridgeState {
    std::mutex mutex;
    // Set by Init. While it is null, App asks ServiceApp::Current instead.
    ServiceApp* app = nullptr;
    String release;  // null: not read
    // -1 means not read, 0 no and 1 yes.
    int32_t isTablet = -1;
    int32_t systemBarHeight = kNotRead;
    int32_t statusBarHeight = kNotRead;
    int32_t engineVersion = kNotRead;
    int32_t statusBarPosition = kNotRead;
    // The last screen size read while no input panel was up; GetWidth and GetHeight repeat it
    // during a panel.
    int32_t lastCanvasWidth = 0, lastCanvasHeight = 0;
    // -1 means not read. UpdateAppSize can swap the pair and ResetResolution clears it.
    int32_t appWidth = -1, appHeight = -1;
    // The last computed ratio in percent. The four sizes below are its cache key, and it holds
    // only while they all match.
    float scaleRatio = 0;
    int32_t scaleRatioReqWidth = 0, scaleRatioReqHeight = 0;
    int32_t scaleRatioAppWidth = 0, scaleRatioAppHeight = 0;
    // Requested width * 100 / ratio, or 0 when there is no usable ratio. It lets GetScaleRatio
    // answer for other widths while an input panel is up.
    float scaleRatioBase = 0;
    String packageName;  // null: not read
    String referrer;     // null: none
    // The last non-blocking input panel's arguments, and the language panel's result.
    String fepTitle, fepText, fepPositive, fepNegative;
    int32_t fepMode = 0, fepMaxLength = 0;
    std::vector<String> langPanelResult;
    bool langPanelOpen = false;  // the host's list panel was started and its answer not taken
};

BridgeState& State() {
    // A function-local static is built on first use and thread-safely, so there is no start-up
    // order to care about.
    static BridgeState state;
    return state;
}

host::Engine* Engine() {
    return host::Engine::Current();
}

// Runs a device reader on the UI thread and waits; at once when already there, or when no UI
// thread is known yet (nobody would serve the queue).
template <class T, class F>
T OnUi(F&& reader) {
    // App locks the state mutex, so holding it here would deadlock. It would also block a reader
    // that locks the mutex on the UI thread while this thread waits for it.
    ServiceApp* app = TovraPlugin::App();
    if (app == nullptr || !app->HasUiThread() || app->CheckUiThread()) return reader();
    std::any result =
        app->RunOnUiThread(ServiceApp::UIMethod([&]() -> std::any { return std::any(reader()); }), true);
    // any_cast wants exactly T: a reader returning a string literal for T = String would work on
    // the direct path and throw on the queued one. Each reader therefore has to return T itself.
    return std::any_cast<T>(std::move(result));
}

template <class F>
void OnUiVoid(F&& action) {
    ServiceApp* app = TovraPlugin::App();
    if (app == nullptr || !app->HasUiThread() || app->CheckUiThread()) {
        action();
        return;
    }
    // The final true makes the call wait, which is what lets the actions capture the caller's
    // locals by reference.
    app->RunOnUiThread(ServiceApp::ThreadStart([&] { action(); }), true);
}

// Refuses empty names, the two dot folders, both kinds of slash, and an embedded NUL, which would
// cut the name short once it is used as a C string.
bool IsPlainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos && name.find('\0') == std::string::npos;
}

void WriteBytes(const std::filesystem::path& file, const ByteArray& data) {
    host::WriteFileAtomically(
        file, std::string_view(reinterpret_cast<const char*>(data.Data()), static_cast<size_t>(data.Size())));
}

// The editor's stand-in for the device storage: a folder of the data path.
void WriteInEditorFolder(const char* sub, const String& name, const ByteArray& data) {
    ServiceApp* app = TovraPlugin::App();
    // Without an app the data path is empty, so the folder is relative to the working directory.
    std::filesystem::path folder =
        std::filesystem::path(app ? app->GetDataPath().ToUtf8() : std::string()) / sub;
    std::filesystem::create_directories(folder);
    std::filesystem::path file = folder / name.ToUtf8();
    WriteBytes(file, data);
    Log::Info(String::FromUtf8(file.string()));
}

}  // namespace

// The switch between the two paths of this class. When it is false, preferences are neither stored
// nor read, and the dialogs try the editor's program or a fallback.
bool TovraPlugin::OnDevice() {
    // The device plug-in is the Android build's (an iOS build has none), outside the editor.
    return Config::APPLI_TYPE == 2 && !Config::ENGINE_EDITOR && JavaPlugin::DeviceSideAvailable();
}

// The lock is released before ServiceApp::Current is called, so only the stored pointer is read
// under it.
ServiceApp* TovraPlugin::App() {
    BridgeState& s = State();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (s.app != nullptr) return s.app;
    }
    return ServiceApp::Current();
}

void TovraPlugin::Init(int32_t language, bool log) {
    {
        // The app is stored before anything else runs, because OnUiVoid below looks it up through
        // App.
        BridgeState& s = State();
        std::lock_guard<std::mutex> lock(s.mutex);
        s.app = ServiceApp::Current();
    }
    JavaPlugin::Init();
    AdMobPlugin::Init();
    OnUiVoid([&] {
        // The host's device side needs no start; say so when logging is asked for.
        if (OnDevice() && log) host::WriteLog("device: started, language " + std::to_string(language));
    });
}

void TovraPlugin::Finish() {
    OnUiVoid([] {
        if (OnDevice() && Config::PRINT) host::WriteLog("device: finished");
    });
}

// The pattern of the cached getters: look under the lock, read without it, store under it again.
// Two threads may both read on the first call, which does no harm as the reader returns a
// constant.
String TovraPlugin::GetRelease() {
    BridgeState& s = State();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (!s.release.IsNull()) return s.release;
    }
    // Linux has no release of the phone system the callers compare against.
    String release = OnUi<String>([] { return String("5.0"); });
    std::lock_guard<std::mutex> lock(s.mutex);
    s.release = release;
    return release;
}

// Keeps only digits and dots, so "4.4W" becomes "4.4". Text without either, the empty text
// included, gives "7.0".
String TovraPlugin::ReleaseNumberOf(const String& release) {
    std::u16string kept;
    for (char16_t c : release.View()) {
        if ((c >= u'0' && c <= u'9') || c == u'.') kept.push_back(c);
    }
    return kept.empty() ? String("7.0") : String(kept);
}

String TovraPlugin::GetReleaseNumber() {
    return ReleaseNumberOf(GetRelease());
}

bool TovraPlugin::IsTablet() {
    BridgeState& s = State();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (s.isTablet != -1) return s.isTablet == 1;
    }
    // A desktop is no tablet.
    int32_t answer = OnUi<int32_t>([] { return 0; });
    std::lock_guard<std::mutex> lock(s.mutex);
    s.isTablet = answer;
    return answer == 1;
}

int32_t TovraPlugin::ScaleByResolution(int32_t value) {
    ServiceApp* app = App();
    float ratio = app ? app->GetResolutionScaleRatio() : 100.0f;
    // The ratio is a percentage: 30 at 50 gives 15.01, cut to 15. The added 0.01 keeps a product
    // that lands just under a whole number, such as 14.99999, from being cut to 14. Without an app
    // the ratio is 100 and the value comes back unchanged.
    return static_cast<int32_t>(static_cast<float>(value) * ratio / 100.0f + 0.01f);
}

// Both branches come to 0, since scaling 0 gives 0.01, cut to 0. The answer stays cached until
// ResetForTest; ResetResolution leaves it alone.
int32_t TovraPlugin::GetSystemBarHeight() {
    BridgeState& s = State();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (s.systemBarHeight != kNotRead) return s.systemBarHeight;
    }
    // A desktop window has no system bar.
    int32_t answer = OnUi<int32_t>([] { return OnDevice() ? ScaleByResolution(0) : 0; });
    std::lock_guard<std::mutex> lock(s.mutex);
    s.systemBarHeight = answer;
    return answer;
}

int32_t TovraPlugin::GetStatusBarHeight() {
    int32_t answer = 0;
    // 530 stands for version 5.3.0 in the form ParseEngineVersion produces. GetEngineVersion locks
    // the mutex itself, so it has to be called before the lock below is taken.
    if (OnDevice() && GetEngineVersion() >= 530) {
        // Nor a status bar.
        answer = std::max(0, OnUi<int32_t>([] { return ScaleByResolution(0); }));
    }
    BridgeState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Recorded but not used as a shortcut: each call works the height out again.
    s.statusBarHeight = answer;
    return answer;
}

int32_t TovraPlugin::GetStatusBarPosition() {
    BridgeState& s = State();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (s.statusBarPosition != kNotRead) return s.statusBarPosition;
    }
    int32_t answer = OnUi<int32_t>([] { return 0; });
    std::lock_guard<std::mutex> lock(s.mutex);
    s.statusBarPosition = answer;
    return answer;
}

// Drops the dots and stops at the first other non-digit, so "5.6.1f1" gives 561 and an empty text
// gives 0. Parts are not padded: "5.10.0" gives 5100, so comparisons suit versions with the same
// number of digits.
int32_t TovraPlugin::ParseEngineVersion(std::string_view version) {
    int64_t number = 0;
    for (char c : version) {
        if (c == '.') continue;
        if (c < '0' || c > '9') break;
        number = number * 10 + (c - '0');
        // A version text is a few digits; keep a silly one from overflowing.
        if (number > 214748364) break;
    }
    return static_cast<int32_t>(number);
}

int32_t TovraPlugin::GetEngineVersion() {
    BridgeState& s = State();
    // The lock is held for the whole call, which works because the version is read directly and
    // not through OnUi.
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.engineVersion == kNotRead) s.engineVersion = ParseEngineVersion(host::Engine::Version());
    return s.engineVersion;
}

// Null means not read, so the empty name is a valid cached answer and is not asked for again. A
// name given through SetPackageName is returned from the cache.
String TovraPlugin::GetPackageName() {
    BridgeState& s = State();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (!s.packageName.IsNull()) return s.packageName;
    }
    // No package on this platform, and the editor's player settings are not at hand.
    String answer = OnUi<String>([] { return String(""); });
    std::lock_guard<std::mutex> lock(s.mutex);
    s.packageName = answer;
    return answer;
}

void TovraPlugin::Fullscreen(bool enable) {
    // A fixed fullscreen setting wins over the caller, and the request is then ignored.
    if (Config::FULLSCREEN) return;
    OnUiVoid([enable] {
        // Passes the current size back, so only the window mode is meant to change.
        if (host::Engine* e = Engine()) e->SetResolution(e->ScreenWidth(), e->ScreenHeight(), enable);
    });
}

bool TovraPlugin::IsFullscreen() {
    return OnUi<bool>([] { return Engine() ? Engine()->FullScreen() : false; });
}

int32_t TovraPlugin::GetWidth() {
    return OnUi<int32_t>([] {
        BridgeState& s = State();
        std::lock_guard<std::mutex> lock(s.mutex);
        // While an input panel is up, the last size is repeated, so the reported width does not
        // follow changes made during input. If nothing was read before the panel opened, that is
        // 0.
        if (panel::FepPanel::Current() != nullptr) return s.lastCanvasWidth;
        s.lastCanvasWidth = Engine() ? Engine()->ScreenWidth() : 0;
        return s.lastCanvasWidth;
    });
}

int32_t TovraPlugin::GetHeight() {
    return OnUi<int32_t>([] {
        BridgeState& s = State();
        std::lock_guard<std::mutex> lock(s.mutex);
        // Repeats the last height during an input panel, as GetWidth does. The two are stored
        // separately, so each must have been asked for once before the panel opens to have a real
        // value.
        if (panel::FepPanel::Current() != nullptr) return s.lastCanvasHeight;
        s.lastCanvasHeight = Engine() ? Engine()->ScreenHeight() : 0;
        return s.lastCanvasHeight;
    });
}

// Cached after the first read, except in the editor, where each call reads the screen again.
// Elsewhere a new size shows only after UpdateAppSize or ResetResolution.
int32_t TovraPlugin::GetAppWidth() {
    BridgeState& s = State();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (s.appWidth != -1 && !Config::ENGINE_EDITOR) return s.appWidth;
    }
    // The engine's screen is the application area here, already at the rendering resolution.
    int32_t answer = OnUi<int32_t>([] { return Engine() ? Engine()->ScreenWidth() : 0; });
    std::lock_guard<std::mutex> lock(s.mutex);
    s.appWidth = answer;
    return answer;
}

// Follows the same rule as GetAppWidth. The two sides are read separately, so a change of screen
// between the calls can leave a mixed pair until a reset.
int32_t TovraPlugin::GetAppHeight() {
    BridgeState& s = State();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (s.appHeight != -1 && !Config::ENGINE_EDITOR) return s.appHeight;
    }
    int32_t answer = OnUi<int32_t>([] { return Engine() ? Engine()->ScreenHeight() : 0; });
    std::lock_guard<std::mutex> lock(s.mutex);
    s.appHeight = answer;
    return answer;
}

// Follows a rotation without a new read. With 720 x 1280 stored and a screen of 1280 x 720, the
// screen is wide and the area is not, so the pair is swapped.
void TovraPlugin::UpdateAppSize() {
    host::Engine* e = Engine();
    if (e == nullptr) return;
    bool screenTall = e->ScreenWidth() < e->ScreenHeight();
    bool screenWide = e->ScreenWidth() > e->ScreenHeight();
    BridgeState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Both sides must have been read, or a swap could move the -1 mark onto the other side.
    if (s.appWidth == -1 || s.appHeight == -1) return;
    bool areaTall = s.appWidth < s.appHeight;
    bool areaWide = s.appWidth > s.appHeight;
    // A square screen is neither tall nor wide and leaves the pair as it is.
    if ((screenTall && !areaTall) || (screenWide && !areaWide)) std::swap(s.appWidth, s.appHeight);
}

// Makes the next size calls read the screen again. The scale ratio needs no clearing, because its
// cache key includes the application size.
void TovraPlugin::ResetResolution() {
    BridgeState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.appWidth = -1;
    s.appHeight = -1;
    s.statusBarHeight = kNotRead;
}

// Gives the percentage at which the requested size fits the application area, limited by the
// tighter side. For 640 x 960 in 1280 x 1600, the sides give 200 and 166.67, so the answer is
// 166.67.
float TovraPlugin::GetScaleRatio(int32_t width, int32_t height) {
    // Both sizes are fetched before the lock, because the getters take the same mutex.
    int32_t appWidth = GetAppWidth();
    int32_t appHeight = GetAppHeight();
    BridgeState& s = State();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (width == s.scaleRatioReqWidth && height == s.scaleRatioReqHeight &&
            appWidth == s.scaleRatioAppWidth && appHeight == s.scaleRatioAppHeight) {
            return s.scaleRatio;
        }
        // During an input panel the scale from before is carried over, whatever the area is now.
        // After the 640 and 166.67 case the base is 384, so a width of 320 gives 32000 / 384 =
        // 83.3. The height is ignored and the cache is left untouched.
        if (panel::FepPanel::Current() != nullptr && s.scaleRatioBase > 0)
            return static_cast<float>(width * 100) / s.scaleRatioBase;
    }
    // Linux has no device ratio of its own: the area decides, as off the device.
    float ratio = OnUi<float>([&] {
        // Avoids a division by zero. The resulting 0 also sets the base to 0, which turns the
        // panel shortcut above off.
        if (width == 0 || height == 0) return 0.0f;
        return std::min(static_cast<float>(appWidth) * 100.0f / static_cast<float>(width),
                        static_cast<float>(appHeight) * 100.0f / static_cast<float>(height));
    });
    std::lock_guard<std::mutex> lock(s.mutex);
    s.scaleRatioReqWidth = width;
    s.scaleRatioReqHeight = height;
    s.scaleRatioAppWidth = appWidth;
    s.scaleRatioAppHeight = appHeight;
    s.scaleRatio = ratio;
    s.scaleRatioBase = ratio > 0 ? static_cast<float>(width * 100) / ratio : 0;
    return ratio;
}

int64_t TovraPlugin::GetClockTime() {
    return OnUi<int64_t>([] { return JSystem::CurrentTimeMillis(); });
}

bool TovraPlugin::SetClockTime(int64_t /*time*/, int32_t /*precision*/) {
    // The system clock is not ours to set.
    return false;
}

std::vector<int32_t> TovraPlugin::GetBatteryInfo() {
    return OnUi<std::vector<int32_t>>([] { return std::vector<int32_t>{0, 0}; });
}

bool TovraPlugin::SupportsDepth24() {
    // The host's render targets always carry a 24-bit depth buffer.
    return true;
}

// Finds one value in "name=value&name=value" text: "a=1&b=2" with key "b" gives "2". A null key
// returns the whole text, an unknown one null, and the first match wins.
String TovraPlugin::FindReferrerValue(const String& text, const String& key) {
    if (text.IsNull()) return String();
    if (key.IsNull()) return text;
    std::u16string_view t = text.View();
    size_t p = 0;
    while (p < t.size()) {
        size_t eq = t.find(u'=', p);
        if (eq == std::u16string_view::npos) break;
        std::u16string_view name = t.substr(p, eq - p);
        // Spaces and control characters around the name are trimmed, as they sort at or below the
        // space. The value is returned exactly as written.
        while (!name.empty() && name.front() <= u' ')
            name.remove_prefix(1);
        while (!name.empty() && name.back() <= u' ')
            name.remove_suffix(1);
        size_t amp = t.find(u'&', eq + 1);
        // The last value has no "&" after it and runs to the end of the text; p then passes the
        // end and the loop stops.
        if (amp == std::u16string_view::npos) amp = t.size();
        std::u16string_view value = t.substr(eq + 1, amp - eq - 1);
        p = amp + 1;
        if (name == key.View()) return String(value);
    }
    return String();
}

// Off the device the answer is null even if a text was set. A null key asks for the whole text.
String TovraPlugin::GetInstallReferrer(const String& key) {
    if (!OnDevice()) return String();
    // Nothing installs this program through a store that passes a referrer, unless one is given.
    String text = OnUi<String>([] {
        std::lock_guard<std::mutex> lock(State().mutex);
        return State().referrer.IsNull() ? String() : State().referrer;
    });
    return FindReferrerValue(text, key);
}

// Overrides what GetPackageName answers. Null puts the field back to not read, so the next call
// fills it again.
void TovraPlugin::SetPackageName(const String& name) {
    std::lock_guard<std::mutex> lock(State().mutex);
    State().packageName = name;
}

void TovraPlugin::SetInstallReferrerText(const String& text) {
    std::lock_guard<std::mutex> lock(State().mutex);
    State().referrer = text;
}

void TovraPlugin::ShowToast(const String& text, int32_t /*duration*/) {
    OnUiVoid([&] { host::WriteLog("toast: " + text.ToUtf8()); });
}

void TovraPlugin::Vibrator(const std::vector<int64_t>& /*pattern*/) {
    // A desktop does not vibrate.
}

// Puts the current time into a file name as yyyymmdd-hhmmss. A name without a dot is treated as a
// bare extension, so "png" becomes the stamp followed by ".png".
String TovraPlugin::StampedName(const String& file) {
    std::unique_ptr<JCalendar> c = JCalendar::GetInstance();
    char stamp[32];
    // The field numbers are those of Java's Calendar: year, month, day, hour of day, minute and
    // second. Its months count from 0, so March arrives as 2 and needs the + 1 to print as 03.
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", c->Get(1), c->Get(2) + 1, c->Get(5),
                  c->Get(11), c->Get(12), c->Get(13));
    String name = file;
    if (name.IndexOf(u'.') < 0) name = String(stamp) + "." + name;
    std::u16string out;
    std::u16string_view v = name.View();
    const std::u16string s16 = String(stamp).ToU16();
    // Every "{date}" is replaced in one pass over the input, so inserted text is not scanned
    // again. Near the end substr simply returns fewer characters, which cannot match.
    for (size_t i = 0; i < v.size();) {
        if (v.substr(i, 6) == u"{date}") {
            out += s16;
            i += 6;
        } else {
            out.push_back(v[i++]);
        }
    }
    return String(out);
}

// Stores data under the stamped name and reports that name through saved. In the editor the file
// is written to the "sd" folder, yet the answer is false and saved stays null.
bool TovraPlugin::SaveToSd(const String& file, const ByteArray& data, String& saved) {
    saved = String();
    String name;
    bool stored = OnUi<bool>([&] {
        // The stamp is taken when the UI thread gets to the work, not when the caller asked.
        name = StampedName(file);
        if (Config::ENGINE_EDITOR) {
            WriteInEditorFolder("sd", name, data);
            return false;
        }
        if (!OnDevice()) return false;
        host::Engine* e = Engine();
        std::string plain = name.ToUtf8();
        // Only a plain file name may reach the storage folder; a path in it is refused.
        if (e == nullptr || !IsPlainFileName(plain)) return false;
        WriteBytes(e->Folders().Ensure(host::DataFolder::Screenshots) / plain, data);
        return true;
    });
    if (stored) saved = name;
    return stored;
}

// Writes only in the editor and answers false in every case, so saved is always null on return.
bool TovraPlugin::SaveToTmpCaptureDirectory(const String& file, const ByteArray& data, String& saved) {
    saved = String();
    OnUiVoid([&] {
        String name = StampedName(file);
        if (Config::ENGINE_EDITOR) WriteInEditorFolder("tmp/capture", name, data);
    });
    return false;
}

// The bytes are kept as Base64, since the store takes strings and raw data may hold bytes that are
// not valid text. Off the device the call does nothing.
void TovraPlugin::PutPreference(const String& key, const ByteArray& data) {
    if (!OnDevice()) return;
    OnUiVoid([&] {
        if (host::Engine* e = Engine())
            e->Prefs().SetString(std::string(kPreferencePrefix) + key.ToUtf8(),
                                 Base64::Encode(data.Span()).ToUtf8());
    });
}

// Off the device, without an engine, and for an unknown key the answer is a default ByteArray.
ByteArray TovraPlugin::GetPreference(const String& key) {
    if (!OnDevice()) return ByteArray();
    return OnUi<ByteArray>([&] {
        host::Engine* e = Engine();
        std::string k = std::string(kPreferencePrefix) + key.ToUtf8();
        if (e == nullptr || !e->Prefs().HasKey(k)) return ByteArray();
        std::optional<std::vector<uint8_t>> bytes = Base64::Decode(String::FromUtf8(e->Prefs().GetString(k)));
        // A value this bridge did not write reads as missing.
        return bytes ? ByteArray(std::move(*bytes)) : ByteArray();
    });
}

std::vector<String> TovraPlugin::GetPreferenceKeys() {
    if (!OnDevice()) return {};
    return OnUi<std::vector<String>>([] {
        std::vector<String> keys;
        if (host::Engine* e = Engine()) {
            for (const std::string& k : e->Prefs().Keys()) {
                // The store is shared with other settings, so only prefixed keys count. The prefix
                // is cut off, and "device.score" comes back as "score", ready to be passed to
                // GetPreference.
                if (k.starts_with(kPreferencePrefix))
                    keys.push_back(String::FromUtf8(k.substr(kPreferencePrefix.size())));
            }
        }
        return keys;
    });
}

// Adds the same prefix as PutPreference, so a store key outside the device preferences cannot be
// deleted from here.
void TovraPlugin::RemovePreference(const String& key) {
    if (!OnDevice()) return;
    OnUiVoid([&] {
        if (host::Engine* e = Engine()) e->Prefs().DeleteKey(std::string(kPreferencePrefix) + key.ToUtf8());
    });
}

void TovraPlugin::CancelNotifications(bool notify, bool alarm) {
    if (!notify && !alarm) return;
    // The desktop keeps no local notifications to cancel.
}

String TovraPlugin::GetGCMRegistrationId() {
    return String();
}

std::vector<String> TovraPlugin::GetNotificationData() {
    return {};
}

void TovraPlugin::RemoveNotificationData() {}

int32_t TovraPlugin::GetNotificationFilter() {
    return 0;
}

void TovraPlugin::SetNotificationBackground(bool /*background*/) {}

namespace {

// Called on the UI thread before a dialog, a blocking input or the language panel is shown.
// Without an app it does nothing.
void Deactivate() {
    if (ServiceApp* app = TovraPlugin::App()) app->Deactivate();
}

// Here the text inputs hand the given text straight back without asking.
bool IosOutsideEditor() {
    return Config::APPLI_TYPE == 3 && !Config::ENGINE_EDITOR;
}

// Item `i` of a device answer, null when missing.
String Item(const std::optional<std::vector<String>>& items, size_t i) {
    return items && i < items->size() ? (*items)[i] : String();
}

String IntText(int32_t n) {
    return String(std::to_string(n).c_str());
}

host::TextPanelRequest PanelRequest(const String& title, const String& text, int32_t mode,
                                    const String& positive, const String& negative, int32_t maxLength) {
    host::TextPanelRequest r;
    r.title = title.ToUtf8();
    r.text = text.ToUtf8();
    // Empty or null labels are not copied, so the request keeps the button texts it was built
    // with.
    if (!positive.IsNullOrEmpty()) r.positive = positive.ToUtf8();
    if (!negative.IsNullOrEmpty()) r.negative = negative.ToUtf8();
    r.mode = mode;
    r.maxLength = maxLength;
    return r;
}

// The host's panel answer in the device's answer form, read back as the device's answer is.
std::vector<String> PanelItems(const host::TextPanelAnswer& a) {
    // The first item is the text only if it was accepted and null otherwise; the second is the
    // text either way. A refused "abc" is thus joined as null and "abc", and callers tell a
    // refusal by the first item.
    String text = String::FromUtf8(a.text);
    String joined = native::util::StringUtil::Join({a.positive ? text : String(), text});
    std::optional<std::vector<String>> items = native::util::StringUtil::GetStrArray(joined);
    return {Item(items, 0), Item(items, 1)};
}

// Waits for the host's panel and returns its answer. Without an engine the default answer for the
// request is used, so there are always two items.
std::vector<String> HostPanel(const host::TextPanelRequest& request) {
    host::Engine* e = Engine();
    host::TextPanelAnswer a =
        e != nullptr ? e->ShowTextPanel(request) : host::DefaultTextPanelAnswer(request);
    return PanelItems(a);
}

// A missing answer becomes a NullReferenceException, which ShowDialog catches as its signal to try
// the next way of asking.
int32_t ParseAnswer(const std::optional<std::vector<String>>& items) {
    String first = Item(items, 0);
    if (first.IsNull()) throw NullReferenceException(String("no answer from the dialog program"));
    return JInteger::ParseInt(first);
}

}  // namespace

int32_t TovraPlugin::ShowDialog(int32_t type, const String& title, const String& text,
                                const String& buttons) {
    return OnUi<int32_t>([&] {
        Deactivate();
        if (!OnDevice()) {
            // The editor's dialog program first; asked again without buttons when it gives nothing.
            try {
                return ParseAnswer(
                    native::util::Dialog::ShowEditorDialog({"dialog", IntText(type), title, text, buttons}));
            } catch (const NullReferenceException&) {
            }
            try {
                return ParseAnswer(
                    native::util::Dialog::ShowEditorDialog({"dialog", IntText(type), title, text}));
            } catch (const NullReferenceException&) {
                // No dialog program: the host asks.
            }
        }
        host::DialogRequest request;
        request.type = type;
        request.title = title.ToUtf8();
        request.message = text.ToUtf8();
        // "Yes,No" gives two labels. Null leaves the list empty, while an empty text gives one
        // empty label, because the loop adds a piece before it looks for the end. Labels cannot
        // contain a comma.
        if (!buttons.IsNull()) {
            std::string all = buttons.ToUtf8();
            size_t from = 0;
            for (;;) {
                size_t comma = all.find(',', from);
                request.buttons.push_back(
                    all.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
                if (comma == std::string::npos) break;
                from = comma + 1;
            }
        }
        // On and off the device the host answers: its window, the input script, or the default.
        host::Engine* e = Engine();
        return e ? e->ShowDialog(request) : host::DefaultDialogAnswer(request);
    });
}

String TovraPlugin::ImeOnBlock(const String& text, int32_t displayMode, int32_t inputMode) {
    return OnUi<String>([&] {
        Deactivate();
        if (!OnDevice()) {
            if (IosOutsideEditor()) return text;
            std::optional<std::vector<String>> items = native::util::Dialog::ShowEditorDialog({"ime", text});
            // An answer from the editor's program ends the matter, even if its first item is
            // missing and null is returned. Only no answer at all goes on to the host's panel.
            if (items) return Item(items, 0);
        }
        (void)displayMode;
        std::vector<String> r = HostPanel(PanelRequest(String(""), text, inputMode, String(), String(), 0));
        // A null first item means the panel was backed out of, and the caller gets null instead of
        // the unchanged text.
        return r[0].IsNull() ? String() : r[1];
    });
}

std::vector<String> TovraPlugin::ShowFepPanel(const String& title, const String& text, int32_t mode,
                                              const String& positive, const String& negative,
                                              int32_t maxLength) {
    return OnUi<std::vector<String>>([&]() -> std::vector<String> {
        Deactivate();
        if (!OnDevice()) {
            // Both items are set, which reads as an accepted input with the text unchanged.
            if (IosOutsideEditor()) return {text, text};
            std::optional<std::vector<String>> items =
                native::util::Dialog::ShowEditorDialog({"input", title, text, positive, negative});
            if (items) return {Item(items, 0), Item(items, 1)};
        }
        return HostPanel(PanelRequest(title, text, mode, positive, negative, maxLength));
    });
}

void TovraPlugin::StartFepPanel(const String& title, const String& text, int32_t mode, const String& positive,
                                const String& negative, int32_t maxLength) {
    {
        BridgeState& s = State();
        std::lock_guard<std::mutex> lock(s.mutex);
        // The arguments are kept even when no panel is started below, because off the device
        // GetFepPanelResult shows the input and needs them then.
        s.fepTitle = title;
        s.fepText = text;
        s.fepMode = mode;
        s.fepPositive = positive;
        s.fepNegative = negative;
        s.fepMaxLength = maxLength;
    }
    if (!OnDevice()) return;
    OnUiVoid([&] {
        if (host::Engine* e = Engine())
            e->StartTextPanel(PanelRequest(title, text, mode, positive, negative, maxLength));
    });
}

bool TovraPlugin::IsFepPanelFinish() {
    // Off the device nothing runs in the background, so a polling caller moves straight on to
    // GetFepPanelResult.
    if (!OnDevice()) return true;
    return OnUi<bool>([] {
        host::Engine* e = Engine();
        return e == nullptr || e->TextPanelFinished();
    });
}

std::vector<String> TovraPlugin::GetFepPanelResult() {
    BridgeState& st = State();
    host::TextPanelRequest request;
    {
        // The request is built under the lock and used after its release, as OnUi needs the mutex
        // free.
        std::lock_guard<std::mutex> lock(st.mutex);
        request = PanelRequest(st.fepTitle, st.fepText, st.fepMode, st.fepPositive, st.fepNegative,
                               st.fepMaxLength);
    }
    return OnUi<std::vector<String>>([&]() -> std::vector<String> {
        if (OnDevice()) {
            host::Engine* e = Engine();
            // Taking the answer removes it from the host, so a second call gets the backed-out
            // form.
            std::optional<host::TextPanelAnswer> a = e != nullptr ? e->TakeTextPanelAnswer() : std::nullopt;
            // Nothing was started (or the answer was taken): the panel backed out unchanged.
            return PanelItems(a ? *a : host::TextPanelAnswer{false, request.text});
        }
        // Off the device the input happens here and blocks until answered, so each call asks
        // again.
        String title = String::FromUtf8(request.title), text = String::FromUtf8(request.text);
        std::optional<std::vector<String>> items = native::util::Dialog::ShowEditorDialog(
            {"input", title, text, String::FromUtf8(request.positive), String::FromUtf8(request.negative)});
        if (items) return {Item(items, 0), Item(items, 1)};
        return HostPanel(request);
    });
}

namespace {

host::ListPanelRequest LanguagePanelRequest(const std::vector<String>& titles, int32_t selected,
                                            const String& customLocation, int32_t mode) {
    host::ListPanelRequest r;
    r.title = mode == 1 ? "Language (the download failed)" : "Language";
    // A null title becomes an empty row and is not skipped, so row numbers still match the
    // caller's list.
    for (const String& t : titles)
        r.items.push_back(t.IsNull() ? std::string() : t.ToUtf8());
    r.selected = selected;
    r.field = customLocation.IsNull() ? std::string() : customLocation.ToUtf8();
    r.fieldLabel = "Language pack from (URL)";
    // The buttons carry negative codes, which keeps them apart from codes of 0 and up.
    r.buttons = {{"Download", -1, std::nullopt},
                 {"Template (English)", -2, "en"},
                 {"Template (日本語)", -2, "ja"},
                 {"Help", -3, ""}};
    r.mode = mode;
    return r;
}

// The panel's answer in the device's form: the code as decimal text (null when it went back)
// and its text (the location, or "ja" / "en" for a template).
std::vector<String> LanguageItems(const host::ListPanelAnswer& a) {
    if (!a.code) return {String(), String()};
    // Code 2 without a text gives "2" and null; code -2 with "ja" gives "-2" and "ja". For a
    // negative code an empty text stays empty and does not become null.
    return {IntText(*a.code), a.text.empty() && *a.code >= 0 ? String() : String::FromUtf8(a.text)};
}

}  // namespace

void TovraPlugin::StartLanguagePanel(const std::vector<String>& titles, int32_t selected,
                                     const String& customLocation, int32_t mode) {
    {
        BridgeState& s = State();
        std::lock_guard<std::mutex> lock(s.mutex);
        // The old result and the open flag are cleared first, so a poll or fetch cannot return the
        // previous panel's answer.
        s.langPanelResult.clear();
        s.langPanelOpen = false;
    }
    OnUiVoid([&] {
        Deactivate();
        std::optional<std::vector<String>> answer;
        if (!OnDevice()) {
            String joined;
            for (size_t i = 0; i < titles.size(); ++i)
                joined = i == 0 ? titles[i] : joined + "," + titles[i];
            // The editor's program blocks and its answer is stored at once, leaving the open flag
            // false. Only without such an answer is the host's list panel started.
            answer = native::util::Dialog::ShowEditorDialog(
                {"lang", joined, IntText(selected), customLocation, IntText(mode)});
        }
        host::Engine* e = Engine();
        // The host's list panel: open until its answer comes (the window's, or the input's).
        if (!answer && e != nullptr)
            e->StartListPanel(LanguagePanelRequest(titles, selected, customLocation, mode));
        if (!answer && e == nullptr) answer = LanguageItems(host::ListPanelAnswer{});
        BridgeState& s = State();
        // Locked only now, after the dialog and the panel start, because App takes the same mutex
        // and the dialog may take long.
        std::lock_guard<std::mutex> lock(s.mutex);
        if (answer) {
            s.langPanelResult = std::move(*answer);
        } else {
            s.langPanelOpen = true;
        }
    });
}

bool TovraPlugin::IsLanguagePanelFinish() {
    {
        BridgeState& s = State();
        std::lock_guard<std::mutex> lock(s.mutex);
        // Not open means that the answer is already stored or nothing was started, so the UI
        // thread need not be asked.
        if (!s.langPanelOpen) return true;
    }
    return OnUi<bool>([] {
        host::Engine* e = Engine();
        return e == nullptr || e->ListPanelFinished();
    });
}

// Moves the host's answer into the state once and returns the stored copy, so repeated calls give
// the same result. Before the answer has come the list is empty.
std::vector<String> TovraPlugin::GetLanguagePanelResult() {
    std::optional<host::ListPanelAnswer> answer =
        OnUi<std::optional<host::ListPanelAnswer>>([]() -> std::optional<host::ListPanelAnswer> {
            host::Engine* e = Engine();
            return e != nullptr ? e->TakeListPanelAnswer() : std::nullopt;
        });
    BridgeState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    // An answer that arrives while no panel is marked open is dropped, so it cannot replace the
    // stored result.
    if (answer && s.langPanelOpen) {
        s.langPanelResult = LanguageItems(*answer);
        s.langPanelOpen = false;
    }
    return s.langPanelResult;
}

// Puts each field back to its starting value; only the mutex is left alone. A field added to
// BridgeState needs a line here too, or its value carries over from one test to the next.
void TovraPlugin::ResetForTest() {
    BridgeState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.app = nullptr;
    s.release = String();
    s.isTablet = -1;
    s.systemBarHeight = kNotRead;
    s.statusBarHeight = kNotRead;
    s.engineVersion = kNotRead;
    s.statusBarPosition = kNotRead;
    s.lastCanvasWidth = s.lastCanvasHeight = 0;
    s.appWidth = s.appHeight = -1;
    s.scaleRatio = 0;
    s.scaleRatioReqWidth = s.scaleRatioReqHeight = 0;
    s.scaleRatioAppWidth = s.scaleRatioAppHeight = 0;
    s.scaleRatioBase = 0;
    s.packageName = String();
    s.referrer = String();
    s.fepTitle = s.fepText = s.fepPositive = s.fepNegative = String();
    s.fepMode = s.fepMaxLength = 0;
    s.langPanelResult.clear();
    s.langPanelOpen = false;
}

}  // namespace tfw
