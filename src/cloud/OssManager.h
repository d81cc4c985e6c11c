#pragma once
// The component of "GlobalScripts" that keeps the object-store side of the cloud saves: the
// store credentials by key type (1 download, 2 upload), the saved slots by operate id, and the
// key refresh. Each fixed step adds its length to the time since the last key; from the refresh
// time on, one key request (key type -1) is outstanding at a time, and only while the player is
// in the game on a live connection, until a key reply resets the time.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "core/String.h"
#include "host/Scene.h"

namespace online {

class OssManager : public host::Component {
public:
    static constexpr float keyFreshTime = 1200.0f;

    /// One set of store credentials.
    struct OssStru {
        tfw::String accessKeyId = tfw::String::Empty();
        tfw::String accessKeySecret = tfw::String::Empty();
        tfw::String securityToken = tfw::String::Empty();
    };
    /// One saved slot on the store.
    struct ScordInfo {
        int32_t operateId = 0;
        tfw::String objKey = tfw::String::Empty();
        tfw::String bucketName = tfw::String::Empty();
        int64_t gold = 0;
        tfw::String name = tfw::String::Empty();
        tfw::String gameTime = tfw::String::Empty();
        tfw::String md5 = tfw::String::Empty();
    };

    /// Fills the small test array.
    void Awake() override;
    void FixedUpdate() override;

    /// A successful key reply came: the time starts again.
    void KeyReceived();
    /// A key reply with an error code came: the next fixed step may ask again.
    void KeyRefused() { keyRequestPending_ = false; }
    bool KeyRequestPending() const { return keyRequestPending_; }

    void UpdateUpLoadOssStru(const tfw::String& id, const tfw::String& secret, const tfw::String& token);
    void UpdateDownLoadOssStru(const tfw::String& id, const tfw::String& secret, const tfw::String& token);
    const std::optional<OssStru>& UpLoadOssStru() const { return upLoad_; }
    const std::optional<OssStru>& DownLoadOssStru() const { return downLoad_; }

    /// Makes the slot of that operate id if there is none, then sets all its values.
    void UpdateScordDic(int32_t operateId, const tfw::String& objKey, const tfw::String& bucketName,
                        int64_t gold, const tfw::String& name, const tfw::String& gameTime,
                        const tfw::String& md5);
    const std::map<int32_t, ScordInfo>& ScordDic() const { return scordDic_; }

    /// Forgets the slot and deletes its local save file: the last "/"-separated part of its
    /// object key, which must be a save file's name (digits only, as the record files are), in
    /// the saves folder and nowhere else. A key naming anything else deletes nothing and is
    /// logged; a slot that does not exist changes nothing.
    void DelOneScore(int32_t operateId);
    /// Whether a name from the server may name a local save file.
    static bool IsSaveFileName(const tfw::String& name);
    /// The folder of the local save files; the persistent data folder unless set.
    static inline std::filesystem::path SavesFolder;

    /// How the key request is sent; null: on the game-server connection.
    static inline std::function<void(int32_t keyType)> RequestOssKey;

    float fromLastGetKeyTime = 0;
    std::vector<int32_t> testArray;

private:
    static bool KeyRequestAllowed();

    bool keyRequestPending_ = false;
    std::optional<OssStru> upLoad_, downLoad_;
    std::map<int32_t, ScordInfo> scordDic_;
};

}  // namespace online
