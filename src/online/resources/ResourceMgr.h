#pragma once
// The online layer's loader of named resources, a component of "GlobalScripts" attached after the
// download manager. A name is served from the packaged resources; two dormant sources stand behind
// settings: archives downloaded into the persistent folder's "DownloadRes" (UpgradCanBeUse), and
// archives on the resource server (IsUseStream), guided by three preloaded tables ("version",
// "DownloadStrategy", "LocalLevel"). A server archive is fetched only over https and only when its
// expected SHA-256 is set (GameDefines::DownloadHashes); one whose bytes differ is refused.
// Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/String.h"
#include "host/Scene.h"
#include "online/resources/TextAsset.h"
#include "online/resources/WwwLoaderMgr.h"

namespace online {

class ResourceMgr : public host::Component {
public:
    static constexpr const char* BUND_VERSION = "version";
    static constexpr const char* BUND_DOWNLOAD = "DownloadStrategy";
    static constexpr const char* BUND_LOCAL_LEVEL = "LocalLevel";
    static constexpr const char* BUND_UITEXTURE = "UITexture";
    static constexpr const char* BUND_UISHADER = "UIShader";
    /// The stamp the "version" table's numbers count from.
    static constexpr int64_t kVersionBase = 201201010000;

    /// The loaded object (or null) and the error: empty on success; on the server path the
    /// download's error (null or empty on success).
    using ResourceDelegate = std::function<void(std::shared_ptr<ResourceObject> asset, const String& error)>;

    /// Creates the caches and finds the download manager on the same object.
    void Awake() override;
    /// Starts the preload.
    void Start() override;

    /// Synchronous load; null (with an error line) when nothing is found.
    std::shared_ptr<ResourceObject> Load(const String& name);
    /// Load with a completion; on the packaged and local paths it is called before this returns,
    /// and not at all when the name is missing.
    void Load(const String& name, ResourceDelegate callback);
    /// The packaged path of the callback load.
    void LoadLocal(const String& name, ResourceDelegate callback);
    /// The local archive path; true when it delivered an asset.
    bool LoadBundleFromLocal(const String& name, ResourceDelegate callback);
    /// A server archive through the download manager.
    void LoadBundle(const String& url, int32_t version, ResourceDelegate callback);

    String GetCachePath(const String& name) const;
    int32_t GetCacheID(const String& name) const;

    void InitPreloadResources();
    /// The table readers; each takes a text resource (InvalidCastException otherwise) and stops
    /// with an exception at a bad line, keeping the lines before it.
    void ParseVersionData(const std::shared_ptr<ResourceObject>& asset);
    void ParseDownloadStrategy(const std::shared_ptr<ResourceObject>& asset);
    void ParseLocalLevel(const std::shared_ptr<ResourceObject>& asset);

    bool IsPreloadLoaded() const { return _mPreloadLoaded; }
    WwwLoaderMgr* WWWLOADER() const { return wwwLoaderMgr.get(); }
    const std::vector<String>& StrategyList() const { return _mStrategyResList; }
    const std::unordered_map<String, String>& LocalLevelList() const { return _mLocalResList; }

    /// Why a server download may not be made, or empty when it may: https (or a local
    /// "file://"), and an expected hash set for its file name.
    static String RefuseDownload(const String& url);
    /// Why downloaded bytes may not be used (their SHA-256 differs), or empty.
    static String RefuseBytes(const String& url, const std::vector<uint8_t>& bytes);
    /// The part of a URL or name after its last "/".
    static String FileNameOf(const String& url);

private:
    std::shared_ptr<ResourceObject> LoadLocalArchive(const String& fileName);
    void PreloadTable(const char* name, void (ResourceMgr::*reader)(const std::shared_ptr<ResourceObject>&),
                      bool ResourceMgr::*flag);

    host::ComponentRef<WwwLoaderMgr> wwwLoaderMgr;
    bool _mVersionLoaded = false;
    bool _mStrategyLoaded = false;
    bool _mLocalLevelLoaded = false;
    bool _mPreloadLoaded = false;
    std::unordered_map<String, int32_t> _mCacheID;
    std::unordered_map<String, String> _mCachePath;
    std::unordered_map<String, String> _mLocalResList;
    std::vector<String> _mStrategyResList;
};

}  // namespace online
