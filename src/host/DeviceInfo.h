#pragma once
// Facts about the device the program runs on: model, locale, time zone, memory.
// The Linux implementation asks the system; the fixed one answers the same on every machine
// (tests and repeatable headless runs use it).

#include <cstdint>
#include <memory>
#include <string>

namespace host {

class IDeviceInfo {
public:
    virtual ~IDeviceInfo() = default;
    /// The device's model name.
    virtual std::string ModelName() const = 0;
    /// Language code of the default locale ("ja", "en").
    virtual std::string LocaleLanguage() const = 0;
    /// Country code of the default locale ("JP", "US"); may be empty.
    virtual std::string LocaleCountry() const = 0;
    /// The default time zone as a tz-database identifier ("Asia/Tokyo").
    virtual std::string TimeZoneId() const = 0;
    /// Standard (no daylight saving) offset of a zone from UTC in milliseconds, east positive;
    /// 0 for a zone it does not know.
    virtual int32_t RawUtcOffset(const std::string& zoneId) const = 0;
    /// Free and total memory of the runtime, in bytes.
    virtual int64_t FreeMemory() const = 0;
    virtual int64_t TotalMemory() const = 0;
};

std::unique_ptr<IDeviceInfo> CreateLinuxDeviceInfo();
/// "ja"/"JP", "Asia/Tokyo", model "arcade-host", fixed memory figures.
std::unique_ptr<IDeviceInfo> CreateFixedDeviceInfo();

/// The device in use; the Linux one unless another was installed.
IDeviceInfo& Device();
/// Installs a device (tests install the fixed one); null restores the Linux one.
void SetDevice(std::unique_ptr<IDeviceInfo> device);

}  // namespace host
