// The login road end to end against the loopback server playing the login and game servers.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "LoginFixture.h"
#include "cloud/CryptHelper.h"
#include "cloud/QZReceiver.h"
#include "cloud/TalkingDataGA.h"
#include "cloud/ThirdPartyPlatform.h"
#include "cloud/ZandelPlayerData.h"
#include "core/Exception.h"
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
namespace {

TEST_F(LoginTest, TheRoadRunsFromVersionCheckToGameEntryAndCiphersEveryHeaderAfterIt) {
    Login();
    ASSERT_EQ(Opcodes(), kWholeRoad);
    // Game entry, 4098, is still sent in the clear. Only the two requests that follow it are
    // ciphered, which places the switch exactly at the entry reply.
    for (const auto& r : server.Requests())
        EXPECT_EQ(r.ciphered, r.opcode == 8196 || r.opcode == 8194) << r.opcode;
    EXPECT_TRUE(server.CipherOn());
    EXPECT_TRUE(peer.clientProofOk);

    const auto challenge = RequestOf<::wy::C2LS_Login_Challenge_Req>(24577);
    // The digits of the device id in order, cut after nine: a1b2c3...i9j0k1 gives 123456789, and
    // the trailing 0 and 1 are dropped.
    EXPECT_EQ(challenge.accountname(), "123456789");
    EXPECT_EQ(challenge.cooperateid(), "dorvik_in");
    EXPECT_EQ(challenge.deviceuniqueid(), kDeviceId);
    EXPECT_EQ(RequestOf<::wy::C2LS_Login_Proof_Req>(24578).serverid(), 7);
    const auto confirm = RequestOf<::wy::C2LS_Confirm_Server_Req>(24579);
    EXPECT_EQ(confirm.accountid(), peer.accountId);
    EXPECT_EQ(confirm.serverid(), 7);
    const auto enter = RequestOf<::wy::C2GS_Enter_Game_Req>(4098);
    // The role id is not known until the entry reply, so the request carries the account id,
    // 70001. PlayerID changes to the role id, 90009, only afterwards.
    EXPECT_EQ(enter.roleid(), peer.accountId);
    ASSERT_EQ(enter.nodelist_size(), 3);
    EXPECT_EQ(enter.nodelist(0).version(), "1.0.0.10");
    EXPECT_EQ(enter.nodelist(2).nodeid(), 2);
    EXPECT_EQ(RequestOf<::wy::C2GS_OSS_Get_Bucket_Key_Req>(8196).keytype(), -1);

    EXPECT_TRUE(net->IsUserVerify());
    EXPECT_TRUE(net->HasLogined());
    EXPECT_TRUE(net->HasEnterGS());
    EXPECT_TRUE(net->CipherOn());
    // Client and server each compute this secret on their own, and the peer stores its copy when
    // it checks the client's proof. Equality shows that the whole exchange agrees, not just the
    // proofs.
    EXPECT_EQ(net->sessionKey(), peer.session);
    const auto& actor = *data->MActorData;
    EXPECT_EQ(actor.SessionKey.ToUtf8(), ToHex(peer.session));
    EXPECT_EQ(actor.PlayerID, peer.roleId);  // the role id once in the game
    EXPECT_EQ(actor.PresentPlayerName, "Mira");
    EXPECT_EQ(actor.PresentPlayerLv, 3);
    EXPECT_EQ(GameDefines::Setting_LoginName, "ab12");
    EXPECT_EQ(ThirdPartyPlatform::UserUniqId, "ab12");

    // The confirmation rewrote the settings file, with the login name and screen quality 1.
    const std::string file = onlinetest::TempFolder::Read(GameDefines::ConfigFilePath().ToUtf8());
    std::vector<std::string> lines;
    // Collects only lines that end in a newline; text after the last one would be left out of the
    // count.
    for (size_t at = 0, nl; (nl = file.find('\n', at)) != std::string::npos; at = nl + 1)
        lines.push_back(file.substr(at, nl - at));
    ASSERT_EQ(lines.size(), 15u);
    EXPECT_EQ(lines[3], "ab12");
    EXPECT_EQ(lines[7], "1");

    // The device id keys the password: no line shows it.
    EXPECT_EQ(AllLog().find(kDeviceId), std::string::npos);
}

TEST_F(LoginTest, TheSdkLoginSendsTheUserIdAsItIsAndTheProofIgnoresItsCase) {
    // With the SDK login on, the account name is the user id from the verify-session reply instead
    // of the device id's digits.
    ThirdPartyPlatform::useSDKLogin = true;
    ThirdPartyPlatform::PlatformName = "wolm";
    online::TalkingDataGA::ClearCalls();
    Login();
    ASSERT_EQ(Opcodes(), kWholeRoad);
    const auto challenge = RequestOf<::wy::C2LS_Login_Challenge_Req>(24577);
    EXPECT_EQ(challenge.accountname(), "ab12");
    EXPECT_EQ(challenge.cooperateid(), "wolm");
    ASSERT_NE(net->SrpProtocol(), nullptr);
    // Only the name used inside the SRP computation is upper-cased. The challenge request above
    // still carries "ab12" as the server gave it.
    EXPECT_EQ(net->SrpProtocol()->Username(), "AB12");
    EXPECT_TRUE(net->IsUserVerify());
    // The analytics events of the road, in order.
    std::vector<std::string> events;
    // Other analytics methods may be recorded as well, so only the event calls are compared.
    for (const auto& c : online::TalkingDataGA::Calls()) {
        if (c.method == "_QZ_Event") events.push_back(c.argument.ToUtf8());
    }
    // The last two entries come from the peer's save slots, one per slot, built from file name and
    // gold: "abc" with 1500 gives ossgetbucket_abc_1500.
    EXPECT_EQ(events, (std::vector<std::string>{"checkversion", "checkversionsucess", "reqlogin",
                                                "reqloginsucess", "loginsessionone", "loginsessionone_sucess",
                                                "loginsessiontwo", "loginsessiontwo_sucess",
                                                "ossgetbucket_abc_1500", "ossgetbucket_def_20"}));
}

// One way for the server to refuse, and what the client must have done by the time it falls
// silent. The peer reads its fields when it builds a reply, so the change has to be made before
// Login.
struct StopCase {
    const char* name;
    std::function<void(LoginPeer&)> set;
    std::vector<int32_t> requests;  // what the client sends before it stops
    bool passwordEmptied;
    const char* logLine;  // null: none
};

class LoginStopTest : public LoginTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(LoginStopTest, EachRefusalStopsTheLoginWhereItIs) {
    const StopCase& c = GetParam();
    c.set(peer);
    Login();
    // Login returns only after several steps without a request, so an exact match also shows that
    // nothing was sent after the refusal.
    EXPECT_EQ(Opcodes(), c.requests);
    // The fixture starts with the password "old-pass", so a false expectation means that it was
    // kept.
    EXPECT_EQ(GameDefines::Setting_LoginPass.IsNullOrEmpty(), c.passwordEmptied);
    if (c.logLine) {
        EXPECT_EQ(log.With(c.logLine).size(), 1u) << AllLog();
    }
    EXPECT_FALSE(net->HasEnterGS());
    EXPECT_FALSE(net->CipherOn());
    EXPECT_EQ(net->State(), online::NetManager::ConnectionState::Connected);  // left open
}

// Each list is a beginning of kWholeRoad, named after the last request the client sends. A new
// step on the road has to be added to each list that reaches past it.
const std::vector<int32_t> kToVersion = {24582}, kToSession = {24582, 24583},
                           kToChallenge = {24582, 24583, 24577}, kToProof = {24582, 24583, 24577, 24578},
                           kToConfirm = {24582, 24583, 24577, 24578, 24579},
                           kToEntry = {24582, 24583, 24577, 24578, 24579, 4098};

// The password is emptied only when the challenge or the proof fails; refusals before or after
// those two leave it alone. In ServerProofWrong the server reports success and even pushes its
// bulletins, yet the flipped bit in its proof must make the client stop by itself.
// UpgradeWithoutItsFlag sends the upgrade code with the enforce flag unset, so it stops like a
// plain refusal.
INSTANTIATE_TEST_SUITE_P(
    Steps, LoginStopTest,
    ::testing::Values(
        StopCase{"VersionRefused", [](LoginPeer& p) { p.versionCode = 10001; }, kToVersion, false, nullptr},
        StopCase{"UpgradeWithoutItsFlag", [](LoginPeer& p) { p.versionCode = 10037; }, kToVersion, false,
                 nullptr},
        StopCase{"SessionRefused", [](LoginPeer& p) { p.sessionCode = 10008; }, kToSession, false, nullptr},
        StopCase{"ChallengeRefused", [](LoginPeer& p) { p.challengeCode = 10003; }, kToChallenge, true,
                 "[LSNetManager]: 10003 In ReceiveLoginChallenge"},
        StopCase{"ProofRefused", [](LoginPeer& p) { p.proofCode = 10004; }, kToProof, true,
                 "[LSNetManager]: 10004 In ReceiveLoginProof"},
        StopCase{"ServerProofWrong", [](LoginPeer& p) { p.proofForm = LoginPeer::ProofForm::Flipped; },
                 kToProof, true, nullptr},
        StopCase{"PlayerForbidden", [](LoginPeer& p) { p.confirmCode = 10015; }, kToConfirm, false,
                 "[LSNetManager]: 10015 In ReceiveLoginConfirmGameServer"},
        StopCase{"ConfirmSilentCode", [](LoginPeer& p) { p.confirmCode = 10040; }, kToConfirm, false,
                 nullptr},
        StopCase{"EntryRefused", [](LoginPeer& p) { p.enterCode = 10001; }, kToEntry, false, nullptr}),
    [](const ::testing::TestParamInfo<StopCase>& param) { return std::string(param.param.name); });

// The account fields of one verify-session reply. The reply's code stays 10000 throughout, so
// these fields alone decide whether the login goes on.
struct SessionCase {
    const char* name;
    int32_t bindFlag;
    const char *sessionId, *fPlayerId, *dPlayerId, *dTypeId;
    bool goesOn;  // to the challenge
};

class VerifySessionTest : public LoginTest, public ::testing::WithParamInterface<SessionCase> {};

// With no bind flag, an account the server knows only by another device or channel stops the
// login before the challenge.
TEST_P(VerifySessionTest, TheAccountFieldsDecideWhetherTheChallengeFollows) {
    const SessionCase& c = GetParam();
    peer.bindFlag = c.bindFlag;
    peer.replySessionId = c.sessionId;
    peer.fPlayerId = c.fPlayerId;
    peer.dPlayerId = c.dPlayerId;
    peer.dTypeId = c.dTypeId;
    Login();
    // Stopping here means the verify-session request was the last one sent; otherwise the login
    // must run all the way to the save list.
    EXPECT_EQ(Opcodes(), c.goesOn ? kWholeRoad : kToSession);
    EXPECT_EQ(GameDefines::Setting_LoginName, "ab12") << "the user id is kept either way";
}

// A bind flag of 1 goes on whatever the rest says. With 0, an empty dPlayerId goes on even for a
// foreign type, and so does a filled fPlayerId. With only dPlayerId filled, the login stops for a
// session "s" and for the type "other", but goes on for an empty session with type "dorvik".
INSTANTIATE_TEST_SUITE_P(
    Fields, VerifySessionTest,
    ::testing::Values(SessionCase{"BoundAlways", 1, "s", "", "d", "dorvik_in", true},
                      SessionCase{"DeviceAccountOnly", 0, "s", "", "d", "dorvik_in", false},
                      SessionCase{"WithAPlatformAccount", 0, "s", "f", "d", "dorvik_in", true},
                      SessionCase{"ForeignDeviceType", 0, "", "", "d", "other", false},
                      SessionCase{"OwnDeviceType", 0, "", "", "d", "dorvik", true},
                      SessionCase{"NoDeviceAccount", 0, "", "", "", "other", true}),
    [](const ::testing::TestParamInfo<SessionCase>& param) { return std::string(param.param.name); });

TEST_F(LoginTest, AServerProofWithALeadingZeroByteIsTheSameNumber) {
    // The peer puts a zero byte in front of its proof. Comparing byte strings would fail on the
    // length alone, so the client has to compare values.
    peer.proofForm = LoginPeer::ProofForm::LeadingZero;
    Login();
    EXPECT_EQ(Opcodes(), kWholeRoad);
    EXPECT_TRUE(net->IsUserVerify());
}

TEST_F(LoginTest, AForcedUpgradeRecordsTheDownloadAndSendsNothingMore) {
    peer.versionCode = 10037;
    // Code 10037 alone stops the login without more ado; together with this flag the client also
    // keeps the download address.
    peer.enforceUpgrade = true;
    Login();
    EXPECT_EQ(Opcodes(), kToVersion);
    EXPECT_EQ(GameDefines::DownloadSkipToUrl.ToUtf8(), peer.downloadUrl);
}

TEST_F(LoginTest, FirstLoginEntersTheGameAndWaitsForRoleCreation) {
    peer.firstLogin = true;
    Login();
    // The road ends at the entry request: for a first login neither the key request, 8196, nor the
    // save list, 8194, may follow until a role exists.
    EXPECT_EQ(Opcodes(), kToEntry);
    EXPECT_TRUE(net->HasEnterGS());
    EXPECT_TRUE(net->CipherOn());
    auto& states = online::GameStatusManager::Instance();
    // The state change may still be pending or already carried out when the steps end, so either
    // counts.
    EXPECT_TRUE(states.CurrentState() == online::GameState::GAME_STATE_ROLE_CREATE ||
                states.NextState() == online::GameState::GAME_STATE_ROLE_CREATE);
    // The entry reply holds role 90009 even for a first login, but PlayerID must stay at the
    // account id, 70001.
    EXPECT_EQ(data->MActorData->PlayerID, peer.accountId);  // the role that came along is not applied
}

TEST_F(LoginTest, BulletinsWithoutANoticeScreenDoNotHoldTheLoginBack) {
    peer.noticeCount = 2;
    Login();
    // With no ShowNotices handler set, the bulletins are queued but nobody has to dismiss them, so
    // the confirmation is handled at once.
    EXPECT_EQ(Opcodes(), kWholeRoad);
    EXPECT_FALSE(ThirdPartyPlatform::NoticeContralLoginServer);
    auto& queue = online::NetReceiver::Instance().NoticeQueue();
    ASSERT_EQ(queue.size(), 2u);
    EXPECT_EQ(queue.front().title, "Notice 0");
    EXPECT_EQ(queue.front().strLink, "https://example.invalid/news");
    EXPECT_EQ(queue.front().eType, online::NoticeInfo::ELinkType::HaveLink);
}

TEST_F(LoginTest, ANoticeScreenParksTheConfirmationUntilItIsDone) {
    size_t shown = 0;
    // The handler only notes the queue's length and never reports that the notices are done, which
    // keeps the login waiting. TearDown removes it again, as it refers to a local variable.
    online::NetReceiver::ShowNotices = [&](std::deque<online::NoticeInfo>& q) { shown = q.size(); };
    Login();
    // The confirmation request has gone out and been answered; what is held back is the handling
    // of that answer, and with it the game entry.
    EXPECT_EQ(Opcodes(), kToConfirm);
    EXPECT_EQ(shown, 1u);
    ASSERT_NE(GSNetManager::G_confirmLoginGameServer, nullptr);
    EXPECT_FALSE(net->HasLogined());

    // Stands in for the player closing the last notice. It must take up the parked reply and clear
    // it, so that the same confirmation cannot be handled twice.
    net->ResumeAfterNotices();
    Settle();
    EXPECT_EQ(Opcodes(), kWholeRoad);
    EXPECT_EQ(GSNetManager::G_confirmLoginGameServer, nullptr);
}

TEST_F(LoginTest, ABulletinErrorGoesStraightToTheConfirmation) {
    // A handler is set on purpose: without one the login would go on anyway, and the test would
    // not show that the error code makes the difference.
    online::NetReceiver::ShowNotices = [](std::deque<online::NoticeInfo>&) {};
    peer.noticeCode = 10001;
    Login();
    EXPECT_EQ(Opcodes(), kWholeRoad);
    // The refused push still carries one bulletin, which must not reach the queue.
    EXPECT_TRUE(online::NetReceiver::Instance().NoticeQueue().empty());
}

TEST_F(LoginTest, ANewLoginAfterGameEntryRunsNoHeartbeatBeforeItEntersAgain) {
    Login();
    ASSERT_TRUE(net->HasEnterGS());
    peer.versionCode = 10001;  // the second login stops at its first step
    const size_t before = server.RequestCount();
    // Called directly rather than through Login, so the next two checks see the flags before any
    // step has run. They must fall when the new login starts, not when its first reply arrives.
    ThirdPartyPlatform::OnLogin(true, "");
    EXPECT_FALSE(net->HasLogined());
    EXPECT_FALSE(net->HasEnterGS());
    ASSERT_TRUE(server.WaitForConnections(2));
    // Twenty-five virtual seconds hold two heartbeat intervals of 11 s, so a timer left running
    // from the first login would show up among the requests.
    for (int i = 0; i < 25; ++i)
        Step();
    const auto all = Opcodes();
    // The server's record spans both connections; skipping the first `before` entries leaves the
    // second login's requests.
    EXPECT_EQ(std::vector<int32_t>(all.begin() + static_cast<long>(before), all.end()), kToVersion);
}

TEST_F(LoginTest, AFailedSdkLoginConnectsNowhere) {
    ThirdPartyPlatform::OnLogin(false, "cancelled");
    EXPECT_EQ(log.With("[ThirdPartyPlatform]: OnLogin failed...").size(), 1u);
    // No connection may even be attempted after the SDK reports a failure.
    EXPECT_FALSE(net->IsValidate());
}

TEST_F(LoginTest, ACreatedRoleIsAppliedAndReported) {
    ThirdPartyPlatform::useSDKLogin = true;
    peer.firstLogin = true;
    server.SetReply(4097, [](const LoopbackGameServer::Request& q) {
        auto r = std::make_unique<::wy::GS2C_Create_Player_Res>();
        r->set_errorcode(10000);
        auto* role = r->mutable_playerrole();
        // Differs from both the account id, 70001, and the entry reply's role, 90009, so PlayerID
        // can only have come from this reply.
        role->set_roleid(4242);
        role->set_rolename(dynamic_cast<const ::wy::C2GS_Create_Player_Req&>(*q.message).rolename());
        role->set_roleavatar("a2");
        role->set_rolegender(0);
        role->set_currtime(1735689700);
        return r;
    });
    Login();
    ASSERT_EQ(Opcodes(), kToEntry);
    data->MActorData->BasicData.Name = "Mira";
    // The analytics call ends with this level, which the server's reply does not contain: id 4242,
    // name Mira and level 4 join to "4242_Mira_4".
    data->MActorData->BasicData.LevelRole = 4;
    // The 86 is the game id. It is passed in only to show that it does not reach the server.
    online::NetSender::Instance().RequestCreatePlayer("Mira", 1, 86, "a2");
    Settle();
    const auto create = RequestOf<::wy::C2GS_Create_Player_Req>(4097);
    EXPECT_EQ(create.roleavatar(), "a2");
    EXPECT_EQ(create.rolesex(), 1);
    EXPECT_EQ(create.gameid(), 0) << "the game id is not sent with a new role";
    EXPECT_EQ(data->MActorData->PlayerID, 4242);
    const auto& calls = online::TalkingDataGA::Calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().method, "_creatRole_Talkingdata");
    EXPECT_EQ(calls.back().argument, "4242_Mira_4");
    EXPECT_EQ(Opcodes().back(), 4097) << "no key request follows a created role";
}

