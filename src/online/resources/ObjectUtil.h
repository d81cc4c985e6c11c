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
    static host::SceneObject* FindChildObject(host::SceneObject& parent, std::string_view name,
                                              uint32_t depth);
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
    /// The layer of every object of the subtree, the object itself included.
    static void SetObjectLayer(host::SceneObject& object, int32_t layer);

    /// Reparents the child, then sets its local position and rotation.
    static void AttachToParent(host::SceneObject& parent, host::SceneObject& child,
                               host::Vector3f localPosition, host::Quaternionf localRotation);
    /// Reparents; local position 0, rotation identity, scale 1.
    static void AttachToParentAndResetLocalTrans(host::SceneObject& parent, host::SceneObject& child);
    /// Reparents; local position 0 and rotation identity, the scale stays.
    static void AttachToParentAndResetLocalPosAndRotation(host::SceneObject& parent,
                                                          host::SceneObject& child);
    /// Reparents keeping the child's world position and rotation.
    static void AttachToParentAndKeepWorldTrans(host::SceneObject& parent, host::SceneObject& child);
    /// Reparents keeping the child's local position and rotation.
    static void AttachToParentAndKeepLocalTrans(host::SceneObject& parent, host::SceneObject& child);
    /// Gives the destination the source's world position, then its world rotation.
    static void UnifyWorldTrans(const host::SceneObject& source, host::SceneObject& destination);

    /// An axis-aligned box by its centre and size.
    struct Bounds {
        host::Vector3f center, size;
        host::Vector3f Min() const {
            return {center.x - size.x / 2, center.y - size.y / 2, center.z - size.z / 2};
        }
        host::Vector3f Max() const {
            return {center.x + size.x / 2, center.y + size.y / 2, center.z + size.z / 2};
        }
    };
    /// The box enclosing every renderer of the subtree but legacy particle renderers; without
    /// any, a box of size 0 at the object's world position.
    static Bounds GetMaxBounds(const host::SceneObject& object);
};

}  // namespace online
