#pragma once
// Decoding of percent-encoded web texts: "+" is a space, "%XX" a byte, other characters their
// own bytes in the named encoding.

#include "core/String.h"

namespace tfw {

class URLDecoder {
  public:
    URLDecoder() = delete;

    /// FormatException when a "%" is not followed by two hexadecimal digits.
    static String Decode(const String& text, const String& encoding);
    static String Decode(const String& text);
};

}  // namespace tfw
