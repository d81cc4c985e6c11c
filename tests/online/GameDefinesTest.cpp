#include "online/GameDefines.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "cloud/CryptHelper.h"
#include "core/Base64.h"
#include "core/Exception.h"
#include "host/Aes128Cbc.h"
#include "host/Sha256.h"

namespace onlinetest {
namespace {

using online::CryptHelper;
using online::GameDefines;

std::vector<uint8_t> Hex(const std::string& hex) {
    std::vector<uint8_t> out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

class GameDefinesTest : public ShellTest {
protected:
    std::filesystem::path File() const { return folder.Path() / "configure.set"; }
    // Every player setting as one line, to compare what a read left.
    static std::string Snapshot() {
        auto b = [](bool v) { return std::string(v ? "T" : "F"); };
        return b(GameDefines::Setting_IsAutoLogin) + b(GameDefines::Setting_IsGuest) + "|" +
               GameDefines::Setting_LoginName.ToUtf8() + "|" + GameDefines::Setting_LoginPass.ToUtf8() + "|" +
               GameDefines::Setting_LGServerID.ToUtf8() + "|" + GameDefines::Setting_GameServerID.ToUtf8() + "|" +
               std::to_string(GameDefines::Setting_ScreenQuality) + b(GameDefines::Setting_Gravity) + "|" +
               std::to_string(GameDefines::Setting_MusicVol) + "|" + std::to_string(GameDefines::Setting_SoundVol) +
               "|" + std::to_string(GameDefines::Setting_Language) + "|" + b(GameDefines::Setting_SkipCopyCameraTrack) +
               b(GameDefines::Setting_ShakeEnable) + b(GameDefines::Setting_ChattingAutoScroll);
    }
    TempFolder folder;
    Rig rig{folder.Path()};
    LogCapture log;
};

TEST_F(GameDefinesTest, TheSettingsFileIsReadLineByLineUntilItsVersionOrItsFirstFault) {
    const std::string defaults = Snapshot();
    EXPECT_EQ(defaults, "TF|||||1F|50|50|0|TTT");
    struct Case {
        const char* name;
        std::string file;
        std::string after;
        bool warning;
    };
    const Case cases[] = {
        {"no file (a first start): nothing to say", "", defaults, false},
        {"version 1 with its 12 lines", "1\nFalse\nTrue\nme\n\nlg\n3\n2\nTrue\n10\n20\n1\n", "FT|me||lg|3|2T|10|20|1|TTT",
         false},
        {"version 4 cut after line 13", "4\nFalse\nTrue\nme\n\nlg\n3\n2\nTrue\n10\n20\n1\nFalse\n",
         "FT|me||lg|3|2T|10|20|1|FTT", true},
        {"version 9 with 20 lines: the first 15 count",
         "9\nFalse\nTrue\nme\n\nlg\n3\n2\nTrue\n10\n20\n1\nFalse\nFalse\nFalse\nx\ny\nz\nw\nv\n",
         "FT|me||lg|3|2T|10|20|1|FFF", false},
        {"booleans in any case with blanks around", "4\nTRUE\n true \nme\n\nlg\n3\n2\ntrue\n10\n20\n1\nfalse\nFALSE\nFalse\n",
         "TT|me||lg|3|2T|10|20|1|FFF", false},
        {"a boolean that does not read stops at its line", "4\nyes\nTrue\nme\n\nlg\n3\n2\nTrue\n10\n20\n1\nTrue\nTrue\nTrue\n",
         defaults, true},
        {"a number that does not read keeps what came before", "3\nFalse\nTrue\nme\n\nlg\n3\nhigh\nTrue\n10\n20\n1\nFalse\nFalse\n",
         "FT|me||lg|3|1F|50|50|0|TTT", true},
        {"a byte-order mark and CR LF line ends", "\xEF\xBB\xBF" "2\r\nFalse\r\nFalse\r\nme\r\n\r\nlg\r\n3\r\n2\r\nFalse\r\n10\r\n20\r\n1\r\nFalse\r\n",
         "FF|me||lg|3|2F|10|20|1|FTT", false},
        {"bare CR line ends", "2\rFalse\rFalse\rme\r\rlg\r3\r2\rFalse\r10\r20\r1\rFalse\r", "FF|me||lg|3|2F|10|20|1|FTT",
         false},
        {"an empty file", "\n", defaults, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameDefines::ResetForTest();
        std::filesystem::remove(File());
        if (!c.file.empty()) WriteFile(File(), c.file);
        log.lines.clear();
        GameDefines::ReadConfigFile();
        EXPECT_EQ(Snapshot(), c.after);
        EXPECT_EQ(log.With("[Warning]  Open config file failed, Exception:").size(), c.warning ? 1u : 0u);
        EXPECT_TRUE(log.With("[Error]").empty());
    }
}

TEST_F(GameDefinesTest, WritingGivesAllFifteenLinesOfVersionFourReadableByTheOwnerOnly) {
    GameDefines::Setting_IsGuest = true;
    GameDefines::Setting_LoginName = "ゲスト";
    GameDefines::Setting_GameServerID = "7";
    GameDefines::Setting_Gravity = true;
    GameDefines::Setting_Language = 2;
    GameDefines::WriteConfigFile();
    EXPECT_EQ(TempFolder::Read(File()), "4\nTrue\nTrue\nゲスト\n\n\n7\n1\nTrue\n50\n50\n2\nTrue\nTrue\nTrue\n");
    struct stat st{};
    ASSERT_EQ(::stat(File().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // Read back, it gives the same settings.
    const std::string written = Snapshot();
    GameDefines::ResetForTest();
    GameDefines::ReadConfigFile();
    EXPECT_EQ(Snapshot(), written);
    EXPECT_TRUE(log.With("config file failed").empty());
}

TEST_F(GameDefinesTest, AFailedWriteLeavesTheLastFileAsItWasAndIsLoggedAsAnError) {
    GameDefines::Setting_MusicVol = 11;
    GameDefines::WriteConfigFile();
    const std::string before = TempFolder::Read(File());
    ASSERT_FALSE(before.empty());

    // Files of more than 400 bytes cannot be written now: the new settings do not fit (the
    // error line of the log file does).
    GameDefines::Setting_MusicVol = 99;
    GameDefines::Setting_LoginName = tfw::String(std::string(500, 'n').c_str());
    struct rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    auto* oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit tiny = old;
    tiny.rlim_cur = 400;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tiny), 0);
    GameDefines::WriteConfigFile();
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(TempFolder::Read(File()), before);
    EXPECT_EQ(log.With("[Error]  Write config file failed, Exception:").size(), 1u);
    EXPECT_EQ(GameDefines::Setting_MusicVol, 99);  // memory keeps its settings
    // No half-written temporary file is left beside it.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        files += entry.path().filename().string().starts_with("configure.set") ? 1 : 0;
    EXPECT_EQ(files, 1);
}

TEST_F(GameDefinesTest, ThePasswordLineIsEncryptedWhenAKeyIsSetAndEmptyOtherwise) {
    // Without a key no password is stored.
    GameDefines::Setting_LoginPass = "secret";
    GameDefines::WriteConfigFile();
    EXPECT_EQ(TempFolder::Read(File()).find("secret"), std::string::npos);
    EXPECT_EQ(TempFolder::Read(File()), "4\nTrue\nFalse\n\n\n\n\n1\nFalse\n50\n50\n0\nTrue\nTrue\nTrue\n");

    UseTestKey();
    GameDefines::WriteConfigFile();
    std::vector<tfw::String> lines;
    {
        std::string text = TempFolder::Read(File());
        size_t at = 0;
        for (size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
            lines.push_back(tfw::String::FromUtf8(text.substr(at, end - at)));
    }
    ASSERT_EQ(lines.size(), 15u);
    EXPECT_EQ(lines[4].Length(), 24);  // "secret" pads to one block
    EXPECT_EQ(CryptHelper::AESDecrypt(lines[4]), "secret");
    GameDefines::Setting_LoginPass = "";
    GameDefines::ReadConfigFile();
    EXPECT_EQ(GameDefines::Setting_LoginPass, "secret");

    // An empty password is one padding block.
    GameDefines::Setting_LoginPass = "";
    GameDefines::WriteConfigFile();
    GameDefines::Setting_LoginPass = "x";
    GameDefines::ReadConfigFile();
    EXPECT_EQ(GameDefines::Setting_LoginPass, "");
    EXPECT_EQ(CryptHelper::AESEncrypt("").Length(), 24);

    // A line that does not decode stops the reading there.
    WriteFile(File(), "4\nFalse\nTrue\nme\nnot base64!\nlg\n3\n2\nTrue\n10\n20\n1\nFalse\nFalse\nFalse\n");
    GameDefines::ReadConfigFile();
    EXPECT_EQ(GameDefines::Setting_LoginName, "me");
    EXPECT_EQ(GameDefines::Setting_LGServerID, "");
    EXPECT_EQ(log.With("Open config file failed").size(), 1u);
    // Without the key a stored password is left as it is, and the other lines are read.
    CryptHelper::Key.clear();
    GameDefines::Setting_LoginPass = "kept";
    GameDefines::ReadConfigFile();
    EXPECT_EQ(GameDefines::Setting_LoginPass, "kept");
    EXPECT_EQ(GameDefines::Setting_LGServerID, "lg");
}

TEST_F(GameDefinesTest, TheCipherMeetsTheStandardVectorsAndRefusesBadInput) {
    // The first block of the standard AES-128-CBC example; the second is the padding block.
    const auto key = Hex("2b7e151628aed2a6abf7158809cf4f3c");
    const auto iv = Hex("000102030405060708090a0b0c0d0e0f");
    const auto plain = Hex("6bc1bee22e409f96e93d7e117393172a");
    const auto cipher = host::Aes128CbcEncrypt(key, iv, plain);
    ASSERT_EQ(cipher.size(), 32u);
    EXPECT_EQ(std::vector<uint8_t>(cipher.begin(), cipher.begin() + 16), Hex("7649abac8119b246cee98e9b12e9197d"));
    EXPECT_EQ(host::Aes128CbcDecrypt(key, iv, cipher), plain);
    EXPECT_EQ(host::Sha256Hex(std::vector<uint8_t>{'a', 'b', 'c'}),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");

    EXPECT_THROW(CryptHelper::AESEncrypt("x"), tfw::InvalidOperationException);  // no key
    UseTestKey();
    EXPECT_THROW(CryptHelper::AESEncrypt(nullptr), tfw::ArgumentNullException);
    EXPECT_THROW(CryptHelper::AESDecrypt("@@@@"), tfw::FormatException);
    EXPECT_THROW(CryptHelper::AESDecrypt(tfw::Base64::Encode(std::vector<uint8_t>(16, 7))), tfw::SystemException);
    EXPECT_THROW(CryptHelper::AESDecrypt(tfw::Base64::Encode(std::vector<uint8_t>(5, 7))), tfw::SystemException);
    EXPECT_EQ(CryptHelper::AESDecrypt(CryptHelper::AESEncrypt("パスワード")), "パスワード");
    CryptHelper::Key.resize(8);
    EXPECT_THROW(CryptHelper::AESEncrypt("x"), tfw::InvalidOperationException);
}

TEST_F(GameDefinesTest, TheLookupsAndAddresses) {
    EXPECT_EQ(GameDefines::GetAdHeight(), 150);
    GameDefines::SetUseMScript(false);
    EXPECT_FALSE(GameDefines::useMScript());
    EXPECT_EQ(GameDefines::ConfigFilePath(), tfw::String::FromUtf8(File().string()));

    using P = GameDefines::RuntimePlatform;
    GameDefines::RESOURCE_URL_BASE = "https://dl.example/";
    GameDefines::LOCAL_URL_BASE = "file:///dev/bundles/";
    const std::pair<P, const char*> platforms[] = {
        {P::Android, "https://dl.example/android/assetbundles/"},
        {P::IPhone, "https://dl.example/iphone/assetbundles/"},
        {P::WindowsWebPlayer, "https://dl.example/web/assetbundles/"},
        {P::WindowsPlayer, "https://dl.example/android/assetbundles/"},
        {P::Other, "https://dl.example/"},
    };
    for (const auto& [platform, url] : platforms)
        EXPECT_EQ(GameDefines::GetUrlBase(platform), url);
    EXPECT_EQ(GameDefines::GetUrlBase(), "https://dl.example/");  // this is neither a phone nor Windows
    GameDefines::m_bundleType = GameDefines::BundleType::BUNDLE_LOCAL;
    EXPECT_EQ(GameDefines::GetUrlBase(P::Android), "file:///dev/bundles/");

    EXPECT_FALSE(GameDefines::InNoUsingWebPath("WordConfig"));
    GameDefines::NotUsingWebPath = {"WordConfig"};
    EXPECT_TRUE(GameDefines::InNoUsingWebPath("WordConfig"));
    EXPECT_FALSE(GameDefines::InNoUsingWebPath("wordconfig"));

    // Every host is empty until a build sets one.
    for (const tfw::String* host : {&GameDefines::URL_GetGameOptions, &GameDefines::URL_SITE,
                                    &GameDefines::ServerListURL, &GameDefines::UpgradUrlBase,
                                    &GameDefines::CHAT_SERVER_IP, &GameDefines::ConfigWebPath})
        EXPECT_TRUE(host->IsNullOrEmpty());

    // The resource-folder setting file is not there: a warning, the address unchanged.
    GameDefines::ServerListURL = "kept";
    GameDefines::ReadSettingInResFolder();
    EXPECT_EQ(GameDefines::ServerListURL, "kept");
    EXPECT_EQ(log.With("Open setting  file failed, Exception:").size(), 1u);
}

}  // namespace
}  // namespace onlinetest
