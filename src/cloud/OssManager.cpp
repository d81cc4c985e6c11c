/*
 * Keeps the upload and download credentials and the saved slots that its callers hand in, and asks
 * the game server for a fresh key as time passes. FixedUpdate counts the time and sends the
 * request; KeyReceived and KeyRefused end the wait for its reply. Deleting a slot also removes its
 * local save file, once the file's name and folder have passed their checks.
 */
#include "cloud/OssManager.h"

#include <system_error>

#include "host/Engine.h"
#include "net/GSNetManager.h"
#include "net/NetSender.h"
#include "online/Debug.h"
#include "online/GameSystemInfo.h"
#include "online/Globals.h"

namespace online {

void OssManager::Awake() {
    testArray = {1, 2, 3};
}

bool OssManager::KeyRequestAllowed() {
    const GSNetManager* net = Globals::Instance().MGSNetManager.get();
    return net && net->Connected() && net->HasEnterGS();
}

void OssManager::FixedUpdate() {
    host::Engine* engine = OwnerEngine();
    // With no engine a step counts as 1, so 1200 steps reach keyFreshTime.
    fromLastGetKeyTime += engine ? engine->FixedDeltaTime() : 1.0f;
    // A request lost with its connection is not waited for: the next entry asks again.
    if (!KeyRequestAllowed()) {
        // The time is not reset here, so a key that fell due while the player was away is asked
        // for on the first step back in the game.
        keyRequestPending_ = false;
        return;
    }
    if (fromLastGetKeyTime >= keyFreshTime && !keyRequestPending_) {
        // Set before sending: a RequestOssKey hook that answers at once through KeyReceived or
        // KeyRefused would otherwise have its cleared flag set again, and no further request would
        // go out.
        keyRequestPending_ = true;
        if (RequestOssKey) {
            RequestOssKey(-1);
        } else {
            NetSender::Instance().RequestOssKey(-1);
        }
    }
}

void OssManager::KeyReceived() {
    // A refusal leaves the time as it is, which is why the next step may ask again; here a full
    // keyFreshTime has to pass.
    fromLastGetKeyTime = 0;
    keyRequestPending_ = false;
}

void OssManager::UpdateUpLoadOssStru(const tfw::String& id, const tfw::String& secret,
                                     const tfw::String& token) {
    upLoad_ = OssStru{id, secret, token};
}

void OssManager::UpdateDownLoadOssStru(const tfw::String& id, const tfw::String& secret,
                                       const tfw::String& token) {
    downLoad_ = OssStru{id, secret, token};
}

void OssManager::UpdateScordDic(int32_t operateId, const tfw::String& objKey, const tfw::String& bucketName,
                                int64_t gold, const tfw::String& name, const tfw::String& gameTime,
                                const tfw::String& md5) {
    ScordInfo& slot = scordDic_[operateId];
    slot = ScordInfo{operateId, objKey, bucketName, gold, name, gameTime, md5};
}

// Takes 4 to 10 ASCII digits: "1234" passes, "123" and "12a4" do not. Separators and dots fail
// too, so an accepted name cannot lead out of a folder.
bool OssManager::IsSaveFileName(const tfw::String& name) {
    if (name.Size() < 4 || name.Size() > 10) return false;
    for (char16_t c : name.View()) {
        if (c < u'0' || c > u'9') return false;
    }
    return true;
}

void OssManager::DelOneScore(int32_t operateId) {
    auto slot = scordDic_.find(operateId);
    if (slot == scordDic_.end()) return;
    // Copied before the erase, which destroys the slot and its strings.
    const tfw::String key = slot->second.objKey.IsNull() ? tfw::String::Empty() : slot->second.objKey;
    scordDic_.erase(slot);
    // The key "u/7/1234" has its last slash at 3, so the name is "1234".
    const tfw::String name = key.Substring(key.LastIndexOf(u'/') + 1);
    if (!IsSaveFileName(name)) {
        Debug::LogWarning("[OssManager]: a deleted slot names no save file; nothing deleted");
        return;
    }
    std::filesystem::path folder = SavesFolder;
    if (folder.empty()) folder = GameSystemInfo::PersistentDataPath().ToUtf8();
    if (folder.empty()) return;
    std::error_code ec;
    // Resolving both paths follows links as well: a digit-named link to a file elsewhere gets
    // another parent folder and is turned down below.
    const auto base = std::filesystem::weakly_canonical(folder, ec);
    const auto file = std::filesystem::weakly_canonical(folder / name.ToUtf8(), ec);
    if (ec || file.parent_path() != base) {
        Debug::LogWarning("[OssManager]: a deleted slot's file is outside the saves folder; nothing deleted");
        return;
    }
    // A file that is already gone is no error here, so a slot without a local file goes quietly.
    std::filesystem::remove(file, ec);
    if (ec)
        Debug::LogWarning(tfw::String("[OssManager]: cannot delete a save file: ") +
                          tfw::String::FromUtf8(ec.message()));
}

}  // namespace online
