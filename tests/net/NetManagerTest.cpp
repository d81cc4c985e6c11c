// The connection against the loopback game server on the virtual clock: framing both ways, the
// receive limit, a server that stops reading, unknown opcodes, the faults that give a connection
// up (bad lengths, a stalled frame, a peer that closes, an undecodable body, a handler's fault)
// and their reconnects, the reconnect timer and the connect completion, the reconnection
// request's place in the queue, and the header cipher from game entry on.

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "NetFixture.h"
#include "net/PacketOpcode.h"

namespace {

using namespace nettest;
using online::Packet;
using namespace online::wy;

TEST_F(NetTest, FramesBothWaysAsTheProtocolSays) {
    Connect();
    EXPECT_EQ(outcomes, std::vector<State>{State::Connected});

    Heartbeat(5);
    WaitArrived(9);  // its reply
    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(ToHex({requests[0].wireHeader.begin(), requests[0].wireHeader.end()}), "080000000710");
    EXPECT_EQ(ToHex(requests[0].body), "0805");
    ASSERT_TRUE(requests[0].message);
    EXPECT_EQ(dynamic_cast<::wy::C2GS_Heartbeat_Req&>(*requests[0].message).roleid(), 5);

    // A message with no bytes goes out as the header alone; its callback runs after its answer.
    int answered = 0;
    net->Send(Packet::Make(8194, C2GS_OSS_Get_Bucket_Req()), [&] { ++answered; });
    Step();
    ASSERT_TRUE(server.WaitForRequests(2));
    requests = server.Requests();
    EXPECT_EQ(ToHex({requests[1].wireHeader.begin(), requests[1].wireHeader.end()}), "060000000220");
    EXPECT_TRUE(requests[1].body.empty());

    // The server's answers (errorCode 10000) and a frame whose total has bit 31 set.
    auto flagged = Frame(4103, HeartbeatReply(7));
    flagged[3] |= 0x80;
    server.PushRaw(flagged);
    WaitArrived(9 + flagged.size());
    Step();
    ASSERT_EQ(receiver.Opcodes(), (std::vector<int32_t>{4103, 8194, 4103}));
    EXPECT_EQ(receiver.handled[0].As<GS2C_Heartbeat_Res>()->errorCode, 10000);
    EXPECT_EQ(receiver.handled[2].As<GS2C_Heartbeat_Res>()->errorCode, 7);
    // The latest message of each type is remembered.
    ASSERT_TRUE(online::GameDataManager::GetServerData<GS2C_Heartbeat_Res>());
    EXPECT_EQ(online::GameDataManager::GetServerData<GS2C_Heartbeat_Res>()->errorCode, 7);
    EXPECT_EQ(Lines("ErrorCode:7 In Opcode:GS2C_HEARTBEAT_RES"), 1u);
    EXPECT_EQ(answered, 1);
    EXPECT_EQ(net->State(), State::Connected);
}

TEST_F(NetTest, AtMostSixFramesAStepAndAFrameSplitAcrossSteps) {
    Connect();
    std::vector<uint8_t> seven;
    for (int32_t code = 1; code <= 7; ++code) {
        auto f = Frame(4103, HeartbeatReply(code));
        seven.insert(seven.end(), f.begin(), f.end());
    }
    server.PushRaw(seven);
    WaitArrived(seven.size());
    Step();
    EXPECT_EQ(receiver.handled.size(), 6u);
    Step();
    ASSERT_EQ(receiver.handled.size(), 7u);
    for (int32_t i = 0; i < 7; ++i)
        EXPECT_EQ(receiver.handled[static_cast<size_t>(i)].As<GS2C_Heartbeat_Res>()->errorCode, i + 1);

    // A frame whose header and body arrive in different steps is put together.
    auto frame = Frame(4103, HeartbeatReply(42));
    server.PushRaw({frame.begin(), frame.begin() + 4});
    WaitArrived(4);
    Step();
    server.PushRaw({frame.begin() + 4, frame.end() - 1});
    WaitArrived(frame.size() - 5);
    Step();
    EXPECT_EQ(receiver.handled.size(), 7u);
    server.PushRaw({frame.end() - 1, frame.end()});
    WaitArrived(1);
    Step();
    ASSERT_EQ(receiver.handled.size(), 8u);
    EXPECT_EQ(receiver.handled.back().As<GS2C_Heartbeat_Res>()->errorCode, 42);
    EXPECT_EQ(net->State(), State::Connected);
}

TEST_F(NetTest, AnUnknownOpcodeIsConsumedAndTheNextFrameRead) {
    Connect();
    server.SetNextReplyFault(LoopbackGameServer::Fault::UnknownOpcodeFirst);  // 4101 has no type
    Heartbeat();
    server.PushFrame(0x7777, {0x01, 0x02, 0x03});
    server.PushFrame(4103, HeartbeatReply(3));
    WaitArrived(8 + 9 + Frame(0x7777, {1, 2, 3}).size() + Frame(4103, HeartbeatReply(3)).size());
    Step();
    EXPECT_EQ(receiver.Opcodes(), (std::vector<int32_t>{4103, 4103}));
    EXPECT_EQ(Lines("[Error]  Unhandler Opcode:0x1005"), 1u);
    EXPECT_EQ(Lines("Unhandler Opcode:0x7777"), 1u);
    EXPECT_EQ(net->State(), State::Connected);
}

TEST_F(NetTest, ALengthOutOfRangeClosesAndReconnects) {
    const struct {
        const char* what;
        uint32_t total;
    } cases[] = {
        {"no body", 6}, {"shorter than a header", 2}, {"zero", 0x80000000u}, {"above the limit", 102407}};
    int32_t connections = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Connect();
        connections = server.Connections();
        online::Globals::Instance().SetIs_NextFlagRestart(false);
        server.PushRaw(Frame(4103, {0x08, 0x01}, c.total));
        WaitArrived(8);
        Step();
        EXPECT_TRUE(online::Globals::Instance().Is_NextFlagRestart());
        EXPECT_EQ(net->State(), State::NotConnect);
        EXPECT_TRUE(net->IsValidate()) << "held, so the timer reconnects";
        EXPECT_TRUE(receiver.handled.empty());
        Step(4);
        EXPECT_EQ(server.Connections(), connections);
        Step();  // the fifth step in NotConnect reconnects
        ASSERT_TRUE(server.WaitForConnections(connections + 1));
        Step();
        EXPECT_EQ(net->State(), State::Connected);
        net->Disconnect();
    }
}

