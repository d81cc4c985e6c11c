/*
 * Pins down how values turn into text and how numbered items in a format string are filled in.
 * Value holds one argument and gives its default text through ToText; CompositeFormat::Format adds
 * alignment and number formats to that. The tables cover rounding, exponents, null texts and the
 * exceptions for malformed input.
 */
#include "online/CompositeFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/Exception.h"

namespace onlinetest {
namespace {

using online::Args;
using online::CompositeFormat;
using online::Value;

TEST(Value, TextsAsThePlatformWritesThem) {
    struct Case {
        Value value;
        const char* text;  // null: the null text
    };
    // A float shows at most seven significant digits and a double fifteen, which turns 0.1 + 0.2
    // into 0.3. Exponents appear once the integer part outgrows those digits, or below 0.0001. The
    // int64 case is 2^53 + 1, which a double cannot hold, so integers must not pass through one.
    const Case cases[] = {
        {Value(), nullptr},
        {Value(tfw::String()), nullptr},
        {Value(true), "True"},
        {Value(false), "False"},
        {Value(-12), "-12"},
        {Value(int64_t{9007199254740993}), "9007199254740993"},
        {Value(uint16_t{65535}), "65535"},
        {Value(1.5f), "1.5"},
        {Value(0.1f), "0.1"},
        {Value(1.0f / 3.0f), "0.3333333"},
        {Value(16777216.0f), "1.677722E+07"},
        {Value(1e8f), "1E+08"},
        {Value(std::numeric_limits<float>::lowest()), "-3.402823E+38"},
        {Value(0.1 + 0.2), "0.3"},
        {Value(1e15), "1E+15"},
        {Value(123456789012345.0), "123456789012345"},
        {Value(0.0001), "0.0001"},
        {Value(0.00001), "1E-05"},
        {Value(-0.0), "0"},
        {Value(std::nan("")), "NaN"},
        {Value(-std::numeric_limits<double>::infinity()), "-Infinity"},
        {Value("text"), "text"},
    };
    for (const Case& c : cases) {
        tfw::String text = c.value.ToText();
        if (c.text) {
            EXPECT_EQ(text, c.text);
        } else {
            EXPECT_TRUE(text.IsNull()) << text;
        }
    }
    // An int32 widens to int64, but text is not parsed as a number and a number is not taken as a
    // bool.
    EXPECT_EQ(Value(3).AsInt64(), 3);
    EXPECT_THROW(Value("3").AsInt32(), tfw::InvalidCastException);
    EXPECT_THROW(Value(3).AsBool(), tfw::InvalidCastException);
}

TEST(CompositeFormat, ItemsAlignmentAndNumberFormats) {
    struct Case {
        const char* format;
        Args args;
        const char* text;
    };
    // A positive width pads on the left, a negative one on the right. D counts digits without the
    // sign, so -3 with D2 is -03. X follows the width of the type: an int32 of -1 gives eight
    // digits. Text and bool values ignore a number format, and a null value leaves nothing.
    const Case cases[] = {
        {"[{2}] [{1}] {0}", {Value("msg"), Value("Error"), Value(int64_t{17})}, "[17] [Error] msg"},
        {"{0}{0}", {Value(1)}, "11"},
        {"{{{0}}}", {Value(5)}, "{5}"},
        {"{0,5}|{0,-5}|{0, 2}", {Value("ab")}, "   ab|ab   |ab"},
        {"{0:D4} {1:D2} {2:D}", {Value(7), Value(-3), Value(12)}, "0007 -03 12"},
        {"{0:X} {0:x8} {1:X}", {Value(-1), Value(int64_t{255})}, "FFFFFFFF ffffffff FF"},
        {"{0:F} {0:F0} {0:F3}", {Value(2.5)}, "2.50 2 2.500"},
        {"{0:F2} {1:F1} {2:F0}", {Value(12.3456f), Value(123.4567f), Value(1234.5678f)}, "12.35 123.5 1235"},
        {"{0:N} {0:N0}", {Value(1234567.891)}, "1,234,567.89 1,234,568"},
        {"{0:E} {0:e2}", {Value(12345.678)}, "1.234568E+004 1.23e+004"},
        {"{0:G} {0:G3} {1:G}", {Value(1234.5678), Value(42)}, "1234.5678 1.23E+03 42"},
        {"{0:P} {0:P0}", {Value(0.125)}, "12.50 % 12 %"},  // an exact tie goes to even
        {"{0:R} {1:R}", {Value(0.1f), Value(0.1 + 0.2)}, "0.1 0.30000000000000004"},
        {"{0:00.0} {0:#,##0.##} {1:0}", {Value(1234.5), Value(-0.4)}, "1234.5 1,234.5 0"},
        {"{0:0.00}%", {Value(3.14159)}, "3.14%"},
        {"{0:X} {1:D3} {2}", {Value("text"), Value(true), Value()}, "text True "},
        {"no items", {}, "no items"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CompositeFormat::Format(c.format, c.args), c.text) << c.format;
    }
    EXPECT_EQ(CompositeFormat::Format("{0} and {1}", 1, "two"), "1 and two");
}

TEST(CompositeFormat, MalformedFormatsAreErrors) {
    // The sole argument is the double 1.5, so {1} is out of range and {0:D} fails because D takes
    // integers only.
    const char* bad[] = {"{", "}", "{0", "{1}", "{a}", "{0,}", "{0,x}", "{0:D{}", "a}b", "{0:D}", "{0:Q}"};
    for (const char* format : bad) {
        EXPECT_THROW(CompositeFormat::Format(format, Args{Value(1.5)}), tfw::FormatException) << format;
    }
    EXPECT_THROW(CompositeFormat::Format(tfw::String(), Args{}), tfw::ArgumentNullException);
}

}  // namespace
}  // namespace onlinetest
