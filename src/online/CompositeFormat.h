#pragma once
// The platform's composite format: "{index[,alignment][:format]}" items in a text, replaced by
// the texts of numbered values, with "{{" and "}}" for the braces themselves.
//
// Formats of numbers (invariant culture): D[n] decimal with at least n digits; X[n] / x[n]
// hexadecimal of the integer's 32- or 64-bit pattern; F[n] fixed with n decimals (default 2);
// N[n] the same with "," between thousands; E[n] / e[n] scientific with n decimals (default 6)
// and a three-digit exponent; G[n] general with n significant digits; P[n] percent ("12.50 %");
// R the shortest round-trip text of a float. A pattern of '0' and '#' placeholders with an
// optional '.' (and ',' for thousands) between a literal prefix and suffix is a custom format.
// Texts, booleans and objects ignore the format.

#include <string_view>

#include "online/Value.h"

namespace online {

class CompositeFormat {
public:
    CompositeFormat() = delete;

    /// The format with every item replaced. FormatException for a malformed item, a lone brace,
    /// an index beyond the values or a format that does not apply to its value.
    static String Format(const String& format, const Args& args);
    template <class... T>
    static String Format(const String& format, const T&... values) {
        return Format(format, Args{Value(values)...});
    }

    /// One value's text under a format ("" for the value's plain text).
    static String FormatValue(const Value& value, std::u16string_view format);
};

}  // namespace online
