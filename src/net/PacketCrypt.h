#pragma once
// The header cipher: once the player has entered the game server, the 4-byte length field of
// every frame is XORed with an RC4 stream, one per direction; opcodes and bodies stay in clear.
// It hides frame lengths from a casual look and nothing more: bodies travel in clear.
//
// Both streams are keyed from the login's SRP session value: its lower-case hexadecimal text
// without leading zeros, put through HMAC-SHA1 under one of the two 16-byte keys the server
// shares (settings: GameDefines::ServerDecryptionKey for the client-to-server stream,
// GameDefines::ServerEncryptionKey for the server-to-client one). Each stream drops its first
// 1024 bytes.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/String.h"
#include "net/ARC4.h"

namespace online {

class PacketCrypt {
public:
    /// Key-stream bytes each stream discards when made.
    static constexpr int32_t DropN = 1024;
    static constexpr size_t kServerKeyLength = 16;

    /// The two settings; InvalidOperationException unless each holds 16 bytes.
    static std::span<const uint8_t> ServerDecryptionKey();
    static std::span<const uint8_t> ServerEncryptionKey();

    /// Both streams from the session value's bytes (big-endian, shortest form).
    explicit PacketCrypt(std::span<const uint8_t> sessionKey);

    /// Enciphers in place with the client-to-server stream.
    void Encrypt(std::span<uint8_t> data, int32_t start, int32_t count);
    /// Deciphers in place with the server-to-client stream.
    void Decrypt(std::span<uint8_t> data, int32_t start, int32_t count);

    /// Two lower-case hexadecimal digits per byte.
    static tfw::String ArrayToString(std::span<const uint8_t> bytes);
    /// The ASCII bytes of ArrayToString, untrimmed.
    static std::vector<uint8_t> ConvertASCIIArray(std::span<const uint8_t> bytes);
    /// The key material: ArrayToString's text with every leading '0' removed.
    static std::string KeyText(std::span<const uint8_t> sessionKey);
    /// The RC4 key of a stream: HMAC-SHA1 of the key material under `serverKey`.
    static std::vector<uint8_t> StreamKey(std::span<const uint8_t> serverKey,
                                          std::span<const uint8_t> sessionKey);

private:
    ARC4 encryptClientData;
    ARC4 decryptServerData;
};

}  // namespace online
