#include "core/StringUtil.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "core/Exception.h"
#include "core/InputStream.h"
#include "core/JInteger.h"
#include "core/JString.h"
#include "core/JarInflater.h"
#include "core/LanguageHooks.h"
#include "core/Utf8Sequence.h"

namespace tfw::util {

namespace {

using Units = std::u16string_view;

Units TrimControl(Units s) {
    size_t begin = 0, end = s.size();
    while (begin < end && s[begin] <= u' ')
        ++begin;
    while (end > begin && s[end - 1] <= u' ')
        --end;
    return s.substr(begin, end - begin);
}

void EscapeInto(Units s, std::u16string& out) {
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != u'\\') {
            out += s[i];
            continue;
        }
        if (++i == s.size()) break;  // a final backslash is dropped
        switch (s[i]) {
            case u't':
                out += u'\t';
                break;
            case u'n':
                out += u'\n';
                break;
            case u'\\':
                out += u'\\';
                break;
            default:
                break;  // both units vanish
        }
    }
}

// One pass from left to right, never looking into inserted text again.
String ReplaceOnce(Units text, Units search, Units replacement) {
    std::u16string out;
    size_t from = 0;
    for (size_t at; (at = text.find(search, from)) != Units::npos; from = at + search.size()) {
        out.append(text.substr(from, at - from)).append(replacement);
    }
    out.append(text.substr(from));
    return String(out);
}

// Beyond these a restarting replacement is taken to run away (some texts grow without end even
// when the replacement does not hold the searched text); it then gives the one-pass result.
constexpr size_t kMaxRestartSteps = size_t{1} << 22;
constexpr size_t kMaxRestartUnits = size_t{1} << 20;

// Replacing the leftmost occurrence and searching again from the start, without rescanning:
// `done` never holds an occurrence, `todo` is the rest of the text in reverse order. An occurrence
// is found the moment `done` ends in it; after replacing it only the last |u| - 1 units of `done`
// can begin a new one, so they go back to `todo` in front of the replacement.
std::optional<std::u16string> ReplaceRestarting(Units text, Units u, Units v) {
    std::u16string done, todo(text.rbegin(), text.rend());
    done.reserve(text.size());
    size_t steps = 0;
    while (!todo.empty()) {
        done += todo.back();
        todo.pop_back();
        if (done.size() < u.size() || Units(done).substr(done.size() - u.size()) != u) continue;
        if (++steps > kMaxRestartSteps || done.size() + todo.size() + v.size() > kMaxRestartUnits)
            return std::nullopt;
        done.erase(done.size() - u.size());
        todo.append(v.rbegin(), v.rend());
        size_t back = std::min(done.size(), u.size() - 1);
        todo.append(done.rbegin(), done.rbegin() + static_cast<std::ptrdiff_t>(back));
        done.erase(done.size() - back);
    }
    return done;
}

// Well-formed UTF-8: no stray or missing continuation bytes, no overlong forms, no surrogates,
// nothing above U+10FFFF.
bool IsWellFormedUtf8(std::span<const uint8_t> b) {
    size_t i = 0;
    while (i < b.size()) {
        const Utf8Sequence seq = DecodeUtf8Sequence(b.data() + i, b.size() - i);
        if (!seq.ok) return false;
        i += seq.length;
    }
    return true;
}

}  // namespace

std::vector<String> StringUtil::Split(const String& text, const String& separator, bool trim,
                                      bool excludeEmpty, bool escape) {
    std::vector<String> parts;
    if (text.IsNullOrEmpty()) return parts;
    if (separator.Checked().Length() == 0) throw ArgumentException("The separator must not be empty.");
    const Units s = text.View(), sep = separator.View();
    if (!escape) {
        // Each part is a piece of the text as it stands: made once, without a copy in between
        // (the boot splits every list line and option this way).
        for (size_t pos = 0;;) {
            const size_t at = s.find(sep, pos);
            const Units piece = s.substr(pos, (at == Units::npos ? s.size() : at) - pos);
            const Units kept = trim ? TrimControl(piece) : piece;
            if (!(excludeEmpty && kept.empty())) {
                // A text that is one whole part is shared, not copied.
                if (kept.size() == s.size()) {
                    parts.push_back(text);
                } else {
                    parts.emplace_back(kept);
                }
            }
            if (at == Units::npos) return parts;
            pos = at + sep.size();
        }
    }
    std::u16string carry;
    size_t pos = 0;
    for (;;) {
        size_t at = s.find(sep, pos);
        if (at != Units::npos && at > pos) {
            size_t slashes = 0;
            while (at - slashes > pos && s[at - slashes - 1] == u'\\')
                ++slashes;
            if (slashes % 2 == 1) {
                carry.append(s.substr(pos, at - 1 - pos)).append(sep);
                pos = at + sep.size();
                continue;
            }
        }
        carry.append(s.substr(pos, (at == Units::npos ? s.size() : at) - pos));
        std::u16string part;
        EscapeInto(carry, part);
        carry.clear();
        Units kept = trim ? TrimControl(part) : Units(part);
        if (!(excludeEmpty && kept.empty())) parts.emplace_back(kept);
        if (at == Units::npos) return parts;
        pos = at + sep.size();
    }
}

