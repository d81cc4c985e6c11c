/*
 * Carries a request through checking, sending and reading, and keeps what went wrong for later
 * questions. The public Connect loops over _connect, which stamps the URL, refuses addresses and
 * threads it must not use, sends, and hands the reply to ReadReply, which checks the status and
 * lets SplitBlocks cut the data. A failure travels as an exception: ReadReply notes the server's
 * code and message, Fail adds the URL and a fallback code, and askRetry_ tells the loop whether to
 * ask the user. The error fields are guarded by lock_, which is held only for short copies, never
 * during a send or a dialog.
 */
#include "services/HttpObject.h"

#include <string>

#include "core/Config.h"
#include "core/Exception.h"
#include "core/JCalendar.h"
#include "core/JInteger.h"
#include "core/JThread.h"
#include "core/Log.h"
#include "core/StringUtil.h"
#include "host/WebClient.h"
#include "localisation/Language.h"
#include "services/ClockTime.h"
#include "services/Dialog.h"
#include "services/ServiceApp.h"

namespace tfw {

namespace {

// Shared by all request objects and read as each send starts, so a change does not touch a wait
// already under way.
std::atomic<int32_t> g_timeoutMillis{HttpObject::kTimeoutMillis};

// The post mark the server strips from every body: 1234567890 as a big-endian int32.
constexpr uint8_t kPostMark[4] = {0x49, 0x96, 0x02, 0xD2};

String Digits2(int32_t v) {
    std::string s = std::to_string(v);
    if (s.size() < 2) s.insert(0, "0");
    return String(s.c_str());
}

// "http://" or "https://" followed by a host: anything else names no server of ours.
bool NamesAHost(const std::string& url) {
    size_t at = 0;
    if (url.rfind("http://", 0) == 0) {
        at = 7;
    } else if (url.rfind("https://", 0) == 0) {
        at = 8;
    } else {
        return false;
    }
    // The first character after the scheme decides: a bare scheme, or one followed at once by a
    // path, query, fragment or port, names no host. The prefix tests above are case-sensitive.
    return at < url.size() && url[at] != '/' && url[at] != '?' && url[at] != '#' && url[at] != ':';
}

bool OnUiThread() {
    ServiceApp* app = ServiceApp::Current();
    // Having no current application, or one without a UI thread, counts as not being on it.
    return app != nullptr && app->HasUiThread() && app->CheckUiThread();
}

uint32_t Load32(const uint8_t* p) {
    // Each byte is widened before its shift, since a byte of 0x80 or more shifted by 24 would not
    // fit a signed int. FF FF FF FF gives 0xFFFFFFFF, which SplitBlocks reads as -1.
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | uint32_t{p[3]};
}

}  // namespace

HttpObject::HttpObject(bool retryEnable) : retryEnable_(retryEnable) {}

int32_t HttpObject::TimeoutMillis() {
    return g_timeoutMillis.load();
}

void HttpObject::SetTimeoutMillis(int32_t millis) {
    g_timeoutMillis = millis > 0 ? millis : kTimeoutMillis;
}

ByteArray HttpObject::Connect(const String& url, const ByteArray& body, bool check) {
    std::vector<ByteArray> blocks = Connect(url, body, check, false);
    return blocks.empty() ? ByteArray() : blocks[0];
}

std::vector<ByteArray> HttpObject::Connect(const String& url, const ByteArray& body, bool check, bool split) {
    const bool japanese = Language::Japanese();
    int32_t attempts = 0;
    for (;;) {
        try {
            return _connect(url, body, check, split);
        } catch (...) {
            bool ask;
            {
                std::lock_guard<std::mutex> hold(lock_);
                // Copied out under the lock, so that the lock is free while the dialog waits for
                // the user and other threads can read the error.
                ask = askRetry_;
            }
            if (!ask) throw;
            // The first failure brings up the dialog at once; when a retry fails too, half a
            // second passes before it appears again.
            if (attempts > 0) JThread::Sleep(500);
            ui::Dialog dialog(3, japanese ? String(u"接続確認") : String("Connection"));
            dialog.SetText(
                japanese ? String(u"ネットワーク接続に失敗しました。\n電波が無いか、通信が許可されていない"
                                  u"可能性があります。")
                         : String("Failure to network connection. \nOr radio waves do not, there is a "
                                  "possibility that the communication is not permitted."));
            dialog.SetButtons(japanese ? std::vector<String>{String(u"再接続"), String(u"中止")}
                                       : std::vector<String>{String("Retry"), String("Cancel")});
            ++attempts;
            // Answer 4 starts another attempt; any other rethrows the failure of the attempt just
            // made.
            if (dialog.Show() != 4) throw;
        }
    }
}

std::vector<ByteArray> HttpObject::_connect(const String& url, const ByteArray& body, bool check,
                                            bool split) {
    {
        std::lock_guard<std::mutex> hold(lock_);
        // Cleared for each attempt: if a time-out is followed, on retry, by a refusal from the
        // server, the old flag must not open the dialog again.
        askRetry_ = false;
    }
    if (url.Contains(u"get_score.php")) {
        // No score server is asked: the canned success says so in the log, so that nobody takes
        // it for a server's reply.
        Log::Info(String("Http\t\t[canned] no request for ") + url + ": the answer OK\\n0,0 is made up here");
        return {ByteArray::CopyOf(std::string_view("OK\n0,0"))};
    }
    {
        std::lock_guard<std::mutex> hold(lock_);
        errorUrl_ = String();
        errorCode_ = 0;
        errorText_ = String();
    }
    // "a.php" gets "?_ts=" and "a.php?x=1" gets "&_ts=". The stamp is made per attempt, so a retry
    // carries a new one.
    const String full = url + (url.Contains(u"?") ? "&" : "?") + GetTimeStampParam();
    if (Config::TRACE_URL && Config::PRINT) Log::Info(String("[URL] ") + full);
    try {
        const std::string target = full.ToUtf8();
        // These refusals are thrown inside the try, so Fail records their URL and code as it does
        // for a network failure. askRetry_ is still false, so no dialog follows.
        if (!NamesAHost(target)) throw IOException(String("no service host in the address ") + full);
        if (full.Contains(u"NULLGWDOCOMO"))
            throw IOException(String("an address that is never sent: ") + full);
        if (OnUiThread()) throw IOException(String("a request from the UI thread is not made: ") + full);
        std::vector<uint8_t> post;
        // A null body leads to a GET. An empty but non-null one is still a POST, and with
        // POST_MARK on it consists of the four mark bytes alone.
        if (!body.IsNull()) {
            post.assign(body.begin(), body.end());
            if (Config::POST_MARK) post.insert(post.end(), std::begin(kPostMark), std::end(kPostMark));
        }
        const host::WebReply reply = host::GetWebClient().Send(target, body.IsNull() ? nullptr : &post,
                                                               kMaxReplyBytes, TimeoutMillis());
        return ReadReply(reply, check, split);
    } catch (...) {
        Fail(full);
        throw;
    }
}

void HttpObject::Fail(const String& url) {
    std::lock_guard<std::mutex> hold(lock_);
    errorUrl_ = url;
    // A code stored by ReadReply stays: a server code of 12 remains 12, while a time-out, or a
    // refusal whose code reads as 0, ends as -98.
    if (errorCode_ == 0) errorCode_ = kNoServerCode;
}

std::vector<ByteArray> HttpObject::ReadReply(const host::WebReply& reply, bool check, bool split) {
    if (reply.timedOut || !reply.ok) {
        {
            std::lock_guard<std::mutex> hold(lock_);
            // The one place that can turn askRetry_ on, so a time-out or failed transfer can lead
            // to the dialog and a bad status or block cannot.
            askRetry_ = IsRetryEnable();
        }
        throw IOException(reply.timedOut ? String("timeout") : String::FromUtf8(reply.error));
    }
    const std::vector<uint8_t>& data = reply.body;
    size_t pos = 0;
    if (check) {
        const size_t total = data.size();
        if (total <= 1)
            throw IOException(String("response ") + String(std::to_string(total).c_str()) + " bytes");
        const bool ok = data[0] == 'O' && data[1] == 'K';
        // Steps over the status and its separator: "OK\n0,0" leaves "0,0". A reply of exactly two
        // bytes has no separator, so pos is 2 and the data is empty.
        pos = total > 2 ? 3 : 2;
        if (!ok) {
            const String text = String::FromUtf8(
                std::string_view(reinterpret_cast<const char*>(data.data()) + pos, total - pos));
            const std::vector<String> parts = util::StringUtil::Split(text, "\n");
            int32_t code = 0;
            String message;
            if (!parts.empty()) {
                try {
                    // After "NG\n12\nBusy|later" the code is 12 and the message "Busy", a line
                    // break, "later". With no second line the message stays null and GetErrorText
                    // falls back to the default text.
                    code = JInteger::ParseInt(parts[0]);
                    if (parts.size() > 1) message = util::StringUtil::Replace(parts[1], "|", "\n");
                } catch (const Exception&) {
                    // Not a code: the whole text is shown, without mark-up or line breaks.
                    code = kNoServerCode;
                    message = text;
                    // The order counts: "\r\n" is replaced before its single characters, so that
                    // such a line end becomes one space and not two.
                    for (const auto& [from, to] :
                         {std::pair{"<", "("}, {">", ")"}, {"\r\n", " "}, {"\n", " "}, {"\r", " "}})
                        message = util::StringUtil::Replace(message, from, to);
                }
            }
            {
                std::lock_guard<std::mutex> hold(lock_);
                errorCode_ = code;
                errorText_ = message;
            }
            if (Config::PRINT)
                Log::Info(String("Http\t\t[error]") + String(std::to_string(code).c_str()) + ":" +
                          (message.IsNull() ? String("") : message));
            throw IOException(String("the server refused the request with code ") +
                              String(std::to_string(code).c_str()));
        }
    }
    return SplitBlocks(std::span<const uint8_t>(data).subspan(pos), split);
}

std::vector<ByteArray> HttpObject::SplitBlocks(std::span<const uint8_t> data, bool split) {
    std::vector<ByteArray> blocks;
    if (!split) {
        blocks.push_back(ByteArray::CopyOf(data));
        return blocks;
    }
    size_t pos = 0;
    while (pos < data.size()) {
        if (data.size() - pos < 4)
            throw EndOfStreamException("a block length runs past the end of the reply");
        // 00 00 00 02 41 42 FF FF FF FF gives the block "AB", then a null block: pos goes 0, 4, 6,
        // 10 and the loop ends.
        const auto length = static_cast<int32_t>(Load32(data.data() + pos));
        pos += 4;
        if (length == -1) {
            blocks.emplace_back();
            continue;
        }
        // The sign is tested before the cast to size_t, which would turn a negative length into a
        // huge one. pos never exceeds the size, so the subtraction cannot wrap.
        if (length < 0 || static_cast<size_t>(length) > data.size() - pos)
            throw EndOfStreamException("a block runs past the end of the reply");
        blocks.push_back(ByteArray::CopyOf(data.subspan(pos, static_cast<size_t>(length))));
        pos += static_cast<size_t>(length);
    }
    return blocks;
}

String HttpObject::DefaultErrorText() {
    if (Language::Japanese())
        return Language::TranslateText(u"通信を許可し電波状況<br>を確認して下さい", true);
    return "Make sure to allow connection to network and<br>check your signal quality.";
}

int32_t HttpObject::GetErrorCode() const {
    std::lock_guard<std::mutex> hold(lock_);
    return errorCode_;
}

String HttpObject::GetErrorText() const {
    {
        std::lock_guard<std::mutex> hold(lock_);
        if (!errorText_.IsNull()) return errorText_;
    }
    return DefaultErrorText();
}

String HttpObject::GetErrorUrl() const {
    std::lock_guard<std::mutex> hold(lock_);
    return errorUrl_;
}

String HttpObject::PopErrorText() {
    String text = GetErrorText();
    // Locked only after GetErrorText has returned: that call takes lock_ itself, and a std::mutex
    // cannot be locked twice by one thread.
    std::lock_guard<std::mutex> hold(lock_);
    errorText_ = String();
    return text;
}

String HttpObject::GetTimeStampParam() {
    JCalendar calendar;
    calendar.SetTimeInMillis(ClockTime::GetTime());
    // The month field counts from 0, hence the + 1: a field of 2 is written as 03. The padding
    // keeps the stamp's fields at fixed places.
    return String("_ts=") + String(std::to_string(calendar.Get(1)).c_str()) + Digits2(calendar.Get(2) + 1) +
           Digits2(calendar.Get(5)) + Digits2(calendar.Get(11)) + Digits2(calendar.Get(12)) +
           Digits2(calendar.Get(13));
}

}  // namespace tfw
