#include "online/DateTime.h"

#include <cstdio>

#include "core/Clock.h"
#include "core/Exception.h"
#include "core/JTimeZone.h"

namespace online {

namespace {

// Days from 0001-01-01 of a proleptic Gregorian date.
constexpr int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 306;  // days since 0000-03-01, shifted to 0001-01-01
}

struct Civil {
    int32_t year, month, day;
};

Civil CivilFromDays(int64_t days) {
    int64_t z = days + 306;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = yoe + era * 400;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const int64_t m = mp + (mp < 10 ? 3 : -9);
    return Civil{static_cast<int32_t>(y + (m <= 2)), static_cast<int32_t>(m), static_cast<int32_t>(d)};
}

constexpr int64_t kDayOne = DaysFromCivil(1, 1, 1);

DateTime Checked(int64_t ticks) {
    if (ticks < 0 || ticks > DateTime::MaxTicks) {
        throw tfw::ArgumentOutOfRangeException("the date-time is outside the years 1 to 9999");
    }
    return DateTime{ticks};
}

}  // namespace

DateTime DateTime::UtcNow() {
    return Checked(UnixEpochTicks + tfw::Clock::NowMillis() * TicksPerMillisecond);
}

int64_t DateTime::LocalOffsetTicks() {
    return tfw::JTimeZone::GetDefault().GetTimeZoneInfo().baseUtcOffset * TicksPerMillisecond;
}

DateTime DateTime::Now() {
    return Checked(UtcNow().Ticks + LocalOffsetTicks());
}

DateTime DateTime::LocalFromUnixMillis(int64_t millis) {
    // Bounds first: the product below must not overflow.
    constexpr int64_t kMaxMillis = (MaxTicks - UnixEpochTicks) / TicksPerMillisecond + 86400000;
    constexpr int64_t kMinMillis = -UnixEpochTicks / TicksPerMillisecond - 86400000;
    if (millis > kMaxMillis || millis < kMinMillis) Checked(-1);
    return Checked(UnixEpochTicks + millis * TicksPerMillisecond + LocalOffsetTicks());
}

DateTime DateTime::FromParts(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
                             int32_t second) {
    static constexpr int32_t kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > kDays[month - 1] + (month == 2 && leap ? 1 : 0) || hour < 0 || hour > 23 || minute < 0 ||
        minute > 59 || second < 0 || second > 59) {
        throw tfw::ArgumentOutOfRangeException("the fields name no date-time");
    }
    int64_t days = DaysFromCivil(year, month, day) - kDayOne;
    return DateTime{days * TicksPerDay + (hour * 3600LL + minute * 60LL + second) * TicksPerSecond};
}

int32_t DateTime::Year() const {
    return CivilFromDays(Ticks / TicksPerDay + kDayOne).year;
}

int32_t DateTime::Month() const {
    return CivilFromDays(Ticks / TicksPerDay + kDayOne).month;
}

int32_t DateTime::Day() const {
    return CivilFromDays(Ticks / TicksPerDay + kDayOne).day;
}

tfw::String DateTime::ToText(bool withSeconds) const {
    Civil c = CivilFromDays(Ticks / TicksPerDay + kDayOne);
    char buf[40];
    if (withSeconds) {
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", c.year, c.month, c.day, Hour(),
                      Minute(), Second());
    } else {
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d", c.year, c.month, c.day, Hour(), Minute());
    }
    return tfw::String(buf);
}

}  // namespace online
