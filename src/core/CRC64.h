#pragma once
// The checksum of the record files and the stored purchase records: a 32-bit CRC held in a 64-bit
// value whose upper half is always 0.

#include <array>
#include <cstdint>
#include <span>

#include "core/ByteArray.h"

namespace tfw {

class CRC64 {
public:
    CRC64() = delete;

    /// The checksum of the whole array (0 for an empty one); null throws NullReferenceException.
    static int64_t GetValue(const ByteArray& bytes);
    static int64_t GetValue(std::span<const uint8_t> bytes) noexcept;

    /// The 256 table entries (built once, before first use); entry i is the reflected CRC-32
    /// table's entry 255 - i.
    static const std::array<uint64_t, 256>& Table() noexcept;
};

}  // namespace tfw
