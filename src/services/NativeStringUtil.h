#pragma once
// The text form in which the device answers with several strings at once: items separated by
// ",", each enclosed between two characters that carry no content, with ",", "&", "@" and "\"
// inside an item preceded by a backslash; an absent (null) item is nothing between its commas.

#include <optional>
#include <vector>

#include "core/String.h"

namespace tfw::native::util {

class StringUtil {
public:
    StringUtil() = delete;

    /// The items of a device answer; empty for a null answer.
    static std::optional<std::vector<String>> GetStrArray(const String& src);
    /// The items of `src` at every separator that no backslash escapes; escapes and enclosing
    /// characters stay in the items, which are not trimmed.
    static std::vector<String> Split(const String& src, char16_t sep);
    /// One item's content: null for an empty item; else without its first and last character,
    /// each escaping character dropped and the one after it kept.
    static String Unescape(const String& str);
    /// The answer text of `items`, as the device side writes it (each item in double quotes).
    static String Join(const std::vector<String>& items);
};

}  // namespace tfw::native::util
