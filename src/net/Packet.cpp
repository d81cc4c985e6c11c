/*
 * Hands a received body to the dispatch table, which decodes it by opcode.
 */
#include "net/Packet.h"

#include "net/PacketManager.h"

namespace online {

std::shared_ptr<Packet> Packet::Parse(int32_t opcode, std::span<const uint8_t> stream) {
    return PacketManager::Instance().HandlePacketStream(opcode, stream);
}

}  // namespace online
