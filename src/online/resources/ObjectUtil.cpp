#include "online/resources/ObjectUtil.h"

#include <cmath>
#include <functional>
#include <string>

#include "online/TextOps.h"

namespace online {

namespace {

std::string Lower(std::string_view text) {
    return TextOps::ToLower(String::FromUtf8(text)).ToUtf8();
}

void Walk(host::SceneObject& node, const std::function<void(host::SceneObject&)>& visit) {
    visit(node);
    for (int32_t i = 0; i < node.ChildCount(); ++i) Walk(node.Child(i), visit);
}

}  // namespace

host::SceneObject* ObjectUtil::FindChildObject(host::SceneObject& parent, std::string_view name) {
    auto all = FindChildObjects(parent, name);
    return all.empty() ? nullptr : all.front();
}

host::SceneObject* ObjectUtil::FindChildObject(host::SceneObject& parent, std::string_view name, uint32_t depth) {
    for (host::SceneObject* o : GetChildObjectsByDepth(parent, depth)) {
        if (o->Name() == name) return o;
    }
    return nullptr;
}

std::vector<host::SceneObject*> ObjectUtil::GetChildObjectsByDepth(host::SceneObject& parent, uint32_t depth) {
    std::vector<host::SceneObject*> found;
    const uint32_t base = GetTransformDepth(parent);
    Walk(parent, [&](host::SceneObject& o) {
        if (GetTransformDepth(o) - base == depth) found.push_back(&o);
    });
    return found;
}

std::vector<host::SceneObject*> ObjectUtil::FindChildObjects(host::SceneObject& parent, std::string_view name) {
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
    for (const host::SceneObject* p = node.Parent(); p; p = p->Parent()) ++depth;
    return depth;
}

std::string ObjectUtil::GetTransRootPath(const host::SceneObject& node) {
    std::string path = node.Name();
    for (const host::SceneObject* p = node.Parent(); p; p = p->Parent()) path = p->Name() + "/" + path;
    return path;
}

host::SceneObject* ObjectUtil::GetTransFromRoot(host::SceneObject& node, std::string_view path) {
    std::string p(path);
    for (char& c : p) {
        if (c == '\\') c = '/';
    }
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
    return node.FindChild(std::string_view(p).substr(slash + 1));
}

host::Vector3f ObjectUtil::KeepSign(host::Vector3f a, host::Vector3f b) {
    auto keep = [](float sign, float value) { return sign >= 0 ? std::fabs(value) : -value; };
    return {keep(a.x, b.x), keep(a.y, b.y), keep(a.z, b.z)};
}

void ObjectUtil::DestroyChildObjects(host::SceneObject& parent) {
    std::vector<host::SceneObject*> children;
    for (int32_t i = 0; i < parent.ChildCount(); ++i) children.push_back(&parent.Child(i));
    for (host::SceneObject* c : children) parent.OwnerScene().Destroy(*c);
}

}  // namespace online
