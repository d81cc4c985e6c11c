// The header cipher: RC4 against its published vectors, the streams and ciphered headers of
// make_vectors.py, the keys as settings, and the header's byte-order helpers.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NetTestSupport.h"
#include "net/ARC4.h"
#include "net/PacketCrypt.h"
#include "net/TypeConvertUtil.h"
#include "online/GameDefines.h"

namespace {

using nettest::Hex;
using nettest::ToHex;
using online::ARC4;
using online::GameDefines;
using online::PacketCrypt;

// Takes the characters without a terminating zero, which would otherwise become part of the key or
// the plaintext.
std::vector<uint8_t> Bytes(const std::string& s) {
    return {s.begin(), s.end()};
}

TEST(ARC4, PublishedVectors) {
    const struct {
        const char *key, *plain, *cipher;
    } cases[] = {
        {"Key", "Plaintext", "bbf316e8d940af0ad3"},
        {"Wiki", "pedia", "1021bf0420"},
        {"Secret", "Attack at dawn", "4543cb48deea40ac797757fb1333"},
    };
    for (const auto& c : cases) {
        ARC4 rc4(Bytes(c.key));
        auto data = Bytes(c.plain);
        std::vector<uint8_t> out(data.size());
        EXPECT_EQ(rc4.InternalTransformBlock(data, 0, static_cast<int32_t>(data.size()), out, 0),
                  static_cast<int32_t>(data.size()));
        EXPECT_EQ(ToHex(out), c.cipher) << c.key;
        // In place, from a fresh key schedule, gives the same.
        rc4.KeySetup(Bytes(c.key));
        // The first transform wrote into out, so data still holds the plaintext. Without the new
        // key setup the cipher would go on from its advanced state and produce other bytes.
        rc4.Process(data, 0, static_cast<int32_t>(data.size()));
        EXPECT_EQ(ToHex(data), c.cipher) << c.key;
    }
}

TEST(ARC4, RangesAndKeysAreChecked) {
    EXPECT_THROW(ARC4(std::vector<uint8_t>{}), tfw::ArgumentException);
    ARC4 rc4(Bytes("k"));
    std::vector<uint8_t> four(4), two(2);
    // Offset 2 plus count 3 reaches 5, past the four bytes of input; the next call has enough
    // input but only two bytes of room for four.
    EXPECT_THROW(rc4.InternalTransformBlock(four, 2, 3, four, 0), tfw::ArgumentOutOfRangeException);
    EXPECT_THROW(rc4.InternalTransformBlock(four, 0, 4, two, 0), tfw::ArgumentOutOfRangeException);
    EXPECT_THROW(rc4.Process(four, -1, 1), tfw::ArgumentOutOfRangeException);
    // A count of zero is allowed even when both offsets stand exactly at the end of their buffers.
    EXPECT_EQ(rc4.InternalTransformBlock(four, 4, 0, two, 2), 0);
}

class PacketCryptTest : public ::testing::Test {
protected:
    // The key settings are static, so they are set before each test and cleared after it;
    // otherwise they would carry over into other tests of the same process. Their names take the
    // server's side: what it decrypts is the client-to-server direction.
    void SetUp() override {
        const auto& v = nettest::Vectors::Load();
        GameDefines::ServerDecryptionKey = Hex(v.top.at("clientToServerSetting"));
        GameDefines::ServerEncryptionKey = Hex(v.top.at("serverToClientSetting"));
    }
    void TearDown() override {
        GameDefines::ServerDecryptionKey.clear();
        GameDefines::ServerEncryptionKey.clear();
    }
};

TEST_F(PacketCryptTest, EveryVectorCase) {
    const auto& vectors = nettest::Vectors::Load();
    const auto names = vectors.Names("cipher");
    // Stops the test when the vectors did not load; with no names the loop below would check
    // nothing and still pass.
    ASSERT_EQ(names.size(), 2u);
    const auto plainHeader = Hex("080000000710");
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        const auto& c = vectors.cases.at(name);
        const auto session = Hex(c.at("session"));
        EXPECT_EQ(PacketCrypt::KeyText(session), c.at("keyText"));
        EXPECT_EQ(ToHex(PacketCrypt::StreamKey(PacketCrypt::ServerDecryptionKey(), session)),
                  c.at("clientToServerKey"));
        EXPECT_EQ(ToHex(PacketCrypt::StreamKey(PacketCrypt::ServerEncryptionKey(), session)),
                  c.at("serverToClientKey"));

        // One object handles all the frames of a case, in order, because an RC4 stream moves on
        // with each byte used: the same plain header is expected to look different in each frame.
        PacketCrypt crypt(session);
        const std::string& received = c.at("receivedHeaders");  // three headers, comma-separated
        // Each header is 12 digits and a comma, so they start at 0, 13 and 26. The text is 38
        // characters long, which ends the loop at 39.
        for (size_t at = 0; at < received.size(); at += 13) {
            auto header = Hex(received.substr(at, 12));
            crypt.Decrypt(header, 0, 4);
            EXPECT_EQ(ToHex(header), ToHex(plainHeader)) << "frame " << at / 13;
        }
        std::string sent;
        for (int frame = 0; frame < 3; ++frame) {
            auto header = plainHeader;
            crypt.Encrypt(header, 0, 4);
            // Only the first four of the six header bytes are ciphered, so the last two must come
            // through unchanged.
            EXPECT_EQ(ToHex({header.begin() + 4, header.end()}), "0710") << "the opcode stays in clear";
            sent += (frame ? "," : "") + ToHex(header);
        }
        // Three headers were already deciphered with this object, so a match also shows that
        // receiving does not shift the sending stream.
        EXPECT_EQ(sent, c.at("sentHeaders"));
    }
}

