#pragma once
// Archive loaders: one WwwLoader per archive path, shared by reference count, and the pool
// WwwLoaderManager that queues them (pending → started → finished), starts at most a limited
// number at a time and destroys a loader when its last reference is given back. Giving back more
// references than were handed out is an AssertExpeption ("mRefCount > 0") and touches no other
// loader, not even a newer one for the same path. Main thread only; the pool is shared by all.

#include <cstdint>
#include <list>
#include <memory>
#include <unordered_map>

#include "core/String.h"
#include "online/RefCountObject.h"
#include "online/resources/ArchiveWeb.h"

namespace online::ResAssetBundle {

class WwwLoaderManager;

class WwwLoader : public RefCountObject {
public:
    WwwLoader(String path, int32_t version, bool useCache)
        : _path(std::move(path)), _version(version), _useCache(useCache) {}

    /// Makes the request, once: path + "_" + version + ".assetbundle", through the cache (which
    /// also unloads the cached previous version) or plain.
    void Start();
    /// Unloads the archive of a successful request, keeping the objects taken from it; a failed
    /// or running request is left alone.
    void Destroy();

    const String& AssetPath() const { return _path; }
    int32_t Version() const { return _version; }
    bool UseCache() const { return _useCache; }
    bool Started() const { return _www != nullptr; }
    bool IsDone() const { return _www && _www->IsDone(); }
    bool Success() const { return IsDone() && _www->Archive() != nullptr; }
    float Progress() const { return _www ? _www->Progress() : 0.0f; }
    String Error() const { return _www ? _www->Error() : String(); }
    std::shared_ptr<AssetArchive> ResAssetBundle() const { return _www ? _www->Archive() : nullptr; }
    const std::shared_ptr<ArchiveRequest>& Request() const { return _www; }

private:
    friend class WwwLoaderManager;
    String _path;
    int32_t _version;
    bool _useCache;
    std::shared_ptr<ArchiveRequest> _www;
    // Where the pool holds it: its queue and its node there (null queue once it left the pool).
    std::list<std::shared_ptr<WwwLoader>>* queue_ = nullptr;
    std::list<std::shared_ptr<WwwLoader>>::iterator node_;
};

class WwwLoaderManager {
public:
    WwwLoaderManager() = delete;

    /// The loader of base URL + path (lower-cased, "/" separators): the live one with one more
    /// reference, or a new pending one with one reference (the version and caching flag of a
    /// later call for a live path are ignored).
    static std::shared_ptr<WwwLoader> CreateLoader(const String& path, int32_t version, bool useCache);
    /// Gives back one reference; the last one takes the loader out of the pool and destroys it.
    /// A null loader is ignored.
    static void DestroyLoader(const std::shared_ptr<WwwLoader>& loader);
    /// Once a frame: finished requests move on; unless paused, pending loaders start while fewer
    /// than MaxRunLoaderNumber are started.
    static void Update();

    static const String& BasePath() { return _basePath; }
    /// Stored unified (lower case, "/" separators, trimmed) and logged.
    static void SetBasePath(const String& url);
    static bool EnableCache() { return _enableCache; }
    static void SetEnableCache(bool enable) { _enableCache = enable; }
    static uint32_t MaxRunLoaderNumber() { return _maxRunLoaderNumber; }
    static void SetMaxRunLoaderNumber(uint32_t n) { _maxRunLoaderNumber = n; }
    static bool Paused() { return _paused; }
    static void SetPaused(bool paused) { _paused = paused; }

    static size_t PendingCount() { return _pendingLoaders.size(); }
    static size_t StartedCount() { return _startedLoaders.size(); }
    static size_t FinishedCount() { return _finishedLoaders.size(); }
    static size_t LiveCount() { return _loaders.size(); }

    /// The engine facility the loaders request through (the default one until replaced).
    static ArchiveWeb& Web();
    static void SetWeb(std::unique_ptr<ArchiveWeb> web);
    /// Drops every loader and restores the initial settings (tests, shutdown).
    static void Reset();

private:
    using Queue = std::list<std::shared_ptr<WwwLoader>>;
    static void MoveTo(const std::shared_ptr<WwwLoader>& loader, Queue& queue);

    static inline String _basePath;
    static inline bool _enableCache = true;
    static inline bool _paused = false;
    static inline uint32_t _maxRunLoaderNumber = 10;
    static inline std::unordered_map<String, std::shared_ptr<WwwLoader>> _loaders;
    static inline Queue _pendingLoaders;
    static inline Queue _startedLoaders;
    static inline Queue _finishedLoaders;
    static inline std::unique_ptr<ArchiveWeb> _web;
};

}  // namespace online::ResAssetBundle
