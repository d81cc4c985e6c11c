#pragma once
// The engine-wide pseudo-random generator of the online layer, seeded by the start-up.

#include <cstdint>

#include "core/JRandom.h"

namespace online {

class SharedRandom {
public:
    SharedRandom() = delete;

    static void InitState(int32_t seed) {
        seed_ = seed;
        Generator().SetSeed(seed);
    }
    /// The last seed given.
    static int32_t Seed() { return seed_; }
    static tfw::JRandom& Generator() {
        static tfw::JRandom generator(0);
        return generator;
    }

private:
    static inline int32_t seed_ = 0;
};

}  // namespace online
