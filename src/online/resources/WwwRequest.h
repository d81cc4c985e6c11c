#pragma once
// The engine's web request as the download manager uses it: started at once on a worker thread,
// polled once a frame for completion, then read for its error, body text, bytes or archive. A
// versioned archive-cache request is answered from the cache folder when that URL is cached under
// that version (then it is complete when made), else downloaded and cached.
//
// The worker only fills the request; everything else happens on the UI thread. Destroying a
// request waits for its worker.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/String.h"
#include "online/resources/AssetBundle.h"

namespace online {

using tfw::String;

class WwwRequest {
public:
    /// The largest body a request takes.
    static constexpr size_t kMaxBody = 64u << 20;

    /// A plain download of the URL.
    static std::shared_ptr<WwwRequest> Get(const String& url);
    /// Through the versioned archive cache (version 0 or more).
    static std::shared_ptr<WwwRequest> LoadFromCacheOrDownload(const String& url, int32_t version);
    /// The same plain download, run to its end on the calling thread.
    static std::shared_ptr<WwwRequest> GetNow(const String& url);

    ~WwwRequest();
    WwwRequest(const WwwRequest&) = delete;
    WwwRequest& operator=(const WwwRequest&) = delete;

    const String& url() const { return url_; }
    bool isDone() const { return done_.load(std::memory_order_acquire); }
    /// 0 while running, 1 once done.
    float progress() const { return isDone() ? 1.0f : 0.0f; }
    /// Null on success and while running; else why it failed.
    String error() const;
    /// The body's text (UTF-8) and bytes; empty while running or after a failure.
    String text() const;
    const std::vector<uint8_t>& bytes() const;
    /// The body as an asset archive; null while running or after a failure.
    std::shared_ptr<AssetBundle> assetBundle() const;
    /// Served from the archive cache without a download.
    bool fromCache() const { return fromCache_; }

    /// The cache file of a URL under a version, in the cache data folder; empty without one.
    static std::string CacheFile(const String& url, int32_t version);

private:
    explicit WwwRequest(String url) : url_(std::move(url)) {}
    /// Downloads; a non-empty `cacheFile` keeps a successful body there.
    void Run(const std::string& cacheFile);

    String url_;
    std::atomic<bool> done_{false};
    bool fromCache_ = false;
    std::string error_;
    bool failed_ = false;
    std::vector<uint8_t> body_;
    mutable std::shared_ptr<AssetBundle> bundle_;
    std::thread worker_;
};

}  // namespace online
