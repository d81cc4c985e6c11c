/*
 * Draws repeatable integers from a table of 55 values, slot 0 staying unused. The seed fills and
 * mixes the table; each draw then stores its result back, so the sequence depends on the seed and
 * the number of draws.
 */
#include "core/JRandom.h"

#include <cstdlib>

#include "core/Exception.h"
#include "core/JSystem.h"

namespace tfw {

namespace {

constexpr int32_t kBig = INT32_MAX;
constexpr int32_t kSeed = 161803398;

int32_t Low32(int64_t seed) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(seed)));
}

}  // namespace

JRandom::Generator::Generator(int32_t seed) {
    // INT32_MIN has no positive counterpart, so it is replaced. Seeds 5 and -5 give the same
    // sequence.
    int32_t subtraction = seed == INT32_MIN ? INT32_MAX : std::abs(seed);
    // Every seed value stays in 0 .. kBig - 1, so no difference below can overflow.
    int32_t mj = kSeed - subtraction;
    if (mj < 0) mj += kBig;
    seeds[55] = mj;
    int32_t mk = 1;
    for (int i = 1; i < 55; ++i) {
        // 21 and 55 share no factor, so slots 1 to 54 are each filled once, in the order 21, 42, 8
        // and so on.
        int ii = 21 * i % 55;
        seeds[ii] = mk;
        mk = mj - mk;
        if (mk < 0) mk += kBig;
        mj = seeds[ii];
    }
    for (int k = 1; k < 5; ++k) {
        for (int i = 1; i < 56; ++i) {
            seeds[i] -= seeds[1 + (i + 30) % 55];
            if (seeds[i] < 0) seeds[i] += kBig;
        }
    }
}

int32_t JRandom::Generator::Next() {
    // Both indexes run over 1 to 55; the first draw uses slots 1 and 22.
    if (++next >= 56) next = 1;
    if (++nextp >= 56) nextp = 1;
    int32_t value = seeds[next] - seeds[nextp];
    if (value < 0) value += kBig;
    seeds[next] = value;
    return value;
}

JRandom::JRandom() : JRandom(JSystem::CurrentTimeMillis()) {}

JRandom::JRandom(int64_t seed) : random_(Low32(seed)) {}

void JRandom::SetSeed(int64_t seed) {
    random_ = Generator(Low32(seed));
}

int32_t JRandom::NextInt() {
    return random_.Next();
}

int32_t JRandom::NextInt(int32_t n) {
    if (n == 0) throw DivideByZeroException("Attempted to divide by zero.");
    return NextInt() % n;
}

}  // namespace tfw
