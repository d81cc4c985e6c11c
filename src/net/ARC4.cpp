/*
 * Encrypts or decrypts bytes by XOR with a key stream, where KeySetup fixes the starting state and
 * each processed byte moves it on, so both ends must process the same bytes in the same order.
 */
#include "net/ARC4.h"

#include <utility>

#include "core/Exception.h"

namespace online {

namespace {

void CheckRange(size_t size, int32_t offset, int32_t count) {
    // The offset is tested first so that the subtraction cannot wrap. With size 10, offset 4 and
    // count 7, 7 exceeds the 6 bytes left and it throws.
    if (offset < 0 || count < 0 || static_cast<size_t>(offset) > size ||
        static_cast<size_t>(count) > size - static_cast<size_t>(offset))
        throw tfw::ArgumentOutOfRangeException("range outside the array");
}

}  // namespace

ARC4::ARC4(std::span<const uint8_t> key) {
    KeySetup(key);
}

void ARC4::KeySetup(std::span<const uint8_t> key) {
    if (key.empty()) throw tfw::ArgumentException("an RC4 key needs at least one byte");
    for (int i = 0; i < 256; ++i)
        state[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
    uint8_t j = 0;
    for (size_t i = 0; i < 256; ++i) {
        j = static_cast<uint8_t>(j + state[i] + key[i % key.size()]);
        std::swap(state[i], state[j]);
    }
    x = 0;
    y = 0;
}

int32_t ARC4::InternalTransformBlock(std::span<const uint8_t> input, int32_t inputOffset, int32_t count,
                                     std::span<uint8_t> output, int32_t outputOffset) {
    // Both ranges are checked before the state moves, so a refused call uses up no key stream.
    CheckRange(input.size(), inputOffset, count);
    CheckRange(output.size(), outputOffset, count);
    for (int32_t i = 0; i < count; ++i) {
        // The indices carry over between calls: 4 bytes and then 6 give the same result as 10 at
        // once.
        x = static_cast<uint8_t>(x + 1);
        y = static_cast<uint8_t>(y + state[x]);
        std::swap(state[x], state[y]);
        uint8_t k = state[static_cast<uint8_t>(state[x] + state[y])];
        output[static_cast<size_t>(outputOffset + i)] =
            static_cast<uint8_t>(input[static_cast<size_t>(inputOffset + i)] ^ k);
    }
    return count;
}

void ARC4::Process(std::span<uint8_t> buffer, int32_t start, int32_t count) {
    InternalTransformBlock(buffer, start, count, buffer, start);
}

}  // namespace online
