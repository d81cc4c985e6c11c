/*
 * Exercises the static TovraPlugin bridge with the device side switched on and off, with and
 * without a host::Engine, then the DisplayMetrics figures. The plugin, JavaPlugin, Config and
 * Clock keep their state in statics, so the fixture puts them back around each of its tests. Tests
 * that need a screen area or saved files build an engine first, whose settings give the size and
 * the data root. DisplayMetrics is checked outside the fixture and resets itself by hand.
 */
#include "services/TovraPlugin.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "app/IApplication.h"
#include "core/Clock.h"
#include "core/Config.h"
#include "core/DisplayMetrics.h"
#include "core/JavaPlugin.h"
#include "host/Engine.h"
#include "host/HostLog.h"
#include "services/FepPanel.h"

namespace {

using tfw::String;
using tfw::TovraPlugin;

class TovraPluginTest : public ::testing::Test {
protected:
    void SetUp() override {
        TovraPlugin::ResetForTest();
        // OnDevice() answers false while the editor flag is set, so a flag left on would turn the
        // device cases around.
        tfw::Config::ENGINE_EDITOR = false;
    }
    void TearDown() override {
        TovraPlugin::ResetForTest();
        // gtest runs TearDown after a failed assertion too, so a device side switched off or a
        // fixed clock does not leak into the next test.
        tfw::JavaPlugin::SetDeviceSideAvailable(true);
        tfw::JavaPlugin::ResetForTest();
        tfw::Config::ResetDefaults();
        tfw::Clock::UseReal();
    }
    // The caller owns the engine and must hold the pointer for as long as the plugin is to find a
    // screen or a data root.
    static std::unique_ptr<host::Engine> MakeEngine(int32_t w, int32_t h, std::filesystem::path data = {}) {
        host::EngineSettings s;
        s.width = w;
        s.height = h;
        s.dataRoot = std::move(data);
        return std::make_unique<host::Engine>(std::move(s));
    }
};

TEST_F(TovraPluginTest, AnswersWhereTheDeviceHasNone) {
    for (bool device : {false, true}) {
        tfw::JavaPlugin::SetDeviceSideAvailable(device);
        // Resetting after the switch keeps the second pass from being answered with values left by
        // the first.
        TovraPlugin::ResetForTest();
        EXPECT_EQ(TovraPlugin::OnDevice(), device);
        EXPECT_FALSE(TovraPlugin::IsTablet());
        EXPECT_EQ(TovraPlugin::GetSystemBarHeight(), 0);
        EXPECT_EQ(TovraPlugin::GetStatusBarHeight(), 0);
        EXPECT_EQ(TovraPlugin::GetStatusBarPosition(), 0);
        EXPECT_EQ(TovraPlugin::GetNotificationFilter(), 0);
        EXPECT_EQ(TovraPlugin::GetRelease(), "5.0");
        EXPECT_EQ(TovraPlugin::GetBatteryInfo(), (std::vector<int32_t>{0, 0}));
        EXPECT_FALSE(TovraPlugin::SetClockTime(1, 0));
        EXPECT_TRUE(TovraPlugin::GetPreference("k").IsNull());
        EXPECT_TRUE(TovraPlugin::GetGCMRegistrationId().IsNull());
        EXPECT_TRUE(TovraPlugin::GetPreferenceKeys().empty());
        EXPECT_TRUE(TovraPlugin::GetNotificationData().empty());
        EXPECT_TRUE(TovraPlugin::SupportsDepth24());
        EXPECT_TRUE(TovraPlugin::GetInstallReferrer(nullptr).IsNull());
        EXPECT_EQ(TovraPlugin::GetPackageName(), "");
        // Read first, so that the plugin's time may fall in the same millisecond but not before
        // it.
        int64_t before = tfw::Clock::NowMillis();
        EXPECT_GE(TovraPlugin::GetClockTime(), before);
    }
    // The shipped platform type stays what it is: it names file extensions, not the device.
    EXPECT_EQ(tfw::Config::APPLI_TYPE, 2);
}

TEST_F(TovraPluginTest, OnlyTheAndroidBuildOutsideTheEditorIsOnTheDevice) {
    tfw::JavaPlugin::SetDeviceSideAvailable(true);
    // The text is set once for all the cases, so a null answer below can come from the device
    // check alone.
    TovraPlugin::SetInstallReferrerText(String("utm_source=shop&campaign=7"));
    struct Case {
        int32_t appliType;
        bool editor, device;
    };
    for (const Case& c : {Case{2, false, true}, Case{3, false, false}, Case{2, true, false}, Case{0, false, false}}) {
        tfw::Config::APPLI_TYPE = c.appliType;
        tfw::Config::ENGINE_EDITOR = c.editor;
        EXPECT_EQ(TovraPlugin::OnDevice(), c.device) << c.appliType << " " << c.editor;
        // Off the device the install referrer is never read.
        EXPECT_EQ(TovraPlugin::GetInstallReferrer(String("campaign")).IsNull(), !c.device) << c.appliType;
    }
}

TEST_F(TovraPluginTest, VersionAndReleaseNumbers) {
    // The three numbers become digits side by side, 7, 2, 1 to 721, and the b3 suffix does not
    // count. Text that starts with no number gives 0.
    EXPECT_EQ(TovraPlugin::ParseEngineVersion("7.2.1b3"), 721);
    EXPECT_EQ(TovraPlugin::ParseEngineVersion("5.4.0"), 540);
    EXPECT_EQ(TovraPlugin::ParseEngineVersion("x1"), 0);
    EXPECT_GE(TovraPlugin::GetEngineVersion(), 540);
    // Characters other than digits and dots drop out, so in "5.1.1_r3" the 3 joins the last 1 and
    // gives "5.1.13". Where nothing is left the answer is "7.0".
    const std::pair<const char*, const char*> releases[] = {
        {"4.4.2", "4.4.2"}, {"9", "9"}, {"", "7.0"}, {"5.1.1_r3", "5.1.13"}, {"beta", "7.0"}};
    for (const auto& [release, number] : releases)
        EXPECT_EQ(TovraPlugin::ReleaseNumberOf(release), number) << release;
}

TEST_F(TovraPluginTest, ReferrerValues) {
    EXPECT_EQ(TovraPlugin::FindReferrerValue("a=1&b=2", "b"), "2");
    EXPECT_TRUE(TovraPlugin::FindReferrerValue("a=1", "b").IsNull());
    EXPECT_EQ(TovraPlugin::FindReferrerValue("a=1&b=2", nullptr), "a=1&b=2");
    // Spaces around a key are ignored when it is matched, while those around a value are kept, as
    // the next check shows.
    EXPECT_EQ(TovraPlugin::FindReferrerValue("a=1& b =2", "b"), "2");
    EXPECT_EQ(TovraPlugin::FindReferrerValue("a= 1 &b=2", "a"), " 1 ");
}

TEST_F(TovraPluginTest, TheScaleRatioIsCachedWhileRequestAndAreaStay) {
    auto engine = MakeEngine(720, 1280);
    // The ratio is a percentage of the tighter side: 720 / 240 = 3 and 1280 / 240 = 5.33, so 300.
    EXPECT_FLOAT_EQ(TovraPlugin::GetScaleRatio(240, 240), 300);
    EXPECT_FLOAT_EQ(TovraPlugin::GetScaleRatio(240, 240), 300);

    // While an input panel is open the ratio follows the request without touching the cache.
    struct OpenPanel : tfw::panel::FepPanel {
        OpenPanel() { current_ = this; }
        ~OpenPanel() override { current_ = nullptr; }
        void ComponentAction(tfw::panel::Component*, int32_t, int32_t) override {}
    };
    {
        EXPECT_EQ(TovraPlugin::GetWidth(), 720);
        OpenPanel panel;
        // Twice the request gives twice the cached ratio, 300 * 480 / 240 = 600. Fitting 480 into
        // a width of 720 would give 150.
        EXPECT_FLOAT_EQ(TovraPlugin::GetScaleRatio(480, 480), 600);
        EXPECT_EQ(TovraPlugin::GetWidth(), 720);
    }
    EXPECT_FLOAT_EQ(TovraPlugin::GetScaleRatio(240, 240), 300);

    // The screen turns: the cached area swaps, and the ratio is worked out again.
    host::ApplicationComponent idle;
    engine->Attach(idle);
    engine->SetResolution(1280, 720, false);
    ASSERT_TRUE(engine->RunFrame());
    EXPECT_EQ(TovraPlugin::GetAppWidth(), 720);  // cached
    TovraPlugin::UpdateAppSize();
    EXPECT_EQ(TovraPlugin::GetAppWidth(), 1280);
    EXPECT_EQ(TovraPlugin::GetAppHeight(), 720);
    // The shorter side is 720 either way round, so the new area gives 300 again.
    EXPECT_FLOAT_EQ(TovraPlugin::GetScaleRatio(240, 240), 300);
    TovraPlugin::ResetResolution();
    TovraPlugin::UpdateAppSize();  // nothing read yet: nothing to swap
    // A swap here would have turned the width back to 720; 1280 shows that the size was read
    // afresh from the engine.
    EXPECT_EQ(TovraPlugin::GetAppWidth(), 1280);
}

TEST_F(TovraPluginTest, SavedFilesAreStampedAndKeptInsideTheirFolder) {
    namespace fs = std::filesystem;
    // The process id keeps test runs at the same time apart, and the removal clears what an
    // earlier run with the same id left.
    fs::path root = fs::temp_directory_path() / ("tovra-plugin-" + std::to_string(::getpid()));
    fs::remove_all(root);
    auto engine = MakeEngine(240, 280, root);
    // 2024-03-05 06:07:08 in Tokyo, the zone the off-device bridge answers.
    tfw::JavaPlugin::SetDeviceSideAvailable(false);
    tfw::JavaPlugin::Init();
    // The instant is 21:07:08 UTC on 4 March, so the stamp reaches the 5th through the nine hours
    // of the zone.
    tfw::Clock::SetFixedMillis(1709586428000);
    EXPECT_EQ(TovraPlugin::StampedName("shot_{date}.png"), "shot_20240305-060708.png");
    // A name without a dot or a {date} mark is taken as the extension, and the stamp becomes the
    // name.
    EXPECT_EQ(TovraPlugin::StampedName("png"), "20240305-060708.png");

    String saved;
    EXPECT_FALSE(TovraPlugin::SaveToSd("shot.png", {1, 2}, saved));  // off the device: nothing
    EXPECT_TRUE(saved.IsNull());
    tfw::JavaPlugin::SetDeviceSideAvailable(true);
    tfw::JavaPlugin::Init();
    EXPECT_TRUE(TovraPlugin::SaveToSd("shot_{date}.png", {1, 2, 3}, saved));
    // The day depends on the machine's zone, 4 or 5 March, so the prefix stops before its last
    // digit.
    EXPECT_TRUE(saved.StartsWith(u"shot_2024030")) << saved;  // in the host's own zone
    EXPECT_EQ(fs::file_size(root / "screenshots" / saved.ToUtf8()), 3u);
    EXPECT_FALSE(TovraPlugin::SaveToSd("../escape.png", {1}, saved));
    // From the screenshots folder, "../escape.png" would land right here in the root.
    EXPECT_FALSE(fs::exists(root / "escape.png"));
    EXPECT_FALSE(TovraPlugin::SaveToTmpCaptureDirectory("t.png", {1}, saved));

    // Device preferences live in the host's store.
    TovraPlugin::PutPreference("slot", {0, 255, 7});
    EXPECT_EQ(TovraPlugin::GetPreference("slot"), (tfw::ByteArray{0, 255, 7}));
    EXPECT_EQ(TovraPlugin::GetPreferenceKeys(), std::vector<String>{"slot"});
    TovraPlugin::RemovePreference("slot");
    EXPECT_TRUE(TovraPlugin::GetPreference("slot").IsNull());
    // The engine goes first, so that it cannot write into the folder once that is deleted.
    engine.reset();
    fs::remove_all(root);
}

TEST_F(TovraPluginTest, DialogsAndToastsGoToTheHost) {
    std::vector<std::string> lines;
    host::SetLogSink([&](std::string_view l) { lines.emplace_back(l); });
    // Without an engine nobody can answer: a question says no, a notice OK.
    EXPECT_EQ(TovraPlugin::ShowDialog(3, "q", "sure?", nullptr), 8);
    EXPECT_EQ(TovraPlugin::ShowDialog(0, "n", "done", nullptr), 1);
    TovraPlugin::ShowToast("hello", 0);
    // The sink refers to the local lines, so it must be taken out before they go.
    host::SetLogSink(nullptr);
    EXPECT_EQ(lines, std::vector<std::string>{"toast: hello"});
}

TEST(DisplayMetricsTest, ReleaseNumbersAndScaledSizes) {
    // The first three fields become hundreds, tens and units. A missing or empty field counts as
    // 0, so "4.3" is 430 and "4..2" is 402, and a fourth field is ignored.
    const std::pair<const char*, int32_t> releases[] = {{"4.4.2", 442}, {"4.3", 430},     {"5", 500},
                                                        {"7.0", 700},   {"1.2.3.4", 123}, {"4..2", 402}};
    for (const auto& [release, number] : releases)
        EXPECT_EQ(tfw::DisplayMetrics::ReleaseVersionNumber(release), number) << release;
    // The second argument is a percentage: 1080 * 75 / 100 = 810.
    EXPECT_EQ(tfw::DisplayMetrics::ScalePixels(1080, 75), 810);
    EXPECT_EQ(tfw::DisplayMetrics::ScalePixels(1080, 100), 1080);

    host::EngineSettings s;
    s.width = 320;
    s.height = 480;
    host::Engine engine(std::move(s));
    tfw::DisplayMetrics::Reset();
    tfw::DisplayMetrics metrics;  // the first use reads the values
    EXPECT_FLOAT_EQ(tfw::DisplayMetrics::Density(), 1.6f);
    // The two figures are independent: a density of 1.6 on Android's base of 160 would be 256.
    EXPECT_EQ(tfw::DisplayMetrics::DensityDPI(), 240);
    EXPECT_EQ(tfw::DisplayMetrics::WidthPixels(), 320);
    EXPECT_EQ(tfw::DisplayMetrics::HeightPixels(), 480);
    tfw::DisplayMetrics::SetDensity(2.0f);
    EXPECT_FLOAT_EQ(tfw::DisplayMetrics::Density(), 2.0f);
    // A density set by hand holds until the next update reads the screen again.
    tfw::DisplayMetrics::Update();
    EXPECT_FLOAT_EQ(tfw::DisplayMetrics::Density(), 1.6f);
    tfw::DisplayMetrics::Reset();
}

}  // namespace