TEST_F(NetTest, TheLargestBodyIsAccepted) {
    Connect();
    // errorCode, then an undeclared run that fills the body to exactly 102400 bytes.
    std::vector<uint8_t> body = HeartbeatReply(9);
    const size_t run = 102400 - body.size() - 4;  // tag 0x12 and a three-byte length
    body.push_back(0x12);
    body.push_back(static_cast<uint8_t>(run | 0x80));
    body.push_back(static_cast<uint8_t>((run >> 7) | 0x80));
    body.push_back(static_cast<uint8_t>(run >> 14));
    body.resize(102400, 0xAB);
    server.PushFrame(4103, body);
    // More than a socket buffer may hold at once: each step takes what has come.
    for (int i = 0; i < 200 && receiver.handled.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        Step();
    }
    ASSERT_EQ(receiver.handled.size(), 1u);
    EXPECT_EQ(receiver.handled[0].As<GS2C_Heartbeat_Res>()->errorCode, 9);
}

TEST_F(NetTest, AServerThatReadsNothingNeverHoldsTheStepAndEveryFrameArrivesWhole) {
    server.SetReceiveBuffer(16 * 1024);
    Connect();
    server.SetAutoReply(false);
    server.PauseReading(true);
    // Far more than the system's buffers of both sides hold; each body says which frame it is.
    constexpr int kFrames = 200;
    constexpr size_t kBody = 60000;
    for (int i = 0; i < kFrames; ++i) {
        C2LS_Login_Proof_Req proof;
        proof.a.emplace(kBody, static_cast<uint8_t>(i));
        proof.m1.emplace(std::vector<uint8_t>{static_cast<uint8_t>(i >> 8), static_cast<uint8_t>(i)});
        net->Send(Packet::Make(24578, proof));
    }
    Step();  // returns with the buffers full
    const size_t waiting = net->PendingSendCount();
    EXPECT_GT(waiting, 0u);
    Step();
    EXPECT_EQ(net->PendingSendCount(), waiting) << "nothing more is taken while the window is shut";
    EXPECT_EQ(net->State(), State::Connected);

    server.PauseReading(false);
    for (int i = 0; i < 400 && server.RequestCount() < kFrames; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        Step();
    }
    ASSERT_TRUE(server.WaitForRequests(kFrames));
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), static_cast<size_t>(kFrames));
    for (int i = 0; i < kFrames; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(requests[i].message);
        const auto& got = dynamic_cast<const ::wy::C2LS_Login_Proof_Req&>(*requests[i].message);
        ASSERT_EQ(got.a().size(), kBody);
        EXPECT_EQ(static_cast<uint8_t>(got.a()[kBody - 1]), static_cast<uint8_t>(i));
        EXPECT_EQ(got.m1(), std::string({static_cast<char>(i >> 8), static_cast<char>(i)}));
    }
    EXPECT_EQ(server.Connections(), 1);
    EXPECT_EQ(server.RefusedFrames(), 0);
    EXPECT_EQ(net->State(), State::Connected);
}

