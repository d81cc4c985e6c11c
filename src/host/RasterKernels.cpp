/*
 * Runs rasteriser row jobs and constant-colour fills through vector kernels, one per instruction
 * set. Each kernel namespace defines a struct V with the same primitives and a lane count, then
 * includes one shared body, which is compiled against those names and supplies Pick and PickFill.
 * At start-up the processor's features are read, and Resolve turns the requested level into one
 * that can run here. RunRows and FillColor dispatch on that stored result. The requested and
 * resolved levels are plain globals, so SetKernelLevel must not overlap a job on another thread.
 */
#include "host/RasterKernels.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
// Left undefined on other processors, where the #if tests below read it as 0 and drop all code
// that uses intrinsics.
#define HOST_RASTER_X86 1
#endif

namespace host::raster {

namespace {

constexpr int32_t kTileShift = 3;  // RenderTarget::kTileShift
// The level as requested, which may differ from the one that runs: it stays Auto while g_running
// holds the choice made for it.
KernelLevel g_level = KernelLevel::Auto;

// The pixel's four bytes in memory order as one integer. Copying with memcpy avoids an aliasing
// cast and relies on Color32 being exactly 4 bytes.
uint32_t Pack(Color32 c) {
    uint32_t v;
    std::memcpy(&v, &c, 4);
    return v;
}

// Byte masks of the pixels whose bit is set, for stencil writes.
struct ByteMasks {
    std::array<uint64_t, 256> bytes{};
    ByteMasks() {
        // Bit b of the index fills byte b of the entry: m = 5 has bits 0 and 2, so the entry is
        // 0x00FF00FF. With the lowest byte first in memory, bit 0 stands for the first of eight
        // stencil bytes.
        for (int m = 0; m < 256; ++m)
            for (int b = 0; b < 8; ++b)
                if (m & (1 << b)) bytes[static_cast<size_t>(m)] |= uint64_t{0xFF} << (8 * b);
    }
};
// Filled by a constructor, like the start-up values further down, so no job may run from another
// file's static initialiser: the order between files is not defined.
const ByteMasks g_masks;

// The kernel in the compiler's vector types, four pixels a vector: what machines without
// their own kernel run (each compiler maps it onto that machine's vector unit).
namespace portable {

#define KATTR
// These names are the contract with the shared body, so a primitive added for it is needed in
// every V. Comparisons give masks that are all ones or all zeros in each 32-bit lane, and the
// selects depend on that.
struct V {
    using VI = int32_t __attribute__((vector_size(16)));
    using VF = float __attribute__((vector_size(16)));
    using U32 = uint32_t __attribute__((vector_size(16)));
    using U16 = uint16_t __attribute__((vector_size(16)));
    using U8 = uint8_t __attribute__((vector_size(16)));

