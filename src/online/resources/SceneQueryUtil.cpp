#include "online/resources/SceneQueryUtil.h"

#include <algorithm>
#include <cmath>

#include "core/Exception.h"

namespace online {

namespace {

constexpr float kUnlimited = std::numeric_limits<float>::infinity();

bool Tagged(const SceneQueryUtil::RaycastHit& hit, const std::string& tag) {
    return hit.collider && hit.collider->Tag() == tag;
}

}  // namespace

const SceneQueryUtil::Physics& SceneQueryUtil::Need() {
    if (!_physics) throw tfw::InvalidOperationException("no main camera");
    return *_physics;
}

int SceneQueryUtil::HitInfoComparer::Compare(const RaycastHit& x, const RaycastHit& y) {
    if (x.distance < y.distance) return -1;
    if (x.distance > y.distance) return 1;
    return 0;
}

host::SceneObject* SceneQueryUtil::PickObject(const tfw::Vector2& screen) {
    const Physics& physics = Need();
    RaycastHit hit;
    if (!physics.Raycast(physics.ScreenPointToRay({screen.x, screen.y, 0}), kUnlimited, hit)) return nullptr;
    return hit.collider;
}

host::SceneObject* SceneQueryUtil::PickObject(const tfw::Vector2& screen, const std::string& tag) {
    const Physics& physics = Need();
    const auto hits = physics.RaycastAll(physics.ScreenPointToRay({screen.x, screen.y, 0}), kUnlimited);
    _mHitInfoList.clear();
    for (const RaycastHit& hit : hits) {
        if (Tagged(hit, tag)) _mHitInfoList.push_back(hit);
    }
    std::stable_sort(_mHitInfoList.begin(), _mHitInfoList.end(), HitInfoComparer{});
    return _mHitInfoList.empty() ? nullptr : _mHitInfoList.front().collider;
}

std::vector<host::SceneObject*> SceneQueryUtil::PickObjects(const tfw::Vector2& screen,
                                                            const std::string& tag) {
    const Physics& physics = Need();
    std::vector<host::SceneObject*> found;
    for (const RaycastHit& hit :
         physics.RaycastAll(physics.ScreenPointToRay({screen.x, screen.y, 0}), kUnlimited)) {
        if (Tagged(hit, tag)) found.push_back(hit.collider);
    }
    return found;
}

tfw::Vector3 SceneQueryUtil::GetWorldPos(const tfw::Vector2& screen) {
    const Physics& physics = Need();
    const tfw::Vector3 camera = physics.CameraPosition();
    return physics.ScreenToWorldPoint({screen.x, screen.y, std::fabs(camera.z)});
}

}  // namespace online
