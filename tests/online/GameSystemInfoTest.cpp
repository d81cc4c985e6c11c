/*
 * Checks the device report that GameSystemInfo writes to the log, and the folders, platform, frame
 * rate and language it reads from the host. Fixed system facts and a fixed device are installed
 * around each test, so the report can be compared as exact text. The report goes through the Debug
 * log to LogCapture and to a log file in the rig's folder, and the device id must be redacted in
 * both.
 */
#include "online/GameSystemInfo.h"

#include <gtest/gtest.h>

#include "OnlineFixture.h"
#include "host/DeviceInfo.h"
#include "host/SystemFacts.h"
#include "net/GSNetManager.h"

namespace onlinetest {
namespace {

using online::GameSystemInfo;
using online::SystemLanguage;

class GameSystemInfoTest : public OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        host::SetSystemFacts(host::FixedSystemFacts());
        host::SetDevice(host::CreateFixedDeviceInfo());
    }
    void TearDown() override {
        // The fixed facts and device are set for the whole process, so they are withdrawn here or
        // later tests would read them.
        host::SetSystemFacts(std::nullopt);
        host::SetDevice(nullptr);
        OnlineTest::TearDown();
    }
    // A member of the fixture, so it outlives the rigs that the tests build on it.
    TempFolder folder;
};

TEST_F(GameSystemInfoTest, TheDeviceReportHasItsFactsInOrderAndTheIdRedacted) {
    Rig rig(folder.Path());
    host::SceneObject& global = rig.Scene().CreateObject("GlobalScripts");
    // The id line takes its redacted form only with this component in place. The next test shows
    // the line without it.
    online::Globals::Instance().MGSNetManager = &global.AddComponent<online::GSNetManager>();
    // Starts after the scene is built, so that the lines compared by index below begin with the
    // report.
    LogCapture log;
    GameSystemInfo::CollectSystemInfo();
    // The leading space belongs to the log's format, which puts a space before each argument. A
    // full line thus has two spaces after its tag, as in "[Log]  Device name: arcade-device".
    const std::vector<std::string> expected = {
        " Device name: arcade-device",
        " Device model: arcade-host",
        " Device type: Desktop",
        " Device unique identifier: <redacted>",
        " Graphics device id: 0",
        " Graphics device name: arcade software rasteriser",
        " Graphics device vendor: arcade host",
        " Graphics device vendor id: 0",
        " Graphics device version: RGBA8 depth stencil 1.0",
        " Graphics memory (MB): 0",
        " Graphics pixel fill rate: -1",
        " Graphics shader level: 0",
        " Simultaneous render targets: 1",
        " Accelerometer: False",
        " Gyroscope: False",
        " Image effects: False",
        " Location service: False",
        " Render texture ARGB32: True",
        " Render texture ARGB1555: False",
        " Render textures: True",
        " Shadows: False",
        " Vertex programs: False",
        " Vibration: False",
        " Operating system: Linux 6.0 (Debian GNU/Linux 12)",
        " Processor count: 4",
        " Processor type: Test CPU",
        " System memory (MB): 4096",
    };
    // Stops here on a wrong count, as the loop would otherwise index past the captured lines.
    ASSERT_EQ(log.lines.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(log.lines[i], "[1735689600123] [Log] " + expected[i]);

    // The id stays out of every later line too, as the login's challenge line would carry it.
    online::Debug::LogWarning("challenge for", "0123456789abcdef0123456789abcdef");
    // Just the id is replaced, and the words around it stay readable.
    EXPECT_EQ(log.lines.back(), "[1735689600123] [Warning]  challenge for <redacted>");
    // The search text is half of the 32-digit id, so an id that was only partly masked would be
    // found too.
    for (const auto& line : log.lines)
        EXPECT_EQ(line.find("0123456789abcdef"), std::string::npos) << line;
    // The file is a separate output of the log, so it is searched as well as the captured lines.
    EXPECT_EQ(TempFolder::Read(folder.Path() / "phone_log.txt").find("0123456789abcdef"), std::string::npos);
}

// The report still runs without a network manager, and gives the reason in place of the id.
TEST_F(GameSystemInfoTest, WithoutTheConnectionComponentTheIdLineSaysSo) {
    LogCapture log;
    GameSystemInfo::CollectSystemInfo();
    EXPECT_EQ(log.With("Device unique identifier: none (no connection component)").size(), 1u);
}

TEST_F(GameSystemInfoTest, FoldersPlatformAndLanguage) {
    // With no rig running, the folders read as empty and the frame rate as 0, and nothing throws.
    EXPECT_EQ(GameSystemInfo::PersistentDataPath(), "");
    EXPECT_EQ(GameSystemInfo::CacheDataPath(), "");
    EXPECT_EQ(GameSystemInfo::TargetFrameRate(), 0);
    {
        // The inner scope ends the rig, so the checks after it show which values do not depend on
        // a running host.
        Rig rig(folder.Path());
        EXPECT_EQ(GameSystemInfo::PersistentDataPath(), tfw::String::FromUtf8(folder.Path().string()));
        EXPECT_EQ(GameSystemInfo::CacheDataPath(), tfw::String::FromUtf8((folder.Path() / "cache").string()));
        GameSystemInfo::SetTargetFrameRate(30);
        EXPECT_EQ(GameSystemInfo::TargetFrameRate(), 30);
    }
    EXPECT_EQ(GameSystemInfo::DataPath(), "/opt/arcade");
    EXPECT_FALSE(GameSystemInfo::StreamingAssetsPath().IsNullOrEmpty());
    // The fixed host counts as none of these platforms. A single true among them fails the whole
    // check.
    EXPECT_FALSE(GameSystemInfo::IsAndroindPlatform() || GameSystemInfo::IsIPhonePlatform() ||
                 GameSystemInfo::IsWindowsPlatform() || GameSystemInfo::IsWindowsWebPlatform() ||
                 GameSystemInfo::IsOSPlatform() || GameSystemInfo::IsOSWebPlatform());
    EXPECT_TRUE(GameSystemInfo::RunInBackground());
    EXPECT_EQ(GameSystemInfo::DeviceName(), "arcade-device");
    EXPECT_EQ(GameSystemInfo::DeviceCpuModel(), "arcade-host");
    EXPECT_EQ(GameSystemInfo::DeciveLanguage(), SystemLanguage::Japanese);
    // For "zh" the region picks the script, and without a region the result is plain Chinese. A
    // code that is not known gives Unknown and no error.
    EXPECT_EQ(GameSystemInfo::LanguageOf("zh", "TW"), SystemLanguage::ChineseTraditional);
    EXPECT_EQ(GameSystemInfo::LanguageOf("zh", "CN"), SystemLanguage::ChineseSimplified);
    EXPECT_EQ(GameSystemInfo::LanguageOf("zh", ""), SystemLanguage::Chinese);
    EXPECT_EQ(GameSystemInfo::LanguageOf("xx", ""), SystemLanguage::Unknown);
}

}  // namespace
}  // namespace onlinetest
