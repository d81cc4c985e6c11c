#pragma once
// 3D geometry for camera work: the side of a plane a point lies on, a ray against a plane and
// against a convex volume of planes, rotation and view matrices, and a camera's six frustum
// planes. A plane is n·p + d = 0; matrices act on column vectors, m[row][column].

#include <array>
#include <cstdint>
#include <vector>

#include "draw/Vector3.h"

namespace online {

class PloxMath {
public:
    PloxMath() = delete;

    enum class PlaneSide : int32_t { NO_SIDE = 0, POSITIVE_SIDE = 1, NEGATIVE_SIDE = 2, BOTH_SIDE = 3 };
    enum class FrustumPlane : int32_t {
        FRUSTUM_PLANE_NEAR = 0,
        FRUSTUM_PLANE_FAR = 1,
        FRUSTUM_PLANE_LEFT = 2,
        FRUSTUM_PLANE_RIGHT = 3,
        FRUSTUM_PLANE_TOP = 4,
        FRUSTUM_PLANE_BOTTOM = 5,
    };

    using Vector3 = tfw::Vector3;
    /// A unit quaternion (x, y, z, w).
    struct Quaternion {
        float x = 0, y = 0, z = 0, w = 1;
    };
    struct Plane {
        Vector3 normal;
        float distance = 0;
    };
    struct Ray {
        Vector3 origin;
        Vector3 direction;
    };
    struct Matrix4 {
        std::array<std::array<float, 4>, 4> m{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
        friend Matrix4 operator*(const Matrix4& a, const Matrix4& b);
    };
    /// What the frustum needs of a camera: where it stands, how it turns, its projection.
    struct CameraView {
        Vector3 position;
        Quaternion rotation;
        Matrix4 projection;
    };

    static PlaneSide GetSide(const Plane& plane, const Vector3& point);
    /// True when the ray meets the plane at or ahead of its origin; `distance` is the distance
    /// along the ray (negative for a hit behind, minus infinity for a parallel ray).
    static bool Intersects(const Ray& ray, const Plane& plane, float& distance);
    /// The ray against the convex volume the planes bound (`normalIsOutside`: the normals point
    /// out of it). An origin inside gives true and distance 0. ArgumentNullException for no list.
    static bool Intersects(const Ray& ray, const std::vector<Plane>* planes, bool normalIsOutside,
                           float& distance);
    static void ToRotationMatrix(const Quaternion& q, Matrix4& out);
    static Matrix4 MakeViewMatrix(const Vector3& position, const Quaternion& orientation);
    /// The identity; both arguments are ignored.
    static Matrix4 MakeProjMatrix(const Vector3& position, const Quaternion& orientation);
    /// Sets all four to 0.
    static void CalcProjectionParameters(const CameraView* camera, float& left, float& right, float& bottom,
                                         float& top);
    /// Six unit-normal planes in FrustumPlane order. ArgumentNullException for no camera.
    static void CalcFrustumPlanes(const CameraView* camera, std::vector<Plane>& planes);
};

}  // namespace online
