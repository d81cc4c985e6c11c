#pragma once
// What the serializer knows of each message type: its protocol name and its fields (number,
// name, kind, label), with typed access to each field's member. One table row per type drives
// both the writer and the reader, so no field is looked up by name at run time.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "net/messages/WyMessages.h"

namespace online::wy {

enum class FieldKind : uint8_t { Int32, Int64, Double, Bool, String, Bytes, Message, MessageList };
enum class FieldLabel : uint8_t { Required, Optional, Repeated };

struct MessageType;

struct FieldInfo {
    int32_t number = 0;
    const char* name = "";
    FieldKind kind = FieldKind::Int32;
    FieldLabel label = FieldLabel::Optional;
    /// The field's member in a message of the owning type.
    void* (*member)(Message&) = nullptr;
    const void* (*constMember)(const Message&) = nullptr;
    // Sub-message fields (Message, MessageList): the element type and access to the member.
    const MessageType& (*subType)() = nullptr;
    const Message* (*subGet)(const void* member) = nullptr;  // the held one, or null
    Message& (*subEnsure)(void* member) = nullptr;           // the held one, made when unset
    size_t (*listSize)(const void* member) = nullptr;
    const Message& (*listAt)(const void* member, size_t index) = nullptr;
    Message& (*listAppend)(void* member) = nullptr;  // a new element at the end
};

struct MessageType {
    /// The protocol name (the inner name for a nested type).
    const char* name;
    std::type_index type;
    /// In ascending field number.
    std::vector<FieldInfo> fields;
    std::unique_ptr<Message> (*make)();
    /// Position in the serializer's table.
    int32_t key;

    /// The field of that number; null when the type declares none.
    const FieldInfo* Find(int32_t number) const;
    /// The field called `errorCode`, or null.
    const FieldInfo* ErrorCodeField() const;
};

/// The 50 types in key order.
const std::vector<MessageType>& AllMessageTypeRows();
/// The row of a type; null for a type that is not a protocol message.
const MessageType* FindMessageType(std::type_index type);

template <class T>
const MessageType& TypeOf() {
    return *FindMessageType(std::type_index(typeid(T)));
}

namespace detail {

template <class>
struct MemberOf;
template <class T, class M>
struct MemberOf<M T::*> {
    using Owner = T;
    using Type = M;
};
template <class>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};

}  // namespace detail

/// The table row of one field: `Field<&Player_Role::roleId>(1, "roleId", FieldLabel::Required)`.
template <auto Member>
FieldInfo Field(int32_t number, const char* name, FieldLabel label) {
    using Owner = typename detail::MemberOf<decltype(Member)>::Owner;
    using M = typename detail::MemberOf<decltype(Member)>::Type;
    FieldInfo f;
    f.number = number;
    f.name = name;
    f.label = label;
    f.member = [](Message& m) -> void* { return &(static_cast<Owner&>(m).*Member); };
    f.constMember = [](const Message& m) -> const void* { return &(static_cast<const Owner&>(m).*Member); };
    if constexpr (std::is_same_v<M, int32_t>) {
        f.kind = FieldKind::Int32;
    } else if constexpr (std::is_same_v<M, int64_t>) {
        f.kind = FieldKind::Int64;
    } else if constexpr (std::is_same_v<M, double>) {
        f.kind = FieldKind::Double;
    } else if constexpr (std::is_same_v<M, bool>) {
        f.kind = FieldKind::Bool;
    } else if constexpr (std::is_same_v<M, String>) {
        f.kind = FieldKind::String;
    } else if constexpr (std::is_same_v<M, Bytes>) {
        f.kind = FieldKind::Bytes;
    } else if constexpr (detail::IsOptional<M>::value) {
        using S = typename M::value_type;
        f.kind = FieldKind::Message;
        f.subType = &TypeOf<S>;
        f.subGet = [](const void* p) -> const Message* {
            const auto& o = *static_cast<const M*>(p);
            return o ? &*o : nullptr;
        };
        f.subEnsure = [](void* p) -> Message& {
            auto& o = *static_cast<M*>(p);
            if (!o) o.emplace();
            return *o;
        };
    } else if constexpr (detail::IsVector<M>::value) {
        using S = typename M::value_type;
        f.kind = FieldKind::MessageList;
        f.subType = &TypeOf<S>;
        f.listSize = [](const void* p) -> size_t { return static_cast<const M*>(p)->size(); };
        f.listAt = [](const void* p, size_t i) -> const Message& { return static_cast<const M*>(p)->at(i); };
        f.listAppend = [](void* p) -> Message& { return static_cast<M*>(p)->emplace_back(); };
    } else {
        static_assert(sizeof(M) == 0, "a member type the protocol does not have");
    }
    return f;
}

}  // namespace online::wy
