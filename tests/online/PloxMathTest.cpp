#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "core/Exception.h"
#include "online/PloxMath.h"

namespace onlinetest {
namespace {

using online::PloxMath;
using Side = PloxMath::PlaneSide;

const float kInf = std::numeric_limits<float>::infinity();

TEST(PloxMathTest, SidesAndRayAgainstOnePlane) {
    const PloxMath::Plane plane{{0, 1, 0}, -2};
    EXPECT_EQ(PloxMath::GetSide(plane, {0, 3, 0}), Side::POSITIVE_SIDE);
    EXPECT_EQ(PloxMath::GetSide(plane, {0, 2, 0}), Side::NO_SIDE);
    EXPECT_EQ(PloxMath::GetSide(plane, {0, 0, 0}), Side::NEGATIVE_SIDE);
    EXPECT_EQ(PloxMath::GetSide(plane, {0, std::nanf(""), 0}), Side::NO_SIDE);

    struct Case {
        tfw::Vector3 direction;
        bool hit;
        float distance;
    };
    const std::vector<Case> cases = {
        {{0, 1, 0}, true, 2}, {{0, -1, 0}, false, -2}, {{1, 0, 0}, false, -kInf}};
    for (const Case& c : cases) {
        float d = 123;
        EXPECT_EQ(PloxMath::Intersects(PloxMath::Ray{{0, 0, 0}, c.direction}, plane, d), c.hit);
        EXPECT_EQ(d, c.distance);
    }
}

TEST(PloxMathTest, RayAgainstAConvexVolume) {
    // The unit cube around the origin, normals pointing in.
    const std::vector<PloxMath::Plane> cube = {{{1, 0, 0}, 0.5f},  {{-1, 0, 0}, 0.5f}, {{0, 1, 0}, 0.5f},
                                               {{0, -1, 0}, 0.5f}, {{0, 0, 1}, 0.5f},  {{0, 0, -1}, 0.5f}};
    float d = 1;
    EXPECT_TRUE(PloxMath::Intersects({{0, 0, 0}, {1, 0, 0}}, &cube, false, d));
    EXPECT_EQ(d, 0);
    EXPECT_FALSE(PloxMath::Intersects({{0, 5, 0}, {0, 1, 0}}, &cube, false, d));
    EXPECT_EQ(d, 0);
    EXPECT_TRUE(PloxMath::Intersects({{0, 5, 0}, {0, -1, 0}}, &cube, false, d));
    EXPECT_FLOAT_EQ(d, 4.5f);
    // Passing beside the cube: it leaves the slab of x before it enters the slab of y.
    EXPECT_FALSE(PloxMath::Intersects({{-5, 3, 0}, {1, -0.2f, 0}}, &cube, false, d));
    EXPECT_EQ(d, -kInf);
    const std::vector<PloxMath::Plane> none;
    EXPECT_TRUE(PloxMath::Intersects({{9, 9, 9}, {1, 0, 0}}, &none, true, d));
    EXPECT_EQ(d, 0);
    EXPECT_THROW(PloxMath::Intersects({}, nullptr, true, d), tfw::ArgumentNullException);
}

TEST(PloxMathTest, RotationViewAndFrustum) {
    PloxMath::Matrix4 m;
    m.m[3][3] = 9;
    PloxMath::ToRotationMatrix({0, 0, 0, 1}, m);
    EXPECT_EQ(m.m, PloxMath::Matrix4{}.m);

    const float s = std::sin(static_cast<float>(M_PI) / 4), c = std::cos(static_cast<float>(M_PI) / 4);
    PloxMath::ToRotationMatrix({0, 0, s, c}, m);
    EXPECT_NEAR(m.m[0][1], -1, 1e-6);
    EXPECT_NEAR(m.m[1][0], 1, 1e-6);
    EXPECT_NEAR(m.m[0][0], 0, 1e-6);
    EXPECT_EQ(m.m[2][2], 1);

    const PloxMath::Matrix4 view = PloxMath::MakeViewMatrix({1, 2, 3}, {0, 0, 0, 1});
    PloxMath::Matrix4 expected;
    expected.m[0][3] = -1;
    expected.m[1][3] = -2;
    expected.m[2][3] = -3;
    EXPECT_EQ(view.m, expected.m);
    // A turned camera: the view matrix takes its own position to the origin.
    const PloxMath::Matrix4 turned = PloxMath::MakeViewMatrix({1, 2, 3}, {0, 0, s, c});
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(turned.m[i][0] * 1 + turned.m[i][1] * 2 + turned.m[i][2] * 3 + turned.m[i][3], 0, 1e-5)
            << i;
    }

    // An orthographic projection of the box x, y in [-2, 2], z in [0, 10] before a camera at z = -1.
    PloxMath::CameraView camera;
    camera.position = {0, 0, -1};
    camera.projection.m[0][0] = 0.5f;
    camera.projection.m[1][1] = 0.5f;
    camera.projection.m[2][2] = 0.2f;
    camera.projection.m[2][3] = -1.2f;
    std::vector<PloxMath::Plane> planes(2);
    PloxMath::CalcFrustumPlanes(&camera, planes);
    ASSERT_EQ(planes.size(), 6u);
    for (const auto& p : planes) {
        EXPECT_NEAR(std::sqrt(p.normal.x * p.normal.x + p.normal.y * p.normal.y + p.normal.z * p.normal.z), 1,
                    1e-6);
    }
    using F = PloxMath::FrustumPlane;
    const auto& left = planes[static_cast<size_t>(F::FRUSTUM_PLANE_LEFT)];
    EXPECT_EQ(left.normal.x, 1);
    EXPECT_FLOAT_EQ(left.distance, 2);
    EXPECT_EQ(PloxMath::GetSide(planes[static_cast<size_t>(F::FRUSTUM_PLANE_NEAR)], {0, 0, -0.5f}),
              Side::NEGATIVE_SIDE);
    EXPECT_EQ(PloxMath::GetSide(planes[static_cast<size_t>(F::FRUSTUM_PLANE_FAR)], {0, 0, 5}),
              Side::POSITIVE_SIDE);
    EXPECT_THROW(PloxMath::CalcFrustumPlanes(nullptr, planes), tfw::ArgumentNullException);

    float l = 1, r = 1, b = 1, t = 1;
    PloxMath::CalcProjectionParameters(&camera, l, r, b, t);
    EXPECT_EQ(l + r + b + t, 0);
    EXPECT_EQ(PloxMath::MakeProjMatrix({1, 2, 3}, {0, 1, 0, 0}).m, PloxMath::Matrix4{}.m);
}

}  // namespace
}  // namespace onlinetest
