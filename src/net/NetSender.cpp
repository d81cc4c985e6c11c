/*
 * Builds the requests to the login and game servers and queues them on the connection. A request
 * method fills a message from its arguments and the global settings and hands it to Queue with its
 * opcode; it returns before anything is known of the outcome, and the reply arrives at the
 * NetReceiver handler marked with the same opcode. The connection must exist in Globals before a
 * request is made, otherwise the call throws.
 */
#include "net/NetSender.h"

#include "cloud/TalkingDataGA.h"
#include "cloud/ThirdPartyPlatform.h"
#include "core/Exception.h"
#include "net/GSNetManager.h"
#include "net/HashUtilities.h"
#include "online/Debug.h"
#include "online/GameDataManager.h"
#include "online/GameDefines.h"
#include "online/Globals.h"
#include "online/config/StrParser.h"

namespace online {

namespace {

using tfw::String;
using namespace wy;

// Looked up again at each use and never stored, so a connection replaced in Globals is picked up
// by the next request.
GSNetManager& Connection() {
    GSNetManager* net = Globals::Instance().MGSNetManager.get();
    if (!net) throw tfw::NullReferenceException("no game-server connection");
    return *net;
}

// Takes the message by value and moves it into the packet, so the caller's message is spent
// afterwards. Send is given no callback, so none is registered for the opcode.
template <class T>
void Queue(int32_t opcode, T message) {
    Connection().Send(Packet::Make(opcode, std::move(message)));
}

// Throws on text such as abc, so that a proof is never sent for a server the player did not
// choose.
int32_t GameServerId() {
    auto id = StrParser::TryParseDecInt(GameDefines::Setting_GameServerID);
    if (!id) throw tfw::FormatException("the game server id is not a decimal number");
    return *id;
}

}  // namespace

// Built at the first call and kept until the program ends; the language makes that first
// construction happen once even with several threads.
NetSender& NetSender::Instance() {
    static NetSender instance;
    return instance;
}

// Lists the requests with their opcodes and whether they are sequenced. Only creating a player and
// entering the game are; the heartbeat has no entry.
std::vector<PacketRequestMethod> NetSender::PacketRequestMethods() const {
    struct Mark {
        const char* method;
        int32_t opcode;
        bool sequenced;
    };
    static const Mark kMarks[] = {
        {"RequestCheckChannelAndVersion", 24582, false},
        {"RequestTh3PlatformVerifySession", 24583, false},
        {"RequestLoginChallenge", 24577, false},
        {"RequestLoginProof", 24578, false},
        {"RequestLoginConfirmGameServer", 24579, false},
        {"RequestUserBinding", 24580, false},
        {"RequestUserUnbinding", 24581, false},
        {"RequestCreatePlayer", 4097, true},
        {"RequestEnterGameServer", 4098, true},
        {"RequestReConnectGameServer", 4102, false},
        {"RequestCheckRandomNameRepeat", 4104, false},
        {"RequestSaveScord", 8193, false},
        {"RequestGetScordList", 8194, false},
        {"RequestDelScord", 8195, false},
        {"RequestOssKey", 8196, false},
        {"RequestCheckSaveResult", 8197, false},
    };
    std::vector<PacketRequestMethod> methods;
    // The middle value is the same for all the marks, which is why the table has no column for it.
    for (const Mark& m : kMarks)
        methods.push_back({m.method, {PacketSequenceAttribute{m.opcode, true, m.sequenced}}});
    return methods;
}

void NetSender::RequestCheckChannelAndVersion(const String& channelId, const String& versionNum,
                                              const String& sdkVersion) {
    C2LS_Channel_And_Version_Req req;
    // Needs the connection, so without one the call throws here, before the event is reported.
    req.deviceUniqueID = Connection().GetUserMacDevice();
    req.channelId = channelId;
    req.versionNum = versionNum;
    req.sdkVersion = sdkVersion;
    req.system = ThirdPartyPlatform::System;
    TalkingDataGA::QZ_Event("checkversion");
    Debug::Log("send check channelandversion ");
    Queue(24582, std::move(req));
}

void NetSender::RequestTh3PlatformVerifySession(const String& sessionId, const String& platform,
                                                const String& sdkVersion, bool bind) {
    C2LS_Verify_Session_Req req;
    req.deviceUniqueID = Connection().GetUserMacDevice();
    req.sessionId = sessionId;
    req.channelId = platform;
    req.gameId = GameDefines::GAME_ID;
    req.pmtChannelId = ThirdPartyPlatform::ChannelID_Long;
    req.sdkVersion = sdkVersion;
    req.system = ThirdPartyPlatform::System;
    GameDataManager* data = Globals::Instance().MGameDataManager.get();
    // The server id is kept as text. With no account record yet, 0 is sent, and 0 is also the
    // fallback given to the parser.
    req.serverId =
        data && data->MActorData ? StrParser::ParseDecInt(data->MActorData->PresentServerID, 0) : 0;
    req.verifyId = ThirdPartyPlatform::verifyId;
    // The message carries the flag as a number, 1 for binding and 0 for a plain login.
    req.bindFlag = bind ? 1 : 0;
    TalkingDataGA::QZ_Event("reqlogin");
    Queue(24583, std::move(req));
}

void NetSender::RequestLoginChallenge(const String& account, const String& deviceId,
                                      const String& cooperateId) {
    C2LS_Login_Challenge_Req req;
    req.accountName = account;
    req.deviceUniqueID = deviceId;
    req.cooperateID = cooperateId;
    req.pmtChannelId = ThirdPartyPlatform::ChannelID_Long;
    TalkingDataGA::QZ_Event("loginsessionone");
    Queue(24577, std::move(req));
}

void NetSender::RequestLoginProof(std::span<const uint8_t> a, std::span<const uint8_t> m1,
                                  const String& sdkVersion, int32_t gameId) {
    C2LS_Login_Proof_Req req;
    // Copies the bytes into the message, so the caller's buffers may go once the call returns. The
    // field counts as present even when the span is empty.
    req.a.emplace(a.begin(), a.end());
    req.m1.emplace(m1.begin(), m1.end());
    req.sdkVersion = sdkVersion;
    // Can throw. Standing before the event and the queueing, it leaves nothing reported or sent
    // when the setting is malformed.
    req.serverId = GameServerId();
    req.gameId = gameId;
    TalkingDataGA::QZ_Event("loginsessiontwo");
    Queue(24578, std::move(req));
}

void NetSender::RequestLoginConfirmGameServer(int64_t accountId, int32_t serverId) {
    C2LS_Confirm_Server_Req req;
    req.accountID = accountId;
    req.serverID = serverId;
    req.gameId = GameDefines::GAME_ID;
    req.distributeChannelID = ThirdPartyPlatform::ChannelId;
    Debug::Log("[NetSenders]: call  ReceiveLoginConfirmGameServer");
    Queue(24579, std::move(req));
}

void NetSender::RequestUserBinding(const String& account, const String& password) {
    C2LS_Account_Bind_Req req;
    req.accountName = account;
    // The message carries the digest of the password followed by the key. The order matters, as
    // swapping the two gives another digest.
    req.password = Cryptography::HashUtilities::CalculateMD5Hash(password + GSNetManager::bindHashKey);
    req.deviceUniqueID = Connection().M_udid();
    req.cooperateID = "qz";
    // Stored before the server has answered; ReceiveUserBinding empties both again if the binding
    // is refused.
    GameDefines::Setting_LoginName = account;
    GameDefines::Setting_LoginPass = password;
    Queue(24580, std::move(req));
}

void NetSender::RequestUserUnbinding(const String& account) {
    GSNetManager& net = Connection();
    String d = net.M_udid();
    // The connection's own id comes first and the device id is the fallback when that is empty.
    if (d.IsNullOrEmpty()) d = net.GetUserMacDevice();
    C2LS_Account_Unbind_Req req;
    // Without an account name the device id serves as the name too: an empty account on device u1
    // sends u1 in both fields, while bob on u1 sends bob and u1.
    req.accountName = account.IsNullOrEmpty() ? d : account;
    req.deviceUniqueID = d;
    req.cooperateID = "qz";
    Queue(24581, std::move(req));
}

void NetSender::RequestEnterGameServer(int64_t roleId, const String& /*sessionKey*/,
                                       const std::vector<String>& nodeVersions) {
    Debug::Log("[NetSender]: RequestEnterGameServer Begin send");
    C2GS_Enter_Game_Req req;
    req.roleId = roleId;
    req.gameId = GameDefines::GAME_ID;
    req.deviceToken = ThirdPartyPlatform::DeviceToken;
    req.nodeList.clear();
    // A node's id is its position in the list, so the caller's order has meaning: versions 3 and 7
    // become node 0 with version 3 and node 1 with version 7. An empty list sends no nodes.
    for (size_t i = 0; i < nodeVersions.size(); ++i) {
        C2GS_Enter_Game_Req::node n;
        n.nodeId = static_cast<int32_t>(i);
        n.version = nodeVersions[i];
        req.nodeList.push_back(n);
    }
    req.deviceModel = 0;
    Debug::Log("[NetSender]: RequestEnterGameServer req.deviceModel is 0");
    Queue(4098, std::move(req));
    Debug::Log("[NetSender]: RequestEnterGameServer End send");
}

void NetSender::RequestCheckRandomNameRepeat(const String& name) {
    C2GS_Check_Player_Name_Req req;
    req.roleName = name;
    Queue(4104, std::move(req));
}

// The country id takes no part in the message.
void NetSender::RequestCreatePlayer(const String& roleName, int32_t gender, int32_t /*countryId*/,
                                    const String& avatarName) {
    C2GS_Create_Player_Req req;
    req.deviceToken = ThirdPartyPlatform::DeviceToken;
    req.roleName = roleName;
    req.roleAvatar = avatarName;
    req.roleSex = gender;
    Queue(4097, std::move(req));
}

// Asks for leave to upload and sends only the description of the save, not its data. The upload
// waits for the answer that ReceivePutBucket publishes.
void NetSender::RequestSaveScord(const String& fileName, const String& objKey, int64_t gold,
                                 const String& saveTime) {
    C2GS_OSS_Put_Bucket_Req req;
    req.fname = fileName;
    req.objKey = objKey;
    req.gold = gold;
    req.saveTime = saveTime;
    Queue(8193, std::move(req));
}

// The request has no fields to fill. Its reply ends the login wait, whether or not it is accepted.
void NetSender::RequestGetScordList() {
    Queue(8194, C2GS_OSS_Get_Bucket_Req());
}

// The id is the one the server gave with the save list. The local entry stays until
// ReceiveDelScordResult sees the deletion accepted.
void NetSender::RequestDelScord(int32_t operateId) {
    C2GS_OSS_Del_Bucket_Req req;
    req.operateId = operateId;
    Queue(8195, std::move(req));
}

// Reports how an upload ended, under the id that came with the permission. Its reply needs no
// action, and the handler for it is empty.
void NetSender::RequestCheckSaveResult(int32_t operateId, int32_t result, const String& md5) {
    C2GS_OSS_Notify_End_Req req;
    req.operateId = operateId;
    req.result = result;
    req.md5 = md5;
    Queue(8197, std::move(req));
}

void NetSender::RequestOssKey(int32_t keyType) {
    C2GS_OSS_Get_Bucket_Key_Req req;
    req.keyType = keyType;
    Queue(8196, std::move(req));
}

// An accepted reply is passed to the connection's own ReceiveHeartBeat.
void NetSender::RequestHeartBeat() {
    C2GS_Heartbeat_Req req;
    req.roleId = 6;
    Queue(4103, std::move(req));
}

// SendPacket puts this opcode at the front of the queue, ahead of requests still waiting from
// before the loss. It is not sequenced, and the cached requests are released only after its reply
// is accepted.
void NetSender::RequestReConnectGameServer(int64_t roleId) {
    C2GS_Reconnection_Req req;
    req.roleId = roleId;
    Queue(4102, std::move(req));
}

}  // namespace online
