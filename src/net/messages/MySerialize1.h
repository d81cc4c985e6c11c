#pragma once
// The protocol's serializer: the 50 message types of WyMessages.h in their fixed key order, each
// written and read by the rules of its table row (MessageType.h).
//
// Writing visits the fields in ascending number: required integers always; required texts, bytes
// and sub-messages when set (an empty text or array with count 0); optional integers and doubles
// when not 0 (0.0 and -0.0 left out, NaN written); optional bools when true; optional texts when
// set and not empty; optional bytes and sub-messages when set; each element of a repeated field.
//
// Reading takes fields in any order: integers, doubles, bools and texts keep the last value;
// bytes occurring twice are concatenated; a sub-message occurring twice is merged; each element of
// a repeated field is appended; undeclared fields are skipped by wire type. A missing required
// field is not reported. Refused, with ProtoException: field number 0, wire types 6 and 7, an
// end-group outside its group, a wire type the field's kind does not take, an int32 outside 32
// bits, a bool other than 0 or 1, and a body that ends inside a value.

#include <cstdint>
#include <memory>
#include <typeindex>
#include <vector>

#include "net/messages/MessageType.h"
#include "net/messages/TypeModel.h"

namespace online::wy {

class MySerialize1 final : public TypeModel {
public:
    static constexpr int32_t kTypeCount = 50;

    /// The types in key order.
    static const std::vector<MessageType>& Types() { return AllMessageTypeRows(); }

    int32_t GetKeyImpl(std::type_index type) const override;
    void Serialize(int32_t key, const Message& message, ProtoWriter& writer) const override;
    std::unique_ptr<Message> Deserialize(int32_t key, std::unique_ptr<Message> message,
                                         ProtoReader& reader) const override;
};

}  // namespace online::wy
