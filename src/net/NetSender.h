#pragma once
// The request builders of the game-server protocol, one per request opcode, each marked with its
// opcode, the game-packet flag and whether it is sequenced (role creation 4097 and game entry
// 4098 only). The dispatch table reads the marks when it is built. One shared instance, made on
// first use; it holds no state. Every builder queues its packet on the global connection
// (NullReferenceException without one). The heartbeat's builder carries no mark.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/String.h"
#include "net/PacketDeclarations.h"

namespace online {

class NetSender : public IPacketRequestClass {
public:
    static NetSender& Instance();

    std::string FullName() const override { return "NetSender"; }
    std::vector<PacketRequestMethod> PacketRequestMethods() const override;

    // The login (24577 to 24583) ----------------------------------------------------------------
    void RequestCheckChannelAndVersion(const tfw::String& channelId, const tfw::String& versionNum,
                                       const tfw::String& sdkVersion);
    void RequestTh3PlatformVerifySession(const tfw::String& sessionId, const tfw::String& platform,
                                         const tfw::String& sdkVersion, bool bind);
    void RequestLoginChallenge(const tfw::String& account, const tfw::String& deviceId,
                               const tfw::String& cooperateId);
    /// FormatException when Setting_GameServerID is not a 32-bit decimal number.
    void RequestLoginProof(std::span<const uint8_t> a, std::span<const uint8_t> m1,
                           const tfw::String& sdkVersion, int32_t gameId);
    void RequestLoginConfirmGameServer(int64_t accountId, int32_t serverId);
    void RequestUserBinding(const tfw::String& account, const tfw::String& password);
    void RequestUserUnbinding(const tfw::String& account);

    // The game server ---------------------------------------------------------------------------
    /// The session-key text is not sent.
    void RequestEnterGameServer(int64_t roleId, const tfw::String& sessionKey,
                                const std::vector<tfw::String>& nodeVersions);
    void RequestCheckRandomNameRepeat(const tfw::String& name);
    /// The country id is not sent.
    void RequestCreatePlayer(const tfw::String& roleName, int32_t gender, int32_t countryId,
                             const tfw::String& avatarName);
    // The cloud saves -----------------------------------------------------------------------------
    /// 8193: asks to upload a save.
    void RequestSaveScord(const tfw::String& fileName, const tfw::String& objKey, int64_t gold,
                          const tfw::String& saveTime);
    /// 8194: the saved slots.
    void RequestGetScordList();
    /// 8195: deletes a slot.
    void RequestDelScord(int32_t operateId);
    /// 8197: an upload's outcome (result 1 uploaded, 0 failed) and the MD5 of its data.
    void RequestCheckSaveResult(int32_t operateId, int32_t result, const tfw::String& md5);
    /// 8196: the cloud-save keys of one type (-1: all).
    void RequestOssKey(int32_t keyType);
    /// 4103 with role id 6, always.
    void RequestHeartBeat();
    /// 4102, which the connection puts at the front of its queue.
    void RequestReConnectGameServer(int64_t roleId);
};

}  // namespace online
