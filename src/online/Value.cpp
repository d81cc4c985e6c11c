/*
 * Implements the checked reads, text form and equality of Value, and the number formatting behind
 * them. The formatters General and RoundTrip let std::to_chars do the rounding in scientific form,
 * FromScientific takes that text apart into digits and exponent, and Layout writes them out again
 * in the wanted notation. Fixed uses the library's fixed form directly. NaN and the infinities are
 * turned into words before any of this.
 */
#include "online/Value.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "core/Exception.h"

namespace online {

namespace {

[[noreturn]] void BadCast(const char* wanted) {
    throw tfw::InvalidCastException(String("the value is not ") + wanted);
}

// Significant digits (no leading or trailing zeros, at least "0") and the decimal exponent of
// the first digit, from the scientific form that to_chars writes.
struct Digits {
    std::string digits;
    int exponent = 0;
};

// "1.2500e+03" becomes digits "125" with exponent 3. Dropping trailing zeros leaves the exponent
// valid because it belongs to the first digit.
Digits FromScientific(std::string_view text) {
    Digits d;
    size_t e = text.find('e');
    std::string_view mantissa = text.substr(0, e);
    for (char c : mantissa) {
        if (c >= '0' && c <= '9') d.digits += c;
    }
    if (e != std::string_view::npos) {
        std::string_view exp = text.substr(e + 1);
        bool negative = !exp.empty() && exp[0] == '-';
        // std::from_chars does not accept a plus sign, so the sign is removed here and a minus is
        // applied afterwards.
        if (!exp.empty() && (exp[0] == '-' || exp[0] == '+')) exp.remove_prefix(1);
        int value = 0;
        std::from_chars(exp.data(), exp.data() + exp.size(), value);
        d.exponent = negative ? -value : value;
    }
    while (d.digits.size() > 1 && d.digits.back() == '0')
        d.digits.pop_back();
    if (d.digits.empty()) d.digits = "0";
    return d;
}

std::string Special(double value) {
    if (std::isnan(value)) return "NaN";
    return value < 0 ? "-Infinity" : "Infinity";
}

// Writes digits with the exponent of the first one, in fixed notation or as d.dddE+XX.
std::string Layout(bool negative, const Digits& d, bool scientific) {
    std::string out = negative ? "-" : "";
    // Returns without the sign collected in out, so a negative value with no digits but zero
    // prints as "0".
    if (d.digits == "0") return "0";
    if (scientific) {
        out += d.digits[0];
        if (d.digits.size() > 1) out += "." + d.digits.substr(1);
        int e = d.exponent;
        out += e < 0 ? "E-" : "E+";
        std::string exp = std::to_string(e < 0 ? -e : e);
        // At least two exponent digits: 5 is written "05", while 100 keeps its three.
        if (exp.size() < 2) exp = "0" + exp;
        return out + exp;
    }
    // With digits "125", exponent -3 gives "0.00125", exponent 4 pads to "12500", and exponent 1
    // puts the point inside, "12.5".
    if (d.exponent < 0) {
        out += "0." + std::string(static_cast<size_t>(-d.exponent - 1), '0') + d.digits;
    } else if (static_cast<size_t>(d.exponent) + 1 >= d.digits.size()) {
        out += d.digits + std::string(static_cast<size_t>(d.exponent) + 1 - d.digits.size(), '0');
    } else {
        size_t point = static_cast<size_t>(d.exponent) + 1;
        out += d.digits.substr(0, point) + "." + d.digits.substr(point);
    }
    return out;
}

// Kept generic so that to_chars sees the real type: 0.1f gives "0.1", where widening it to double
// first would bring out many more digits.
template <class F>
std::string Shortest(F value) {
    if (!std::isfinite(value)) return Special(static_cast<double>(value));
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, std::abs(value), std::chars_format::scientific);
    Digits d = FromScientific(std::string_view(buf, static_cast<size_t>(r.ptr - buf)));
    // Round trip keeps every digit, so the switch to scientific comes at the type's own width.
    int width = std::max(static_cast<int>(d.digits.size()), sizeof(F) == 4 ? 7 : 15);
    bool scientific = d.exponent >= width || d.exponent < -4;
    return Layout(std::signbit(value) && value != 0, d, scientific);
}

}  // namespace

