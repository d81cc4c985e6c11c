#pragma once
// The RC4 stream cipher: the published key schedule and output generation, over a 256-byte
// permutation and two 8-bit indices. Kept here because OpenSSL 3 only offers it through its
// legacy provider.

#include <array>
#include <cstdint>
#include <span>

namespace online {

class ARC4 {
public:
    /// A fresh permutation keyed with `key` (its bytes used cyclically; at least one byte).
    explicit ARC4(std::span<const uint8_t> key);

    /// The key schedule; sets both indices to 0. tfw::ArgumentException for an empty key.
    void KeySetup(std::span<const uint8_t> key);
    /// XORs `count` bytes of `input` from `inputOffset` with the key stream into `output` from
    /// `outputOffset` (the two may be the same array); returns count. Offsets and count are
    /// checked against both arrays.
    int32_t InternalTransformBlock(std::span<const uint8_t> input, int32_t inputOffset, int32_t count,
                                   std::span<uint8_t> output, int32_t outputOffset);
    /// The same in place.
    void Process(std::span<uint8_t> buffer, int32_t start, int32_t count);

private:
    std::array<uint8_t, 256> state{};
    uint8_t x = 0;
    uint8_t y = 0;
};

}  // namespace online
