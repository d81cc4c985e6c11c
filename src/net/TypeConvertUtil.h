#pragma once
// Byte-order conversions of the frame header. A flag of 1 selects little-endian, any other value
// big-endian.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace online {

class TypeConvertUtil {
public:
    TypeConvertUtil() = delete;

    static std::array<uint8_t, 4> intToBytes(int32_t value, int32_t flag);
    /// The low 16 bits.
    static std::array<uint8_t, 2> shortToBytes(int32_t value, int32_t flag);
    /// Bytes 0 and 1 as a signed 16-bit value; tfw::ArgumentException for fewer than 2 bytes.
    static int16_t bytesToShort(std::span<const uint8_t> bytes, int32_t flag);
    /// a followed by b.
    static std::vector<uint8_t> bytesUnite(std::span<const uint8_t> a, std::span<const uint8_t> b);
};

}  // namespace online
