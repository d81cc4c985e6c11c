#include "services/NativeStringUtil.h"

namespace tfw::native::util {

namespace {
bool Escaping(char16_t c) {
    return c == u',' || c == u'&' || c == u'@' || c == u'\\';
}
}  // namespace

std::optional<std::vector<String>> StringUtil::GetStrArray(const String& src) {
    if (src.IsNull()) return std::nullopt;
    std::vector<String> items = Split(src, u',');
    for (String& item : items)
        item = Unescape(item);
    return items;
}

std::vector<String> StringUtil::Split(const String& src, char16_t sep) {
    std::vector<String> items;
    std::u16string_view v = src.View();
    size_t start = 0;
    size_t i = 0;
    while (i < v.size()) {
        if (v[i] == u'\\') {
            i += 2;
        } else if (v[i] == sep) {
            items.emplace_back(v.substr(start, i - start));
            start = i + 1;
            i += 1;
        } else {
            i += 1;
        }
    }
    items.emplace_back(start < v.size() ? v.substr(start) : std::u16string_view());
    return items;
}

String StringUtil::Unescape(const String& str) {
    if (str.IsNullOrEmpty()) return String();
    std::u16string_view v = str.View();
    std::u16string out;
    for (size_t i = 1; i + 1 < v.size(); ++i) {
        if (Escaping(v[i])) ++i;  // the escaped character, whatever it is, even the closing one
        out.push_back(v[i]);
    }
    return String(out);
}

String StringUtil::Join(const std::vector<String>& items) {
    std::u16string out;
    for (size_t n = 0; n < items.size(); ++n) {
        if (n > 0) out.push_back(u',');
        if (items[n].IsNull()) continue;
        out.push_back(u'"');
        for (char16_t c : items[n].View()) {
            if (Escaping(c)) out.push_back(u'\\');
            out.push_back(c);
        }
        out.push_back(u'"');
    }
    return String(out);
}

}  // namespace tfw::native::util
