/*
 * Splits a held instant into calendar fields. Get adds the zone's raw offset to the UTC ticks,
 * divides the sum into whole days and milliseconds of the day, and turns the day number into year,
 * month and day. Nothing is cached, so a change made through any holder of the shared date shows
 * in the next Get.
 */
#include "core/JCalendar.h"

#include "core/Exception.h"

namespace tfw {

namespace {

struct CivilDate {
    int32_t year, month, day;  // month 1-12
};

// Days since 1970-01-01 in the proleptic Gregorian calendar (H. Hinnant's algorithm).
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
    // January and February count with the previous year, so the leap day is the last day of a year
    // that starts in March.
    y -= m <= 2;
    // Division truncates toward zero, so negative years are shifted first to round down; year -1
    // belongs to era -1.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // Day of the March-based year: 1 March gives 0 and 1 January gives (153 * 10 + 2) / 5 = 306.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

CivilDate CivilFromDays(int64_t z) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // Leap days are taken out before dividing by 365. The last day of an era, 146096, becomes
    // 145999 and gives year 399, where a plain division would give 400.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const int64_t m = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<int32_t>(yoe + era * 400 + (m <= 2)), static_cast<int32_t>(m),
            static_cast<int32_t>(d)};
}

// Days from 0001-01-01 to 1970-01-01.
constexpr int64_t kUnixDay = JDate::UNIX_TIME / JDate::TicksPerDay;

}  // namespace

JCalendar::JCalendar() : date_(std::make_shared<JDate>()), timezone_(JTimeZone::GetDefault()) {}

std::unique_ptr<JCalendar> JCalendar::GetInstance() {
    return std::make_unique<JCalendar>();
}

void JCalendar::SetTime(std::shared_ptr<JDate> date) {
    if (!date) throw NullReferenceException("date");
    date_ = std::move(date);
}

void JCalendar::SetTimeInMillis(int64_t millis) {
    date_->SetTime(millis);
}

int64_t JCalendar::GetTimeInMillis() const noexcept {
    return date_->GetTime();
}

int32_t JCalendar::Get(int32_t field) const {
    // Unknown fields are refused here, before any work, so the default case of the second switch
    // can only be field 14.
    switch (field) {
        case 1:
        case 2:
        case 5:
        case 6:
        case 7:
        case 9:
        case 10:
        case 11:
        case 12:
        case 13:
        case 14:
            break;
        default:
            throw NotSupportedException(String("Calendar field not supported: ") +
                                        String(std::to_string(field).c_str()));
    }
    // Standard time only: the raw offset, never a daylight-saving one. A result beyond the
    // platform's range is held at its edge, as the platform's zone conversion does.
    int64_t local =
        date_->GetDateTime() + timezone_.GetTimeZoneInfo().baseUtcOffset * JDate::TicksPerMillisecond;
    if (local < 0) local = 0;
    if (local > JDate::MaxTicks) local = JDate::MaxTicks;
    const int64_t day = local / JDate::TicksPerDay;  // days since 0001-01-01
    const int64_t ofDay = local % JDate::TicksPerDay;
    const int32_t millis = static_cast<int32_t>(ofDay / JDate::TicksPerMillisecond);
    const int32_t hour = millis / 3600000;
    const CivilDate civil = CivilFromDays(day - kUnixDay);
    switch (field) {
        case 1:
            return civil.year;
        case 2:
            return civil.month - 1;
        case 5:
            return civil.day;
        case 6:
            // 1 February lies 31 days after 1 January, so it gives 32.
            return static_cast<int32_t>(day - kUnixDay - DaysFromCivil(civil.year, 1, 1)) + 1;
        case 7:
            // Day 0 gives 2, which is Monday when Sunday is 1.
            return static_cast<int32_t>((day + 1) % 7) + 1;  // 0001-01-01 was a Monday
        case 9:
            return hour < 12 ? 0 : 1;
        case 10:
            return hour % 12;
        case 11:
            return hour;
        case 12:
            return millis / 60000 % 60;
        case 13:
            return millis / 1000 % 60;
        default:
            return millis % 1000;
    }
}

bool JCalendar::Equals(const Object* other) const {
    const auto* calendar = dynamic_cast<const JCalendar*>(other);
    return calendar != nullptr && calendar->GetTimeInMillis() == GetTimeInMillis();
}

}  // namespace tfw
