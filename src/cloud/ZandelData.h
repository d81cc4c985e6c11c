#pragma once
// Uploads of cloud saves. Each save asks the game server for an upload (8193) and waits in line
// with its own data; the server's answers come in the order of the requests, and each answer
// settles the oldest waiting save: an allowed one is uploaded with the upload credentials, a
// refused one is dropped, so a later save never uploads an earlier save's data.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "cloud/OssManager.h"
#include "core/String.h"
#include "online/EventManager.h"

namespace online {

class ZandelData {
public:
    ZandelData() = delete;

    struct Upload {
        int32_t operateId = 0;
        tfw::String bucketName;
        tfw::String objKey;
        std::vector<uint8_t> data;
        OssManager::OssStru credentials;
    };
    /// How an upload reaches the object store: through the publisher SDK, which answers later
    /// with QZReceiver::QZ_SaveScordCallBack (LocalSdk, once the online settings name a bucket).
    /// Null: nothing is uploaded.
    static inline std::function<void(const Upload&)> Uploader;

    static void SaveDataToOss(std::vector<uint8_t> data, const tfw::String& objKey, int64_t gold,
                              const tfw::String& saveTime, const tfw::String& fileName);
    /// A save would reach the store now: the player is in the game on a live connection, the
    /// upload credentials came, and something uploads.
    static bool CanUpload();
    /// Saves waiting for the server's answer.
    static size_t PendingUploads() { return pending_.size(); }
    /// Drops every waiting save and its subscriptions (a new run, tests).
    static void Reset();

private:
    static void Settle(bool allowed, Args& args);
    static void Unsubscribe();

    static inline std::deque<std::vector<uint8_t>> pending_;
    static inline std::shared_ptr<ISubscriber> allow_, refuse_;
};

}  // namespace online
