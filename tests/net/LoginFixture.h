#pragma once
// The login tests' rig: a headless engine on the virtual clock (one fixed step of a second per
// frame), the connection and the account record on "GlobalScripts", the real handlers, and a
// loopback server whose login peer plays the login and game servers' side.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "LoginPeer.h"
#include "LoopbackGameServer.h"
#include "NetTestSupport.h"
#include "cloud/CryptHelper.h"
#include "cloud/OssManager.h"
#include "cloud/TalkingDataGA.h"
#include "cloud/ThirdPartyPlatform.h"
#include "cloud/ZandelData.h"
#include "cloud/ZandelPlayerData.h"
#include "host/InputScript.h"
#include "net/GSNetManager.h"
#include "net/NetReceiver.h"
#include "net/NetSender.h"
#include "net/PacketManager.h"
#include "online/GameDataManager.h"
#include "online/GameDefines.h"
#include "online/GameStatusManager.h"
#include "online/Globals.h"
#include "online/OnlineFixture.h"
#include "wy.pb.h"

namespace nettest {

using online::GameDefines;
using online::GSNetManager;
using online::ThirdPartyPlatform;

inline constexpr const char* kDeviceId = "a1b2c3d4e5f6g7h8i9j0k1";
inline constexpr const char* kSandKey = "loopback-sand-key-0022";

class LoginTest : public onlinetest::OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        ResetShared();
        // The settings file's cipher: a test key, never a build's.
        online::CryptHelper::Key = std::vector<uint8_t>(16, 0x11);
        online::CryptHelper::IV = std::vector<uint8_t>(16, 0x22);
        ASSERT_TRUE(server.Start());
        rig.engine->SetTargetFrameRate(1);
        rig.engine->SetFixedDeltaTime(1.0f);
        rig.Frames(2);
        auto& object = rig.Scene().CreateObject("GlobalScripts");
        net = &object.AddComponent<GSNetManager>();
        data = &object.AddComponent<online::GameDataManager>();
        data->MActorData = std::make_unique<online::ZandelPlayerData>();
        oss = &object.AddComponent<online::OssManager>();
        auto& g = online::Globals::Instance();
        g.MGSNetManager = net;
        g.MGameDataManager = data;
        g.MOssManager = oss;
        online::OssManager::SavesFolder = folder.Path() / "saves";
        online::ZandelData::Uploader = [this](const online::ZandelData::Upload& u) { uploads.push_back(u); };
        online::PacketManager::Instance().Rebuild(online::NetReceiver::Instance(),
                                                  online::NetSender::Instance());
        GSNetManager::sandHashKey = kSandKey;
        net->SetUserMacDerivce(kDeviceId);
        GameDefines::Setting_GameServerID = "7";
        GameDefines::Setting_LoginPass = "old-pass";
        const std::vector<uint8_t> c2s(16, 0x3c), s2c(16, 0xc3);
        GameDefines::ServerDecryptionKey = c2s;
        GameDefines::ServerEncryptionKey = s2c;
        server.SetCipher({}, c2s, s2c);
        ThirdPartyPlatform::LoginAdress = "127.0.0.1";
        ThirdPartyPlatform::Port = server.Port();
        peer.sandKey = kSandKey;
        peer.Install(server);
    }
    void TearDown() override {
        server.Stop();
        GSNetManager::sandHashKey = tfw::String::Empty();
        GSNetManager::G_confirmLoginGameServer.reset();
        ThirdPartyPlatform::NoticeContralLoginServer = false;
        ThirdPartyPlatform::LoginAdress = tfw::String::Empty();
        ThirdPartyPlatform::PlatformName = "wolm";
        ThirdPartyPlatform::ChannelId = "1";
        ThirdPartyPlatform::SessionId = tfw::String::Empty();
        ThirdPartyPlatform::verifyId = tfw::String::Empty();
        ThirdPartyPlatform::UserUniqId = tfw::String::Empty();
        online::NetReceiver::ShowNotices = nullptr;
        online::ZandelData::Reset();
        online::ZandelData::Uploader = nullptr;
        online::OssManager::SavesFolder.clear();
        online::Globals::Instance().MOssManager = nullptr;
        online::NetReceiver::Instance().NoticeQueue().clear();
        online::GameDataManager::ClearServerData();
        GameDefines::ServerDecryptionKey.clear();
        GameDefines::ServerEncryptionKey.clear();
        ResetShared();
        OnlineTest::TearDown();
    }
    static void ResetShared() {
        GameDefines::ResetForTest();
        online::GameStatusManager::Instance().ResetForTest();
        online::TalkingDataGA::ClearCalls();
        online::CryptHelper::Key.clear();
        online::CryptHelper::IV.clear();
        online::Globals::Instance().SetIs_NextFlagRestart(false);
        ThirdPartyPlatform::useSDKLogin = false;
        ThirdPartyPlatform::Port = 0;
    }

    /// One virtual second; then a moment of real time for the server to take and answer what the
    /// step sent.
    void Step() {
        const size_t before = server.RequestCount();
        rig.Frames(1);
        if (server.WaitForRequests(before + 1, 0.05))
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    /// Steps until three steps in a row sent nothing (at most `limit` steps).
    void Settle(int limit = 40) {
        int quiet = 0;
        for (int i = 0; i < limit && quiet < 3; ++i) {
            const size_t before = server.RequestCount();
            Step();
            // A quiet step gets more time: a loaded machine may be slow to pass a request on.
            if (server.RequestCount() == before && !server.WaitForRequests(before + 1, 0.1)) {
                ++quiet;
            } else {
                quiet = 0;
            }
        }
    }
    void Login() {
        ThirdPartyPlatform::OnLogin(true, "");
        ASSERT_TRUE(server.WaitForConnections(server.Connections() >= 1 ? server.Connections() : 1));
        Settle();
    }
    std::vector<int32_t> Opcodes() {
        std::vector<int32_t> out;
        for (const auto& r : server.Requests())
            out.push_back(r.opcode);
        return out;
    }
    template <class T>
    T RequestOf(uint16_t opcode) {
        for (const auto& r : server.Requests()) {
            if (r.opcode == opcode && r.message) return dynamic_cast<const T&>(*r.message);
        }
        ADD_FAILURE() << "no request " << opcode;
        return T();
    }
    std::string AllLog() const {
        std::string all;
        for (const auto& l : log.lines)
            all += l + "\n";
        return all;
    }

    onlinetest::LogCapture log;
    onlinetest::TempFolder folder;
    host::InputScript script;  // the fake SDK's messages, when a test attaches it
    onlinetest::Rig rig{folder.Path()};
    LoopbackGameServer server;
    LoginPeer peer;
    GSNetManager* net = nullptr;
    online::GameDataManager* data = nullptr;
    online::OssManager* oss = nullptr;
    /// What the fake SDK was given to upload.
    std::vector<online::ZandelData::Upload> uploads;
};

inline const std::vector<int32_t> kWholeRoad = {24582, 24583, 24577, 24578, 24579, 4098, 8196, 8194};

}  // namespace nettest
