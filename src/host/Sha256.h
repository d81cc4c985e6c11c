#pragma once
// SHA-256 digests (OpenSSL), for checking downloaded files against the hash they must have.

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace host {

std::array<uint8_t, 32> Sha256(std::span<const uint8_t> bytes);
/// The digest as 64 lower-case hexadecimal digits.
std::string Sha256Hex(std::span<const uint8_t> bytes);

}  // namespace host
