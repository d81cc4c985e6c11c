#pragma once
// A date and time as the platform counts it: 100-nanosecond ticks since 0001-01-01 00:00:00,
// valid for the years 1 to 9999. Local date-times are in the device's standard time (its zone's
// raw offset, as the framework's calendar uses it).

#include <cstdint>

#include "core/String.h"

namespace online {

struct DateTime {
    static constexpr int64_t TicksPerMillisecond = 10000;
    static constexpr int64_t TicksPerSecond = 10000000;
    static constexpr int64_t TicksPerDay = 864000000000;
    /// 1970-01-01 00:00:00.
    static constexpr int64_t UnixEpochTicks = 621355968000000000;
    /// The last tick of 9999-12-31.
    static constexpr int64_t MaxTicks = 3155378975999999999;

    /// 0: the zero date-time, 0001-01-01 00:00:00.
    int64_t Ticks = 0;

    /// The current UTC date-time (the program's one clock).
    static DateTime UtcNow();
    /// The current local date-time.
    static DateTime Now();
    /// The local date-time of an instant given in milliseconds since 1970 UTC.
    /// ArgumentOutOfRangeException outside the years 1 to 9999.
    static DateTime LocalFromUnixMillis(int64_t millis);
    /// A date-time from its fields (month 1-12, day 1-31); ArgumentOutOfRangeException for
    /// fields that name no date-time.
    static DateTime FromParts(int32_t year, int32_t month, int32_t day, int32_t hour = 0, int32_t minute = 0,
                              int32_t second = 0);
    /// The device zone's offset from UTC, in ticks.
    static int64_t LocalOffsetTicks();

    int32_t Year() const;
    int32_t Month() const;
    int32_t Day() const;
    int32_t Hour() const { return static_cast<int32_t>(Ticks / (TicksPerSecond * 3600) % 24); }
    int32_t Minute() const { return static_cast<int32_t>(Ticks / (TicksPerSecond * 60) % 60); }
    int32_t Second() const { return static_cast<int32_t>(Ticks / TicksPerSecond % 60); }

    /// "yyyy-MM-dd HH:mm:ss", or without the seconds.
    tfw::String ToText(bool withSeconds = true) const;

    friend bool operator==(const DateTime&, const DateTime&) = default;
};

}  // namespace online
