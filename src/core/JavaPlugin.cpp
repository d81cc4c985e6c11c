#include "core/JavaPlugin.h"

#include <malloc.h>

#include <atomic>
#include <mutex>
#include <unordered_map>

#include "core/Exception.h"
#include "core/UiThreadDispatcher.h"
#include "host/DeviceInfo.h"

namespace tfw {

namespace {

std::atomic<bool> g_deviceSide{true};
std::atomic<bool> g_init{false};
// The device handles: made by Init on the device side, absent elsewhere.
std::atomic<bool> g_localeHandle{false};
std::atomic<bool> g_timeZoneHandle{false};
std::atomic<bool> g_runtimeHandle{false};

// Built on the first offset query away from the device; the lock matters only when no UI thread
// runner is installed and bodies run on their callers' threads.
std::mutex g_tableMutex;
std::unordered_map<String, int32_t> g_utcOffsetTable;

void EnsureInit() {
    if (!g_init.load()) JavaPlugin::Init();
}

void RequireHandle(const std::atomic<bool>& handle, const char* name) {
    if (!handle.load())
        throw NullReferenceException(String("The device class ") + name + " is not prepared.");
}

// The heap figures that stand in for the runtime's memory away from the device.
struct HeapFigures {
    uint32_t reserved;
    uint32_t used;
};

HeapFigures ReadHeap() {
    struct mallinfo2 info = mallinfo2();
    auto clamp = [](size_t n) { return static_cast<uint32_t>(n > UINT32_MAX ? UINT32_MAX : n); };
    return {clamp(info.arena + info.hblkhd), clamp(info.uordblks + info.hblkhd)};
}

}  // namespace

bool JavaPlugin::DeviceSideAvailable() noexcept {
    return g_deviceSide.load();
}

void JavaPlugin::SetDeviceSideAvailable(bool available) noexcept {
    g_deviceSide.store(available);
}

void JavaPlugin::Init() {
    if (DeviceSideAvailable()) {
        g_localeHandle.store(true);
        g_timeZoneHandle.store(true);
        g_runtimeHandle.store(true);
    }
    g_init.store(true);
}

bool JavaPlugin::IsInitialized() noexcept {
    return g_init.load();
}

std::array<String, 2> JavaPlugin::GetDefaultLocale() {
    return UiThreadDispatcher::Call<std::array<String, 2>>([]() -> std::array<String, 2> {
        EnsureInit();
        if (!DeviceSideAvailable()) return {String("ja"), String("JP")};
        RequireHandle(g_localeHandle, "java.util.Locale");
        const host::IDeviceInfo& device = host::Device();
        String language = String::FromUtf8(device.LocaleLanguage());
        String country = String::FromUtf8(device.LocaleCountry());
        return {language, country};
    });
}

String JavaPlugin::GetDefaultTimeZone() {
    return UiThreadDispatcher::Call<String>([]() -> String {
        EnsureInit();
        if (!DeviceSideAvailable()) return String("Asia/Tokyo");
        RequireHandle(g_timeZoneHandle, "java.util.TimeZone");
        return String::FromUtf8(host::Device().TimeZoneId());
    });
}

int32_t JavaPlugin::GetUtcOffset(const String& id) {
    return UiThreadDispatcher::Call<int32_t>([id]() -> int32_t {
        EnsureInit();
        if (id.IsNull()) throw ArgumentNullException("id");
        if (DeviceSideAvailable()) {
            RequireHandle(g_timeZoneHandle, "java.util.TimeZone");
            return host::Device().RawUtcOffset(id.ToUtf8());
        }
        CreateUtcOffsetTable();
        std::lock_guard<std::mutex> lock(g_tableMutex);
        auto it = g_utcOffsetTable.find(id);
        return it == g_utcOffsetTable.end() ? 0 : it->second;
    });
}

int64_t JavaPlugin::FreeMemory() {
    return UiThreadDispatcher::Call<int64_t>([]() -> int64_t {
        if (DeviceSideAvailable()) {
            RequireHandle(g_runtimeHandle, "java.lang.Runtime");
            return host::Device().FreeMemory();
        }
        HeapFigures heap = ReadHeap();
        return static_cast<int64_t>(static_cast<uint32_t>(heap.reserved - heap.used));
    });
}

int64_t JavaPlugin::TotalMemory() {
    return UiThreadDispatcher::Call<int64_t>([]() -> int64_t {
        if (DeviceSideAvailable()) {
            RequireHandle(g_runtimeHandle, "java.lang.Runtime");
            return host::Device().TotalMemory();
        }
        return static_cast<int64_t>(ReadHeap().reserved);
    });
}

void JavaPlugin::CreateUtcOffsetTable() {
    std::lock_guard<std::mutex> lock(g_tableMutex);
    if (!g_utcOffsetTable.empty()) return;
    auto entries = UtcOffsetEntries();
    g_utcOffsetTable.reserve(entries.size());
    for (const UtcOffsetEntry& entry : entries)
        g_utcOffsetTable.emplace(String(entry.id), entry.offset);
}

void JavaPlugin::ResetForTest() {
    g_init.store(false);
    g_localeHandle.store(false);
    g_timeZoneHandle.store(false);
    g_runtimeHandle.store(false);
    std::lock_guard<std::mutex> lock(g_tableMutex);
    g_utcOffsetTable.clear();
}

}  // namespace tfw
