#pragma once
// Picking scene objects under a screen point by ray casts from the main camera. The engine's
// physics and camera come through SceneQueryUtil::Physics, which the running engine (or a test)
// installs; without one every pick is an InvalidOperationException ("no main camera").

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "draw/Vector3.h"
#include "host/Scene.h"

namespace online {

class SceneQueryUtil {
public:
    SceneQueryUtil() = delete;

    struct RaycastHit {
        tfw::Vector3 point;
        tfw::Vector3 normal;
        float distance = 0;
        tfw::Vector2 textureCoord;
        /// The scene object of the collider hit.
        host::SceneObject* collider = nullptr;
    };
    struct Ray {
        tfw::Vector3 origin;
        tfw::Vector3 direction;
    };

    /// The main camera and the physics scene.
    class Physics {
    public:
        virtual ~Physics() = default;
        /// The main camera's ray through a screen point at depth 0.
        virtual Ray ScreenPointToRay(const tfw::Vector3& screen) const = 0;
        /// The first hit over the distance with the default layer mask; false when nothing.
        virtual bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const = 0;
        /// Every hit over the distance, in the engine's order.
        virtual std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance) const = 0;
        virtual tfw::Vector3 CameraPosition() const = 0;
        virtual tfw::Vector3 ScreenToWorldPoint(const tfw::Vector3& screen) const = 0;
    };
    static void SetPhysics(std::shared_ptr<Physics> physics) { _physics = std::move(physics); }

    /// Nearest first.
    struct HitInfoComparer {
        static int Compare(const RaycastHit& x, const RaycastHit& y);
        bool operator()(const RaycastHit& x, const RaycastHit& y) const { return Compare(x, y) < 0; }
    };

    /// The object of the first hit, or null.
    static host::SceneObject* PickObject(const tfw::Vector2& screen);
    /// The nearest hit object with the tag, or null. Leaves the tagged hits, nearest first, in
    /// HitInfoList (the next tagged pick overwrites them).
    static host::SceneObject* PickObject(const tfw::Vector2& screen, const std::string& tag);
    /// Every hit object with the tag, in the cast's order (an object hit twice is listed twice).
    static std::vector<host::SceneObject*> PickObjects(const tfw::Vector2& screen, const std::string& tag);
    /// The point under the screen point at the camera's distance from the plane z = 0.
    static tfw::Vector3 GetWorldPos(const tfw::Vector2& screen);

    static const std::vector<RaycastHit>& HitInfoList() { return _mHitInfoList; }

private:
    static const Physics& Need();
    static inline std::shared_ptr<Physics> _physics;
    static inline std::vector<RaycastHit> _mHitInfoList;
};

}  // namespace online
