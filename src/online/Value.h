#pragma once
// A dynamically typed value of the online layer: the argument arrays of the event bus and the
// values the logger writes. It holds nothing, a bool, a 32- or 64-bit integer, a float, a double,
// a text, or a shared object of the runtime.
//
// The online layer's classes (online/, net/, cloud/) live in namespace `online`.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/Object.h"
#include "core/String.h"

namespace online {

using tfw::String;

class Value {
public:
    enum class Kind { Null, Bool, Int32, Int64, Float, Double, Text, Object };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool v) : kind_(Kind::Bool), i_(v ? 1 : 0) {}
    Value(int32_t v) : kind_(Kind::Int32), i_(v) {}
    Value(int64_t v) : kind_(Kind::Int64), i_(v) {}
    /// Narrower integers widen to 32 bits; wider unsigned ones are held as their 64-bit pattern.
    template <class I>
    requires(std::is_integral_v<I> && !std::is_same_v<I, bool> && !std::is_same_v<I, int32_t> &&
             !std::is_same_v<I, int64_t> && !std::is_same_v<I, char> && !std::is_same_v<I, char16_t>)
        Value(I v) {
        if constexpr (sizeof(I) < 4 || (sizeof(I) == 4 && std::is_signed_v<I>)) {
            kind_ = Kind::Int32;
        } else {
            kind_ = Kind::Int64;
        }
        i_ = static_cast<int64_t>(v);
    }
    Value(float v) : kind_(Kind::Float), d_(v) {}
    Value(double v) : kind_(Kind::Double), d_(v) {}
    /// A text; the null string is kept as a null text (its text is then empty, as for Null).
    Value(String v) : kind_(Kind::Text), s_(std::move(v)) {}
    Value(const char* utf8) : Value(String(utf8)) {}
    Value(const char16_t* units) : Value(String(units)) {}
    Value(const std::string& utf8) : Value(String::FromUtf8(utf8)) {}
    Value(std::string_view utf8) : Value(String::FromUtf8(utf8)) {}
    /// An object reference; a null pointer gives Null.
    template <class T>
    requires std::is_base_of_v<tfw::Object, T> Value(std::shared_ptr<T> object) {
        if (object) {
            kind_ = Kind::Object;
            o_ = std::move(object);
        }
    }

    Kind GetKind() const { return kind_; }
    /// Null, or a null text.
    bool IsNull() const;

    /// The held value of that kind; InvalidCastException for another kind (integers of 32 bits
    /// also read as 64).
    bool AsBool() const;
    int32_t AsInt32() const;
    int64_t AsInt64() const;
    float AsFloat() const;
    double AsDouble() const;
    const String& AsText() const;
    /// The object as T; null when the value is not an object of class T (or derived from it).
    template <class T>
    std::shared_ptr<T> AsObject() const {
        return std::dynamic_pointer_cast<T>(o_);
    }

    /// The value's text as the platform writes it: null for Null, "True"/"False", decimal
    /// integers, floats with 7 and doubles with 15 significant digits ("0.1", "1E+15"), the
    /// text, or the object's ToString.
    String ToText() const;

    friend bool operator==(const Value& a, const Value& b);

private:
    Kind kind_ = Kind::Null;
    int64_t i_ = 0;  // Bool (0 or 1), Int32, Int64
    double d_ = 0;   // Float (held exactly), Double
    String s_;
    std::shared_ptr<tfw::Object> o_;
};

/// The argument array of one publication or log call.
using Args = std::vector<Value>;

/// Number texts in the platform's invariant style, shared by Value and the composite format.
namespace numbertext {
/// General form with `precision` significant digits (trailing zeros dropped): fixed notation
/// unless the exponent is below -4 or at least `precision`, then "d.dddE+XX". "NaN",
/// "Infinity", "-Infinity" for the special values.
std::string General(double value, int precision);
/// The shortest text that reads back as the same float (or double).
std::string RoundTrip(float value);
std::string RoundTrip(double value);
/// Fixed notation with `decimals` decimals, correctly rounded (an exact tie goes to even).
std::string Fixed(double value, int decimals);
}  // namespace numbertext

}  // namespace online
