// Request batching: requests answered from the stored replies of a batch, and the batchable
// requests noted for the next one. Off unless whoever sends batches turns it on.
#include <mutex>
#include <string>

// GCC 12 warns falsely inside the standard library's regular-expression compiler.
#pragma GCC diagnostic push
#ifndef __clang__
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <regex>

#include "core/Exception.h"
#include "services/TovraBase.h"

namespace tfw {

namespace {

// Answers requests from the stored replies of a batch and notes which requests suit the next one.
// The state is one process-wide object behind a single mutex, and the setters load it with
// patterns, stored commands and the on switch. While batching is on, a request first looks for an
// unused stored reply with the same address and body. Whether or not it finds one, it is then
// tested against the patterns and noted. A result without a value tells the caller to send the
// request itself.
struct Pattern {
    int32_t value;
    String text;
    std::regex expression;
};

// The batching state; requests of several threads reach it at once, so it is guarded.
struct Batching {
    std::mutex lock;
    bool isStartConnectBatching_ = false;
    std::vector<TovraBase::ConnectCommand> connectBatching_;
    std::vector<TovraBase::ConnectCommand> connectBatchingNew_;
    std::vector<String> connectBatchingCgi_;
    std::vector<Pattern> connectBatchingCgiList_;
};

// Built on the first call, which the language guards against several threads arriving at once.
Batching& State() {
    static Batching state;
    return state;
}

}  // namespace

bool TovraBase::ConnectCommand::Equals(const String& url, const ByteArray& send) const {
    if (url_ != url) return false;
    // A null body equals only another null body, so a null and an empty body count as different
    // requests.
    if (send_.IsNull() || send.IsNull()) return send_.IsNull() && send.IsNull();
    return send_ == send;
}

std::optional<std::vector<ByteArray>> TovraBase::RegistConnectBatching(const String& url,
                                                                       const ByteArray& body, bool check,
                                                                       bool split) {
    Batching& s = State();
    ByteArray reply;
    {
        std::lock_guard<std::mutex> hold(s.lock);
        // The switch is read under the lock, so turning batching off takes effect from the next
        // request that gets the lock.
        if (url.IsNull() || !s.isStartConnectBatching_ || !url.Contains(u".php")) return std::nullopt;
        for (ConnectCommand& c : s.connectBatching_) {
            if (!c.result_.IsNull() && c.Equals(url, body)) {
                // Taken out under the lock, so two threads asking for the same thing cannot both
                // get this reply; splitting it can then wait until the lock is released.
                reply = std::move(c.result_);
                c.result_ = ByteArray();  // a stored reply answers once
                break;
            }
        }
        // Only matched requests enter this list, so a matched address and body is noted once,
        // while an unmatched one is tested and listed again each time.
        const bool known = std::any_of(s.connectBatchingNew_.begin(), s.connectBatchingNew_.end(),
                                       [&](const ConnectCommand& c) { return c.Equals(url, body); });
        if (!known) {
            // The patterns see the decoded address, not the one that is sent. This runs under the
            // batching lock, which is not recursive, so DecodeUrl must not call back into
            // batching.
            const String readable = GetInstance()->DecodeUrl(url);
            const std::string text = readable.ToUtf8();
            bool matched = false;
            for (const Pattern& p : s.connectBatchingCgiList_) {
                // A search, not a full match: the pattern "shop" also accepts an address that has
                // "shop" in its middle.
                if (std::regex_search(text, p.expression)) {
                    matched = true;
                    break;
                }
            }
            if (matched) s.connectBatchingNew_.emplace_back(url, readable, body);
            s.connectBatchingCgi_.push_back(String(matched ? u"○" : u"×") + "\t" + readable);
        }
    }
    if (reply.IsNull()) return std::nullopt;
    size_t pos = 0;
    if (check) {
        if (reply.Size() < 2 || reply[0] != 'O' || reply[1] != 'K') return std::nullopt;
        // Skips "OK" and the one byte after it, whatever that byte is: "OK\nabc" leaves "abc", and
        // a bare "OK" leaves nothing.
        pos = reply.Size() > 2 ? 3 : 2;
    }
    return HttpObject::SplitBlocks(reply.Span().subspan(pos), split);
}

std::optional<ByteArray> TovraBase::RegistConnectBatching(const String& url, const ByteArray& body,
                                                          bool check) {
    std::optional<std::vector<ByteArray>> blocks = RegistConnectBatching(url, body, check, false);
    if (!blocks) return std::nullopt;
    // A stored reply without blocks still gives a value, so the caller does not mistake it for a
    // missing reply.
    return blocks->empty() ? ByteArray() : (*blocks)[0];
}

void TovraBase::SetConnectBatching(bool on) {
    std::lock_guard<std::mutex> hold(State().lock);
    State().isStartConnectBatching_ = on;
}

bool TovraBase::IsConnectBatching() {
    std::lock_guard<std::mutex> hold(State().lock);
    return State().isStartConnectBatching_;
}

// Compiles the patterns before taking the lock, so a bad one throws while the previous list stays
// in force.
void TovraBase::SetConnectBatchingCgiList(const std::vector<std::pair<int32_t, String>>& patterns) {
    std::vector<Pattern> compiled;
    for (const auto& [value, text] : patterns) {
        try {
            compiled.push_back(Pattern{value, text, std::regex(text.ToUtf8())});
        } catch (const std::regex_error&) {
            throw ArgumentException(String("a batching pattern that is no regular expression: ") + text);
        }
    }
    std::lock_guard<std::mutex> hold(State().lock);
    State().connectBatchingCgiList_ = std::move(compiled);
}

void TovraBase::SetConnectBatchingCommands(std::vector<ConnectCommand> commands) {
    std::lock_guard<std::mutex> hold(State().lock);
    State().connectBatching_ = std::move(commands);
}

// Returns a copy in which commands already used up have a null result.
std::vector<TovraBase::ConnectCommand> TovraBase::GetConnectBatchingCommands() {
    std::lock_guard<std::mutex> hold(State().lock);
    return State().connectBatching_;
}

std::vector<TovraBase::ConnectCommand> TovraBase::GetConnectBatchingNew() {
    std::lock_guard<std::mutex> hold(State().lock);
    return State().connectBatchingNew_;
}

std::vector<String> TovraBase::GetConnectBatchingCgi() {
    std::lock_guard<std::mutex> hold(State().lock);
    return State().connectBatchingCgi_;
}

void TovraBase::ResetConnectBatching() {
    Batching& s = State();
    std::lock_guard<std::mutex> hold(s.lock);
    s.isStartConnectBatching_ = false;
    s.connectBatching_.clear();
    s.connectBatchingNew_.clear();
    s.connectBatchingCgi_.clear();
    s.connectBatchingCgiList_.clear();
}

}  // namespace tfw

#pragma GCC diagnostic pop
