#pragma once
// The protocol's dispatch table: per opcode the response type and its handler, per message type
// its serializer, and which requests are sequenced. Sequenced responses are held and released
// one per fixed step, strictly in the order their requests were sent.
//
// Built once, on first use, from the marks of NetReceiver (handlers) and NetSender (requests),
// and from the types the serializer reads. The request queue and the held responses outlive
// connections; only Update (one pair at a time) and SendCacheRequestQueue take entries out.
// Main thread only.

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "net/Packet.h"
#include "net/PacketDeclarations.h"
#include "net/messages/TypeModel.h"
#include "online/Singleton.h"

namespace online {

/// A serializer class: its name and how to make one.
struct SerializerType {
    const char* name;
    std::unique_ptr<wy::TypeModel> (*make)();
};

class PacketManager : public Singleton<PacketManager> {
public:
    /// Sending one of these shows the wait indicator; decoding its response hides it.
    static constexpr std::array<int32_t, 2> ShowHideRadarOpcode{4102, 4098};
    /// The protocol's serializer, MySerialize1.
    static const SerializerType& MySerialize1Type();

    /// Builds the tables from NetReceiver, NetSender and the serializer. tfw::Exception "Unable to
    /// register PacketHandler ..." or "Unable to register sequence packet ..." when two marks
    /// share an opcode or a handler has the wrong shape.
    PacketManager();
    ~PacketManager();

    const SerializerType* GetSerializerType(const wy::Message& message) const;
    const SerializerType* GetSerializerType(std::type_index type) const;

    /// The body decoded as the opcode's response type, in a new packet; null when the opcode has
    /// no type or the type no serializer. A decoding fault reaches the caller.
    std::shared_ptr<Packet> HandlePacketStream(int32_t opcode, std::span<const uint8_t> stream);
    /// Remembers the message as the latest of its type, then calls the opcode's handler.
    void HandlePacket(const std::shared_ptr<Packet>& packet);
    /// A received packet: held when its opcode is sequenced, else handled at once. Of the held
    /// answers of an opcode beyond its waiting requests only the newest stays.
    void ReceivePacket(std::shared_ptr<Packet> packet);
    /// A sent packet: queued to await its answer when sequenced (once, however often it is sent).
    void RequestPacket(std::shared_ptr<Packet> packet);
    /// Releases the held answer of the oldest waiting request, if it has come.
    void Update();
    /// Sends every waiting sequenced request again, in order. One still in the connection's send
    /// queue is not queued a second time (the server would see it twice); it keeps waiting.
    void SendCacheRequestQueue();
    /// Stores a handler for the opcode unless it already has one; null stores an empty entry.
    void Register(int32_t opcode, HandlePacketDelegate callback);

    const std::map<int32_t, std::optional<PacketHandler>>& Handlers() const { return _mPacketHandlers; }
    /// The handler entry of an opcode; tfw::KeyNotFoundException when it has none.
    const std::optional<PacketHandler>& Item(int32_t opcode) const;
    void SetItem(int32_t opcode, std::optional<PacketHandler> handler) {
        _mPacketHandlers[opcode] = std::move(handler);
    }
    /// Nothing to deploy.
    void DeploySequencePackets() {}

    bool IsSequenced(int32_t opcode) const;
    /// The response type registered for an opcode.
    std::optional<std::type_index> MessageTypeOf(int32_t opcode) const;
    const std::deque<std::shared_ptr<Packet>>& RequestQueue() const { return _mRequestQueues; }
    const std::vector<std::shared_ptr<Packet>>& ReceivedPackets() const { return _mReceivePackets; }

    /// Empties all six collections.
    void Finalize();
    /// Empties everything and builds the tables again from other classes (tests).
    void Rebuild(IPacketHandlerClass& handlers, const IPacketRequestClass& requests);

private:
    void Build(IPacketHandlerClass& handlers, const IPacketRequestClass& requests);
    void RegisterPacketHandler(IPacketHandlerClass& handlers);
    void RegisterPacketSequence(const IPacketRequestClass& requests);
    void ReflectSerializerType();

    std::map<int32_t, std::optional<PacketHandler>> _mPacketHandlers;
    std::map<int32_t, std::optional<std::type_index>> _mPacketReflections;
    std::unordered_map<std::type_index, const SerializerType*> _mSerializerReflections;
    std::deque<std::shared_ptr<Packet>> _mRequestQueues;
    std::vector<std::shared_ptr<Packet>> _mReceivePackets;
    std::map<int32_t, bool> _mSequencePackets;
};

}  // namespace online
