#include "core/CRC64.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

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

// The running value (before the final complement) over the bytes, by the tables.
uint32_t BySlices(uint32_t crc, const uint8_t* p, size_t n) noexcept {
    for (; n >= 8; p += 8, n -= 8) {
        const uint32_t one = ~Word(p) ^ crc;
        const uint32_t two = ~Word(p + 4);
        crc = kSlices[7][one & 0xFF] ^ kSlices[6][(one >> 8) & 0xFF] ^ kSlices[5][(one >> 16) & 0xFF] ^
              kSlices[4][one >> 24] ^ kSlices[3][two & 0xFF] ^ kSlices[2][(two >> 8) & 0xFF] ^
              kSlices[1][(two >> 16) & 0xFF] ^ kSlices[0][two >> 24];
    }
    for (; n > 0; ++p, --n)
        crc = (crc >> 8) ^ static_cast<uint32_t>(kTable[(*p ^ crc) & 0xFF]);
    return crc;
}

#if defined(__x86_64__)
#define CRC_FOLD_TARGET __attribute__((target("pclmul")))

// Sixteen bytes, complemented.
CRC_FOLD_TARGET inline __m128i Complemented(const uint8_t* q) {
    return _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(q)), _mm_set1_epi32(-1));
}

// `x` carried over the next 128 bits by the constants `k`, added to `next`.
CRC_FOLD_TARGET inline __m128i Fold(__m128i x, __m128i k, __m128i next) {
    const __m128i low = _mm_clmulepi64_si128(x, k, 0x00);
    return _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(x, k, 0x11), low), next);
}

// The same running value by carry-less multiplication, 64 bytes a step: the common reflected
// CRC-32 folding of the complemented bytes. `n` is at least 64 and a multiple of 16.
CRC_FOLD_TARGET uint32_t ByFolding(uint32_t crc, const uint8_t* p, size_t n) noexcept {
    alignas(16) static constexpr uint64_t kFold4[2] = {0x0154442bd4, 0x01c6e41596};
    alignas(16) static constexpr uint64_t kFold1[2] = {0x01751997d0, 0x00ccaa009e};
    alignas(16) static constexpr uint64_t kFold32[2] = {0x0163cd6124, 0};
    alignas(16) static constexpr uint64_t kPoly[2] = {0x01db710641, 0x01f7011641};
    __m128i x1 = _mm_xor_si128(Complemented(p), _mm_cvtsi32_si128(static_cast<int>(crc)));
    __m128i x2 = Complemented(p + 16);
    __m128i x3 = Complemented(p + 32);
    __m128i x4 = Complemented(p + 48);
    p += 64;
    n -= 64;
    __m128i k = _mm_load_si128(reinterpret_cast<const __m128i*>(kFold4));
    for (; n >= 64; p += 64, n -= 64) {
        x1 = Fold(x1, k, Complemented(p));
        x2 = Fold(x2, k, Complemented(p + 16));
        x3 = Fold(x3, k, Complemented(p + 32));
        x4 = Fold(x4, k, Complemented(p + 48));
    }
    k = _mm_load_si128(reinterpret_cast<const __m128i*>(kFold1));
    x1 = Fold(Fold(Fold(x1, k, x2), k, x3), k, x4);
    for (; n >= 16; p += 16, n -= 16)
        x1 = Fold(x1, k, Complemented(p));
    // 128 bits to 64, then to 32 by Barrett reduction.
    const __m128i low32 = _mm_setr_epi32(-1, 0, -1, 0);
    x1 = _mm_xor_si128(_mm_srli_si128(x1, 8), _mm_clmulepi64_si128(x1, k, 0x10));
    k = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(kFold32));
    x1 = _mm_xor_si128(_mm_clmulepi64_si128(_mm_and_si128(x1, low32), k, 0x00), _mm_srli_si128(x1, 4));
    k = _mm_load_si128(reinterpret_cast<const __m128i*>(kPoly));
    __m128i t = _mm_clmulepi64_si128(_mm_and_si128(x1, low32), k, 0x10);
    t = _mm_clmulepi64_si128(_mm_and_si128(t, low32), k, 0x00);
    x1 = _mm_xor_si128(x1, t);
    return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(x1, 4)));
}

// Read once at start-up (before libgcc's own start-up may have run); a call before then takes
// the tables.
const bool kHasFolding = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("pclmul") != 0;
}();
#endif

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
#if defined(__x86_64__)
    // Long runs (the save records) fold where the processor multiplies without carries.
    if (kHasFolding && n >= 64) {
        const size_t folded = n & ~size_t{15};
        const uint32_t fast = ByFolding(crc, p, folded);
#ifndef NDEBUG
        if (fast != BySlices(crc, p, folded)) {
            std::fprintf(stderr, "CRC64: the folded value differs from the table's\n");
            std::abort();
        }
#endif
        crc = fast;
        p += folded;
        n -= folded;
    }
#endif
    crc = BySlices(crc, p, n);
    return static_cast<int64_t>(crc ^ 0xFFFFFFFFu);
}

}  // namespace tfw
