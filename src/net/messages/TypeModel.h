#pragma once
// The encoder's type model: Encode and Decode of whole message bodies, over three operations a
// serializer supplies (the key of a type, and the writer and reader of a key).

#include <cstdint>
#include <memory>
#include <span>
#include <typeindex>
#include <vector>

#include "net/messages/ProtoWire.h"
#include "net/messages/WyMessages.h"

namespace online::wy {

class TypeModel {
public:
    virtual ~TypeModel() = default;

    /// Appends the message's fields to `stream`: no length prefix, no header of its own. The
    /// message's exact type selects the writer; ProtoException for a type the model lacks.
    void Encode(std::vector<uint8_t>& stream, const Message& message) const;
    /// Reads the whole of `stream` as one message of `type`. ProtoException for a body that does
    /// not decode and for a type the model lacks.
    std::unique_ptr<Message> Decode(std::span<const uint8_t> stream, std::type_index type) const;

    /// The type's key, or -1 for a type the model lacks.
    virtual int32_t GetKeyImpl(std::type_index type) const = 0;
    /// Runs the writer of `key` on the message; a key the model lacks writes nothing.
    virtual void Serialize(int32_t key, const Message& message, ProtoWriter& writer) const = 0;
    /// Runs the reader of `key`, merging into `message` or, when it is null, into a new one; a key
    /// the model lacks gives null.
    virtual std::unique_ptr<Message> Deserialize(int32_t key, std::unique_ptr<Message> message,
                                                 ProtoReader& reader) const = 0;
};

}  // namespace online::wy
