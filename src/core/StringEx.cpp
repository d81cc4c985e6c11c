/*
 * Static string helpers layered on `String`: most check for null first, then delegate or walk the
 * units. Case mapping goes one unit at a time through a single helper, so it never changes a
 * text's length. Operations that would change nothing return the given string itself, sharing its
 * block.
 */
#include "core/StringEx.h"

#include <locale.h>
#include <wctype.h>

#include "core/Exception.h"

namespace tfw {

namespace {

// One UTF-8 character-type locale for the whole program, independent of the user's locale, so
// case mapping is the same on every machine; ASCII only when it is missing.
locale_t CaseLocale() {
    // Created on the first call and kept for the life of the program; a failed creation leaves
    // null, which `MapUnit` tests for.
    static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    return locale;
}

char16_t MapUnit(char16_t c, bool lower) {
    if (c < 0x80) {
        if (lower) return c >= u'A' && c <= u'Z' ? c + 32 : c;
        return c >= u'a' && c <= u'z' ? c - 32 : c;
    }
    if (c >= 0xD800 && c <= 0xDFFF) return c;  // surrogate halves have no case
    locale_t locale = CaseLocale();
    if (!locale) return c;
    wint_t mapped = lower ? towlower_l(c, locale) : towupper_l(c, locale);
    // A result that does not fit one unit is dropped and the original kept, as callers replace
    // units in place.
    return mapped <= 0xFFFF ? static_cast<char16_t>(mapped) : c;
}

}  // namespace

char16_t StringEx::ToLower(char16_t c) {
    return MapUnit(c, true);
}

char16_t StringEx::ToUpper(char16_t c) {
    return MapUnit(c, false);
}

char16_t StringEx::CharAt(const String& s, int32_t index) {
    return s.Checked().At(index);
}

bool StringEx::EqualsIgnoreCase(const String& s, const String& other) {
    if (s.Checked().Length() != other.Checked().Length()) return false;
    for (int32_t i = 0; i < s.Size(); ++i) {
        // Identical units skip the mapping; otherwise both are compared in upper case.
        if (s[i] != other[i] && ToUpper(s[i]) != ToUpper(other[i])) return false;
    }
    return true;
}

std::vector<uint8_t> StringEx::GetBytes(const String& s) {
    std::string bytes = s.Checked().ToUtf8();
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

int32_t StringEx::IndexOf(const String& s, char16_t c) {
    return s.Checked().IndexOf(c);
}

int32_t StringEx::Length(const String& s) {
    return s.Length();
}

bool StringEx::StartsWith(const String& s, const String& prefix, int32_t offset) {
    const int64_t length = s.Checked().Length();
    for (int32_t i = 0; i < prefix.Checked().Length(); ++i) {
        // Widened so that a large offset plus `i` cannot overflow.
        const int64_t at = int64_t{offset} + i;
        // "abc" with prefix "cd" at offset 2 matches c at index 2, then reaches 3, the length, and
        // gives false. The checks sit inside the loop, so an empty prefix never reaches them.
        if (at >= length) return false;
        if (at < 0) throw IndexOutOfRangeException("offset is negative");
        if (s[static_cast<int32_t>(at)] != prefix[i]) return false;
    }
    return true;
}

String StringEx::ToLowerCase(const String& s) {
    const std::u16string_view view = s.Checked().View();
    auto lower = [](char16_t c) -> char16_t {
        if (c < 0x80) return c >= u'A' && c <= u'Z' ? c + 32 : c;
        return MapUnit(c, true);
    };
    // Most names (archive look-ups lower every one) are lower-case already: shared, not copied.
    size_t i = 0;
    // Stops at the first unit that would change; for "abC" that is index 2, so the copy below is
    // mapped from there on only.
    while (i < view.size() && lower(view[i]) == view[i])
        ++i;
    if (i == view.size()) return s;
    std::u16string units(view);
    for (; i < units.size(); ++i)
        units[i] = lower(units[i]);
    return String(units);
}

String StringEx::Trim(const String& s) {
    const std::u16string_view units = s.Checked().View();
    size_t begin = 0;
    size_t end = units.size();
    while (begin < end && units[begin] <= u' ') ++begin;
    while (end > begin && units[end - 1] <= u' ') --end;
    // A text of nothing but blanks ends with `begin` equal to `end` and gives the empty string,
    // not null.
    return begin == 0 && end == units.size() ? s : String(units.substr(begin, end - begin));
}

String StringEx::SubstringJ(const String& s, int32_t begin, int32_t end) {
    // The first two tests do not read the string, so a bad range on a null string throws
    // ArgumentOutOfRangeException rather than NullReferenceException.
    if (begin < 0 || end < begin || end > s.Checked().Length()) {
        throw ArgumentOutOfRangeException("substring range");
    }
    // Turns the exclusive end into a count: 1 to 3 of "hello" takes 2 units, "el".
    return s.Substring(begin, end - begin);
}

String StringEx::SubstringJ(const String& s, int32_t begin) {
    return s.Checked().Substring(begin);
}

}  // namespace tfw
