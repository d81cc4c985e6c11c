#pragma once
// A date broken into numbered fields (year, month, day, hour ...) in a zone's standard time.

#include <cstdint>
#include <memory>

#include "core/JDate.h"
#include "core/JTimeZone.h"
#include "core/Object.h"

namespace tfw {

class JCalendar : public Object {
  public:
    /// The current time in the default zone (one zone and one offset query to the device bridge).
    JCalendar();
    /// A new calendar on every call, as the constructor.
    static std::unique_ptr<JCalendar> GetInstance();

    /// Holds `date` itself: later SetTimeInMillis calls change it for every holder.
    void SetTime(std::shared_ptr<JDate> date);
    const std::shared_ptr<JDate>& GetTime() const noexcept { return date_; }
    void SetTimeInMillis(int64_t millis);
    int64_t GetTimeInMillis() const noexcept;
    /// The zone whose raw offset the fields use.
    void SetTimeZone(const JTimeZone& zone) { timezone_ = zone; }
    const JTimeZone& GetTimeZone() const noexcept { return timezone_; }

    /// One field of the held instant in the zone's standard time, by number: 1 year, 2 month (0-11),
    /// 5 day of month, 6 day of year, 7 day of week (Sunday 1), 9 AM/PM, 10 hour of 12 (0-11),
    /// 11 hour of day, 12 minute, 13 second, 14 millisecond. Others throw NotSupportedException.
    int32_t Get(int32_t field) const;

    /// Another calendar with the same instant; zones are not compared.
    bool Equals(const Object* other) const override;

  private:
    std::shared_ptr<JDate> date_;
    JTimeZone timezone_;
};

}  // namespace tfw
