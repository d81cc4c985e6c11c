#include "core/JFloat.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "core/Exception.h"
#include "core/NumberText.h"

namespace tfw {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Decimal order of the first significant digit (1 for "5", 0 for "0.5", 3 for "1e2"), for telling
// overflow from underflow when the value does not fit; saturates instead of overflowing.
int64_t DecimalOrder(const std::string& s) {
    size_t i = 0;
    int64_t order = 0;
    bool seen = false;
    for (; i < s.size() && IsDigit(s[i]); ++i) {
        if (s[i] != '0') seen = true;
        if (seen) ++order;
    }
    if (i < s.size() && s[i] == '.') {
        for (++i; i < s.size() && IsDigit(s[i]); ++i) {
            if (seen) continue;
            if (s[i] != '0')
                seen = true;
            else
                --order;
        }
    }
    if (!seen) return std::numeric_limits<int32_t>::min();  // zero
    int64_t exponent = 0;
    if (i < s.size()) {  // 'e' or 'E'
        bool negative = s[++i] == '-';
        if (s[i] == '-' || s[i] == '+') ++i;
        for (; i < s.size(); ++i)
            exponent = std::min<int64_t>(exponent * 10 + (s[i] - '0'), 1'000'000'000);
        if (negative) exponent = -exponent;
    }
    return order + exponent;
}

}  // namespace

float JFloat::ParseFloat(const String& text) {
    if (text.IsNull()) throw ArgumentNullException("text is null");
    std::u16string_view v = TrimNumberSpace(text.View());
    const bool negative = TakeSign(v);
    // Only digits, one point and one exponent pass, so the text below is plain ASCII.
    std::string s;
    size_t i = 0, mantissaDigits = 0;
    for (; i < v.size() && v[i] >= u'0' && v[i] <= u'9'; ++i, ++mantissaDigits)
        s.push_back(static_cast<char>(v[i]));
    if (i < v.size() && v[i] == u'.') {
        s.push_back('.');
        for (++i; i < v.size() && v[i] >= u'0' && v[i] <= u'9'; ++i, ++mantissaDigits) {
            s.push_back(static_cast<char>(v[i]));
        }
    }
    if (mantissaDigits == 0) throw FormatException(kBadNumberFormat);
    if (i < v.size() && (v[i] == u'e' || v[i] == u'E')) {
        s.push_back('e');
        ++i;
        if (i < v.size() && (v[i] == u'+' || v[i] == u'-')) s.push_back(static_cast<char>(v[i++]));
        size_t exponentDigits = 0;
        for (; i < v.size() && v[i] >= u'0' && v[i] <= u'9'; ++i, ++exponentDigits) {
            s.push_back(static_cast<char>(v[i]));
        }
        if (exponentDigits == 0) throw FormatException(kBadNumberFormat);
    }
    if (i != v.size()) throw FormatException(kBadNumberFormat);

    float value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec == std::errc::result_out_of_range) {
        if (DecimalOrder(s) > 0)
            throw OverflowException("Value was either too large or too small for a Single.");
        value = 0;  // below the smallest float: reads as zero, as on the platform
    } else if (ec != std::errc() || end != s.data() + s.size()) {
        throw FormatException(kBadNumberFormat);
    }
    return negative ? -value : value;
}

}  // namespace tfw
