/*
 * Converts 32-bit integers to and from text. Decimal parsing borrows the 64-bit parser and then
 * narrows the range, while radix 16 has its own loop that accepts neither sign nor white space.
 */
#include "core/JInteger.h"

#include <string>

#include "core/Exception.h"
#include "core/JLong.h"
#include "core/NumberText.h"

namespace tfw {

String JInteger::ToString() const {
    return String(std::to_string(value_).c_str());
}

String JInteger::ToHexString(int32_t value) {
    static constexpr char kDigits[] = "0123456789abcdef";
    // Unsigned, so the shift brings in zeros and the loop ends after at most eight digits; -1
    // gives ffffffff and just fills the array.
    auto bits = static_cast<uint32_t>(value);
    char text[8];
    int n = 0;
    // The body runs once even for zero, which therefore prints as 0 and not as empty text.
    do {
        text[n++] = kDigits[bits & 0xF];
        bits >>= 4;
    } while (bits != 0);
    std::u16string out;
    while (n > 0)
        out.push_back(static_cast<char16_t>(text[--n]));
    return String(out);
}

int32_t JInteger::ParseInt(const String& text) {
    // Same text rules as the 64-bit parse; only the range differs.
    int64_t value = JLong::ParseLong(text);
    if (value < INT32_MIN || value > INT32_MAX) {
        throw OverflowException("Value was either too large or too small for an Int32.");
    }
    return static_cast<int32_t>(value);
}

int32_t JInteger::ParseInt(const String& text, int32_t radix) {
    if (radix != 16) return ParseInt(text);
    if (text.IsNull()) throw ArgumentNullException("text is null");
    std::u16string_view v = text.View();
    if (v.empty()) throw FormatException(kBadNumberFormat);
    uint32_t bits = 0;
    int significant = 0;
    bool tooLong = false;
    for (char16_t c : v) {
        uint32_t digit;
        if (c >= u'0' && c <= u'9') {
            digit = c - u'0';
        } else if (c >= u'a' && c <= u'f') {
            digit = c - u'a' + 10;
        } else if (c >= u'A' && c <= u'F') {
            digit = c - u'A' + 10;
        } else {
            throw FormatException(kBadNumberFormat);
        }
        if (significant == 0 && digit == 0) continue;  // leading zeros do not count
        // Only noted here and thrown after the loop, so a bad character wins over excess length:
        // 123456789g is a format error, not an overflow.
        if (++significant > 8) tooLong = true;
        bits = bits << 4 | digit;
    }
    if (tooLong) throw OverflowException("Value was either too large or too small for an Int32.");
    // The top bit becomes the sign: ffffffff gives -1 and 80000000 gives INT32_MIN.
    return static_cast<int32_t>(bits);
}

bool JInteger::Equals(const Object* other) const {
    auto* number = dynamic_cast<const JInteger*>(other);
    return number && number->value_ == value_;
}

}  // namespace tfw
