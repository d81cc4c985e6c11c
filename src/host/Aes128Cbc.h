#pragma once
// AES-128 in CBC mode with PKCS#7 padding (OpenSSL), for small texts kept on the device.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace host {

/// The cipher bytes of `plain` (a whole number of 16-byte blocks, at least one). Throws HostError
/// when the key or the initialisation vector is not 16 bytes long.
std::vector<uint8_t> Aes128CbcEncrypt(std::span<const uint8_t> key, std::span<const uint8_t> iv,
                                      std::span<const uint8_t> plain);
/// The plain bytes, or nothing when `cipher` is not a whole number of blocks or its padding is
/// not valid. Throws HostError for a key or vector of the wrong length.
std::optional<std::vector<uint8_t>> Aes128CbcDecrypt(std::span<const uint8_t> key, std::span<const uint8_t> iv,
                                                     std::span<const uint8_t> cipher);

}  // namespace host
