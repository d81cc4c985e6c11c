#include "core/URLEncoder.h"

#include <string>

#include "core/TextEncoding.h"

namespace tfw {

namespace {

bool IsSurrogatePair(std::u16string_view s, size_t i) {
    return i + 1 < s.size() && s[i] >= 0xD800 && s[i] <= 0xDBFF && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF;
}

}  // namespace

const std::map<char16_t, String>& URLEncoder::ConvertTable() {
    static const std::map<char16_t, String> convertTable_ = {
        {u' ', "+"}, {u'*', "*"}, {u'-', "-"}, {u'.', "."}, {u'_', "_"}};
    return convertTable_;
}

String URLEncoder::Encode(const String& text, const String& encoding) {
    static constexpr char16_t kHex[] = u"0123456789ABCDEF";
    const std::u16string_view s = text.Checked().View();
    const TextEncoding coder(encoding);
    const auto& table = ConvertTable();
    std::u16string out;
    out.reserve(s.size() * 3);
    std::string bytes;
    for (size_t i = 0; i < s.size(); ++i) {
        auto kept = table.find(s[i]);
        if (kept != table.end()) {
            out += kept->second.View();
            continue;
        }
        size_t count = IsSurrogatePair(s, i) ? 2 : 1;
        bytes.clear();
        coder.Encode(s.substr(i, count), bytes);
        i += count - 1;
        for (unsigned char b : bytes) {
            out += u'%';
            out += kHex[b >> 4];
            out += kHex[b & 0xF];
        }
    }
    return String(out);
}

String URLEncoder::Encode(const String& text) {
    return Encode(text, "UTF-8");
}

}  // namespace tfw
