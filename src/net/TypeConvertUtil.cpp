/*
 * Converts integers to and from byte arrays in either byte order and joins byte runs, working by
 * shifts so that the result does not depend on the host's own byte order.
 */
#include "net/TypeConvertUtil.h"

#include <utility>

#include "core/Exception.h"

namespace online {

std::array<uint8_t, 4> TypeConvertUtil::intToBytes(int32_t value, int32_t flag) {
    auto v = static_cast<uint32_t>(value);
    std::array<uint8_t, 4> b{static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8),
                             static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 24)};
    // The array starts out little-endian: 0x01020304 gives 04 03 02 01, and the two swaps turn it
    // into 01 02 03 04.
    if (flag != 1) {
        std::swap(b[0], b[3]);
        std::swap(b[1], b[2]);
    }
    return b;
}

std::array<uint8_t, 2> TypeConvertUtil::shortToBytes(int32_t value, int32_t flag) {
    // Higher bits are dropped without an error: 65537 is written as 1.
    auto v = static_cast<uint32_t>(value);
    std::array<uint8_t, 2> b{static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
    if (flag != 1) std::swap(b[0], b[1]);
    return b;
}

int16_t TypeConvertUtil::bytesToShort(std::span<const uint8_t> bytes, int32_t flag) {
    if (bytes.size() < 2) throw tfw::ArgumentException("two bytes needed");
    // The bits are joined unsigned and then read as signed: FF FE in big-endian order is 0xFFFE,
    // returned as -2.
    uint16_t v = flag == 1 ? static_cast<uint16_t>(bytes[0] | (bytes[1] << 8))
                           : static_cast<uint16_t>(bytes[1] | (bytes[0] << 8));
    return static_cast<int16_t>(v);
}

std::vector<uint8_t> TypeConvertUtil::bytesUnite(std::span<const uint8_t> a, std::span<const uint8_t> b) {
    std::vector<uint8_t> out(a.begin(), a.end());
    out.insert(out.end(), b.begin(), b.end());
    return out;
}

}  // namespace online
