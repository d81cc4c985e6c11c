#pragma once
// String construction from bytes (UTF-8, Shift_JIS, other encodings) and value-to-text conversion.

#include <cstdint>
#include <span>

#include "core/String.h"

namespace tfw {

class Object;

class JString {
  public:
    JString() = delete;

    /// The Shift_JIS (code page 932) to UTF-16 table: 104 ranges in ascending order of code, each
    /// laid out as first code, last code, then one unit per code. Single-byte codes are their byte
    /// value, double-byte codes lead × 256 + trail.
    static const std::span<const std::span<const uint16_t>> SJIS_UNICODE;

    /// Decodes UTF-8; malformed sequences become U+FFFD.
    static String New(std::span<const uint8_t> bytes);
    /// "Shift_JIS" (any case) uses `GetSJIS`; other names use the C library's decoder for that
    /// encoding. An unknown name throws ArgumentException, a null one NullReferenceException.
    static String New(std::span<const uint8_t> bytes, const String& encoding);
    /// A string with the same units; a null string throws NullReferenceException.
    static String New(const String& s);

    static String ValueOf(char16_t c);
    static String ValueOf(int32_t value);
    static String ValueOf(int64_t value);
    /// "null" for a null object, else the object's `ToString`.
    static String ValueOf(const Object* object);

    /// Shift_JIS bytes to one unit per code; codes outside the table give U+0000. A lead byte in
    /// the last position throws IndexOutOfRangeException.
    static String GetSJIS(std::span<const uint8_t> bytes);
    /// The unit of one Shift_JIS code, 0 when the table does not hold it.
    static char16_t GetUnicode(int32_t code);
};

}  // namespace tfw
