/*
 * Turns an archive's template object into a usable one by copying it and filling in its loaded
 * dependencies. CreateAsset packs the request into a ProcessData, and the shared processor picks a
 * routine by the object's type name. That routine clones the template, walks the manifest's
 * dependency lists for the asset file and looks each name up in the dependency map. The clone flag
 * travels back through the same ProcessData.
 */
#include "online/resources/AssetCreator.h"

#include <algorithm>

#include "core/Exception.h"
#include "online/resources/EngineAssets.h"
#include "online/resources/ObjectUtil.h"

namespace online::ResAssetBundle {

namespace {

// `found` tells a name that is absent from one stored with a null object: callers skip the first
// but apply the second as null.
std::shared_ptr<ResourceObject> Entry(const AssetCreator::DependObjects& objects, const String& name,
                                      bool& found) {
    auto it = objects.find(name);
    found = it != objects.end();
    return found ? it->second : nullptr;
}

host::SceneObject& Target(host::SceneObject& root, const String& path) {
    host::SceneObject* target = ObjectUtil::GetTransFromRoot(root, path.ToUtf8());
    if (!target)
        throw tfw::ArgumentException(String(("no object at transform path: " + path.ToUtf8()).c_str()));
    return *target;
}

}  // namespace

// This is the name the routines are registered under, so it decides which one runs; a null object
// gives the empty string.
String AssetCreator::ProcessData::Type() const {
    return _assetObject ? _assetObject->TypeName() : String::Empty();
}

String AssetCreator::ProcessData::LogString() const {
    return String("AssetCreator: ") + _assetFile;
}

std::shared_ptr<ResourceObject> AssetCreator::CreateAsset(const String& assetFile,
                                                          const std::shared_ptr<ResourceObject>& assetObject,
                                                          const DependObjects& dependObjects,
                                                          const Manifest& manifest, bool& clonedObject) {
    Initialize();
    clonedObject = false;
    ProcessData data(assetFile, assetObject, dependObjects, manifest);
    auto result = _processor.Process(data);
    // Read only after Process returns, since the routine sets the flag on `data` while it runs.
    clonedObject = data.IsCloned();
    return result;
}

void AssetCreator::Initialize() {
    if (_initialized) return;
    _initialized = true;
    _processor.Register(u"GameObject", &AssetCreator::CreateSceneObject);
    _processor.Register(u"Material", &AssetCreator::CreateMaterial);
}

std::shared_ptr<ResourceObject> AssetCreator::CreateSceneObject(ProcessData& data) {
    auto templ = std::dynamic_pointer_cast<GameObjectAsset>(data.AssetObject());
    if (!templ) throw tfw::InvalidCastException("not a scene object");
    // The changes go into a copy, so the archive's own object stays as loaded and can serve as the
    // template again.
    auto copy = templ->Clone();
    const Manifest& manifest = data.ManifestInst();
    const String& file = data.AssetFile();
    String asset, name, path;
    int32_t slot = 0;
    bool found = false;

    for (int32_t i = 0; i < manifest.GetAssetDependMatCount(file); ++i) {
        if (!manifest.GetAssetDependMatByIndex(file, i, asset, slot, path)) continue;
        // A dependency missing from the map leaves the slot as the template had it. One of another
        // kind fails the cast and puts null into the slot.
        auto entry = Entry(data.DependObjects_(), asset, found);
        if (!found) continue;
        auto material = std::dynamic_pointer_cast<MaterialAsset>(entry);
        // Must come before the casts to size_t: -1 would become the largest value, the added 1
        // would wrap it to 0, and the write below would land far outside the vector.
        if (slot < 0)
            throw tfw::ArgumentOutOfRangeException(
                String(("material slot below 0: " + asset.ToUtf8()).c_str()));
        auto* renderer = Target(copy->Root(), path).GetComponent<Renderer>();
        if (!renderer) throw tfw::ArgumentException(String(("no renderer at: " + path.ToUtf8()).c_str()));
        std::vector<std::shared_ptr<MaterialAsset>> materials = renderer->sharedMaterials;
        // Grows the list to reach the slot and never shrinks it: with 2 materials, slot 3 gives 4
        // entries with slot 2 null, while slot 0 keeps the size at 2.
        materials.resize(std::max(materials.size(), static_cast<size_t>(slot) + 1));
        materials[static_cast<size_t>(slot)] = std::move(material);
        renderer->sharedMaterials = std::move(materials);
    }
    const int32_t clips = manifest.GetAssetDependAnimCount(file);
    for (int32_t i = 0; i < clips; ++i) {
        if (!manifest.GetAssetDependAnimByIndex(file, i, asset, name, path)) continue;
        auto entry = Entry(data.DependObjects_(), asset, found);
        if (!found) continue;
        auto* animation = Target(copy->Root(), path).GetComponent<Animation>();
        if (!animation)
            throw tfw::ArgumentException(String(("no animation component at: " + path.ToUtf8()).c_str()));
        animation->AddClip(std::dynamic_pointer_cast<AnimationClip>(entry), name);
    }
    // Set last, so an exception on the way leaves the flag false and the half-filled copy is
    // dropped.
    data.SetIsCloned(true);
    return copy;
}

std::shared_ptr<ResourceObject> AssetCreator::CreateMaterial(ProcessData& data) {
    auto templ = std::dynamic_pointer_cast<MaterialAsset>(data.AssetObject());
    if (!templ) throw tfw::InvalidCastException("not a material");
    auto copy = templ->Clone();
    const Manifest& manifest = data.ManifestInst();
    const String& file = data.AssetFile();
    String asset, property;
    bool found = false;
    for (int32_t i = 0; i < manifest.GetAssetDependTexCount(file); ++i) {
        if (!manifest.GetAssetDependTexByIndex(file, i, asset, property)) continue;
        auto entry = Entry(data.DependObjects_(), asset, found);
        if (!found) continue;
        // A texture missing from the map was skipped above and keeps the template's value; an
        // entry that is no TextureAsset passes null for the property.
        copy->SetTexture(property, std::dynamic_pointer_cast<TextureAsset>(entry));
    }
    data.SetIsCloned(true);
    return copy;
}

}  // namespace online::ResAssetBundle
