#pragma once
// Web requests of the device: one blocking HTTP GET or POST at a time per caller, answered with
// the reply's status and body. The real client is libcurl; the offline one answers every request
// with a failure, as a device without a network does.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace host {

/// What a request came back with.
struct WebReply {
    /// The request reached the server and the status was 2xx.
    bool ok = false;
    /// The request ran out of time before the reply was complete.
    bool timedOut = false;
    /// The HTTP status, 0 when no reply arrived.
    int32_t status = 0;
    std::vector<uint8_t> body;
    /// Why the request failed; empty when ok.
    std::string error;
};

class WebClient {
public:
    virtual ~WebClient() = default;
    /// Sends a GET (`post` null) or a POST of `post` to `url` and waits for the reply, at most
    /// `timeoutMs` milliseconds for the whole request (0 or below: the client's own bounds). A body
    /// longer than `maxBody` bytes ends the request as a failure. Never throws. Safe to call from
    /// several threads at once.
    virtual WebReply Send(const std::string& url, const std::vector<uint8_t>* post, size_t maxBody,
                          int32_t timeoutMs) = 0;
    /// The same within the client's own bounds.
    WebReply Send(const std::string& url, const std::vector<uint8_t>* post, size_t maxBody) {
        return Send(url, post, maxBody, 0);
    }
    /// The same with request headers of the caller's ("Name: value" each), such as a bearer
    /// token; a client that cannot send them sends the request without them.
    virtual WebReply SendWithHeaders(const std::string& url, const std::vector<uint8_t>* post,
                                     const std::vector<std::string>& headers, size_t maxBody, int32_t timeoutMs) {
        (void)headers;
        return Send(url, post, maxBody, timeoutMs);
    }
};

/// While it lives, the libcurl client ends the requests of the calling thread early once `*cancel`
/// is true: a request then fails with "cancelled" before it starts, or within about a second
/// while it runs. So a worker blocked in a request can be told to stop. Scopes nest.
class WebCancelScope {
public:
    explicit WebCancelScope(const std::atomic<bool>* cancel);
    ~WebCancelScope();
    WebCancelScope(const WebCancelScope&) = delete;
    WebCancelScope& operator=(const WebCancelScope&) = delete;

    /// The calling thread's flag of its innermost scope is set (false without a scope).
    static bool Cancelled();

private:
    const std::atomic<bool>* previous_;
};

/// libcurl: plain HTTP and HTTPS (certificates and host names verified against the system's
/// authorities, or only against those of `caFile` when one is given, as tests do), redirects not
/// followed, no proxy for loopback addresses, bounded connect and transfer times.
std::unique_ptr<WebClient> CreateCurlWebClient(std::string caFile = {});
/// Every request fails with "offline".
std::unique_ptr<WebClient> CreateOfflineWebClient();

/// Whether the device reaches a network: some interface other than loopback is up and running
/// and has an address.
bool NetworkReachable();

/// The client the program uses: libcurl unless another was set.
WebClient& GetWebClient();
/// Replaces the program's client; null goes back to libcurl. Not while a request runs.
void SetWebClient(std::unique_ptr<WebClient> client);

}  // namespace host
