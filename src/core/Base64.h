#pragma once
// Standard Base64 (the "+" and "/" alphabet, "=" padding, no line breaks).

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/String.h"

namespace tfw {

class Base64 {
  public:
    Base64() = delete;

    static String Encode(std::span<const uint8_t> bytes);
    /// The bytes of `text`, or nothing for a null text or one that is not valid Base64. Spaces,
    /// tabs and line breaks between the characters are ignored.
    static std::optional<std::vector<uint8_t>> Decode(const String& text);
};

}  // namespace tfw
