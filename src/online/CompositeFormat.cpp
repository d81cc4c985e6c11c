#include "online/CompositeFormat.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "core/Exception.h"

namespace online {

namespace {

constexpr const char* kBadFormat = "Input string was not in a correct format.";

[[noreturn]] void Bad() {
    throw tfw::FormatException(kBadFormat);
}

std::string Ascii(std::u16string_view v) {
    std::string out;
    for (char16_t c : v) {
        if (c > 0x7f) return std::string(1, '\x01');  // no standard or custom format of ours
        out += static_cast<char>(c);
    }
    return out;
}

std::string Group(const std::string& integer) {
    std::string out;
    int n = static_cast<int>(integer.size());
    for (int i = 0; i < n; ++i) {
        out += integer[static_cast<size_t>(i)];
        int left = n - 1 - i;
        if (left > 0 && left % 3 == 0) out += ',';
    }
    return out;
}

// Fixed text of a magnitude split into its integer and fraction digits.
std::pair<std::string, std::string> FixedParts(double magnitude, int decimals) {
    std::string text = numbertext::Fixed(magnitude, decimals);
    size_t point = text.find('.');
    if (point == std::string::npos) return {text, ""};
    return {text.substr(0, point), text.substr(point + 1)};
}

bool IsZeroText(const std::string& s) {
    return s.find_first_not_of("0.,") == std::string::npos;
}

std::string Scientific(double value, int decimals, bool upper) {
    if (!std::isfinite(value)) return numbertext::General(value, 1);
    double magnitude = std::abs(value);
    char buf[160];
    auto r = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, decimals);
    std::string text(buf, static_cast<size_t>(r.ptr - buf));
    size_t e = text.find('e');
    std::string mantissa = text.substr(0, e);
    int exponent = std::atoi(text.c_str() + e + 1);
    std::string exp = std::to_string(std::abs(exponent));
    while (exp.size() < 3)
        exp = "0" + exp;
    std::string out = (value < 0 && magnitude != 0 ? "-" : "") + mantissa + (upper ? "E" : "e") +
                      (exponent < 0 ? "-" : "+") + exp;
    return out;
}

std::string Hex(uint64_t pattern, bool upper, int width) {
    static const char* kLower = "0123456789abcdef";
    static const char* kUpper = "0123456789ABCDEF";
    const char* digits = upper ? kUpper : kLower;
    std::string out;
    do {
        out.insert(out.begin(), digits[pattern & 15]);
        pattern >>= 4;
    } while (pattern != 0);
    while (static_cast<int>(out.size()) < width)
        out.insert(out.begin(), '0');
    return out;
}

// A custom pattern: literal prefix, placeholders ('0', '#', ',' and one '.'), literal suffix.
std::optional<std::string> Custom(double value, const std::string& pattern) {
    size_t first = pattern.find_first_of("0#");
    if (first == std::string::npos) return std::nullopt;
    size_t last = pattern.find_last_of("0#");
    std::string prefix = pattern.substr(0, first);
    std::string body = pattern.substr(first, last - first + 1);
    std::string suffix = pattern.substr(last + 1);
    if (!prefix.empty() && prefix.back() == '.') {
        prefix.pop_back();
        body = "." + body;
    }
    size_t point = body.find('.');
    std::string intPart = body.substr(0, point);
    std::string fracPart = point == std::string::npos ? "" : body.substr(point + 1);
    if (body.find_first_not_of("0#,.") != std::string::npos) return std::nullopt;
    if (fracPart.find_first_of(".,") != std::string::npos) return std::nullopt;
    bool grouping = intPart.find(',') != std::string::npos && intPart.back() != ',';
    int minInt = 0;
    bool seenZero = false;
    for (char c : intPart) {
        if (c == '0') seenZero = true;
        if (seenZero && (c == '0' || c == '#')) ++minInt;
    }
    int maxFrac = static_cast<int>(fracPart.size());
    int minFrac = static_cast<int>(
        fracPart.find_last_of('0') == std::string::npos ? 0 : fracPart.find_last_of('0') + 1);
    auto [integer, fraction] = FixedParts(std::abs(value), maxFrac);
    while (static_cast<int>(fraction.size()) > minFrac && !fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
    while (!integer.empty() && integer[0] == '0')
        integer.erase(0, 1);
    while (static_cast<int>(integer.size()) < minInt)
        integer = "0" + integer;
    if (grouping) integer = Group(integer);
    std::string number = integer + (fraction.empty() ? "" : "." + fraction);
    bool negative = value < 0 && !IsZeroText(integer + fraction);
    return (negative ? "-" : "") + prefix + number + suffix;
}

std::string FormatNumber(const Value& v, const std::string& fmt) {
    const bool integral = v.GetKind() == Value::Kind::Int32 || v.GetKind() == Value::Kind::Int64;
    const bool single = v.GetKind() == Value::Kind::Float;
    const double d = integral ? static_cast<double>(v.AsInt64()) : v.AsDouble();
    if (fmt.empty()) return v.ToText().ToUtf8();

    char kind = fmt[0];
    std::optional<int> precision;
    bool standard = (kind >= 'A' && kind <= 'Z') || (kind >= 'a' && kind <= 'z');
    if (standard && fmt.size() > 1) {
        if (fmt.size() > 3 || fmt.find_first_not_of("0123456789", 1) != std::string::npos) {
            standard = false;
        } else {
            precision = std::atoi(fmt.c_str() + 1);
        }
    }
    if (!standard) {
        if (auto custom = Custom(d, fmt)) return *custom;
        Bad();
    }
    switch (kind) {
        case 'D':
        case 'd': {
            if (!integral) Bad();
            int64_t i = v.AsInt64();
            std::string digits = i < 0 ? std::to_string(i).substr(1) : std::to_string(i);
            while (static_cast<int>(digits.size()) < precision.value_or(0))
                digits = "0" + digits;
            return (i < 0 ? "-" : "") + digits;
        }
        case 'X':
        case 'x': {
            if (!integral) Bad();
            uint64_t pattern = v.GetKind() == Value::Kind::Int32 ? static_cast<uint32_t>(v.AsInt32())
                                                                 : static_cast<uint64_t>(v.AsInt64());
            return Hex(pattern, kind == 'X', precision.value_or(0));
        }
        case 'F':
        case 'f':
        case 'N':
        case 'n': {
            if (!std::isfinite(d)) return numbertext::General(d, 1);
            auto [integer, fraction] = FixedParts(std::abs(d), precision.value_or(2));
            if (kind == 'N' || kind == 'n') integer = Group(integer);
            std::string body = integer + (fraction.empty() ? "" : "." + fraction);
            return (d < 0 && !IsZeroText(body) ? "-" : "") + body;
        }
        case 'E':
        case 'e':
            return Scientific(d, precision.value_or(6), kind == 'E');
        case 'G':
        case 'g': {
            int p = precision.value_or(0);
            if (integral && p == 0) return v.ToText().ToUtf8();
            if (p == 0) p = single ? 7 : 15;
            std::string text = numbertext::General(d, p);
            if (kind == 'g') {
                for (char& c : text) {
                    if (c == 'E') c = 'e';
                }
            }
            return text;
        }
        case 'P':
        case 'p': {
            double percent = d * 100.0;
            auto [integer, fraction] = FixedParts(std::abs(percent), precision.value_or(2));
            std::string body = Group(integer) + (fraction.empty() ? "" : "." + fraction);
            return (percent < 0 && !IsZeroText(body) ? "-" : "") + body + " %";
        }
        case 'R':
        case 'r':
            if (integral) return v.ToText().ToUtf8();
            return single ? numbertext::RoundTrip(v.AsFloat()) : numbertext::RoundTrip(d);
        default:
            Bad();
    }
}

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

}  // namespace

String CompositeFormat::FormatValue(const Value& value, std::u16string_view format) {
    switch (value.GetKind()) {
        case Value::Kind::Int32:
        case Value::Kind::Int64:
        case Value::Kind::Float:
        case Value::Kind::Double:
            return String(FormatNumber(value, Ascii(format)).c_str());
        case Value::Kind::Null:
            return String::Empty();
        default: {
            String text = value.ToText();
            return text.IsNull() ? String::Empty() : text;
        }
    }
}

String CompositeFormat::Format(const String& format, const Args& args) {
    if (format.IsNull()) throw tfw::ArgumentNullException("format");
    std::u16string_view f = format.View();
    std::u16string out;
    size_t i = 0;
    const size_t n = f.size();
    while (i < n) {
        char16_t c = f[i];
        if (c == u'}') {
            if (i + 1 < n && f[i + 1] == u'}') {
                out += u'}';
                i += 2;
                continue;
            }
            Bad();
        }
        if (c != u'{') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < n && f[i + 1] == u'{') {
            out += u'{';
            i += 2;
            continue;
        }
        // An item: index, spaces, optional ",alignment", optional ":format", "}".
        ++i;
        if (i >= n || !IsDigit(f[i])) Bad();
        size_t index = 0;
        while (i < n && IsDigit(f[i])) {
            index = index * 10 + static_cast<size_t>(f[i] - u'0');
            if (index >= 1000000) Bad();
            ++i;
        }
        while (i < n && f[i] == u' ')
            ++i;
        int width = 0;
        bool left = false;
        if (i < n && f[i] == u',') {
            ++i;
            while (i < n && f[i] == u' ')
                ++i;
            if (i < n && f[i] == u'-') {
                left = true;
                ++i;
            }
            if (i >= n || !IsDigit(f[i])) Bad();
            while (i < n && IsDigit(f[i])) {
                width = width * 10 + (f[i] - u'0');
                if (width >= 1000000) Bad();
                ++i;
            }
            while (i < n && f[i] == u' ')
                ++i;
        }
        std::u16string fmt;
        if (i < n && f[i] == u':') {
            ++i;
            while (i < n && f[i] != u'}') {
                if (f[i] == u'{') Bad();
                fmt += f[i];
                ++i;
            }
        }
        if (i >= n || f[i] != u'}') Bad();
        ++i;
        if (index >= args.size()) Bad();
        String text = FormatValue(args[index], fmt);
        std::u16string_view t = text.View();
        size_t pad = static_cast<size_t>(width) > t.size() ? static_cast<size_t>(width) - t.size() : 0;
        if (!left) out.append(pad, u' ');
        out += t;
        if (left) out.append(pad, u' ');
    }
    return String(out);
}

}  // namespace online
