#include "core/JMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using tfw::JMath;

TEST(JMathTest, AbsWrapsAtTheMostNegativeValue) {
    EXPECT_EQ(JMath::Abs(int32_t{-2147483647 - 1}), -2147483647 - 1);
    EXPECT_EQ(JMath::Abs(std::numeric_limits<int64_t>::min()), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(JMath::Abs(int32_t{-5}), 5);
    EXPECT_EQ(JMath::Abs(int64_t{-5}), 5);
    EXPECT_EQ(JMath::Abs(-2.5f), 2.5f);
    EXPECT_FALSE(std::signbit(JMath::Abs(-0.0f)));
}

TEST(JMathTest, ToRadiansMultipliesFirst) {
    // Multiplying first differs from multiplying by pi/180 in the last bit for some angles.
    for (double degrees : {1.0, 30.0, 45.0, 90.0, 123.456, -720.0}) {
        EXPECT_EQ(JMath::ToRadians(degrees), degrees * 3.141592653589793 / 180.0) << degrees;
    }
    EXPECT_EQ(JMath::ToRadians(180.0), 3.141592653589793);
    EXPECT_EQ(JMath::Sqrt(2.0), std::sqrt(2.0));
    EXPECT_EQ(JMath::Cos(0.0), 1.0);
    EXPECT_EQ(JMath::Sin(0.0), 0.0);
}
