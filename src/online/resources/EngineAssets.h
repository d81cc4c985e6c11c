#pragma once
// The engine objects an asset archive holds beside texts: textures, animation clips, materials
// with named texture properties, and scene-object templates (a tree of the host's scene objects
// with renderer and animation components). Each kind copies itself the way the engine's copy
// does: a template's copy carries its child objects and their components.

#include <memory>
#include <utility>
#include <vector>

#include "core/String.h"
#include "host/Scene.h"
#include "online/resources/TextAsset.h"

namespace online {

/// A texture of any kind.
class TextureAsset : public ResourceObject {
public:
    String TypeName() const override { return u"Texture2D"; }
};

class AnimationClip : public ResourceObject {
public:
    String TypeName() const override { return u"AnimationClip"; }
};

class MaterialAsset : public ResourceObject {
public:
    struct Placement {
        float offsetX = 0, offsetY = 0, scaleX = 1, scaleY = 1;
        friend bool operator==(const Placement&, const Placement&) = default;
    };
    String TypeName() const override { return u"Material"; }
    /// Sets (or, with none, empties) the texture of a named property.
    void SetTexture(const String& property, std::shared_ptr<TextureAsset> texture);
    /// The property's texture; null when unset or emptied.
    std::shared_ptr<TextureAsset> GetTexture(const String& property) const;
    const std::vector<std::pair<String, std::shared_ptr<TextureAsset>>>& Textures() const {
        return textures_;
    }
    /// A texture property's offset and tiling (0, 0 and 1, 1 until set).
    void SetTextureOffset(const String& property, float x, float y);
    void SetTextureScale(const String& property, float x, float y);
    Placement TexturePlacement(const String& property) const;
    /// A copy with the same name and properties.
    std::shared_ptr<MaterialAsset> Clone() const;

private:
    std::vector<std::pair<String, std::shared_ptr<TextureAsset>>> textures_;
    std::vector<std::pair<String, Placement>> placements_;
};

/// A scene object's components that a template copy carries along.
class CopiedComponent : public host::Component {
public:
    /// Attaches a copy of this component to `target`.
    virtual void CopyTo(host::SceneObject& target) const = 0;
};

class Renderer : public CopiedComponent {
public:
    /// The shared materials, replaced as a whole array; a slot may be empty.
    std::vector<std::shared_ptr<MaterialAsset>> sharedMaterials;
    /// The world-space box it draws in (its corners).
    host::Vector3f boundsMin, boundsMax;
    /// Whether it draws at all.
    bool enabled = true;
    void CopyTo(host::SceneObject& target) const override;
};

/// The engine's legacy particle renderer, which bounds measurements leave out.
class ParticleRenderer : public Renderer {
public:
    void CopyTo(host::SceneObject& target) const override;
};

class Animation : public CopiedComponent {
public:
    /// Adds (or replaces) the clip under a name; a clip may be none.
    void AddClip(std::shared_ptr<AnimationClip> clip, const String& name);
    std::shared_ptr<AnimationClip> GetClip(const String& name) const;
    size_t ClipCount() const { return clips_.size(); }
    void CopyTo(host::SceneObject& target) const override;

private:
    std::vector<std::pair<String, std::shared_ptr<AnimationClip>>> clips_;
};

/// A scene-object template: its root object lives in a scene of its own, outside the running
/// scene.
class GameObjectAsset : public ResourceObject {
public:
    /// A template with a root object of that name.
    explicit GameObjectAsset(const String& name);
    String TypeName() const override { return u"GameObject"; }
    host::SceneObject& Root() const { return *root_; }
    /// A copy of the whole tree with the components that copy themselves, named as the root.
    std::shared_ptr<GameObjectAsset> Clone() const;
    /// The same copy made as a new root object of a running scene, under another name.
    host::SceneObject& Instantiate(host::Scene& scene, const std::string& name) const;

private:
    host::Scene scene_;
    host::SceneObject* root_;
};

}  // namespace online
