/*
 * Tests a process-wide clock that can be fixed, stepped, fed from a callback or returned to system
 * time. The override is shared state, so the fixture removes it after each test; otherwise a fixed
 * time would leak into the next one.
 */
#include "core/Clock.h"

#include <gtest/gtest.h>

using tfw::Clock;
using namespace std::chrono_literals;

class ClockTest : public ::testing::Test {
  protected:
    void TearDown() override { Clock::UseReal(); }
};

TEST_F(ClockTest, MillisAreTruncatedTowardZero) {
    struct Case {
        std::chrono::nanoseconds sinceEpoch;
        int64_t millis;
    };
    // -1999999ns is -1.999999 ms and gives -1, where rounding down would give -2.
    const Case cases[] = {
        {0ns, 0}, {1s, 1000}, {1999999ns, 1}, {-1999999ns, -1}, {-500us, 0}, {-1ms, -1},
    };
    for (const Case& c : cases) {
        Clock::SetFixed(Clock::TimePoint(c.sinceEpoch));
        EXPECT_EQ(Clock::NowMillis(), c.millis) << c.sinceEpoch.count();
    }
}

TEST_F(ClockTest, FixedAdvancedSourcedAndReal) {
    Clock::SetFixedMillis(5000);
    EXPECT_TRUE(Clock::IsOverridden());
    Clock::Advance(250ms);
    EXPECT_EQ(Clock::NowMillis(), 5250);

    int64_t ticks = 0;
    // The source is asked anew for each reading, hence 1 and then 2. It refers to a local
    // variable, so it must be replaced before this test returns.
    Clock::SetSource([&ticks] { return Clock::TimePoint(std::chrono::milliseconds(++ticks)); });
    EXPECT_EQ(Clock::NowMillis(), 1);
    EXPECT_EQ(Clock::NowMillis(), 2);

    Clock::UseReal();
    EXPECT_FALSE(Clock::IsOverridden());
    auto before = std::chrono::system_clock::now();
    auto now = Clock::Now();
    EXPECT_LE(before, now);
    Clock::Advance(1h);  // stops the real clock where it was, then steps
    EXPECT_GE(Clock::Now() - now, 1h);
}
