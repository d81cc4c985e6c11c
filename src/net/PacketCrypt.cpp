/*
 * Keys and runs the two RC4 streams: the session bytes become trimmed hexadecimal text, HMAC-SHA1
 * turns that into a stream key, and the stream is advanced before its first use. Both streams keep
 * their position between calls, so bytes must pass through once and in wire order.
 */
#include "net/PacketCrypt.h"

#include <array>

#include "core/Exception.h"
#include "net/HashUtilities.h"
#include "online/GameDefines.h"

namespace online {

namespace {

// The result is a view into `key`, valid only while that vector is neither resized nor destroyed.
std::span<const uint8_t> CheckedKey(const std::vector<uint8_t>& key) {
    if (key.size() != PacketCrypt::kServerKeyLength)
        throw tfw::InvalidOperationException("the header cipher's keys are not set");
    return key;
}

// The zeros are only a carrier: processing them moves the key stream on by 1024 bytes, and the
// output is thrown away.
ARC4 Dropped(std::vector<uint8_t> key) {
    ARC4 stream(key);
    std::array<uint8_t, PacketCrypt::DropN> zeros{};
    stream.Process(zeros, 0, PacketCrypt::DropN);
    return stream;
}

}  // namespace

std::span<const uint8_t> PacketCrypt::ServerDecryptionKey() {
    return CheckedKey(GameDefines::ServerDecryptionKey);
}

std::span<const uint8_t> PacketCrypt::ServerEncryptionKey() {
    return CheckedKey(GameDefines::ServerEncryptionKey);
}

PacketCrypt::PacketCrypt(std::span<const uint8_t> sessionKey)
    : encryptClientData(Dropped(StreamKey(ServerDecryptionKey(), sessionKey))),
      decryptServerData(Dropped(StreamKey(ServerEncryptionKey(), sessionKey))) {}

void PacketCrypt::Encrypt(std::span<uint8_t> data, int32_t start, int32_t count) {
    encryptClientData.Process(data, start, count);
}

void PacketCrypt::Decrypt(std::span<uint8_t> data, int32_t start, int32_t count) {
    decryptServerData.Process(data, start, count);
}

tfw::String PacketCrypt::ArrayToString(std::span<const uint8_t> bytes) {
    return Cryptography::HashUtilities::ArrayToString(bytes);
}

std::vector<uint8_t> PacketCrypt::ConvertASCIIArray(std::span<const uint8_t> bytes) {
    std::string text = ArrayToString(bytes).ToUtf8();
    return {text.begin(), text.end()};
}

std::string PacketCrypt::KeyText(std::span<const uint8_t> sessionKey) {
    std::string text = ArrayToString(sessionKey).ToUtf8();
    // Text that is empty or all zeros gives npos, which min turns into the size, so the result is
    // empty. Single digits go, not whole bytes: 00 0a becomes "000a", then "a".
    return text.substr(std::min(text.find_first_not_of('0'), text.size()));
}

std::vector<uint8_t> PacketCrypt::StreamKey(std::span<const uint8_t> serverKey,
                                            std::span<const uint8_t> sessionKey) {
    std::string text = KeyText(sessionKey);
    auto mac = Cryptography::HashUtilities::HmacSha1(
        serverKey, {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
    return {mac.begin(), mac.end()};
}

}  // namespace online
