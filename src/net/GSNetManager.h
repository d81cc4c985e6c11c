#pragma once
// The one concrete game-server connection, carried by the global object: it switches the header
// cipher on once the player has entered the game server and applies it to the length field of
// every frame, turns sequencing on, and keeps the device id of the login. The id is registered
// with the logger's redaction as soon as it is known, since the login password follows from it.

#include <span>

#include "core/String.h"
#include "net/NetManager.h"

namespace online {

class GSNetManager : public NetManager {
public:
    /// NotConnect, sequencing on, the header cipher off.
    GSNetManager();

    /// Entered the game server: the entered flag, the cipher and reading on; the cipher's streams
    /// are made from the session key unless they exist already (then they go on where they are).
    /// InvalidOperationException when the cipher's keys are not set.
    void StartCrypt();
    bool HasEnterGS() const { return m_hasEnterGS; }
    void SetHasEnterGS(bool entered) { m_hasEnterGS = entered; }

    /// The stored id, or (when none is stored) the device's unique identifier, which is stored.
    tfw::String GetUserMacDevice();
    /// The stored id as it is, possibly empty.
    const tfw::String& M_udid() const { return m_udid; }
    void SetUserMacDerivce(const tfw::String& id);

    /// The wait indicator shows nothing in this system.
    void ShowNetWait(int32_t) override {}
    void HideNetWait(int32_t) override {}

protected:
    /// With the cipher on, bytes 0 to 3 of the frame with the client-to-server stream.
    void OnEncrypt(std::span<uint8_t> frame) override;
    /// With the cipher on, bytes 0 to 3 of the header with the server-to-client stream.
    void OnDecrypt(std::span<uint8_t> header) override;
    bool BeCanGetNextMessage() override { return canGetNextMessage; }

private:
    tfw::String m_udid = tfw::String::Empty();
    bool m_hasEnterGS = false;
    bool canGetNextMessage = true;
};

}  // namespace online
