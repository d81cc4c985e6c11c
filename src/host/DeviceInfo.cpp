/*
 * Answers questions about the device, either from Linux system files and environment variables or
 * with constants. The Linux object reads the model name once, when it is built, and looks up
 * locale, zone and memory anew at each call. Its file lookups go through one reader that turns a
 * failed read into an absent value, so each answer has a next source or a default to fall back on.
 * Device() hands out one shared instance, made on first use and replaced by SetDevice() under the
 * same mutex.
 */
#include "host/DeviceInfo.h"

#include <sys/utsname.h>

#include <cstdlib>
#include <mutex>
#include <system_error>

#include "host/AtomicFile.h"
#include "host/DeviceFacts.h"
#include "host/HostError.h"

namespace host {

namespace {

class FixedDeviceInfo final : public IDeviceInfo {
  public:
    std::string ModelName() const override { return "arcade-host"; }
    std::string LocaleLanguage() const override { return "ja"; }
    std::string LocaleCountry() const override { return "JP"; }
    std::string TimeZoneId() const override { return "Asia/Tokyo"; }
    // Milliseconds: 9 hours are 9 * 3600 * 1000 = 32400000. Zones other than the fixed one count
    // as unknown and give 0.
    int32_t RawUtcOffset(const std::string& zoneId) const override {
        return zoneId == "Asia/Tokyo" ? 32400000 : 0;
    }
    int64_t FreeMemory() const override { return 256ll << 20; }
    int64_t TotalMemory() const override { return 512ll << 20; }
};

// Cuts the end first; a string of nothing but white space is erased from 0 on, and the second
// search then finds nothing and yields an empty string.
std::string Trim(std::string s) {
    size_t end = s.find_last_not_of(" \t\r\n");
    s.erase(end == std::string::npos ? 0 : end + 1);
    size_t start = s.find_first_not_of(" \t\r\n");
    return start == std::string::npos ? std::string() : s.substr(start);
}

// Small system files only; anything unreadable counts as absent.
std::optional<std::string> ReadSmall(const std::filesystem::path& file) {
    std::string text;
    try {
        if (!ReadWholeFile(file, text, 1u << 20)) return std::nullopt;
    } catch (const HostError&) {
        return std::nullopt;
    }
    return text;
}

class LinuxDeviceInfo final : public IDeviceInfo {
  public:
    // Fills in the process environment when no lookup was given, so src_.env can be called without
    // a check everywhere else.
    explicit LinuxDeviceInfo(LinuxDeviceSources sources) : src_(std::move(sources)) {
        if (!src_.env) {
            src_.env = [](const char* name) -> std::optional<std::string> {
                const char* v = std::getenv(name);
                return v ? std::optional<std::string>(v) : std::nullopt;
            };
        }
        model_ = Trim(ReadSmall(src_.productName).value_or(""));
        if (model_.empty()) {
            utsname u{};
            model_ = uname(&u) == 0 ? std::string("Linux ") + u.machine : "Linux";
        }
    }

    std::string ModelName() const override { return model_; }
    std::string LocaleLanguage() const override { return Locale().language; }
    std::string LocaleCountry() const override { return Locale().country; }

    std::string TimeZoneId() const override {
        if (auto tz = src_.env("TZ"); tz && !tz->empty()) {
            std::string id = *tz;
            // TZ may be ":Asia/Tokyo" or a full path below the zone folder; both are cut down to
            // "Asia/Tokyo". A rule such as "JST-9" gets past the character check, but without a
            // zone file of that name it falls through to the next source.
            if (id[0] == ':') id.erase(0, 1);
            std::string root = src_.zoneinfo.string() + "/";
            if (id.rfind(root, 0) == 0) id.erase(0, root.size());
            if (IsZoneFile(id)) return id;
        }
        if (auto text = ReadSmall(src_.etcTimezone)) {
            std::string id = Trim(text->substr(0, text->find('\n')));
            if (IsZoneFile(id)) return id;
        }
        std::error_code ec;
        // The error_code overload reports a missing file, or one that is no link, through ec
        // instead of throwing. Only the text of the link target is used here; the zone file itself
        // is not looked for.
        std::filesystem::path target = std::filesystem::read_symlink(src_.etcLocaltime, ec);
        if (!ec) {
            std::string id = ZoneIdFromZoneinfoPath(target.string());
            if (!id.empty()) return id;
        }
        return "UTC";
    }

    int32_t RawUtcOffset(const std::string& zoneId) const override {
        // The id is checked before it is joined to the folder, because joining an absolute path
        // would replace the folder altogether.
        if (!IsSafeZoneId(zoneId)) return 0;
        auto bytes = ReadSmall(src_.zoneinfo / zoneId);
        if (!bytes) return 0;
        auto offset = TzifStandardOffset(
            std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()));
        // The parser works in seconds, the interface in milliseconds: 32400 becomes 32400000.
        return offset ? *offset * 1000 : 0;
    }

    int64_t FreeMemory() const override { return Memory().available; }
    int64_t TotalMemory() const override { return Memory().total; }

  private:
    LocaleParts Locale() const {
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
            auto v = src_.env(name);
            // A variable that is set but empty counts as unset, and the next one is asked. The
            // first non-empty one decides even when ParseLocale can only give its fallback for it.
            if (v && !v->empty()) return ParseLocale(*v);
        }
        return ParseLocale("");
    }
    bool IsZoneFile(const std::string& id) const {
        std::error_code ec;
        // The character check comes first and keeps the lookup inside the zone folder. A folder
        // such as "Asia" is a valid id but no regular file, so it is refused.
        return IsSafeZoneId(id) && std::filesystem::is_regular_file(src_.zoneinfo / id, ec);
    }
    MemoryFigures Memory() const {
        auto text = ReadSmall(src_.meminfo);
        auto figures = text ? ParseMeminfo(*text) : std::nullopt;
        return figures.value_or(MemoryFigures{});
    }

    LinuxDeviceSources src_;
    std::string model_;
};

std::mutex g_deviceMutex;
std::unique_ptr<IDeviceInfo> g_device;

}  // namespace

std::unique_ptr<IDeviceInfo> CreateLinuxDeviceInfo() {
    return CreateLinuxDeviceInfo(LinuxDeviceSources{});
}

std::unique_ptr<IDeviceInfo> CreateLinuxDeviceInfo(LinuxDeviceSources sources) {
    return std::make_unique<LinuxDeviceInfo>(std::move(sources));
}

std::unique_ptr<IDeviceInfo> CreateFixedDeviceInfo() {
    return std::make_unique<FixedDeviceInfo>();
}

// The lock covers creation and the pointer, not the use of the device: the reference stays valid
// until SetDevice() replaces the object, so callers should not keep it across that call.
IDeviceInfo& Device() {
    std::lock_guard<std::mutex> lock(g_deviceMutex);
    if (!g_device) g_device = CreateLinuxDeviceInfo();
    return *g_device;
}

// Null leaves the slot empty, and the next Device() call builds a new Linux device.
void SetDevice(std::unique_ptr<IDeviceInfo> device) {
    std::lock_guard<std::mutex> lock(g_deviceMutex);
    g_device = std::move(device);
}

}  // namespace host
