#include "core/JCalendar.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

#include "core/Clock.h"
#include "core/Exception.h"
#include "core/JDate.h"
#include "core/JTimeZone.h"
#include "core/JavaPlugin.h"
#include "host/DeviceInfo.h"

using tfw::JavaPlugin;
using tfw::JCalendar;
using tfw::JDate;
using tfw::JTimeZone;

namespace {

constexpr int64_t kHour = 3600000;

// Counts the zone questions; fails them all when asked to.
class ZoneDevice final : public host::IDeviceInfo {
  public:
    std::string ModelName() const override { return "zone"; }
    std::string LocaleLanguage() const override { return "en"; }
    std::string LocaleCountry() const override { return "US"; }
    std::string TimeZoneId() const override {
        ++zoneQueries;
        if (fail) throw std::runtime_error("no zone");
        return "Europe/Paris";
    }
    int32_t RawUtcOffset(const std::string&) const override {
        ++offsetQueries;
        return 3600000;
    }
    int64_t FreeMemory() const override { return 0; }
    int64_t TotalMemory() const override { return 0; }
    mutable std::atomic<int> zoneQueries{0}, offsetQueries{0};
    bool fail = false;
};

class JCalendarTest : public ::testing::Test {
  protected:
    void SetUp() override {
        JavaPlugin::ResetForTest();
        JavaPlugin::SetDeviceSideAvailable(false);  // "Asia/Tokyo", +9:00
    }
    void TearDown() override {
        JavaPlugin::SetDeviceSideAvailable(true);
        JavaPlugin::ResetForTest();
        host::SetDevice(nullptr);
        tfw::Clock::UseReal();
    }
    static JCalendar At(int64_t millis, const char* zone = nullptr) {
        JCalendar calendar;
        if (zone) calendar.SetTimeZone(JTimeZone(zone));
        calendar.SetTimeInMillis(millis);
        return calendar;
    }
};

}  // namespace

TEST_F(JCalendarTest, DateMillisAndEquality) {
    EXPECT_EQ(JDate(0).GetTime(), 0);
    EXPECT_EQ(JDate(-1).GetTime(), -1);
    JDate a(86400000 + 5), b(86400000 + 5), otherDay(2 * 86400000 + 5);
    EXPECT_TRUE(a.Equals(&b));
    EXPECT_FALSE(a.Equals(&otherDay));
    EXPECT_FALSE(a.Equals(nullptr));
    JCalendar calendar;
    EXPECT_FALSE(a.Equals(&calendar));
    // The whole range reads back exactly, including its ends.
    for (int64_t millis : {-62135596800000LL, 253402300799999LL, 4102444800123LL, -1234567LL}) {
        JDate d(millis);
        EXPECT_EQ(d.GetTime(), millis);
    }
    EXPECT_THROW(JDate(253402300800000LL), tfw::ArgumentOutOfRangeException);
    EXPECT_THROW(JDate(-62135596800001LL), tfw::ArgumentOutOfRangeException);
    EXPECT_THROW(JDate(INT64_MIN), tfw::ArgumentOutOfRangeException);
    JDate kept(42);
    EXPECT_THROW(kept.SetTime(INT64_MAX), tfw::ArgumentOutOfRangeException);
    EXPECT_EQ(kept.GetTime(), 42);
}

TEST_F(JCalendarTest, CurrentTimeComesFromTheClockWithoutItsSubMillisecondPart) {
    using namespace std::chrono;
    tfw::Clock::SetFixed(
        system_clock::time_point(duration_cast<system_clock::duration>(microseconds(1234567890))));
    EXPECT_EQ(JDate().GetTime(), 1234567);
    EXPECT_EQ(JCalendar::GetInstance()->GetTimeInMillis(), 1234567);
}