TEST_F(LoginTest, BindingKeepsTheAccountUntilRefusedAndUnbindingFallsBackToTheDeviceId) {
    GSNetManager::bindHashKey = "loopback-bind-key-00023";
    Login();
    // Installed after the login, so the refusal applies to the bind request alone.
    server.SetReply(24580, [](const LoopbackGameServer::Request&) {
        auto r = std::make_unique<::wy::LS2C_Account_Bind_Res>();
        r->set_errorcode(10053);
        return r;
    });
    online::NetSender::Instance().RequestUserBinding("mira", "pw");
    // The new account is stored as soon as the request is made, before any reply; the refusal then
    // has to undo it.
    EXPECT_EQ(GameDefines::Setting_LoginName, "mira");
    EXPECT_EQ(GameDefines::Setting_LoginPass, "pw");
    Settle();
    const auto bind = RequestOf<::wy::C2LS_Account_Bind_Req>(24580);
    // What goes out is the MD5 of the password followed directly by the bind key, not the password
    // itself.
    EXPECT_EQ(bind.password(), LoginPeer::Md5Hex("pwloopback-bind-key-00023"));
    EXPECT_EQ(bind.deviceuniqueid(), kDeviceId);
    EXPECT_EQ(bind.cooperateid(), "qz");
    EXPECT_TRUE(GameDefines::Setting_LoginName.IsNullOrEmpty()) << "a refused bind forgets the account";
    EXPECT_TRUE(GameDefines::Setting_LoginPass.IsNullOrEmpty());

    // The refused bind has just emptied the name. Filling it again makes sure that the unbind is
    // what empties it below.
    GameDefines::Setting_LoginName = "kept";
    online::NetSender::Instance().RequestUserUnbinding("");
    Settle();
    const auto unbind = RequestOf<::wy::C2LS_Account_Unbind_Req>(24581);
    EXPECT_EQ(unbind.accountname(), kDeviceId);
    EXPECT_EQ(unbind.deviceuniqueid(), kDeviceId);
    EXPECT_TRUE(GameDefines::Setting_LoginName.IsNullOrEmpty()) << "an accepted unbind forgets the account";
    // TearDown does not reset this static key, so it has to be cleared here or it would carry over
    // into later tests.
    GSNetManager::bindHashKey = tfw::String::Empty();
}

