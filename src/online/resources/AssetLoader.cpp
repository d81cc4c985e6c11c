/*
 * Loads assets together with the tree of assets they depend on. Construction walks the manifest
 * and builds one child loader per distinct dependency; CreateWWW then requests the archives of the
 * whole tree. Load is meant to be called repeatedly: it returns null until Progress reaches 1,
 * then loads the children's assets, has AssetCreator assemble the result and keeps it. The manager
 * stores loaders by asset name, and destroying one gives its archives back.
 */
#include "online/resources/AssetLoader.h"

#include "core/Exception.h"
#include "online/resources/AssetCreator.h"

namespace online::ResAssetBundle {

AssetLoader::AssetLoader(String assetFile, String packageFile)
    : _assetFile(std::move(assetFile)), _packageFile(std::move(packageFile)) {}

AssetLoader::AssetLoader(String assetFile, const Manifest* manifest) : _assetFile(std::move(assetFile)) {
    std::unordered_set<String> chain;
    _manifest = manifest;
    _useCache = true;
    CollectDependencies(chain);
}

// Used for dependencies: it shares the caller's chain, so a cycle is noticed however deep it lies.
AssetLoader::AssetLoader(String assetFile, const Manifest* manifest, std::unordered_set<String>& chain)
    : _assetFile(std::move(assetFile)), _useCache(true), _manifest(manifest) {
    CollectDependencies(chain);
}

bool AssetLoader::HasDependLoader(const String& name) const {
    for (const auto& [n, loader] : _dependLoaders) {
        if (n == name) return true;
    }
    return false;
}

void AssetLoader::CollectDependencies(std::unordered_set<String>& chain) {
    if (!_manifest) throw tfw::ArgumentNullException("manifest");
    double createTime = 0;
    // An asset the manifest does not list ends here, without dependencies and without entering the
    // chain.
    if (!_manifest->GetAssetPackage(_assetFile, _packageFile, _packageVersion, createTime)) return;
    // The chain holds just the assets on the path from the root to this one. A needing B needing A
    // throws, which also keeps the recursion finite.
    if (!chain.insert(_assetFile).second) {
        throw tfw::FormatException(String(("asset depends on itself: " + _assetFile.ToUtf8()).c_str()));
    }
    auto add = [&](const String& name) {
        // An asset named several times, such as one material in two slots, gets one loader, so it
        // is requested and counted once by this parent.
        if (HasDependLoader(name)) return;
        _dependLoaders.emplace_back(name,
                                    std::unique_ptr<AssetLoader>(new AssetLoader(name, _manifest, chain)));
    };
    String asset, name, path;
    int32_t slot = 0;
    for (int32_t i = 0; i < _manifest->GetAssetDependMatCount(_assetFile); ++i) {
        if (_manifest->GetAssetDependMatByIndex(_assetFile, i, asset, slot, path)) add(asset);
    }
    for (int32_t i = 0; i < _manifest->GetAssetDependAnimCount(_assetFile); ++i) {
        if (_manifest->GetAssetDependAnimByIndex(_assetFile, i, asset, name, path)) add(asset);
    }
    for (int32_t i = 0; i < _manifest->GetAssetDependTexCount(_assetFile); ++i) {
        if (_manifest->GetAssetDependTexByIndex(_assetFile, i, asset, name)) add(asset);
    }
    // Leaving the chain lets two branches share a dependency: with A needing B and C, and both
    // needing D, the second visit to D is no cycle.
    chain.erase(_assetFile);
}

void AssetLoader::CreateWWW() {
    if (_wwwLoader) return;
    _wwwLoader = WwwLoaderManager::CreateLoader(_packageFile, _packageVersion, _useCache);
    for (auto& [name, loader] : _dependLoaders)
        loader->CreateWWW();
}

float AssetLoader::Progress() const {
    if (!_wwwLoader) return 0.0f;
    // A failed archive counts as 0 and so keeps the mean of every loader above it below 1, which
    // stops Load from assembling.
    if (_wwwLoader->Started() && !_wwwLoader->Error().IsNull()) return 0.0f;
    float sum = _wwwLoader->Progress();
    for (const auto& [name, loader] : _dependLoaders)
        sum += loader->Progress();
    // Each child counts as one share, however many dependencies it has itself: own 1.0 with
    // children at 0.5 and 0 gives 0.5.
    return sum / static_cast<float>(_dependLoaders.size() + 1);
}

// Checks this archive and those of the direct dependencies; Load goes by Progress instead, which
// covers the whole tree.
bool AssetLoader::IsDone() const {
    auto complete = [](const std::shared_ptr<WwwLoader>& w) {
        return w && w->Started() && w->Progress() >= 1.0f;
    };
    if (!complete(_wwwLoader)) return false;
    for (const auto& [name, loader] : _dependLoaders) {
        if (!complete(loader->_wwwLoader)) return false;
    }
    return true;
}

String AssetLoader::Error() const {
    if (!_wwwLoader) return String();
    String own = _wwwLoader->Error();
    if (!own.IsNull()) return own;
    for (const auto& [name, loader] : _dependLoaders) {
        String e = loader->Error();
        if (!e.IsNull()) return e;
    }
    return String();
}

std::shared_ptr<ResourceObject> AssetLoader::Load() {
    if (_assetObject) return _assetObject;
    if (!_wwwLoader) CreateWWW();
    if (Progress() < 1.0f) return nullptr;
    auto archive = _wwwLoader->ResAssetBundle();
    if (!archive) return nullptr;
    auto asset = archive->LoadAsset(_assetFile);
    // Without a manifest there is nothing to assemble, so the archive's object is the result. A
    // null asset is not remembered as an answer: the next call looks again.
    if (!asset || !_manifest) return _assetObject = std::move(asset);

    std::unordered_map<String, std::shared_ptr<ResourceObject>> depends;
    // Progress at 1 means the children's archives are complete too. A child whose archive lacks
    // its asset still gets a map entry, with null, which AssetCreator treats as found.
    for (auto& [name, loader] : _dependLoaders)
        depends[name] = loader->Load();
    // Stored only once assembled, so a failed assembly is tried again rather than handing out
    // the bare template.
    bool cloned = false;
    auto made = AssetCreator::CreateAsset(_assetFile, asset, depends, *_manifest, cloned);
    _clonedObject = cloned;
    return _assetObject = std::move(made);
}

void AssetLoader::Release() {
    if (!_wwwLoader) return;
    ReleaseWWW();
    if (_clonedObject) {
        _assetObject.reset();
        _clonedObject = false;
    }
}

// Goes down the same tree as CreateWWW, so each reference taken there is given back.
void AssetLoader::ReleaseWWW() {
    if (!_wwwLoader) return;
    WwwLoaderManager::DestroyLoader(_wwwLoader);
    for (auto& [name, loader] : _dependLoaders)
        loader->ReleaseWWW();
}

std::shared_ptr<AssetLoader> AssetLoaderManager::Store(std::shared_ptr<AssetLoader> loader) {
    // Load runs before the loader is stored, so if it throws, no entry is left behind.
    loader->Load();
    _assetLoaders.emplace(loader->AssetFile(), loader);
    return loader;
}

std::shared_ptr<AssetLoader> AssetLoaderManager::CreateLoader(const String& assetFile,
                                                              const String& packageFile) {
    // The asset name alone is the key: a stored loader is returned even if it was made with
    // another package file or from a manifest.
    if (auto it = _assetLoaders.find(assetFile); it != _assetLoaders.end()) return it->second;
    return Store(std::make_shared<AssetLoader>(assetFile, packageFile));
}

std::shared_ptr<AssetLoader> AssetLoaderManager::CreateLoader(const String& assetFile,
                                                              const Manifest* manifest) {
    if (auto it = _assetLoaders.find(assetFile); it != _assetLoaders.end()) return it->second;
    return Store(std::make_shared<AssetLoader>(assetFile, manifest));
}

void AssetLoaderManager::DestroyLoader(const std::shared_ptr<AssetLoader>& loader) {
    if (!loader) return;
    auto it = _assetLoaders.find(loader->AssetFile());
    // Erases the entry only if it holds this very loader, so a newer one stored under the same
    // name stays. The release below happens either way.
    if (it != _assetLoaders.end() && it->second == loader) _assetLoaders.erase(it);
    loader->Release();
}

void AssetLoaderManager::DestroyAllLoaders() {
    // The table is emptied before the first release, so it holds no loader that is already
    // released, even if a release throws.
    auto loaders = std::move(_assetLoaders);
    _assetLoaders.clear();
    for (auto& [name, loader] : loaders)
        loader->Release();
}

}  // namespace online::ResAssetBundle
