#pragma once
// Facts about the device the program runs on: model, locale, time zone, memory.
// The Linux implementation asks the system; the fixed one answers the same on every machine
// (tests and repeatable headless runs use it).

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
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

/// Where the Linux device looks; the defaults are the system's. Tests point them at a folder
/// of their own.
struct LinuxDeviceSources {
    std::filesystem::path zoneinfo = "/usr/share/zoneinfo";
    std::filesystem::path etcTimezone = "/etc/timezone";
    std::filesystem::path etcLocaltime = "/etc/localtime";
    std::filesystem::path meminfo = "/proc/meminfo";
    std::filesystem::path productName = "/sys/devices/virtual/dmi/id/product_name";
    /// Environment lookup (LC_ALL, LC_MESSAGES, LANG, TZ); null: the process environment.
    std::function<std::optional<std::string>(const char*)> env;
};

/// The Linux answers:
/// - model: the DMI product name, else "Linux <machine>" from uname;
/// - locale: the first set of LC_ALL, LC_MESSAGES, LANG, parsed by ParseLocale (DeviceFacts.h);
/// - time zone: TZ when it names a zone file (a leading ":" and the zone folder prefix are
///   dropped), else the first line of /etc/timezone, else the zone the /etc/localtime link
///   points to, else "UTC";
/// - raw offset: the standard offset of the zone's TZif file (0 for unknown or unsafe ids);
/// - memory: total = MemTotal, free = MemAvailable (what can be had without swapping) of
///   /proc/meminfo; 0 when it cannot be read.
std::unique_ptr<IDeviceInfo> CreateLinuxDeviceInfo();
std::unique_ptr<IDeviceInfo> CreateLinuxDeviceInfo(LinuxDeviceSources sources);
/// "ja"/"JP", "Asia/Tokyo", model "arcade-host", fixed memory figures.
std::unique_ptr<IDeviceInfo> CreateFixedDeviceInfo();

/// The device in use; the Linux one unless another was installed.
IDeviceInfo& Device();
/// Installs a device (tests install the fixed one); null restores the Linux one.
void SetDevice(std::unique_ptr<IDeviceInfo> device);

}  // namespace host
