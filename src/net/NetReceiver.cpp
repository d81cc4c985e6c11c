/*
 * Acts on the decoded replies of the login and game servers: a handler reads the reply's code and
 * then passes the packet to the connection, updates the account record or cloud-save manager, or
 * queues the next request. Game entry is a chain across handlers: the enter reply stores the role
 * and asks for the storage key, the key reply asks for the save list, and the list reply marks the
 * login as finished. The handlers reach their partners through Globals and share little state of
 * their own beyond the bulletin queue and the publisher. The dispatch table gets them from
 * PacketHandlerMethods, which joins the marks to the methods by name.
 */
#include "net/NetReceiver.h"

#include <cstring>

#include "cloud/OssManager.h"
#include "cloud/TalkingDataGA.h"
#include "cloud/ThirdPartyPlatform.h"
#include "cloud/ZandelPlayerData.h"
#include "core/Exception.h"
#include "host/Engine.h"
#include "net/GSNetManager.h"
#include "net/NetSender.h"
#include "net/PacketManager.h"
#include "net/messages/WyMessages.h"
#include "online/Debug.h"
#include "online/GameDataManager.h"
#include "online/GameDefines.h"
#include "online/GameStatusManager.h"
#include "online/Globals.h"

namespace online {

namespace {

using namespace wy;

// Wraps the type_info in a type_index because that can be copied and compared, which an entry of
// the marks vector needs.
template <class T>
std::type_index Type() {
    return std::type_index(typeid(T));
}

using Method = void (NetReceiver::*)(Packet&);

// One row of the name lookup. The name has to match the method text of its mark letter for letter,
// since the two are joined by string comparison.
struct Binding {
    const char* name;
    Method method;
};

// The methods by name, so that each mark finds its own.
const Binding kBindings[] = {
    {"ReceiveCheckChannelAndVersion", &NetReceiver::ReceiveCheckChannelAndVersion},
    {"ReceiveTh3PlatformVerifySession", &NetReceiver::ReceiveTh3PlatformVerifySession},
    {"ReceiveLoginChallenge", &NetReceiver::ReceiveLoginChallenge},
    {"ReceiveLoginProof", &NetReceiver::ReceiveLoginProof},
    {"ReceiveLoginConfirmGameServer", &NetReceiver::ReceiveLoginConfirmGameServer},
    {"ReceiveUserBinding", &NetReceiver::ReceiveUserBinding},
    {"ReceiveUserUnbinding", &NetReceiver::ReceiveUserUnbinding},
    {"ReceiveLoginAnnouncement", &NetReceiver::ReceiveLoginAnnouncement},
    {"ReceiverCreatePlayer", &NetReceiver::ReceiverCreatePlayer},
    {"ReceiveEnterGameServer", &NetReceiver::ReceiveEnterGameServer},
    {"OnMultiplePlayerLogin", &NetReceiver::OnMultiplePlayerLogin},
    {"ReceiverManagerKickout", &NetReceiver::ReceiverManagerKickout},
    {"ReceiveReConnectGameServer", &NetReceiver::ReceiveReConnectGameServer},
    {"ReceiveHeartBeat", &NetReceiver::ReceiveHeartBeat},
    {"ReceiveCheckPlayerName", &NetReceiver::ReceiveCheckPlayerName},
    {"ReceivePutBucket", &NetReceiver::ReceivePutBucket},
    {"ReceiveGetScord", &NetReceiver::ReceiveGetScord},
    {"ReceiveDelScordResult", &NetReceiver::ReceiveDelScordResult},
    {"ReceiveBucketKey", &NetReceiver::ReceiveBucketKey},
    {"ReceiveSaveCheckResult", &NetReceiver::ReceiveSaveCheckResult},
    {"Receiveplayerrole", &NetReceiver::Receiveplayerrole},
    {"Receiveplayerwealth", &NetReceiver::Receiveplayerwealth},
};

// Scans the rows in order and returns the first whose name is equal. It runs once per mark while
// the handler list is built, not per packet, so a linear search is enough.
Method Find(const char* name) {
    for (const Binding& b : kBindings) {
        if (std::strcmp(b.name, name) == 0) return b.method;
    }
    // PacketHandlerMethods tests for this null and leaves the call of that handler empty.
    return nullptr;
}

// The code the handlers compare with by equality, so any other value, 0 included, takes the path
// of a reply that was not accepted.
constexpr int32_t kSuccess = 10000;
// Told apart from other refusals only in ReceiveReConnectGameServer, where it raises a restart.
constexpr int32_t kInvalidClientParameter = 10002;

// Gives the message of a packet as the type the handler expects, and throws if the packet holds
// none of that type. The result is a reference to the packet's message and not a copy, so it must
// not be kept beyond the packet.
template <class T>
const T& Body(const Packet& packet) {
    const T* m = packet.As<T>();
    if (!m) throw tfw::InvalidOperationException("a reply without its message");
    return *m;
}

// For handlers that cannot go on without the connection: a missing one throws instead of being
// passed over. Globals keeps the ownership, so the reference is for use within the call.
GSNetManager& Connection() {
    GSNetManager* net = Globals::Instance().MGSNetManager.get();
    if (!net) throw tfw::NullReferenceException("no game-server connection");
    return *net;
}

// Checks the data manager before the record inside it, as the record can only be reached through
// the manager. Either one missing throws.
ZandelPlayerData& Actor() {
    GameDataManager* data = Globals::Instance().MGameDataManager.get();
    if (!data || !data->MActorData) throw tfw::NullReferenceException("no account record");
    return *data->MActorData;
}

// Copies the server's role into the account record with a local time stamp. The cast drops the
// fraction, so 12.9 since startup is passed as 12.
void ApplyRole(const Player_Role& role) {
    Actor().UpdateFromServerData(role, static_cast<int64_t>(host::EngineRealtimeSinceStartup()));
}

}  // namespace

// The table is built at the first call and the same vector is returned afterwards, so the
// reference stays valid. A new handler needs a row here and one of the same name in kBindings;
// with only this row it would be listed without a call.
const std::vector<NetReceiver::Mark>& NetReceiver::Marks() {
    static const std::vector<Mark> marks = {
        {"ReceiveCheckChannelAndVersion", 24582, Type<LS2C_Channel_And_Version_Res>()},
        {"ReceiveTh3PlatformVerifySession", 24583, Type<LS2C_Verify_Session_Res>()},
        {"ReceiveLoginChallenge", 24577, Type<LS2C_Login_Challenge_Res>()},
        {"ReceiveLoginProof", 24578, Type<LS2C_Login_Proof_Res>()},
        {"ReceiveLoginConfirmGameServer", 24579, Type<LS2C_Confirm_Server_Res>()},
        {"ReceiveUserBinding", 24580, Type<LS2C_Account_Bind_Res>()},
        {"ReceiveUserUnbinding", 24581, Type<LS2C_Account_Unbind_Res>()},
        {"ReceiveLoginAnnouncement", 24584, Type<LS2C_Login_Game_Notify_Res>()},
        {"ReceiverCreatePlayer", 4097, Type<GS2C_Create_Player_Res>()},
        {"ReceiveEnterGameServer", 4098, Type<GS2C_Enter_Game_Res>()},
        {"OnMultiplePlayerLogin", 4099, Type<GS2C_Multiple_Login_Res>()},
        {"ReceiverManagerKickout", 4100, Type<GS2C_Manager_Kick_Out_Res>()},
        {"ReceiveReConnectGameServer", 4102, Type<GS2C_Reconnection_Res>()},
        {"ReceiveHeartBeat", 4103, Type<GS2C_Heartbeat_Res>()},
        {"ReceiveCheckPlayerName", 4104, Type<GS2C_Check_Player_Name_Res>()},
        {"ReceivePutBucket", 8193, Type<GS2C_OSS_Put_Bucket_Res>()},
        {"ReceiveGetScord", 8194, Type<GS2C_OSS_Get_Bucket_Res>()},
        {"ReceiveDelScordResult", 8195, Type<GS2C_OSS_Del_Bucket_Res>()},
        {"ReceiveBucketKey", 8196, Type<GS2C_OSS_Get_Bucket_Key_Res>()},
        {"ReceiveSaveCheckResult", 8197, Type<GS2C_OSS_Notify_End_Res>()},
        {"Receiveplayerrole", 9473, Type<Send_Player_Role>()},
        {"Receiveplayerwealth", 9474, Type<Send_Player_Wealth>()},
    };
    return marks;
}

// Builds a fresh list at each call, one entry per mark and in the order of the marks.
std::vector<PacketHandlerMethod> NetReceiver::PacketHandlerMethods() {
    std::vector<PacketHandlerMethod> methods;
    for (const Mark& mark : Marks()) {
        PacketHandlerMethod m;
        m.name = mark.method;
        m.marks.push_back(PacketHandlerAttribute(mark.opcode, mark.type));
        // The lambda holds this receiver by plain pointer, so the receiver must outlive the table
        // that stores the call. The method pointer is copied into it, and no name is looked up
        // when a packet arrives.
        if (Method method = Find(mark.method)) m.call = [this, method](Packet& p) { (this->*method)(p); };
        methods.push_back(std::move(m));
    }
    return methods;
}

// The login -------------------------------------------------------------------------------------

void NetReceiver::ReceiveCheckChannelAndVersion(Packet& packet) {
    // The reply's code is not read here; the packet goes on whole to the connection's method of
    // the same name.
    TalkingDataGA::QZ_Event("checkversionsucess");
    Connection().ReceiveCheckChannelAndVersion(packet);
}

// Any code but 10000 ends here: no event is reported and the connection does not hear of the
// reply.
void NetReceiver::ReceiveTh3PlatformVerifySession(Packet& packet) {
    if (Body<LS2C_Verify_Session_Res>(packet).errorCode != kSuccess) return;
    TalkingDataGA::QZ_Event("reqloginsucess");
    Connection().ReceiveTh3PlatformVerifySession(packet);
}

void NetReceiver::ReceiveLoginChallenge(Packet& packet) {
    TalkingDataGA::QZ_Event("loginsessionone_sucess");
    Connection().ReceiveLoginChallenge(packet);
}

void NetReceiver::ReceiveLoginProof(Packet& packet) {
    TalkingDataGA::QZ_Event("loginsessiontwo_sucess");
    Connection().ReceiveLoginProof(packet);
}

// Continues the login after the proof. A code other than 10000 skips only the bulletins; the
// server confirmation is still requested, as long as the connection reports the user as verified.
void NetReceiver::ReceiveLoginAnnouncement(Packet& packet) {
    const auto& res = Body<LS2C_Login_Game_Notify_Res>(packet);
    Debug::Log(tfw::String("NoticeInfo____") + tfw::String::FromUtf8(std::to_string(res.errorCode)));
    // The server pushes its bulletins after any proof; one whose own proof did not match has not
    // shown it knows the password, and the login ends there.
    if (!Connection().IsUserVerify()) return;
    if (res.errorCode == kSuccess) {
        // Bulletins are added at the end in the server's order, so the front of the queue is the
        // oldest. The screen gets the queue itself and can take entries out.
        for (const auto& b : res.bulletins) {
            NoticeInfo n;
            n.title = b.title;
            n.content = b.content;
            n.strLink = b.linkUrl;
            n.eType = static_cast<NoticeInfo::ELinkType>(b.linkModelId);
            m_noticeQueue.push_back(std::move(n));
        }
        // Only a screen that shows the bulletins may hold the login back; it resumes it.
        ThirdPartyPlatform::NoticeContralLoginServer = static_cast<bool>(ShowNotices);
        // Called after the hold flag is set, so a change the screen makes to that flag during the
        // call is not overwritten.
        if (ShowNotices) ShowNotices(m_noticeQueue);
    }
    Connection().RequestEnterLoginServer();
}

void NetReceiver::ReceiveLoginConfirmGameServer(Packet& packet) {
    Connection().ReceiveLoginConfirmGameServer(&packet);
}

// The test is the reverse of the other handlers. RequestUserBinding stores the name and password
// when it sends, so success has nothing left to do and a refusal has to empty them again.
void NetReceiver::ReceiveUserBinding(Packet& packet) {
    if (Body<LS2C_Account_Bind_Res>(packet).errorCode == kSuccess) return;
    GameDefines::Setting_LoginName = tfw::String::Empty();
    GameDefines::Setting_LoginPass = tfw::String::Empty();
}

// Here the stored login is emptied on success; after a refused unbinding the account is still
// bound and its login is kept.
void NetReceiver::ReceiveUserUnbinding(Packet& packet) {
    if (Body<LS2C_Account_Unbind_Res>(packet).errorCode != kSuccess) return;
    GameDefines::Setting_LoginName = tfw::String::Empty();
    GameDefines::Setting_LoginPass = tfw::String::Empty();
}

void NetReceiver::ReceiveEnterGameServer(Packet& packet) {
    const auto& res = Body<GS2C_Enter_Game_Res>(packet);
    if (res.errorCode != kSuccess) return;
    // Comes before the branch on isFirst, so a new player and a returning one both pass through
    // it, and before the key request below is queued.
    Connection().StartCrypt();
    Debug::Log("[NetReceiver]: Success In ReceiveEnterGameServer");
    // A first entry has no role to apply. The game moves to role creation, and the storage key is
    // not requested on this path.
    if (res.isFirst) {
        GameStatusManager::Instance().SetGameState(GameState::GAME_STATE_ROLE_CREATE);
        return;
    }
    // An accepted reply may still carry no role. Without this test the next line would dereference
    // nothing.
    if (!res.playerRole) return;
    ApplyRole(*res.playerRole);
    // Starts the cloud-save part of the entry: ReceiveBucketKey handles the reply and requests the
    // save list, and ReceiveGetScord then sets loginFinish.
    NetSender::Instance().RequestOssKey(-1);
    Debug::Log("[NetReceiver]:  Request this player necessary data 0.1");
}

void NetReceiver::ReceiverCreatePlayer(Packet& packet) {
    const auto& res = Body<GS2C_Create_Player_Res>(packet);
    if (res.errorCode != kSuccess) {
        Debug::LogError("reguest error");
        return;
    }
    if (!res.playerRole) return;
    ApplyRole(*res.playerRole);
    Debug::Log("[NetReceiver]:  Request this player necessary data 0.1");
    Debug::Log("[NetReceiver]:  Request this player necessary data 0.2");
    Debug::Log("[NetReceiver]:  Request this player necessary data 0.3");
    // Read after ApplyRole, so the event reports the record as the reply has just updated it.
    const ZandelPlayerData& actor = Actor();
    TalkingDataGA::TalkingDataCreatRole(tfw::String::FromUtf8(std::to_string(actor.PlayerID)),
                                        actor.BasicData.Name,
                                        tfw::String::FromUtf8(std::to_string(actor.BasicData.LevelRole)));
}

// The cloud saves ------------------------------------------------------------------------------

void NetReceiver::ReceiveBucketKey(Packet& packet) {
    const auto& res = Body<GS2C_OSS_Get_Bucket_Key_Res>(packet);
    // The manager may be missing. The handler then skips storing the keys but still requests the
    // list.
    OssManager* oss = Globals::Instance().MOssManager.get();
    if (res.errorCode != kSuccess) {
        if (oss) oss->KeyRefused();
        return;
    }
    if (oss) {
        oss->KeyReceived();
        // The reply may list several keys. Type 2 goes to the upload side and type 1 to the
        // download side; other types are passed over. Types 2, 1 and 7 make one upload call and
        // one download call.
        for (const auto& key : res.userBucketKeys) {
            if (key.keyType == 2)
                oss->UpdateUpLoadOssStru(key.accessKeyId, key.accessKeySecret, key.securityToken);
            if (key.keyType == 1)
                oss->UpdateDownLoadOssStru(key.accessKeyId, key.accessKeySecret, key.securityToken);
        }
    }
    // Stands outside the manager test because the reply to this request is what lets the login
    // finish.
    NetSender::Instance().RequestGetScordList();
}

void NetReceiver::ReceiveGetScord(Packet& packet) {
    const auto& res = Body<GS2C_OSS_Get_Bucket_Res>(packet);
    if (res.errorCode == kSuccess) {
        OssManager* oss = Globals::Instance().MOssManager.get();
        for (const auto& b : res.userBuckets) {
            // A save named slot1 with 250 gold is reported as ossgetbucket_slot1_250.
            TalkingDataGA::QZ_Event(tfw::String("ossgetbucket_") + b.fname + "_" +
                                    tfw::String::FromUtf8(std::to_string(b.gold)));
            if (oss) oss->UpdateScordDic(b.operateId, b.objKey, b.bucket, b.gold, b.fname, b.saveTime, b.md5);
        }
    }
    // Set after a refused list as well, so a player whose saves cannot be listed still gets past
    // the login.
    GameDefines::loginFinish = true;
}

// Answers RequestSaveScord. Both outcomes are published, because the save waits for one of them:
// the first lets it upload, the second drops it.
void NetReceiver::ReceivePutBucket(Packet& packet) {
    const auto& res = Body<GS2C_OSS_Put_Bucket_Res>(packet);
    if (res.errorCode == kSuccess) {
        _mPublisher.NotifySaveScordToOss(res.operateId, res.bucket, res.objKey);
    } else {
        _mPublisher.NotifySaveScordRefused(res.errorCode);
    }
}

// The local entry goes only once the server has accepted the deletion, and it is found by the id
// in the reply, so nothing has to be remembered from the request.
void NetReceiver::ReceiveDelScordResult(Packet& packet) {
    const auto& res = Body<GS2C_OSS_Del_Bucket_Res>(packet);
    if (res.errorCode != kSuccess) return;
    if (OssManager* oss = Globals::Instance().MOssManager.get()) oss->DelOneScore(res.operateId);
}

// Pushes and the connection's watch -------------------------------------------------------------

void NetReceiver::OnMultiplePlayerLogin(Packet& packet) {
    // Only raises a flag; acting on the second login is left to the code that reads it.
    if (Body<GS2C_Multiple_Login_Res>(packet).errorCode == kSuccess) GameDefines::isMultiPlayerLogin = true;
}

void NetReceiver::ReceiverManagerKickout(Packet& packet) {
    if (Body<GS2C_Manager_Kick_Out_Res>(packet).errorCode == kSuccess)
        Globals::Instance().RaiseRestart(RestartCause::KickOut);
}

// Three outcomes: 10000 resumes the session, 10002 raises a restart, and any other code does
// nothing here.
void NetReceiver::ReceiveReConnectGameServer(Packet& packet) {
    const int32_t code = Body<GS2C_Reconnection_Res>(packet).errorCode;
    if (code == kSuccess) {
        // A reconnect leaves the header cipher off, so this comes before the cached requests are
        // released.
        Connection().StartCrypt();
        PacketManager::Instance().SendCacheRequestQueue();
        Debug::Log("Reconnect the game server successful.");
    } else if (code == kInvalidClientParameter) {
        Globals::Instance().RaiseRestart(RestartCause::ReconnectRefused);
    }
}

// Tests the connection itself instead of using Connection(), so a late reply with no connection
// left is dropped without an exception.
void NetReceiver::ReceiveHeartBeat(Packet& packet) {
    if (Body<GS2C_Heartbeat_Res>(packet).errorCode != kSuccess) return;
    Debug::Log("Receive the heart beat successful.");
    if (GSNetManager* net = Globals::Instance().MGSNetManager.get()) net->ReceiveHeartBeat();
}

}  // namespace online
