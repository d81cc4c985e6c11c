// The boxed numbers and the number parsers.
#include "core/JInteger.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "core/Exception.h"
#include "core/JFloat.h"
#include "core/JLong.h"
#include "core/JShort.h"

using tfw::JInteger;
using tfw::String;

namespace {

enum class Fails { No, Format, Overflow, Null };

template <class F>
Fails Outcome(F&& parse) {
    try {
        parse();
        return Fails::No;
    } catch (const tfw::ArgumentNullException&) {
        return Fails::Null;
    } catch (const tfw::FormatException&) {
        return Fails::Format;
    } catch (const tfw::OverflowException&) {
        return Fails::Overflow;
    }
}

}  // namespace

TEST(JIntegerTest, ParseIntDecimal) {
    struct Case {
        const char* text;
        int32_t value;
        Fails fails;
    };
    const Case cases[] = {
        {"0", 0, Fails::No},
        {"-0", 0, Fails::No},
        {"+17", 17, Fails::No},
        {"  42 ", 42, Fails::No},
        {"\t\r\n-5\v\f", -5, Fails::No},
        {"007", 7, Fails::No},
        {"2147483647", 2147483647, Fails::No},
        {"-2147483648", -2147483647 - 1, Fails::No},
        {"2147483648", 0, Fails::Overflow},
        {"-2147483649", 0, Fails::Overflow},
        {"99999999999999999999999", 0, Fails::Overflow},
        {"4 2", 0, Fails::Format},
        {"", 0, Fails::Format},
        {"   ", 0, Fails::Format},
        {"-", 0, Fails::Format},
        {"+-1", 0, Fails::Format},
        {"1.0", 0, Fails::Format},
        {"0x10", 0, Fails::Format},
        {"１２", 0, Fails::Format},          // full-width digits are not digits here
        {"99999999999x", 0, Fails::Format},  // a bad character wins over the range
    };
    for (const Case& c : cases) {
        std::optional<int32_t> value;
        EXPECT_EQ(Outcome([&] { value = JInteger::ParseInt(c.text); }), c.fails) << c.text;
        if (c.fails == Fails::No) {
            EXPECT_EQ(value, c.value) << c.text;
        }
        // Every radix but 16 reads decimal, the same way.
        EXPECT_EQ(Outcome([&] { JInteger::ParseInt(c.text, 8); }), c.fails) << c.text;
    }
    EXPECT_EQ(Outcome([] { JInteger::ParseInt(String()); }), Fails::Null);
    EXPECT_EQ(JInteger::ParseInt("17", 8), 17);
    EXPECT_EQ(JInteger::ParseInt("19", 2), 19);
}