TEST_F(NetTest, AStalledFrameNeverHoldsTheFrameAndIsGivenUp) {
    Connect();
    server.SetNextReplyFault(LoopbackGameServer::Fault::StallAfterPartialHeader);
    Heartbeat();
    WaitArrived(3);
    const int32_t connections = server.Connections();
    const int limit = static_cast<int>(online::NetManager::RECEIVE_STALL_LIMIT);
    Step(limit);  // the step that reads the three bytes, then limit - 1 steps without more
    EXPECT_EQ(net->State(), State::Connected);
    Step();
    EXPECT_EQ(net->State(), State::NotConnect);
    EXPECT_EQ(Lines("half-read"), 1u);
    Step(5);
    ASSERT_TRUE(server.WaitForConnections(connections + 1));
    Step();
    EXPECT_EQ(net->State(), State::Connected);
    EXPECT_TRUE(receiver.handled.empty());
}

TEST_F(NetTest, FaultsThatGiveTheConnectionUpReconnectFiveStepsLater) {
    const struct {
        const char* what;
        std::function<void(NetTest&)> fault;
        const char* logged;
    } cases[] = {
        {"the server closes", [](NetTest& t) { t.server.CloseClient(); }, "the server closed the connection"},
        {"an undecodable body",
         [](NetTest& t) {
             t.server.SetNextReplyFault(LoopbackGameServer::Fault::UndecodableBody);
             t.Heartbeat();
             t.WaitArrived(7);
         },
         "ProtoBuf.ProtoException"},
        {"a handler's fault",
         [](NetTest& t) {
             t.receiver.hooks[4103] = [](online::Packet&) {
                 throw tfw::InvalidOperationException("handler broke");
             };
             t.Heartbeat();
             t.WaitArrived(9);
         },
         "handler broke"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Connect();
        const int32_t connections = server.Connections();
        c.fault(*this);
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (net->State() == State::Connected && std::chrono::steady_clock::now() < until) {
            // The server's close reaches the client in real time; each step reads what has come.
            Step();
        }
        EXPECT_EQ(net->State(), State::NotConnect);
        EXPECT_EQ(Lines(c.logged), 1u);
        Step(4);
        EXPECT_EQ(server.Connections(), connections);
        Step();
        ASSERT_TRUE(server.WaitForConnections(connections + 1));
        Step();
        EXPECT_EQ(net->State(), State::Connected);
        receiver.hooks.clear();
        log.lines.clear();
        net->Disconnect();
    }
}

/// A port on which nothing listens.
int32_t DeadPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

TEST_F(NetTest, ReconnectTimingAndWhatTheCompletionHears) {
    net->BeginConnect("127.0.0.1", DeadPort(), [this](State s) { outcomes.push_back(s); });
    EXPECT_EQ(net->State(), State::Connecting);
    Step(9);
    EXPECT_EQ(net->State(), State::Connecting) << "ten seconds are allowed";
    Step();
    EXPECT_EQ(net->State(), State::ConnectFailed);
    EXPECT_EQ(outcomes, std::vector<State>{State::ConnectFailed});

    // While ConnectFailed, a new target is only recorded; the timer's reconnect goes there.
    net->BeginConnect("127.0.0.1", server.Port(), [this](State s) { outcomes.push_back(s); });
    EXPECT_EQ(net->State(), State::ConnectFailed);
    Step(4);
    EXPECT_EQ(Lines("[Reconnect:]Request reconnect the server: 127.0.0.1"), 0u);
    Step();
    EXPECT_EQ(
        Lines("[Reconnect:]Request reconnect the server: 127.0.0.1 port: " + std::to_string(server.Port())),
        1u);
    ASSERT_TRUE(server.WaitForConnections(1));
    Step();
    EXPECT_EQ(net->State(), State::Connected);
    EXPECT_EQ(outcomes, (std::vector<State>{State::ConnectFailed, State::Connected}));

    // After its first success the completion is dropped: a later reconnect does not reach it.
    server.CloseClient();
    for (int i = 0; i < 20 && server.Connections() < 2; ++i)
        Step();
    ASSERT_TRUE(server.WaitForConnections(2));
    Step();
    EXPECT_EQ(net->State(), State::Connected);
    EXPECT_EQ(outcomes.size(), 2u);
}

TEST_F(NetTest, AHostNameIsLookedUpWhileTheFramesGoOn) {
    const auto lookedUp = [this] {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (net->Socket() && net->Socket()->LookingUp() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return net->Socket() && !net->Socket()->LookingUp();
    };
    // A name without an address: told once, and the attempt runs to its limit like any other.
    net->BeginConnect("no-such-host.invalid", server.Port(), [this](State s) { outcomes.push_back(s); });
    EXPECT_EQ(net->State(), State::Connecting);
    ASSERT_TRUE(lookedUp());
    Step(10);
    EXPECT_EQ(Lines("[Error]  m_socket.BeginConnect Exception:no IPv4 address for 'no-such-host.invalid'"), 1u);
    EXPECT_EQ(outcomes, std::vector<State>{State::ConnectFailed});

    net->Disconnect();
    net->BeginConnect("localhost", server.Port(), [this](State s) { outcomes.push_back(s); });
    ASSERT_TRUE(lookedUp());
    Step();  // the connect begins
    ASSERT_TRUE(server.WaitForConnections(1));
    Step();
    EXPECT_EQ(net->State(), State::Connected);
    EXPECT_EQ(outcomes, (std::vector<State>{State::ConnectFailed, State::Connected}));
    Heartbeat();
    EXPECT_EQ(server.Requests().back().opcode, 4103);
}

TEST_F(NetTest, AfterDisconnectNothingReconnectsByItself) {
    Connect();
    net->Disconnect();
    EXPECT_FALSE(net->IsValidate());
    EXPECT_EQ(net->State(), State::NotConnect);
    Step(12);
    EXPECT_EQ(server.Connections(), 1);
    Connect();
    EXPECT_EQ(server.Connections(), 2);
}

TEST_F(NetTest, TheReconnectionRequestGoesFirstAndEndsItsStep) {
    Connect();
    server.SetAutoReply(false);
    C2GS_Heartbeat_Req beat;
    C2GS_Check_Player_Name_Req name;
    name.roleName = "n";
    C2GS_Reconnection_Req reconnect;
    reconnect.roleId = 77;
    net->Send(Packet::Make(4103, beat));
    net->Send(Packet::Make(4104, name));
    net->Send(Packet::Make(4102, reconnect));
    EXPECT_EQ(net->PendingSendCount(), 3u);
    Step();
    ASSERT_TRUE(server.WaitForRequests(1));
    EXPECT_FALSE(server.WaitForRequests(2, 0.3)) << "nothing follows it in its step";
    Step();
    ASSERT_TRUE(server.WaitForRequests(3));
    auto requests = server.Requests();
    EXPECT_EQ(requests[0].opcode, 4102);
    EXPECT_EQ(requests[1].opcode, 4103);
    EXPECT_EQ(requests[2].opcode, 4104);
}

TEST_F(NetTest, WhatWasQueuedWhileDisconnectedGoesOutAfterTheConnect) {
    net->Send(Packet::Make(4103, C2GS_Heartbeat_Req()));
    net->Send(Packet::Make(4103, C2GS_Heartbeat_Req()));
    Connect();
    Step();
    EXPECT_TRUE(server.WaitForRequests(2));
    EXPECT_EQ(net->PendingSendCount(), 0u);
}

class CipherTest : public NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        const auto& v = Vectors::Load();
        const auto c2s = Hex(v.top.at("clientToServerSetting"));
        const auto s2c = Hex(v.top.at("serverToClientSetting"));
        online::GameDefines::ServerDecryptionKey = c2s;
        online::GameDefines::ServerEncryptionKey = s2c;
        const auto session = Hex(v.cases.at("cipher first-byte-below-16").at("session"));
        net->SetSessionKey(session);
        server.SetCipher(session, c2s, s2c);
        // As the login's handlers will: a successful entry or reconnection switches the cipher on.
        for (int32_t opcode : {4098, 4102}) {
            receiver.hooks[opcode] = [this](online::Packet& p) {
                auto* m = p.m_packetType == 4098 ? static_cast<const void*>(p.As<GS2C_Enter_Game_Res>())
                                                 : static_cast<const void*>(p.As<GS2C_Reconnection_Res>());
                ASSERT_NE(m, nullptr);
                net->StartCrypt();
            };
        }
    }
    void ExpectCipheredHeartbeat() {
        const size_t handled = receiver.handled.size();
        Heartbeat(3);
        const auto last = server.Requests().back();
        EXPECT_TRUE(last.ciphered);
        EXPECT_EQ(last.opcode, 4103) << "the server deciphers what the client ciphered";
        EXPECT_NE(ToHex({last.wireHeader.begin(), last.wireHeader.begin() + 4}), "08000000");
        EXPECT_EQ(ToHex({last.wireHeader.begin() + 4, last.wireHeader.end()}), "0710");
        WaitArrived(9);
        Step();
        ASSERT_EQ(receiver.handled.size(), handled + 1);
        EXPECT_EQ(receiver.handled.back().As<GS2C_Heartbeat_Res>()->errorCode, 10000);
    }
};

