#include "core/JRandom.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/Clock.h"
#include "core/Exception.h"

using tfw::JRandom;

namespace {

std::vector<int32_t> Draw(JRandom& r, int n) {
    std::vector<int32_t> v;
    for (int i = 0; i < n; ++i)
        v.push_back(r.NextInt());
    return v;
}

}  // namespace

TEST(JRandomTest, RangesHoldForEverySeed) {
    // Extreme seeds are where a subtractive generator's arithmetic could overflow.
    for (int64_t seed : {int64_t{0}, int64_t{1}, int64_t{-1}, int64_t{INT32_MIN}, int64_t{INT32_MAX},
                         int64_t{161803398}, int64_t{161803399}, INT64_MIN, INT64_MAX}) {
        JRandom r(seed);
        for (int i = 0; i < 2000; ++i) {
            int32_t any = r.NextInt();
            EXPECT_GE(any, 0);
            EXPECT_LE(any, 2147483646);
            int32_t ten = r.NextInt(10), minusTen = r.NextInt(-10);
            EXPECT_TRUE(ten >= 0 && ten <= 9) << ten;
            EXPECT_TRUE(minusTen >= 0 && minusTen <= 9) << minusTen;
        }
    }
    JRandom r(5);
    EXPECT_THROW(r.NextInt(0), tfw::DivideByZeroException);
}

TEST(JRandomTest, SeedsRepeatAndUseTheirLow32Bits) {
    JRandom a(12345), b(12345 + (int64_t{1} << 32)), c(54321);
    auto first = Draw(a, 50);
    EXPECT_EQ(first, Draw(b, 50));
    EXPECT_NE(first, Draw(c, 50));
    a.SetSeed(12345);
    EXPECT_EQ(Draw(a, 50), first);
    // The default seed is the project clock's time.
    tfw::Clock::SetFixedMillis(12345);
    JRandom clocked;
    tfw::Clock::UseReal();
    EXPECT_EQ(Draw(clocked, 50), first);
}