TEST(JIntegerTest, ParseIntHex) {
    struct Case {
        const char* text;
        int32_t value;
        Fails fails;
    };
    const Case cases[] = {
        {"ff", 255, Fails::No},
        {"FF", 255, Fails::No},
        {"7FFFFFFF", 2147483647, Fails::No},
        {"FFFFFFFF", -1, Fails::No},
        {"80000000", -2147483647 - 1, Fails::No},
        {"000000000001", 1, Fails::No},  // leading zeros are not significant
        {"100000000", 0, Fails::Overflow},
        {"0x1F", 0, Fails::Format},
        {"-1", 0, Fails::Format},
        {" 1", 0, Fails::Format},
        {"1 ", 0, Fails::Format},
        {"g", 0, Fails::Format},
        {"", 0, Fails::Format},
    };
    for (const Case& c : cases) {
        std::optional<int32_t> value;
        EXPECT_EQ(Outcome([&] { value = JInteger::ParseInt(c.text, 16); }), c.fails) << c.text;
        if (c.fails == Fails::No) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
    EXPECT_EQ(Outcome([] { JInteger::ParseInt(String(), 16); }), Fails::Null);
}

TEST(JIntegerTest, TextForms) {
    EXPECT_EQ(JInteger::ToHexString(255), "ff");
    EXPECT_EQ(JInteger::ToHexString(0), "0");
    EXPECT_EQ(JInteger::ToHexString(-1), "ffffffff");
    EXPECT_EQ(JInteger::ToHexString(-2147483647 - 1), "80000000");
    EXPECT_EQ(JInteger(-120).ToString(), "-120");
    EXPECT_EQ(JInteger(-2147483647 - 1).ToString(), "-2147483648");
    EXPECT_EQ(tfw::JShort(-32768).ToString(), "-32768");
}

TEST(JIntegerTest, EqualityAndHash) {
    JInteger a(5), b(5), c(6);
    tfw::JShort s(5), t(5);
    EXPECT_TRUE(a.Equals(&b));
    EXPECT_FALSE(a.Equals(&c));
    EXPECT_FALSE(a.Equals(&s));  // another type, though the same value
    EXPECT_FALSE(s.Equals(&a));
    EXPECT_TRUE(s.Equals(&t));
    EXPECT_FALSE(a.Equals(nullptr));
    EXPECT_EQ(a.GetHashCode(), 5);
    EXPECT_EQ(JInteger(-7).GetHashCode(), -7);
    EXPECT_EQ(tfw::JShort(-7).GetHashCode(), -7);
    EXPECT_EQ(a.IntValue(), 5);
    EXPECT_EQ(s.ShortValue(), 5);
    // The identity defaults of the base.
    tfw::Object plain;
    EXPECT_TRUE(plain.Equals(&plain));
    EXPECT_FALSE(plain.Equals(&a));
    EXPECT_EQ(plain.ToString(), "tfw.Object");
    EXPECT_EQ(a.Object::ToString(), "tfw.JInteger");
    // The boxed float and long have no value of their own to compare: identity, as the base.
    tfw::JFloat f, g;
    tfw::JLong l, m;
    const tfw::Object* objects[] = {&f, &l};
    EXPECT_TRUE(f.Equals(&f));
    EXPECT_FALSE(f.Equals(&g));
    EXPECT_TRUE(l.Equals(objects[1]));
    EXPECT_FALSE(l.Equals(&m));
    EXPECT_FALSE(objects[0]->Equals(nullptr));
    EXPECT_EQ(f.GetHashCode(), f.GetHashCode());
    EXPECT_EQ(f.ToString(), "tfw.JFloat");
    EXPECT_EQ(l.ToString(), "tfw.JLong");
}

TEST(JIntegerTest, ParseLong) {
    EXPECT_EQ(tfw::JLong::ParseLong(" 9223372036854775807 "), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(tfw::JLong::ParseLong("-9223372036854775808"), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(Outcome([] { tfw::JLong::ParseLong("9223372036854775808"); }), Fails::Overflow);
    EXPECT_EQ(Outcome([] { tfw::JLong::ParseLong("-9223372036854775809"); }), Fails::Overflow);
    EXPECT_EQ(Outcome([] { tfw::JLong::ParseLong("18446744073709551626"); }),
              Fails::Overflow);  // wraps in 64 bits
    EXPECT_EQ(Outcome([] { tfw::JLong::ParseLong("1_000"); }), Fails::Format);
    EXPECT_EQ(Outcome([] { tfw::JLong::ParseLong(String()); }), Fails::Null);
}

TEST(JIntegerTest, ParseFloat) {
    struct Case {
        const char* text;
        float value;
        Fails fails;
    };
    const Case cases[] = {
        {"1.5", 1.5f, Fails::No},
        {" -2.25e1 ", -22.5f, Fails::No},
        {"+.5", 0.5f, Fails::No},
        {"5.", 5.0f, Fails::No},
        {"1E-2", 0.01f, Fails::No},
        {"0.1", 0.1f, Fails::No},
        {"3.4028235e38", std::numeric_limits<float>::max(), Fails::No},
        {"1e-50", 0.0f, Fails::No},  // below the smallest float
        {"1e39", 0, Fails::Overflow},
        {"1000000000000000000000000000000000000000", 0, Fails::Overflow},
        {"1,5", 0, Fails::Format},
        {".", 0, Fails::Format},
        {"e5", 0, Fails::Format},
        {"1e", 0, Fails::Format},
        {"1e+", 0, Fails::Format},
        {"NaN", 0, Fails::Format},
        {"Infinity", 0, Fails::Format},
        {"0x1p3", 0, Fails::Format},
        {"1.5f", 0, Fails::Format},
        {"", 0, Fails::Format},
    };
    for (const Case& c : cases) {
        std::optional<float> value;
        EXPECT_EQ(Outcome([&] { value = tfw::JFloat::ParseFloat(c.text); }), c.fails) << c.text;
        if (c.fails == Fails::No) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
    EXPECT_TRUE(std::signbit(tfw::JFloat::ParseFloat("-0")));
    EXPECT_GT(tfw::JFloat::ParseFloat("1e-40"), 0.0f);  // a subnormal float is kept
    EXPECT_EQ(Outcome([] { tfw::JFloat::ParseFloat(String()); }), Fails::Null);
}
