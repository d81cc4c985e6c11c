#include "net/GSNetManager.h"

#include <memory>

#include "host/SystemFacts.h"
#include "online/Debug.h"

namespace online {

GSNetManager::GSNetManager() {
    m_state = ConnectionState::NotConnect;
    m_sequencePacket = true;
    reconnectCount = 0;
    reconnectInterval = 0;
    SwitchCipherOff();
}

void GSNetManager::StartCrypt() {
    // The streams first: without the keys nothing is switched on.
    if (!packetCrypt) packetCrypt = std::make_unique<PacketCrypt>(m_sessionKey);
    m_hasEnterGS = true;
    isEncryptProtol = true;
    canGetNextMessage = true;
}

void GSNetManager::OnEncrypt(std::span<uint8_t> frame) {
    if (isEncryptProtol && packetCrypt) packetCrypt->Encrypt(frame, 0, 4);
}

void GSNetManager::OnDecrypt(std::span<uint8_t> header) {
    if (isEncryptProtol && packetCrypt) packetCrypt->Decrypt(header, 0, 4);
}

tfw::String GSNetManager::GetUserMacDevice() {
    if (m_udid.IsNullOrEmpty())
        SetUserMacDerivce(tfw::String::FromUtf8(host::CurrentSystemFacts().deviceUniqueIdentifier));
    return m_udid;
}

void GSNetManager::SetUserMacDerivce(const tfw::String& id) {
    m_udid = id.IsNull() ? tfw::String::Empty() : id;
    Debug::RedactInLogs(m_udid);
}

}  // namespace online
