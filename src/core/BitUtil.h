#pragma once
// Bit-mask tests on flag words, and the joining and splitting of integer halves.

#include <array>
#include <cstdint>

namespace tfw {

class BitUtil {
public:
    /// (value AND mask) != 0.
    static bool Check(int32_t value, int32_t mask) { return (value & mask) != 0; }
    static bool Check(int64_t value, int64_t mask) { return (value & mask) != 0; }
    static int32_t On(int32_t value, int32_t mask) { return value | mask; }
    static int32_t Off(int32_t value, int32_t mask) { return value & ~mask; }

    /// high in the upper half, the bits of low (taken unsigned) in the lower one.
    static int32_t Join(int16_t high, int16_t low) {
        return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint16_t>(high)) << 16 |
                                    static_cast<uint16_t>(low));
    }
    static int64_t Join(int32_t high, int32_t low) {
        return static_cast<int64_t>(static_cast<uint64_t>(static_cast<uint32_t>(high)) << 32 |
                                    static_cast<uint32_t>(low));
    }

    /// {value >> 16 (arithmetic), low 16 bits}. The result is the shared `split_tmpS`: the next
    /// call overwrites it, and calls from two threads must not overlap.
    static const std::array<int16_t, 2>& Split(int32_t value) {
        split_tmpS[0] = static_cast<int16_t>(value >> 16);
        split_tmpS[1] = static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(value)));
        return split_tmpS;
    }
    /// {value >> 32 (arithmetic), low 32 bits}, in the shared `split_tmpI`, overwritten likewise.
    static const std::array<int32_t, 2>& Split(int64_t value) {
        split_tmpI[0] = static_cast<int32_t>(value >> 32);
        split_tmpI[1] = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
        return split_tmpI;
    }

private:
    static inline std::array<int16_t, 2> split_tmpS{};
    static inline std::array<int32_t, 2> split_tmpI{};
};

}  // namespace tfw
