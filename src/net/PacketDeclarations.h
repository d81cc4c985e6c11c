#pragma once
// The marks the dispatch table is built from. A class of response handlers lists its public
// handler methods, each bound to the instance, with the opcode and response type of each mark; a
// class of request builders lists its builders' marks, which say whether a request is sequenced
// (its answers are handled strictly in the order the requests were sent). The lists are read once,
// when the dispatch table is built (PacketManager.h).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "net/Packet.h"

namespace online {

/// A response handler: takes the received packet.
using HandlePacketDelegate = std::function<void(Packet&)>;

class PacketHandler {
public:
    explicit PacketHandler(HandlePacketDelegate handler) : handler_(std::move(handler)) {}
    const HandlePacketDelegate& Handler() const { return handler_; }

private:
    HandlePacketDelegate handler_;
};

/// The mark of a response handler.
struct PacketHandlerAttribute {
    explicit PacketHandlerAttribute(int32_t opcode) : PacketOpcodeID(opcode) {}
    PacketHandlerAttribute(int32_t opcode, std::type_index type)
        : PacketOpcodeID(opcode), HandlerType(type) {}
    template <class T>
    static PacketHandlerAttribute Of(int32_t opcode) {
        return PacketHandlerAttribute(opcode, std::type_index(typeid(T)));
    }

    int32_t PacketOpcodeID;
    /// The message type of the response body; none for a mark without one.
    std::optional<std::type_index> HandlerType;
    bool IsGamePacket = true;     // nothing reads it
    bool IsRequirePacket = true;  // nothing reads it
};

/// The mark of a request builder.
struct PacketSequenceAttribute {
    int32_t PacketOpcodeID;
    bool IsGamePacket;  // nothing reads it
    bool IsSequence;
};

/// A mark no method carries.
struct PacketRepeateAttribute {
    int32_t PacketOpcodeID;
    bool IsGamePacket;
};

/// A public handler method with its marks; `call` is the method bound to the instance (empty
/// for a method that does not have a handler's shape).
struct PacketHandlerMethod {
    std::string name;
    std::vector<PacketHandlerAttribute> marks;
    HandlePacketDelegate call;
};

/// A public request-builder method with its marks.
struct PacketRequestMethod {
    std::string name;
    std::vector<PacketSequenceAttribute> marks;
};

class IPacketHandlerClass {
public:
    virtual ~IPacketHandlerClass() = default;
    virtual std::string FullName() const = 0;
    virtual std::vector<PacketHandlerMethod> PacketHandlerMethods() = 0;
};

class IPacketRequestClass {
public:
    virtual ~IPacketRequestClass() = default;
    virtual std::string FullName() const = 0;
    virtual std::vector<PacketRequestMethod> PacketRequestMethods() const = 0;
};

}  // namespace online
