#pragma once
// A seeded pseudo-random source of integers from 0 to 2,147,483,646.

#include <array>
#include <cstdint>

#include "core/Object.h"

namespace tfw {

class JRandom : public Object {
  public:
    /// Seeded from the project clock (JSystem.CurrentTimeMillis), so a run on the virtual clock repeats.
    JRandom();
    /// Seeded with the low 32 bits of `seed`.
    explicit JRandom(int64_t seed);

    /// Replaces the generator by a new one seeded as the constructor does.
    void SetSeed(int64_t seed);
    /// The next integer, 0 to 2,147,483,646.
    int32_t NextInt();
    /// NextInt() modulo `n` (remainder with the dividend's sign, so 0 to |n| - 1);
    /// DivideByZeroException for 0.
    int32_t NextInt(int32_t n);

  private:
    // A subtractive generator (Knuth), the platform's default kind.
    struct Generator {
        explicit Generator(int32_t seed);
        int32_t Next();
        std::array<int32_t, 56> seeds{};
        int32_t next = 0;
        int32_t nextp = 21;
    };
    Generator random_;
};

}  // namespace tfw
