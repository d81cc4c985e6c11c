#include "services/NativeDialog.h"

#include <string>

#include "core/Config.h"

namespace tfw::native::util {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "%XX" becomes its byte; anything else, a "%" without two hex digits included, stays.
String PercentDecode(const String& part) {
    std::string in = part.ToUtf8();
    std::string out;
    for (size_t i = 0; i < in.size(); ++i) {
        if (in[i] == '%' && i + 2 < in.size() && HexDigit(in[i + 1]) >= 0 && HexDigit(in[i + 2]) >= 0) {
            out.push_back(static_cast<char>(HexDigit(in[i + 1]) * 16 + HexDigit(in[i + 2])));
            i += 2;
        } else {
            out.push_back(in[i]);
        }
    }
    return String::FromUtf8(out);
}

}  // namespace

std::optional<std::vector<String>> Dialog::ShowEditorDialog(const std::vector<String>& /*args*/) {
    // Outside the editor there is no dialog program by definition; inside it this platform has none.
    return std::nullopt;
}

std::optional<std::vector<String>> Dialog::ParseOutput(const String& output) {
    if (output.Size() == 1 && output[0] == 0) return std::nullopt;
    std::vector<String> items;
    std::u16string_view v = output.View();
    size_t start = 0;
    for (size_t i = 0; i <= v.size(); ++i) {
        if (i < v.size() && v[i] != u' ') continue;
        std::u16string_view part = v.substr(start, i - start);
        start = i + 1;
        while (!part.empty() && part.front() == u'"')
            part.remove_prefix(1);
        while (!part.empty() && part.back() == u'"')
            part.remove_suffix(1);
        if (part.size() == 1 && part[0] == 0) {
            items.emplace_back();
        } else {
            items.push_back(PercentDecode(String(part)));
        }
    }
    return items;
}

}  // namespace tfw::native::util
