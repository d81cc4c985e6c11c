#pragma once
// Hashes of concatenated inputs as the SRP-6 client takes them, and the hexadecimal and MD5
// helpers of the login.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "core/String.h"
#include "net/BigInteger.h"

namespace online::Cryptography {

enum class HashAlgorithm { Sha256, Md5, Sha1 };

class HashUtilities {
public:
    HashUtilities() = delete;

    /// One hash input: bytes as they are, a text's UTF-8 bytes, or a number's byte form (big-endian,
    /// no leading zero bytes; zero gives none).
    struct HashDataBroker {
        HashDataBroker(std::vector<uint8_t> bytes) : RawData(std::move(bytes)) {}
        HashDataBroker(std::span<const uint8_t> bytes) : RawData(bytes.begin(), bytes.end()) {}
        HashDataBroker(const tfw::String& text);
        HashDataBroker(const BigInteger& value) : RawData(value.ToBytes()) {}
        HashDataBroker(uint32_t value) : RawData(BigInteger(value).ToBytes()) {}
        size_t Length() const { return RawData.size(); }
        std::vector<uint8_t> RawData;
    };

    /// The digest of the inputs written one after another, with nothing between them.
    static std::vector<uint8_t> FinalizeHash(HashAlgorithm algorithm,
                                             std::initializer_list<HashDataBroker> inputs);
    /// That digest read as an unsigned big-endian number.
    static BigInteger HashToBigInteger(HashAlgorithm algorithm, std::initializer_list<HashDataBroker> inputs);

    /// MD5 of the text's ASCII bytes (each character outside ASCII as "?"), as 32 lower-case
    /// hexadecimal digits.
    static tfw::String CalculateMD5Hash(const tfw::String& text);
    static std::array<uint8_t, 16> CalculateMD5HashArray(const tfw::String& text);
    /// Two lower-case hexadecimal digits per byte, nothing trimmed.
    static tfw::String ArrayToString(std::span<const uint8_t> bytes);
    /// A new array: 0x00, then the input (so a number read from it is never negative).
    static std::vector<uint8_t> AddZeroFirst(std::span<const uint8_t> bytes);

    /// The digest of raw bytes.
    static std::vector<uint8_t> Digest(HashAlgorithm algorithm, std::span<const uint8_t> bytes);
    /// HMAC-SHA1 of `data` under `key` (20 bytes).
    static std::array<uint8_t, 20> HmacSha1(std::span<const uint8_t> key, std::span<const uint8_t> data);
};

}  // namespace online::Cryptography
