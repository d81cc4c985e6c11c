#pragma once
// Asset loaders: an AssetLoader loads one named asset from its archive and, when made from a
// manifest, the assets it depends on (each through a loader of its own), then has the asset
// creator assemble them. AssetLoaderManager shares one loader per asset name. Main thread only.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/String.h"
#include "online/resources/Manifest.h"
#include "online/resources/TextAsset.h"
#include "online/resources/WwwLoader.h"

namespace online::ResAssetBundle {

class AssetLoader {
public:
    /// An asset of a package file alone: version 0, no cache, no dependencies.
    AssetLoader(String assetFile, String packageFile);
    /// An asset as the manifest describes it, with loaders for its dependencies (materials, then
    /// animations, then textures). The manifest must outlive the loader. An asset the manifest
    /// does not list gets the empty package file and version 0. FormatException for a dependency
    /// chain that comes back to an asset on it (an edited manifest may hold one).
    AssetLoader(String assetFile, const Manifest* manifest);
    AssetLoader(const AssetLoader&) = delete;
    AssetLoader& operator=(const AssetLoader&) = delete;

    /// The asset, once every archive it needs is complete (assembled when made from a manifest);
    /// null until then. Makes the archive loaders on the first call.
    std::shared_ptr<ResourceObject> Load();
    /// Takes a reference to the archive loaders of this asset and its dependencies, once.
    void CreateWWW();
    /// Gives back the archive references and destroys an assembled copy. Once only: a second
    /// release gives back references this loader no longer holds (AssertExpeption).
    void Release();
    void ReleaseWWW();

    const String& AssetFile() const { return _assetFile; }
    const String& PackageFile() const { return _packageFile; }
    int32_t PackageVersion() const { return _packageVersion; }
    bool UseCache() const { return _useCache; }
    /// The mean progress of its own archive and its dependencies; 0 while no archive loader is
    /// made and for a failed download.
    float Progress() const;
    bool IsDone() const;
    /// The first error text of its own request or of a dependency's; null when none failed.
    String Error() const;
    bool ClonedObject() const { return _clonedObject; }
    const std::shared_ptr<WwwLoader>& Loader() const { return _wwwLoader; }
    const std::vector<std::pair<String, std::unique_ptr<AssetLoader>>>& DependLoaders() const {
        return _dependLoaders;
    }

private:
    AssetLoader(String assetFile, const Manifest* manifest, std::unordered_set<String>& chain);
    void CollectDependencies(std::unordered_set<String>& chain);
    bool HasDependLoader(const String& name) const;

    String _assetFile;
    String _packageFile;
    int32_t _packageVersion = 0;
    bool _useCache = false;
    std::shared_ptr<ResourceObject> _assetObject;
    bool _clonedObject = false;
    const Manifest* _manifest = nullptr;
    std::shared_ptr<WwwLoader> _wwwLoader;
    std::vector<std::pair<String, std::unique_ptr<AssetLoader>>> _dependLoaders;  // insertion order
};

class AssetLoaderManager {
public:
    AssetLoaderManager() = delete;

    /// The loader stored under the asset name, or a new one (loaded once, so that its archive
    /// loaders exist) stored under it.
    static std::shared_ptr<AssetLoader> CreateLoader(const String& assetFile, const String& packageFile);
    static std::shared_ptr<AssetLoader> CreateLoader(const String& assetFile, const Manifest* manifest);
    /// Removes the loader's entry and releases it, for every holder; null is ignored.
    static void DestroyLoader(const std::shared_ptr<AssetLoader>& loader);
    static void DestroyAllLoaders();
    static size_t Count() { return _assetLoaders.size(); }

private:
    static std::shared_ptr<AssetLoader> Store(std::shared_ptr<AssetLoader> loader);
    static inline std::unordered_map<String, std::shared_ptr<AssetLoader>> _assetLoaders;
};

}  // namespace online::ResAssetBundle
