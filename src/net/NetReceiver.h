#pragma once
// The game server's response handlers, one per response opcode, each marked with its opcode and
// the message type its body is decoded as. The dispatch table (PacketManager.h) reads the marks
// when it is built and calls the handlers with the decoded packets.
//
// The pushed role and wealth messages and the upload-result reply are only decoded.

#include <deque>
#include <functional>
#include <string>
#include <typeindex>
#include <vector>

#include "net/NetReceiverPublisher.h"
#include "net/NoticeInfo.h"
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

    // The login and the game entry.
    void ReceiveCheckChannelAndVersion(Packet& packet);
    void ReceiveTh3PlatformVerifySession(Packet& packet);
    void ReceiveLoginChallenge(Packet& packet);
    void ReceiveLoginProof(Packet& packet);
    void ReceiveLoginConfirmGameServer(Packet& packet);
    void ReceiveUserBinding(Packet& packet);
    void ReceiveUserUnbinding(Packet& packet);
    /// Queues the bulletins and goes on to the server confirmation. With a notice screen
    /// installed, the confirm-server reply waits until the screen calls
    /// GSNetManager::ResumeAfterNotices; without one the login goes straight on.
    void ReceiveLoginAnnouncement(Packet& packet);
    void ReceiverCreatePlayer(Packet& packet);
    void ReceiveEnterGameServer(Packet& packet);
    // Pushes and the connection's watch.
    void OnMultiplePlayerLogin(Packet& packet);
    void ReceiverManagerKickout(Packet& packet);
    void ReceiveReConnectGameServer(Packet& packet);
    void ReceiveHeartBeat(Packet& packet);
    void ReceiveCheckPlayerName(Packet&) {}
    // The cloud saves.
    /// Allowed: the waiting save uploads; refused: it is dropped.
    void ReceivePutBucket(Packet& packet);
    void ReceiveGetScord(Packet& packet);
    void ReceiveDelScordResult(Packet& packet);
    void ReceiveBucketKey(Packet& packet);
    void ReceiveSaveCheckResult(Packet&) {}
    void Receiveplayerrole(Packet&) {}
    void Receiveplayerwealth(Packet&) {}

    /// The bulletins of the last login, oldest first.
    std::deque<NoticeInfo>& NoticeQueue() { return m_noticeQueue; }
    /// Shows the bulletins; null while the system has no notice screen.
    using NoticeScreen = std::function<void(std::deque<NoticeInfo>&)>;
    static inline NoticeScreen ShowNotices;

    const NetReceiverPublisher& Publisher() const { return _mPublisher; }

private:
    std::deque<NoticeInfo> m_noticeQueue;
    NetReceiverPublisher _mPublisher;
};

}  // namespace online