TEST_F(PacketCryptTest, ASessionValueBelow16GivesAKeyTextOneDigitShorter) {
    const auto& c = nettest::Vectors::Load().cases.at("cipher first-byte-below-16");
    const auto session = Hex(c.at("session"));
    ASSERT_LT(session[0], 0x10);
    // KeyText writes a byte below 16 as a single digit, while ArrayToString pads it to two. The
    // count of 2n - 1 holds because this session has just one such byte.
    EXPECT_EQ(PacketCrypt::KeyText(session).size(), 2 * session.size() - 1);
    EXPECT_EQ(PacketCrypt::ArrayToString(session).Size(), static_cast<int32_t>(2 * session.size()));
    EXPECT_EQ(PacketCrypt::ConvertASCIIArray(Hex("0a")), Bytes("0a"));
}

TEST_F(PacketCryptTest, NoCipherWithoutBothKeySettings) {
    // The decryption key from SetUp stays valid throughout, so each refusal comes from the
    // encryption key alone: first because it is empty, then because of its length.
    GameDefines::ServerEncryptionKey.clear();
    EXPECT_THROW(PacketCrypt(Hex("0102")), tfw::InvalidOperationException);
    GameDefines::ServerEncryptionKey = Hex("00112233445566778899aabbccddeeff00");  // 17 bytes
    EXPECT_THROW(PacketCrypt(Hex("0102")), tfw::InvalidOperationException);
}

TEST(TypeConvertUtil, ByteOrders) {
    using online::TypeConvertUtil;
    // An order of 1 puts the low byte first and 0 puts the high byte first. The lambda copies the
    // result into the vector type that ToHex takes.
    EXPECT_EQ(ToHex([] {
                  auto b = TypeConvertUtil::intToBytes(0x01020304, 1);
                  return std::vector<uint8_t>(b.begin(), b.end());
              }()),
              "04030201");
    EXPECT_EQ(ToHex([] {
                  auto b = TypeConvertUtil::intToBytes(0x01020304, 0);
                  return std::vector<uint8_t>(b.begin(), b.end());
              }()),
              "01020304");
    EXPECT_EQ(ToHex([] {
                  // Only the low 16 bits are kept: 0x12345678 becomes 0x5678, written low byte
                  // first as 78 56.
                  auto b = TypeConvertUtil::shortToBytes(0x12345678, 1);
                  return std::vector<uint8_t>(b.begin(), b.end());
              }()),
              "7856");
    EXPECT_EQ(TypeConvertUtil::bytesToShort(Hex("ff7f"), 1), 0x7fff);
    // With the high byte first, ff 7f is 0xff7f, or 65407; as a signed 16-bit number that is 65407
    // - 65536 = -129.
    EXPECT_EQ(TypeConvertUtil::bytesToShort(Hex("ff7f"), 2), -129);
    EXPECT_THROW(TypeConvertUtil::bytesToShort(Hex("ff"), 1), tfw::ArgumentException);
    EXPECT_EQ(TypeConvertUtil::bytesUnite(Hex("01"), Hex("0203")), Hex("010203"));
}

}  // namespace
