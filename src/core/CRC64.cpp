#include "core/CRC64.h"

#include <cstddef>

namespace tfw {

namespace {

// Bit 0 clear, not set, selects the polynomial: that is what makes this table the mirror image of
// the common one, and the files written with it depend on exactly this.
constexpr std::array<uint64_t, 256> BuildTable() {
    std::array<uint64_t, 256> table{};
    for (uint64_t i = 0; i < 256; ++i) {
        uint64_t v = i;
        for (int k = 0; k < 8; ++k) {
            const bool low = (v & 1) != 0;
            v >>= 1;
            if (!low) v ^= 0xEDB88320u;
        }
        table[i] = v;
    }
    return table;
}

constexpr std::array<uint64_t, 256> kTable = BuildTable();

// Entry i is the common table's entry 255 - i, that is its entry for i's complement: the value
// is the common reflected CRC-32 of the complemented bytes, which the common slicing-by-8 tables
// take eight bytes at a time.
using Slices = std::array<std::array<uint32_t, 256>, 8>;
constexpr Slices BuildSlices() {
    Slices t{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[0][i] = c;
    }
    for (size_t k = 1; k < 8; ++k)
        for (size_t i = 0; i < 256; ++i)
            t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF];
    return t;
}
constexpr Slices kSlices = BuildSlices();

uint32_t Word(const uint8_t* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

}  // namespace

const std::array<uint64_t, 256>& CRC64::Table() noexcept {
    return kTable;
}

int64_t CRC64::GetValue(const ByteArray& bytes) {
    bytes.Length();  // null check
    return GetValue(bytes.Span());
}

int64_t CRC64::GetValue(std::span<const uint8_t> bytes) noexcept {
    // The value never leaves the low 32 bits, so the arithmetic shift is a logical one.
    uint32_t crc = 0xFFFFFFFFu;
    const uint8_t* p = bytes.data();
    size_t n = bytes.size();
    for (; n >= 8; p += 8, n -= 8) {
        const uint32_t one = ~Word(p) ^ crc;
        const uint32_t two = ~Word(p + 4);
        crc = kSlices[7][one & 0xFF] ^ kSlices[6][(one >> 8) & 0xFF] ^ kSlices[5][(one >> 16) & 0xFF] ^
              kSlices[4][one >> 24] ^ kSlices[3][two & 0xFF] ^ kSlices[2][(two >> 8) & 0xFF] ^
              kSlices[1][(two >> 16) & 0xFF] ^ kSlices[0][two >> 24];
    }
    for (; n > 0; ++p, --n)
        crc = (crc >> 8) ^ static_cast<uint32_t>(kTable[(*p ^ crc) & 0xFF]);
    return static_cast<int64_t>(crc ^ 0xFFFFFFFFu);
}

}  // namespace tfw
