#include "core/URLDecoder.h"

#include <string>

#include "core/Exception.h"
#include "core/JString.h"
#include "core/TextEncoding.h"

namespace tfw {

namespace {

int HexValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

}  // namespace

String URLDecoder::Decode(const String& text, const String& encoding) {
    const std::u16string_view s = text.Checked().View();
    const TextEncoding coder(encoding);
    // "+" stands for the encoded space; its bytes are taken as a "%XX" run would give them.
    std::string space;
    coder.Encode(u" ", space);
    std::string bytes;
    bytes.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        char16_t c = s[i];
        if (c == u'+') {
            bytes += space;
            ++i;
        } else if (c == u'%') {
            if (s.size() - i < 3)
                throw FormatException("A \"%\" must be followed by two hexadecimal digits.");
            int hi = HexValue(s[i + 1]), lo = HexValue(s[i + 2]);
            if (hi < 0 || lo < 0)
                throw FormatException("A \"%\" must be followed by two hexadecimal digits.");
            bytes += static_cast<char>(hi << 4 | lo);
            i += 3;
        } else {
            size_t count =
                c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF
                    ? 2
                    : 1;
            coder.Encode(s.substr(i, count), bytes);
            i += count;
        }
    }
    auto view = std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    return JString::New(view, encoding);
}

String URLDecoder::Decode(const String& text) {
    return Decode(text, "UTF-8");
}

}  // namespace tfw
