/*
 * Parses signed 64-bit decimal text by gathering the digits as an unsigned magnitude and applying
 * the sign last.
 */
#include "core/JLong.h"

#include "core/Exception.h"
#include "core/NumberText.h"

namespace tfw {

int64_t JLong::ParseLong(const String& text) {
    if (text.IsNull()) throw ArgumentNullException("text is null");
    std::u16string_view v = TrimNumberSpace(text.View());
    const bool negative = TakeSign(v);
    if (v.empty()) throw FormatException(kBadNumberFormat);
    // Check the whole text first: a bad character wins over a too large value.
    for (char16_t c : v) {
        if (c < u'0' || c > u'9') throw FormatException(kBadNumberFormat);
    }
    // The negative side reaches one further, so -9223372036854775808 parses while the same digits
    // without the sign overflow.
    const uint64_t limit = negative ? uint64_t{1} << 63 : (uint64_t{1} << 63) - 1;
    uint64_t magnitude = 0;
    for (char16_t c : v) {
        uint64_t digit = static_cast<uint64_t>(c - u'0');
        // Tested before multiplying, so the product below stays within the limit and cannot wrap.
        if (magnitude > (limit - digit) / 10)
            throw OverflowException("Value was either too large or too small.");
        magnitude = magnitude * 10 + digit;
    }
    return negative ? static_cast<int64_t>(uint64_t{0} - magnitude) : static_cast<int64_t>(magnitude);
}

}  // namespace tfw
