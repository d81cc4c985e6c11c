#pragma once
// The device's battery as the pad's gauge shows it. With the desktop window open it is the
// machine's (SDL's power information); headless, or on a machine without a battery, a full
// battery that is not charging, so headless runs repeat.
#include <cstdint>

namespace host {

struct PowerInfo {
    /// 0..100.
    int32_t percent = 100;
    bool charging = false;

    static PowerInfo Read();
};

}  // namespace host
