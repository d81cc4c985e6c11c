#pragma once
// Assembles an asset loaded from an archive with the dependencies the manifest names for it: a
// scene-object template is copied and its renderers get their materials and its animation
// components their clips; a material is copied and gets its textures; any other kind comes back
// as it is. Dispatch goes by the asset's kind through one shared processor, filled once.

#include <memory>
#include <unordered_map>

#include "core/String.h"
#include "online/resources/AssetProcessor.h"
#include "online/resources/Manifest.h"
#include "online/resources/TextAsset.h"

namespace online::ResAssetBundle {

class AssetCreator {
public:
    using DependObjects = std::unordered_map<String, std::shared_ptr<ResourceObject>>;

    /// One creation request.
    class ProcessData : public IProcessData {
    public:
        ProcessData(String assetFile, std::shared_ptr<ResourceObject> assetObject,
                    const DependObjects& dependObjects, const Manifest& manifest)
            : _assetFile(std::move(assetFile)),
              _assetObject(std::move(assetObject)),
              _dependObjects(dependObjects),
              _manifest(manifest) {}
        String Type() const override;
        String LogString() const override;
        std::shared_ptr<ResourceObject> DefaultReturn() const override { return _assetObject; }

        const String& AssetFile() const { return _assetFile; }
        const std::shared_ptr<ResourceObject>& AssetObject() const { return _assetObject; }
        const DependObjects& DependObjects_() const { return _dependObjects; }
        const Manifest& ManifestInst() const { return _manifest; }
        bool IsCloned() const { return _isCloned; }
        void SetIsCloned(bool cloned) { _isCloned = cloned; }

    private:
        String _assetFile;
        std::shared_ptr<ResourceObject> _assetObject;
        const DependObjects& _dependObjects;
        const Manifest& _manifest;
        bool _isCloned = false;
    };

    /// The object to use: an assembled copy (`clonedObject` true: the caller owns it) or the
    /// archive's own object. A transform path naming nothing, a target without its component or
    /// a negative slot is an ArgumentException that reaches the caller; `clonedObject` stays
    /// false then.
    static std::shared_ptr<ResourceObject> CreateAsset(const String& assetFile,
                                                       const std::shared_ptr<ResourceObject>& assetObject,
                                                       const DependObjects& dependObjects,
                                                       const Manifest& manifest, bool& clonedObject);
    /// Registers the two routines, once.
    static void Initialize();
    static std::shared_ptr<ResourceObject> CreateSceneObject(ProcessData& data);
    static std::shared_ptr<ResourceObject> CreateMaterial(ProcessData& data);

private:
    static inline AssetProcessor<ProcessData> _processor;
    static inline bool _initialized = false;
};

}  // namespace online::ResAssetBundle
