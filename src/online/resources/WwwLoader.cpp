#include "online/resources/WwwLoader.h"

#include <array>
#include <string>
#include <vector>

#include "online/Debug.h"
#include "online/PathUtil.h"

namespace online::ResAssetBundle {

namespace {

String ArchiveUrl(const String& path, int32_t version) {
    return path + String(("_" + std::to_string(version) + ".assetbundle").c_str());
}

}  // namespace

void WwwLoader::Start() {
    if (_www) return;
    ArchiveWeb& web = WwwLoaderManager::Web();
    const String url = ArchiveUrl(_path, _version);
    if (_useCache) {
        Debug::Log(String("DownLoad Asset@Name:") + url +
                   " Version:" + String(std::to_string(_version).c_str()));
        if (web.IsVersionCached(url, _version)) Debug::Log(String("The Asset Has Be Caching!"));
        _www = web.LoadFromCacheOrDownload(url, _version);
        if (_version != 0) {
            const int32_t last = _version - 1;
            const String lastUrl = ArchiveUrl(_path, last);
            if (web.IsVersionCached(lastUrl, last)) {
                Debug::Log(String("The Asset of Last Version Has Be Caching@Version:") +
                           String(std::to_string(last).c_str()));
                if (auto old = web.LoadFromCacheOrDownload(lastUrl, last)) {
                    if (auto archive = old->Archive()) archive->Unload(true);
                }
            }
        }
    } else {
        Debug::Log(String("DownLoad Asset Unuse Cache"));
        _www = web.Get(url);
    }
    if (!_www) Debug::Log(String("DownLoad Asset Is Not Exits"));
}

void WwwLoader::Destroy() {
    if (!_www || !_www->IsDone() || !_www->Error().IsNullOrEmpty()) return;
    if (auto archive = _www->Archive()) archive->Unload(false);
}

std::shared_ptr<WwwLoader> WwwLoaderManager::CreateLoader(const String& path, int32_t version,
                                                          bool useCache) {
    const std::array<String, 2> parts{_basePath, path};
    const String key = PathUtil::UnifyPathNoLower(PathUtil::CombinePath(parts));
    if (auto it = _loaders.find(key); it != _loaders.end()) {
        it->second->AddRef();
        return it->second;
    }
    const bool cache = _enableCache && Web().CachingEnabled() && useCache;
    auto loader = std::make_shared<WwwLoader>(key, version, cache);
    loader->AddRef();
    _pendingLoaders.push_back(loader);
    loader->queue_ = &_pendingLoaders;
    loader->node_ = std::prev(_pendingLoaders.end());
    _loaders.emplace(key, loader);
    return loader;
}

void WwwLoaderManager::DestroyLoader(const std::shared_ptr<WwwLoader>& loader) {
    if (!loader) return;
    loader->ReleaseRef();
    if (loader->RefCount() > 0) return;
    auto it = _loaders.find(loader->_path);
    Debug::Assert(it != _loaders.end() && it->second == loader, "Must exist");
    _loaders.erase(it);
    if (loader->queue_) {
        loader->queue_->erase(loader->node_);
        loader->queue_ = nullptr;
    }
    loader->Destroy();
}

void WwwLoaderManager::MoveTo(const std::shared_ptr<WwwLoader>& loader, Queue& queue) {
    queue.splice(queue.end(), *loader->queue_, loader->node_);
    loader->queue_ = &queue;
}

void WwwLoaderManager::Update() {
    for (auto it = _startedLoaders.begin(); it != _startedLoaders.end();) {
        auto loader = *it++;
        if (loader->_www && loader->_www->IsDone()) MoveTo(loader, _finishedLoaders);
    }
    if (_paused) return;
    while (!_pendingLoaders.empty() && _startedLoaders.size() < _maxRunLoaderNumber) {
        auto loader = _pendingLoaders.front();
        loader->Start();
        MoveTo(loader, _startedLoaders);
    }
}

void WwwLoaderManager::SetBasePath(const String& url) {
    _basePath = PathUtil::UnifyPath(url);
    Debug::LogFormat(u"Set base URL: {0}", _basePath);
}

ArchiveWeb& WwwLoaderManager::Web() {
    if (!_web) _web = ArchiveWeb::CreateDefault();
    return *_web;
}

void WwwLoaderManager::SetWeb(std::unique_ptr<ArchiveWeb> web) {
    _web = std::move(web);
}

void WwwLoaderManager::Reset() {
    for (auto& [path, loader] : _loaders) {
        while (loader->RefCount() > 0)
            loader->ReleaseRef();
        loader->queue_ = nullptr;
    }
    _loaders.clear();
    _pendingLoaders.clear();
    _startedLoaders.clear();
    _finishedLoaders.clear();
    _basePath = String();
    _enableCache = true;
    _paused = false;
    _maxRunLoaderNumber = 10;
    _web.reset();
}

}  // namespace online::ResAssetBundle
