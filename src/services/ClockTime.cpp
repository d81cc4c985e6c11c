#include "services/ClockTime.h"

#include "core/JSystem.h"
#include "services/TovraPlugin.h"

namespace tfw {

void ClockTime::SetTime(int64_t time, int32_t precision) {
    const bool plugin = TovraPlugin::SetClockTime(time, precision);
    if (!plugin) offset_ = time - JSystem::CurrentTimeMillis();
    pluginClock_ = plugin;
    isSetTime_ = true;
}

int64_t ClockTime::GetTime() {
    if (!isSetTime_.load()) return JSystem::CurrentTimeMillis();
    if (pluginClock_.load()) return TovraPlugin::GetClockTime();
    return JSystem::CurrentTimeMillis() + offset_.load();
}

void ClockTime::ResetForTest() {
    isSetTime_ = false;
    pluginClock_ = false;
    offset_ = 0;
    ticking_ = true;
}

}  // namespace tfw
