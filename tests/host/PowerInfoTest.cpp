// Headless runs see a full battery that does not charge, so pad frames repeat on any machine.
#include <gtest/gtest.h>

#include "host/PowerInfo.h"

TEST(PowerInfo, HeadlessIsAFullBatteryNotCharging) {
    const host::PowerInfo p = host::PowerInfo::Read();
    EXPECT_EQ(p.percent, 100);
    EXPECT_FALSE(p.charging);
}
