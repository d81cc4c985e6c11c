/*
 * Writes and reads protocol messages in the protobuf wire format, driven by the field tables
 * instead of code per type. Encode and Decode turn a C++ type into a key, and the key picks the
 * table row whose fields WriteFields or ReadFields walks. Sub-messages recurse through WriteSub
 * and ReadSub with the row of their own type. Malformed input and mismatched types end in a
 * ProtoException, while a key outside the table is passed over quietly.
 */
#include "net/messages/MySerialize1.h"

#include <bit>
#include <limits>
#include <string>

namespace online::wy {

namespace {

// Puts the field's number and name in front of the reason. Being noreturn, it can end a switch
// branch that has no value to return.
[[noreturn]] void Fail(const FieldInfo& f, const char* why) {
    throw ProtoException(("field " + std::to_string(f.number) + " (" + f.name + "): " + why).c_str());
}

// Declared ahead because WriteSub and WriteFields call each other for nested messages.
void WriteFields(const MessageType& type, const Message& m, ProtoWriter& w);

void WriteSub(int32_t number, const MessageType& type, const Message& sub, ProtoWriter& w) {
    // The length goes before the content, so the sub-message is first written to its own buffer.
    // One with nothing to write still produces a tag and length 0, which tells the reader that it
    // was set.
    std::vector<uint8_t> body;
    ProtoWriter inner(body);
    WriteFields(type, sub, inner);
    w.WriteTag(number, WireType::LengthDelimited);
    w.WriteLengthDelimited(body);
}

void WriteFields(const MessageType& type, const Message& m, ProtoWriter& w) {
    // The accessors cast the message to the row's owner type without a check, so the exact dynamic
    // type must match before any field is touched.
    if (std::type_index(typeid(m)) != type.type)
        throw ProtoException((std::string("not a ") + type.name + " message").c_str());
    for (const FieldInfo& f : type.fields) {
        const void* p = f.constMember(m);
        const bool required = f.label == FieldLabel::Required;
        switch (f.kind) {
            case FieldKind::Int32: {
                int32_t v = *static_cast<const int32_t*>(p);
                if (required || v != 0) {
                    w.WriteTag(f.number, WireType::Varint);
                    // A negative value therefore takes the longest varint: -1 becomes 64 one-bits,
                    // ten bytes on the wire.
                    w.WriteVarint(static_cast<uint64_t>(static_cast<int64_t>(v)));  // sign-extended
                }
                break;
            }
            case FieldKind::Int64: {
                int64_t v = *static_cast<const int64_t*>(p);
                if (required || v != 0) {
                    w.WriteTag(f.number, WireType::Varint);
                    w.WriteVarint(static_cast<uint64_t>(v));
                }
                break;
            }
            case FieldKind::Double: {
                double v = *static_cast<const double*>(p);
                if (required || v != 0.0) {  // -0.0 compares equal to 0; NaN does not
                    w.WriteTag(f.number, WireType::Fixed64);
                    w.WriteFixed64(std::bit_cast<uint64_t>(v));
                }
                break;
            }
            case FieldKind::Bool: {
                bool v = *static_cast<const bool*>(p);
                if (required || v) {
                    w.WriteTag(f.number, WireType::Varint);
                    w.WriteVarint(v ? 1 : 0);
                }
                break;
            }
            case FieldKind::String: {
                const String& s = *static_cast<const String*>(p);
                // Null is tested before the label, so even a required text is left out when null,
                // and nothing reports it.
                if (!s.IsNull() && (required || s.Size() > 0)) {
                    std::string utf8 = s.ToUtf8();
                    w.WriteTag(f.number, WireType::LengthDelimited);
                    w.WriteLengthDelimited({reinterpret_cast<const uint8_t*>(utf8.data()), utf8.size()});
                }
                break;
            }
            case FieldKind::Bytes: {
                const Bytes& b = *static_cast<const Bytes*>(p);
                // The label plays no part here: an array that is set but empty is written with
                // length 0, an unset one is left out.
                if (b) {
                    w.WriteTag(f.number, WireType::LengthDelimited);
                    w.WriteLengthDelimited(*b);
                }
                break;
            }
            case FieldKind::Message: {
                if (const Message* sub = f.subGet(p)) WriteSub(f.number, f.subType(), *sub, w);
                break;
            }
            case FieldKind::MessageList: {
                const MessageType& sub = f.subType();
                // Each element gets its own tag, and an empty list leaves no trace on the wire.
                for (size_t i = 0, n = f.listSize(p); i < n; ++i)
                    WriteSub(f.number, sub, f.listAt(p, i), w);
                break;
            }
        }
    }
}

// Declared ahead for the recursion through ReadSub. A groupField of 0 means that the body is
// bounded by the reader's end, not by an end-group tag.
void ReadFields(const MessageType& type, Message& m, ProtoReader& r, int32_t groupField);

// Integers arrive as varints, or as fixed 64- or 32-bit values.
uint64_t ReadInteger(const FieldInfo& f, WireType wire, ProtoReader& r, bool& fixed64, bool& fixed32) {
    // The raw result no longer shows its width, so the flags report it: a fixed 32-bit FFFFFFFF
    // arrives as 4294967295, and the caller needs the flag to read it as -1.
    fixed64 = wire == WireType::Fixed64;
    fixed32 = wire == WireType::Fixed32;
    switch (wire) {
        case WireType::Varint:
            return r.ReadVarint();
        case WireType::Fixed64:
            return r.ReadFixed64();
        case WireType::Fixed32:
            return r.ReadFixed32();
        default:
            Fail(f, "wrong wire type for an integer");
    }
}

void ReadSub(const FieldInfo& f, Message& target, WireType wire, int32_t number, ProtoReader& r) {
    const MessageType& sub = f.subType();
    if (wire == WireType::LengthDelimited) {
        // The nested reader sees only the run of bytes just taken, so the sub-message cannot read
        // into the fields that follow it.
        ProtoReader inner = r.Nested(r.ReadLengthDelimited());
        ReadFields(sub, target, inner, 0);
    } else if (wire == WireType::StartGroup) {
        r.EnterGroup();
        // A group has no length, so it is read from the same reader, and its field number is
        // passed on to recognise the matching end-group.
        ReadFields(sub, target, r, number);
        r.LeaveGroup();
    } else {
        Fail(f, "wrong wire type for a message");
    }
}

void ReadValue(const FieldInfo& f, Message& m, ProtoReader::Tag tag, ProtoReader& r) {
    void* p = f.member(m);
    bool fixed64 = false;
    bool fixed32 = false;
    switch (f.kind) {
        case FieldKind::Int32: {
            uint64_t raw = ReadInteger(f, tag.wire, r, fixed64, fixed32);
            int32_t v;
            if (fixed32) {
                // All 32-bit patterns are valid here, so no range check is needed.
                v = static_cast<int32_t>(static_cast<uint32_t>(raw));
            } else {
                auto wide = static_cast<int64_t>(raw);
                // A varint may carry the sign-extended or the plain 32-bit form; a fixed 64-bit
                // value must fit as it stands.
                const int64_t top = fixed64 ? std::numeric_limits<int32_t>::max()
                                            : static_cast<int64_t>(std::numeric_limits<uint32_t>::max());
                // As a varint, 4294967295 passes and becomes -1 in the cast below; as a fixed
                // 64-bit value it is refused. 4294967296 is refused in both forms.
                if (wide < std::numeric_limits<int32_t>::min() || wide > top) Fail(f, "does not fit 32 bits");
                v = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(wide)));
            }
            *static_cast<int32_t*>(p) = v;
            return;
        }
        case FieldKind::Int64: {
            // A fixed 32-bit value is sign-extended, so FFFFFFFE reads as -2; the other two forms
            // already fill 64 bits.
            uint64_t raw = ReadInteger(f, tag.wire, r, fixed64, fixed32);
            *static_cast<int64_t*>(p) =
                fixed32 ? static_cast<int64_t>(static_cast<int32_t>(static_cast<uint32_t>(raw)))
                        : static_cast<int64_t>(raw);
            return;
        }
        case FieldKind::Bool: {
            uint64_t raw = ReadInteger(f, tag.wire, r, fixed64, fixed32);
            // The test covers the full 64 bits, so 256 is refused and not cut down to 0.
            if (raw > 1) Fail(f, "a bool other than 0 or 1");
            *static_cast<bool*>(p) = raw == 1;
            return;
        }
        case FieldKind::Double: {
            // A 32-bit float is accepted too, and widening it to double loses nothing.
            if (tag.wire == WireType::Fixed64) {
                *static_cast<double*>(p) = std::bit_cast<double>(r.ReadFixed64());
            } else if (tag.wire == WireType::Fixed32) {
                *static_cast<double*>(p) = static_cast<double>(std::bit_cast<float>(r.ReadFixed32()));
            } else {
                Fail(f, "wrong wire type for a double");
            }
            return;
        }
        case FieldKind::String: {
            if (tag.wire != WireType::LengthDelimited) Fail(f, "wrong wire type for a string");
            auto run = r.ReadLengthDelimited();
            *static_cast<String*>(p) =
                String::FromUtf8(std::string_view(reinterpret_cast<const char*>(run.data()), run.size()));
            return;
        }
        case FieldKind::Bytes: {
            if (tag.wire != WireType::LengthDelimited) Fail(f, "wrong wire type for bytes");
            auto run = r.ReadLengthDelimited();
            Bytes& b = *static_cast<Bytes*>(p);
            // Runs are joined in order of arrival: 01 02 followed by 03 gives 01 02 03. An empty
            // first run still makes the member set, which keeps it apart from an absent field.
            if (b) {
                b->insert(b->end(), run.begin(), run.end());
            } else {
                b.emplace(run.begin(), run.end());
            }
            return;
        }
        case FieldKind::Message:
            // A sub-message already held is reused, so a second occurrence overwrites or extends
            // just the fields it carries.
            ReadSub(f, f.subEnsure(p), tag.wire, tag.field, r);
            return;
        case FieldKind::MessageList:
            // Checked before the append, so a refused field adds no empty element to the list.
            if (tag.wire != WireType::LengthDelimited && tag.wire != WireType::StartGroup)
                Fail(f, "wrong wire type for a message");
            // The new element's reference stays valid during the read, because nested fields
            // change that element's own members and not this list.
            ReadSub(f, f.listAppend(p), tag.wire, tag.field, r);
            return;
    }
}

