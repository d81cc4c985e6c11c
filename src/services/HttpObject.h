#pragma once
// One HTTP request to the maker's services, and the error of its last failure. A request adds a
// time stamp to the URL, marks POST bodies, waits at most the time-out, checks the reply's two
// status bytes and cuts the data into blocks; after a network failure it may ask the user
// whether to try again.
//
// Reply form with the status check: "OK", one separator byte, the data; any other two bytes are
// a failure whose text is the error code in decimal, "\n" and a message ("|" a line break).
// Data with split on is a run of blocks (big-endian int32 length, then the bytes); with split
// off it is one block.
//
// Requests run on worker threads only: the host's web client blocks its caller, so a request from
// the UI thread is refused at once rather than holding up the frame. A URL without an http:// or
// https:// host (a service host left unset) is refused without touching the network.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

#include "core/ByteArray.h"
#include "core/String.h"

namespace host {
struct WebReply;
}

namespace tfw {

class HttpObject {
public:
    /// The time one attempt may take.
    static constexpr int32_t kTimeoutMillis = 60000;
    /// The error code of a request that failed without a code from the server.
    static constexpr int32_t kNoServerCode = -98;
    /// Replies longer than this fail.
    static constexpr size_t kMaxReplyBytes = size_t{64} << 20;

    explicit HttpObject(bool retryEnable);
    virtual ~HttpObject() = default;
    HttpObject(const HttpObject&) = delete;
    HttpObject& operator=(const HttpObject&) = delete;

    /// Block 0 of the reply, split off. `body` null sends a GET, else a POST of it.
    ByteArray Connect(const String& url, const ByteArray& body, bool check);
    /// One attempt, then more while the user asks for them after a network failure; throws the
    /// last failure (an IOException, or EndOfStreamException for a block running past the end).
    std::vector<ByteArray> Connect(const String& url, const ByteArray& body, bool check, bool split);

    /// 0 none; the server's code of a failure reply; kNoServerCode for any other failure.
    int32_t GetErrorCode() const;
    /// The server's message of the last failure, else the display language's default message.
    String GetErrorText() const;
    /// The URL (with its time stamp) of the last failed attempt.
    String GetErrorUrl() const;
    /// GetErrorText, then the server's message is forgotten.
    String PopErrorText();

    /// A network failure or a time-out offers the retry dialog.
    bool IsRetryEnable() const { return retryEnable_.load(); }
    void SetIsRetryEnable(bool enable) { retryEnable_ = enable; }

    /// The data after the status cut into blocks as the reply form says; a length running past
    /// the end throws EndOfStreamException. A length of -1 is a null block. No block at all gives
    /// no blocks with split on and one empty block with split off.
    static std::vector<ByteArray> SplitBlocks(std::span<const uint8_t> data, bool split);
    /// "Make sure to allow connection ..." in the display language.
    static String DefaultErrorText();

    /// The time-out in force; tests shorten it (0 or below: back to kTimeoutMillis).
    static int32_t TimeoutMillis();
    static void SetTimeoutMillis(int32_t millis);

private:
    std::vector<ByteArray> _connect(const String& url, const ByteArray& body, bool check, bool split);
    std::vector<ByteArray> ReadReply(const host::WebReply& reply, bool check, bool split);
    void Fail(const String& url);
    /// "_ts=" and the clock's local date and time as yyyyMMddHHmmss.
    static String GetTimeStampParam();

    mutable std::mutex lock_;  // the error fields, read by other threads through Http
    String errorUrl_;
    int32_t errorCode_ = 0;
    String errorText_;
    bool askRetry_ = false;
    std::atomic<bool> retryEnable_;
};

}  // namespace tfw
