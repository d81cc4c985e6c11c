/*
 * Turns received bytes into handled messages and keeps sequenced answers in request order.
 * HandlePacketStream decodes a body by its opcode; ReceivePacket handles a packet at once or holds
 * it; Update releases a held one when the oldest waiting request has the same opcode. HandlePacket
 * is the common end of both paths: it stores the message, then calls the handler. The constructor
 * fills the lookup tables, and the opcode is the only link between a request and its answer.
 */
#include "net/PacketManager.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>
#include <tuple>

#include "core/Exception.h"
#include "net/GSNetManager.h"
#include "net/NetReceiver.h"
#include "net/NetSender.h"
#include "net/PacketOpcode.h"
#include "net/messages/MySerialize1.h"
#include "online/Debug.h"
#include "online/GameDataManager.h"
#include "online/Globals.h"

namespace online {

namespace {

// The latest message of each type is remembered under its exact type.
using Store = void (*)(const std::shared_ptr<wy::Message>&);

// The cast is unchecked. It holds because HandlePacket picks the function by the key of the
// message's own exact type.
template <class T>
void StoreAs(const std::shared_ptr<wy::Message>& message) {
    GameDataManager::SetServerData(std::static_pointer_cast<T>(message));
}

template <class... T>
constexpr std::array<Store, sizeof...(T)> Stores(std::tuple<T...>*) {
    return {&StoreAs<T>...};
}

// Indexed by the key of a message type's row, so the order of AllMessageTypes must agree with
// those keys; otherwise a message would be cast to the wrong type. The null pointer only carries
// the type list and is never dereferenced.
const auto kStores = Stores(static_cast<wy::AllMessageTypes*>(nullptr));

std::unique_ptr<wy::TypeModel> MakeMySerialize1() {
    return std::make_unique<wy::MySerialize1>();
}

const char* kDuplicateKey = "An item with the same key has already been added.";

// Null when there is no connection object, so callers test the result.
GSNetManager* Connection() {
    return Globals::Instance().MGSNetManager.get();
}

bool InRadarList(int32_t opcode) {
    return std::find(PacketManager::ShowHideRadarOpcode.begin(), PacketManager::ShowHideRadarOpcode.end(),
                     opcode) != PacketManager::ShowHideRadarOpcode.end();
}

}  // namespace

const SerializerType& PacketManager::MySerialize1Type() {
    static const SerializerType type{"MySerialize1", &MakeMySerialize1};
    return type;
}

PacketManager::PacketManager() {
    Build(NetReceiver::Instance(), NetSender::Instance());
}

PacketManager::~PacketManager() {
    Finalize();
}

// Requests still waiting and answers still held go too, so Rebuild starts with nothing pending.
void PacketManager::Finalize() {
    _mPacketHandlers.clear();
    _mPacketReflections.clear();
    _mSerializerReflections.clear();
    _mRequestQueues.clear();
    _mReceivePackets.clear();
    _mSequencePackets.clear();
}

void PacketManager::Rebuild(IPacketHandlerClass& handlers, const IPacketRequestClass& requests) {
    Finalize();
    Build(handlers, requests);
}

void PacketManager::Build(IPacketHandlerClass& handlers, const IPacketRequestClass& requests) {
    RegisterPacketHandler(handlers);
    RegisterPacketSequence(requests);
    ReflectSerializerType();
}

void PacketManager::RegisterPacketHandler(IPacketHandlerClass& handlers) {
    for (PacketHandlerMethod& method : handlers.PacketHandlerMethods()) {
        // Unmarked methods are passed over before their shape is checked.
        if (method.marks.empty()) continue;
        String cause;
        if (!method.call) {
            cause = "the method does not take a packet";
        } else {
            for (const PacketHandlerAttribute& mark : method.marks) {
                // Register silently keeps the first handler, so a repeated opcode shows only in
                // the emplace below, which fails even if the earlier mark had no response type.
                // Two marks for 4098 leave the first handler in place and end in the exception.
                Register(mark.PacketOpcodeID, method.call);
                if (!_mPacketReflections.emplace(mark.PacketOpcodeID, mark.HandlerType).second) {
                    cause = kDuplicateKey;
                    break;
                }
            }
        }
        if (!cause.IsNull()) {
            throw tfw::Exception(String::FromUtf8("Unable to register PacketHandler " + handlers.FullName() +
                                                  "." + method.name + ".\n") +
                                 cause);
        }
    }
}

void PacketManager::RegisterPacketSequence(const IPacketRequestClass& requests) {
    for (const PacketRequestMethod& method : requests.PacketRequestMethods()) {
        for (const PacketSequenceAttribute& mark : method.marks) {
            // Only sequenced marks enter the map, so a repeated opcode is noticed only between two
            // of them.
            if (!mark.IsSequence) continue;
            if (!_mSequencePackets.emplace(mark.PacketOpcodeID, true).second) {
                throw tfw::Exception(String::FromUtf8("Unable to register sequence packet " +
                                                      requests.FullName() + "." + method.name + ".\n") +
                                     String(kDuplicateKey));
            }
        }
    }
}

void PacketManager::ReflectSerializerType() {
    // The stored pointer refers to a function-local static, so it stays good for every lookup.
    for (const wy::MessageType& type : wy::MySerialize1::Types())
        _mSerializerReflections.emplace(type.type, &MySerialize1Type());  // the first mapping wins
}

void PacketManager::Register(int32_t opcode, HandlePacketDelegate callback) {
    auto it = _mPacketHandlers.find(opcode);
    // A real handler is kept, while an empty entry can still be filled. SetItem overwrites without
    // this test.
    if (it != _mPacketHandlers.end() && it->second) return;
    if (callback) {
        _mPacketHandlers[opcode] = PacketHandler(std::move(callback));
    } else {
        _mPacketHandlers[opcode] = std::nullopt;
    }
}

// An entry without a handler comes back as an empty optional; only a missing entry throws.
const std::optional<PacketHandler>& PacketManager::Item(int32_t opcode) const {
    auto it = _mPacketHandlers.find(opcode);
    if (it == _mPacketHandlers.end()) throw tfw::KeyNotFoundException("no handler entry for the opcode");
    return it->second;
}

const SerializerType* PacketManager::GetSerializerType(const wy::Message& message) const {
    return GetSerializerType(std::type_index(typeid(message)));
}

const SerializerType* PacketManager::GetSerializerType(std::type_index type) const {
    auto it = _mSerializerReflections.find(type);
    return it == _mSerializerReflections.end() ? nullptr : it->second;
}

bool PacketManager::IsSequenced(int32_t opcode) const {
    auto it = _mSequencePackets.find(opcode);
    return it != _mSequencePackets.end() && it->second;
}

std::optional<std::type_index> PacketManager::MessageTypeOf(int32_t opcode) const {
    auto it = _mPacketReflections.find(opcode);
    return it == _mPacketReflections.end() ? std::nullopt : it->second;
}

std::shared_ptr<Packet> PacketManager::HandlePacketStream(int32_t opcode, std::span<const uint8_t> stream) {
    std::optional<std::type_index> type = MessageTypeOf(opcode);
    if (!type) return nullptr;
    const SerializerType* serializer = GetSerializerType(*type);
    if (!serializer) return nullptr;
    // The serializer is made for this one decode and destroyed at the end of the statement.
    std::shared_ptr<wy::Message> message = serializer->make()->Decode(stream, *type);
    if (message) {
        if (InRadarList(opcode)) {
            if (GSNetManager* net = Connection()) net->HideNetWait(opcode);
        }
        const wy::Message& sent = *message;
        const wy::MessageType* row = wy::FindMessageType(std::type_index(typeid(sent)));
        if (const wy::FieldInfo* field = row ? row->ErrorCodeField() : nullptr) {
            // The member address is untyped, so this cast relies on ErrorCodeField naming an
            // int32_t field.
            int32_t code = *static_cast<const int32_t*>(field->constMember(*message));
            // A failure code is only logged: the packet still goes back to the caller with its
            // message, and its handler still runs.
            if (code != static_cast<int32_t>(PacketErrorCode::SUCCESS))
                Debug::LogWarning(String::FromUtf8("ErrorCode:" + std::to_string(code) + " In Opcode:") +
                                  OpcodeName(opcode));
        }
    }
    // If Decode gave no message, the packet is still made, with a null m_object.
    return std::make_shared<Packet>(opcode, std::move(message));
}

void PacketManager::HandlePacket(const std::shared_ptr<Packet>& packet) {
    if (!packet) return;
    const int32_t opcode = packet->m_packetType;
    if (opcode != ToInt(PacketOpcode::GS2C_HEARTBEAT_RES))
        Debug::Log(String("Handle Packet: ") + OpcodeName(opcode));
    if (packet->m_object) {
        const wy::Message& object = *packet->m_object;
        const wy::MessageType* row = wy::FindMessageType(std::type_index(typeid(object)));
        // Stored before the handler runs, so the handler can already read the new data. A type
        // without a row is not stored, but its handler is still called.
        if (row) kStores.at(static_cast<size_t>(row->key))(packet->m_object);
    }
    auto it = _mPacketHandlers.find(opcode);
    if (it == _mPacketHandlers.end()) {
        Debug::Log(String("Do you forget add [PacketHandlerAttribute(id)], and the id is ") +
                   OpcodeName(opcode));
        return;
    }
    // An empty entry marks a known opcode with nothing to do, so it passes without the log line
    // above.
    if (it->second) {
        HandlePacketDelegate handler = it->second->Handler();  // a handler may replace its own entry
        handler(*packet);
    }
}

void PacketManager::ReceivePacket(std::shared_ptr<Packet> packet) {
    if (!packet) return;
    if (IsSequenced(packet->m_packetType)) {
        // The first answers of an opcode go to its waiting requests; one more waits for a later
        // request, and a newer unasked one replaces it, so a server cannot grow the list.
        const int32_t opcode = packet->m_packetType;
        auto same = [opcode](const std::shared_ptr<Packet>& p) { return p->m_packetType == opcode; };
        const auto asked = std::count_if(_mRequestQueues.begin(), _mRequestQueues.end(), same);
        // With two requests waiting and three answers held, the third is erased and the new one
        // takes its place. With none waiting, a single held answer is replaced.
        while (std::count_if(_mReceivePackets.begin(), _mReceivePackets.end(), same) > asked) {
            auto last = std::find_if(_mReceivePackets.rbegin(), _mReceivePackets.rend(), same);
            // base() of a reverse iterator points one past its element, so the step forward makes
            // it name the element itself.
            _mReceivePackets.erase(std::next(last).base());
        }
        _mReceivePackets.push_back(std::move(packet));
    } else {
        HandlePacket(packet);
    }
}

void PacketManager::RequestPacket(std::shared_ptr<Packet> packet) {
    if (!packet || !IsSequenced(packet->m_packetType)) return;
    // Compares pointers: the same packet sent again is not queued twice, but two separate packets
    // with one opcode both wait.
    if (std::find(_mRequestQueues.begin(), _mRequestQueues.end(), packet) != _mRequestQueues.end()) return;
    _mRequestQueues.push_back(std::move(packet));
}

void PacketManager::Update() {
    if (_mRequestQueues.empty()) return;
    // Only the front request counts. With 4097 and then 4098 waiting, an answer to 4098 stays held
    // until 4097 has been answered.
    const int32_t opcode = _mRequestQueues.front()->m_packetType;
    auto held =
        std::find_if(_mReceivePackets.begin(), _mReceivePackets.end(),
                     [opcode](const std::shared_ptr<Packet>& p) { return p->m_packetType == opcode; });
    if (held == _mReceivePackets.end()) {
        Debug::Log(String("Handle the first packet which in the temporary cache list? ") +
                   OpcodeName(opcode));
        return;
    }
    // Take a share of the answer and remove the pair before handling it: the erase invalidates
    // `held`, and a handler that queues or receives packets must find both lists already up to
    // date.
    std::shared_ptr<Packet> answer = *held;
    _mRequestQueues.pop_front();
    _mReceivePackets.erase(held);
    HandlePacket(answer);
}

void PacketManager::SendCacheRequestQueue() {
    std::deque<std::shared_ptr<Packet>> waiting;
    // The member queue must be empty before the loop: RequestPacket would otherwise find each
    // packet already queued, and appending would disturb the iteration.
    waiting.swap(_mRequestQueues);
    GSNetManager* net = Connection();
    for (std::shared_ptr<Packet>& packet : waiting) {
        if (net && !net->IsQueuedForSending(*packet)) {
            net->Send(packet);
        } else {
            // Without a connection, or while the packet is still queued for sending, it only goes
            // back to the end of the rebuilt queue.
            RequestPacket(packet);
        }
    }
}

}  // namespace online