void ReadFields(const MessageType& type, Message& m, ProtoReader& r, int32_t groupField) {
    // The loop ends when the reader has no further tag; a body without fields leaves the message
    // as it was.
    while (auto tag = r.ReadTag()) {
        if (tag->wire == WireType::EndGroup) {
            // A group opened by field 5 is closed only by an end-group tag of field 5, which
            // returns control to ReadSub.
            if (groupField != 0 && tag->field == groupField) return;
            throw ProtoException(groupField != 0 ? "end-group of another field"
                                                 : "end-group outside a group");
        }
        if (const FieldInfo* f = type.Find(tag->field)) {
            ReadValue(*f, m, *tag, r);
        } else {
            // Skipping by wire type moves the reader to the next tag, so fields unknown to the
            // table do not stop the read.
            r.SkipField(*tag);
        }
    }
    // Running out of data is the normal end for a length-bounded body, but not for a group, which
    // must return from inside the loop.
    if (groupField != 0) throw ProtoException("the body ends inside a group");
}

// Valid keys run from 0 to 49, so the -1 of an unknown type fails the test.
bool InTable(int32_t key) {
    return key >= 0 && key < MySerialize1::kTypeCount;
}

}  // namespace

void TypeModel::Encode(std::vector<uint8_t>& stream, const Message& message) const {
    // The dynamic type is looked up, so a reference to the base class still finds the row of the
    // actual message.
    int32_t key = GetKeyImpl(std::type_index(typeid(message)));
    if (key < 0) throw ProtoException("not a protocol message type");
    ProtoWriter writer(stream);
    Serialize(key, message, writer);
}

