#pragma once
// The game server's response handlers, one per response opcode, each marked with its opcode and
// the message type its body is decoded as. The dispatch table (PacketManager.h) reads the marks
// when it is built and calls the handlers with the decoded packets.
//
// The marks are complete. The handlers of the login, the heartbeat and reconnect, and the
// cloud saves act once those features are in; until then they receive and do nothing, which is
// all the pushed role and wealth messages and the upload-result reply ever need.

#include <string>
#include <typeindex>
#include <vector>

#include "net/Packet.h"
#include "net/PacketDeclarations.h"
#include "online/Singleton.h"

namespace online {

class NetReceiver : public Singleton<NetReceiver>, public IPacketHandlerClass {
public:
    /// One handler mark: the method, its opcode and its response type.
    struct Mark {
        const char* method;
        int32_t opcode;
        std::type_index type;
    };
    /// The 22 marks, in the order of the login road, the game server's own replies, the cloud
    /// saves and the pushes.
    static const std::vector<Mark>& Marks();

    NetReceiver() = default;

    std::string FullName() const override { return "NetReceiver"; }
    std::vector<PacketHandlerMethod> PacketHandlerMethods() override;

    void ReceiveCheckChannelAndVersion(Packet&) {}
    void ReceiveTh3PlatformVerifySession(Packet&) {}
    void ReceiveLoginChallenge(Packet&) {}
    void ReceiveLoginProof(Packet&) {}
    void ReceiveLoginConfirmGameServer(Packet&) {}
    void ReceiveUserBinding(Packet&) {}
    void ReceiveUserUnbinding(Packet&) {}
    void ReceiveLoginAnnouncement(Packet&) {}
    void ReceiverCreatePlayer(Packet&) {}
    void ReceiveEnterGameServer(Packet&) {}
    void OnMultiplePlayerLogin(Packet&) {}
    void ReceiverManagerKickout(Packet&) {}
    void ReceiveReConnectGameServer(Packet&) {}
    void ReceiveHeartBeat(Packet&) {}
    void ReceiveCheckPlayerName(Packet&) {}
    void ReceivePutBucket(Packet&) {}
    void ReceiveGetScord(Packet&) {}
    void ReceiveDelScordResult(Packet&) {}
    void ReceiveBucketKey(Packet&) {}
    void ReceiveSaveCheckResult(Packet&) {}
    void Receiveplayerrole(Packet&) {}
    void Receiveplayerwealth(Packet&) {}
};

}  // namespace online
