#include "core/JSystem.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "core/Clock.h"
#include "core/JRuntime.h"
#include "core/JavaPlugin.h"
#include "host/DeviceInfo.h"

using tfw::JSystem;

TEST(JSystemTest, ArraycopyRuns) {
    std::vector<int> src = {1, 2, 3, 4, 5};
    std::vector<int> dst(5, 0);
    JSystem::Arraycopy(src, 1, dst, 2, 3);
    EXPECT_EQ(dst, (std::vector<int>{0, 0, 2, 3, 4}));
    JSystem::Arraycopy(src, 5, dst, 5, 0);  // an empty run at the very end is fine

    // Overlapping runs of one array copy as if through a temporary, in both directions.
    std::vector<int> up = {1, 2, 3, 4, 5};
    JSystem::Arraycopy(up, 0, up, 1, 4);
    EXPECT_EQ(up, (std::vector<int>{1, 1, 2, 3, 4}));
    std::vector<int> down = {1, 2, 3, 4, 5};
    JSystem::Arraycopy(down, 1, down, 0, 4);
    EXPECT_EQ(down, (std::vector<int>{2, 3, 4, 5, 5}));

    std::array<uint8_t, 3> bytes = {7, 8, 9};
    uint8_t raw[3] = {};
    JSystem::Arraycopy(bytes, 0, raw, 0, 3);
    EXPECT_EQ(raw[2], 9);
}

TEST(JSystemTest, ArraycopyErrors) {
    std::vector<int> a(4), b(4);
    EXPECT_THROW(JSystem::Arraycopy(a, -1, b, 0, 1), tfw::ArgumentOutOfRangeException);
    EXPECT_THROW(JSystem::Arraycopy(a, 0, b, -1, 1), tfw::ArgumentOutOfRangeException);
    EXPECT_THROW(JSystem::Arraycopy(a, 0, b, 0, -1), tfw::ArgumentOutOfRangeException);
    EXPECT_THROW(JSystem::Arraycopy(a, 2, b, 0, 3), tfw::ArgumentException);
    EXPECT_THROW(JSystem::Arraycopy(a, 0, b, 2, 3), tfw::ArgumentException);
    EXPECT_THROW(JSystem::Arraycopy(a, 2147483647, b, 0, 2147483647), tfw::ArgumentException);
    std::vector<int>* none = nullptr;
    EXPECT_THROW(JSystem::Arraycopy(none, 0, &b, 0, 0), tfw::ArgumentNullException);
    EXPECT_THROW(JSystem::Arraycopy(&a, 0, none, 0, 0), tfw::ArgumentNullException);
    JSystem::Arraycopy(&a, 0, &b, 0, 4);
}

TEST(JSystemTest, CurrentTimeMillisFollowsTheProjectClock) {
    tfw::Clock::SetFixed(tfw::Clock::TimePoint(std::chrono::seconds(1)));
    EXPECT_EQ(JSystem::CurrentTimeMillis(), 1000);
    tfw::Clock::UseReal();
    // The real clock: some time after this code was written.
    EXPECT_GT(JSystem::CurrentTimeMillis(), int64_t{1700000000000});
}

TEST(JSystemTest, GetPropertyGivesTheDeviceModel) {
    tfw::String model = tfw::String::FromUtf8(host::Device().ModelName());
    EXPECT_EQ(JSystem::GetProperty("microedition.platform"), model);
    EXPECT_EQ(JSystem::GetProperty("Platform"), model);
    EXPECT_TRUE(JSystem::GetProperty("platform").IsNull());  // case-sensitive
    EXPECT_TRUE(JSystem::GetProperty("MIDlet-Jar-URL").IsNull());
    EXPECT_TRUE(JSystem::GetProperty(tfw::String()).IsNull());
}

TEST(JSystemTest, RuntimeMemoryComesFromTheDevice) {
    JSystem::Gc();
    tfw::JRuntime& runtime = tfw::JRuntime::GetRuntime();
    EXPECT_EQ(&runtime, &tfw::JRuntime::GetRuntime());
    host::SetDevice(host::CreateFixedDeviceInfo());
    tfw::JavaPlugin::Init();  // the start-up step the memory figures rely on
    EXPECT_EQ(runtime.FreeMemory(), host::Device().FreeMemory());
    EXPECT_EQ(runtime.TotalMemory(), host::Device().TotalMemory());
    host::SetDevice(nullptr);
}