    static VI Zero() { return VI{}; }
    static VI Set1(int v) { return VI{v, v, v, v}; }
    static VF Set1F(float v) { return VF{v, v, v, v}; }
    static VI Set1x16(int v) { return Pattern16(v, v, v, v); }
    // Four 16-bit values, repeated for two pixels. They line up with the four channels of each
    // pixel once UnpackLo8 or UnpackHi8 has widened it to 16 bits a channel.
    static VI Pattern16(int a, int b, int c, int d) {
        const auto x = static_cast<uint16_t>(a), y = static_cast<uint16_t>(b);
        const auto z = static_cast<uint16_t>(c), w = static_cast<uint16_t>(d);
        return reinterpret_cast<VI>(U16{x, y, z, w, x, y, z, w});
    }
    // The copy asks no 16-byte alignment of p, so a row may start at any pixel.
    static VI LoadPx(const Color32* p) {
        VI v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }
    static void StorePx(Color32* p, VI v) { std::memcpy(static_cast<void*>(p), &v, sizeof v); }
    // Compares the lane numbers with rem: rem = 3 gives -1, -1, -1, 0.
    static VI LaneMask(int rem) { return VI{0, 1, 2, 3} < rem; }
    // Touches only rem pixels, so the end of a row is never read past; the remaining lanes stay
    // zero.
    static VI LoadPxPart(const Color32* p, int rem) {
        VI v{};
        for (int q = 0; q < rem; ++q)
            v[q] = static_cast<int32_t>(Pack(p[q]));
        return v;
    }
    static void StorePxPart(Color32* p, VI v, int rem) {
        for (int q = 0; q < rem; ++q) {
            const int32_t x = v[q];
            std::memcpy(static_cast<void*>(p + q), &x, 4);
        }
    }
    // Reads four bytes whatever is left of the row and widens each to a 32-bit lane, giving
    // 0..255.
    static VI LoadStencil(const uint8_t* p) { return VI{p[0], p[1], p[2], p[3]}; }
    static VF LoadF(const float* p) {
        VF v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }
    static void StoreF(float* p, VF v) { std::memcpy(p, &v, sizeof v); }
    static VF LoadFPart(const float* p, int rem) {
        VF v{};
        for (int q = 0; q < rem; ++q)
            v[q] = p[q];
        return v;
    }
    static void StoreFPart(float* p, VF v, int rem) {
        for (int q = 0; q < rem; ++q)
            p[q] = v[q];
    }
    // A NaN on either side compares false, so its lane is zero and a depth test built on this
    // fails there.
    static VI CmpLE(VF a, VF b) { return a <= b; }
    // Works bit by bit, so a mask lane that is neither all ones nor all zeros would mix the two
    // floats' bits.
    static VF SelectF(VI m, VF yes, VF no) {
        return reinterpret_cast<VF>((m & reinterpret_cast<VI>(yes)) | (~m & reinterpret_cast<VI>(no)));
    }
    static VI Select(VI m, VI yes, VI no) { return (m & yes) | (~m & no); }
    // Takes each lane's sign bit, lane 0 to bit 0: a mask of -1, 0, -1, 0 gives 5.
    static int MoveMask(VI m) { return (m[0] < 0) | (m[1] < 0) << 1 | (m[2] < 0) << 2 | (m[3] < 0) << 3; }
    static VI And(VI a, VI b) { return a & b; }
    // The first operand is the inverted one, as in the SSE instruction; swapping the arguments
    // changes the result.
    static VI AndNot(VI a, VI b) { return ~a & b; }
    static VI Or(VI a, VI b) { return a | b; }
    static VI Xor(VI a, VI b) { return a ^ b; }
    static VI CmpEq32(VI a, VI b) { return a == b; }
    static VI CmpGt32(VI a, VI b) { return a > b; }
    // Shifts as unsigned so that zeros come in from the top: 0xFF000000 by 24 gives 255, where a
    // signed shift would give -1.
    static VI Srli32(VI a, int n) { return reinterpret_cast<VI>(reinterpret_cast<U32>(a) >> n); }
    static VI Slli32(VI a, int n) { return reinterpret_cast<VI>(reinterpret_cast<U32>(a) << n); }
    // The bytes of each half interleaved with b's, as 16-bit lanes when b is zero.
    static VI UnpackLo8(VI a, VI b) {
        return reinterpret_cast<VI>(__builtin_shufflevector(reinterpret_cast<U8>(a), reinterpret_cast<U8>(b), 0,
                                                            16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23));
    }
    static VI UnpackHi8(VI a, VI b) {
        return reinterpret_cast<VI>(__builtin_shufflevector(reinterpret_cast<U8>(a), reinterpret_cast<U8>(b), 8,
                                                            24, 9, 25, 10, 26, 11, 27, 12, 28, 13, 29, 14, 30, 15,
                                                            31));
    }
    // Keeps the low 16 bits. The product of two bytes is at most 255 * 255 = 65025 and so fits,
    // but only when read as unsigned.
    static VI Mul16(VI a, VI b) { return reinterpret_cast<VI>(reinterpret_cast<U16>(a) * reinterpret_cast<U16>(b)); }
    static VI Add16(VI a, VI b) { return reinterpret_cast<VI>(reinterpret_cast<U16>(a) + reinterpret_cast<U16>(b)); }
    // 16-bit lanes to bytes, a's lanes then b's. The kernels pack only results of
    // Div255Rounded, 0..255, where saturating is keeping the low byte.
    static VI PackUs16(VI a, VI b) {
        // The even byte indexes are the low bytes of the 16-bit lanes in little-endian order; 16
        // and up select from b.
        return reinterpret_cast<VI>(__builtin_shufflevector(reinterpret_cast<U8>(a), reinterpret_cast<U8>(b), 0, 2,
                                                            4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30));
    }
    // (t * 257) >> 16 in 16 bits, for the kernels' t <= 65280: (t + (t >> 8)) >> 8.
    static VI Div255Rounded(VI t) {
        // Must be unsigned: t can exceed 32767. The bound is exact: 65280 + 255 = 65535 still
        // fits, while 65281 + 255 would wrap to 0. For 255 * 128 = 32640, t is 32768 with the
        // rounding 128 added, and (32768 + 128) >> 8 = 128.
        const U16 u = reinterpret_cast<U16>(t);
        return reinterpret_cast<VI>((u + (u >> 8)) >> 8);
    }
};
// Pixels in one VI, 16 bytes / 4. It must agree with V's vector width and stand before the
// include, so that the body sees this namespace's value.
constexpr int kLanes = 4;
#include "host/RasterKernelBody.inc"
#undef KATTR

}  // namespace portable

#if HOST_RASTER_X86

namespace sse2 {

#define KATTR
// SSE2 belongs to every x86-64 processor, so KATTR is empty here and this kernel needs no feature
// check.
struct V {
    using VI = __m128i;
    using VF = __m128;
    static VI Zero() { return _mm_setzero_si128(); }
    static VI Set1(int v) { return _mm_set1_epi32(v); }
    static VF Set1F(float v) { return _mm_set1_ps(v); }
    static VI Set1x16(int v) { return _mm_set1_epi16(static_cast<int16_t>(v)); }
    static VI Pattern16(int a, int b, int c, int d) {
        // The casts keep the low 16 bits; a value above 32767 turns negative as a number but holds
        // the same bits, which is all the unsigned arithmetic needs.
        const auto x = static_cast<int16_t>(a), y = static_cast<int16_t>(b);
        const auto z = static_cast<int16_t>(c), w = static_cast<int16_t>(d);
        return _mm_setr_epi16(x, y, z, w, x, y, z, w);
    }
    static VI LoadPx(const Color32* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
    static void StorePx(Color32* p, VI v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
    // The first rem (1..3) lanes, the others zero; stores leave the others' memory alone.
    static VI LaneMask(int rem) { return _mm_cmpgt_epi32(_mm_set1_epi32(rem), _mm_setr_epi32(0, 1, 2, 3)); }
    static VI LoadPart(const void* p, int rem) {
        const char* c = static_cast<const char*>(p);
        VI v = _mm_setzero_si128();
        // Bit 1 of rem loads two lanes at once and bit 0 the odd one, so exactly rem * 4 bytes are
        // read.
        if (rem & 2) v = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(c));
        if (rem & 1) {
            int32_t last;
            // The odd lane's offset is 4 * 2 = 8 bytes when two lanes precede it (rem = 3) and 0
            // when it is alone (rem = 1).
            std::memcpy(&last, c + 4 * (rem & 2), 4);
            const VI w = _mm_cvtsi32_si128(last);
            // For rem = 3 the odd value becomes lane 2. Lane 3 is zero because the move from an
            // integer clears the upper lanes.
            v = (rem & 2) ? _mm_unpacklo_epi64(v, w) : w;
        }
        return v;
    }
    static void StorePart(void* p, VI v, int rem) {
        char* c = static_cast<char*>(p);
        if (rem & 2) {
            _mm_storel_epi64(reinterpret_cast<__m128i*>(c), v);
            // Brings lane 2 down to lane 0, where the odd store below takes its value; with rem =
            // 1 this step is skipped and lane 0 is stored directly.
            v = _mm_srli_si128(v, 8);
            c += 8;
        }
        if (rem & 1) {
            const int32_t last = _mm_cvtsi128_si32(v);
            std::memcpy(c, &last, 4);
        }
    }
    static VI LoadPxPart(const Color32* p, int rem) { return LoadPart(p, rem); }
    static void StorePxPart(Color32* p, VI v, int rem) { StorePart(p, v, rem); }
    // The casts between integer and float vectors only relabel the bits and convert no value, so
    // one pair of partial routines serves pixels and depths.
    static VF LoadFPart(const float* p, int rem) { return _mm_castsi128_ps(LoadPart(p, rem)); }
    static void StoreFPart(float* p, VF v, int rem) { StorePart(p, _mm_castps_si128(v), rem); }
    static VI LoadStencil(const uint8_t* p) {
        int32_t raw;
        std::memcpy(&raw, p, 4);
        const VI z = _mm_setzero_si128();
        // Interleaving with zero twice widens each byte to 16 and then to 32 bits.
        return _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(raw), z), z);
    }
    static VF LoadF(const float* p) { return _mm_loadu_ps(p); }
    static void StoreF(float* p, VF v) { _mm_storeu_ps(p, v); }
    static VI CmpLE(VF a, VF b) { return _mm_castps_si128(_mm_cmple_ps(a, b)); }
    // Built from and/andnot because the blend instructions came only with SSE4.1, beyond this
    // kernel's baseline.
    static VF SelectF(VI m, VF yes, VF no) {
        const VF mf = _mm_castsi128_ps(m);
        return _mm_or_ps(_mm_and_ps(mf, yes), _mm_andnot_ps(mf, no));
    }
    static VI Select(VI m, VI yes, VI no) {
        return _mm_or_si128(_mm_and_si128(m, yes), _mm_andnot_si128(m, no));
    }
    static int MoveMask(VI m) { return _mm_movemask_ps(_mm_castsi128_ps(m)); }
    static VI And(VI a, VI b) { return _mm_and_si128(a, b); }
    static VI AndNot(VI a, VI b) { return _mm_andnot_si128(a, b); }
    static VI Or(VI a, VI b) { return _mm_or_si128(a, b); }
    static VI Xor(VI a, VI b) { return _mm_xor_si128(a, b); }
    static VI CmpEq32(VI a, VI b) { return _mm_cmpeq_epi32(a, b); }
    static VI CmpGt32(VI a, VI b) { return _mm_cmpgt_epi32(a, b); }
    static VI Srli32(VI a, int n) { return _mm_srli_epi32(a, n); }
    static VI Slli32(VI a, int n) { return _mm_slli_epi32(a, n); }
    static VI UnpackLo8(VI a, VI b) { return _mm_unpacklo_epi8(a, b); }
    static VI UnpackHi8(VI a, VI b) { return _mm_unpackhi_epi8(a, b); }
    static VI Mul16(VI a, VI b) { return _mm_mullo_epi16(a, b); }
    static VI Add16(VI a, VI b) { return _mm_add_epi16(a, b); }
    // Reads its lanes as signed: 256..32767 would become 255, and anything with the top bit set
    // would become 0. Hence the division by 255 must come before packing.
    static VI PackUs16(VI a, VI b) { return _mm_packus_epi16(a, b); }
    // (t * 257) >> 16 for t = x + 128 (added by the caller): Div255Fast(x) over 0..65407.
    static VI Div255Rounded(VI t) { return _mm_mulhi_epu16(t, _mm_set1_epi16(257)); }
};
constexpr int kLanes = 4;
#include "host/RasterKernelBody.inc"
#undef KATTR

}  // namespace sse2

namespace avx2 {

// Lets these functions use AVX2 while the rest of the file is built for the baseline. Each member
// needs it for the intrinsics to inline, and the code may be entered only once the processor is
// known to have AVX2.
#define KATTR __attribute__((target("avx2")))
struct V {
    using VI = __m256i;
    using VF = __m256;
    KATTR static VI Zero() { return _mm256_setzero_si256(); }
    KATTR static VI Set1(int v) { return _mm256_set1_epi32(v); }
    KATTR static VF Set1F(float v) { return _mm256_set1_ps(v); }
    KATTR static VI Set1x16(int v) { return _mm256_set1_epi16(static_cast<int16_t>(v)); }
    KATTR static VI Pattern16(int a, int b, int c, int d) {
        const auto x = static_cast<int16_t>(a), y = static_cast<int16_t>(b);
        const auto z = static_cast<int16_t>(c), w = static_cast<int16_t>(d);
        return _mm256_setr_epi16(x, y, z, w, x, y, z, w, x, y, z, w, x, y, z, w);
    }
    KATTR static VI LoadPx(const Color32* p) {
        return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    }
    KATTR static void StorePx(Color32* p, VI v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
    KATTR static VI LaneMask(int rem) {
        return _mm256_cmpgt_epi32(_mm256_set1_epi32(rem), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    }
    KATTR static VI LoadPxPart(const Color32* p, int rem) {
        // Lanes outside the mask are neither read nor able to fault, so a row may end right at the
        // edge of its memory.
        return _mm256_maskload_epi32(reinterpret_cast<const int*>(p), LaneMask(rem));
    }
    KATTR static void StorePxPart(Color32* p, VI v, int rem) {
        _mm256_maskstore_epi32(reinterpret_cast<int*>(p), LaneMask(rem), v);
    }
    KATTR static VF LoadFPart(const float* p, int rem) { return _mm256_maskload_ps(p, LaneMask(rem)); }
    KATTR static void StoreFPart(float* p, VF v, int rem) { _mm256_maskstore_ps(p, LaneMask(rem), v); }
    KATTR static VI LoadStencil(const uint8_t* p) {
        // Reads eight bytes, one for each lane, regardless of how many pixels remain.
        return _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)));
    }
    KATTR static VF LoadF(const float* p) { return _mm256_loadu_ps(p); }
    KATTR static void StoreF(float* p, VF v) { _mm256_storeu_ps(p, v); }
    // The ordered comparison is false for NaN, matching <= in the portable kernel, so the kernels
    // agree on every input.
    KATTR static VI CmpLE(VF a, VF b) { return _mm256_castps_si256(_mm256_cmp_ps(a, b, _CMP_LE_OQ)); }
    KATTR static VF SelectF(VI m, VF yes, VF no) { return _mm256_blendv_ps(no, yes, _mm256_castsi256_ps(m)); }
    // Chooses byte by byte on each byte's top bit; the full-lane masks make it choose whole
    // pixels.
    KATTR static VI Select(VI m, VI yes, VI no) { return _mm256_blendv_epi8(no, yes, m); }
    KATTR static int MoveMask(VI m) { return _mm256_movemask_ps(_mm256_castsi256_ps(m)); }
    KATTR static VI And(VI a, VI b) { return _mm256_and_si256(a, b); }
    KATTR static VI AndNot(VI a, VI b) { return _mm256_andnot_si256(a, b); }
    KATTR static VI Or(VI a, VI b) { return _mm256_or_si256(a, b); }
    KATTR static VI Xor(VI a, VI b) { return _mm256_xor_si256(a, b); }
    KATTR static VI CmpEq32(VI a, VI b) { return _mm256_cmpeq_epi32(a, b); }
    KATTR static VI CmpGt32(VI a, VI b) { return _mm256_cmpgt_epi32(a, b); }
    KATTR static VI Srli32(VI a, int n) { return _mm256_srli_epi32(a, n); }
    KATTR static VI Slli32(VI a, int n) { return _mm256_slli_epi32(a, n); }
    // Works within each 128-bit half: this gives pixels 0, 1, 4, 5 and UnpackHi8 gives 2, 3, 6, 7.
    // PackUs16 also works by halves, so packing the low result with the high one restores the
    // order 0..7 without a permute.
    KATTR static VI UnpackLo8(VI a, VI b) { return _mm256_unpacklo_epi8(a, b); }
    KATTR static VI UnpackHi8(VI a, VI b) { return _mm256_unpackhi_epi8(a, b); }
    KATTR static VI Mul16(VI a, VI b) { return _mm256_mullo_epi16(a, b); }
    KATTR static VI Add16(VI a, VI b) { return _mm256_add_epi16(a, b); }
    KATTR static VI PackUs16(VI a, VI b) { return _mm256_packus_epi16(a, b); }
    KATTR static VI Div255Rounded(VI t) { return _mm256_mulhi_epu16(t, _mm256_set1_epi16(257)); }
};
// 32 bytes / 4; the eight lane numbers in LaneMask follow the same width.
constexpr int kLanes = 8;
#include "host/RasterKernelBody.inc"
#undef KATTR

}  // namespace avx2

