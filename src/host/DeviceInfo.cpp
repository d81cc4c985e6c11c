#include "host/DeviceInfo.h"

#include <mutex>

namespace host {

namespace {

class FixedDeviceInfo final : public IDeviceInfo {
public:
    std::string ModelName() const override { return "arcade-host"; }
    std::string LocaleLanguage() const override { return "ja"; }
    std::string LocaleCountry() const override { return "JP"; }
    std::string TimeZoneId() const override { return "Asia/Tokyo"; }
    int32_t RawUtcOffset(const std::string& zoneId) const override {
        return zoneId == "Asia/Tokyo" ? 32400000 : 0;
    }
    int64_t FreeMemory() const override { return 256ll << 20; }
    int64_t TotalMemory() const override { return 512ll << 20; }
};

std::mutex g_deviceMutex;
std::unique_ptr<IDeviceInfo> g_device;

}  // namespace

// Placeholder until the Linux answers are written: the fixed facts.
std::unique_ptr<IDeviceInfo> CreateLinuxDeviceInfo() { return std::make_unique<FixedDeviceInfo>(); }

std::unique_ptr<IDeviceInfo> CreateFixedDeviceInfo() { return std::make_unique<FixedDeviceInfo>(); }

IDeviceInfo& Device() {
    std::lock_guard<std::mutex> lock(g_deviceMutex);
    if (!g_device) g_device = CreateLinuxDeviceInfo();
    return *g_device;
}

void SetDevice(std::unique_ptr<IDeviceInfo> device) {
    std::lock_guard<std::mutex> lock(g_deviceMutex);
    g_device = std::move(device);
}

}  // namespace host
