// The request side of the service base: routing a CGI name to the HTTP layer, the maker's
// individual services (login, time, counters, line-up, push registration, language packs), the
// step after each request and the retry queue with its file.
#include <algorithm>
#include <deque>
#include <mutex>
#include <optional>
#include <string>

#include "core/ByteArrayInputStream.h"
#include "core/ByteArrayOutputStream.h"
#include "core/Config.h"
#include "core/Exception.h"
#include "core/JInteger.h"
#include "core/JLocale.h"
#include "core/JLong.h"
#include "core/Log.h"
#include "core/MD5.h"
#include "core/Storage.h"
#include "core/StreamUtil.h"
#include "core/StringUtil.h"
#include "core/URLEncoder.h"
#include "services/Browser.h"
#include "services/ClockTime.h"
#include "services/Http.h"
#include "services/NotifyManager.h"
#include "services/TovraBase.h"
#include "services/TovraPlugin.h"

namespace tfw {

namespace {

using util::StringUtil;

// Sends requests to the HTTP layer and runs the service calls built on it: login, time, counters,
// push registration, language packs and a retry queue kept in a file. A request through Connect
// logs in first if needed, and afterwards Connected registers the push id, sends the counters and
// runs the queue. Those follow-up steps call HttpConnect directly, so they do not start the cycle
// again. The fields of the instance are guarded by fieldLock_; the queue has three locks of its
// own, taken in the order run, file, list.
constexpr int64_t kDayMillis = 86'400'000;
// "TQ01": the retry queue's file, version 1.
constexpr int32_t kTaskFileMagic = 0x54513031;

String Utf8Text(const ByteArray& bytes) {
    return bytes.IsNull() ? String() : String::FromUtf8(bytes.View());
}

String PackageName() {
    String name = TovraPlugin::GetPackageName();
    return name.IsNull() ? String("") : name;
}

String WithoutBlanks(const String& name) {
    if (name.IsNull()) return name;
    std::u16string units = name.ToU16();
    // Removes the ideographic space U+3000 as well as the ASCII one.
    std::erase_if(units, [](char16_t c) { return c == u' ' || c == u'\u3000'; });
    return String(units);
}

// Gives for example "a+1,b-2"; the sign written by ToString separates name from value. An empty
// list gives an empty text.
String JoinCounts(const std::vector<TovraBase::AccessCount>& list) {
    String text("");
    for (size_t i = 0; i < list.size(); ++i)
        text = i == 0 ? list[i].ToString() : text + "," + list[i].ToString();
    return text;
}

// The tasks of a queue file; throws FormatException (or the stream's errors) for a bad one.
std::vector<TovraBase::ConnectTask> ReadTaskFile(const ByteArray& bytes) {
    // The last 16 bytes are the MD5 digest of all the bytes before them, so anything shorter
    // cannot be a queue file.
    if (bytes.Size() < 16) throw FormatException("the queue file is too short");
    const std::span<const uint8_t> body = bytes.Span().first(static_cast<size_t>(bytes.Size() - 16));
    const std::array<uint8_t, 16> digest = MD5::Digest(body);
    if (!std::equal(digest.begin(), digest.end(), bytes.Span().last(16).begin()))
        throw FormatException("the queue file's check does not match");
    ByteArrayInputStream in(body);
    if (StreamUtil::ReadInt(in) != kTaskFileMagic) throw FormatException("not a queue file");
    const int32_t count = StreamUtil::ReadInt(in);
    // A queued request takes more than one byte, so a count above the bytes left cannot be true;
    // it is refused before the loop starts.
    if (count < 0 || count > in.Available()) throw FormatException("the queue file's count is out of range");
    std::vector<TovraBase::ConnectTask> tasks;
    for (int32_t i = 0; i < count; ++i) {
        TovraBase::ConnectTask t;
        t.url_ = StreamUtil::ReadString(in);
        if (t.url_.IsNull()) throw FormatException("a queued request without an address");
        const int32_t length = StreamUtil::ReadInt(in);
        // A length of -1 is let through besides the ordinary ones; any other negative length is an
        // error.
        if (length < -1 || length > in.Available()) throw FormatException("a queued body runs past the end");
        t.send_ = StreamUtil::Read(in, length);
        t.time_ = StreamUtil::ReadLong(in);
        t.count_ = StreamUtil::ReadInt(in);
        t.dayMax_ = StreamUtil::ReadInt(in);
        t.countMax_ = StreamUtil::ReadInt(in);
        tasks.push_back(std::move(t));
    }
    // Leftover bytes mean that the reader and the writer disagree on the layout, so the whole file
    // is refused rather than partly used.
    if (in.Available() != 0) throw FormatException("bytes after the last queued request");
    return tasks;
}

// Must write the fields in the order ReadTaskFile reads them: magic, count, then address, body,
// time, tries, day limit and try limit of each task, with the digest last. A change of layout has
// to be made in both.
ByteArray WriteTaskFile(const std::vector<TovraBase::ConnectTask>& tasks) {
    ByteArrayOutputStream out;
    StreamUtil::WriteInt(out, kTaskFileMagic);
    StreamUtil::WriteInt(out, static_cast<int32_t>(tasks.size()));
    for (const TovraBase::ConnectTask& t : tasks) {
        StreamUtil::WriteString(out, t.url_);
        StreamUtil::Write(out, t.send_, true);
        StreamUtil::WriteLong(out, t.time_);
        StreamUtil::WriteInt(out, t.count_);
        StreamUtil::WriteInt(out, t.dayMax_);
        StreamUtil::WriteInt(out, t.countMax_);
    }
    ByteArray bytes = out.ToByteArray();
    // Taken before the digest is appended, because the reader computes it over the bytes without
    // the last 16.
    const std::array<uint8_t, 16> digest = MD5::Digest(bytes.Span());
    bytes.Storage().insert(bytes.Storage().end(), digest.begin(), digest.end());
    return bytes;
}

// The retry queue of the process and its file.
struct ConnectQueue {
    std::mutex run;   // one queue run at a time
    std::mutex list;  // the list below; never held during a request
    std::mutex file;  // writes of the file, in the order their snapshots were taken
    std::deque<TovraBase::ConnectTask> connectTaskList_;
    std::optional<TovraBase::ConnectTask> sending_;  // the task a run is sending, still in the file
    bool loaded = false;
    bool blocked = false;  // the file could not be read: it is left alone
};

ConnectQueue& Queue() {
    static ConnectQueue queue;
    return queue;
}

// Reads the file on the first use; the list lock is held.
void LoadTasksLocked(ConnectQueue& q) {
    if (q.loaded) return;
    // Set before the read, so a failed read is not repeated on each later call.
    q.loaded = true;
    if (Storage::GetFolder(Storage::kFiles).IsNull()) return;
    ByteArray bytes;
    try {
        bytes = Storage::Read(Storage::kFiles, false, TovraBase::kConnectTaskFile);
    } catch (...) {
        // Unreadable now: it is neither used nor replaced in this run.
        Log::Info(String("the request queue cannot be read; it is kept as it is"), std::current_exception());
        // With this set PersistTasks writes nothing, so a file that may be readable next time is
        // not replaced by a shorter queue.
        q.blocked = true;
        return;
    }
    if (bytes.IsNull()) return;
    try {
        std::vector<TovraBase::ConnectTask> stored = ReadTaskFile(bytes);
        // Stored tasks go in front, since they are older than anything queued in this process.
        q.connectTaskList_.insert(q.connectTaskList_.begin(), stored.begin(), stored.end());
    } catch (...) {
        Log::Info(String("the request queue file is damaged; it is set aside as app/connect.bad"),
                  std::current_exception());
        try {
            // The damaged bytes are copied before the next PersistTasks replaces the file. If the
            // copy fails, the queue is blocked, so that the only copy stays where it is.
            Storage::Write(Storage::kFiles, false, "app/connect.bad", bytes);
        } catch (...) {
            q.blocked = true;
        }
    }
}

// Writes a snapshot of the queue to the file. The caller must not hold the list lock, which is
// taken here after the file lock.
void PersistTasks(ConnectQueue& q) {
    // Held from the snapshot to the end of the write. Otherwise a thread with an older snapshot
    // could write last and bring back a finished task or lose a new one.
    std::lock_guard<std::mutex> file(q.file);
    std::vector<TovraBase::ConnectTask> tasks;
    {
        std::lock_guard<std::mutex> hold(q.list);
        if (q.blocked) return;
        // The task being sent goes first, so a process that ends during the request finds it in
        // the file again, with that attempt already counted.
        if (q.sending_) tasks.push_back(*q.sending_);
        tasks.insert(tasks.end(), q.connectTaskList_.begin(), q.connectTaskList_.end());
    }
    if (Storage::GetFolder(Storage::kFiles).IsNull()) return;
    try {
        Storage::Write(Storage::kFiles, false, TovraBase::kConnectTaskFile, WriteTaskFile(tasks));
    } catch (...) {
        Log::Info(String("the request queue could not be written; it stays in memory"),
                  std::current_exception());
    }
}

}  // namespace

String TovraBase::AccessCount::ToString() const {
    // The plus sign is added by hand, as to_string writes only the minus: 3 gives "+3", 0 gives
    // "+0" and -2 gives "-2".
    return name_ + (value_ >= 0 ? "+" : "") + String(std::to_string(value_).c_str());
}

// Routing -------------------------------------------------------------------------------------

std::vector<ByteArray> TovraBase::Connect(const String& cgi, const ByteArray& body, bool split,
                                          bool autoLogin) {
    TovraBase* base = GetInstance();
    // A login that returns false does not stop the request; one that throws does, and then the
    // follow-up step is skipped too.
    if (autoLogin && !cgi.IsNull() && !base->login_.load()) base->ConnectLogin(false, false);
    std::vector<ByteArray> blocks;
    // A null name sends nothing and gives no blocks, but with autoLogin the follow-up step still
    // runs.
    if (!cgi.IsNull()) blocks = base->HttpConnect(base->MakeUrl(cgi, body), body, true, split);
    if (autoLogin) base->Connected(cgi, body, split);
    return blocks;
}

ByteArray TovraBase::Connect(const String& cgi) {
    std::vector<ByteArray> blocks = Connect(cgi, ByteArray(), false, true);
    return blocks.empty() ? ByteArray() : blocks[0];
}

std::vector<ByteArray> TovraBase::Connect(const String& cgi, bool split) {
    return Connect(cgi, ByteArray(), split, true);
}

ByteArray TovraBase::Connect(const String& cgi, const ByteArray& body) {
    std::vector<ByteArray> blocks = Connect(cgi, body, false, true);
    return blocks.empty() ? ByteArray() : blocks[0];
}

// Tries the stored batch replies, then the connection of the current thread, then the shared HTTP
// layer. failCode is written only when one of the last two throws, so the caller must set it
// beforehand.
std::vector<ByteArray> TovraBase::HttpConnect(const String& url, const ByteArray& body, bool check,
                                              bool split, int32_t* failCode) {
    if (std::optional<std::vector<ByteArray>> stored = RegistConnectBatching(url, body, check, split))
        return *stored;
    if (ConnectObject* connection = ThreadConnection()) {
        try {
            return connection->Connect(url, body, check, split);
        } catch (...) {
            // Read from the same object that failed, before the exception goes on to the caller.
            if (failCode != nullptr) *failCode = connection->GetErrorCode();
            throw;
        }
    }
    try {
        return Http::Connect(url, body, check, split);
    } catch (...) {
        if (failCode != nullptr) *failCode = Http::GetErrorCode();
        throw;
    }
}

ByteArray TovraBase::HttpConnect(const String& url, const ByteArray& body, bool check) {
    std::vector<ByteArray> blocks = HttpConnect(url, body, check, false);
    return blocks.empty() ? ByteArray() : blocks[0];
}

// Login and time ------------------------------------------------------------------------------

std::vector<String> TovraBase::CgiLogin(const String& userId, const String& country, const String& package,
                                        const String& r) {
    const String cgi = String("login.php") + MakeQuery("userid", userId) + MakeQuery("c", country) +
                       MakeQuery("pkg", package) + MakeQuery("r", r);
    return StringUtil::Split(Utf8Text(HttpConnect(MakeUrl(cgi), ByteArray(), true)), "\n");
}

// Logs in, takes over the fields of the reply and runs the follow-up step. Returns false when the
// request failed and the failure may be passed over; with enforce set, that failure is thrown.
// Errors in the reply are thrown in either case.
bool TovraBase::ConnectLogin(bool enforce, bool retry) {
    // Remembered so that both the failing and the normal path put back the caller's setting.
    const bool retryBefore = Http::IsRetryEnable();
    if (retry) Http::SetIsRetryEnable(true);
    std::vector<String> lines;
    try {
        std::shared_ptr<const JLocale> locale = JLocale::GetDefault();
        lines = CgiLogin(GetUserId(), locale ? locale->GetCountry() : String(), PackageName(), "0");
    } catch (...) {
        Http::SetIsRetryEnable(retryBefore);
        if (enforce) throw;
        // At level 0 or below a failed login is let pass. At level 1 it is let pass only if
        // CheckNetwork returns true, and above that it is thrown.
        const int32_t level = networkLevel_.load();
        if (level <= 0) return false;
        if (level == 1 && CheckNetwork()) return false;
        throw;
    }
    Http::SetIsRetryEnable(retryBefore);
    SetSystemStartProgress(25);

    // The fields in reply order; a missing or bad line fails the login after the ones before it
    // were taken.
    auto line = [&](size_t i) -> const String& {
        if (i >= lines.size()) throw FormatException("the login reply has fewer than five lines");
        return lines[i];
    };
    latestVersion_ = JInteger::ParseInt(line(0));
    // Only parsed here; the clock is set further down, so a reply with a bad later line leaves it
    // unchanged.
    const int64_t serverTime = JLong::ParseLong(line(1));
    {
        const String& user = line(2);
        std::lock_guard<std::mutex> hold(fieldLock_);
        userId_ = user;
    }
    {
        const String& friendId = line(3);
        std::lock_guard<std::mutex> hold(fieldLock_);
        friendId_ = friendId;
    }
    pkgId_ = JInteger::ParseInt(line(4));
    // The arguments stand in the seventh line and are optional; a reply of five or six lines
    // leaves the earlier arguments in place.
    if (lines.size() >= 7) {
        std::vector<String> args = StringUtil::Split(lines[6], ",");
        std::vector<int32_t> ints;
        for (const String& a : args) {
            int32_t v = 0;
            try {
                v = JInteger::ParseInt(a);
            } catch (const Exception&) {
                try {
                    // Decimal is tried first, then hexadecimal after "0x": "12" gives 12, "0x1F"
                    // gives 31 and "abc" gives 0. An entry is added in each case, so both lists
                    // keep the same length and index.
                    if (a.StartsWith(u"0x")) v = JInteger::ParseInt(a.Substring(2), 16);
                } catch (const Exception&) {
                    v = 0;
                }
            }
            ints.push_back(v);
        }
        // Both lists are replaced under one lock, so a reader that holds it does not see texts
        // from one login beside numbers from another.
        std::lock_guard<std::mutex> hold(fieldLock_);
        arguments_ = std::move(args);
        argumentsInt_ = std::move(ints);
    }
    ClockTime::SetTime(serverTime, 10);
    // -1 marks a type not chosen yet; any other value is kept.
    if (accountType_.load() == -1) accountType_ = Config::DEBUG ? 0 : 1;
    Save();
    // Must come before Connected, because the counters and the retry queue return at once while
    // this is false.
    login_ = true;
    // The step after a request, with no request.
    Connected(String(), ByteArray(), false);
    SetSystemStartProgress(50);
    return true;
}

void TovraBase::ConnectTime() {
    const String text = Utf8Text(HttpConnect(MakeUrl("time.php"), ByteArray(), true));
    ClockTime::SetTime(JLong::ParseLong(text), 10);
}

// Counters ------------------------------------------------------------------------------------

void TovraBase::AccessCounter(int32_t type, const String& name, int32_t count, bool save) {
    {
        std::lock_guard<std::mutex> hold(fieldLock_);
        // Type 0 picks the access counters and any other type the user counters; GetAccessCounters
        // and SendCounters choose the same way.
        std::vector<AccessCount>& list = type == 0 ? accessCounter_ : userCounter_;
        auto it =
            std::find_if(list.begin(), list.end(), [&](const AccessCount& c) { return c.name_ == name; });
        // A new name starts at 0 and then takes the same addition as a known one.
        if (it == list.end()) it = list.insert(list.end(), AccessCount{name, 0});
        it->value_ += count;
    }
    if (save) {
        try {
            // Called after the field lock is released. A failed save is ignored, as the count is
            // already in memory.
            Save();
        } catch (...) {
        }
    }
}

std::vector<TovraBase::AccessCount> TovraBase::GetAccessCounters(int32_t type) const {
    std::lock_guard<std::mutex> hold(fieldLock_);
    return type == 0 ? accessCounter_ : userCounter_;
}

// Empties the list before sending, so counts made during the request collect in a fresh list and
// the lock is not held while the network is busy. An empty list sends nothing.
void TovraBase::SendCounters(int32_t type, const String& cgiName, const String& extra) {
    std::vector<AccessCount> sent;
    {
        std::lock_guard<std::mutex> hold(fieldLock_);
        std::vector<AccessCount>& list = type == 0 ? accessCounter_ : userCounter_;
        if (list.empty()) return;
        sent.swap(list);
    }
    try {
        HttpConnect(MakeUrl(cgiName + MakeQuery("values", JoinCounts(sent)) + extra), ByteArray(), true);
    } catch (...) {
        if (Config::PRINT) Log::Info(cgiName, std::current_exception());
        // The counts go back for the next attempt, with those made meanwhile added to them.
        std::lock_guard<std::mutex> hold(fieldLock_);
        std::vector<AccessCount>& list = type == 0 ? accessCounter_ : userCounter_;
        // With a:3 sent and a:2, b:1 counted meanwhile, the list ends as a:5, b:1.
        for (const AccessCount& later : list) {
            auto it = std::find_if(sent.begin(), sent.end(),
                                   [&](const AccessCount& c) { return c.name_ == later.name_; });
            if (it == sent.end()) {
                sent.push_back(later);
            } else {
                it->value_ += later.value_;
            }
        }
        list.swap(sent);
        throw;
    }
}

void TovraBase::ConnectAccessCounter() {
    if (!login_.load()) return;
    // If this throws, the user counters are not sent this time and stay in their list.
    SendCounters(0, "counter.php", MakeQuery("pkg", PackageName()));
    SendCounters(1, "user_counter.php", "");
}

// Line-up, push registration, the step after a request ----------------------------------------

std::vector<ByteArray> TovraBase::ConnectLineupList(const String& time) {
    // Without autoLogin there is neither a login before the request nor the follow-up step after
    // it; ConnectLineupImage does the same.
    return Connect(String("lineup.php") + MakeQuery("mode", "list") + MakeQuery("time", time), ByteArray(),
                   true, false);
}

std::vector<ByteArray> TovraBase::ConnectLineupImage(const String& files) {
    return Connect(String("lineup.php") + MakeQuery("mode", "img") + MakeQuery("files", files), ByteArray(),
                   true, false);
}

void TovraBase::ConnectNotificationRegist(const String& gcmId) {
    const String cgi = String("notification.php") + MakeQuery("friendid", GetFriendId()) +
                       MakeQuery("mode", "regist") + MakeQuery("gcmid", gcmId);
    HttpConnect(MakeUrl(cgi), ByteArray(), true);
}

// Runs three independent steps, each with its own handler, so one that fails neither stops the
// next nor spoils the reply the caller already has. The arguments are not used, which is why the
// login can pass empty ones.
void TovraBase::Connected(const String& /*cgi*/, const ByteArray& /*send*/, bool /*split*/) {
    try {
        NotifyManager* notify = NotifyManager::GetInstance();
        if (notify != nullptr && notify->pushEnable_) {
            const String id = TovraPlugin::GetGCMRegistrationId();
            String known;
            {
                std::lock_guard<std::mutex> hold(fieldLock_);
                known = gcmId_;
            }
            // Registers only an id that differs from the last one registered, which avoids a
            // request after each call.
            if (!id.IsNullOrEmpty() && id != known) {
                ConnectNotificationRegist(id);
                std::lock_guard<std::mutex> hold(fieldLock_);
                // Stored after the registration has succeeded; if that throws, the old id remains
                // and the next follow-up step tries again.
                gcmId_ = id;
            }
        }
    } catch (...) {
        Log::Info(std::current_exception());
    }
    try {
        ConnectAccessCounter();
    } catch (...) {
    }
    try {
        ExecuteConnectTask();
    } catch (...) {
    }
}

// Language packs ------------------------------------------------------------------------------

String TovraBase::LangPackUrl() const {
    const String common = GetCommonServer();
    if (common.IsNullOrEmpty()) throw IOException("the common service host is not set (TOVRA_COMMON_HOST)");
    return common + "com/cgi/langpack.php";
}

bool TovraBase::ConnectLangPackCheck(const String& file, int32_t ver, int32_t hash) {
    const ByteArray reply = Connect(LangPackUrl() + MakeQuery("mode", "check") + MakeQuery("file", file) +
                                    MakeQuery("ver", ver) + MakeQuery("hash", hash));
    // Only the number 1 means yes; a reply that is not a number throws.
    return JInteger::ParseInt(Utf8Text(reply)) == 1;
}

void TovraBase::ConnectLangPackSet(const String& file, int32_t ver, int32_t hash, const String& text) {
    const std::string utf8 = text.IsNull() ? std::string() : text.ToUtf8();
    Connect(LangPackUrl() + MakeQuery("mode", "set") + MakeQuery("file", file) + MakeQuery("ver", ver) +
                MakeQuery("hash", hash),
            ByteArray::CopyOf(std::string_view(utf8)));
}

std::vector<ByteArray> TovraBase::ConnectLangPackLib() {
    // Without a common service host there is no library to ask for: the template goes without it.
    if (GetCommonServer().IsNullOrEmpty()) return {};
    std::shared_ptr<const JLocale> locale = JLocale::GetDefault();
    return Connect(
        LangPackUrl() + MakeQuery("mode", "lib") + MakeQuery("lang", locale ? locale->ToString() : String()),
        true);
}

void TovraBase::ConnectLangPackWeb(const String& file, const String& copy) {
    // Unsigned, but the names are encoded: a name must not add parts to the address.
    String page =
        LangPackUrl() + "?file=" + URLEncoder::Encode(WithoutBlanks(file.IsNull() ? String("") : file));
    if (!copy.IsNull()) page = page + "&file2=" + URLEncoder::Encode(WithoutBlanks(copy));
    Browser::Open(page);
}

// Retry queue ---------------------------------------------------------------------------------

void TovraBase::ConnectAsync(const String& cgi, const ByteArray& body, int32_t countLimit, int32_t dayLimit) {
    TovraBase* base = GetInstance();
    ConnectTask task;
    task.url_ = base->MakeUrl(cgi, body);
    task.send_ = body;
    task.countMax_ = std::min(countLimit, 100);
    task.dayMax_ = std::min(dayLimit, 100);
    task.time_ = ClockTime::GetTime();
    ConnectQueue& q = Queue();
    {
        std::lock_guard<std::mutex> hold(q.list);
        // Loaded before the new task is added, so that the write below holds the stored tasks as
        // well.
        LoadTasksLocked(q);
        q.connectTaskList_.push_back(std::move(task));
    }
    // Outside the block above, since PersistTasks takes the list lock itself and that lock is not
    // recursive.
    PersistTasks(q);
}

void TovraBase::ExecuteAsyncConnects() {
    try {
        GetInstance()->ExecuteConnectTask();
    } catch (...) {
    }
}

int32_t TovraBase::GetAsyncConnectNum() {
    ConnectQueue& q = Queue();
    std::lock_guard<std::mutex> hold(q.list);
    LoadTasksLocked(q);
    // Counts the task being sent too, as it has left the list but is not finished.
    return static_cast<int32_t>(q.connectTaskList_.size() + (q.sending_ ? 1 : 0));
}

std::vector<TovraBase::ConnectTask> TovraBase::GetConnectTasks() {
    ConnectQueue& q = Queue();
    std::lock_guard<std::mutex> hold(q.list);
    LoadTasksLocked(q);
    std::vector<ConnectTask> tasks;
    if (q.sending_) tasks.push_back(*q.sending_);
    tasks.insert(tasks.end(), q.connectTaskList_.begin(), q.connectTaskList_.end());
    return tasks;
}

void TovraBase::ResetConnectTasksForTest() {
    ConnectQueue& q = Queue();
    // Waits for a run in progress to end before the state is cleared. The file is not touched, so
    // the next use reads it again.
    std::lock_guard<std::mutex> run(q.run);
    std::lock_guard<std::mutex> hold(q.list);
    q.connectTaskList_.clear();
    q.sending_.reset();
    q.loaded = false;
    q.blocked = false;
}

// Sends the queued tasks one after the other until the list is empty or one fails. Each task moves
// from the list to sending_, is written to the file, sent, and then dropped or put at the back.
void TovraBase::ExecuteConnectTask() {
    if (!login_.load()) return;
    ConnectQueue& q = Queue();
    // Keeps two threads from sending at once, which the single sending_ slot could not hold.
    // HttpConnect must not lead back here on the same thread, as it would wait for itself.
    std::lock_guard<std::mutex> run(q.run);
    for (;;) {
        ConnectTask task;
        {
            std::lock_guard<std::mutex> hold(q.list);
            LoadTasksLocked(q);
            if (q.connectTaskList_.empty()) return;
            task = std::move(q.connectTaskList_.front());
            q.connectTaskList_.pop_front();
            // Counted before the request, so an attempt cut short by the end of the process still
            // uses up one try.
            ++task.count_;
            q.sending_ = task;
        }
        PersistTasks(q);
        String url = task.url_;
        // A task may have been queued before the login gave a user id, so the current id is added
        // at sending time if the address has none.
        if (!url.Contains(u"&userid=")) url = url + "&userid=" + URLEncoder::Encode(GetUserId());
        int32_t code = 0;
        bool sent = true;
        try {
            HttpConnect(url, task.send_, true, false, &code);
        } catch (...) {
            sent = false;
        }
        bool keep = false;
        // A failure with code 2 drops the task at once, whatever its limits say.
        if (!sent && code != 2) {
            // Whole days, rounded down: after 47 hours the age is 1, so a limit of 2 still keeps
            // the task and a limit of 1 does not.
            const int64_t age = (ClockTime::GetTime() - task.time_) / kDayMillis;
            keep = (task.dayMax_ == -1 || age < task.dayMax_) &&
                   (task.countMax_ == -1 || task.count_ < task.countMax_);
        }
        {
            std::lock_guard<std::mutex> hold(q.list);
            q.sending_.reset();
            // Goes to the back, so a task that keeps failing does not hold up the others in later
            // runs.
            if (keep) q.connectTaskList_.push_back(std::move(task));
        }
        PersistTasks(q);
        if (!sent) return;  // one failure ends the run; the rest waits for the next
    }
}

}  // namespace tfw