// GCC 12 takes the undefined source operand of its own AVX-512 intrinsics for uninitialised.
#pragma GCC diagnostic push
#ifndef __clang__
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
namespace avx512 {

// The byte and 16-bit operations on 512-bit vectors need avx512bw besides avx512f. The check
// behind g_hasAvx512 must test every feature named here.
#define KATTR __attribute__((target("avx512f,avx512bw")))
// Masks are kept as vectors (all ones per passing pixel) so that the body is the same.
struct V {
    using VI = __m512i;
    using VF = __m512;
    KATTR static VI Zero() { return _mm512_setzero_si512(); }
    KATTR static VI Set1(int v) { return _mm512_set1_epi32(v); }
    KATTR static VF Set1F(float v) { return _mm512_set1_ps(v); }
    KATTR static VI Set1x16(int v) { return _mm512_set1_epi16(static_cast<int16_t>(v)); }
    KATTR static VI Pattern16(int a, int b, int c, int d) {
        // Builds one 64-bit group with a in the lowest bits: 1, 2, 3, 4 give 0x0004000300020001.
        // Going through uint16_t first keeps a negative value's sign bits out of its neighbours.
        const uint64_t q = static_cast<uint64_t>(static_cast<uint16_t>(a)) |
                           static_cast<uint64_t>(static_cast<uint16_t>(b)) << 16 |
                           static_cast<uint64_t>(static_cast<uint16_t>(c)) << 32 |
                           static_cast<uint64_t>(static_cast<uint16_t>(d)) << 48;
        return _mm512_set1_epi64(static_cast<long long>(q));
    }
    KATTR static VI LoadPx(const Color32* p) { return _mm512_loadu_si512(p); }
    KATTR static void StorePx(Color32* p, VI v) { _mm512_storeu_si512(p, v); }
    // One bit per lane: rem = 3 gives (1 << 3) - 1 = 7, lanes 0 to 2. The shift is done in 32
    // bits, so rem = 16 would still give 0xFFFF.
    KATTR static __mmask16 PartMask(int rem) { return static_cast<__mmask16>((1u << rem) - 1); }
    KATTR static VI LaneMask(int rem) { return _mm512_maskz_mov_epi32(PartMask(rem), _mm512_set1_epi32(-1)); }
    KATTR static VI LoadPxPart(const Color32* p, int rem) { return _mm512_maskz_loadu_epi32(PartMask(rem), p); }
    KATTR static void StorePxPart(Color32* p, VI v, int rem) { _mm512_mask_storeu_epi32(p, PartMask(rem), v); }
    KATTR static VF LoadFPart(const float* p, int rem) { return _mm512_maskz_loadu_ps(PartMask(rem), p); }
    KATTR static void StoreFPart(float* p, VF v, int rem) { _mm512_mask_storeu_ps(p, PartMask(rem), v); }
    KATTR static VI LoadStencil(const uint8_t* p) {
        // Reads sixteen bytes, one for each lane.
        return _mm512_cvtepu8_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
    }
    KATTR static VF LoadF(const float* p) { return _mm512_loadu_ps(p); }
    KATTR static void StoreF(float* p, VF v) { _mm512_storeu_ps(p, v); }
    KATTR static VI FromMask(__mmask16 k) { return _mm512_maskz_mov_epi32(k, _mm512_set1_epi32(-1)); }
    // A lane counts as set when any of its bits is, while the narrower kernels look at the sign
    // bit; for all-ones or all-zero lanes both give the same answer.
    KATTR static __mmask16 ToMask(VI m) { return _mm512_test_epi32_mask(m, m); }
    KATTR static VI CmpLE(VF a, VF b) { return FromMask(_mm512_cmp_ps_mask(a, b, _CMP_LE_OQ)); }
    // The blend takes its last operand where the mask bit is set, which is why no comes before
    // yes.
    KATTR static VF SelectF(VI m, VF yes, VF no) { return _mm512_mask_blend_ps(ToMask(m), no, yes); }
    KATTR static VI Select(VI m, VI yes, VI no) { return _mm512_mask_blend_epi32(ToMask(m), no, yes); }
    KATTR static int MoveMask(VI m) { return static_cast<int>(ToMask(m)); }
    KATTR static VI And(VI a, VI b) { return _mm512_and_si512(a, b); }
    KATTR static VI AndNot(VI a, VI b) { return _mm512_andnot_si512(a, b); }
    KATTR static VI Or(VI a, VI b) { return _mm512_or_si512(a, b); }
    KATTR static VI Xor(VI a, VI b) { return _mm512_xor_si512(a, b); }
    KATTR static VI CmpEq32(VI a, VI b) { return FromMask(_mm512_cmpeq_epi32_mask(a, b)); }
    KATTR static VI CmpGt32(VI a, VI b) { return FromMask(_mm512_cmpgt_epi32_mask(a, b)); }
    KATTR static VI Srli32(VI a, unsigned n) { return _mm512_srli_epi32(a, n); }
    KATTR static VI Slli32(VI a, unsigned n) { return _mm512_slli_epi32(a, n); }
    // Interleaves within each 128-bit quarter, as PackUs16 packs, so low and high results packed
    // together come back in pixel order.
    KATTR static VI UnpackLo8(VI a, VI b) { return _mm512_unpacklo_epi8(a, b); }
    KATTR static VI UnpackHi8(VI a, VI b) { return _mm512_unpackhi_epi8(a, b); }
    KATTR static VI Mul16(VI a, VI b) { return _mm512_mullo_epi16(a, b); }
    KATTR static VI Add16(VI a, VI b) { return _mm512_add_epi16(a, b); }
    KATTR static VI PackUs16(VI a, VI b) { return _mm512_packus_epi16(a, b); }
    KATTR static VI Div255Rounded(VI t) { return _mm512_mulhi_epu16(t, _mm512_set1_epi16(257)); }
};
constexpr int kLanes = 16;
#include "host/RasterKernelBody.inc"
#undef KATTR

}  // namespace avx512
#pragma GCC diagnostic pop

