/*
 * Works out on which side of a plane a point lies, where a ray meets planes, and which planes
 * bound a camera's view. The volume test builds on GetSide and the single-plane test. The frustum
 * planes come from the camera's projection times its view matrix, which in turn is made from the
 * rotation matrix. Nothing is stored between calls; results go into the return value or the
 * caller's references.
 */
#include "online/PloxMath.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "core/Exception.h"

namespace online {

namespace {

float Dot(const tfw::Vector3& a, const tfw::Vector3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// The smallest positive float, so the parallel test below rejects only a denominator of exactly 0;
// a nearly parallel ray still gets a distance, possibly a huge one.
constexpr float kEpsilon = std::numeric_limits<float>::denorm_min();

}  // namespace

PloxMath::Matrix4 operator*(const PloxMath::Matrix4& a, const PloxMath::Matrix4& b) {
    PloxMath::Matrix4 r;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            float s = 0;
            for (int k = 0; k < 4; ++k)
                s += a.m[i][k] * b.m[k][j];
            r.m[i][j] = s;
        }
    }
    return r;
}

PloxMath::PlaneSide PloxMath::GetSide(const Plane& plane, const Vector3& point) {
    const float s = Dot(plane.normal, point) + plane.distance;
    if (s < 0) return PlaneSide::NEGATIVE_SIDE;
    if (s > 0) return PlaneSide::POSITIVE_SIDE;
    return PlaneSide::NO_SIDE;
}

bool PloxMath::Intersects(const Ray& ray, const Plane& plane, float& distance) {
    distance = -std::numeric_limits<float>::infinity();
    const float denominator = Dot(plane.normal, ray.direction);
    if (std::fabs(denominator) < kEpsilon) return false;
    // A hit at origin + t * direction solves to t = -q. With normal (0,1,0), plane distance -2,
    // origin 0 and direction (0,1,0), q is -2 and the distance 2. It counts in lengths of the
    // direction vector, so it is a true distance only for a unit direction.
    const float q = (Dot(plane.normal, ray.origin) + plane.distance) / denominator;
    distance = -q;
    return q <= 0;
}

bool PloxMath::Intersects(const Ray& ray, const std::vector<Plane>* planes, bool normalIsOutside,
                          float& distance) {
    if (!planes) throw tfw::ArgumentNullException("planes");
    distance = -std::numeric_limits<float>::infinity();
    const PlaneSide outside = normalIsOutside ? PlaneSide::POSITIVE_SIDE : PlaneSide::NEGATIVE_SIDE;
    bool allInside = true;
    float entering = 0;
    std::optional<float> leaving;
    for (const Plane& plane : *planes) {
        float d = 0;
        if (GetSide(plane, ray.origin) == outside) {
            allInside = false;
            // From outside a plane the volume can be reached only by crossing it, so one such
            // plane missed settles the whole test.
            if (!Intersects(ray, plane, d)) {
                distance = 0;
                return false;
            }
            entering = std::max(entering, d);
        } else if (Intersects(ray, plane, d)) {
            // The nearest hit ahead on the planes the origin is not outside of.
            leaving = leaving ? std::min(*leaving, d) : d;
        }
    }
    if (allInside) {
        distance = 0;
        return true;
    }
    // Leaving through one plane before having crossed the last outside one means a miss: entering
    // at 5 but leaving at 3 fails, entering at 3 and leaving at 5 hits at 3.
    if (leaving && *leaving < entering) {
        distance = -std::numeric_limits<float>::infinity();
        return false;
    }
    // The ray enters the volume where it crosses the last outside plane.
    distance = entering;
    return true;
}

