// The game's plug-in, the web box and the banner views, on a device that has their classes
// (recorded) and on this platform, which has none.

#include <gtest/gtest.h>

#include "core/Config.h"
#include "core/JavaPlugin.h"
#include "services/AdMobPlugin.h"
#include "services/AdMobView.h"
#include "services/AppPlugin.h"
#include "services/InterstitialAd.h"
#include "services/WebBoxPlugin.h"
#include "RecordingDevice.h"

namespace servicetest {
namespace {

using tfw::AdMobPlugin;
using tfw::AdMobView;
using tfw::String;
using tfw::native::AppPlugin;
using tfw::native::WebBox;
using tfw::native::WebBoxPlugin;
using Strings = std::vector<std::string>;

class DevicePluginsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Reset();
        tfw::Config::ENGINE_EDITOR = false;  // on the device
    }
    void TearDown() override { Reset(); }
    static void Reset() {
        tfw::Config::ResetDefaults();
        AppPlugin::ResetForTest();
        WebBoxPlugin::ResetForTest();
        AdMobPlugin::ResetForTest();
        tfw::JavaPlugin::SetDeviceSideAvailable(true);
    }
};

TEST_F(DevicePluginsTest, AppPluginOnTheDeviceAndWithoutItsClasses) {
    {
        RecordingDevice device({AppPlugin::kConfigClass, AppPlugin::kUtilityClass});
        device.answers["showPurchaseLog"] = int32_t{7};
        AppPlugin::Init(1, true);
        EXPECT_EQ(AppPlugin::ShowPurchaseLog("Log", 3, "a\nb", false), 7);  // exactly the device's answer
        AppPlugin::LaunchMailer("Hi", "body");
        AppPlugin::Finish();
        EXPECT_EQ(device.calls, (Strings{"plugin.Config.init(1,true)",
                                         "plugin.Utility.showPurchaseLog(\"Log\",3,\"a\nb\",false)",
                                         "plugin.Utility.launchMailer(\"Hi\",\"body\")", "plugin.Config.finish()"}));
        device.failing.insert("finish");
        EXPECT_THROW(AppPlugin::Finish(), std::runtime_error);  // a device failure reaches the caller
    }
    // This platform: no classes, so start-up's Init and the rest do nothing.
    AppPlugin::ResetForTest();
    RecordingDevice none({});
    AppPlugin::Init(0, false);
    EXPECT_EQ(AppPlugin::ShowPurchaseLog("Log", 1, "x", true), 0);
    AppPlugin::Finish();
    EXPECT_TRUE(none.calls.empty());
}

TEST_F(DevicePluginsTest, WebBoxCreatesPlacesAndFails) {
    RecordingDevice device({WebBoxPlugin::kWebBoxClass});
    device.answers["visible"] = true;
    std::unique_ptr<WebBox> box = WebBox::Create();
    ASSERT_NE(box, nullptr);
    // View at (10, 20), ratio 150 %, origin (4, 0): (2 + 4) * 1.5 = 9, 5 * 1.5 = 7.5 -> 7.
    box->SetRect(10, 20, 150.0f, 4, 0, 2, 5, 101, 33);
    box->LoadUrl("http://example.invalid/");
    EXPECT_TRUE(box->Visible());
    box->SetVisible(false);
    box->Dispose();
    EXPECT_EQ(device.calls, (Strings{"plugin.WebBox.create()", "plugin.WebBox.setViewRect(19,27,151,49)",
                                     "plugin.WebBox.loadUrl(\"http://example.invalid/\")", "plugin.WebBox.visible()",
                                     "plugin.WebBox.setVisible(false)", "plugin.WebBox.dispose()"}));
    // A failing "create" raises rather than answering false.
    device.failing.insert("create");
    EXPECT_THROW(WebBox::Create(), std::runtime_error);
}

TEST_F(DevicePluginsTest, WebBoxRectangleRounding) {
    struct Case {
        float ratio;
        int32_t origin, value;
        int32_t screen;
    } const cases[] = {
        {100.0f, 0, 240, 240},  // unscaled
        {150.0f, 0, 5, 7},      // 7.5 truncated
        {33.4f, 0, 3, 1},       // 1.002 + 0.01
        {50.0f, 3, 1, 2},       // the origin moves before scaling
        {250.0f, -2, 1, -2},    // -2.5 + 0.01 truncates toward zero
    };
    for (const Case& c : cases) {
        const WebBox::Rect r = WebBox::ToScreen(100, 0, c.ratio, c.origin, 0, c.value, 0, c.value, 0);
        EXPECT_EQ(r.x, 100 + c.screen) << c.ratio << " " << c.value;
    }
    EXPECT_EQ(WebBox::ToScreen(0, 0, 150.0f, 9, 9, 0, 0, 5, 3), (WebBox::Rect{13, 13, 7, 4}));

    RecordingDevice none({});
    EXPECT_EQ(WebBox::Create(), nullptr);
    WebBoxPlugin::SetVisible(true);
    EXPECT_FALSE(WebBoxPlugin::Visible());
    EXPECT_TRUE(none.calls.empty());
}

