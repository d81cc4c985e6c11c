#pragma once
// Small text operations the localisation files share. Not for use outside them.

#include <string>
#include <string_view>
#include <vector>

#include "core/String.h"
#include "core/StringEx.h"

namespace tfw::langtext {

using Units = std::u16string_view;

/// White space as the platform's regular expressions and Trim know it.
constexpr bool IsWhite(char16_t c) {
    return (c >= u'\t' && c <= u'\r') || c == u' ' || c == u'\u0085' || c == u'\u00A0' || c == u'\u1680' ||
           (c >= u'\u2000' && c <= u'\u200A') || c == u'\u2028' || c == u'\u2029' || c == u'\u202F' ||
           c == u'\u205F' || c == u'\u3000';
}

inline Units TrimView(Units v) {
    while (!v.empty() && IsWhite(v.front()))
        v.remove_prefix(1);
    while (!v.empty() && IsWhite(v.back()))
        v.remove_suffix(1);
    return v;
}

/// Trimmed of white space; the same string when nothing goes.
inline String Trim(const String& s) {
    Units v = TrimView(s.View());
    return v.size() == s.View().size() ? s : String(v);
}

inline String Lower(const String& s) {
    return StringEx::ToLowerCase(s);
}

/// Lower-cased, then trimmed.
inline String LowerTrim(const String& s) {
    return Trim(Lower(s));
}

/// Every `from` replaced by `to`, left to right; inserted text is not searched again. The same
/// string when `from` does not occur.
inline String ReplaceAll(const String& s, Units from, Units to) {
    Units v = s.View();
    size_t at = v.find(from);
    if (from.empty() || at == Units::npos) return s;
    std::u16string out;
    out.reserve(v.size());
    size_t pos = 0;
    for (; at != Units::npos; at = v.find(from, pos)) {
        out.append(v.substr(pos, at - pos));
        out.append(to);
        pos = at + from.size();
    }
    out.append(v.substr(pos));
    return String(out);
}

inline String ReplaceAll(const String& s, char16_t from, char16_t to) {
    Units v = s.View();
    if (v.find(from) == Units::npos) return s;
    std::u16string out(v);
    for (char16_t& c : out) {
        if (c == from) c = to;
    }
    return String(out);
}

constexpr char16_t AsciiLower(char16_t c) {
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

/// Whether `v` begins with the ASCII `prefix`, ignoring ASCII case.
constexpr bool StartsWithIgnoreCase(Units v, Units prefix) {
    if (v.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (AsciiLower(v[i]) != AsciiLower(prefix[i])) return false;
    }
    return true;
}

/// The parts between every `separator`, empty parts kept (n separators give n + 1 parts).
inline std::vector<Units> SplitUnits(Units v, char16_t separator) {
    std::vector<Units> parts;
    size_t start = 0;
    for (size_t at = v.find(separator); at != Units::npos; at = v.find(separator, start)) {
        parts.push_back(v.substr(start, at - start));
        start = at + 1;
    }
    parts.push_back(v.substr(start));
    return parts;
}

/// A text that begins and ends with a double quote loses that pair.
constexpr Units Unwrap(Units v) {
    return v.size() >= 2 && v.front() == u'"' && v.back() == u'"' ? v.substr(1, v.size() - 2) : v;
}

/// `v` with `pad` in front up to `width` units; longer texts unchanged.
inline std::u16string PadLeft(Units v, size_t width, char16_t pad) {
    std::u16string out;
    if (v.size() < width) out.assign(width - v.size(), pad);
    out.append(v);
    return out;
}

constexpr bool IsAsciiDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

}  // namespace tfw::langtext
