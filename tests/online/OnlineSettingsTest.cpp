// The online settings: online.set's lines and the environment's overrides, the values handed to
// their users, the secrets kept out of the log, and a start without settings that tries nothing.

#include "online/OnlineSettings.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "cloud/LocalSdk.h"
#include "cloud/QZReceiver.h"
#include "net/GSNetManager.h"

namespace onlinetest {
namespace {

using online::GameDefines;
using online::OnlineSettings;

// Thirty-two hex digits, which parse to 16 bytes.
constexpr const char* kKeyA = "00112233445566778899aabbccddeeff";
// Differs from the first key, so a mix-up between two key settings would show, and contains
// letters, so its upper-case spelling is a different text for the redaction check.
constexpr const char* kKeyB = "ffeeddccbbaa99887766554433221100";

// Parses with a map in place of the process's environment, so variables set on the machine can't
// sway a test. A name missing from the map comes back as nullopt, meaning not set. Warnings are
// handed back through the caller's vector.
OnlineSettings::Values Parse(const std::string& text, std::map<std::string, std::string> env,
                             std::vector<std::string>& warnings) {
    return OnlineSettings::Parse(text, [env](const char* name) -> std::optional<std::string> {
        auto it = env.find(name);
        if (it == env.end()) return std::nullopt;
        return it->second;
    }, warnings);
}

TEST(OnlineSettingsParseTest, EveryKeyAndItsFaults) {
    std::vector<std::string> warnings;
    // The text mixes what an edited file may hold: a byte order mark, a comment, blank lines, both
    // kinds of line ending, spaces around key and value, and a last line without an ending. The
    // "#" right after \xBF matters to the compiler too: a hex escape takes in every hex digit that
    // follows, so a letter such as "a" there would become part of it.
    const OnlineSettings::Values v = Parse(std::string("\xEF\xBB\xBF# a comment\r\n\r\n") +
                                               " login_host = 127.0.0.1 \r\nlogin_port=4100\naccount=player\n"
                                               "device_id=dev-1234\nserver_decryption_key=" + kKeyA +
                                               "\nserver_encryption_key=" + kKeyB + "\nsand_hash_key=sand\n"
                                               "bind_hash_key=bind\nsettings_key=" + kKeyA + "\nsettings_iv=" +
                                               kKeyB + "\nbucket_endpoint=http://127.0.0.1:4101\nno_language_from=False",
                                           {}, warnings);
    // The streamed front() is evaluated only when the expectation fails, that is, when there is a
    // warning to show.
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    EXPECT_EQ(v.loginHost, "127.0.0.1");
    EXPECT_EQ(v.loginPort, 4100);
    EXPECT_EQ(v.account, "player");
    EXPECT_EQ(v.deviceId, "dev-1234");
    // An assertion rather than an expectation, because the next line indexes into the key.
    ASSERT_EQ(v.serverDecryptionKey.size(), 16u);
    EXPECT_EQ(v.serverDecryptionKey[1], 0x11);
    EXPECT_EQ(v.serverEncryptionKey[0], 0xff);
    EXPECT_EQ(v.sandHashKey, "sand");
    EXPECT_EQ(v.bindHashKey, "bind");
    EXPECT_EQ(v.settingsKey, v.serverDecryptionKey);
    EXPECT_EQ(v.settingsIv, v.serverEncryptionKey);
    EXPECT_EQ(v.bucketEndpoint, "http://127.0.0.1:4101/") << "an endpoint always ends in a slash";
    // Compared with an optional holding false, since testing the optional itself would only tell
    // whether a value is present.
    EXPECT_EQ(v.noLanguageFrom, std::optional<bool>(false));
    EXPECT_TRUE(v.LoginConfigured());

    // Each fault leaves its key out, names the line, and never echoes the value.
    const struct {
        const char* line;
        const char* warning;
    } faults[] = {
        {"login_port=0", "line 1: a bad value for login_port"},
        {"login_port=65536", "line 1: a bad value for login_port"},
        {"login_host=http://host", "line 1: a bad value for login_host"},
        {"device_id=abc", "line 1: a bad value for device_id"},
        {"server_decryption_key=0011", "line 1: a bad value for server_decryption_key"},
        {"settings_iv=zz112233445566778899aabbccddeeff", "line 1: a bad value for settings_iv"},
        {"bucket_endpoint=ftp://host/", "line 1: a bad value for bucket_endpoint"},
        {"account=two words", "line 1: a bad value for account"},
        {"no_language_from=no", "line 1: a bad value for no_language_from"},
        {"colour=blue", "line 1: unknown key \"colour\""},
        {"just text", "line 1 is not \"key=value\""},
    };
    for (const auto& f : faults) {
        SCOPED_TRACE(f.line);
        // Parse gets the same vector each round, so the last round's warning has to go before the
        // count is checked.
        warnings.clear();
        const OnlineSettings::Values bad = Parse(f.line, {}, warnings);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_EQ(warnings[0], f.warning);
        EXPECT_FALSE(bad.LoginConfigured());
        EXPECT_EQ(bad.loginPort, OnlineSettings::kDefaultPort);
        EXPECT_TRUE(bad.serverDecryptionKey.empty() && bad.settingsIv.empty() && bad.deviceId.empty());
        // Checks that no value was stored; an optional holding false would convert to true and
        // fail here.
        EXPECT_FALSE(bad.noLanguageFrom);
    }
}

TEST(OnlineSettingsParseTest, TheEnvironmentOverridesTheFileForTheRun) {
    std::vector<std::string> warnings;
    // A variable is the key in upper case behind "ARCADE_ONLINE_". It can replace a value from the
    // file, as for the host, or supply one the file lacks, as for the hash key.
    const OnlineSettings::Values v = Parse("login_host=10.0.0.1\nlogin_port=4100\naccount=player\n",
                                           {{"ARCADE_ONLINE_LOGIN_HOST", "127.0.0.1"},
                                            {"ARCADE_ONLINE_LOGIN_PORT", "bad"},
                                            {"ARCADE_ONLINE_SAND_HASH_KEY", "from-env"}},
                                           warnings);
    EXPECT_EQ(v.loginHost, "127.0.0.1");
    EXPECT_EQ(v.loginPort, 4100) << "a bad override keeps the file's value";
    EXPECT_EQ(v.sandHashKey, "from-env");
    // The warning names the variable, since there is no line to point to, and leaves out the
    // rejected value.
    EXPECT_EQ(warnings, std::vector<std::string>{"ARCADE_ONLINE_LOGIN_PORT holds a bad value"});
    // Nothing at all: nothing is set and online play stays off.
    warnings.clear();
    const OnlineSettings::Values none = Parse("", {}, warnings);
    EXPECT_TRUE(warnings.empty());
    EXPECT_FALSE(none.LoginConfigured());
    EXPECT_TRUE(none.loginHost.empty() && none.account.empty() && none.bucketEndpoint.empty());
    EXPECT_FALSE(none.noLanguageFrom) << "the game's own default stands";
}

class OnlineSettingsTest : public ShellTest {
protected:
    std::filesystem::path File() const { return folder.Path() / "online.set"; }
    // Joins the captured lines so that one search covers the whole log.
    std::string AllLog() const {
        std::string all;
        for (const auto& l : log.lines)
            all += l + "\n";
        return all;
    }
    // Declared before the rig, which needs its path. Members are destroyed in reverse, so the
    // engine is gone before the folder is deleted.
    TempFolder folder;
    Rig rig{folder.Path()};
    // Declared last, so it captures what is logged once the engine has been built, and lets go of
    // the log sink before the engine is destroyed.
    LogCapture log;
};

TEST_F(OnlineSettingsTest, TheFilesValuesReachTheirUsersAndItsSecretsNeverALogLine) {
    // The file has to be in place before the global script is created, as the values are expected
    // at their users after that and a single frame.
    WriteFile(File(), std::string("login_host=127.0.0.1\nlogin_port=4100\naccount=player\ndevice_id=dev-secret-42\n") +
                          "server_decryption_key=" + kKeyA + "\nserver_encryption_key=" + kKeyB +
                          "\nsand_hash_key=sand-secret\nbind_hash_key=bind-secret\nsettings_key=" + kKeyA +
                          "\nsettings_iv=" + kKeyB + "\nbucket_endpoint=http://127.0.0.1:4101/\nno_language_from=false\n");
    ::chmod(File().c_str(), 0644);
    host::SceneObject* global = online::Starter::CreateGlobalScript();
    ASSERT_NE(global, nullptr);
    rig.Frames(1);
    EXPECT_EQ(online::ThirdPartyPlatform::LoginAdress, "127.0.0.1");
    EXPECT_EQ(online::ThirdPartyPlatform::Port, 4100);
    EXPECT_EQ(GameDefines::ServerDecryptionKey, OnlineSettings::Current().serverDecryptionKey);
    // The size is checked as well as the equality above, because two keys that were both left
    // empty would compare equal.
    EXPECT_EQ(GameDefines::ServerEncryptionKey.size(), 16u);
    EXPECT_EQ(online::GSNetManager::sandHashKey, "sand-secret");
    EXPECT_EQ(online::GSNetManager::bindHashKey, "bind-secret");
    EXPECT_EQ(online::CryptHelper::Key, OnlineSettings::Current().settingsKey);
    EXPECT_EQ(global->GetComponent<online::GSNetManager>()->M_udid(), "dev-secret-42");
    EXPECT_EQ(online::LocalSdk::Instance().BucketEndpoint(), "http://127.0.0.1:4101/");
    EXPECT_TRUE(online::ThirdPartyPlatform::useSDKLogin) << "an account is set: the SDK's login is in use";
    EXPECT_FALSE(GameDefines::NoLanguageFrom) << "the title shows its language button";
    // A static outlives the test, so the value is put back by hand for the tests that follow.
    GameDefines::NoLanguageFrom = true;
    // The settings file's password line is encrypted with the settings' key: an empty password
    // is one block of Base64.
    std::istringstream configure(TempFolder::Read(folder.Path() / "configure.set"));
    std::string line;
    // Reads five lines and keeps the last, which is the password's.
    for (int i = 0; i < 5; ++i)
        std::getline(configure, line);
    // Base64 turns 16 bytes into 24 characters: six groups of four, the last one padded.
    EXPECT_EQ(line.size(), 24u) << line;

    // A line that would hold a secret shows it redacted, and a file others may read is reported.
    online::Debug::LogWarning(tfw::String("dev-secret-42 sand-secret ") + tfw::String(kKeyA) + " " +
                              tfw::String("FFEEDDCCBBAA99887766554433221100"));
    // Taken after the warning above, so the search covers both the start-up lines and the line
    // that was given secrets on purpose. The second key was logged in upper case only, so
    // redaction has to work whatever the case of the digits.
    const std::string all = AllLog();
    for (const char* secret : {"dev-secret-42", "sand-secret", "bind-secret", kKeyA, kKeyB,
                               "FFEEDDCCBBAA99887766554433221100"})
        EXPECT_EQ(all.find(secret), std::string::npos) << secret;
    // The file was given mode 0644 above, which lets others read it; the report is expected once.
    EXPECT_EQ(log.With("can be read by other users").size(), 1u);
}

TEST_F(OnlineSettingsTest, WithoutSettingsNothingIsTriedAndNothingIsLoggedAsAnError) {
    host::SceneObject* global = online::Starter::CreateGlobalScript();
    ASSERT_NE(global, nullptr);
    // No settings file is written in this test, so the start runs on the defaults alone.
    rig.Frames(3);
    EXPECT_FALSE(online::ThirdPartyPlatform::useSDKLogin);
    EXPECT_EQ(online::LocalSdk::Instance().WaitingMessages(), 0u);
    // A login result all the same (a script's SDK message): no connection is tried.
    auto* receiver = global->GetComponent<online::QZReceiver>();
    receiver->AndroidLogin("{\"state_code\":\"300\",\"data\":{\"validateInfo\":\"s\"}}");
    // Thirty frames are half a second on the rig's clock, time for a delayed connection attempt to
    // show itself.
    for (int i = 0; i < 30; ++i)
        rig.Frames(1);
    EXPECT_FALSE(global->GetComponent<online::GSNetManager>()->IsValidate()) << "no socket";
    EXPECT_TRUE(log.With("[Error]").empty()) << log.With("[Error]").front();
    // One line in all, so the notice isn't repeated from frame to frame.
    EXPECT_EQ(log.With("no login server is set").size(), 1u);
    // Read returns an empty string for a missing file too, so this holds whether the log file was
    // never made or has nothing in it.
    EXPECT_EQ(TempFolder::Read(folder.Path() / "phone_log.txt"), "");
}

TEST_F(OnlineSettingsTest, TheSdksCallsAreBoundedWhileTheBackKeyIsHeld) {
    online::Starter::CreateGlobalScript();
    // Only the press is fed and no release follows, so the key stays down for all the frames
    // below.
    rig.feed.Next({Event(host::HostEventType::KeyDown, false, host::key::Escape)});
    for (int i = 0; i < 200; ++i)
        rig.Frames(1);
    const auto& calls = online::TalkingDataGA::Calls();
    // The list has to be exactly full: 200 frames of a held key reach the cap, and the calls
    // beyond it must not make the list grow.
    EXPECT_EQ(calls.size(), online::LocalSdk::kMaxCalls);
    // With the list full, nothing but the held key's calls may be left in it.
    for (const auto& c : calls)
        EXPECT_EQ(c.method, "_OnBackButton");
}

}  // namespace
}  // namespace onlinetest
