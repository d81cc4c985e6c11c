#pragma once
// The parsers behind the Linux device facts, kept apart so that tests can feed them text.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace host {

struct LocaleParts {
    std::string language;  // lower case, "en" when unknown
    std::string country;   // upper case, may be empty
    friend bool operator==(const LocaleParts&, const LocaleParts&) = default;
};

/// "ja_JP.UTF-8" -> ja, JP; "sr_RS@latin" -> sr, RS; "de" -> de, ""; "C", "POSIX", "" or
/// anything malformed -> en, US.
LocaleParts ParseLocale(std::string_view value);

/// A zone id that names a file inside the zone folder: relative, components of letters,
/// digits, "_", "+" and "-", none empty, "." or "..". Anything else is refused.
bool IsSafeZoneId(std::string_view id);

/// The zone id in a path that contains ".../zoneinfo/<id>" (the /etc/localtime link target);
/// empty when there is none or it is not a safe id.
std::string ZoneIdFromZoneinfoPath(std::string_view path);

/// The standard (no daylight saving) offset east of UTC, in seconds, of a TZif file's
/// current rule: from its footer rule when it has one, else from its last standard-time
/// transition. Empty for data that is not a complete TZif file.
std::optional<int32_t> TzifStandardOffset(std::span<const uint8_t> bytes);

/// The standard offset east of UTC, in seconds, of a POSIX TZ rule ("JST-9",
/// "EST5EDT,M3.2.0,M11.1.0", "<+0530>-5:30"). A rule whose daylight time is behind its
/// standard time (negative saving) gives the daylight offset, the smaller of the two.
std::optional<int32_t> PosixRuleStandardOffset(std::string_view rule);

struct MemoryFigures {
    int64_t total = 0;      // MemTotal, bytes
    int64_t available = 0;  // MemAvailable (MemFree on kernels without it), bytes
};
/// Reads /proc/meminfo text; empty when MemTotal is missing.
std::optional<MemoryFigures> ParseMeminfo(std::string_view text);

}  // namespace host
