/*
 * Queues page views as finished hit URLs, keeps the queue in the preferences and sends it from one
 * worker thread, oldest first. Setup restores the stored queue, or on a first run may add one hit,
 * and asks for a dispatch; tracking appends and saves. The sender removes a hit once its request
 * returns without an exception and stops at the first failure, leaving the rest for a later
 * dispatch. Saves run on the UI thread when there is one, so Shutdown must serve the sender's
 * calls there while it waits.
 */
#include "services/AnalyticsTracker.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

#include "core/ByteArray.h"
#include "core/Config.h"
#include "core/JInteger.h"
#include "core/JLocale.h"
#include "core/JLong.h"
#include "core/JRandom.h"
#include "core/JSystem.h"
#include "core/JThread.h"
#include "core/Log.h"
#include "core/URLDecoder.h"
#include "host/Preferences.h"
#include "host/WebClient.h"
#include "host/WorkerClock.h"
#include "localisation/Language.h"
#include "services/ClockTime.h"
#include "services/HttpObject.h"
#include "services/ServiceApp.h"
#include "services/TovraPlugin.h"

namespace tfw {

namespace {

// `running` is set under threadLock before the sender exists and cleared by the sender itself.
// `sender` is the thread id by which Shutdown picks the UI calls to serve.
struct TrackerState {
    std::recursive_mutex lock;  // the queue; Setup tracks and saves while holding it
    std::vector<AnalyticsTracker::AnalyticsData> queue;
    std::mutex threadLock;  // the sender's handle
    std::unique_ptr<JThread> thread;
    std::atomic<bool> running{false};
    std::atomic<bool> stopping{false};  // Shutdown: the sender ends, its request is cancelled
    std::atomic<std::thread::id> sender{};
    std::atomic<int32_t> dispatchRequests{0};
    std::mutex randomLock;
    std::unique_ptr<JRandom> guidRandom;
};

// Never destroyed: a sender may still be finishing its request when the program ends.
TrackerState& Tracker() {
    static TrackerState* state = new TrackerState;
    return *state;
}

// Runs `action` on the UI thread and waits; at once when already there or when no UI thread
// serves the queue.
void OnUi(const std::function<void()>& action) {
    ServiceApp* app = ServiceApp::Current();
    if (app == nullptr || !app->HasUiThread() || app->CheckUiThread()) {
        action();
        return;
    }
    app->RunOnUiThread(ServiceApp::ThreadStart(action), true);
}

// Gives the text between "&key=" and the next "&" or the end, or a null string when the key is
// absent. The "&" in front keeps a key from matching the tail of a longer one; MakeHitUrl writes
// it before its first parameter too.
String ParamOf(const String& url, std::u16string_view key) {
    std::u16string_view u = url.View();
    const std::u16string needle = u"&" + std::u16string(key) + u"=";
    const size_t at = u.find(needle);
    if (at == std::u16string_view::npos) return String();
    const size_t from = at + needle.size();
    size_t end = u.find(u'&', from);
    if (end == std::u16string_view::npos) end = u.size();
    return String(u.substr(from, end - from));
}

}  // namespace

// Pieces -------------------------------------------------------------------------------------

String AnalyticsTracker::Encode(const String& text) {
    if (text.IsNull()) return String::Empty();
    const std::string bytes = text.ToUtf8();
    std::string out;
    for (unsigned char c : bytes) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           std::string_view("-_.~!*'()").find(static_cast<char>(c)) != std::string_view::npos;
        if (plain) {
            out += static_cast<char>(c);
        } else {
            // Room for "%", two digits and the terminator; the byte is unsigned, so it never
            // prints as more than two digits.
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return String::FromUtf8(out);
}

// Writes 16 random bytes as lower-case hex in groups of 8-4-4-4-12, 36 characters and the
// terminator. The generator is shared and made on first use, hence the lock.
String AnalyticsTracker::MakeClientId() {
    TrackerState& t = Tracker();
    uint8_t b[16];
    {
        std::lock_guard<std::mutex> hold(t.randomLock);
        if (!t.guidRandom) t.guidRandom = std::make_unique<JRandom>();
        for (uint8_t& x : b)
            x = static_cast<uint8_t>(t.guidRandom->NextInt() & 0xFF);
    }
    char text[40];
    std::snprintf(text, sizeof text, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", b[0],
                  b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
    return String(text);
}

// The last part of the package name: "com.shop.game" gives "game", and a name without a dot is
// used whole.
String AnalyticsTracker::GetApplicationName() {
    const String package = TovraPlugin::GetPackageName();
    if (package.IsNull()) return String::Empty();
    const int32_t dot = package.LastIndexOf(u".");
    return dot < 0 ? package : package.Substring(dot + 1);
}

// Null parts count as empty, so with package "a.b" the parts "x", null, "y" give "/a.b/x//y". No
// parts at all give "/".
String AnalyticsTracker::MakePath(bool packageFlag, const std::vector<String>& parts) {
    String joined = String::Empty();
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) joined += "/";
        joined += parts[i].IsNull() ? String::Empty() : parts[i];
    }
    String path = joined.StartsWith(u"/") ? joined : String("/") + joined;
    if (packageFlag) {
        const String package = TovraPlugin::GetPackageName();
        path = String("/") + (package.IsNull() ? String::Empty() : package) + path;
    }
    return path;
}

// Only the portal and the path are encoded. The property id, client id and application name go in
// as they are and must already fit in a URL.
String AnalyticsTracker::MakeHitUrl(const String& propertyId, const String& path, const String& clientId,
                                    int32_t cacheBuster) {
    const String host = String(Config::ANALYTICS_HOST).IsNull() ? String::Empty() : String(Config::ANALYTICS_HOST);
    const String portal = String(Config::PORTAL_HOST).IsNull() ? String::Empty() : String(Config::PORTAL_HOST);
    return host + "/collect?&v=1&tid=" + propertyId + "&cid=" + clientId + "&t=pageview&dl=" + Encode(portal) +
           "&an=" + GetApplicationName() + "&dp=" + Encode(path) + "&z=" +
           String(std::to_string(cacheBuster).c_str());
}

// Writes "1" directly before the first hit, then one line per hit with URL, retries and date
// separated by tabs. An empty queue gives "1" and not an empty text, which lets Setup tell a
// drained queue from a first run.
String AnalyticsTracker::Serialize(const std::vector<AnalyticsData>& queue) {
    String text = "1";
    for (size_t i = 0; i < queue.size(); ++i) {
        if (i > 0) text += "\n";
        text += queue[i].Url + "\t" + String(std::to_string(queue[i].Retry).c_str()) + "\t" +
                String(std::to_string(queue[i].Date).c_str());
    }
    return text;
}

std::vector<AnalyticsTracker::AnalyticsData> AnalyticsTracker::Deserialize(const String& text) {
    std::vector<AnalyticsData> queue;
    if (text.IsNullOrEmpty()) return queue;
    // Drops the leading "1" without checking it; a text of just "1" gives an empty queue.
    std::u16string_view rest = text.View().substr(1);
    while (!rest.empty()) {
        const size_t nl = rest.find(u'\n');
        const std::u16string_view line = rest.substr(0, nl);
        rest = nl == std::u16string_view::npos ? std::u16string_view() : rest.substr(nl + 1);
        const size_t t1 = line.find(u'\t');
        // Without a first tab, t2 takes over npos, so the one test below covers both missing tabs.
        const size_t t2 = t1 == std::u16string_view::npos ? t1 : line.find(u'\t', t1 + 1);
        try {
            if (t2 == std::u16string_view::npos || t1 == 0) throw FormatException("not three fields");
            AnalyticsData hit;
            hit.Url = String(line.substr(0, t1));
            // For "u1", tab, "0", tab, "500" the tabs are at 2 and 4: the retry field starts at 3
            // with length 4 - 2 - 1 = 1, and the date starts at 5.
            hit.Retry = JInteger::ParseInt(String(line.substr(t1 + 1, t2 - t1 - 1)));
            hit.Date = JLong::ParseLong(String(line.substr(t2 + 1)));
            queue.push_back(std::move(hit));
        } catch (const Exception&) {
            // A damaged line is dropped; the hits after it are still good.
            Log::Info("AnalyticsTracker: skipped a stored hit that does not parse", std::current_exception());
        }
    }
    return queue;
}

// Tracking -----------------------------------------------------------------------------------

void AnalyticsTracker::Setup() {
    // The exchange lets a single caller through. The flag is set before the work because tracking,
    // saving and dispatching return at once until the tracker is set up.
    if (setup_.exchange(true)) return;
    try {
        host::Preferences* prefs = Language::Preferences();
        const bool stored = prefs != nullptr && prefs->HasKey(kPrefsKey);
        const String text = stored ? String::FromUtf8(prefs->GetString(kPrefsKey)) : String();
        TrackerState& t = Tracker();
        // Any stored text means an earlier run, even one holding no hits, so the install hit below
        // is made only when nothing was stored.
        if (!text.IsNullOrEmpty()) {
            {
                std::lock_guard<std::recursive_mutex> hold(t.lock);
                t.queue = Deserialize(text);
            }
            DispatchPageView();
            return;
        }
        const String referrer = TovraPlugin::GetInstallReferrer(String());
        {
            // Held over tracking and saving, which lock again further down; the mutex has to be
            // recursive for that.
            std::lock_guard<std::recursive_mutex> hold(t.lock);
            t.queue.clear();
            if (!referrer.IsNullOrEmpty()) {
                TrackPageView(true, kAppPropertyId, {String("referrer"), referrer});
            } else if (!Config::ENGINE_EDITOR && !Config::DEBUG && Config::APPLI_TYPE == 2) {
                const String language = JLocale::GetDefault()->GetLanguage();
                const String country = JLocale::GetDefault()->GetCountry();
                // The last part is the language with its country, such as "en-US", or the language
                // alone when there is no country.
                TrackPageView(true, kAppPropertyId,
                              {String("noreferrer"),
                               country.IsNullOrEmpty() ? language : language + "-" + country});
            }
            // Needed when neither branch tracked anything: storing the bare "1" marks the first
            // run as done.
            Save();
        }
        DispatchPageView();
    } catch (...) {
        Log::Info("AnalyticsTracker.Setup", std::current_exception());
    }
}

void AnalyticsTracker::TrackPageView(bool packageFlag, const String& propertyId,
                                     const std::vector<String>& parts) {
    if (!IsSetup()) return;
    const String path = MakePath(packageFlag, parts);
    // Seeded with the clock, so two views in the same millisecond share this number; the fresh
    // client id still tells their URLs apart, and the sender recognises a hit by its URL.
    const int32_t z = JRandom(JSystem::CurrentTimeMillis()).NextInt();
    AnalyticsData hit;
    hit.Url = MakeHitUrl(propertyId, path, MakeClientId(), z);
    hit.Date = ClockTime::GetTime();
    {
        std::lock_guard<std::recursive_mutex> hold(Tracker().lock);
        Tracker().queue.push_back(std::move(hit));
    }
    // Called after the scope above ends, since Save may wait for the UI thread, where SaveNow
    // takes the same lock.
    Save();
}

void AnalyticsTracker::DispatchPageView() {
    if (!IsSetup()) return;
    TrackerState& t = Tracker();
    {
        std::lock_guard<std::recursive_mutex> hold(t.lock);
        if (t.queue.empty()) return;
    }
    // Counts requests made with a filled queue, including those that start no thread.
    ++t.dispatchRequests;
    if (Config::ENGINE_EDITOR) return;
    JThread* thread = nullptr;
    std::unique_ptr<JThread> last;
    {
        std::lock_guard<std::mutex> hold(t.threadLock);
        // Checked and set under one lock, so two callers cannot both start a sender. A running one
        // reads the queue again after each hit and so picks up later additions.
        if (t.running.load() || t.stopping.load()) return;
        last = std::move(t.thread);
        t.running = true;
        t.thread = std::make_unique<JThread>([] { Run(); });
        thread = t.thread.get();
    }
    if (last) last->Join();  // it has ended: `running` was cleared as its last step
    thread->Start();
}

void AnalyticsTracker::Run() {
    TrackerState& t = Tracker();
    // Stored before the first save, because Shutdown serves UI calls by this id.
    t.sender = std::this_thread::get_id();
    try {
        host::WebCancelScope cancel(&t.stopping);
        while (!t.stopping.load()) {
            String url;
            {
                std::lock_guard<std::recursive_mutex> hold(t.lock);
                if (t.queue.empty()) break;
                // The URL is copied so that the lock is free during the request and tracking can
                // go on.
                url = t.queue.front().Url;
            }
            try {
                HttpObject http(false);
                http.Connect(url, ByteArray(), false);
            } catch (...) {
                if (t.stopping.load()) break;  // cancelled by the program's end: not a failed send
                {
                    std::lock_guard<std::recursive_mutex> hold(t.lock);
                    // The queue may have changed during the request, so the front is counted only
                    // if it is still the hit that was sent. The retry count sets no limit here.
                    if (!t.queue.empty() && t.queue.front().Url == url) ++t.queue.front().Retry;
                }
                Save();
                Log::Info("AnalyticsTracker", std::current_exception());
                // The failed hit stays in front and is the first one tried by the next dispatch.
                break;
            }
            {
                std::lock_guard<std::recursive_mutex> hold(t.lock);
                // The same check before removal: a queue cleared or replaced meanwhile must not
                // lose a hit that was not sent.
                if (!t.queue.empty() && t.queue.front().Url == url) t.queue.erase(t.queue.begin());
            }
            Save();
        }
    } catch (...) {
        Log::Info("AnalyticsTracker", std::current_exception());
    }
    // The breaks and the outer catch lead here. Were the flag left set, no later dispatch would
    // start a sender and Shutdown would keep waiting.
    t.running = false;
}

void AnalyticsTracker::Shutdown() {
    TrackerState& t = Tracker();
    {
        std::lock_guard<std::mutex> hold(t.threadLock);
        // Set under threadLock: a dispatch either marked its sender as running before this, and
        // the loop below waits for it, or sees the flag and starts none.
        t.stopping = true;
    }
    // The sender hands its saves to the UI thread: serve them until it has ended.
    ServiceApp* app = ServiceApp::Current();
    // Only the UI thread may serve the calls; on another thread the loop just waits.
    const bool serve = app != nullptr && app->HasUiThread() && app->CheckUiThread();
    while (t.running.load()) {
        if (serve) app->ExecuteUIMethodsOf(t.sender.load());
        host::WorkerClock::Idle(std::chrono::milliseconds(1));
    }
    std::unique_ptr<JThread> thread;
    {
        std::lock_guard<std::mutex> hold(t.threadLock);
        thread = std::move(t.thread);
        // Cleared once the sender has ended, so a later dispatch can start a new one.
        t.stopping = false;
    }
    // Joined outside threadLock, on a handle no other caller can reach any more.
    if (thread) thread->Join();
}

void AnalyticsTracker::Save() {
    if (!IsSetup()) return;
    try {
        OnUi([] { SaveNow(); });
    } catch (...) {
        // The queue stays in memory and is written with the next change.
    }
}

// Builds the text under the lock but writes it afterwards, so tracking does not wait for the
// preferences. Without preferences the queue stays in memory only.
void AnalyticsTracker::SaveNow() {
    String text;
    {
        std::lock_guard<std::recursive_mutex> hold(Tracker().lock);
        text = Serialize(Tracker().queue);
    }
    try {
        host::Preferences* prefs = Language::Preferences();
        if (prefs == nullptr) return;
        prefs->SetString(kPrefsKey, text.ToUtf8());
        prefs->Flush();
    } catch (...) {
        // Kept in memory; the next change writes it again.
    }
}

// Tests --------------------------------------------------------------------------------------

std::vector<AnalyticsTracker::AnalyticsData> AnalyticsTracker::Queue() {
    std::lock_guard<std::recursive_mutex> hold(Tracker().lock);
    return Tracker().queue;
}

// Reads the views back out of the URLs. Only the path is decoded, as the property id was written
// unencoded.
std::vector<AnalyticsTracker::PageView> AnalyticsTracker::QueuedPageViews() {
    std::vector<PageView> views;
    for (const AnalyticsData& hit : Queue())
        views.push_back({ParamOf(hit.Url, u"tid"), URLDecoder::Decode(ParamOf(hit.Url, u"dp")), hit.Retry});
    return views;
}

int32_t AnalyticsTracker::DispatchRequests() {
    return Tracker().dispatchRequests.load();
}

bool AnalyticsTracker::SenderRunning() {
    return Tracker().running.load();
}

// Does not stop the sender: the join lasts until the queue is empty or a send fails.
void AnalyticsTracker::JoinSenderForTest() {
    std::unique_ptr<JThread> thread;
    {
        std::lock_guard<std::mutex> hold(Tracker().threadLock);
        thread = std::move(Tracker().thread);
    }
    if (thread) thread->Join();
}

void AnalyticsTracker::ResetForTest() {
    // Comes first, since a sender still at work would go on changing the queue and saving it.
    JoinSenderForTest();
    // Lets Setup run again; the stored text is not erased, so the next Setup reads what was last
    // saved.
    setup_ = false;
    {
        std::lock_guard<std::recursive_mutex> hold(Tracker().lock);
        Tracker().queue.clear();
    }
    Tracker().dispatchRequests = 0;
}

}  // namespace tfw
