/*
 * Hashes a byte span with one OpenSSL call and can render the digest as hexadecimal text.
 */
#include "host/Sha256.h"

#include <openssl/evp.h>

#include "host/HostError.h"

namespace host {

std::array<uint8_t, 32> Sha256(std::span<const uint8_t> bytes) {
    std::array<uint8_t, 32> digest{};
    unsigned int n = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &n, EVP_sha256(), nullptr) != 1 || n != 32)
        throw HostError("the SHA-256 digest failed");
    return digest;
}

std::string Sha256Hex(std::span<const uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    for (uint8_t b : Sha256(bytes)) {
        // The high four bits go first, so the byte 0xAF is written as "af".
        out += kDigits[b >> 4];
        out += kDigits[b & 15];
    }
    return out;
}

}  // namespace host
