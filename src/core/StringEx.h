#pragma once
// The string operations as static calls, each taking the string first. A null string throws
// NullReferenceException wherever it is read.

#include <cstdint>
#include <vector>

#include "core/String.h"

namespace tfw {

class StringEx {
  public:
    StringEx() = delete;

    /// The unit at the index; IndexOutOfRangeException outside the string.
    static char16_t CharAt(const String& s, int32_t index);
    /// False when the lengths differ, else a comparison of the units ignoring case.
    static bool EqualsIgnoreCase(const String& s, const String& other);
    /// UTF-8, without a byte-order mark.
    static std::vector<uint8_t> GetBytes(const String& s);
    /// Index of the first unit equal to `c`, -1 when there is none.
    static int32_t IndexOf(const String& s, char16_t c);
    static int32_t Length(const String& s);
    /// True when the prefix's units match the string's from `offset` on; false once the string
    /// runs out. An empty prefix matches at any offset; a negative offset otherwise throws
    /// IndexOutOfRangeException.
    static bool StartsWith(const String& s, const String& prefix, int32_t offset = 0);
    static String ToLowerCase(const String& s);
    /// Without the units up to U+0020 at both ends (the string itself when there are none).
    static String Trim(const String& s);
    /// Units from `begin` up to (not including) `end`; ArgumentOutOfRangeException for a negative
    /// begin, an end before the begin or an end beyond the length.
    static String SubstringJ(const String& s, int32_t begin, int32_t end);
    /// Units from `begin` to the end.
    static String SubstringJ(const String& s, int32_t begin);

    /// Case mapping of one unit (full Unicode simple mapping where the C library has it).
    static char16_t ToLower(char16_t c);
    static char16_t ToUpper(char16_t c);
};

}  // namespace tfw
