#pragma once
// The connection tests' rig: a headless engine on the virtual clock whose every frame lasts one
// second and holds one fixed step (then the connect routine's step), the connection component on
// "GlobalScripts", the dispatch table built from a receiver that records what it handles, and a
// loopback game server. The clock is virtual, the server real: a test waits (in real time, with a
// limit) for what the server has sent to arrive before the step that should read it.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "LoopbackGameServer.h"
#include "NetTestSupport.h"
#include "RecordingReceiver.h"
#include "net/GSNetManager.h"
#include "net/NetReceiver.h"
#include "net/NetSender.h"
#include "net/PacketManager.h"
#include "online/GameDataManager.h"
#include "online/GameDefines.h"
#include "online/Globals.h"
#include "online/OnlineFixture.h"
#include "wy.pb.h"

namespace nettest {

using State = online::NetManager::ConnectionState;

class NetTest : public onlinetest::OnlineTest {
public:
    void SetUp() override {
        OnlineTest::SetUp();
        ASSERT_TRUE(server.Start());
        rig.engine->SetTargetFrameRate(1);
        rig.engine->SetFixedDeltaTime(1.0f);
        rig.Frames(2);  // from here on every frame lasts a second
        net = &rig.Scene().CreateObject("GlobalScripts").AddComponent<online::GSNetManager>();
        online::Globals::Instance().MGSNetManager = net;
        online::Globals::Instance().SetIs_NextFlagRestart(false);
        online::PacketManager::Instance().Rebuild(receiver, online::NetSender::Instance());
        online::GameDataManager::ClearServerData();
    }
    void TearDown() override {
        online::PacketManager::Instance().Rebuild(online::NetReceiver::Instance(),
                                                  online::NetSender::Instance());
        online::GameDataManager::ClearServerData();
        online::GameDefines::ServerDecryptionKey.clear();
        online::GameDefines::ServerEncryptionKey.clear();
        server.Stop();
        OnlineTest::TearDown();
    }

    /// One frame: one second, one fixed step.
    void Step(int n = 1) { rig.Frames(n); }

    /// Connects to the loopback server and steps until the connection is up.
    void Connect() {
        const int32_t before = server.Connections();
        net->BeginConnect("127.0.0.1", server.Port(), [this](State s) { outcomes.push_back(s); });
        ASSERT_TRUE(server.WaitForConnections(before + 1));
        Step();
        ASSERT_EQ(net->State(), State::Connected);
    }

    /// Waits until at least `bytes` have arrived at the client and not been read.
    void WaitArrived(size_t bytes) {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!net->Socket() || net->Socket()->Available() < bytes) {
            ASSERT_LT(std::chrono::steady_clock::now(), until) << "waiting for " << bytes << " bytes";
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    /// Sends a heartbeat request and waits until the server has it (and has answered).
    void Heartbeat(int32_t roleId = 1) {
        online::wy::C2GS_Heartbeat_Req req;
        req.roleId = roleId;
        const size_t before = server.RequestCount();
        net->Send(online::Packet::Make(4103, req));
        Step();
        ASSERT_TRUE(server.WaitForRequests(before + 1));
    }

    size_t Lines(const std::string& part) const { return log.With(part).size(); }

    onlinetest::LogCapture log;
    onlinetest::Rig rig;
    LoopbackGameServer server;
    RecordingReceiver receiver;
    online::GSNetManager* net = nullptr;
    std::vector<State> outcomes;
};

/// A frame as the server writes it in clear.
inline std::vector<uint8_t> Frame(uint16_t opcode, const std::vector<uint8_t>& body, uint32_t total = 0) {
    if (total == 0) total = static_cast<uint32_t>(body.size() + 6);
    std::vector<uint8_t> f = {static_cast<uint8_t>(total),       static_cast<uint8_t>(total >> 8),
                              static_cast<uint8_t>(total >> 16), static_cast<uint8_t>(total >> 24),
                              static_cast<uint8_t>(opcode),      static_cast<uint8_t>(opcode >> 8)};
    f.insert(f.end(), body.begin(), body.end());
    return f;
}

inline std::vector<uint8_t> HeartbeatReply(int32_t code) {
    ::wy::GS2C_Heartbeat_Res m;
    m.set_errorcode(code);
    std::string s = m.SerializeAsString();
    return {s.begin(), s.end()};
}

}  // namespace nettest
