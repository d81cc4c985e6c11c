#include "core/String.h"

#include <gtest/gtest.h>

#include "core/Exception.h"

using tfw::String;

TEST(StringTest, NullAndEmptyAreDistinct) {
    String null;
    String empty = "";
    EXPECT_TRUE(null.IsNull());
    EXPECT_FALSE(empty.IsNull());
    EXPECT_NE(null, empty);
    EXPECT_EQ(null, String(nullptr));
    EXPECT_EQ(null.Size(), 0);
    EXPECT_THROW(null.Length(), tfw::NullReferenceException);
    EXPECT_EQ(empty.Length(), 0);
    EXPECT_TRUE(null < empty);
}

TEST(StringTest, Utf8RoundTripAndUnits) {
    String s = "aあ😀";
    ASSERT_EQ(s.Length(), 4);  // the emoji is a surrogate pair
    EXPECT_EQ(s[0], u'a');
    EXPECT_EQ(s[1], u'あ');
    EXPECT_EQ(s[2], 0xD83D);
    EXPECT_EQ(s[3], 0xDE00);
    EXPECT_EQ(s.ToUtf8(), "aあ😀");
    EXPECT_THROW(s.At(4), tfw::IndexOutOfRangeException);
}

TEST(StringTest, MalformedUtf8BecomesReplacement) {
    struct Case {
        std::string bytes;
        std::u16string units;
    };
    const Case cases[] = {
        {"\x80", u"\uFFFD"},
        {"a\xE3\x81", u"a\uFFFD"},              // truncated sequence: one replacement
        {"\xE3\x81" "a", u"\uFFFD" "a"},         // cut short by an ASCII byte
        {"\xC0\xAF", u"\uFFFD\uFFFD"},          // overlong: C0 is never valid
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},  // encoded surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
        {"\xE0\x9F\xBF", u"\uFFFD\uFFFD\uFFFD"},            // overlong three-byte form
        {"\xF0\x8F\xBF\xBF", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // overlong four-byte form
        {"\xF0\x9F\x98", u"\uFFFD"},                        // truncated four-byte sequence
        {"\xF0\x9F\xC0", u"\uFFFD\uFFFD"},                  // third byte out of range
        {"\xF5\x80", u"\uFFFD\uFFFD"},                      // never a lead byte
        // The edges of each well-formed range decode.
        {"\xC2\x80\xDF\xBF", u"\u0080\u07FF"},
        {"\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBF", u"\u0800\uD7FF\uE000\uFFFF"},
        {"\xF0\x90\x80\x80\xF4\x8F\xBF\xBF", u"\U00010000\U0010FFFF"},
    };
    for (const auto& c : cases) EXPECT_EQ(String::FromUtf8(c.bytes).View(), c.units) << c.bytes.size();
    // A lone surrogate goes out as U+FFFD.
    EXPECT_EQ(String(u"\xD800x").ToUtf8(), "\xEF\xBF\xBDx");
}

TEST(StringTest, ConcatenationTreatsNullAsEmpty) {
    EXPECT_EQ(String() + String(), String(""));
    EXPECT_EQ(String("a") + String(), String("a"));
    EXPECT_EQ(String() + "b", String("b"));
    EXPECT_EQ(String("ab") + "cd", "abcd");
}

TEST(StringTest, SearchAndSubstring) {
    String s = "abcabc";
    EXPECT_EQ(s.IndexOf(u'c'), 2);
    EXPECT_EQ(s.IndexOf(u"bc", 2), 4);
    EXPECT_EQ(s.LastIndexOf(u'a'), 3);
    EXPECT_EQ(s.IndexOf(u"x"), -1);
    EXPECT_EQ(s.Substring(1, 2), "bc");
    EXPECT_EQ(s.Substring(6), "");
    EXPECT_THROW(s.Substring(5, 2), tfw::ArgumentOutOfRangeException);
    EXPECT_THROW(String().Substring(0), tfw::NullReferenceException);
}

TEST(StringTest, CopiesShareAndHashIsStable) {
    String a = "shared";
    String b = a;
    EXPECT_EQ(a.Data(), b.Data());
    EXPECT_EQ(a.Hash(), String("shared").Hash());
    EXPECT_EQ(String().Hash(), 0u);
}

TEST(ExceptionTest, KindsAndText) {
    tfw::FormatException e("bad number");
    EXPECT_STREQ(e.TypeName(), "System.FormatException");
    EXPECT_STREQ(e.what(), "bad number");
    EXPECT_EQ(e.ToString(), "System.FormatException: bad number");
    auto inner = std::make_exception_ptr(tfw::IOException("disk"));
    tfw::Exception outer("wrapped", inner);
    EXPECT_EQ(outer.ToString(), "System.Exception: wrapped ---> System.IO.IOException: disk");
    EXPECT_EQ(tfw::ExceptionTypeName(std::make_exception_ptr(std::bad_alloc())), "System.OutOfMemoryException");
}