std::unique_ptr<Message> TypeModel::Decode(std::span<const uint8_t> stream, std::type_index type) const {
    int32_t key = GetKeyImpl(type);
    if (key < 0) throw ProtoException("not a protocol message type");
    ProtoReader reader(stream);
    // Null asks Deserialize to make a new message for the caller to own.
    return Deserialize(key, nullptr, reader);
}

int32_t MySerialize1::GetKeyImpl(std::type_index type) const {
    const MessageType* row = FindMessageType(type);
    // The key doubles as the index into Types(), so a row's key must equal its position there.
    return row ? row->key : -1;
}

void MySerialize1::Serialize(int32_t key, const Message& message, ProtoWriter& writer) const {
    if (!InTable(key)) return;
    WriteFields(Types()[static_cast<size_t>(key)], message, writer);
}

std::unique_ptr<Message> MySerialize1::Deserialize(int32_t key, std::unique_ptr<Message> message,
                                                   ProtoReader& reader) const {
    // A message passed in with such a key is destroyed on return, since this function owns it.
    if (!InTable(key)) return nullptr;
    const MessageType& type = Types()[static_cast<size_t>(key)];
    // A message passed in is filled further and handed back, which merges the stream into it; its
    // exact type must match the row, because the field accessors cast unchecked.
    if (!message) {
        message = type.make();
    } else if (const Message& held = *message; std::type_index(typeid(held)) != type.type) {
        throw ProtoException((std::string("not a ") + type.name + " message").c_str());
    }
    ReadFields(type, *message, reader, 0);
    return message;
}

}  // namespace online::wy
