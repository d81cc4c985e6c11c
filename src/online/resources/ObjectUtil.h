#pragma once
// Finding scene objects within their hierarchy: by name (case-blind) through an object's subtree
// (the object itself first, depth first), by depth below it, and by a transform path from a root.
// Main thread only; a null object is the caller's error.

#include <cstdint>
#include <string_view>
#include <vector>

#include "host/Scene.h"

namespace online {

class ObjectUtil {
public:
    ObjectUtil() = delete;

    /// The first object of the parent's subtree whose lower-cased name equals the lower-cased
    /// name; null for an empty name or none.
    static host::SceneObject* FindChildObject(host::SceneObject& parent, std::string_view name);
    /// The first object `depth` levels below the parent whose name equals the name (case counts).
    static host::SceneObject* FindChildObject(host::SceneObject& parent, std::string_view name, uint32_t depth);
    /// The objects of the subtree exactly `depth` levels below the parent, in walk order.
    static std::vector<host::SceneObject*> GetChildObjectsByDepth(host::SceneObject& parent, uint32_t depth);
    /// Every object of the subtree whose lower-cased name equals the lower-cased name.
    static std::vector<host::SceneObject*> FindChildObjects(host::SceneObject& parent, std::string_view name);
    /// The number of ancestors (0 for a root).
    static uint32_t GetTransformDepth(const host::SceneObject& node);
    /// The names from the root down to the node, joined with "/".
    static std::string GetTransRootPath(const host::SceneObject& node);
    /// The node a path names from this node ("\" read as "/", "/" trimmed at both ends): its
    /// first segment must equal the node's lower-cased name (the path itself is not lower-cased),
    /// the rest is looked up below it. Null when nothing matches.
    static host::SceneObject* GetTransFromRoot(host::SceneObject& node, std::string_view path);
    /// Per component: |b| where a is 0 or more, else -b.
    static host::Vector3f KeepSign(host::Vector3f a, host::Vector3f b);
    /// Destroys every object below the parent, keeping the parent.
    static void DestroyChildObjects(host::SceneObject& parent);
};

}  // namespace online
