#pragma once
// The bridge through which the runtime classes learn locale, time zone and memory from the device.
//
// On the device side the answers come from the host's device (host::Device()); away from it they
// are fixed: "ja"/"JP", "Asia/Tokyo", a built-in table of zone offsets and the process's heap
// figures. Every query runs on the UI thread (UiThreadDispatcher) and waits for its answer.

#include <array>
#include <cstdint>
#include <span>

#include "core/String.h"

namespace tfw {

class JavaPlugin {
  public:
    /// One row of the built-in offset table: a zone identifier and its raw offset in milliseconds.
    struct UtcOffsetEntry {
        const char16_t* id;
        int32_t offset;
    };

    /// Whether the device side answers. True when a host device serves the queries (the case on
    /// this platform); false gives the fixed answers. Set once at start-up, or by tests.
    static bool DeviceSideAvailable() noexcept;
    static void SetDeviceSideAvailable(bool available) noexcept;

    /// Prepares the device handles (on the device side) and marks the bridge as initialised.
    static void Init();
    static bool IsInitialized() noexcept;

    /// Language, then country.
    static std::array<String, 2> GetDefaultLocale();
    /// The default zone's tz identifier.
    static String GetDefaultTimeZone();
    /// Raw (standard) offset of a zone from UTC in milliseconds, east positive; 0 for an unknown one.
    static int32_t GetUtcOffset(const String& id);
    /// Free and total memory in bytes.
    static int64_t FreeMemory();
    static int64_t TotalMemory();

    /// Fills the built-in offset table when it is still empty.
    static void CreateUtcOffsetTable();
    /// The rows of the built-in table, in the order they are added.
    static std::span<const UtcOffsetEntry> UtcOffsetEntries() noexcept;

    /// Forgets the handles, the initialised mark and the filled table; for tests.
    static void ResetForTest();
};

}  // namespace tfw