// Once, at start-up (the CPU's features may be read before libgcc's own start-up runs).
bool CpuSupports(bool (*check)()) {
    // The test arrives as a function rather than a finished value, so that it is evaluated only
    // after this call has filled in the feature data.
    __builtin_cpu_init();
    return check();
}
// Defined above g_running on purpose: within a file, start-up values are set in order of
// definition, and Resolve reads this one.
const bool g_hasAvx512 =
    CpuSupports([] { return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw"); });
const bool g_hasAvx2 = CpuSupports([] { return __builtin_cpu_supports("avx2") != 0; });

bool HasAvx512() {
    return g_hasAvx512;
}

bool HasAvx2() {
    return g_hasAvx2;
}

#endif  // HOST_RASTER_X86

// The kernels that run at a level set: General, Sse2, Avx2, Avx512 or Portable.
KernelLevel Resolve(KernelLevel level) {
    // General is kept on every machine, since it asks for no kernel at all.
    if (level == KernelLevel::General) return level;
#if HOST_RASTER_X86
    // Widest first: a processor with both AVX-512 features takes that kernel even though it also
    // has AVX2.
    if (level == KernelLevel::Auto)
        return HasAvx512() ? KernelLevel::Avx512 : HasAvx2() ? KernelLevel::Avx2 : KernelLevel::Sse2;
    if (level == KernelLevel::Avx512 && HasAvx512()) return level;
    if (level == KernelLevel::Avx2 && HasAvx2()) return level;
    // A level the processor lacks drops straight to Sse2: Avx512 asked for on an AVX2-only machine
    // gives Sse2, not Avx2.
    return level == KernelLevel::Portable ? level : KernelLevel::Sse2;
#else
    // Without x86 kernels, every request but General, Auto and the x86 levels included, runs the
    // portable one.
    return KernelLevel::Portable;
#endif
}

// Resolved once a level is set (after the processor's features, above, are known), not once a job.
KernelLevel g_running = Resolve(KernelLevel::Auto);

KernelLevel Running() {
    return g_running;
}

}  // namespace

void SetKernelLevel(KernelLevel level) {
    // Both values change together: KernelsEnabled reads the request, RunRows and FillColor the
    // resolved level.
    g_level = level;
    g_running = Resolve(level);
}

// Tells whether a level would run as itself. SetKernelLevel accepts the others too, but Resolve
// then puts another kernel in their place.
bool KernelLevelAvailable(KernelLevel level) {
    switch (level) {
        case KernelLevel::Auto:
        case KernelLevel::General:
            return true;
#if HOST_RASTER_X86
        case KernelLevel::Sse2:
            return true;
        case KernelLevel::Avx2:
            return HasAvx2();
        case KernelLevel::Avx512:
            return HasAvx512();
        case KernelLevel::Portable:
            return true;
#else
        case KernelLevel::Portable:
            return true;
        // The x86 levels, which no other machine can run.
        default:
            return false;
#endif
    }
    // Reached on x86-64 only by a value outside the enumerators, as each of them returns above.
    return false;
}

bool KernelsEnabled() {
    // Testing the request is enough, because Resolve gives General only when General was asked
    // for.
    return g_level != KernelLevel::General;
}

bool RunRows(const RowsJob& job) {
    // Switches on the resolved level, so AVX code is entered only where the processor has it. Pick
    // chooses the routine from the job's settings, and that routine is then called with the same
    // job.
    switch (Running()) {
        case KernelLevel::General:
            return false;
#if HOST_RASTER_X86
        case KernelLevel::Avx512:
            avx512::Pick(job)(job);
            return true;
        case KernelLevel::Avx2:
            avx2::Pick(job)(job);
            return true;
        case KernelLevel::Sse2:
            sse2::Pick(job)(job);
            return true;
#endif
        // Portable lands here; Auto cannot, since Resolve always replaces it.
        default:
            portable::Pick(job)(job);
            return true;
    }
}

void FillColor(Color32* color, size_t stride, int32_t rows, int32_t n, Color32 frag, ColorMode mode) {
    // Leaves before any kernel is chosen, so PickFill is only asked for Replace or Over.
    if (mode == ColorMode::Skip) return;
    switch (Running()) {
        case KernelLevel::General:
            // Nothing is written and the caller is not told, unlike RunRows, which returns false;
            // hence the need to ask KernelsEnabled first.
            return;
#if HOST_RASTER_X86
        case KernelLevel::Avx512:
            return avx512::PickFill(mode)(color, stride, rows, n, frag);
        case KernelLevel::Avx2:
            return avx2::PickFill(mode)(color, stride, rows, n, frag);
        case KernelLevel::Sse2:
            return sse2::PickFill(mode)(color, stride, rows, n, frag);
#endif
        default:
            return portable::PickFill(mode)(color, stride, rows, n, frag);
    }
}

}  // namespace host::raster