// Needs a unit quaternion, as nothing is normalised here. For z = w = √½, z2 is √2 and both z * z2
// and w * z2 are 1, which gives a quarter turn taking the x axis to y.
void PloxMath::ToRotationMatrix(const Quaternion& q, Matrix4& out) {
    out = Matrix4{};
    const float x2 = q.x + q.x, y2 = q.y + q.y, z2 = q.z + q.z;
    out.m[0][0] = 1 - (q.y * y2 + q.z * z2);
    out.m[0][1] = q.x * y2 - q.w * z2;
    out.m[0][2] = q.x * z2 + q.w * y2;
    out.m[1][0] = q.x * y2 + q.w * z2;
    out.m[1][1] = 1 - (q.x * x2 + q.z * z2);
    out.m[1][2] = q.y * z2 - q.w * x2;
    out.m[2][0] = q.x * z2 - q.w * y2;
    out.m[2][1] = q.y * z2 + q.w * x2;
    out.m[2][2] = 1 - (q.x * x2 + q.y * y2);
}

PloxMath::Matrix4 PloxMath::MakeViewMatrix(const Vector3& p, const Quaternion& orientation) {
    Matrix4 r;
    ToRotationMatrix(orientation, r);
    Matrix4 t;
    for (int i = 0; i < 4; ++i) {
        // The transpose of a rotation is its inverse, so this turns world directions into camera
        // ones.
        for (int j = 0; j < 4; ++j)
            t.m[i][j] = r.m[j][i];
    }
    // T applied to the point p, divided by its w (1 for a rotation).
    float v[4];
    for (int i = 0; i < 4; ++i)
        v[i] = t.m[i][0] * p.x + t.m[i][1] * p.y + t.m[i][2] * p.z + t.m[i][3];
    const float w = v[3] == 0 ? 1 : v[3];
    // Negating the turned position puts the camera at the origin of its own space: without
    // rotation, p = (1,2,3) gives the last column (-1,-2,-3).
    t.m[0][3] = -(v[0] / w);
    t.m[1][3] = -(v[1] / w);
    t.m[2][3] = -(v[2] / w);
    t.m[3] = {0, 0, 0, 1};
    return t;
}

PloxMath::Matrix4 PloxMath::MakeProjMatrix(const Vector3&, const Quaternion&) {
    return Matrix4{};
}

void PloxMath::CalcProjectionParameters(const CameraView*, float& left, float& right, float& bottom,
                                        float& top) {
    left = right = bottom = top = 0;
}

void PloxMath::CalcFrustumPlanes(const CameraView* camera, std::vector<Plane>& planes) {
    if (!camera) throw tfw::ArgumentNullException("camera");
    planes.assign(6, Plane{});
    const Matrix4 f = camera->projection * MakeViewMatrix(camera->position, camera->rotation);
    // A point is in view when each clip coordinate lies between -w and w. Row 3 plus row 0 is thus
    // the left bound, x >= -w, and row 3 minus row 0 the right one. The normals point into the
    // view, so the volume test takes these planes with normalIsOutside false.
    auto combine = [&](int row, float sign) {
        Plane p;
        p.normal = {f.m[3][0] + sign * f.m[row][0], f.m[3][1] + sign * f.m[row][1],
                    f.m[3][2] + sign * f.m[row][2]};
        p.distance = f.m[3][3] + sign * f.m[row][3];
        return p;
    };
    planes[static_cast<size_t>(FrustumPlane::FRUSTUM_PLANE_LEFT)] = combine(0, 1);
    planes[static_cast<size_t>(FrustumPlane::FRUSTUM_PLANE_RIGHT)] = combine(0, -1);
    planes[static_cast<size_t>(FrustumPlane::FRUSTUM_PLANE_TOP)] = combine(1, -1);
    planes[static_cast<size_t>(FrustumPlane::FRUSTUM_PLANE_BOTTOM)] = combine(1, 1);
    planes[static_cast<size_t>(FrustumPlane::FRUSTUM_PLANE_NEAR)] = combine(2, 1);
    planes[static_cast<size_t>(FrustumPlane::FRUSTUM_PLANE_FAR)] = combine(2, -1);
    for (Plane& p : planes) {
        const float length = std::sqrt(Dot(p.normal, p.normal));
        if (length == 0) continue;  // a degenerate projection: leave the plane as it is
        // Dividing both parts by the same length keeps the plane where it is and makes n·p + d a
        // real distance.
        p.distance /= length;
        p.normal = {p.normal.x / length, p.normal.y / length, p.normal.z / length};
    }
}

}  // namespace online