TEST_F(JCalendarTest, FieldsInTheZonesStandardTime) {
    struct Case {
        const char* what;
        int64_t millis;
        const char* zone;  // null: the default zone, +9:00
        int32_t year, month, day, dayOfYear, weekday, ampm, hour12, hour, minute, second, milli;
    };
    const Case cases[] = {
        {"epoch in Tokyo", 0, nullptr, 1970, 0, 1, 1, 5, 0, 9, 9, 0, 0, 0},
        {"12:30 local", 3 * kHour + 30 * 60000, nullptr, 1970, 0, 1, 1, 5, 1, 0, 12, 30, 0, 0},
        {"23:59 local", 14 * kHour + 59 * 60000 + 59999, nullptr, 1970, 0, 1, 1, 5, 1, 11, 23, 59, 59, 999},
        {"before 1970", -1, "UTC", 1969, 11, 31, 365, 4, 1, 11, 23, 59, 59, 999},
        {"leap day 2016", 1456704000000, "UTC", 2016, 1, 29, 60, 2, 0, 0, 0, 0, 0, 0},
        {"last day of a leap year", 1483185600000, "UTC", 2016, 11, 31, 366, 7, 1, 0, 12, 0, 0, 0},
        // New York keeps summer time; the field still shows standard time (EST, 11 not 12).
        {"summer in New York", 1435766400000, "America/New_York", 2015, 6, 1, 182, 4, 0, 11, 11, 0, 0, 0},
        {"west of UTC across midnight", 0, "Etc/GMT+12", 1969, 11, 31, 365, 4, 1, 0, 12, 0, 0, 0},
        {"half-hour zone", 0, "America/Caracas", 1969, 11, 31, 365, 4, 1, 7, 19, 30, 0, 0},
        {"year 1", -62135596800000, "UTC", 1, 0, 1, 1, 2, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        JCalendar cal = At(c.millis, c.zone);
        const std::pair<int32_t, int32_t> fields[] = {
            {1, c.year},    {2, c.month}, {5, c.day},     {6, c.dayOfYear}, {7, c.weekday}, {9, c.ampm},
            {10, c.hour12}, {11, c.hour}, {12, c.minute}, {13, c.second},   {14, c.milli}};
        for (auto [field, value] : fields)
            EXPECT_EQ(cal.Get(field), value) << "field " << field;
    }
}

TEST_F(JCalendarTest, UnsupportedFieldsThrowAndChangeNothing) {
    JCalendar cal = At(1000);
    for (int32_t field : {0, 3, 4, 8, 15, -1})
        EXPECT_THROW(cal.Get(field), tfw::NotSupportedException) << field;
    EXPECT_EQ(cal.GetTimeInMillis(), 1000);
}

TEST_F(JCalendarTest, HeldDateIsSharedAndEqualityIgnoresTheZone) {
    auto date = std::make_shared<JDate>(7);
    JCalendar cal;
    cal.SetTime(date);
    cal.SetTimeInMillis(99);
    EXPECT_EQ(date->GetTime(), 99);
    JCalendar utc = At(99, "UTC");
    EXPECT_TRUE(cal.Equals(&utc));
    EXPECT_FALSE(cal.Equals(date.get()));
    EXPECT_FALSE(cal.Equals(nullptr));
    utc.SetTimeInMillis(100);
    EXPECT_FALSE(cal.Equals(&utc));
}

TEST_F(JCalendarTest, ZoneOffsetsKeepTheirSignInEveryPart) {
    const tfw::TimeZoneInfo caracas = JTimeZone("America/Caracas").GetTimeZoneInfo();
    EXPECT_EQ(caracas.baseUtcOffset, -16200000);
    EXPECT_EQ(caracas.Hours(), -4);
    EXPECT_EQ(caracas.Minutes(), -30);
    const tfw::TimeZoneInfo kathmandu = JTimeZone("Asia/Kathmandu").GetTimeZoneInfo();
    EXPECT_EQ(kathmandu.Hours(), 5);
    EXPECT_EQ(kathmandu.Minutes(), 45);
    EXPECT_EQ(kathmandu.Days(), 0);
    EXPECT_EQ(JTimeZone::GetDefault().GetID(), "Asia/Tokyo");
    EXPECT_EQ(JTimeZone::GetDefault().GetTimeZoneInfo().id, "Asia/Tokyo");
}

TEST_F(JCalendarTest, EveryCalendarAsksTheDeviceAgainAndItsErrorsPass) {
    JavaPlugin::SetDeviceSideAvailable(true);
    JavaPlugin::Init();
    auto owned = std::make_unique<ZoneDevice>();
    ZoneDevice* device = owned.get();
    host::SetDevice(std::move(owned));
    JCalendar first = At(0);
    JCalendar second = At(0);
    EXPECT_EQ(device->zoneQueries, 2);
    EXPECT_EQ(device->offsetQueries, 2);
    EXPECT_EQ(first.Get(11), 1);  // Paris, +1:00
    EXPECT_EQ(first.GetTimeZone().GetID(), "Europe/Paris");
    device->fail = true;
    EXPECT_THROW(JCalendar(), std::runtime_error);
    EXPECT_THROW(JTimeZone::GetDefault(), std::runtime_error);
}
