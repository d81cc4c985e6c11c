/*
 * Fetches the bytes behind a URL from a local file, the web client or the versioned cache folder.
 * The factories either fill the request themselves or start a thread on Run, which stores the body
 * or the error and sets done_ last. The result accessors test isDone() first, and its acquire load
 * makes those plain fields readable without a lock.
 */
#include "online/resources/WwwRequest.h"

#include <filesystem>
#include <string_view>

#include "host/AtomicFile.h"
#include "host/HostError.h"
#include "host/Sha256.h"
#include "host/WebClient.h"
#include "online/GameSystemInfo.h"

namespace online {

namespace {

// bytes() returns a reference, so its empty answer needs an object that outlives the call.
const std::vector<uint8_t>& NoBytes() {
    static const std::vector<uint8_t> none;
    return none;
}

std::string_view View(const std::vector<uint8_t>& bytes) {
    return std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

}  // namespace

// The hash turns a URL with slashes into a plain file name. The version is only the suffix: a body
// kept as ".3" is not found when version 4 is asked for.
std::string WwwRequest::CacheFile(const String& url, int32_t version) {
    const String folder = GameSystemInfo::CacheDataPath();
    if (folder.IsNullOrEmpty()) return {};
    const std::string u = url.ToUtf8();
    const std::string key = host::Sha256Hex(std::span(reinterpret_cast<const uint8_t*>(u.data()), u.size()));
    return folder.ToUtf8() + "/www/" + key + "." + std::to_string(version);
}

std::shared_ptr<WwwRequest> WwwRequest::Get(const String& url) {
    std::shared_ptr<WwwRequest> request(new WwwRequest(url));
    WwwRequest* r = request.get();
    // The thread gets a raw pointer, because a shared one could make the worker the last owner and
    // have the destructor join its own thread. The join in the destructor keeps the pointer valid.
    r->worker_ = std::thread([r] { r->Run({}); });
    return request;
}

std::shared_ptr<WwwRequest> WwwRequest::GetNow(const String& url) {
    std::shared_ptr<WwwRequest> request(new WwwRequest(url));
    request->Run({});
    return request;
}

std::shared_ptr<WwwRequest> WwwRequest::LoadFromCacheOrDownload(const String& url, int32_t version) {
    std::shared_ptr<WwwRequest> request(new WwwRequest(url));
    const std::string file = CacheFile(url, version);
    if (!file.empty()) {
        std::string cached;
        try {
            if (host::ReadWholeFile(file, cached, kMaxBody)) {
                request->body_.assign(cached.begin(), cached.end());
                request->fromCache_ = true;
                request->done_.store(true, std::memory_order_release);
                return request;
            }
        } catch (const host::HostError&) {
            // An unreadable cache entry is downloaded again.
        }
    }
    WwwRequest* r = request.get();
    r->worker_ = std::thread([r, file] { r->Run(file); });
    return request;
}

void WwwRequest::Run(const std::string& cacheFile) {
    const std::string url = url_.ToUtf8();
    if (url.starts_with("file://")) {
        std::string bytes;
        try {
            if (host::ReadWholeFile(url.substr(7), bytes, kMaxBody)) {
                body_.assign(bytes.begin(), bytes.end());
            } else {
                failed_ = true;
                error_ = "Couldn't open file " + url.substr(7);
            }
        } catch (const host::HostError& e) {
            failed_ = true;
            error_ = e.what();
        }
    } else {
        host::WebReply reply = host::GetWebClient().Send(url, nullptr, kMaxBody);
        if (reply.ok) {
            body_ = std::move(reply.body);
        } else {
            failed_ = true;
            error_ = reply.error.empty() ? std::string("the download failed") : reply.error;
        }
    }
    // Failures are not written, so a later request for the same version tries the download again.
    if (!failed_ && !cacheFile.empty()) {
        try {
            host::MakeFolders(std::filesystem::path(cacheFile).parent_path());
            host::WriteFileAtomically(cacheFile, View(body_));
        } catch (const host::HostError&) {
            // Not cached: the next request downloads it again.
        }
    }
    // This must stay last: the release store publishes body_, failed_ and error_ to the polling
    // thread.
    done_.store(true, std::memory_order_release);
}

WwwRequest::~WwwRequest() {
    if (worker_.joinable()) worker_.join();
}

String WwwRequest::error() const {
    if (!isDone() || !failed_) return nullptr;
    return String::FromUtf8(error_);
}

String WwwRequest::text() const {
    if (!isDone() || failed_) return String::Empty();
    return String::FromUtf8(View(body_));
}

const std::vector<uint8_t>& WwwRequest::bytes() const {
    if (!isDone() || failed_) return NoBytes();
    return body_;
}

// The archive is parsed from a copy of the body at the first call, and later calls share it.
std::shared_ptr<AssetBundle> WwwRequest::assetBundle() const {
    if (!isDone() || failed_) return nullptr;
    if (!bundle_) bundle_ = AssetBundle::LoadFromMemory(std::string(View(body_)));
    return bundle_;
}

}  // namespace online
