/*
 * Turns integers and byte runs into wire bytes and back. The writer appends to a buffer its caller
 * owns, and tags and lengths go through WriteVarint like any other value. The reader moves one
 * position forward over a borrowed range: ReadTag first, then the read that fits the tag's wire
 * type, or SkipField. Bad input throws ProtoException, and one depth count covers both nested
 * readers and groups.
 */
#include "net/messages/ProtoWire.h"

#include <string>

namespace online::wy {

void ProtoWriter::WriteTag(int32_t field, WireType wire) {
    // The cast through uint32_t stops a sign extension before the shift. Field 2 with
    // LengthDelimited gives 2 × 8 + 2 = 18, the single byte 0x12.
    WriteVarint((static_cast<uint64_t>(static_cast<uint32_t>(field)) << 3) | static_cast<uint64_t>(wire));
}

void ProtoWriter::WriteVarint(uint64_t value) {
    while (value >= 0x80) {
        // The narrowing cast keeps the low seven bits plus the continuation bit: 300 goes out as
        // 0xAC, then 0x02.
        out_.push_back(static_cast<uint8_t>(value | 0x80));
        value >>= 7;
    }
    out_.push_back(static_cast<uint8_t>(value));
}

void ProtoWriter::WriteFixed64(uint64_t value) {
    for (int i = 0; i < 8; ++i)
        out_.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void ProtoWriter::WriteLengthDelimited(std::span<const uint8_t> bytes) {
    WriteVarint(bytes.size());
    out_.insert(out_.end(), bytes.begin(), bytes.end());
}

ProtoReader::ProtoReader(std::span<const uint8_t> bytes, int32_t depth) : bytes_(bytes), depth_(depth) {
    if (depth_ > kMaxDepth) throw ProtoException("nested too deeply");
}

void ProtoReader::Need(size_t count) const {
    // The subtraction cannot wrap because pos_ never passes the end, whereas pos_ + count could
    // overflow.
    if (bytes_.size() - pos_ < count) throw ProtoException("the body ends inside a value");
}

std::optional<ProtoReader::Tag> ProtoReader::ReadTag() {
    if (AtEnd()) return std::nullopt;
    uint64_t tag = ReadVarint();
    // A 32-bit tag leaves 29 bits for the field number, so the cast to int32_t cannot turn
    // negative.
    if (tag > 0xFFFFFFFFu) throw ProtoException("tag out of range");
    auto field = static_cast<int32_t>(tag >> 3);
    auto wire = static_cast<uint32_t>(tag & 7);
    if (field == 0) throw ProtoException("invalid field number 0");
    if (wire == 6 || wire == 7) throw ProtoException(("invalid wire type " + std::to_string(wire)).c_str());
    return Tag{field, static_cast<WireType>(wire)};
}

uint64_t ProtoReader::ReadVarint() {
    uint64_t value = 0;
    for (int i = 0; i < 10; ++i) {
        Need(1);
        uint8_t b = bytes_[pos_++];
        // The tenth byte lands at bit 63, so only its lowest bit has room.
        if (i == 9 && b > 1) throw ProtoException("varint beyond 64 bits");
        value |= static_cast<uint64_t>(b & 0x7F) << (7 * i);
        if ((b & 0x80) == 0) return value;
    }
    throw ProtoException("varint longer than ten bytes");
}

uint32_t ProtoReader::ReadFixed32() {
    Need(4);
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= static_cast<uint32_t>(bytes_[pos_ + static_cast<size_t>(i)]) << (8 * i);
    pos_ += 4;
    return v;
}

uint64_t ProtoReader::ReadFixed64() {
    Need(8);
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i)
        v |= static_cast<uint64_t>(bytes_[pos_ + static_cast<size_t>(i)]) << (8 * i);
    pos_ += 8;
    return v;
}

std::span<const uint8_t> ProtoReader::ReadLengthDelimited() {
    uint64_t count = ReadVarint();
    // The comparison runs in 64 bits, before the cast to size_t could cut a huge count down.
    if (count > bytes_.size() - pos_) throw ProtoException("the body ends inside a length-delimited value");
    auto run = bytes_.subspan(pos_, static_cast<size_t>(count));
    pos_ += static_cast<size_t>(count);
    return run;
}

ProtoReader ProtoReader::Nested(std::span<const uint8_t> bytes) const {
    return ProtoReader(bytes, depth_ + 1);
}

void ProtoReader::EnterGroup() {
    if (++depth_ > kMaxDepth) throw ProtoException("nested too deeply");
}

void ProtoReader::SkipField(Tag tag) {
    switch (tag.wire) {
        case WireType::Varint:
            ReadVarint();
            return;
        case WireType::Fixed64:
            Need(8);
            pos_ += 8;
            return;
        case WireType::LengthDelimited:
            ReadLengthDelimited();
            return;
        case WireType::Fixed32:
            Need(4);
            pos_ += 4;
            return;
        case WireType::StartGroup:
            EnterGroup();
            // Inner groups are consumed by the recursive SkipField, so an end-group tag seen here
            // belongs to this level.
            for (;;) {
                auto inner = ReadTag();
                if (!inner) throw ProtoException("the body ends inside a group");
                if (inner->wire == WireType::EndGroup) {
                    if (inner->field != tag.field) throw ProtoException("end-group of another field");
                    LeaveGroup();
                    return;
                }
                SkipField(*inner);
            }
        case WireType::EndGroup:
            break;
    }
    throw ProtoException("end-group outside a group");
}

}  // namespace online::wy
