#pragma once
// Percent-encoding of web query values: space as "+", "*", "-", ".", "_" kept, every other
// character as "%XX" of its bytes in the named encoding.

#include <map>

#include "core/String.h"

namespace tfw {

class URLEncoder {
  public:
    URLEncoder() = delete;

    /// A character outside the basic plane is encoded whole (the bytes of its code point).
    static String Encode(const String& text, const String& encoding);
    static String Encode(const String& text);

    /// The five characters written as themselves ("+" for space); built on first use.
    static const std::map<char16_t, String>& ConvertTable();
};

}  // namespace tfw
