#include "net/NetReceiver.h"

#include <cstring>

#include "net/messages/WyMessages.h"

namespace online {

namespace {

using namespace wy;

template <class T>
std::type_index Type() {
    return std::type_index(typeid(T));
}

using Method = void (NetReceiver::*)(Packet&);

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

Method Find(const char* name) {
    for (const Binding& b : kBindings) {
        if (std::strcmp(b.name, name) == 0) return b.method;
    }
    return nullptr;
}

}  // namespace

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

std::vector<PacketHandlerMethod> NetReceiver::PacketHandlerMethods() {
    std::vector<PacketHandlerMethod> methods;
    for (const Mark& mark : Marks()) {
        PacketHandlerMethod m;
        m.name = mark.method;
        m.marks.push_back(PacketHandlerAttribute(mark.opcode, mark.type));
        if (Method method = Find(mark.method)) m.call = [this, method](Packet& p) { (this->*method)(p); };
        methods.push_back(std::move(m));
    }
    return methods;
}

}  // namespace online
