#pragma once
// One instant, set and read in milliseconds since 1970-01-01 00:00:00 UTC.
//
// The instant is held as a platform date-time: 100-nanosecond ticks since 0001-01-01 00:00:00 UTC,
// valid for the years 1 to 9999.

#include <cstdint>

#include "core/Object.h"

namespace tfw {

class JDate : public Object {
  public:
    static constexpr int64_t TicksPerMillisecond = 10000;
    static constexpr int64_t TicksPerDay = 864000000000;
    /// The last tick of 9999-12-31.
    static constexpr int64_t MaxTicks = 3155378975999999999;
    /// 1970-01-01 00:00:00 UTC in ticks.
    static constexpr int64_t UNIX_TIME = 621355968000000000;

    /// The current UTC time.
    JDate();
    explicit JDate(int64_t millis);

    /// The instant becomes UNIX_TIME plus `millis`; outside the years 1 to 9999 it throws
    /// ArgumentOutOfRangeException and the date keeps its instant.
    void SetTime(int64_t millis);
    /// Milliseconds since UNIX_TIME, the sub-millisecond part truncated toward zero.
    int64_t GetTime() const noexcept;
    /// The instant in ticks.
    int64_t GetDateTime() const noexcept { return date_; }

    /// Another date with the same GetTime(); false for null and other objects.
    bool Equals(const Object* other) const override;

  private:
    int64_t date_ = UNIX_TIME;
};

}  // namespace tfw
