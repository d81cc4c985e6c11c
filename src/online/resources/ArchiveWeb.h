#pragma once
// What the archive loaders need of the engine: web requests for asset archives, plain or through
// the versioned archive cache, and the archive a finished request holds. The default answers go
// through WwwRequest and its cache folder; tests install fakes.

#include <cstdint>
#include <memory>

#include "core/String.h"
#include "online/resources/TextAsset.h"

namespace online::ResAssetBundle {

using tfw::String;

/// A downloaded asset archive.
class AssetArchive {
public:
    virtual ~AssetArchive() = default;
    /// The asset of that name in the archive; null when it holds none.
    virtual std::shared_ptr<ResourceObject> LoadAsset(const String& name) = 0;
    /// Lets the archive go; with `unloadAllLoadedObjects` the objects taken from it go too.
    virtual void Unload(bool unloadAllLoadedObjects) = 0;
};

/// A running or finished web request for an archive, polled on the main thread.
class ArchiveRequest {
public:
    virtual ~ArchiveRequest() = default;
    virtual bool IsDone() const = 0;
    /// 0 to 1.
    virtual float Progress() const = 0;
    /// Null while running and on success; else why it failed.
    virtual String Error() const = 0;
    /// The archive; null while running or after a failure.
    virtual std::shared_ptr<AssetArchive> Archive() const = 0;
};

/// The engine's request facility and its versioned archive cache.
class ArchiveWeb {
public:
    virtual ~ArchiveWeb() = default;
    /// Whether the engine's archive cache can be used at all.
    virtual bool CachingEnabled() const = 0;
    /// Whether the cache holds the URL at that version.
    virtual bool IsVersionCached(const String& url, int32_t version) const = 0;
    /// A request answered from the cache, or downloaded into it; null when none could be made.
    virtual std::shared_ptr<ArchiveRequest> LoadFromCacheOrDownload(const String& url, int32_t version) = 0;
    /// A plain download; null when none could be made.
    virtual std::shared_ptr<ArchiveRequest> Get(const String& url) = 0;

    /// The engine's own: WwwRequest and its cache folder.
    static std::unique_ptr<ArchiveWeb> CreateDefault();
};

}  // namespace online::ResAssetBundle
