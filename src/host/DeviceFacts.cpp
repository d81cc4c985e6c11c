/*
 * Turns raw system data into device facts: locale strings, zone ids and paths, POSIX time zone
 * rules, TZif bytes and meminfo text. The functions keep no state and touch no files, so a result
 * depends on the argument alone. Malformed input is answered with an empty result, false or, for
 * locales, a fallback; nothing here throws on purpose. The TZif reader checks the length of each
 * block before it reads inside it, then prefers the footer rule, which it hands to the POSIX
 * parser, over the stored transitions.
 */
#include "host/DeviceFacts.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <system_error>

namespace host {

namespace {

// The cast to unsigned char matters: the cctype predicates are undefined for negative values,
// which a plain char above 127 can be. An empty string passes, so callers check the length
// themselves.
bool AllOf(std::string_view s, int (*pred)(int)) {
    for (char c : s) {
        if (!pred(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

// Reads big-endian without a bounds check; the caller must have made sure that at + 3 lies inside
// the span.
uint32_t Be32(std::span<const uint8_t> b, size_t at) {
    return (uint32_t{b[at]} << 24) | (uint32_t{b[at + 1]} << 16) | (uint32_t{b[at + 2]} << 8) |
           uint32_t{b[at + 3]};
}

// The fields stand in the order in which ReadHeader fills them from the bytes, since it uses
// positional initialisation; reordering them would silently swap counts.
struct TzifHeader {
    uint32_t isutcnt, isstdcnt, leapcnt, timecnt, typecnt, charcnt;
};

constexpr size_t kHeaderSize = 44;

// Empty when the bytes are too short, the magic is missing or a count is outside the limits. A
// typecnt of 0 is refused because OffsetFromData falls back to type 0 and needs it to exist.
std::optional<TzifHeader> ReadHeader(std::span<const uint8_t> b, size_t at) {
    if (b.size() < at + kHeaderSize) return std::nullopt;
    if (b[at] != 'T' || b[at + 1] != 'Z' || b[at + 2] != 'i' || b[at + 3] != 'f') return std::nullopt;
    TzifHeader h{Be32(b, at + 20), Be32(b, at + 24), Be32(b, at + 28),
                 Be32(b, at + 32), Be32(b, at + 36), Be32(b, at + 40)};
    // Limits far above any real file; they keep the size sums below from overflowing.
    if (h.timecnt > 1000000 || h.typecnt == 0 || h.typecnt > 256 || h.charcnt > 1000000 ||
        h.leapcnt > 100000 || h.isutcnt > 256 || h.isstdcnt > 256) {
        return std::nullopt;
    }
    return h;
}

// Bytes of the data that follows a header; timeSize is 4 in the first block and 8 in the second.
// With 9 transitions, 4 types, 12 name characters and timeSize 4 the sum is 36 + 9 + 24 + 12 = 81.
uint64_t BlockSize(const TzifHeader& h, size_t timeSize) {
    return uint64_t{h.timecnt} * timeSize + h.timecnt + uint64_t{h.typecnt} * 6 + h.charcnt +
           uint64_t{h.leapcnt} * (timeSize + 4) + h.isstdcnt + h.isutcnt;
}

// The offset of the last transition into standard time, else of the first standard type.
std::optional<int32_t> OffsetFromData(std::span<const uint8_t> b, size_t data, const TzifHeader& h,
                                      size_t timeSize) {
    // Three tables lie back to back: the transition times, one type index byte for each
    // transition, then 6-byte type records with the offset in the first four bytes and the
    // daylight flag in the fifth. The caller has already checked that the whole block is present.
    size_t indices = data + size_t{h.timecnt} * timeSize;
    size_t types = indices + h.timecnt;
    auto typeOffset = [&](uint32_t t) { return static_cast<int32_t>(Be32(b, types + size_t{t} * 6)); };
    auto typeIsDst = [&](uint32_t t) { return b[types + size_t{t} * 6 + 4] != 0; };
    // Counts down without wrapping: the test sees the value before the decrement, so the body runs
    // from timecnt - 1 to 0, and not at all when there are no transitions.
    for (size_t i = h.timecnt; i-- > 0;) {
        uint32_t t = b[indices + i];
        if (t >= h.typecnt) return std::nullopt;
        if (!typeIsDst(t)) return typeOffset(t);
    }
    for (uint32_t t = 0; t < h.typecnt; ++t) {
        if (!typeIsDst(t)) return typeOffset(t);
    }
    // Each type is daylight time, so the first one has to serve.
    return typeOffset(0);
}

// Parses "[+-]hh[:mm[:ss]]" at `pos`; the POSIX sign is west-positive.
std::optional<int32_t> ParsePosixOffset(std::string_view s, size_t& pos) {
    int sign = 1;
    if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) {
        sign = s[pos] == '-' ? -1 : 1;
        ++pos;
    }
    // Missing minutes and seconds stay 0. For "-5:30" the parts are 5, 30, 0 and the result is
    // -(18000 + 1800) = -19800, still west-positive; the caller negates it.
    int32_t parts[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        size_t start = pos;
        // Three digits at most, so from_chars cannot overflow; a fourth digit is left at pos for
        // the caller to trip over.
        while (pos < s.size() && std::isdigit(static_cast<unsigned char>(s[pos])) && pos - start < 3)
            ++pos;
        if (pos == start) return std::nullopt;
        std::from_chars(s.data() + start, s.data() + pos, parts[i]);
        if (i == 2 || pos >= s.size() || s[pos] != ':') break;
        ++pos;
    }
    if (parts[0] > 167 || parts[1] > 59 || parts[2] > 59) return std::nullopt;
    return sign * (parts[0] * 3600 + parts[1] * 60 + parts[2]);
}

// Moves pos past a quoted name such as "<+0530>" or a run of letters. Both forms need at least
// three characters: for the quoted one, close - pos counts the opening bracket too, hence 4. After
// a false result pos is of no use.
bool SkipZoneName(std::string_view s, size_t& pos) {
    if (pos < s.size() && s[pos] == '<') {
        size_t close = s.find('>', pos);
        if (close == std::string_view::npos || close - pos < 4) return false;
        pos = close + 1;
        return true;
    }
    size_t start = pos;
    while (pos < s.size() && std::isalpha(static_cast<unsigned char>(s[pos])))
        ++pos;
    return pos - start >= 3;
}

}  // namespace

LocaleParts ParseLocale(std::string_view value) {
    const LocaleParts fallback{"en", "US"};
    // The modifier is cut before the encoding, and a find that returns npos leaves the whole value
    // in place, so values without either part pass through unchanged.
    value = value.substr(0, value.find('@'));
    value = value.substr(0, value.find('.'));
    if (value.empty() || value == "C" || value == "POSIX") return fallback;
    std::string_view lang = value.substr(0, value.find('_'));
    std::string_view country =
        lang.size() < value.size() ? value.substr(lang.size() + 1) : std::string_view();
    if (lang.size() < 2 || lang.size() > 3 || !AllOf(lang, std::isalpha)) return fallback;
    LocaleParts out;
    for (char c : lang)
        out.language += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Two letters or three digits, as in "es_419". Any other country is dropped while the language
    // is kept, so "de_X" gives "de" with an empty country.
    bool letters = country.size() == 2 && AllOf(country, std::isalpha);
    bool digits = country.size() == 3 && AllOf(country, std::isdigit);
    if (letters || digits) {
        for (char c : country)
            out.country += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return out;
}

bool IsSafeZoneId(std::string_view id) {
    if (id.empty() || id.size() > 255 || id.front() == '/') return false;
    size_t start = 0;
    // The bound includes id.size() so that a trailing slash is noticed: for "Asia/" the second
    // round starts at 5, finds an empty part and refuses the id.
    while (start <= id.size()) {
        size_t slash = id.find('/', start);
        std::string_view part =
            id.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        for (char c : part) {
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '+' && c != '-')
                return false;
        }
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

std::string ZoneIdFromZoneinfoPath(std::string_view path) {
    constexpr std::string_view marker = "zoneinfo/";
    // The last marker counts, so a folder higher up that is also called zoneinfo does not end up
    // in the id.
    size_t at = path.rfind(marker);
    if (at == std::string_view::npos) return {};
    std::string_view id = path.substr(at + marker.size());
    // The "posix/" and "right/" trees hold the same zones under a prefix.
    for (std::string_view prefix : {"posix/", "right/"}) {
        if (id.substr(0, prefix.size()) == prefix) id.remove_prefix(prefix.size());
    }
    return IsSafeZoneId(id) ? std::string(id) : std::string();
}

std::optional<int32_t> PosixRuleStandardOffset(std::string_view rule) {
    size_t pos = 0;
    if (!SkipZoneName(rule, pos)) return std::nullopt;
    auto west = ParsePosixOffset(rule, pos);
    if (!west) return std::nullopt;
    // POSIX offsets count westwards, the result eastwards. "EST5EDT,M3.2.0,M11.1.0" gives 18000,
    // so standard is -18000.
    int32_t standard = -*west;
    if (pos >= rule.size() || rule[pos] == ',') return standard;
    if (!SkipZoneName(rule, pos)) return std::nullopt;
    // Without an offset of its own, daylight time is one hour ahead: -14400 for the EST example,
    // and the minimum stays -18000. With "IST-1GMT0" standard is 3600 and daylight 0, so 0 is
    // returned.
    int32_t daylight = standard + 3600;
    if (pos < rule.size() && rule[pos] != ',') {
        auto dstWest = ParsePosixOffset(rule, pos);
        if (!dstWest) return std::nullopt;
        daylight = -*dstWest;
    }
    return std::min(standard, daylight);
}

std::optional<int32_t> TzifStandardOffset(std::span<const uint8_t> b) {
    auto h1 = ReadHeader(b, 0);
    if (!h1) return std::nullopt;
    uint64_t v1Size = BlockSize(*h1, 4);
    // The subtraction cannot wrap, because ReadHeader has already required the 44 header bytes.
    // The check also makes the narrowing of v1Size below harmless.
    if (b.size() - kHeaderSize < v1Size) return std::nullopt;
    uint8_t version = b[4];
    if (version == 0) return OffsetFromData(b, kHeaderSize, *h1, 4);

    // From version 2 on the first block is only skipped; a second header follows it, and its block
    // holds 8-byte times.
    size_t second = kHeaderSize + static_cast<size_t>(v1Size);
    auto h2 = ReadHeader(b, second);
    if (!h2) return std::nullopt;
    uint64_t v2Size = BlockSize(*h2, 8);
    size_t data = second + kHeaderSize;
    if (b.size() - data < v2Size) return std::nullopt;
    size_t footer = data + static_cast<size_t>(v2Size);
    if (footer < b.size() && b[footer] == '\n') {
        size_t end = footer + 1;
        while (end < b.size() && b[end] != '\n')
            ++end;
        std::string_view rule(reinterpret_cast<const char*>(b.data()) + footer + 1, end - footer - 1);
        // A footer without its closing newline, an empty one or one that does not parse is passed
        // over, and the transitions decide instead.
        if (end < b.size() && !rule.empty()) {
            if (auto offset = PosixRuleStandardOffset(rule)) return offset;
        }
    }
    return OffsetFromData(b, data, *h2, 8);
}

std::optional<MemoryFigures> ParseMeminfo(std::string_view text) {
    std::optional<int64_t> total, available, free;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t nl = text.find('\n', pos);
        std::string_view line =
            text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        // Advanced before the line is looked at, so that each continue below still moves on to the
        // next line.
        pos = nl == std::string_view::npos ? text.size() : nl + 1;
        size_t colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        std::string_view name = line.substr(0, colon);
        std::string_view rest = line.substr(colon + 1);
        size_t digits = rest.find_first_not_of(' ');
        if (digits == std::string_view::npos) continue;
        rest.remove_prefix(digits);
        int64_t kb = 0;
        auto [p, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), kb);
        // The upper limit keeps kb * 1024 within int64_t. A line that fails here is skipped like
        // one without a number.
        if (ec != std::errc() || kb < 0 || kb > INT64_MAX / 1024) continue;
        std::string_view unit = rest.substr(static_cast<size_t>(p - rest.data()));
        // "MemTotal: 2048 kB" gives 2097152; a number with any other ending is taken as bytes.
        int64_t bytes = unit == " kB" ? kb * 1024 : kb;
        if (name == "MemTotal") total = bytes;
        if (name == "MemAvailable") available = bytes;
        if (name == "MemFree") free = bytes;
    }
    if (!total) return std::nullopt;
    return MemoryFigures{*total, available ? *available : free.value_or(0)};
}

}  // namespace host
