#include "host/SystemFacts.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <thread>

#include "host/DeviceFacts.h"

namespace host {

namespace {

std::optional<std::string> ReadText(const char* path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string_view Trim(std::string_view v) {
    while (!v.empty() && (v.front() == ' ' || v.front() == '\t'))
        v.remove_prefix(1);
    while (!v.empty() && (v.back() == ' ' || v.back() == '\t' || v.back() == '\r'))
        v.remove_suffix(1);
    return v;
}

// The value after `key` and `separator` on the first line that starts with the key.
std::string ValueOf(std::string_view text, std::string_view key, char separator) {
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(at, end - at);
        if (line.starts_with(key)) {
            std::string_view rest = Trim(line.substr(key.size()));
            if (!rest.empty() && rest.front() == separator) return std::string(Trim(rest.substr(1)));
        }
        at = end + 1;
    }
    return {};
}

std::mutex g_factsMutex;
std::optional<SystemFacts> g_installed;
std::optional<SystemFacts> g_linux;

}  // namespace

const char* DeviceTypeName(DeviceType type) {
    switch (type) {
        case DeviceType::Handheld:
            return "Handheld";
        case DeviceType::Console:
            return "Console";
        case DeviceType::Desktop:
            return "Desktop";
        case DeviceType::Unknown:
            break;
    }
    return "Unknown";
}

std::string ProcessorModelOf(std::string_view cpuinfo) {
    return ValueOf(cpuinfo, "model name", ':');
}

std::string PrettyNameOf(std::string_view osRelease) {
    std::string value = ValueOf(osRelease, "PRETTY_NAME", '=');
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return value;
}

std::string DeviceIdFromMachineId(std::string_view machineId) {
    size_t end = machineId.find('\n');
    std::string_view id = Trim(machineId.substr(0, end));
    // Two FNV-1a passes with different program salts: 128 bits that do not give the machine id away
    // as it stands.
    auto fnv = [id](std::string_view salt) {
        uint64_t h = 14695981039346656037ull;
        for (std::string_view part : {salt, std::string_view(":"), id}) {
            for (char c : part) {
                h ^= static_cast<uint8_t>(c);
                h *= 1099511628211ull;
            }
        }
        return h;
    };
    static const char* kHex = "0123456789abcdef";
    std::string out;
    for (uint64_t h : {fnv("arcade-device-a"), fnv("arcade-device-b")}) {
        for (int shift = 60; shift >= 0; shift -= 4)
            out += kHex[(h >> shift) & 15];
    }
    return out;
}

SystemFacts ReadLinuxSystemFacts() {
    SystemFacts f;
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) == 0) f.deviceName = name;
    if (f.deviceName.empty()) f.deviceName = "localhost";
    std::optional<std::string> machineId = ReadText("/etc/machine-id");
    if (!machineId || Trim(*machineId).empty()) machineId = ReadText("/var/lib/dbus/machine-id");
    f.deviceUniqueIdentifier =
        DeviceIdFromMachineId(machineId && !Trim(*machineId).empty() ? *machineId : f.deviceName);
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) f.applicationFolder = exe.parent_path().string();

    utsname uts{};
    if (uname(&uts) == 0) f.operatingSystem = std::string(uts.sysname) + " " + uts.release;
    if (auto text = ReadText("/etc/os-release")) {
        std::string pretty = PrettyNameOf(*text);
        if (!pretty.empty())
            f.operatingSystem += (f.operatingSystem.empty() ? "" : " ") + ("(" + pretty + ")");
    }
    if (f.operatingSystem.empty()) f.operatingSystem = "Linux";
    unsigned n = std::thread::hardware_concurrency();
    f.processorCount = n == 0 ? 1 : static_cast<int32_t>(n);
    if (auto text = ReadText("/proc/cpuinfo")) f.processorType = ProcessorModelOf(*text);
    if (f.processorType.empty() && uname(&uts) == 0) f.processorType = uts.machine;
    if (auto text = ReadText("/proc/meminfo")) {
        if (auto figures = ParseMeminfo(*text)) {
            f.systemMemoryMegabytes = static_cast<int32_t>(figures->total / (1024 * 1024));
        }
    }
    return f;
}

SystemFacts FixedSystemFacts() {
    SystemFacts f;
    f.deviceName = "arcade-device";
    f.deviceUniqueIdentifier = "0123456789abcdef0123456789abcdef";
    f.applicationFolder = "/opt/arcade";
    f.operatingSystem = "Linux 6.0 (Debian GNU/Linux 12)";
    f.processorCount = 4;
    f.processorType = "Test CPU";
    f.systemMemoryMegabytes = 4096;
    return f;
}

SystemFacts CurrentSystemFacts() {
    std::lock_guard<std::mutex> lock(g_factsMutex);
    if (g_installed) return *g_installed;
    if (!g_linux) g_linux = ReadLinuxSystemFacts();
    return *g_linux;
}

void SetSystemFacts(std::optional<SystemFacts> facts) {
    std::lock_guard<std::mutex> lock(g_factsMutex);
    g_installed = std::move(facts);
}

}  // namespace host
