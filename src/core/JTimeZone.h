#pragma once
// A time zone named by its tz identifier, with the device's raw offset and no daylight saving.

#include <cstdint>

#include "core/Object.h"
#include "core/String.h"

namespace tfw {

/// A fixed-offset zone rule: a name and a base offset from UTC, without adjustment rules.
struct TimeZoneInfo {
    String id;
    /// Offset east of UTC in milliseconds.
    int64_t baseUtcOffset = 0;
    /// The offset split by truncation, so a negative offset is negative in every part.
    int32_t Days() const noexcept { return static_cast<int32_t>(baseUtcOffset / 86400000); }
    int32_t Hours() const noexcept { return static_cast<int32_t>(baseUtcOffset / 3600000 % 24); }
    int32_t Minutes() const noexcept { return static_cast<int32_t>(baseUtcOffset / 60000 % 60); }
    int32_t Seconds() const noexcept { return static_cast<int32_t>(baseUtcOffset / 1000 % 60); }
    int32_t Milliseconds() const noexcept { return static_cast<int32_t>(baseUtcOffset % 1000); }
};

class JTimeZone : public Object {
  public:
    /// A new zone for the device's default identifier; asks the device bridge every time.
    static JTimeZone GetDefault();

    /// Keeps the identifier and asks the device bridge for its raw offset.
    explicit JTimeZone(const String& id);

    const String& GetID() const noexcept { return id_; }
    const TimeZoneInfo& GetTimeZoneInfo() const noexcept { return timezone_; }

  private:
    String id_;
    TimeZoneInfo timezone_;
};

}  // namespace tfw
