#pragma once
// Text operations the online layer shares: replacing, splitting and lower-casing as the
// platform's string class does them.

#include <string_view>
#include <vector>

#include "core/String.h"

namespace online {

using tfw::String;

class TextOps {
public:
    TextOps() = delete;

    /// Every occurrence of `search` replaced, scanning left to right and never rescanning what
    /// was inserted. An empty `search` leaves the text as it is.
    static String ReplaceAll(const String& text, std::u16string_view search, std::u16string_view replacement);
    /// The items between every `separator`, empty ones kept ("" gives one empty item).
    static std::vector<String> Split(const String& text, char16_t separator);
    /// Lower case, unit by unit (the framework's mapping); NullReferenceException for null.
    static String ToLower(const String& text);
    /// Leading and trailing white space removed.
    static std::u16string_view Trim(std::u16string_view text);
    static bool IsWhiteSpace(char16_t c);
    /// The text of UTF-8 bytes, a leading byte-order mark skipped.
    static String DecodeUtf8(std::string_view bytes);
    /// The lines of a text as a line reader gives them: a line ends at "\n", "\r\n" or "\r",
    /// and a line end at the very end gives no empty last line.
    static std::vector<String> Lines(const String& text);
};

}  // namespace online
