/*
 * Reads numbers, booleans, enum names, lists and geometric values out of UTF-16 texts.
 * Floating-point texts pass through FloatSyntax, which rewrites them as ASCII, and then
 * ReadFloating, which converts them; ReadDec and ReadHex do their own digit arithmetic. Around
 * these readers sit two families: the lenient parsers swap a failure for the caller's default,
 * while the geometric ones go through StrictItems and ReadFloatStrict and throw. No state is kept
 * between calls.
 */
#include "online/config/StrParser.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "core/Exception.h"
#include "online/TextOps.h"
#include "online/config/Defines.h"

namespace online {

namespace {

// The platform's number white space.
bool IsNumberSpace(char16_t c) {
    // Covers the space and U+0009 to U+000D. Wider Unicode spaces such as U+00A0 stay in the text
    // and make the number unreadable.
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

// Narrows the view without copying, so the result is valid only as long as the characters behind
// the argument.
std::u16string_view TrimNumber(std::u16string_view v) {
    while (!v.empty() && IsNumberSpace(v.front()))
        v.remove_prefix(1);
    while (!v.empty() && IsNumberSpace(v.back()))
        v.remove_suffix(1);
    return v;
}

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

int HexDigit(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

// The floating-point syntax checked and rewritten as plain ASCII for from_chars: sign, digits
// (group separators dropped), fraction, exponent. Empty when the text is not a number.
std::optional<std::string> FloatSyntax(std::u16string_view text) {
    std::u16string_view v = TrimNumber(text);
    // These words must match exactly: "infinity" and "+Infinity" fall through to the digit scan
    // and are refused there for having no digit.
    if (v == u"Infinity" || v == u"-Infinity" || v == u"NaN") {
        std::string s;
        for (char16_t c : v)
            s += static_cast<char>(c);
        return s;
    }
    std::string out;
    size_t i = 0;
    // from_chars takes a leading minus but no leading plus, so the plus is dropped here.
    if (i < v.size() && (v[i] == u'+' || v[i] == u'-')) {
        if (v[i] == u'-') out += '-';
        ++i;
    }
    bool digits = false;
    // A comma is skipped once a digit has been seen, and the group size is not checked: "1,234"
    // and "12,34" both read as 1234, while ",5" is refused.
    while (i < v.size() && (IsDigit(v[i]) || (v[i] == u',' && digits))) {
        if (v[i] != u',') {
            out += static_cast<char>(v[i]);
            digits = true;
        }
        ++i;
    }
    if (i < v.size() && v[i] == u'.') {
        out += '.';
        ++i;
        while (i < v.size() && IsDigit(v[i])) {
            out += static_cast<char>(v[i]);
            digits = true;
            ++i;
        }
    }
    // One digit on either side of the point is enough: "5." and ".5" pass, "." and "-" do not.
    // This also guarantees that out is not empty when front() is called below.
    if (!digits) return std::nullopt;
    if (i < v.size() && (v[i] == u'e' || v[i] == u'E')) {
        // The exponent is scanned ahead with j and joined to out only once it has a digit. For
        // "2e+", i stays on the "e" and the end check below refuses the text.
        size_t j = i + 1;
        std::string exp = "e";
        if (j < v.size() && (v[j] == u'+' || v[j] == u'-')) {
            exp += static_cast<char>(v[j]);
            ++j;
        }
        if (j < v.size() && IsDigit(v[j])) {
            while (j < v.size() && IsDigit(v[j])) {
                exp += static_cast<char>(v[j]);
                ++j;
            }
            out += exp;
            i = j;
        }
    }
    if (i != v.size()) return std::nullopt;
    if (out.front() == '.' || (out.size() > 1 && out[0] == '-' && out[1] == '.')) {
        out.insert(out.front() == '-' ? 1 : 0, "0");
    }
    return out;
}

// Overflow is kept apart from Bad so that ReadFloatStrict can raise a different exception; the
// lenient parsers treat both as unreadable.
enum class Read { Ok, Bad, Overflow };

// F sets the range: "1e50" is Overflow for a float and Ok for a double. Callers may use value only
// when Ok is returned.
template <class F>
Read ReadFloating(std::u16string_view text, F& value) {
    std::optional<std::string> s = FloatSyntax(text);
    if (!s) return Read::Bad;
    if (*s == "Infinity") {
        value = std::numeric_limits<F>::infinity();
        return Read::Ok;
    }
    if (*s == "-Infinity") {
        value = -std::numeric_limits<F>::infinity();
        return Read::Ok;
    }
    if (*s == "NaN") {
        value = std::numeric_limits<F>::quiet_NaN();
        return Read::Ok;
    }
    auto r = std::from_chars(s->data(), s->data() + s->size(), value);
    if (r.ec == std::errc::result_out_of_range) {
        // Too small a value reads as zero; too large a one overflows.
        long double wide = std::strtold(s->c_str(), nullptr);
        // from_chars reports both ends of the range with the same error, so the magnitude tells
        // them apart. Read as a float, "1e-50" is below 1 and gives 0, "-1e-50" gives negative
        // zero, and "1e50" goes on to Overflow.
        if (std::fabs(wide) < 1) {
            value = s->front() == '-' ? -F(0) : F(0);
            return Read::Ok;
        }
        return Read::Overflow;
    }
    if (r.ec != std::errc() || r.ptr != s->data() + s->size()) return Read::Bad;
    return Read::Ok;
}

std::optional<int32_t> ReadDec(const String& text) {
    if (text.IsNull()) return std::nullopt;
    std::u16string_view v = TrimNumber(text.View());
    bool negative = false;
    if (!v.empty() && (v[0] == u'+' || v[0] == u'-')) {
        negative = v[0] == u'-';
        v.remove_prefix(1);
    }
    if (v.empty()) return std::nullopt;
    int64_t value = 0;
    for (char16_t c : v) {
        if (!IsDigit(c)) return std::nullopt;
        value = value * 10 + (c - u'0');
        // Tested after each digit, so value cannot overflow 64 bits however long the text is. The
        // bound is one above the int32_t maximum because the sign is applied later: "-2147483648"
        // passes, while "2147483648" is refused after the loop.
        if (value > int64_t{2147483648}) return std::nullopt;
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<int32_t>::max()) return std::nullopt;
    return static_cast<int32_t>(value);
}

std::optional<int32_t> ReadHex(const String& text) {
    if (text.IsNull()) return std::nullopt;
    std::u16string_view v = TrimNumber(text.View());
    if (v.empty()) return std::nullopt;
    uint64_t value = 0;
    for (char16_t c : v) {
        int d = HexDigit(c);
        if (d < 0) return std::nullopt;
        value = value * 16 + static_cast<uint64_t>(d);
        if (value > 0xFFFFFFFFull) return std::nullopt;
    }
    // The 32 bits are taken over as a signed number: "7FFFFFFF" gives 2147483647 and "FFFFFFFF"
    // gives -1.
    return static_cast<int32_t>(static_cast<uint32_t>(value));
}

// The splitter is also the group separator of FloatSyntax, and splitting comes first: in a list
// "1,234" is the two items 1 and 234.
template <class T, class F>
std::vector<T> ParseList(const String& text, F&& parseItem) {
    std::vector<T> out;
    if (text.IsNull()) return out;
    for (const String& item : TextOps::Split(text, StrParser::splitter))
        out.push_back(parseItem(item));
    return out;
}

// The first `count` items read strictly; empty when the text has fewer items.
std::optional<std::vector<float>> StrictItems(const String& text, size_t count) {
    if (text.IsNull()) return std::nullopt;
    std::vector<String> items = TextOps::Split(text, StrParser::splitter);
    // The count is tested before any item is read, so "1,x" asked for three items gives an empty
    // result, while "1,x,3" throws. Items past count are not read at all.
    if (items.size() < count) return std::nullopt;
    std::vector<float> values;
    for (size_t i = 0; i < count; ++i)
        values.push_back(StrParser::ReadFloatStrict(items[i]));
    return values;
}

}  // namespace

// Accepts the same syntax as ParseFloat, "Infinity" and "NaN" included. An empty item is a bad
// number, so "1,,3" makes ParseVec3 throw.
float StrParser::ReadFloatStrict(const String& item) {
    float value = 0;
    switch (ReadFloating(item.Checked().View(), value)) {
        case Read::Ok:
            return value;
        case Read::Overflow:
            throw tfw::OverflowException("Value was either too large or too small for a Single.");
        case Read::Bad:
            break;
    }
    throw tfw::FormatException("Input string was not in a correct format.");
}

tfw::Color StrParser::ParseColor(const String& text) {
    auto v = StrictItems(text, 4);
    if (!v) return Defines::INVALID_COLOR;
    // Nothing is clamped: "255,0,51,255" gives 1, 0, 0.2 and 1, and an item of 510 gives 2.
    return tfw::Color{(*v)[0] / 255.0f, (*v)[1] / 255.0f, (*v)[2] / 255.0f, (*v)[3] / 255.0f};
}

tfw::graphics::Rect StrParser::ParseRect(const String& text) {
    auto v = StrictItems(text, 4);
    if (!v) return {};
    return tfw::graphics::Rect{(*v)[0], (*v)[1], (*v)[2], (*v)[3]};
}

tfw::Vector2 StrParser::ParseVec2(const String& text) {
    auto v = StrictItems(text, 2);
    if (!v) return {};
    return tfw::Vector2{(*v)[0], (*v)[1]};
}

tfw::Vector3 StrParser::ParseVec3(const String& text) {
    auto v = StrictItems(text, 3);
    if (!v) return {};
    return tfw::Vector3{(*v)[0], (*v)[1], (*v)[2]};
}

bool StrParser::ParseBool(const String& text, bool def) {
    return TryParseBool(text).value_or(def);
}

std::optional<int32_t> StrParser::TryParseDecInt(const String& text) {
    return ReadDec(text);
}

std::optional<bool> StrParser::TryParseBool(const String& text) {
    if (text.IsNull()) return std::nullopt;
    std::u16string_view v = TextOps::Trim(text.View());
    auto equalsIgnoringCase = [v](std::u16string_view word) {
        if (v.size() != word.size()) return false;
        for (size_t i = 0; i < v.size(); ++i) {
            // Only the text is folded, and only A to Z, so word has to be passed in lower case.
            char16_t c = v[i] >= u'A' && v[i] <= u'Z' ? static_cast<char16_t>(v[i] + 32) : v[i];
            if (c != word[i]) return false;
        }
        return true;
    };
    if (equalsIgnoringCase(u"true")) return true;
    if (equalsIgnoringCase(u"false")) return false;
    return std::nullopt;
}

int32_t StrParser::ParseDecInt(const String& text, int32_t def) {
    return ReadDec(text).value_or(def);
}

int32_t StrParser::ParseHexInt(const String& text, int32_t def) {
    return ReadHex(text).value_or(def);
}

double StrParser::ParseDouble(const String& text, double def) {
    if (text.IsNull()) return def;
    double value = 0;
    return ReadFloating(text.View(), value) == Read::Ok ? value : def;
}

float StrParser::ParseFloat(const String& text, float def) {
    if (text.IsNull()) return def;
    float value = 0;
    return ReadFloating(text.View(), value) == Read::Ok ? value : def;
}

std::vector<float> StrParser::ParseFloatList(const String& text, float def) {
    return ParseList<float>(text, [def](const String& item) { return ParseFloat(item, def); });
}

std::vector<int32_t> StrParser::ParseDecIntList(const String& text, int32_t def) {
    return ParseList<int32_t>(text, [def](const String& item) { return ParseDecInt(item, def); });
}

std::vector<int32_t> StrParser::ParseHexIntList(const String& text, int32_t def) {
    return ParseList<int32_t>(text, [def](const String& item) { return ParseHexInt(item, def); });
}

int32_t StrParser::ParseEnum(const String& text, int32_t def, std::span<const String> names) {
    if (text.IsNull()) return def;
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] == text) return static_cast<int32_t>(i);
    }
    return def;
}

