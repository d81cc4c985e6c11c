/*
 * Runs blocking HTTP requests through libcurl and hands back status, body and error text in one
 * reply. Send forwards to SendWithHeaders, which sets up a handle of its own, lets Collect gather
 * the body and Progress poll for cancellation, then turns the outcome into a single error or ok.
 * The cancel flag reaches Progress through a thread-local pointer that WebCancelScope sets and
 * restores. The program-wide client sits behind a mutex and is created on first use.
 */
#include "host/WebClient.h"

#include <curl/curl.h>
#include <ifaddrs.h>
#include <net/if.h>

#include <algorithm>
#include <mutex>

namespace host {

namespace {

// Borrowed from the innermost WebCancelScope of this thread, so the flag must outlive that scope.
thread_local const std::atomic<bool>* tCancel = nullptr;

// libcurl calls this on the thread inside curl_easy_perform, so the thread-local flag it reads is
// the requester's own.
int Progress(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return WebCancelScope::Cancelled() ? 1 : 0;  // non-zero aborts the transfer
}

// Both this and the body it points to live on SendWithHeaders' stack, which outlasts the transfer.
struct Sink {
    std::vector<uint8_t>* body;
    size_t maxBody;
    bool tooLong = false;
};

size_t Collect(char* data, size_t size, size_t count, void* user) {
    Sink& sink = *static_cast<Sink*>(user);
    const size_t n = size * count;
    // Checked before the append, so the body stays within the limit: with maxBody 10 and 8 bytes
    // held, a chunk of 2 fits and a chunk of 3 is refused.
    if (sink.body->size() + n > sink.maxBody) {
        sink.tooLong = true;
        return 0;  // aborts the transfer
    }
    sink.body->insert(sink.body->end(), data, data + n);
    return n;
}

class CurlWebClient final : public WebClient {
public:
    explicit CurlWebClient(std::string caFile) : caFile_(std::move(caFile)) {
        static std::once_flag once;
        // libcurl's global setup runs once per process, before the first client can create a
        // handle.
        std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    }

    WebReply Send(const std::string& url, const std::vector<uint8_t>* post, size_t maxBody,
                  int32_t timeoutMs) override {
        return SendWithHeaders(url, post, {}, maxBody, timeoutMs);
    }

    WebReply SendWithHeaders(const std::string& url, const std::vector<uint8_t>* post,
                             const std::vector<std::string>& extra, size_t maxBody, int32_t timeoutMs) override {
        WebReply reply;
        if (WebCancelScope::Cancelled()) {
            reply.error = "cancelled";
            return reply;
        }
        // A handle per call keeps concurrent callers apart, at the price of a new connection for
        // each request.
        CURL* curl = curl_easy_init();
        if (curl == nullptr) {
            reply.error = "the web client could not start";
            return reply;
        }
        Sink sink{&reply.body, maxBody};
        // Zeroed so that an empty string means libcurl wrote no details; it must live until the
        // handle is cleaned up.
        char message[CURL_ERROR_SIZE] = {};
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, message);
        // Keeps libcurl from using signals for its timeouts, which does not mix with several
        // threads.
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
        // A proxy from the environment never sees what is meant for this machine.
        curl_easy_setopt(curl, CURLOPT_NOPROXY, "127.0.0.1,localhost,::1");
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 20L);
        // Examples: 5000 bounds both connect and transfer at 5 s; 60000 gives 20 s to connect and
        // 60 s in all; 0 gives 20 s and 120 s.
        if (timeoutMs > 0) {
            curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(timeoutMs));
            curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(std::min(timeoutMs, 20000)));
        } else {
            curl_easy_setopt(curl, CURLOPT_TIMEOUT, 120L);
        }
        // The progress callback is called only when this is 0, so cancellation depends on it.
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Progress);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Collect);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
        if (!caFile_.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, caFile_.c_str());
        curl_slist* headers = nullptr;
        for (const std::string& h : extra)
            headers = curl_slist_append(headers, h.c_str());
        if (post != nullptr) {
            headers = curl_slist_append(headers, "Content-Type: application/octet-stream");
            // An empty Expect header stops libcurl from asking for "100 Continue" and waiting
            // before it sends a larger body.
            headers = curl_slist_append(headers, "Expect:");
            curl_easy_setopt(curl, CURLOPT_POST, 1L);
            // libcurl keeps this pointer without copying, so `post` must stay unchanged until the
            // transfer ends. An empty vector may have null data, hence the literal.
            curl_easy_setopt(curl, CURLOPT_POSTFIELDS,
                             post->empty() ? "" : reinterpret_cast<const char*>(post->data()));
            // The explicit size lets the body hold zero bytes; without it libcurl would measure it
            // as a C string.
            curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(post->size()));
        }
        if (headers != nullptr) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
        const CURLcode code = curl_easy_perform(curl);
        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        reply.status = static_cast<int32_t>(status);
        // Tested first, because the refusal in Collect otherwise shows up only as a general write
        // error.
        if (sink.tooLong) {
            reply.error = "the reply is longer than " + std::to_string(maxBody) + " bytes";
        } else if (code == CURLE_ABORTED_BY_CALLBACK) {
            reply.error = "cancelled";
        } else if (code != CURLE_OK) {
            reply.timedOut = code == CURLE_OPERATION_TIMEDOUT;
            reply.error = message[0] != '\0' ? message : curl_easy_strerror(code);
        } else if (status < 200 || status > 299) {
            reply.error = "HTTP status " + std::to_string(status);
        } else {
            reply.ok = true;
        }
        // A partial body or the page of an error status is dropped, while `status` is kept.
        if (!reply.ok) reply.body.clear();
        curl_slist_free_all(headers);
        curl_easy_cleanup(curl);
        return reply;
    }

