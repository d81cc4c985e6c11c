#include "core/Encrypter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <vector>

namespace tfw {
namespace {

// The key is xored byte after byte, restarting at its first byte after its last, whatever the
// key's and the data's lengths (keys shorter and longer than the widened block, data ending
// inside a block, on its edge and inside the key).
TEST(EncrypterTest, ApplyXorsTheKeyInTurnAtEveryLength) {
    for (size_t keyLength : {1u, 2u, 3u, 6u, 7u, 16u, 33u, 63u, 64u, 65u, 100u}) {
        std::vector<uint8_t> key(keyLength);
        for (size_t i = 0; i < keyLength; ++i) key[i] = static_cast<uint8_t>(0x9B * (i + 1) + 17);
        for (size_t length : {0u, 1u, 5u, 63u, 64u, 65u, 127u, 128u, 129u, 200u, 1000u}) {
            std::vector<uint8_t> data(length);
            for (size_t i = 0; i < length; ++i) data[i] = static_cast<uint8_t>(i * 31 + 5);
            std::vector<uint8_t> want = data;
            for (size_t i = 0; i < length; ++i) want[i] ^= key[i % keyLength];
            Encrypter::Apply(data, key);
            EXPECT_EQ(data, want) << "key " << keyLength << " bytes, data " << length << " bytes";
        }
    }
}

// A key that is part of the data itself is read as it stands at each byte's turn.
TEST(EncrypterTest, AKeyInsideTheDataIsXoredByteAfterByte) {
    std::vector<uint8_t> data(300);
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 7 + 3);
    std::vector<uint8_t> want = data;
    const size_t from = 100, length = 70;
    for (size_t i = 0; i < want.size(); ++i) want[i] ^= want[from + i % length];
    Encrypter::Apply(data, std::span<const uint8_t>(data.data() + from, length));
    EXPECT_EQ(data, want);
}

}  // namespace
}  // namespace tfw