TEST_F(CipherTest, LengthFieldsAreCipheredFromGameEntryOnAndStreamsRestartAfterAReconnect) {
    Connect();
    C2GS_Enter_Game_Req enter;
    enter.roleId = 1;
    enter.deviceToken = "t";
    net->Send(Packet::Make(4098, enter));
    Step();
    ASSERT_TRUE(server.WaitForRequests(1));
    EXPECT_FALSE(server.Requests()[0].ciphered) << "the entry itself travels in clear";
    WaitArrived(9);
    Step();  // the reply is held, then released after the step's receive and send: cipher on
    ASSERT_EQ(receiver.Opcodes(), std::vector<int32_t>{4098});
    EXPECT_TRUE(net->CipherOn());

    ExpectCipheredHeartbeat();
    // Switching on again keeps the streams where they are.
    net->StartCrypt();
    ExpectCipheredHeartbeat();

    // A reconnect begins in clear with the connection's own reconnection request; its reply
    // switches fresh streams on.
    server.CloseClient();
    const size_t before = server.RequestCount();
    for (int i = 0; i < 50 && net->State() == State::Connected; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        Step();
    }
    ASSERT_NE(net->State(), State::Connected) << "the close is seen";
    // Connected in the step's connect routine; the request goes out with the next step.
    for (int i = 0; i < 50 && net->State() != State::Connected; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        Step();
    }
    ASSERT_EQ(net->State(), State::Connected);
    EXPECT_FALSE(net->CipherOn());
    ASSERT_TRUE(server.WaitForConnections(2));
    Step();
    ASSERT_TRUE(server.WaitForRequests(before + 1));
    EXPECT_EQ(server.Requests().back().opcode, 4102);
    EXPECT_FALSE(server.Requests().back().ciphered);
    WaitArrived(9);
    Step();
    EXPECT_TRUE(net->CipherOn());
    ExpectCipheredHeartbeat();
}

}  // namespace
