#pragma once
// MD5 digests as 32 lower-case hexadecimal digits, for signing web requests (not for security).

#include <array>
#include <cstdint>
#include <span>

#include "core/String.h"

namespace tfw {

class MD5 {
  public:
    MD5() = delete;

    /// The digest of `bytes`, two digits per byte, most significant digit first.
    static String GetValue(std::span<const uint8_t> bytes);
    /// The raw 16-byte digest.
    static std::array<uint8_t, 16> Digest(std::span<const uint8_t> bytes);
};

}  // namespace tfw
