#pragma once
// The publisher SDK's part on this machine. The game calls the SDK's activity by method name
// (TalkingDataGA) and the SDK answers later with messages to "GlobalScripts" (QZReceiver); here
// it answers the way the SDK does when an account is set in the online settings:
//
// - at start, with a login server and an account set, the SDK's login is in use and its login
//   result (AndroidLogin, the account as its session) comes as the next message;
// - a logout request is answered with the SDK's logout message;
// - cloud saves go to the bucket of the settings: an upload is posted there on a worker with the
//   upload token the game server handed out, and the SDK's upload result message follows; a
//   download is fetched with the download token.
//
// The activity calls are kept, the newest kMaxCalls of them, for the log and the tests. The
// messages are handed over on the UI thread (Pump, each frame), also those of workers.

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "cloud/OssManager.h"
#include "cloud/ZandelData.h"
#include "core/String.h"

namespace host {
class Scene;
}
namespace tfw {
class JThread;
}

namespace online {

class LocalSdk {
public:
    /// Activity calls kept at most (the oldest go first).
    static constexpr size_t kMaxCalls = 64;
    /// The largest cloud save taken from the bucket.
    static constexpr size_t kMaxDownload = 1 << 20;

    struct Call {
        std::string method;
        tfw::String argument;
    };

    static LocalSdk& Instance();

    /// The account the SDK logs in with (empty: none) and the bucket's endpoint (empty: none).
    void Configure(std::string account, std::string bucketEndpoint);
    const std::string& Account() const { return account_; }
    const std::string& BucketEndpoint() const { return endpoint_; }

    /// A call of the SDK's activity: kept, and answered later where the SDK answers it.
    void CallActivity(const char* method, const tfw::String& argument);
    const std::deque<Call>& Calls() const { return calls_; }
    void ClearCalls() { calls_.clear(); }

    /// With an account and a login server set: the SDK's login is in use and its login result
    /// follows as a message. False (nothing done) otherwise.
    bool BeginLogin();
    /// Hands the waiting messages to the components of "GlobalScripts" (UI thread).
    void Pump(host::Scene& scene);
    size_t WaitingMessages() const;

    /// Posts a cloud save to the bucket on a worker; the SDK's upload result follows as a message.
    void Upload(const ZandelData::Upload& upload);
    /// A cloud save's bytes from the bucket (blocking: a worker's call). IOException when it
    /// cannot be had; FormatException for a bucket or key no URL may carry.
    std::vector<uint8_t> Download(const tfw::String& bucket, const tfw::String& objKey,
                                  const OssManager::OssStru& credentials) const;
    /// Waits until every upload has ended.
    void JoinWorkers();
    /// Ends the uploads still running (their requests fail at once) and waits for them: the
    /// program quits.
    void Stop();

    void ResetForTest();

private:
    LocalSdk() = default;
    ~LocalSdk();
    void Post(std::string method, std::string text);
    /// The bucket's URL of an object; FormatException for names a URL may not carry.
    std::string ObjectUrl(const tfw::String& bucket, const tfw::String& objKey) const;

    std::string account_, endpoint_;
    std::deque<Call> calls_;
    mutable std::mutex lock_;  // the messages, which workers post too
    std::deque<std::pair<std::string, std::string>> inbox_;
    std::vector<std::unique_ptr<tfw::JThread>> workers_;
    std::atomic<bool> stopping_{false};
};

}  // namespace online