std::vector<String> StringUtil::Split(const String& text, const String& separator) {
    return Split(text, separator, true, false, false);
}

std::vector<int32_t> StringUtil::SplitIntegers(const String& text, const String& separator) {
    std::vector<int32_t> values;
    for (const String& part : Split(text, separator, true, true, false))
        values.push_back(JInteger::ParseInt(part));
    return values;
}

String StringUtil::Escape(const String& text) {
    const Units s = text.Checked().View();
    if (s.find(u'\\') == Units::npos) return text;
    std::u16string out;
    out.reserve(s.size());
    EscapeInto(s, out);
    return String(out);
}

String StringUtil::Replace(const String& text, const String& search, const String& replacement) {
    const Units s = text.Checked().View(), u = search.Checked().View(), v = replacement.View();
    if (u.empty()) return text;
    size_t at = s.find(u);
    if (at == Units::npos) return text;
    if (v.find(u) != Units::npos) return ReplaceOnce(s, u, v);
    std::optional<std::u16string> restarted = ReplaceRestarting(s, u, v);
    return restarted ? String(*restarted) : ReplaceOnce(s, u, v);
}

String StringUtil::Replace(const String& text, const String& args) {
    std::vector<String> values = Split(args, u"\t", false, false, false);
    String result = text;
    for (size_t i = 0; i < values.size(); ++i) {
        String placeholder = String("<") + String(std::to_string(i).c_str()) + ">";
        result = Replace(result, placeholder, LanguageHooks::TranslateText(values[i], false));
    }
    return result;
}

String StringUtil::FormatString(const String& text, int32_t width, char16_t pad, bool after) {
    const int64_t n = static_cast<int64_t>(text.Checked().ToUtf8().size());
    const int64_t p = static_cast<int64_t>(tfw::ToUtf8(Units(&pad, 1)).size());
    std::u16string padding;
    for (int64_t counted = 0; counted < width - n; counted += p)
        padding += pad;
    if (padding.empty()) return text;
    return after ? text + String(padding) : String(padding) + text;
}

String StringUtil::FormatString(const String& text, int32_t width, char16_t pad) {
    return FormatString(text, width, pad, false);
}

String StringUtil::FormatString(const String& text, int32_t width) {
    return FormatString(text, width, u' ', false);
}

std::vector<String> StringUtil::LinesOf(std::span<const uint8_t> bytes, bool excludeEmpty) {
    return Split(JString::New(bytes), u"\n", false, excludeEmpty, false);
}

std::vector<String> StringUtil::LoadStringArray(InputStream& in, bool excludeEmpty) {
    std::vector<uint8_t> bytes;
    uint8_t buffer[8192];
    for (int32_t n; (n = in.Read(std::span<uint8_t>(buffer))) > 0;)
        bytes.insert(bytes.end(), buffer, buffer + n);
    return LinesOf(bytes, excludeEmpty);
}

std::optional<std::vector<String>> StringUtil::LoadStringArray(JarInflater& jar, const String& name,
                                                               bool excludeEmpty) {
    std::unique_ptr<InputStream> in = jar.GetInputStream(name);
    if (!in) return std::nullopt;
    struct Closer {
        InputStream& in;
        ~Closer() { in.Close(); }
    } closer{*in};
    return LoadStringArray(*in, excludeEmpty);
}

std::optional<std::vector<String>> StringUtil::LoadStringArray(JarInflater& jar, const String& name) {
    return LoadStringArray(jar, name, false);
}

String StringUtil::GetCode(std::span<const uint8_t> bytes) {
    // Well-formed UTF-8 is UTF-8 even when it spells U+FFFD itself, so a string written as UTF-8
    // always reads back unchanged.
    if (IsWellFormedUtf8(bytes)) return "UTF-8";
    // The Shift_JIS conversion gives a non-empty text without U+FFFD for any non-empty input;
    // it throws when the last byte is a lead byte, and that error is the caller's.
    String sjis = JString::New(bytes, "Shift_JIS");
    return !sjis.IsNullOrEmpty() && sjis.IndexOf(u'\uFFFD') < 0 ? String("Shift_JIS") : String("UTF-8");
}

String StringUtil::GetString(std::span<const uint8_t> bytes) {
    String code = GetCode(bytes);
    try {
        return JString::New(bytes, code);
    } catch (const std::exception&) {
        return JString::New(bytes);
    }
}

}  // namespace tfw::util
