// The heartbeat once in the game, the reconnect it starts, and the server's pushes.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "LoginFixture.h"
#include "wy.pb.h"

namespace nettest {
namespace {

using State = online::NetManager::ConnectionState;

// Two clocks meet in these helpers: each Step moves the virtual clock by one second, while
// WaitCount only sleeps in real time so the server can catch up. A number of steps is therefore a
// number of virtual seconds, however slow the machine is.
class HeartbeatTest : public LoginTest {
protected:
    size_t Count(uint16_t opcode) {
        size_t n = 0;
        for (const auto& r : server.Requests())
            n += r.opcode == opcode;
        return n;
    }
    /// Waits (real time) until the server has had `n` requests of the opcode.
    bool WaitCount(uint16_t opcode, size_t n) {
        // At 5 ms a poll this gives up after roughly two seconds. It never steps the engine, so
        // the heartbeat timer stands still meanwhile.
        for (int i = 0; i < 400; ++i) {
            if (Count(opcode) >= n) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    /// Steps until `done` holds; the steps taken, or -1 after `limit`.
    int StepsUntil(const std::function<bool()>& done, int limit = 60) {
        // Steps first and checks afterwards, so a condition that already holds returns 1, never 0.
        // That lets callers use "greater than 0" for success and an exact number for timing.
        for (int i = 1; i <= limit; ++i) {
            Step();
            if (done()) return i;
        }
        return -1;
    }
};

struct HeartbeatServer {
    const char* name;
    std::function<std::unique_ptr<google::protobuf::Message>()> reply;  // null result: mute
    bool drops;
};

class HeartbeatServerTest : public HeartbeatTest, public ::testing::WithParamInterface<HeartbeatServer> {};

// Heartbeats go out every 11 s once in the game; two unanswered ones are tolerated, and the
// third due time drops the connection instead of sending. The reconnect re-enters with the
// role id, fresh cipher streams, and re-sends the sequenced request still awaiting its answer.
TEST_P(HeartbeatServerTest, UnansweredHeartbeatsDropAndReconnect) {
    const HeartbeatServer& mode = GetParam();
    server.SetReply(4103, [&mode](const LoopbackGameServer::Request&) { return mode.reply(); });
    // Leaves the create-player request unanswered, so it is still outstanding when the connection
    // drops and can be seen to go out a second time.
    server.SetReply(4097, [](const LoopbackGameServer::Request&) { return nullptr; });
    Login();
    ASSERT_EQ(Opcodes(), kWholeRoad);
    ASSERT_EQ(Count(4103), 0u);
    online::NetSender::Instance().RequestCreatePlayer("Mira", 1, 0, "a1");  // sequenced, never answered

    // The first heartbeat comes at the timer's eleventh step after game entry, then every 11 s
    // (the timer restarts with each one).
    auto nextBeat = [&] { return StepsUntil([&] { return net->HbIntervalTimer() == 0.0f; }); };
    // Login has already used up some steps of the first interval while settling, so only the
    // second interval can be measured exactly.
    ASSERT_GT(nextBeat(), 0);
    EXPECT_EQ(nextBeat(), 11);
    ASSERT_TRUE(WaitCount(4103, 2));
    if (!mode.drops) {
        // Counted from the second beat, thirty steps hold due times at 11 and 22, and the next
        // would be at 33. The total thus reaches four, past the point where the other modes drop.
        EXPECT_EQ(StepsUntil([&] { return !net->HasEnterGS(); }, 30), -1);
        EXPECT_TRUE(WaitCount(4103, 4));
        EXPECT_EQ(server.Connections(), 1);
        EXPECT_LE(net->HbSendCount(), 1);
        return;
    }
    EXPECT_EQ(StepsUntil([&] { return !net->HasEnterGS(); }), 11)
        << "the third due time drops the connection";
    EXPECT_EQ(log.With("[HeartBeat:]The net connect is lost. will try reconnect the net.").size(), 1u);
    ASSERT_TRUE(server.WaitForConnections(2));
    EXPECT_EQ(Count(4103), 2u) << "no third heartbeat: the connection is given up";

    ASSERT_GT(StepsUntil([&] { return net->HasEnterGS(); }, 10), 0);
    const auto requests = server.Requests();
    const auto reconnect =
        std::find_if(requests.begin(), requests.end(), [](auto& r) { return r.opcode == 4102; });
    ASSERT_NE(reconnect, requests.end());
    // The reconnection request itself travels in the clear; the cipher is on again once the server
    // has accepted it.
    EXPECT_FALSE(reconnect->ciphered);
    EXPECT_EQ(dynamic_cast<const ::wy::C2GS_Reconnection_Req&>(*reconnect->message).roleid(), peer.roleId);
    EXPECT_TRUE(net->CipherOn());
    EXPECT_EQ(log.With("[Reconnect:]Try reconnect game server count is 0").size(), 1u);
    Settle();
    EXPECT_EQ(Count(4097), 2u) << "the unanswered request goes again, once";
    EXPECT_EQ(Count(4102), 1u);
    EXPECT_TRUE(server.Requests().back().ciphered);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, HeartbeatServerTest,
    ::testing::Values(HeartbeatServer{"Mute", [] { return std::unique_ptr<google::protobuf::Message>(); },
                                      true},
                      HeartbeatServer{"ErrorCode",
                                      [] {
                                          auto r = std::make_unique<::wy::GS2C_Heartbeat_Res>();
                                          // Any code but 10000 will do here: an error reply is
                                          // expected to count as no answer, with the same timing
                                          // as silence.
                                          r->set_errorcode(10001);
                                          return std::unique_ptr<google::protobuf::Message>(std::move(r));
                                      },
                                      true},
                      HeartbeatServer{"Answering",
                                      [] {
                                          auto r = std::make_unique<::wy::GS2C_Heartbeat_Res>();
                                          r->set_errorcode(10000);
                                          return std::unique_ptr<google::protobuf::Message>(std::move(r));
                                      },
                                      false}),
    [](const ::testing::TestParamInfo<HeartbeatServer>& param) { return std::string(param.param.name); });

TEST_F(HeartbeatTest, NoHeartbeatBeforeGameEntry) {
    peer.enterCode = 10001;  // confirmed, never entered
    Login();
    ASSERT_TRUE(net->HasLogined());
    // Thirty steps would span two heartbeat intervals, so running into the limit, -1, is the
    // passing result.
    EXPECT_EQ(StepsUntil([&] { return Count(4103) > 0; }, 30), -1);
}

TEST_F(HeartbeatTest, FailedReconnectsRaiseTheRestartFlagAndWarnEverySecondTime) {
    Login();
    ASSERT_TRUE(net->HasEnterGS());
    server.Stop();
    // Nothing listens any more, so each attempt fails. Four failures should log four failure lines
    // but only two warnings.
    ASSERT_GT(StepsUntil([&] { return net->ReconnectCount() == 4; }, 60), 0);
    EXPECT_TRUE(online::Globals::Instance().Is_NextFlagRestart());
    EXPECT_EQ(log.With("[Reconnect:]The connect request is failed.").size(), 4u);
    EXPECT_EQ(log.With("[Reconnect:]The connect time is too long. please quit game.").size(), 2u);
    EXPECT_FALSE(net->HasEnterGS());
}

TEST_F(HeartbeatTest, AReconnectionForAnotherRoleIsRefusedAndRaisesTheRestartFlag) {
    Login();
    ASSERT_TRUE(net->HasEnterGS());
    // The reconnection request takes its role id from here. The peer remembers 90009 as the role
    // that entered, so 90010 is answered with 10002.
    data->MActorData->PlayerID = peer.roleId + 1;  // not the role that entered
    server.CloseClient();
    ASSERT_GT(StepsUntil([&] { return Count(4102) == 1; }, 20), 0);
    Settle();
    EXPECT_TRUE(online::Globals::Instance().Is_NextFlagRestart());
    EXPECT_FALSE(net->HasEnterGS());
    EXPECT_FALSE(net->CipherOn());
    EXPECT_EQ(Count(4103), 0u);
}

TEST_F(HeartbeatTest, PushesRaiseTheirFlagsOnlyOnSuccess) {
    Login();
    ASSERT_TRUE(net->HasEnterGS());
    auto push = [&](uint16_t opcode, int32_t code) {
        std::unique_ptr<google::protobuf::Message> m;
        // Any opcode other than 4100 gets the multiple-login message, so pass only 4100 or 4099.
        if (opcode == 4100) {
            auto k = std::make_unique<::wy::GS2C_Manager_Kick_Out_Res>();
            k->set_errorcode(code);
            m = std::move(k);
        } else {
            auto k = std::make_unique<::wy::GS2C_Multiple_Login_Res>();
            k->set_errorcode(code);
            m = std::move(k);
        }
        server.Push(opcode, *m);
        // Real time for the push to cross the socket; the step after it lets the client handle the
        // message.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        Step();
    };
    // The refused codes must come first. Nothing clears the flags between pushes, so after a
    // successful one the false checks could not hold.
    push(4100, 10001);
    push(4099, 10001);
    EXPECT_FALSE(online::Globals::Instance().Is_NextFlagRestart());
    EXPECT_FALSE(GameDefines::isMultiPlayerLogin);
    push(4100, 10000);
    push(4099, 10000);
    EXPECT_TRUE(online::Globals::Instance().Is_NextFlagRestart());
    EXPECT_TRUE(GameDefines::isMultiPlayerLogin);
    EXPECT_EQ(net->State(), State::Connected);
}

}  // namespace
}  // namespace nettest
