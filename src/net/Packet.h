#pragma once
// One request or response on its way between the connection, the serializer and the handlers:
// an opcode and the message it carries. Packets are shared: a sequenced request sits in the send
// queue and in the queue of requests awaiting their answer at once.

#include <cstdint>
#include <memory>
#include <span>
#include <utility>

#include "net/messages/WyMessages.h"

namespace online {

class Packet {
public:
    enum class MySerializeId : int32_t { Serialize0 = 0, Serialize1 = 1, Serialize2 = 2 };

    Packet() = default;
    explicit Packet(MySerializeId id) : m_SerializerId(id) {}
    Packet(int32_t opcode, std::shared_ptr<wy::Message> message)
        : m_packetType(opcode), m_object(std::move(message)) {}

    /// A new packet holding a copy of `message`.
    template <class T>
    static std::shared_ptr<Packet> Make(int32_t opcode, T message) {
        return std::make_shared<Packet>(opcode, std::make_shared<T>(std::move(message)));
    }
    /// The message as T; null when it holds none or another type.
    template <class T>
    T* As() const {
        return dynamic_cast<T*>(m_object.get());
    }

    /// The packet of a received body: decoded as the response type registered for the opcode, or
    /// null when the opcode has none (PacketManager::HandlePacketStream). A body that does not
    /// decode raises wy::ProtoException.
    static std::shared_ptr<Packet> Parse(int32_t opcode, std::span<const uint8_t> stream);

    int32_t m_packetType = 0;
    std::shared_ptr<wy::Message> m_object;
    /// Set only by its constructor; nothing reads it.
    MySerializeId m_SerializerId = MySerializeId::Serialize0;
};

}  // namespace online
