#pragma once
// The wire encoding under the messages: tags, varints, fixed 32- and 64-bit values and
// length-delimited runs, written to a growing byte buffer and read from a byte range with every
// length checked against what remains. The reader knows nothing of message types; the
// serializer (MySerialize1.h) drives it field by field.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/Exception.h"

namespace online::wy {

/// A body that cannot be decoded (or a message that cannot be encoded).
class ProtoException : public tfw::Exception {
public:
    using tfw::Exception::Exception;
    const char* TypeName() const noexcept override { return "ProtoBuf.ProtoException"; }
};

enum class WireType : uint8_t {
    Varint = 0,
    Fixed64 = 1,
    LengthDelimited = 2,
    StartGroup = 3,
    EndGroup = 4,
    Fixed32 = 5,
};

class ProtoWriter {
public:
    explicit ProtoWriter(std::vector<uint8_t>& out) : out_(out) {}

    /// The varint of (field × 8 + wire type).
    void WriteTag(int32_t field, WireType wire);
    /// Seven bits a byte, least significant first, as few bytes as the value needs.
    void WriteVarint(uint64_t value);
    /// Eight bytes, little-endian.
    void WriteFixed64(uint64_t value);
    /// The varint of the count, then the bytes.
    void WriteLengthDelimited(std::span<const uint8_t> bytes);

    std::vector<uint8_t>& Buffer() { return out_; }

private:
    std::vector<uint8_t>& out_;
};

class ProtoReader {
public:
    /// Nested groups and sub-messages deeper than this are refused, so a hostile body cannot
    /// exhaust the stack.
    static constexpr int32_t kMaxDepth = 100;

    struct Tag {
        int32_t field;
        WireType wire;
    };

    explicit ProtoReader(std::span<const uint8_t> bytes, int32_t depth = 0);

    /// The next tag, or none at the end of the bytes. Refuses field number 0, wire types 6 and 7
    /// and a tag that does not fit 32 bits.
    std::optional<Tag> ReadTag();
    /// Up to ten bytes; bits beyond the 64th are refused.
    uint64_t ReadVarint();
    uint32_t ReadFixed32();
    uint64_t ReadFixed64();
    /// The count, then that many bytes (a view into the input).
    std::span<const uint8_t> ReadLengthDelimited();
    /// A reader over a sub-message's bytes, one level deeper.
    ProtoReader Nested(std::span<const uint8_t> bytes) const;
    /// Enters or leaves a group read in place (a level deeper).
    void EnterGroup();
    void LeaveGroup() { --depth_; }
    /// Skips the value of an undeclared field by its wire type; a group is skipped to its own
    /// end-group tag.
    void SkipField(Tag tag);

    size_t Position() const { return pos_; }
    bool AtEnd() const { return pos_ >= bytes_.size(); }

private:
    void Need(size_t count) const;

    std::span<const uint8_t> bytes_;
    size_t pos_ = 0;
    int32_t depth_;
};

}  // namespace online::wy
