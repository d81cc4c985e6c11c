#include "draw/Graph.h"

#include <gtest/gtest.h>

#include "core/Vector3D.h"
#include "draw/FastMath.h"
#include "draw/TovraMath.h"

using tfw::graph::Graph;
using tfw::math::TovraMath;

TEST(GraphTest, EasingCurve) {
    struct Case {
        int32_t start, end, length, frame, edging, expected;
    };
    const Case cases[] = {
        {0, 100, 10, 5, 0, 50},      // linear
        {0, 100, 10, 5, 100, 81},    // 0.5 + sin 90 / pi
        {100, 0, 10, -1, 0, 100},    // before the start
        {0, 100, 0, 0, 0, 100},      // zero length never divides
        {0, 100, 10, 10, 0, 100},    // at the end
        {0, 100, 10, 9, 1000, 100},  // overshoot held at end
        {100, 0, 10, 9, 1000, 0},    // falling overshoot held at end
        {0, 100, 10, 5, -100, 18},   // negative edging lags
        {100, 0, 10, 5, 100, 18},    // falling, bulge in the direction of travel
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Graph::Easing(c.start, c.end, c.length, c.frame, c.edging), c.expected)
            << c.start << ".." << c.end << " frame " << c.frame << " edging " << c.edging;
    }
}

TEST(GraphTest, SmallMaths) {
    EXPECT_TRUE(TovraMath::CheckHitRect(0, 0, 10, 10, 10, 10, 5, 5));  // corners touch
    EXPECT_FALSE(TovraMath::CheckHitRect(0, 0, 10, 10, 10.5f, 0, 5, 5));
    EXPECT_TRUE(TovraMath::CheckHitRect(2, 2, 1, 1, 0, 0, 10, 10));  // inside
    EXPECT_EQ(TovraMath::Pow(3, 0), 1);
    EXPECT_EQ(TovraMath::Pow(3, -2), 1);
    EXPECT_EQ(TovraMath::Pow(2, 10), 1024);
    EXPECT_EQ(TovraMath::Pow(2, 32), 0);           // wraps
    EXPECT_EQ(TovraMath::Pow(3, 21), 1870418611);  // 3^21 mod 2^32
    EXPECT_EQ(TovraMath::GetTriangleArea(0, 0, 4, 0, 0, 3), 6);
    EXPECT_EQ(TovraMath::GetTriangleArea(0, 0, 0, 3, 4, 0), 6);  // orientation does not matter
    EXPECT_EQ(tfw::m3d4::util3d::FastMath::Sin(90), 1.0f);
    EXPECT_EQ(tfw::m3d4::util3d::FastMath::Cos(0), 1.0f);

    tfw::m3d4::util3d::Vector3D v(1, 2, 3);
    v.Add(tfw::m3d4::util3d::Vector3D(1, 1, 1));
    v.Add(0.5f, 0, -4);
    EXPECT_EQ(v, (tfw::m3d4::util3d::Vector3D(2.5f, 3, 0)));
}
