/*
 * Stateless text helpers that scan UTF-16 views and copy the pieces they find into new strings.
 * Trim is the exception: it returns a view into the caller's text, which must outlive the result.
 */
#include "online/TextOps.h"

#include <string>

#include "core/StringEx.h"

namespace online {

String TextOps::ReplaceAll(const String& text, std::u16string_view search, std::u16string_view replacement) {
    std::u16string_view v = text.Checked().View();
    // An empty search must leave here: it would match at every position without moving `at`, and
    // the loop below would not end.
    if (search.empty() || v.find(search) == std::u16string_view::npos) return text;
    std::u16string out;
    size_t at = 0;
    // Searching resumes behind the hit, so "aaa" with "aa" replaced by "b" gives "ba".
    for (size_t hit = v.find(search); hit != std::u16string_view::npos; hit = v.find(search, at)) {
        out.append(v.substr(at, hit - at));
        out.append(replacement);
        at = hit + search.size();
    }
    out.append(v.substr(at));
    return String(out);
}

std::vector<String> TextOps::Split(const String& text, char16_t separator) {
    std::u16string_view v = text.Checked().View();
    std::vector<String> items;
    size_t at = 0;
    for (;;) {
        size_t end = v.find(separator, at);
        // Tested before the step below, because npos + 1 wraps to 0 and would restart the scan.
        // "a," gives "a" and an empty item.
        if (end == std::u16string_view::npos) {
            items.emplace_back(v.substr(at));
            return items;
        }
        items.emplace_back(v.substr(at, end - at));
        at = end + 1;
    }
}

String TextOps::ToLower(const String& text) {
    return tfw::StringEx::ToLowerCase(text);
}

bool TextOps::IsWhiteSpace(char16_t c) {
    // U+FEFF is not in the set, so Trim would keep a byte-order mark; DecodeUtf8 removes it.
    return c == u' ' || (c >= u'\t' && c <= u'\r') || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

std::u16string_view TextOps::Trim(std::u16string_view text) {
    while (!text.empty() && IsWhiteSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsWhiteSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

String TextOps::DecodeUtf8(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    return String::FromUtf8(bytes);
}

std::vector<String> TextOps::Lines(const String& text) {
    std::u16string_view v = text.Checked().View();
    std::vector<String> lines;
    size_t at = 0;
    while (at < v.size()) {
        size_t end = at;
        while (end < v.size() && v[end] != u'\n' && v[end] != u'\r')
            ++end;
        lines.emplace_back(v.substr(at, end - at));
        // "\r\n" counts as one line end: "a\r\n\nb\n" gives "a", "" and "b". Empty text gives no
        // lines, whereas Split gives one empty item.
        if (end < v.size() && v[end] == u'\r' && end + 1 < v.size() && v[end + 1] == u'\n') ++end;
        at = end + 1;
    }
    return lines;
}

}  // namespace online
