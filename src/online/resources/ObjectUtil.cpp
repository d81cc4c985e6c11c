/*
 * Searches, measures and reparents objects in a scene hierarchy, keeping no state of its own. The
 * name and depth searches, the layer change and the bounds all run on Walk, which visits an object
 * before its children, so results come in that order. The attach helpers that set or keep a local
 * pose end in AttachToParent; the one that keeps the world pose works separately, because it has
 * to read that pose before the parent changes.
 */
#include "online/resources/ObjectUtil.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "online/TextOps.h"
#include "online/resources/EngineAssets.h"

namespace online {

namespace {

std::string Lower(std::string_view text) {
    return TextOps::ToLower(String::FromUtf8(text)).ToUtf8();
}

// ChildCount is read again at each step and children are reached by index, so a visitor must not
// add, remove or reorder objects while the walk runs.
void Walk(host::SceneObject& node, const std::function<void(host::SceneObject&)>& visit) {
    visit(node);
    for (int32_t i = 0; i < node.ChildCount(); ++i)
        Walk(node.Child(i), visit);
}

}  // namespace

// Collects every match in the subtree before taking the first, so the cost is that of a full walk
// even when the parent itself matches.
host::SceneObject* ObjectUtil::FindChildObject(host::SceneObject& parent, std::string_view name) {
    auto all = FindChildObjects(parent, name);
    return all.empty() ? nullptr : all.front();
}

host::SceneObject* ObjectUtil::FindChildObject(host::SceneObject& parent, std::string_view name,
                                               uint32_t depth) {
    // Depth 0 tests only the parent itself and depth 1 its direct children. Unlike the overload
    // without a depth, an empty name is not refused here.
    for (host::SceneObject* o : GetChildObjectsByDepth(parent, depth)) {
        if (o->Name() == name) return o;
    }
    return nullptr;
}

std::vector<host::SceneObject*> ObjectUtil::GetChildObjectsByDepth(host::SceneObject& parent,
                                                                   uint32_t depth) {
    std::vector<host::SceneObject*> found;
    const uint32_t base = GetTransformDepth(parent);
    Walk(parent, [&](host::SceneObject& o) {
        // Depths are counted from the scene root, so the parent's own is taken off: with the
        // parent at 2, an object at 4 is 2 levels below. The unsigned subtraction cannot wrap,
        // since Walk only reaches the parent and objects under it.
        if (GetTransformDepth(o) - base == depth) found.push_back(&o);
    });
    return found;
}

std::vector<host::SceneObject*> ObjectUtil::FindChildObjects(host::SceneObject& parent,
                                                             std::string_view name) {
    std::vector<host::SceneObject*> found;
    if (name.empty()) return found;
    const std::string wanted = Lower(name);
    Walk(parent, [&](host::SceneObject& o) {
        if (Lower(o.Name()) == wanted) found.push_back(&o);
    });
    return found;
}

uint32_t ObjectUtil::GetTransformDepth(const host::SceneObject& node) {
    uint32_t depth = 0;
    for (const host::SceneObject* p = node.Parent(); p; p = p->Parent())
        ++depth;
    return depth;
}

std::string ObjectUtil::GetTransRootPath(const host::SceneObject& node) {
    std::string path = node.Name();
    // Climbs towards the root and puts each name in front: "c", then "b/c", then "a/b/c".
    for (const host::SceneObject* p = node.Parent(); p; p = p->Parent())
        path = p->Name() + "/" + path;
    return path;
}

host::SceneObject* ObjectUtil::GetTransFromRoot(host::SceneObject& node, std::string_view path) {
    std::string p(path);
    for (char& c : p) {
        if (c == '\\') c = '/';
    }
    // For "//a/b/" the first other character is at 2 and the last at 4, so 3 characters, "a/b",
    // remain. A path of slashes alone becomes empty and then matches only a node with an empty
    // name.
    const size_t first = p.find_first_not_of('/');
    if (first == std::string::npos) {
        p.clear();
    } else {
        p = p.substr(first, p.find_last_not_of('/') - first + 1);
    }
    const std::string own = Lower(node.Name());
    const size_t slash = p.find('/');
    if (slash == std::string::npos) return p == own ? &node : nullptr;
    if (p.substr(0, slash) != own) return nullptr;
    // The trimmed path cannot end in a slash, so at least one character is left to look up.
    return node.FindChild(std::string_view(p).substr(slash + 1));
}

host::Vector3f ObjectUtil::KeepSign(host::Vector3f a, host::Vector3f b) {
    // A sign of zero, negative zero included, counts as positive: sign 0 with value -3 gives 3.
    auto keep = [](float sign, float value) { return sign >= 0 ? std::fabs(value) : -value; };
    return {keep(a.x, b.x), keep(a.y, b.y), keep(a.z, b.z)};
}

void ObjectUtil::DestroyChildObjects(host::SceneObject& parent) {
    // The children are listed first, so that destroying one cannot shift the indices of those
    // still to be read.
    std::vector<host::SceneObject*> children;
    for (int32_t i = 0; i < parent.ChildCount(); ++i)
        children.push_back(&parent.Child(i));
    for (host::SceneObject* c : children)
        parent.OwnerScene().Destroy(*c);
}

void ObjectUtil::SetObjectLayer(host::SceneObject& object, int32_t layer) {
    Walk(object, [&](host::SceneObject& o) { o.SetLayer(layer); });
}

void ObjectUtil::AttachToParent(host::SceneObject& parent, host::SceneObject& child,
                                host::Vector3f localPosition, host::Quaternionf localRotation) {
    // The parent is set first because the local position and rotation that follow are relative to
    // it. The scale is not touched.
    child.SetParent(&parent);
    child.SetLocalPosition(localPosition);
    child.SetLocalRotation(localRotation);
}

void ObjectUtil::AttachToParentAndResetLocalTrans(host::SceneObject& parent, host::SceneObject& child) {
    AttachToParentAndResetLocalPosAndRotation(parent, child);
    child.SetLocalScale({1, 1, 1});
}

void ObjectUtil::AttachToParentAndResetLocalPosAndRotation(host::SceneObject& parent,
                                                           host::SceneObject& child) {
    AttachToParent(parent, child, {}, {});
}

void ObjectUtil::AttachToParentAndKeepWorldTrans(host::SceneObject& parent, host::SceneObject& child) {
    // Both values are read before SetParent, since the world pose is derived from the parent
    // chain. The world scale is not restored, so it may change under a scaled parent.
    const host::Vector3f position = child.WorldPosition();
    const host::Quaternionf rotation = child.WorldRotation();
    child.SetParent(&parent);
    child.SetWorldPosition(position);
    child.SetWorldRotation(rotation);
}

void ObjectUtil::AttachToParentAndKeepLocalTrans(host::SceneObject& parent, host::SceneObject& child) {
    // The arguments are evaluated before the call, so the local pose is the one the child had
    // under its old parent.
    AttachToParent(parent, child, child.LocalPosition(), child.LocalRotation());
}

void ObjectUtil::UnifyWorldTrans(const host::SceneObject& source, host::SceneObject& destination) {
    destination.SetWorldPosition(source.WorldPosition());
    destination.SetWorldRotation(source.WorldRotation());
}

ObjectUtil::Bounds ObjectUtil::GetMaxBounds(const host::SceneObject& object) {
    Bounds bounds{object.WorldPosition(), {}};
    const float inf = std::numeric_limits<float>::infinity();
    host::Vector3f lo{inf, inf, inf}, hi{-inf, -inf, -inf};
    bool any = false;
    // Walk takes a mutable object, hence the const_cast; this visitor only reads. Boxes spanning 0
    // to 2 and 1 to 5 on x merge to 0 to 5, which gives centre 2.5 and size 5.
    Walk(const_cast<host::SceneObject&>(object), [&](host::SceneObject& o) {
        for (int32_t i = 0; i < o.ComponentCount(); ++i) {
            const auto* r = dynamic_cast<const Renderer*>(&o.ComponentAt(i));
            if (!r || dynamic_cast<const ParticleRenderer*>(r)) continue;
            any = true;
            lo = {std::min(lo.x, r->boundsMin.x), std::min(lo.y, r->boundsMin.y),
                  std::min(lo.z, r->boundsMin.z)};
            hi = {std::max(hi.x, r->boundsMax.x), std::max(hi.y, r->boundsMax.y),
                  std::max(hi.z, r->boundsMax.z)};
        }
    });
    // Without a counted renderer lo and hi are still infinite and would give a NaN centre, so the
    // zero-size box set at the start is kept.
    if (any) {
        bounds.center = {(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2};
        bounds.size = {hi.x - lo.x, hi.y - lo.y, hi.z - lo.z};
    }
    return bounds;
}

}  // namespace online
