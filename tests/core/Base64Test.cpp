/*
 * Checks that encoding and decoding undo each other on short texts and on all 256 byte values, and
 * that malformed text yields no value instead of partial bytes.
 */
#include "core/Base64.h"

#include <gtest/gtest.h>

#include <string>

using tfw::Base64;
using tfw::String;

namespace {

std::vector<uint8_t> Bytes(std::string_view s) {
    return {s.begin(), s.end()};
}

}  // namespace

TEST(Base64Test, StandardVectorsBothWays) {
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (auto [plain, encoded] : vectors) {
        EXPECT_EQ(Base64::Encode(Bytes(plain)), encoded);
        EXPECT_EQ(Base64::Decode(encoded), Bytes(plain)) << encoded;
    }
    // The "+" and "/" alphabet, every byte value.
    std::vector<uint8_t> all(256);
    for (int i = 0; i < 256; ++i)
        all[i] = static_cast<uint8_t>(i);
    String text = Base64::Encode(all);
    EXPECT_NE(text.IndexOf(u'+'), -1);
    EXPECT_NE(text.IndexOf(u'/'), -1);
    EXPECT_EQ(Base64::Decode(text), all);
    // FB FF is 111110 111111 1111 in six-bit groups: 62 is "+", 63 is "/", and the last group,
    // filled with zeros to 111100, is 60, "8".
    EXPECT_EQ(Base64::Encode(Bytes("\xFB\xFF")), "+/8=");
}

TEST(Base64Test, InvalidTextGivesNothing) {
    for (const char* bad : {"Zm9v!", "Zm9", "Zm=v", "Z===", "====", "Zm9v-_==", "Zg==Zg=="}) {
        EXPECT_FALSE(Base64::Decode(bad).has_value()) << bad;
    }
    // A null String has no value, while the empty text in the first test decodes to zero bytes.
    EXPECT_FALSE(Base64::Decode(String()).has_value());
    EXPECT_EQ(Base64::Decode("Zm9v\r\nYmFy"), Bytes("foobar"));
}
