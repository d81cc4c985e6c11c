/*
 * Checks how the host learns about its device: locale, time zone, standard UTC offset, memory and
 * model name. The first tests feed strings and byte buffers straight to the parsers, including
 * zone files that Tzif assembles in memory. The LinuxDevice tests then run the same kind of input
 * through a whole device object, whose files lie in a temporary folder and whose environment is a
 * map the test rewrites between calls. Malformed input is expected to give an empty or default
 * answer, not an exception.
 */
#include "host/DeviceInfo.h"

#include <gtest/gtest.h>

#include "TempFolder.h"
#include "host/DeviceFacts.h"

namespace hosttest {
namespace {

// Letter case is normalised and anything from '.' or '@' on is cut off. A bad language discards
// the whole value and gives en_US, while a bad country just leaves the country empty: "ja_J" is
// still "ja". Three digits pass as a country, three letters do not.
TEST(DeviceFacts, ParsesLocaleStrings) {
    struct Case {
        const char* value;
        const char* language;
        const char* country;
    };
    const Case cases[] = {
        {"ja_JP.UTF-8", "ja", "JP"},
        {"en_GB", "en", "GB"},
        {"sr_RS@latin", "sr", "RS"},
        {"de", "de", ""},
        {"DE_at.ISO-8859-1", "de", "AT"},
        {"es_419.UTF-8", "es", "419"},
        {"fil_PH", "fil", "PH"},
        {"C", "en", "US"},
        {"C.UTF-8", "en", "US"},
        {"POSIX", "en", "US"},
        {"", "en", "US"},
        {"x", "en", "US"},
        {"1a_JP", "en", "US"},
        {"ja_J", "ja", ""},
        {"en_USA", "en", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(host::ParseLocale(c.value), (host::LocaleParts{c.language, c.country})) << c.value;
    }
}

// An id becomes part of a file path, so each piece between slashes must be a plain name: no empty
// piece, no "." or "..", no leading or trailing slash, no space or backslash.
TEST(DeviceFacts, RefusesZoneIdsThatLeaveTheZoneFolder) {
    struct Case {
        const char* id;
        bool safe;
    };
    const Case cases[] = {
        {"Asia/Tokyo", true},
        {"UTC", true},
        {"Etc/GMT-14", true},
        {"America/Port-au-Prince", true},
        {"", false},
        {"..", false},
        {"../etc/passwd", false},
        {"Asia/../../etc/passwd", false},
        {"/etc/passwd", false},
        {"Asia//Tokyo", false},
        {"Asia/Tokyo/", false},
        {"./UTC", false},
        {"Asia/To kyo", false},
        {"Asia\\Tokyo", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(host::IsSafeZoneId(c.id), c.safe) << c.id;

    // The id is what follows the "zoneinfo/" folder, without a "posix/" in front. A path without
    // that folder, or a remainder that is no valid id, gives an empty string.
    EXPECT_EQ(host::ZoneIdFromZoneinfoPath("/usr/share/zoneinfo/Asia/Tokyo"), "Asia/Tokyo");
    EXPECT_EQ(host::ZoneIdFromZoneinfoPath("../usr/share/zoneinfo/posix/Europe/Paris"), "Europe/Paris");
    EXPECT_EQ(host::ZoneIdFromZoneinfoPath("/usr/share/zoneinfo/../../etc/x"), "");
    EXPECT_EQ(host::ZoneIdFromZoneinfoPath("/etc/UTC"), "");
}

// POSIX rules count hours west of Greenwich as positive, so the sign is turned: "JST-9" is 9 *
// 3600 = 32400 seconds, and "<+0530>-5:30" is 5 * 3600 + 30 * 60 = 19800. Where a rule has two
// offsets, the lower one is the standard. A name shorter than three letters, an unclosed '<' or a
// missing offset gives no value.
TEST(DeviceFacts, ReadsStandardOffsetsOfPosixRules) {
    struct Case {
        const char* rule;
        std::optional<int32_t> seconds;
    };
    const Case cases[] = {
        {"JST-9", 32400},
        {"EST5EDT,M3.2.0,M11.1.0", -18000},
        {"<+0530>-5:30", 19800},
        {"<+0545>-5:45", 20700},
        {"NZST-12NZDT,M9.5.0,M4.1.0/3", 43200},
        {"IST-1GMT0,M10.5.0,M3.5.0/1", 0},  // negative saving: winter time is the standard
        {"UTC0", 0},
        {"<-03>3", -10800},
        {"<-01>1<+00>,M3.5.0/0,M10.5.0/1", -3600},
        {"", std::nullopt},
        {"JS-9", std::nullopt},
        {"JST", std::nullopt},
        {"<+05", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(host::PosixRuleStandardOffset(c.rule), c.seconds) << c.rule;
}

// A TZif file made by code: version 0 (v1 only) or 2 (v1 block, v2 block, footer).
struct ZoneType {
    int32_t offset;
    bool dst;
};
// `transitions` holds an index into `types` for each change of offset. Nothing checks these, so a
// test can build a file with an index out of range.
std::string Tzif(char version, const std::vector<ZoneType>& types, const std::vector<uint8_t>& transitions,
                 const std::string& footer) {
    // TZif numbers are big-endian, so the highest byte is written first.
    auto be = [](std::string& s, uint64_t v, int bytes) {
        for (int i = bytes - 1; i >= 0; --i)
            s += static_cast<char>((v >> (i * 8)) & 0xFF);
    };
    auto block = [&](std::string& s, int timeSize) {
        std::string h = "TZif";
        h += version;
        // Magic, version and 15 reserved bytes make 20; the six 4-byte counts bring the header to
        // 44.
        h.append(15, '\0');
        // The order is fixed by the format: UT indicators, standard indicators, leap seconds,
        // transitions, types, and the bytes of abbreviation text.
        for (uint32_t n : {0u, 0u, 0u, static_cast<uint32_t>(transitions.size()),
                           static_cast<uint32_t>(types.size()), 4u}) {
            be(h, n, 4);
        }
        s += h;
        // Times are 1000000, 2000000 and so on, which keeps them ascending as the format demands
        // and within the 4 bytes of the first block.
        for (size_t i = 0; i < transitions.size(); ++i)
            be(s, 1000000 * (i + 1), timeSize);
        for (uint8_t t : transitions)
            s += static_cast<char>(t);
        for (const auto& t : types) {
            // The cast keeps the two's complement bits of a negative offset: -3600 is written as
            // FF FF F1 F0.
            be(s, static_cast<uint32_t>(t.offset), 4);
            s += static_cast<char>(t.dst ? 1 : 0);
            s += '\0';
        }
        // The explicit length keeps the closing zero, which the count of 4 in the header includes.
        s += std::string("ABC\0", 4);
    };
    std::string s;
    block(s, 4);
    // From version 2 on the data comes twice, first with 4-byte and then with 8-byte times,
    // followed by a footer rule between two newlines.
    if (version != '\0') {
        block(s, 8);
        s += "\n" + footer + "\n";
    }
    return s;
}

// The span borrows the string's bytes, which is enough here: a temporary passed in lives until the
// call has returned.
std::optional<int32_t> Offset(const std::string& bytes) {
    return host::TzifStandardOffset(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

TEST(DeviceFacts, ReadsStandardOffsetsOfTzifFiles) {
    const std::vector<ZoneType> cet{{3600, false}, {7200, true}};
    EXPECT_EQ(Offset(Tzif('\0', cet, {0, 1, 0}, "")), 3600);
    EXPECT_EQ(Offset(Tzif('\0', cet, {0, 1}, "")), 3600);  // last transition is into summer time
    // Without transitions the first type that is not summer time decides, even though a summer
    // type precedes it.
    EXPECT_EQ(Offset(Tzif('\0', {{7200, true}, {-3600, false}}, {}, "")), -3600);  // no transitions
    // The footer rule wins over the transitions (the zone changed its standard time).
    EXPECT_EQ(Offset(Tzif('2', {{28800, false}}, {0}, "JST-9")), 32400);
    EXPECT_EQ(Offset(Tzif('2', {{28800, false}}, {0}, "")), 28800);     // empty footer
    EXPECT_EQ(Offset(Tzif('2', {{28800, false}}, {0}, "???")), 28800);  // unreadable footer

    std::string good = Tzif('2', cet, {0, 1}, "CET-1CEST,M3.5.0,M10.5.0/3");
    EXPECT_EQ(Offset(good), 3600);
    // The cuts fall before and inside the first header, right after it, inside the first block's
    // data, and, 40 bytes from the end, among the type records of the second block. A damaged
    // second block yields nothing instead of falling back on the first.
    for (size_t cut : {size_t{0}, size_t{10}, size_t{44}, size_t{60}, good.size() - 40}) {
        EXPECT_EQ(Offset(good.substr(0, cut)), std::nullopt) << "cut at " << cut;
    }
    // Index 5 with two types would point past the type table.
    std::string badIndex = Tzif('\0', cet, {5}, "");
    EXPECT_EQ(Offset(badIndex), std::nullopt);
    std::string huge = good;
    // The transition count is the fourth count, at 20 + 3 * 4 = 32. Changing its top byte turns 2
    // into 0x7F000002, so the reader must compare sizes before it reads or allocates.
    huge[32] = '\x7F';  // a transition count far beyond the file
    EXPECT_EQ(Offset(huge), std::nullopt);
    EXPECT_EQ(Offset("TZjf" + good.substr(4)), std::nullopt);
}

TEST(DeviceFacts, ParsesMeminfo) {
    auto m =
        host::ParseMeminfo("MemTotal:       16314412 kB\nMemFree:  100 kB\nMemAvailable:    8000000 kB\n");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->total, 16314412LL * 1024);
    EXPECT_EQ(m->available, 8000000LL * 1024);
    auto old = host::ParseMeminfo("MemTotal: 2048 kB\nMemFree: 1024 kB\n");  // kernels before MemAvailable
    EXPECT_EQ(old->available, 1024 * 1024);
    EXPECT_FALSE(host::ParseMeminfo("MemFree: 1 kB\n"));
    // The total is required, and a number beyond 64 bits is refused instead of wrapping round.
    EXPECT_FALSE(host::ParseMeminfo("MemTotal: 99999999999999999999 kB\n"));
}

TEST(LinuxDevice, AnswersFromTheSystemFiles) {
    TempFolder dir;
    std::filesystem::create_directories(dir / "zoneinfo/Asia");
    std::filesystem::create_directories(dir / "zoneinfo/Europe");
    TempFolder::Write(dir / "zoneinfo/Asia/Tokyo", Tzif('2', {{32400, false}}, {0}, "JST-9"));
    TempFolder::Write(dir / "zoneinfo/Europe/Paris",
                      Tzif('2', {{3600, false}, {7200, true}}, {0, 1}, "CET-1CEST,M3.5.0,M10.5.0/3"));
    // A real file just outside the zone folder: if "../passwd" were followed, it would be found.
    TempFolder::Write(dir / "passwd", "root:x:0:0");
    TempFolder::Write(dir / "timezone", "Europe/Paris\n");
    TempFolder::Write(dir / "meminfo", "MemTotal: 1000 kB\nMemAvailable: 600 kB\n");
    TempFolder::Write(dir / "product", "  Test Board 3\n");
    // The link names another zone than the timezone file does, so the answer tells which source
    // was used.
    std::filesystem::create_symlink(dir / "zoneinfo/Asia/Tokyo", dir / "localtime");

    std::map<std::string, std::string> env;
    host::LinuxDeviceSources src;
    src.zoneinfo = dir / "zoneinfo";
    src.etcTimezone = dir / "timezone";
    src.etcLocaltime = dir / "localtime";
    src.meminfo = dir / "meminfo";
    src.productName = dir / "product";
    // Looks into `env` anew on each call, so assigning the map changes what the same device
    // answers. Unset and empty stay distinct here, leaving it to the device to treat an empty
    // value as unset.
    src.env = [&](const char* name) -> std::optional<std::string> {
        auto it = env.find(name);
        return it == env.end() ? std::nullopt : std::optional<std::string>(it->second);
    };
    auto device = host::CreateLinuxDeviceInfo(src);

    EXPECT_EQ(device->ModelName(), "Test Board 3");
    EXPECT_EQ(device->TotalMemory(), 1000 * 1024);
    EXPECT_EQ(device->FreeMemory(), 600 * 1024);

    // LC_ALL goes before LC_MESSAGES, which goes before LANG, and an empty variable is passed
    // over. "C" in LC_ALL does count as set: it gives en_US and does not fall through to fr_CA.
    env = {{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", ""}};
    EXPECT_EQ(device->LocaleLanguage() + "_" + device->LocaleCountry(), "de_DE");
    env = {{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "fr_CA"}};
    EXPECT_EQ(device->LocaleLanguage() + "_" + device->LocaleCountry(), "fr_CA");
    env = {{"LANG", "de_DE"}, {"LC_MESSAGES", "fr_CA"}, {"LC_ALL", "C"}};
    EXPECT_EQ(device->LocaleLanguage() + "_" + device->LocaleCountry(), "en_US");

    struct Case {
        std::optional<std::string> tz;  // empty: unset
        const char* id;
    };
    // TZ is asked first, with a leading colon or a full path into the zone folder accepted. A
    // value that names no zone there passes the question on to the timezone file.
    const Case zones[] = {
        {":Asia/Tokyo", "Asia/Tokyo"},  {dir.Path().string() + "/zoneinfo/Asia/Tokyo", "Asia/Tokyo"},
        {"JST-9", "Europe/Paris"},      // a rule, not a zone: the next source answers
        {"../passwd", "Europe/Paris"},  // never outside the zone folder
        {std::nullopt, "Europe/Paris"},
    };
    for (const auto& z : zones) {
        env.clear();
        if (z.tz) env["TZ"] = *z.tz;
        EXPECT_EQ(device->TimeZoneId(), z.id) << z.tz.value_or("(unset)");
    }
    std::filesystem::remove(dir / "timezone");
    env.clear();
    EXPECT_EQ(device->TimeZoneId(), "Asia/Tokyo");  // from the /etc/localtime link

    // The device answers in milliseconds, the parsers above in seconds: 32400 becomes 32400000.
    EXPECT_EQ(device->RawUtcOffset("Asia/Tokyo"), 32400000);
    EXPECT_EQ(device->RawUtcOffset("Europe/Paris"), 3600000);
    // Unknown, refused and empty ids, and a name that is a folder, give 0, which a caller cannot
    // tell from a zone at UTC.
    for (const char* bad : {"Mars/Base", "../passwd", "Asia/../../passwd", "/etc/passwd", "", "Asia"}) {
        EXPECT_EQ(device->RawUtcOffset(bad), 0) << bad;
    }
}

TEST(LinuxDevice, ReadsTheInstalledZones) {
    if (!std::filesystem::exists("/usr/share/zoneinfo/Asia/Tokyo")) GTEST_SKIP() << "no zone files installed";
    auto device = host::CreateLinuxDeviceInfo();
    EXPECT_EQ(device->RawUtcOffset("Asia/Tokyo"), 9 * 3600000);
    // Summer time is left out, so the expected offsets hold whatever the day of the run.
    EXPECT_EQ(device->RawUtcOffset("America/New_York"), -5 * 3600000);
    EXPECT_EQ(device->RawUtcOffset("Asia/Kolkata"), 19800000);
    EXPECT_EQ(device->RawUtcOffset("Europe/London"), 0);
    EXPECT_GT(device->TotalMemory(), 0);
    EXPECT_FALSE(device->ModelName().empty());
}

TEST(Device, FixedAnswersForTests) {
    host::SetDevice(host::CreateFixedDeviceInfo());
    EXPECT_EQ(host::Device().TimeZoneId(), "Asia/Tokyo");
    EXPECT_EQ(host::Device().RawUtcOffset("Asia/Tokyo"), 32400000);
    // The device is shared by the whole process, so the fixed one must not stay behind for the
    // tests that follow.
    host::SetDevice(nullptr);
}

}  // namespace
}  // namespace hosttest
