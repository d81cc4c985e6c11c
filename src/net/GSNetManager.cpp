/*
 * Carries a player from the version check to an encrypted game connection, and keeps that
 * connection alive. Each Receive method checks a reply and, on success, usually sends the next
 * request: session check, SRP challenge, proof, server confirmation, entering the game server.
 * srpProtocol lives from the challenge to the proof and yields the session key, which later
 * identifies the player and keys the header cipher. Once the player is in, OnFixedStep counts time
 * for heartbeats. Too many counted intervals start a reconnect, which drops the cipher until
 * StartCrypt is called again.
 */
#include "net/GSNetManager.h"

#include <memory>

#include "cloud/ThirdPartyPlatform.h"
#include "cloud/ZandelPlayerData.h"
#include "core/Exception.h"
#include "core/StringEx.h"
#include "host/SystemFacts.h"
#include "net/HashUtilities.h"
#include "net/NetSender.h"
#include "net/PacketManager.h"
#include "online/Debug.h"
#include "online/GameDataManager.h"
#include "online/GameDefines.h"
#include "online/Globals.h"
#include "online/config/StrParser.h"

namespace online {

namespace {

using Cryptography::BigInteger;
using Cryptography::HashUtilities;
using Cryptography::SecureRemotePassword;
using tfw::String;
using namespace wy;

constexpr int32_t kSuccess = 10000;
constexpr int32_t kVersionNeedUpdate = 10037;

ZandelPlayerData& Actor() {
    GameDataManager* data = Globals::Instance().MGameDataManager.get();
    if (!data || !data->MActorData) throw tfw::NullReferenceException("no account record");
    return *data->MActorData;
}

// The message belongs to the packet, so a handler that keeps it after returning must copy it, as
// ReceiveLoginConfirmGameServer does.
template <class T>
const T& Body(const Packet& packet) {
    const T* m = packet.As<T>();
    if (!m) throw tfw::InvalidOperationException("a reply without its message");
    return *m;
}

// Tells an absent field from an empty one: only the absent one throws.
const std::vector<uint8_t>& Field(const Bytes& bytes, const char* name) {
    if (!bytes)
        throw tfw::InvalidOperationException(tfw::String::FromUtf8(std::string("the reply has no ") + name));
    return *bytes;
}

BigInteger FromReply(const std::vector<uint8_t>& bytes) {
    return BigInteger::FromBytes(HashUtilities::AddZeroFirst(bytes));
}

// Works unit by unit, so the length never changes.
String Upper(const String& text) {
    std::u16string units = text.ToU16();
    for (char16_t& c : units)
        c = tfw::StringEx::ToUpper(c);
    return String(units);
}

String Num(int64_t value) {
    return String::FromUtf8(std::to_string(value));
}

int32_t GameServerId() {
    auto id = StrParser::TryParseDecInt(GameDefines::Setting_GameServerID);
    if (!id) throw tfw::FormatException("the game server id is not a decimal number");
    return *id;
}

}  // namespace

GSNetManager::GSNetManager() {
    m_state = ConnectionState::NotConnect;
    m_sequencePacket = true;
    reconnectCount = 0;
    reconnectInterval = 0;
    SwitchCipherOff();
}

// Clears the progress flags, the heartbeat counters and a held confirmation. The session key,
// srpProtocol and packetCrypt are not touched here.
void GSNetManager::ResetLoginProgress() {
    m_isUserVerify = false;
    m_hasLogined = false;
    m_hasEnterGS = false;
    hbIntervalTimer = 0;
    hbSendCount = 0;
    G_confirmLoginGameServer.reset();
    ThirdPartyPlatform::NoticeContralLoginServer = false;
}

// The login -------------------------------------------------------------------------------------

void GSNetManager::RequestCheckChannelAndVersion(const String& channel, const String& version,
                                                 const String& sdkVersion) {
    NetSender::Instance().RequestCheckChannelAndVersion(channel, version, sdkVersion);
}

void GSNetManager::ReceiveCheckChannelAndVersion(Packet& packet) {
    const auto& res = Body<LS2C_Channel_And_Version_Res>(packet);
    if (res.errorCode == kSuccess) {
        Debug::LogWarning(String("ReceiveCheckChannelAndVersion---") + Num(res.errorCode));
        const String platform =
            ThirdPartyPlatform::useSDKLogin ? ThirdPartyPlatform::ChannelId : String(GameDefines::PlatTovra);
        NetSender::Instance().RequestTh3PlatformVerifySession(ThirdPartyPlatform::SessionId, platform,
                                                              ThirdPartyPlatform::SDKVersion, false);
    } else if (res.errorCode == kVersionNeedUpdate && res.isEnforceUpgrade) {
        GameDefines::DownloadSkipToUrl = res.versionDownload;
    }
}

void GSNetManager::ReceiveTh3PlatformVerifySession(Packet& packet) {
    const auto& res = Body<LS2C_Verify_Session_Res>(packet);
    // Only a null id is an error. An empty one is a valid answer, which the tests below tell
    // apart.
    if (res.sessionId.IsNull()) throw tfw::InvalidOperationException("the reply has no session id");
    // Stored before the tests below, so the account name is known even when the login stops there.
    GameDefines::Setting_LoginName = res.cuid;
    ThirdPartyPlatform::UserUniqId = res.cuid;
    Debug::LogWarning(String("SendUserID+") + res.cuid);
    // An unbound account stops here in two cases, and no challenge is sent. One has a session and
    // a device player of type PlatTovra but no fPlayerId; the other has no session and a device
    // player of some type other than PlatTovra or "dorvik". With neither player id set, the login
    // goes on.
    if (res.bindFlag == 0) {
        const bool deviceAccountOnly = !res.sessionId.IsNullOrEmpty() && res.fPlayerId.IsNullOrEmpty() &&
                                       !res.dPlayerId.IsNullOrEmpty() &&
                                       res.dTypeId == GameDefines::PlatTovra;
        const bool foreignDevice = res.sessionId.IsNullOrEmpty() && !res.dPlayerId.IsNullOrEmpty() &&
                                   !(res.dTypeId == GameDefines::PlatTovra) && !(res.dTypeId == "dorvik");
        if (deviceAccountOnly || foreignDevice) return;
    }
    RequestLoginChallenge(GameDefines::Setting_LoginName);
}

String GSNetManager::ParseNumberString(const String& deviceId) {
    std::u16string digits;
    for (char16_t c : deviceId.View()) {
        // Nine digits at most keep the name within a 32-bit integer. An id such as "a1b2-345"
        // gives "12345", and one without digits gets the fixed name below.
        if (digits.size() >= 9) break;
        if (c >= u'0' && c <= u'9') digits.push_back(c);
    }
    return digits.empty() ? String("188888") : String(digits);
}

void GSNetManager::RequestLoginChallenge(const String& account, const String& /*password*/) {
    const String d = GetUserMacDevice();
    // Substring(1, 3) below takes three characters after the first, so four is the shortest length
    // that works.
    if (d.Size() < 4) throw tfw::InvalidOperationException("the device id is too short for the login");
    // The id keys the password: it is never written to the log.
    Debug::LogWarning("request challenge");
    String name = account;
    String cooperate;
    if (ThirdPartyPlatform::useSDKLogin) {
        cooperate = ThirdPartyPlatform::PlatformName;
    } else {
        // Without the SDK the `account` argument is not used: the name comes from the device id.
        name = ParseNumberString(d);
        cooperate = GameDefines::PlatTovra;
    }
    // Derived from the device id alone, so the same device gets the same password at each login,
    // and another id gives another password.
    const String password = HashUtilities::CalculateMD5Hash(d + sandHashKey + d.Substring(1, 3));
    // Each request starts a new exchange and discards the former one. SRP works with the
    // upper-cased name, while the request carries the name as it is.
    srpProtocol = std::make_unique<SecureRemotePassword>(Upper(name), password);
    NetSender::Instance().RequestLoginChallenge(name, d, cooperate);
}

void GSNetManager::ReceiveLoginChallenge(Packet& packet) {
    const auto& res = Body<LS2C_Login_Challenge_Res>(packet);
    if (res.errorCode != kSuccess) {
        GameDefines::Setting_LoginPass = String::Empty();
        Debug::Log(String("[LSNetManager]: ") + Num(res.errorCode) + " In ReceiveLoginChallenge");
        return;
    }
    if (!srpProtocol) throw tfw::InvalidOperationException("a challenge reply without a challenge");
    Debug::LogWarning(" receiveLoginChallenge ");
    // The server's value and the salt go in before the proof is read, because SRP computes the
    // proof from both.
    srpProtocol->SetPublicEphemeralValueB(FromReply(Field(res.b, "b")));
    srpProtocol->SetSalt(FromReply(Field(res.salt, "salt")));
    const std::vector<uint8_t> a = srpProtocol->PublicEphemeralValueA().ToBytes();
    const std::vector<uint8_t> m1 = srpProtocol->ClientSessionKeyProof_M().ToBytes();
    NetSender::Instance().RequestLoginProof(a, m1, ThirdPartyPlatform::SDKVersion, GameDefines::GAME_ID);
}

void GSNetManager::ReceiveLoginProof(Packet& packet) {
    const auto& res = Body<LS2C_Login_Proof_Res>(packet);
    // Shared by the two ways to fail: an error code from the server, and a server proof that does
    // not hold.
    auto refuse = [this] {
        m_isUserVerify = false;
        GameDefines::Setting_LoginPass = String::Empty();
    };
    if (res.errorCode != kSuccess) {
        refuse();
        Debug::Log(String("[LSNetManager]: ") + Num(res.errorCode) + " In ReceiveLoginProof");
        return;
    }
    if (!srpProtocol) throw tfw::InvalidOperationException("a proof reply without a challenge");
    srpProtocol->SetServerProof(FromReply(Field(res.m2, "m2")));
    // The server has to prove that it knows the same session key. Until then neither the key nor
    // any player data from the reply is taken over.
    if (!srpProtocol->ServerProofValid()) {
        refuse();
        return;
    }
    m_isUserVerify = true;
    // Comes before actor.SessionKey is filled below, which is the text form of m_sessionKey.
    // StartCrypt also keys its streams from it.
    SetSessionKey(srpProtocol->SessionKeyRaw().ToBytes());
    ZandelPlayerData& actor = Actor();
    actor.PlayerID = res.accountID;
    actor.PresentPlayerIcon = res.playerAvatar;
    actor.PresentPlayerLv = res.playerDegree;
    actor.PresentPlayerName = res.playerName;
    actor.SessionKey = HashUtilities::ArrayToString(m_sessionKey);
}

void GSNetManager::RequestEnterLoginServer() {
    // Both arguments are worked out before the call, so a missing account record or a malformed
    // server id throws with nothing sent and no settings written.
    NetSender::Instance().RequestLoginConfirmGameServer(Actor().PlayerID, GameServerId());
    GameDefines::Setting_ScreenQuality = 1;
    GameDefines::WriteConfigFile();
}

void GSNetManager::ReceiveLoginConfirmGameServer(Packet* packet) {
    // While notices hold the login back, the reply is only copied and kept, as the packet will be
    // gone when ResumeAfterNotices asks for it. A second reply replaces the first.
    if (ThirdPartyPlatform::NoticeContralLoginServer) {
        if (packet)
            G_confirmLoginGameServer =
                std::make_shared<LS2C_Confirm_Server_Res>(Body<LS2C_Confirm_Server_Res>(*packet));
        return;
    }
    // Taken out of the global, so a held reply is acted on once. It goes before a packet given to
    // this call.
    std::shared_ptr<LS2C_Confirm_Server_Res> res = std::move(G_confirmLoginGameServer);
    G_confirmLoginGameServer.reset();
    if (!res && packet)
        res = std::make_shared<LS2C_Confirm_Server_Res>(Body<LS2C_Confirm_Server_Res>(*packet));
    // Reached when the notices end before the reply has come. The flag is down by then, so the
    // reply is handled directly on arrival.
    if (!res) return;
    if (res->errorCode == kSuccess) {
        m_hasLogined = true;
        Debug::Log("[LSNetManager]: before request enter ReceiveLoginConfirmGameServer");
        RequestEnterGameServer();
        Debug::Log("[LSNetManager]: Success In ReceiveLoginConfirmGameServer");
        return;
    }
    // These codes end the step without a log line; no game server is entered.
    if (res->errorCode == 10040 || res->errorCode == 10041 || res->errorCode == 10050) return;
    Debug::Log(String("[LSNetManager]: ") + Num(res->errorCode) + " In ReceiveLoginConfirmGameServer");
}

void GSNetManager::ResumeAfterNotices() {
    // Has to be cleared first: with the flag still up, the call below would return at once and the
    // held reply would stay unused.
    ThirdPartyPlatform::NoticeContralLoginServer = false;
    ReceiveLoginConfirmGameServer(nullptr);
}

// The address is not used. The request relies on the PlayerID and SessionKey that
// ReceiveLoginProof stored.
void GSNetManager::RequestEnterGameServer(const String& /*address*/) {
    const ZandelPlayerData& actor = Actor();
    NetSender::Instance().RequestEnterGameServer(actor.PlayerID, actor.SessionKey,
                                                 {String("1.0.0.10"), String("1.0.0.1"), String("0")});
}

String GSNetManager::SrpSessionKey() const {
    // Null, not empty, tells the caller that no challenge was ever requested.
    if (!srpProtocol) return String();
    return HashUtilities::ArrayToString(srpProtocol->SessionKeyRaw().ToBytes());
}

void GSNetManager::StartCrypt() {
    // The streams first: without the keys nothing is switched on.
    if (!packetCrypt) packetCrypt = std::make_unique<PacketCrypt>(m_sessionKey);
    m_hasEnterGS = true;
    isEncryptProtol = true;
    canGetNextMessage = true;
}

void GSNetManager::OnEncrypt(std::span<uint8_t> frame) {
    // Only the first four bytes are enciphered; the rest of the frame stays as it is. The cipher
    // is a running stream, so each frame must pass here once, in the order of sending.
    if (isEncryptProtol && packetCrypt) packetCrypt->Encrypt(frame, 0, 4);
}

void GSNetManager::OnDecrypt(std::span<uint8_t> header) {
    if (isEncryptProtol && packetCrypt) packetCrypt->Decrypt(header, 0, 4);
}

tfw::String GSNetManager::GetUserMacDevice() {
    // The host is asked at first use and again as long as the id is empty; after that the stored
    // one is returned.
    if (m_udid.IsNullOrEmpty())
        SetUserMacDerivce(tfw::String::FromUtf8(host::CurrentSystemFacts().deviceUniqueIdentifier));
    return m_udid;
}

void GSNetManager::SetUserMacDerivce(const tfw::String& id) {
    m_udid = id.IsNull() ? tfw::String::Empty() : id;
    // Registered as soon as the id is known, so that later log lines do not show it.
    Debug::RedactInLogs(m_udid);
}

// Heartbeat and reconnect -----------------------------------------------------------------------

void GSNetManager::OnFixedStep() {
    // When one of these fails, the timer stops but keeps its value, and counting goes on from
    // there.
    if (m_hasLogined && m_socket && m_state == ConnectionState::Connected && m_hasEnterGS) {
        // The comparison comes first: with one-second steps a heartbeat goes out every 11 s.
        if (hbIntervalTimer >= HB_SEND_INTERVAL) {
            // Must run before the timer is reset, because RequestHeartBeat divides hbIntervalTimer
            // to count the intervals; after a reset it would add 0.
            RequestHeartBeat();
            hbIntervalTimer = 0;
        } else {
            hbIntervalTimer += FixedStepSeconds();
        }
    }
    NetManager::OnFixedStep();
}

void GSNetManager::RequestHeartBeat() {
    // Counts whole intervals, not calls. With an interval of 10, a timer at 10 adds 1, and one
    // that a long step took to 25 adds 2.
    hbSendCount += static_cast<int32_t>(hbIntervalTimer / HB_SEND_INTERVAL);
    // At the limit the reconnect takes the place of the heartbeat, and none is sent.
    if (hbSendCount >= HB_SEND_FAIL_LIMIT) {
        ReconnectServer();
        Debug::Log("[HeartBeat:]The net connect is lost. will try reconnect the net.");
        return;
    }
    if (m_state != ConnectionState::ConnectFailed) NetSender::Instance().RequestHeartBeat();
}

void GSNetManager::ReconnectServer() {
    NetManager::ReconnectServer();
    hbSendCount = 0;
    // Stops the heartbeats until StartCrypt sets it again.
    m_hasEnterGS = false;
    isEncryptProtol = false;
    // The server's streams start afresh on a new connection, so the old positions are useless.
    // With the pointer empty, StartCrypt builds new streams from m_sessionKey.
    packetCrypt.reset();
}

void GSNetManager::ReconnectDoneProc(ConnectionState state) {
    switch (state) {
        case ConnectionState::Connected: {
            reconnectCount = 0;
            GameDataManager* data = Globals::Instance().MGameDataManager.get();
            // A missing account record gives id 0 here, where Actor() would throw.
            const int64_t roleId = data && data->MActorData ? data->MActorData->PlayerID : 0;
            NetSender::Instance().RequestReConnectGameServer(roleId);
            Debug::Log("[Reconnect:]Try reconnect game server is successful.");
            break;
        }
        case ConnectionState::NotConnect:
        case ConnectionState::ConnectFailed:
            ++reconnectCount;
            // Logs at each multiple of the limit: with a limit of 3, at failures 3, 6 and 9. The
            // restart below is raised at every failure, whatever the count.
            if (reconnectCount % RECONNECT_FAIL_LIMIT == 0)
                Debug::Log("[Reconnect:]The connect time is too long. please quit game.");
            Globals::Instance().RaiseRestart(RestartCause::ReconnectFailed);
            Debug::Log("[Reconnect:]The connect request is failed.");
            break;
        case ConnectionState::Connecting:
            break;
    }
    Debug::Log(String("[Reconnect:]Try reconnect game server count is ") + Num(reconnectCount));
}

}  // namespace online
