/*
 * Keeps textures, placements and clips in small lists searched by name, and copies scene-object
 * trees from one scene to another. Setting a name that exists replaces its value in place, so a
 * name occurs once and keeps its position. Both ways of copying a template run through CopyTree,
 * which has each copyable component attach its own duplicate to the new object. Materials,
 * textures and clips are not duplicated on the way: the copies share them through their pointers.
 */
#include "online/resources/EngineAssets.h"

namespace online {

void MaterialAsset::SetTexture(const String& property, std::shared_ptr<TextureAsset> texture) {
    for (auto& [name, value] : textures_) {
        if (name == property) {
            value = std::move(texture);
            return;
        }
    }
    textures_.emplace_back(property, std::move(texture));
}

std::shared_ptr<TextureAsset> MaterialAsset::GetTexture(const String& property) const {
    for (const auto& [name, value] : textures_) {
        if (name == property) return value;
    }
    return nullptr;
}

// The list of textures is copied but its pointers are shared: replacing a texture on the copy
// leaves this material alone, while a change inside a texture object shows in both.
std::shared_ptr<MaterialAsset> MaterialAsset::Clone() const {
    auto copy = std::make_shared<MaterialAsset>(*this);
    return copy;
}

namespace {

// Finds or creates the entry, so setting only an offset leaves the scale at 1, 1. The reference
// points into the vector and holds only until the list next grows.
MaterialAsset::Placement& PlacementOf(std::vector<std::pair<String, MaterialAsset::Placement>>& list,
                                      const String& property) {
    for (auto& [name, value] : list) {
        if (name == property) return value;
    }
    return list.emplace_back(property, MaterialAsset::Placement{}).second;
}

}  // namespace

void MaterialAsset::SetTextureOffset(const String& property, float x, float y) {
    auto& p = PlacementOf(placements_, property);
    p.offsetX = x;
    p.offsetY = y;
}

void MaterialAsset::SetTextureScale(const String& property, float x, float y) {
    auto& p = PlacementOf(placements_, property);
    p.scaleX = x;
    p.scaleY = y;
}

MaterialAsset::Placement MaterialAsset::TexturePlacement(const String& property) const {
    for (const auto& [name, value] : placements_) {
        if (name == property) return value;
    }
    return {};
}

void Renderer::CopyTo(host::SceneObject& target) const {
    auto& copy = target.AddComponent<Renderer>();
    copy.sharedMaterials = sharedMaterials;
    copy.boundsMin = boundsMin;
    copy.boundsMax = boundsMax;
    copy.enabled = enabled;
}

// Repeats the base copy with its own type, since the inherited version would attach a plain
// Renderer.
void ParticleRenderer::CopyTo(host::SceneObject& target) const {
    auto& copy = target.AddComponent<ParticleRenderer>();
    copy.sharedMaterials = sharedMaterials;
    copy.boundsMin = boundsMin;
    copy.boundsMax = boundsMax;
    copy.enabled = enabled;
}

void Animation::AddClip(std::shared_ptr<AnimationClip> clip, const String& name) {
    for (auto& [n, value] : clips_) {
        if (n == name) {
            value = std::move(clip);
            return;
        }
    }
    clips_.emplace_back(name, std::move(clip));
}

std::shared_ptr<AnimationClip> Animation::GetClip(const String& name) const {
    for (const auto& [n, value] : clips_) {
        if (n == name) return value;
    }
    return nullptr;
}

void Animation::CopyTo(host::SceneObject& target) const {
    target.AddComponent<Animation>().clips_ = clips_;
}

// root_ is taken from scene_, so scene_ must stay declared before it in the class.
GameObjectAsset::GameObjectAsset(const String& name) : root_(&scene_.CreateObject(name.ToUtf8())) {
    SetName(name);
}

namespace {

void CopyTree(const host::SceneObject& from, host::SceneObject& to) {
    to.SetLocalPosition(from.LocalPosition());
    to.SetLocalScale(from.LocalScale());
    for (int32_t i = 0; i < from.ComponentCount(); ++i) {
        // Components that are not a CopiedComponent are left behind.
        if (auto* c = dynamic_cast<const CopiedComponent*>(&from.ComponentAt(i))) c->CopyTo(to);
    }
    for (int32_t i = 0; i < from.ChildCount(); ++i)
        CopyTree(from.Child(i), to.AddChild(from.Child(i).Name()));
}

}  // namespace

host::SceneObject& GameObjectAsset::Instantiate(host::Scene& scene, const std::string& name) const {
    host::SceneObject& root = scene.CreateObject(name);
    CopyTree(*root_, root);
    return root;
}

std::shared_ptr<GameObjectAsset> GameObjectAsset::Clone() const {
    auto copy = std::make_shared<GameObjectAsset>(Name());
    CopyTree(*root_, *copy->root_);
    return copy;
}

}  // namespace online