private:
    std::string caFile_;
};

// SendWithHeaders is inherited and ends in Send, so requests with headers fail the same way.
class OfflineWebClient final : public WebClient {
public:
    WebReply Send(const std::string&, const std::vector<uint8_t>*, size_t, int32_t) override {
        WebReply reply;
        reply.error = "offline";
        return reply;
    }
};

std::mutex& ClientLock() {
    static std::mutex lock;
    return lock;
}

std::unique_ptr<WebClient>& Current() {
    static std::unique_ptr<WebClient> client;
    return client;
}

}  // namespace

// An inner scope hides the outer flag, and its destructor puts the outer one back; scopes must
// therefore end in reverse order on the thread that made them.
WebCancelScope::WebCancelScope(const std::atomic<bool>* cancel) : previous_(tCancel) {
    tCancel = cancel;
}

WebCancelScope::~WebCancelScope() {
    tCancel = previous_;
}

bool WebCancelScope::Cancelled() {
    return tCancel != nullptr && tCancel->load(std::memory_order_acquire);
}

std::unique_ptr<WebClient> CreateCurlWebClient(std::string caFile) {
    return std::make_unique<CurlWebClient>(std::move(caFile));
}

std::unique_ptr<WebClient> CreateOfflineWebClient() {
    return std::make_unique<OfflineWebClient>();
}

bool NetworkReachable() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool reachable = false;
    for (const ifaddrs* a = list; a != nullptr && !reachable; a = a->ifa_next) {
        const unsigned flags = a->ifa_flags;
        // The address pointer can be null for an interface. The loop stops at the first match, and
        // the list is freed either way.
        reachable = a->ifa_addr != nullptr && (flags & IFF_UP) != 0 && (flags & IFF_RUNNING) != 0 &&
                    (flags & IFF_LOOPBACK) == 0;
    }
    freeifaddrs(list);
    return reachable;
}

WebClient& GetWebClient() {
    std::lock_guard<std::mutex> hold(ClientLock());
    // The lock covers the lookup, not the use of the returned reference, which stays valid until
    // SetWebClient replaces the client.
    if (!Current()) Current() = CreateCurlWebClient({});
    return *Current();
}

void SetWebClient(std::unique_ptr<WebClient> client) {
    std::lock_guard<std::mutex> hold(ClientLock());
    Current() = std::move(client);
}

}  // namespace host
