/*
 * Checks the HelpUtil helpers, mostly with tables of inputs and exact results: duration, date and
 * money texts, time stamps, vector parsing, segment crossing, picking, renderer switching and the
 * static device call. Words stands in for the data table and is reached through Globals, so the
 * texts are built from short, known patterns. The clock is fixed, which makes time differences
 * repeatable. Scene tests build their objects in the rig and feed it input frame by frame, and a
 * recording bridge shows the order of the device calls.
 */
#include "online/HelpUtil.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <vector>

#include "OnlineFixture.h"
#include "core/Config.h"
#include "core/Exception.h"
#include "core/JavaPlugin.h"
#include "online/AwayClock.h"
#include "online/Starter.h"
#include "online/config/DataTableManager.h"
#include "online/resources/EngineAssets.h"
#include "services/DeviceClasses.h"

namespace onlinetest {
namespace {

using online::DateTime;
using online::HelpUtil;

// Words of a small table: the duration patterns and the money unit.
class Words : public online::DataTableManager {
public:
    // An unknown id gives an empty string and no error, so a text that lacks its word comes out
    // shorter or empty.
    tfw::String GetWordText(int32_t id) override {
        static const std::map<int32_t, const char*> kWords = {
            {HelpUtil::kMoneyUnitWord, "W"},
            {HelpUtil::kDaysPatternWord, "{0}d{1}h{2}m{3}s"},
            {HelpUtil::kHoursPatternWord, "{0}h{1}m{2}s"},
            {HelpUtil::kMinutesPatternWord, "{0}m{1}s"},
            {HelpUtil::kSecondsPatternWord, "{0}s"},
            {HelpUtil::kClockPatternWord, "{0}:{1}:{2}"},
        };
        auto at = kWords.find(id);
        return at == kWords.end() ? tfw::String::Empty() : tfw::String(at->second);
    }
};

class HelpUtilTest : public OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        host::SceneObject& global = rig.Scene().CreateObject("GlobalScripts");
        // HelpUtil finds the words through this pointer. The component lives in the rig's scene,
        // so the pointer is good only as long as rig is.
        online::Globals::Instance().MDataTableManager = &global.AddComponent<Words>();
    }
    Rig rig;
};

