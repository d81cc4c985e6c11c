#include "core/JString.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/Exception.h"
#include "core/JInteger.h"

using tfw::JString;
using tfw::String;

namespace {

std::vector<uint8_t> Bytes(std::initializer_list<int> values) {
    std::vector<uint8_t> out;
    for (int v : values)
        out.push_back(static_cast<uint8_t>(v));
    return out;
}

// GetUnicode as the table describes it: walk the ranges in order.
char16_t WalkRanges(int32_t code) {
    for (std::span<const uint16_t> range : JString::SJIS_UNICODE) {
        if (range[0] > code) return 0;
        if (code <= range[1]) return range[code - range[0] + 2];
    }
    return 0;
}

}  // namespace

TEST(JStringTest, SjisTableLayout) {
    const auto& ranges = JString::SJIS_UNICODE;
    ASSERT_EQ(ranges.size(), 104u);
    size_t codes = 0;
    int previousLast = -2;
    for (std::span<const uint16_t> range : ranges) {
        ASSERT_LE(range[0], range[1]);
        ASSERT_EQ(range.size(), size_t{range[1]} - range[0] + 3u);
        ASSERT_GT(range[0], previousLast + 1) << "ranges are maximal runs, so they never touch";
        previousLast = range[1];
        codes += range.size() - 2;
    }
    EXPECT_EQ(codes, 7914u);
    EXPECT_EQ(ranges.front()[0], 0x01);
    EXPECT_EQ(ranges.front()[1], 0x7F);
    EXPECT_EQ(ranges[1][0], 0xA1);
    EXPECT_EQ(ranges[1][1], 0xDF);
    EXPECT_EQ(ranges[2][0], 0x8140);
    EXPECT_EQ(ranges[2][1], 0x817E);
    EXPECT_EQ(ranges.back()[0], 0xFC40);
    EXPECT_EQ(ranges.back()[1], 0xFC4B);
}

TEST(JStringTest, SjisTableContent) {
    struct Case {
        int32_t code;
        char16_t unit;
    };
    const Case cases[] = {
        {0x00, 0},        {0x41, u'A'},     {0x5C, u'\\'},    {0x7E, u'~'},     {0x80, 0},
        {0xA0, 0},        {0xA1, 0xFF61},   {0xDF, 0xFF9F},   {0xFD, 0},        {0xFF, 0},
        {0x8140, 0x3000}, {0x815F, 0xFF3C}, {0x8160, 0xFF5E}, {0x82A0, 0x3042}, {0x8740, 0x2460},
        {0x8754, 0x2160}, {0x8790, 0x2252}, {0x889F, 0x4E9C}, {0xED40, 0x7E8A}, {0xEEEF, 0x2170},
        {0xFA40, 0x2170}, {0xFC4B, 0x9ED1}, {0xFC4C, 0},      {0xF040, 0},      {0xF9FC, 0},
        {0x817F, 0},      {0x10000, 0},     {-1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JString::GetUnicode(c.code), c.unit) << std::hex << c.code;
    // No code of the user-defined rows is held.
    for (int32_t code = 0xF000; code < 0xFA00; ++code)
        ASSERT_EQ(JString::GetUnicode(code), 0) << std::hex << code;
}

TEST(JStringTest, FlatLookupMatchesRangeWalk) {
    for (int32_t code = 0; code <= 0xFFFF; ++code) {
        ASSERT_EQ(JString::GetUnicode(code), WalkRanges(code)) << std::hex << code;
    }
}

TEST(JStringTest, GetSjis) {
    struct Case {
        std::vector<uint8_t> bytes;
        std::u16string units;
    };
    const Case cases[] = {
        {Bytes({0x82, 0xA0}), u"\u3042"},
        {Bytes({0x41}), u"A"},
        {Bytes({0xB1}), u"\uFF71"},
        {Bytes({0x5C}), u"\\"},
        {Bytes({0x87, 0x40}), u"\u2460"},
        {Bytes({0xED, 0x40}), std::u16string(u"\0@", 2)},  // 0xED is not taken as a lead byte
        {Bytes({0x80}), std::u16string(1, u'\0')},
        {Bytes({0xFF}), std::u16string(1, u'\0')},
        {Bytes({0x82, 0x00}), std::u16string(1, u'\0')},  // any trail byte pairs up, unknown code
        {Bytes({0x93, 0xFA, 0x96, 0x7B, 0x8C, 0xEA, 0x41}), u"日本語A"},
        {Bytes({}), u""},
    };
    for (const Case& c : cases) {
        String s = JString::GetSJIS(c.bytes);
        EXPECT_FALSE(s.IsNull());
        EXPECT_EQ(s.ToU16(), c.units);
    }
}

TEST(JStringTest, GetSjisLeadByteAtEndThrows) {
    EXPECT_THROW(JString::GetSJIS(Bytes({0x82})), tfw::IndexOutOfRangeException);
    EXPECT_THROW(JString::GetSJIS(Bytes({0x41, 0xE0})), tfw::IndexOutOfRangeException);
    EXPECT_NO_THROW(JString::GetSJIS(Bytes({0x41, 0xEB})));  // not a lead byte
}

TEST(JStringTest, NewWithEncoding) {
    const auto sjis = Bytes({0x82, 0xA0});
    EXPECT_EQ(JString::New(sjis, "Shift_JIS"), u"\u3042");
    EXPECT_EQ(JString::New(sjis, "shift_jis"), u"\u3042");
    EXPECT_EQ(JString::New(Bytes({0xE3, 0x81, 0x82}), "UTF-8"), u"\u3042");
    EXPECT_EQ(JString::New(Bytes({0x41, 0x80})), u"A\uFFFD");
    // Other names go to the C library's decoder; bytes it cannot decode become U+FFFD.
    EXPECT_EQ(JString::New(Bytes({0xA4, 0xA2}), "EUC-JP"), u"\u3042");
    EXPECT_EQ(JString::New(Bytes({0x41, 0x80}), "US-ASCII"), u"A\uFFFD");
    EXPECT_EQ(JString::New(Bytes({0x41, 0x00}), "UTF-16LE"), u"A");
    EXPECT_THROW(JString::New(sjis, "no-such-encoding"), tfw::ArgumentException);
    EXPECT_THROW(JString::New(sjis, String()), tfw::NullReferenceException);
}

TEST(JStringTest, NewAndValueOf) {
    EXPECT_EQ(JString::New(String("abc")), "abc");
    EXPECT_THROW(JString::New(String()), tfw::NullReferenceException);
    EXPECT_EQ(JString::ValueOf(u'x'), "x");
    EXPECT_EQ(JString::ValueOf(int32_t{-2147483647 - 1}), "-2147483648");
    EXPECT_EQ(JString::ValueOf(int64_t{9007199254740993}), "9007199254740993");
    EXPECT_EQ(JString::ValueOf(nullptr), "null");
    tfw::JInteger boxed(42);
    EXPECT_EQ(JString::ValueOf(&boxed), "42");
}
