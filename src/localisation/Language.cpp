#include "localisation/Language.h"

#include <string>

namespace tfw {

namespace {

bool IsTagChar(char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z');
}

// Lower-cases every "<co=[0-9A-Z]+>" in place.
void LowerColourTags(std::u16string& s) {
    for (size_t at = s.find(u"<co="); at != std::u16string::npos; at = s.find(u"<co=", at + 1)) {
        size_t end = at + 4;
        while (end < s.size() && IsTagChar(s[end]))
            ++end;
        if (end == at + 4 || end >= s.size() || s[end] != u'>') continue;
        for (size_t i = at + 4; i < end; ++i) {
            if (s[i] >= u'A' && s[i] <= u'Z') s[i] = static_cast<char16_t>(s[i] - u'A' + u'a');
        }
    }
}

}  // namespace

String Language::TranslateText(const String& text, bool /*tabCheck*/) {
    if (text.IsNull()) return text;
    std::u16string s = text.ToU16();
    for (char16_t& c : s) {
        if (c == u'\\') c = u'\u00A5';
    }
    if (s.find(u'\b') != std::u16string::npos) {
        std::erase(s, u'\b');
        return String(s);
    }
    LowerColourTags(s);
    return String(s);
}

}  // namespace tfw