// A Text value holding the null string counts as null too, although its kind differs from Null.
bool Value::IsNull() const {
    return kind_ == Kind::Null || (kind_ == Kind::Text && s_.IsNull());
}

bool Value::AsBool() const {
    if (kind_ != Kind::Bool) BadCast("a bool");
    return i_ != 0;
}

int32_t Value::AsInt32() const {
    if (kind_ != Kind::Int32) BadCast("a 32-bit integer");
    return static_cast<int32_t>(i_);
}

int64_t Value::AsInt64() const {
    // Widening is accepted in this direction only; AsInt32 refuses an Int64 even if the number
    // would fit.
    if (kind_ != Kind::Int32 && kind_ != Kind::Int64) BadCast("a 64-bit integer");
    return i_;
}

float Value::AsFloat() const {
    if (kind_ != Kind::Float) BadCast("a float");
    return static_cast<float>(d_);
}

double Value::AsDouble() const {
    if (kind_ != Kind::Float && kind_ != Kind::Double) BadCast("a double");
    return d_;
}

const String& Value::AsText() const {
    if (kind_ != Kind::Text) BadCast("a text");
    return s_;
}

String Value::ToText() const {
    switch (kind_) {
        case Kind::Null:
            return String();
        case Kind::Bool:
            return i_ != 0 ? "True" : "False";
        case Kind::Int32:
        case Kind::Int64:
            return String(std::to_string(i_).c_str());
        case Kind::Float:
            // Seven digits hide the widening to double: 0.1f is held as about 0.10000000149 and
            // still prints "0.1".
            return String(numbertext::General(d_, 7).c_str());
        case Kind::Double:
            return String(numbertext::General(d_, 15).c_str());
        case Kind::Text:
            return s_;
        case Kind::Object:
            return o_->ToString();
    }
    return String();
}

bool operator==(const Value& a, const Value& b) {
    // No conversion between kinds: Int32 5 and Int64 5 differ, and so do Null and a null text.
    // Below, a NaN is unequal to itself, and objects are equal only if they are the same instance.
    if (a.kind_ != b.kind_) return false;
    switch (a.kind_) {
        case Value::Kind::Null:
            return true;
        case Value::Kind::Bool:
        case Value::Kind::Int32:
        case Value::Kind::Int64:
            return a.i_ == b.i_;
        case Value::Kind::Float:
        case Value::Kind::Double:
            return a.d_ == b.d_;
        case Value::Kind::Text:
            return a.s_ == b.s_;
        case Value::Kind::Object:
            return a.o_ == b.o_;
    }
    return false;
}

namespace numbertext {

std::string General(double value, int precision) {
    if (!std::isfinite(value)) return Special(value);
    if (precision < 1) precision = 1;
    if (precision > 99) precision = 99;
    char buf[160];
    auto r =
        std::to_chars(buf, buf + sizeof buf, std::abs(value), std::chars_format::scientific, precision - 1);
    Digits d = FromScientific(std::string_view(buf, static_cast<size_t>(r.ptr - buf)));
    // The exponent is the one after rounding: 9999999.6 with 7 digits becomes 1.000000e+07, so it
    // prints "1E+07" and not eight digits.
    bool scientific = d.exponent >= precision || d.exponent < -4;
    return Layout(value < 0, d, scientific);
}

std::string RoundTrip(float value) {
    return Shortest(value);
}

std::string RoundTrip(double value) {
    return Shortest(value);
}

// The sign is dropped only if no other digit than zero remains: with two decimals -0.004 gives
// "0.00", but -0.006 gives "-0.01".
std::string Fixed(double value, int decimals) {
    if (!std::isfinite(value)) return Special(value);
    if (decimals < 0) decimals = 0;
    // Keeps the longest text within the buffer: sign, 309 integer digits, point and 99 decimals
    // make 410 characters.
    if (decimals > 99) decimals = 99;
    // Exact digits: a double's integer part has at most 309 digits.
    char buf[512];
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    std::string out(buf, static_cast<size_t>(r.ptr - buf));
    // A negative value that rounds to zero prints without its sign.
    if (out[0] == '-' && out.find_first_not_of("-0.") == std::string::npos) out.erase(0, 1);
    return out;
}

}  // namespace numbertext

}  // namespace online
