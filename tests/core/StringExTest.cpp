#include "core/StringEx.h"

#include <gtest/gtest.h>

#include "core/Exception.h"

using tfw::String;
using tfw::StringEx;

TEST(StringExTest, StartsWithAtOffset) {
    struct Case {
        const char* s;
        const char* prefix;
        int32_t offset;
        bool result;
    };
    const Case cases[] = {
        {"abcdef", "cd", 2, true},   {"abcdef", "cd", 3, false}, {"abcdef", "ef", 4, true},
        {"abcdef", "efg", 4, false},  // longer than the rest
        {"abc", "", 0, true},        {"abc", "", 3, true},       {"abc", "", 99, true},  // empty: any offset
        {"abc", "", -5, true},       {"abc", "a", 3, false},     {"abc", "a", 2147483647, false},
        {"", "", 0, true},           {"", "a", 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StringEx::StartsWith(c.s, c.prefix, c.offset), c.result)
            << c.s << " " << c.prefix << " " << c.offset;
    }
    EXPECT_THROW(StringEx::StartsWith("abc", "a", -1), tfw::IndexOutOfRangeException);
    EXPECT_THROW(StringEx::StartsWith(String(), "a"), tfw::NullReferenceException);
    EXPECT_THROW(StringEx::StartsWith("abc", String()), tfw::NullReferenceException);
}

TEST(StringExTest, SubstringJ) {
    EXPECT_EQ(StringEx::SubstringJ("hello", 1, 3), "el");
    EXPECT_EQ(StringEx::SubstringJ("hello", 2, 2), "");
    EXPECT_FALSE(StringEx::SubstringJ("hello", 2, 2).IsNull());
    EXPECT_EQ(StringEx::SubstringJ("hello", 0, 5), "hello");
    EXPECT_EQ(StringEx::SubstringJ("hello", 3), "lo");
    EXPECT_EQ(StringEx::SubstringJ("hello", 5), "");
    EXPECT_THROW(StringEx::SubstringJ("hello", -1, 2), tfw::ArgumentOutOfRangeException);
    EXPECT_THROW(StringEx::SubstringJ("hello", 3, 2), tfw::ArgumentOutOfRangeException);
    EXPECT_THROW(StringEx::SubstringJ("hello", 0, 6), tfw::ArgumentOutOfRangeException);
    EXPECT_THROW(StringEx::SubstringJ("hello", 6), tfw::ArgumentOutOfRangeException);
    EXPECT_THROW(StringEx::SubstringJ(String(), 0, 0), tfw::NullReferenceException);
}

TEST(StringExTest, CaseOperations) {
    EXPECT_TRUE(StringEx::EqualsIgnoreCase("Hello", "hELLO"));
    EXPECT_TRUE(StringEx::EqualsIgnoreCase("ÀÉＡΣ", "àéａσ"));
    EXPECT_FALSE(StringEx::EqualsIgnoreCase("abc", "abd"));
    EXPECT_FALSE(StringEx::EqualsIgnoreCase("abc", "ABCD"));
    EXPECT_FALSE(StringEx::EqualsIgnoreCase("", "a"));
    EXPECT_THROW(StringEx::EqualsIgnoreCase("a", String()), tfw::NullReferenceException);
    EXPECT_EQ(StringEx::ToLowerCase("MiXeD Ａ Ä Ω 日本"), "mixed ａ ä ω 日本");
    EXPECT_EQ(StringEx::ToLowerCase("😀A"), "😀a");  // surrogate halves pass through
}

TEST(StringExTest, UnitsAndBytes) {
    String s = "aあb";
    EXPECT_EQ(StringEx::CharAt(s, 1), u'あ');
    EXPECT_THROW(StringEx::CharAt(s, 3), tfw::IndexOutOfRangeException);
    EXPECT_THROW(StringEx::CharAt(s, -1), tfw::IndexOutOfRangeException);
    EXPECT_EQ(StringEx::IndexOf(s, u'b'), 2);
    EXPECT_EQ(StringEx::IndexOf(s, u'z'), -1);
    EXPECT_EQ(StringEx::Length(s), 3);
    EXPECT_THROW(StringEx::Length(String()), tfw::NullReferenceException);
    EXPECT_EQ(StringEx::GetBytes(s),
              (std::vector<uint8_t>{0x61, 0xE3, 0x81, 0x82, 0x62}));  // no byte-order mark
    EXPECT_TRUE(StringEx::GetBytes("").empty());
}
