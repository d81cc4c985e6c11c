#pragma once
// The one concrete game-server connection, carried by the global object. Over one TCP connection
// it logs in at the login server (version, session, SRP challenge and proof, server confirm) and
// then enters the game server behind it, switching the header cipher on. Once in the game it
// sends a heartbeat every 11 s and, after three unanswered ones, reconnects and re-enters with
// the login's session key and role id. The device id is registered with the logger's redaction
// as soon as it is known, since the login password follows from it, and no line logs it.

#include <cstdint>
#include <memory>
#include <span>

#include "core/String.h"
#include "net/NetManager.h"
#include "net/SecureRemotePassword.h"
#include "net/messages/WyMessages.h"

namespace online {

class GSNetManager : public NetManager {
public:
    enum class GSLoginState : int32_t { LatestLogin = 1, OnceLogin = 2, NeverLogin = 3 };
    enum class GSRecommendState : int32_t { Recommend = 1, NotRecommend = 2 };

    /// Mixed into the SRP password; must match the login server's. A setting with no value
    /// built in (sand_hash_key of the online settings).
    static inline tfw::String sandHashKey = tfw::String::Empty();
    /// Appended to the password of the account-bind request; a setting like sandHashKey
    /// (bind_hash_key).
    static inline tfw::String bindHashKey = tfw::String::Empty();

    static constexpr float HB_SEND_INTERVAL = 10.0f;
    static constexpr int32_t HB_SEND_FAIL_LIMIT = 3;
    static constexpr int32_t RECONNECT_FAIL_LIMIT = 2;

    /// A confirm-server reply parked while the bulletins are on screen.
    static inline std::shared_ptr<wy::LS2C_Confirm_Server_Res> G_confirmLoginGameServer;

    /// NotConnect, sequencing on, the header cipher off.
    GSNetManager();

    // The login ---------------------------------------------------------------------------------
    /// Forgets how far an earlier login got (entered, logged in, verified, a parked reply), so
    /// nothing of it (the heartbeat above all) runs on the new connection. Called on every
    /// disconnect and by the SDK bridge before a new login connects.
    void ResetLoginProgress();

    void RequestCheckChannelAndVersion(const tfw::String& channel, const tfw::String& version,
                                       const tfw::String& sdkVersion);
    void ReceiveCheckChannelAndVersion(Packet& packet);
    void ReceiveTh3PlatformVerifySession(Packet& packet);
    /// The SRP credentials from the device id, then the challenge request. The password argument
    /// is not used. InvalidOperationException for a device id shorter than 4 characters.
    void RequestLoginChallenge(const tfw::String& account,
                               const tfw::String& password = tfw::String::Empty());
    void ReceiveLoginChallenge(Packet& packet);
    void ReceiveLoginProof(Packet& packet);
    /// Sends the server confirmation and rewrites the settings file.
    void RequestEnterLoginServer();
    /// With a packet: its reply, parked while bulletins are shown. Without one: the parked reply
    /// (once the bulletins are done), else nothing.
    void ReceiveLoginConfirmGameServer(Packet* packet);
    /// The bulletins have been shown: the parked confirm-server reply goes on.
    void ResumeAfterNotices();
    /// Sends the game entry; the address is not used.
    void RequestEnterGameServer(const tfw::String& address = tfw::String::Empty());

    /// The first 9 decimal digits of the device id, or "188888" when it has none.
    static tfw::String ParseNumberString(const tfw::String& deviceId);

    /// Entered the game server: the entered flag, the cipher and reading on; the cipher's streams
    /// are made from the session key unless they exist already (then they go on where they are).
    /// InvalidOperationException when the cipher's keys are not set.
    void StartCrypt();
    bool HasEnterGS() const { return m_hasEnterGS; }
    void SetHasEnterGS(bool entered) { m_hasEnterGS = entered; }
    bool IsUserVerify() const { return m_isUserVerify; }
    void SetIsUserVerify(bool verified) { m_isUserVerify = verified; }
    bool HasLogined() const { return m_hasLogined; }
    /// The exchange of the current attempt; null before the first challenge.
    Cryptography::SecureRemotePassword* SrpProtocol() const { return srpProtocol.get(); }
    /// The premaster secret's bytes as lowercase hexadecimal; null without an exchange.
    tfw::String SrpSessionKey() const;

    /// The stored id, or (when none is stored) the device's unique identifier, which is stored.
    tfw::String GetUserMacDevice();
    /// The stored id as it is, possibly empty.
    const tfw::String& M_udid() const { return m_udid; }
    void SetUserMacDerivce(const tfw::String& id);

    // Heartbeat and reconnect -------------------------------------------------------------------
    /// The heartbeat while in the game, then the base step.
    void OnFixedStep() override;
    /// Counts and sends one heartbeat, or, at the limit, gives the connection up and reconnects.
    void RequestHeartBeat();
    void ReceiveHeartBeat() { hbSendCount = 0; }
    /// The base reconnect, then out of the game with the cipher dropped.
    void ReconnectServer() override;
    /// After each connect attempt a reconnect started: on success the reconnection request.
    void ReconnectDoneProc(ConnectionState state) override;
    int32_t HbSendCount() const { return hbSendCount; }
    float HbIntervalTimer() const { return hbIntervalTimer; }
    int32_t ReconnectCount() const { return reconnectCount; }

    /// The wait indicator shows nothing in this system.
    void ShowNetWait(int32_t) override {}
    void HideNetWait(int32_t) override {}

protected:
    /// With the cipher on, bytes 0 to 3 of the frame with the client-to-server stream.
    void OnEncrypt(std::span<uint8_t> frame) override;
    /// With the cipher on, bytes 0 to 3 of the header with the server-to-client stream.
    void OnDecrypt(std::span<uint8_t> header) override;
    bool BeCanGetNextMessage() override { return canGetNextMessage; }
    void OnDisconnected() override { ResetLoginProgress(); }

private:
    tfw::String m_udid = tfw::String::Empty();
    std::unique_ptr<Cryptography::SecureRemotePassword> srpProtocol;
    bool m_isUserVerify = false;
    bool m_hasLogined = false;
    bool m_hasEnterGS = false;
    bool canGetNextMessage = true;
    float hbIntervalTimer = 0;
    int32_t hbSendCount = 0;
};

}  // namespace online
