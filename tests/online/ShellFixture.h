#pragma once
// The online shell tests' rig: OnlineTest's resets plus every shared setting of the shell (the
// online settings, the state machine, the registry, the SDK's session state and its recorded
// calls, the cipher key, the forbidden words, the INI state, the mail client), with the packaged
// resources read from a folder the test chooses (the shipped content by default).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "OnlineFixture.h"
#include "cloud/CryptHelper.h"
#include "cloud/LocalSdk.h"
#include "cloud/TalkingDataGA.h"
#include "cloud/ThirdPartyPlatform.h"
#include "core/AssetReader.h"
#include "host/WebClient.h"
#include "net/GSNetManager.h"
#include "online/GameDefines.h"
#include "online/GameStatusManager.h"
#include "online/Globals.h"
#include "online/OnlineSettings.h"
#include "online/RestartReader.h"
#include "online/SendMailHelper.h"
#include "online/Starter.h"
#include "online/config/IniFileIO.h"
#include "online/config/WordConfig.h"

namespace onlinetest {

/// The content folder that holds the shipped "Resources".
inline std::string ShippedContent() {
    return std::string(ARCADE_CONTENT_DIR) + "/online";
}

/// Writes a file (and its folders).
inline void WriteFile(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out << bytes;
}

class ShellTest : public OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        ResetShell();
        tfw::AssetReader::SetAssetFolder(ShippedContent());
    }
    void TearDown() override {
        ResetShell();
        tfw::AssetReader::Reset();
        OnlineTest::TearDown();
    }
    static void ResetShell() {
        using namespace online;
        GameDefines::ResetForTest();
        GameStatusManager::Instance().ResetForTest();
        TalkingDataGA::ClearCalls();
        CryptHelper::Key.clear();
        CryptHelper::IV.clear();
        WordConfig::ResetForbiddenWords();
        IniFileIO::Close();
        SendMailHelper::Reset();
        Starter::ServerAddress = tfw::String::Empty();
        GameDefines::ServerDecryptionKey.clear();
        GameDefines::ServerEncryptionKey.clear();
        GSNetManager::sandHashKey = tfw::String::Empty();
        GSNetManager::bindHashKey = tfw::String::Empty();
        Starter::ServerPort = Starter::kDefaultServerPort;
        OnlineSettings::ResetForTest();
        LocalSdk::Instance().ResetForTest();
        RestartReader::Instance().ResetForTest();
        auto& g = Globals::Instance();
        g.MGSNetManager = nullptr;
        g.MStarter = nullptr;
        g.MDataTableManager = nullptr;
        g.MGameDataManager = nullptr;
        g.MResourceManager = nullptr;
        g.MQZReceiver = nullptr;
        g.MOssManager = nullptr;
        g.SetIs_NextFlagRestart(false);
        g.IsSwitchServer = false;
        g.IsRelogin = false;
        g.Is_MultipleLogin = false;
        ThirdPartyPlatform::useSDKLogin = false;
        ThirdPartyPlatform::System = "Win";
        ThirdPartyPlatform::isSDKSetAdressOK = false;
        ThirdPartyPlatform::hasPlayedMoving = false;
        ThirdPartyPlatform::hasInitSdk = false;
        ThirdPartyPlatform::Port = 0;
        host::SetWebClient(nullptr);
    }
    /// A 16-byte key and vector for the tests (never a build's).
    static void UseTestKey() {
        online::CryptHelper::Key = std::vector<uint8_t>(16, 0x11);
        online::CryptHelper::IV = std::vector<uint8_t>(16, 0x22);
    }
};

}  // namespace onlinetest