TEST_F(DevicePluginsTest, BannerOnlyWhenAdvertisingIsOn) {
    RecordingDevice device({AdMobPlugin::kAdMobViewClass, AdMobPlugin::kInterstitialClass});
    device.answers["createZandelADView"] = int64_t{77};

    // The shipped setting: nothing is bound and no view is made.
    AdMobPlugin::Init();
    EXPECT_FALSE(AdMobPlugin::HasAdMobViewClass());
    EXPECT_EQ(AdMobPlugin::CreateAdMobView(2, "unit"), 0);
    EXPECT_EQ(AdMobPlugin::AdSize(), 2);
    EXPECT_TRUE(device.calls.empty());

    tfw::Config::ADMOB_ENABLE = true;
    tfw::Config::FULLSCREEN = true;
    AdMobPlugin::Init();
    EXPECT_TRUE(AdMobPlugin::HasInterstitialClass());
    const int64_t handle = AdMobPlugin::CreateAdMobView(0, "unit");
    ASSERT_EQ(handle, 77);
    {
        AdMobView view(handle);
        EXPECT_EQ(AdMobView::Handle(), 77);
        view.Dispose();
        view.Dispose();  // asks the device again, releases nothing
        EXPECT_EQ(AdMobView::Handle(), 0);
    }
    EXPECT_EQ(device.calls, (Strings{"tovra.android.plugin.ad.AdMobView.createZandelADView(0,\"unit\",true)",
                                     "tovra.android.plugin.ad.AdMobView.removeAdMobView()", "release(77)",
                                     "tovra.android.plugin.ad.AdMobView.removeAdMobView()"}));
}

TEST_F(DevicePluginsTest, UnitIdByLanguage) {
    struct Case {
        const char* ids;
        bool japanese;
        const char* id;
    } const cases[] = {
        {"ca-app-pub-1/2", true, "ca-app-pub-1/2"},          // no "@": the id itself
        {"@ja  J1 @en E1", true, "J1"},
        {"@ja  J1 @en E1", false, "E1"},
        {"@en\tE1@ja J1", false, "E1"},                      // ends at "@"
        {"@jaX @ja J2", true, "J2"},                         // "@jaX" has no space after the tag
        {"@ja J1", false, ""},                               // no English id
        {"@en ", false, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AdMobPlugin::UnitIdFor(String::FromUtf8(c.ids), c.japanese), String(c.id)) << c.ids;
}

TEST_F(DevicePluginsTest, LoadingIndicatorDotsAndBox) {
    // 240 x 400 screen at 200 %: the centre in scaled coordinates is (60, 100).
    const auto at = [](int64_t ms) { return tfw::InterstitialAd::LoadingLayout(ms, 50, 10, 240, 400, 200.0f); };
    EXPECT_EQ(at(0).dots, 0);
    EXPECT_EQ(at(1250).dots, 2);
    EXPECT_EQ(at(1600).dots, 0);
    EXPECT_EQ(at(799).dots, 3);
    const tfw::InterstitialAd::Layout l = at(1250);
    EXPECT_FLOAT_EQ(l.x, 35);   // 60 - 50 / 2
    EXPECT_FLOAT_EQ(l.y, 95);   // 100 - 10 / 2
    EXPECT_FLOAT_EQ(l.boxX, 23);
    EXPECT_FLOAT_EQ(l.boxY, 93);
    EXPECT_FLOAT_EQ(l.boxW, 74);
    EXPECT_FLOAT_EQ(l.boxH, 14);
    for (int64_t ms : {0, 200, 400, 600})  // the box keeps its size while the dots change
        EXPECT_FLOAT_EQ(at(ms).boxW, l.boxW);
    EXPECT_FLOAT_EQ(tfw::InterstitialAd::LoadingLayout(0, 51, 11, 240, 400, 200.0f).x, 35);  // integer halves
    EXPECT_FALSE(tfw::InterstitialAd::ShowLoading());
    tfw::InterstitialAd::DrawLoading(nullptr);  // not shown: nothing drawn, nothing asked
}

}  // namespace
}  // namespace servicetest