// The fake SDK: its messages come from an input script, as the device's SDK sends them.
TEST_F(LoginTest, TheSdkLoginResultFromAnInputScriptStartsTheLogin) {
    // The receiver must sit on the object that the script's message names, or AndroidLogin would
    // find no handler.
    rig.Scene().Find("GlobalScripts")->AddComponent<online::QZReceiver>();
    // The JSON is a quoted argument of the script line, so its own quotes are escaped. Nothing
    // here calls OnLogin; the message alone has to start the login.
    script = host::InputScript::Parse(
        R"(3 message GlobalScripts AndroidLogin "{\"state_code\": \"300\", \"data\": {\"validateInfo\": \"sess-9\", )"
        R"(\"channel_id\": \"77\", \"verifyId\": \"v1\", \"platformname\": \"wolm\"}}")"
        "\n");
    // The engine is handed a pointer, so the script is a fixture member. It is declared before the
    // rig and therefore outlives it.
    rig.engine->AddFrontEnd(&script);
    Settle();
    ASSERT_EQ(Opcodes(), kWholeRoad);
    const auto verify = RequestOf<::wy::C2LS_Verify_Session_Req>(24583);
    EXPECT_EQ(verify.sessionid(), "sess-9");
    EXPECT_EQ(verify.verifyid(), "v1");
    EXPECT_EQ(ThirdPartyPlatform::ChannelId, "77");

    // The SDK's logout asks for a restart.
    EXPECT_TRUE(rig.Scene().SendMessage("GlobalScripts", "QZ_Logout", ""));
    EXPECT_TRUE(online::Globals::Instance().Is_NextFlagRestart());
    // SendMessage reports whether a handler took the message, so an unknown name gives false.
    EXPECT_FALSE(rig.Scene().SendMessage("GlobalScripts", "NoSuchMessage", ""));
}