// The worded form starts at the largest unit that is not zero: 3725 s is 1 h, 2 m and 5 s left
// over, hence "1h2m5s". The two clock forms have no days, so 90061 s reads 25:01:01 and not one
// day and an hour. They differ in the hours, which are padded to two digits in the first and not
// in the second.
TEST_F(HelpUtilTest, DurationTexts) {
    struct Case {
        int32_t seconds;
        const char* chinese;
        const char* clock;
        const char* intl;
    };
    // In the -5 row the seconds part is below ten, so it gets a zero in front like other short
    // parts, giving "0-5".
    const Case cases[] = {
        {0, "0", "00:00:00", "0:00:00"},
        {-5, "", "", "0:00:0-5"},  // the clock pattern takes the negative parts as they come
        {59, "59s", "00:00:59", "0:00:59"},
        {60, "1m0s", "00:01:00", "0:01:00"},
        {3600, "1h0m0s", "01:00:00", "1:00:00"},
        {3725, "1h2m5s", "01:02:05", "1:02:05"},
        {86400, "1d0h0m0s", "24:00:00", "24:00:00"},
        {90061, "1d1h1m1s", "25:01:01", "25:01:01"},
        {360000, "4d4h0m0s", "100:00:00", "100:00:00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HelpUtil::GetTimeFormatChinese(c.seconds), c.chinese) << c.seconds;
        EXPECT_EQ(HelpUtil::GetTimeFormat(c.seconds), c.clock) << c.seconds;
        EXPECT_EQ(HelpUtil::GetIntlTimeFormat(c.seconds), c.intl) << c.seconds;
    }
    // The mail form drops the year and the seconds without rounding: 09:07:30 reads 09:07.
    EXPECT_EQ(HelpUtil::GetTimeFormatMail(DateTime::FromParts(2024, 3, 5, 9, 7, 30)), "03/05 09:07");
    EXPECT_EQ(HelpUtil::GetTimeFormatMail(DateTime::FromParts(2024, 12, 25, 23, 59)), "12/25 23:59");
}

// Long amounts are divided by 10000 and get the unit word. The number of decimals falls as the
// value grows: 123456 gives 12.3456 and so "12.35W", 1234567 gives "123.5W" and 12345678 gives
// "1235W".
TEST_F(HelpUtilTest, MoneyTexts) {
    struct Case {
        int32_t amount;
        const char* text;
    };
    // The limits differ by sign: 99999 is still written out in full, while -12345 is already
    // shortened.
    const Case cases[] = {
        {0, "0"},
        {99999, "99999"},
        {-9999, "-9999"},
        {123456, "12.35W"},
        {-12345, "-1.23W"},
        {1234567, "123.5W"},
        {12345678, "1235W"},
        {2147483647, "214748W"},
        {-2147483647 - 1, "-214748W"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HelpUtil::GetMoneyFormattedText(c.amount), c.text) << c.amount;
}

TEST_F(HelpUtilTest, MissingWordsReadEmpty) {
    online::Globals::Instance().MDataTableManager = nullptr;
    // The whole duration text comes from the pattern, so without it nothing is left. The money
    // text below loses only its unit.
    EXPECT_EQ(HelpUtil::GetTimeFormatChinese(59), "");
    EXPECT_EQ(HelpUtil::GetMoneyFormattedText(123456), "12.35");
}

TEST_F(HelpUtilTest, TimeStampsAndLocalTimes) {
    // Instants chosen so that their local time, in whatever zone the device has, is round.
    const int64_t zone = DateTime::LocalOffsetTicks() / DateTime::TicksPerMillisecond;
    // The helpers add the zone to show local time, so taking it off first makes newYear read as
    // midnight on any device.
    const int64_t newYear = 1735689600000;  // 2025-01-01 00:00:00 UTC
    EXPECT_EQ(HelpUtil::CurrTimeStamp(), kNowMillis);
    // 3723000 ms is 1 h, 2 min and 3 s.
    EXPECT_EQ(HelpUtil::JsTime2CSharp(newYear - zone + 3723000), "2025-01-01 01:02:03");
    // 59999 ms is just short of a minute, and the text must not round it up to 00:01.
    EXPECT_EQ(HelpUtil::JsTime2CSharpWithoutSeconds(newYear - zone + 59999), "2025-01-01 00:00");
    // 2000 is a century year that does have a leap day, as it divides by 400.
    EXPECT_EQ(HelpUtil::JsTime2CSharp(951782400000 - zone), "2000-02-29 00:00:00");
    // This helper takes seconds in 32 bits where the ones above take milliseconds. Negative values
    // lead to dates before 1970.
    EXPECT_EQ(HelpUtil::TimeStampFormat(static_cast<int32_t>(-zone / 1000)), "1970-01-01 00:00:00");
    EXPECT_EQ(HelpUtil::TimeStampFormat(static_cast<int32_t>(-zone / 1000) - 1), "1969-12-31 23:59:59");
    // The first instant a date-time can hold, in local time. One millisecond earlier has no date
    // and throws.
    const int64_t yearOne = -62135596800000 - zone;
    EXPECT_EQ(HelpUtil::JsTime2CSharp(yearOne), "0001-01-01 00:00:00");
    EXPECT_THROW(HelpUtil::JsTime2CSharp(yearOne - 1), tfw::ArgumentOutOfRangeException);
    // Scaling this to ticks would not fit in 64 bits. It must end in the range error and not wrap
    // round to some valid date.
    EXPECT_THROW(HelpUtil::JsTime2CSharp(std::numeric_limits<int64_t>::max()),
                 tfw::ArgumentOutOfRangeException);
    // Now is local time, hence the added offset. The 1230000 ticks are the 123 ms of the fixed
    // clock, at 10000 ticks per millisecond.
    EXPECT_EQ(DateTime::FromParts(2025, 1, 1).Ticks + DateTime::LocalOffsetTicks() + 1230000,
              DateTime::Now().Ticks);
    EXPECT_THROW(DateTime::FromParts(2023, 2, 29), tfw::ArgumentOutOfRangeException);
}

// The span is now minus the given time in milliseconds, so a time in the future gives a negative
// one. It passes through a float and is then cut to the range of int32_t.
TEST_F(HelpUtilTest, TimeSpansGoThroughAFloatAndSaturate) {
    const int64_t now = DateTime::Now().Ticks;
    auto ago = [now](int64_t millis) { return DateTime{now - millis * DateTime::TicksPerMillisecond}; };
    EXPECT_EQ(HelpUtil::GetTimeSpan(ago(1500)), 1500);
    EXPECT_EQ(HelpUtil::GetTimeSpan(ago(-1500)), -1500);
    EXPECT_EQ(HelpUtil::GetTimeSpan(DateTime{now - 9999}), 0);      // under a millisecond
    // A float holds 24 significant bits, so 16777217 becomes 16777216.
    EXPECT_EQ(HelpUtil::GetTimeSpan(ago((1 << 24) + 1)), 1 << 24);  // a float's precision
    // This is the largest float below 2^31, so it is the greatest span that comes through before
    // the limit takes over.
    EXPECT_EQ(HelpUtil::GetTimeSpan(ago(2147483520)), 2147483520);
    // 25 days are 2160000000 ms, more than an int32_t holds, so the result stops at its maximum.
    EXPECT_EQ(HelpUtil::GetTimeSpan(ago(25LL * 86400000)), 2147483647);
    EXPECT_EQ(HelpUtil::GetTimeSpan(DateTime{}), 2147483647);  // the zero date-time
    EXPECT_EQ(HelpUtil::GetTimeSpan(DateTime{DateTime::MaxTicks}), -2147483647 - 1);
}

TEST_F(HelpUtilTest, TheAwaySpanIsZeroUntilTheApplicationHasBeenAway) {
    online::AwayClock away;
    // Mark tells whether the application has been away yet. Until then the span is 0, not the time
    // since some zero date.
    EXPECT_FALSE(away.Mark());
    EXPECT_EQ(away.SpanSinceAway(), 0);
    away.MarkAway();
    tfw::Clock::SetFixedMillis(kNowMillis + 4000);
    EXPECT_EQ(away.SpanSinceAway(), 4000);
    tfw::Clock::SetFixedMillis(kNowMillis - 4000);  // the clock went back
    // The negative difference is cut to 0, while GetTimeSpan would return it as it is.
    EXPECT_EQ(away.SpanSinceAway(), 0);
}

// Each byte takes three characters: two upper-case digits and a space. A line break follows the
// sixteenth byte, so 16 bytes make 16 * 3 + 1 = 49 characters, and the last byte starts at 45.
TEST_F(HelpUtilTest, HexDumpAndCallStack) {
    std::vector<uint8_t> bytes;
    EXPECT_EQ(HelpUtil::ParseHexString(bytes), "");
    bytes = {0x00, 0xAB, 0x7f};
    EXPECT_EQ(HelpUtil::ParseHexString(bytes), "00 AB 7F ");
    bytes.assign(16, 0x11);
    std::string sixteen = HelpUtil::ParseHexString(bytes).ToUtf8();
    EXPECT_EQ(sixteen.size(), 49u);
    EXPECT_EQ(sixteen.substr(45), "11 \n");
    bytes.push_back(0xff);
    // The break comes right after the sixteenth byte and not before the next one, so the
    // seventeenth just follows it.
    EXPECT_EQ(HelpUtil::ParseHexString(bytes).ToUtf8(), sixteen + "FF ");

    std::string stack = HelpUtil::GetCallStack().ToUtf8();
    ASSERT_FALSE(stack.empty());
    EXPECT_EQ(stack.back(), '\n');
    // The frames depend on the platform, so only the layout is checked: the first line is not
    // indented, and later ones are by two spaces.
    EXPECT_NE(stack.substr(0, 2), "  ");
    size_t second = stack.find('\n') + 1;
    // A stack of one line has no second line to check.
    if (second < stack.size()) {
        EXPECT_EQ(stack.substr(second, 2), "  ");
    }
}

TEST_F(HelpUtilTest, SplitVectors) {
    EXPECT_EQ(HelpUtil::GetSplitVector3("1,2.5,-3"), (tfw::Vector3{1, 2.5f, -3}));
    // A part that is not a number becomes the lowest float and raises no error.
    EXPECT_EQ(HelpUtil::GetSplitVector3("1,x,3"), (tfw::Vector3{1, std::numeric_limits<float>::lowest(), 3}));
    // A wrong number of parts does raise one. An empty and a null string are treated the same way.
    for (const tfw::String& text :
         {tfw::String("1,2"), tfw::String("1,2,3,4"), tfw::String(""), tfw::String()}) {
        // Written out in place of EXPECT_THROW because the message is checked too.
        try {
            HelpUtil::GetSplitVector3(text);
            ADD_FAILURE() << "no error for " << text;
        } catch (const tfw::Exception& e) {
            EXPECT_EQ(e.Message(), "1111");
        }
    }
}

// With one end inside and the other beyond a side, the crossing is found from the slope. From (5,
// 5) to (6, 20), y reaches 10 after 5/15 of the way, so x is 5 + 5/15 = 80/15. From (5, 5) to (20,
// 8) the slope is 0.2, so y is 6 at x = 10.
TEST_F(HelpUtilTest, WhereASegmentLeavesARectangle) {
    const tfw::graphics::Rect rect{0, 0, 10, 10};
    struct Case {
        tfw::Vector3 a, b;
        bool crosses;
        tfw::Vector3 cross;
    };
    const Case cases[] = {
        {{5, 5, 0}, {5, 20, 0}, true, {5, 10, 0}},  // vertical, down
        {{5, 5, 0}, {5, -3, 0}, true, {5, 0, 0}},   // vertical, up
        {{5, 5, 0}, {20, 5, 0}, true, {10, 5, 0}},  // horizontal
        {{5, 5, 0}, {-4, 5, 0}, true, {0, 5, 0}},
        {{5, 5, 0}, {20, 20, 0}, true, {10, 10, 0}},  // the slope of the diagonal: the side
        {{5, 5, 0}, {6, 20, 0}, true, {80.0f / 15, 10, 0}},
        {{5, 5, 0}, {4, -10, 0}, true, {70.0f / 15, 0, 0}},
        {{5, 5, 0}, {6, -10, 0}, true, {80.0f / 15, 0, 0}},
        {{5, 5, 0}, {20, 8, 0}, true, {10, 6, 0}},
        {{20, 8, 0}, {5, 5, 0}, true, {0, 4, 0}},    // from outside in: the same formulas
        {{5, 5, 0}, {10, 5, 0}, true, {0, 5, 0}},    // on the right edge: outside, not beyond it
        {{1, 1, 0}, {9, 9, 0}, false, {0, 0, 0}},    // both inside
        {{-1, 5, 0}, {11, 5, 0}, false, {0, 0, 0}},  // both outside
    };
    for (const Case& c : cases) {
        // Starts at a value that no case expects, which shows that the result is written even when
        // the answer is false: it is then zero.
        tfw::Vector3 cross{7, 7, 7};
        EXPECT_EQ(HelpUtil::Intersect(rect, c.a, c.b, cross), c.crosses);
        EXPECT_NEAR(cross.x, c.cross.x, 1e-4) << c.b.x << "," << c.b.y;
        EXPECT_NEAR(cross.y, c.cross.y, 1e-4) << c.b.x << "," << c.b.y;
        EXPECT_EQ(cross.z, 0);
    }
    // At values near 1 the tolerance lies between 0.00009 and 0.0002.
    EXPECT_TRUE(HelpUtil::FloatEquals(1.0f, 1.00009f));
    EXPECT_FALSE(HelpUtil::FloatEquals(1.0f, 1.0002f));
    EXPECT_EQ(HelpUtil::CalcPortOilOutput(100, 16), 30);
    EXPECT_EQ(HelpUtil::CalcPortOilOutput(0, 0), 10);
    EXPECT_EQ(HelpUtil::CalcPortOilOutput(-4, 1), 0);
}

TEST_F(HelpUtilTest, SceneNamesAndTheFirstTouch) {
    // AddChild returns the new child, so the chain goes down one level at a time and c is the
    // label.
    host::SceneObject& c = rig.Scene().CreateObject("UI_ROOT").AddChild("Panel").AddChild("Label");
    EXPECT_EQ(HelpUtil::GetObjectFullName(c), "UI_ROOT/Panel/Label");

    EXPECT_FALSE(HelpUtil::GetButtonState(true));
    EXPECT_EQ(HelpUtil::GetButtonPosition(), tfw::Vector3{});
    host::HostEvent down = Event(host::HostEventType::PointerDown);
    down.x = 12;
    down.y = 20;
    // The event is queued for the next frame, so HelpUtil sees it only after Frames has run.
    rig.feed.Next({down});
    rig.Frames(1);
    EXPECT_TRUE(HelpUtil::GetButtonState(true));
    // The argument picks the question: true asks for a press, false for a release. The same press
    // thus gives opposite answers.
    EXPECT_FALSE(HelpUtil::GetButtonState(false));
    EXPECT_EQ(HelpUtil::GetButtonPosition().x, 12);
    host::HostEvent up = down;
    up.type = host::HostEventType::PointerUp;
    rig.feed.Next({up});
    rig.Frames(1);
    EXPECT_TRUE(HelpUtil::GetButtonState(false));
}

TEST_F(HelpUtilTest, ThePickRayOfTheInterfaceCameraHitsTheNearestRendererBoxAheadOfIt) {
    // A 64 x 64 screen; the camera's view is 10 x 10 world units around it, looking along +z.
    EXPECT_EQ(HelpUtil::GetPickObject(32, 32), nullptr) << "no camera";
    // The pick camera is looked up by its place in the scene and needs the camera component too.
    // Until both are there, the answer is null.
    host::SceneObject& holder = rig.Scene().CreateObject("UI_ROOT").AddChild("Camera");
    holder.SetLocalPosition({0, 0, -10});
    EXPECT_EQ(HelpUtil::GetPickObject(32, 32), nullptr) << "an object without a camera";
    holder.AddComponent<online::SceneCamera>();
    // Returns the object it was given, so that a caller can go on to change the renderer it just
    // added.
    auto box = [&](host::SceneObject& o, host::Vector3f lo, host::Vector3f hi) -> host::SceneObject& {
        auto& r = o.AddComponent<online::Renderer>();
        r.boundsMin = lo;
        r.boundsMax = hi;
        return o;
    };
    box(rig.Scene().CreateObject("near"), {-1, -1, 0}, {1, 1, 1});
    host::SceneObject& far = rig.Scene().CreateObject("far");
    // It has the same box as twin, at the same distance from the camera. The one added first wins
    // the tie.
    box(far.AddChild("wall"), {-3, -3, 5}, {3, 3, 6}).GetComponent<online::Renderer>()->enabled = false;
    box(rig.Scene().CreateObject("twin"), {-3, -3, 5}, {3, 3, 6});
    // The camera stands at z = -10 and looks towards +z, so this box is out of reach until the
    // camera is turned.
    box(rig.Scene().CreateObject("behind"), {-5, -5, -30}, {5, 5, -20});
    box(rig.Scene().CreateObject("around"), {3.5f, -5, -11}, {5, 5, -9});  // holds the ray's start
    // The fog begins at z = -5, ahead of the box called near at z = 0. If particle renderers
    // counted, it would be the first hit at the centre.
    auto& fog = rig.Scene().CreateObject("fog").AddComponent<online::ParticleRenderer>();
    fog.boundsMin = {-5, -5, -5};
    fog.boundsMax = {5, 5, 5};
    struct Case {
        float x, y;
        const char* hit;  // null: none
    };
    // One pixel is 10/64 of a world unit, measured from the centre at 32. Pixel 44 lies at 12 *
    // 10/64 = 1.875, past the box called near, which ends at 1, and within wall, which ends at 3.
    const Case cases[] = {
        {32, 32, "near"},   // the centre: the nearer of the stacked boxes
        {44, 40, "wall"},   // beside it (1.9, 1.25): the switched-off box counts; its twin ties later
        {0, 0, nullptr},    // the corner (-5, -5) passes every box
        {32, 62, nullptr},  // above the boxes (0, 4.7)
        {60, 32, nullptr},  // inside the box around the ray's start (4.4, 0): not hit
    };
    for (const Case& c : cases) {
        host::SceneObject* hit = HelpUtil::GetPickObject(c.x, c.y);
        // Null is compared as the word "none", so a miss and a hit go through one check, and a
        // failure prints the names.
        EXPECT_EQ(hit ? hit->Name() : std::string("none"), c.hit ? c.hit : "none") << c.x << "," << c.y;
    }
    // Turned round (180 degrees about y) it looks along -z and finds the box behind.
    holder.SetLocalRotation({0, 1, 0, 0});
    host::SceneObject* hit = HelpUtil::GetPickObject(32, 32);
    EXPECT_EQ(hit ? hit->Name() : "none", "behind");
}

TEST_F(HelpUtilTest, RenderersAreSwitchedThroughTheWholeTreeButParticleRenderers) {
    host::SceneObject& root = rig.Scene().CreateObject("root");
    auto& top = root.AddComponent<online::Renderer>();
    host::SceneObject& a = root.AddChild("a");
    auto& mid = a.AddComponent<online::Renderer>();
    auto& sparks = a.AddChild("sparks").AddComponent<online::ParticleRenderer>();
    auto& deep = root.AddChild("b").AddChild("b1").AddComponent<online::Renderer>();
    HelpUtil::SetRenderEnable(root, false);
    EXPECT_FALSE(top.enabled);
    EXPECT_FALSE(mid.enabled);
    EXPECT_FALSE(deep.enabled);
    // Switching passes over particle renderers even though it goes through the object above them.
    EXPECT_TRUE(sparks.enabled);
    // The call works downwards from the object it is given, so the parent and the other branch
    // stay off.
    HelpUtil::SetRenderEnable(a, true);
    EXPECT_TRUE(mid.enabled);
    EXPECT_FALSE(top.enabled);
    EXPECT_FALSE(deep.enabled);
}

// A device whose classes are told: it records binds, calls and releases, and fails where told.
class Device : public tfw::DeviceClasses::Bridge {
public:
    using Value = tfw::DeviceClasses::Value;
    // The object installs itself as the bridge for its lifetime, and the destructor takes it out
    // again so that no pointer to it is left.
    Device() { tfw::DeviceClasses::SetBridge(this); }
    ~Device() override { tfw::DeviceClasses::SetBridge(nullptr); }
    bool HasClass(const std::string& name) override { return name == "tovra.android.plugin.Utility"; }
    // Zero means that the class was not found. The 7 is just a handle that can be recognised in
    // the release line.
    int64_t BindClass(const std::string& name) override {
        calls.push_back("bind " + name);
        return HasClass(name) ? 7 : 0;
    }
    Value CallStatic(const std::string& cls, const std::string& method,
                     const std::vector<Value>& args) override {
        calls.push_back("call " + cls + "." + method + " with " + std::to_string(args.size()));
        // Thrown after the call was recorded, so a failed call still shows in the list.
        if (fail) throw tfw::IOException("the device refused");
        return {};
    }
    void Release(int64_t handle) override { calls.push_back("release " + std::to_string(handle)); }
    std::vector<std::string> calls;
    bool fail = false;
};

TEST_F(HelpUtilTest, TheStaticDeviceCallRunsOnTheDeviceOnlyAndAlwaysLetsTheClassGo) {
    using Calls = std::vector<std::string>;
    const tfw::String cls = "tovra.android.plugin.Utility";
    const std::vector<tfw::DeviceClasses::Value> args = {int32_t{1}, tfw::String("a")};
    Device device;
    LogCapture log;
    HelpUtil::AndroidNativeCallStatic(cls, "vibrator", args);
    EXPECT_TRUE(device.calls.empty()) << "the editor calls nothing";

    // The call needs both settings: not being in the editor, and a device side that is there.
    tfw::Config::ENGINE_EDITOR = false;
    tfw::JavaPlugin::SetDeviceSideAvailable(true);
    HelpUtil::AndroidNativeCallStatic(cls, "vibrator", args);
    EXPECT_EQ(device.calls, (Calls{"bind tovra.android.plugin.Utility",
                                   "call tovra.android.plugin.Utility.vibrator with 2", "release 7"}));
    EXPECT_EQ(log.With("tovra.android.plugin.Utility Method [vibrator] called").size(), 1u);

    device.calls.clear();
    device.fail = true;
    // The class is let go even when the call throws, and the device's own exception reaches the
    // caller unchanged.
    EXPECT_THROW(HelpUtil::AndroidNativeCallStatic(cls, "vibrator", {}), tfw::IOException);
    EXPECT_EQ(device.calls, (Calls{"bind tovra.android.plugin.Utility",
                                   "call tovra.android.plugin.Utility.vibrator with 0", "release 7"}));
    EXPECT_EQ(log.With("Method [vibrator] called").size(), 1u) << "a failed call is not logged";

    device.calls.clear();
    EXPECT_THROW(HelpUtil::AndroidNativeCallStatic("no.such.Class", "x", {}), tfw::KeyNotFoundException);
    // The bind gave no handle, so there is nothing to call and nothing to release.
    EXPECT_EQ(device.calls, Calls{"bind no.such.Class"});
    // The settings hold for the whole process, so the editor flag changed above is put back for
    // the tests that follow.
    tfw::Config::ResetDefaults();
}

}  // namespace
}  // namespace onlinetest
