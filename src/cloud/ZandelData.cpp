/*
 * Pairs cloud saves with the server's answers by order alone. SaveDataToOss sends the request and
 * queues the bytes; the two subscriptions bring each answer to Settle, which takes the front of
 * the queue and hands an allowed save to Uploader. The subscriptions last only while saves wait.
 */
#include "cloud/ZandelData.h"

#include "net/GSNetManager.h"
#include "net/NetReceiverPublisher.h"
#include "net/NetSender.h"
#include "online/Debug.h"
#include "online/Globals.h"

namespace online {

void ZandelData::SaveDataToOss(std::vector<uint8_t> data, const tfw::String& objKey, int64_t gold,
                               const tfw::String& saveTime, const tfw::String& fileName) {
    // A release of the bus (a restart) may have dropped the subscriptions under us.
    auto* live = dynamic_cast<EventManager::Subscriber*>(allow_.get());
    // Also true for the first save and after the queue has run empty. Saves left from dropped
    // subscriptions are cleared, since they would otherwise take the answers meant for newer ones.
    if (!live || live->Key().IsNull()) {
        pending_.clear();
        allow_ =
            EventManager::Subscribe(NetReceiverPublisher::Key(NetReceiverPublisher::SERVER_ALLOW_PUT_TO_OSS));
        allow_->Handler([](Args& args) { Settle(true, args); });
        refuse_ = EventManager::Subscribe(
            NetReceiverPublisher::Key(NetReceiverPublisher::SERVER_REFUSE_PUT_TO_OSS));
        refuse_->Handler([](Args& args) { Settle(false, args); });
    }
    // Sent before the data is queued, so a request that throws leaves no entry behind to shift the
    // pairing.
    NetSender::Instance().RequestSaveScord(fileName, objKey, gold, saveTime);
    pending_.push_back(std::move(data));
}

bool ZandelData::CanUpload() {
    const GSNetManager* net = Globals::Instance().MGSNetManager.get();
    const OssManager* oss = Globals::Instance().MOssManager.get();
    return Uploader && net && net->Connected() && net->HasEnterGS() && oss && oss->UpLoadOssStru();
}

void ZandelData::Settle(bool allowed, Args& args) {
    if (pending_.empty()) return;
    // The save leaves the line before the outcome is looked at. With A and B waiting, a refusal
    // drops A and the next answer still finds B.
    std::vector<uint8_t> data = std::move(pending_.front());
    pending_.pop_front();
    if (pending_.empty()) Unsubscribe();
    if (!allowed) {
        Debug::LogWarning("[ZandelData]: the server refused a cloud save; it is dropped");
        return;
    }
    // Checked at answer time, as the credentials may have changed since the request.
    const OssManager* oss = Globals::Instance().MOssManager.get();
    if (!oss || !oss->UpLoadOssStru() || !Uploader) {
        Debug::LogWarning("[ZandelData]: no upload credentials; the cloud save is not uploaded");
        return;
    }
    Upload up;
    up.operateId = args.at(0).AsInt32();
    up.bucketName = args.at(1).AsText();
    up.objKey = args.at(2).AsText();
    up.data = std::move(data);
    up.credentials = *oss->UpLoadOssStru();
    Uploader(up);
}

void ZandelData::Unsubscribe() {
    if (allow_) allow_->Unsubscribe();
    if (refuse_) refuse_->Unsubscribe();
    allow_.reset();
    refuse_.reset();
}

void ZandelData::Reset() {
    pending_.clear();
    Unsubscribe();
}

}  // namespace online