TEST_F(LoginTest, AnSdkLoginResultThatIsNoLoginStartsNothing) {
    auto& sdk = rig.Scene().Find("GlobalScripts")->AddComponent<online::QZReceiver>();
    // The flag tells whether a connection must be started. Broken JSON, trailing text and state
    // code 500 must not start one; code 600 does, even as a number and without a data object.
    const std::pair<const char*, bool> cases[] = {
        {R"({"state_code":"500","data":{"validateInfo":"x"}})", false},
        {R"({"state_code":"300","data":)", false},  // cut short
        {"not json at all", false},
        {R"({"state_code":"300"} trailing)", false},
        {R"({"state_code":600})", true},  // a number serves as well
    };
    for (const auto& [json, login] : cases) {
        // Each round starts with an old session id and no connection, so the checks see only what
        // this message did. The old id must go even when the login is refused.
        ThirdPartyPlatform::SessionId = "earlier";
        net->Disconnect();
        sdk.AndroidLogin(tfw::String::FromUtf8(json));
        EXPECT_EQ(net->IsValidate(), login) << json;
        EXPECT_EQ(ThirdPartyPlatform::SessionId.IsNullOrEmpty(), true) << json;
    }
    // Four of the five messages count as failed logins; the one with code 600 does not.
    EXPECT_EQ(log.With("[ThirdPartyPlatform]: OnLogin failed...").size(), 4u);
}

TEST(GSNetManagerCredentials, TheAccountIsTheDeviceIdsFirstNineDigits) {
    // The account is text, so leading zeros stay: twelve zeros and a 7 give nine zeros. Fewer than
    // nine digits are used as they are, and an id without digits falls back to 188888.
    const std::pair<const char*, const char*> cases[] = {
        {"a1b2c3d4e5f6g7h8i9j0k1", "123456789"},
        {"abcdefgh", "188888"},
        {"x42y", "42"},
        {"0000000000007", "000000000"},
    };
    for (const auto& [id, account] : cases)
        EXPECT_EQ(GSNetManager::ParseNumberString(id), account) << id;
}

TEST_F(LoginTest, ADeviceIdTooShortForThePasswordFailsTheChallenge) {
    net->SetUserMacDerivce("ab1");
    // The exception has to come before the SRP object is stored, so a failed challenge leaves no
    // half-built exchange behind.
    EXPECT_THROW(net->RequestLoginChallenge("x"), tfw::InvalidOperationException);
    EXPECT_EQ(net->SrpProtocol(), nullptr);
}

}  // namespace
}  // namespace nettest
