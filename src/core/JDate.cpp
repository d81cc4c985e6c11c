#include "core/JDate.h"

#include <chrono>

#include "core/Clock.h"
#include "core/Exception.h"

namespace tfw {

namespace {

using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10000000>>;

}  // namespace

// The project clock, so a run on the virtual clock sees the same dates.
JDate::JDate()
    : date_(UNIX_TIME + std::chrono::duration_cast<Ticks>(Clock::Now().time_since_epoch()).count()) {}

JDate::JDate(int64_t millis) {
    SetTime(millis);
}

void JDate::SetTime(int64_t millis) {
    // Bounds in milliseconds, so the tick product below cannot overflow.
    constexpr int64_t kMinMillis = -UNIX_TIME / TicksPerMillisecond;
    constexpr int64_t kMaxMillis = (MaxTicks - UNIX_TIME) / TicksPerMillisecond;
    if (millis < kMinMillis || millis > kMaxMillis) {
        throw ArgumentOutOfRangeException(
            "The added or subtracted value results in an un-representable DateTime.");
    }
    date_ = UNIX_TIME + millis * TicksPerMillisecond;
}

// Integer division truncates toward zero like the floating-point count does, and stays exact
// for instants far from 1970 where a double would lose the last millisecond.
int64_t JDate::GetTime() const noexcept {
    return (date_ - UNIX_TIME) / TicksPerMillisecond;
}

bool JDate::Equals(const Object* other) const {
    const auto* date = dynamic_cast<const JDate*>(other);
    return date != nullptr && date->GetTime() == GetTime();
}

}  // namespace tfw
