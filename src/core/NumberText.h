#pragma once
// What the number parsers share: the platform's number white space and error text.

#include <string_view>

namespace tfw {

inline constexpr const char* kBadNumberFormat = "Input string was not in a correct format.";

/// Tab, line feed, vertical tab, form feed, carriage return and space.
constexpr bool IsNumberSpace(char16_t c) {
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

constexpr std::u16string_view TrimNumberSpace(std::u16string_view v) {
    while (!v.empty() && IsNumberSpace(v.front()))
        v.remove_prefix(1);
    while (!v.empty() && IsNumberSpace(v.back()))
        v.remove_suffix(1);
    return v;
}

/// Takes a leading '+' or '-' off `v`; true when it was '-'.
constexpr bool TakeSign(std::u16string_view& v) {
    if (v.empty() || (v[0] != u'+' && v[0] != u'-')) return false;
    const bool negative = v[0] == u'-';
    v.remove_prefix(1);
    return negative;
}

}  // namespace tfw