// ParseEnum compares the item as split, white space included: in "a, b" the second item is " b",
// which yields def when the names hold only "a" and "b".
std::vector<int32_t> StrParser::ParseEnumList(const String& text, int32_t def,
                                              std::span<const String> names) {
    return ParseList<int32_t>(text, [def, names](const String& item) { return ParseEnum(item, def, names); });
}

String StrParser::ParseEnumStr(int32_t value, std::span<const String> names) {
    if (value < 0 || static_cast<size_t>(value) >= names.size()) return String::Empty();
    return names[static_cast<size_t>(value)];
}

// An index outside the names leaves nothing after the point: enumName "Kind" with -1 gives
// "Kind.".
String StrParser::ParseEnumFullStr(int32_t value, std::span<const String> names, const String& enumName) {
    return enumName + "." + ParseEnumStr(value, names);
}

String StrParser::ParseStr(const String& text, const String& def) {
    return text.IsNull() ? def : text;
}

String StrParser::ParseStr(const String& text, const String& def, bool unescape) {
    if (text.IsNull()) return def;
    if (!unescape) return text;
    // The passes run one after the other, so two escapes cannot share a "#": "#gt#lt#" becomes
    // "#gt<", because the "#lt#" pass takes the middle "#" before "#gt#" is looked for.
    String out = text;
    out = TextOps::ReplaceAll(out, u"#quot#", u"\"");
    out = TextOps::ReplaceAll(out, u"#lt#", u"<");
    out = TextOps::ReplaceAll(out, u"#gt#", u">");
    out = TextOps::ReplaceAll(out, u"#amp#", u"&");
    out = TextOps::ReplaceAll(out, u"#apos#", u"'");
    return out;
}

String StrParser::Null2Empty(const String& text) {
    return text.IsNull() ? String::Empty() : text;
}

}  // namespace online
