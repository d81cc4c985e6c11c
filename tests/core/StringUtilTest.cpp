#include "core/StringUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ByteArrayInputStream.h"
#include "core/Exception.h"
#include "core/LanguageHooks.h"

using tfw::LanguageHooks;
using tfw::String;
using tfw::util::StringUtil;

namespace {

std::vector<std::u16string> Units(const std::vector<String>& parts) {
    std::vector<std::u16string> out;
    for (const String& p : parts)
        out.push_back(p.ToU16());
    return out;
}

std::vector<uint8_t> Bytes(std::string_view s) {
    return {s.begin(), s.end()};
}

}  // namespace

TEST(StringUtilTest, Split) {
    struct Case {
        const char16_t* text;  // null: the null string
        const char16_t* separator;
        bool trim, excludeEmpty, escape;
        std::vector<std::u16string> parts;
    };
    const Case cases[] = {
        {u"a,,b", u",", true, false, false, {u"a", u"", u"b"}},
        {u"a,,b", u",", true, true, false, {u"a", u"b"}},
        {u"a,", u",", true, false, false, {u"a", u""}},
        {u",a", u",", true, false, false, {u"", u"a"}},
        {u"", u",", true, false, false, {}},
        {nullptr, u",", true, false, false, {}},
        {u" a , b ", u",", true, false, false, {u"a", u"b"}},
        {u" a , b ", u",", false, false, false, {u" a ", u" b "}},
        {u"\t\r\n a\x1F \u3000", u",", true, false, false, {u"a\x1F \u3000"}},  // only up to U+0020 is
                                                                                // trimmed
        {u"a::b::", u"::", true, false, false, {u"a", u"b", u""}},
        {u"x\\,y", u",", true, false, true, {u"x,y"}},
        {u"x\\\\,y", u",", true, false, true, {u"x\\", u"y"}},
        {u"x\\\\\\,y", u",", true, false, true, {u"x\\,y"}},
        {u"x\\,y", u",", true, false, false, {u"x\\", u"y"}},
        {u"\\,a", u",", true, false, true, {u",a"}},
        {u",\\,", u",", true, false, true, {u"", u","}},  // nothing lies between the position and the first
                                                          // ","
        {u"a\\tb,c\\qd,e\\", u",", false, false, true, {u"a\tb", u"cd", u"e"}},
        {u"a\\nb", u",", false, false, true, {u"a\nb"}},
    };
    for (const Case& c : cases) {
        String text = c.text ? String(c.text) : String();
        EXPECT_EQ(Units(StringUtil::Split(text, c.separator, c.trim, c.excludeEmpty, c.escape)), c.parts)
            << text << " escape " << c.escape;
    }
    EXPECT_EQ(Units(StringUtil::Split(" a ,,b", u",")), (std::vector<std::u16string>{u"a", u"", u"b"}));
    EXPECT_THROW(StringUtil::Split("a", u""), tfw::ArgumentException);
}

TEST(StringUtilTest, EscapeAndSplitIntegers) {
    EXPECT_EQ(StringUtil::Escape(u"a\\tb\\nc\\\\d\\qe\\"), u"a\tb\nc\\de");
    EXPECT_EQ(StringUtil::Escape("plain"), "plain");
    EXPECT_THROW(StringUtil::Escape(String()), tfw::NullReferenceException);

    EXPECT_EQ(StringUtil::SplitIntegers(" 1, -2,,+3 ,", u","), (std::vector<int32_t>{1, -2, 3}));
    EXPECT_TRUE(StringUtil::SplitIntegers(String(), u",").empty());
    for (const char* bad : {"1,x", "1,2 3", "1,0x10", "1,-"}) {
        EXPECT_THROW(StringUtil::SplitIntegers(bad, u","), tfw::FormatException) << bad;
    }
    EXPECT_THROW(StringUtil::SplitIntegers("1,2147483648", u","), tfw::OverflowException);
}

TEST(StringUtilTest, ReplaceRestartsFromTheStartAndAlwaysEnds) {
    struct Case {
        const char* text;
        const char* search;
        const char* replacement;
        const char* result;
    };
    const Case cases[] = {
        {",,,", ",,", ",0,", ",0,0,"},  // the restart finds the comma the first replacement left
        {"a.gif b.gif", ".gif", ".png", "a.png b.png"},
        {"aab", "ab", "b", "b"},  // a new occurrence that starts before the replaced one
        {"xaaaaby", "ab", "b", "xby"},
        {"abc", "x", "y", "abc"},
        {"abc", "", "y", "abc"},                      // an empty searched text would never end
        {"<0> & <0>", "<0>", "<0>!", "<0>! & <0>!"},  // the value holds its placeholder: one pass
        {"<0>", "<0>", "<0>", "<0>"},
        {"aaa", "a", "", ""},
        {"abc", "b", nullptr, "ac"},  // a null replacement counts as empty
    };
    for (const Case& c : cases) {
        String replacement = c.replacement ? String(c.replacement) : String();
        EXPECT_EQ(StringUtil::Replace(c.text, c.search, replacement), c.result)
            << c.text << " / " << c.search;
    }
    // Texts that grow without end under restarting (no placeholder in the replacement) still end,
    // with the one-pass result.
    EXPECT_EQ(StringUtil::Replace("aaba", "aba", "baab"), "abaab");
    EXPECT_THROW(StringUtil::Replace(String(), "a", "b"), tfw::NullReferenceException);
    EXPECT_THROW(StringUtil::Replace("a", String(), "b"), tfw::NullReferenceException);
    // Many restarts over a long text stay exact.
    std::string commas(20001, ',');
    std::string expected = ",";
    for (int i = 0; i < 20000; ++i)
        expected += "0,";
    EXPECT_EQ(StringUtil::Replace(commas.c_str(), ",,", ",0,").ToUtf8(), expected);
}

TEST(StringUtilTest, NumberedArguments) {
    EXPECT_EQ(StringUtil::Replace("<0> of <1>", "5\tapples"), "5 of apples");
    EXPECT_EQ(StringUtil::Replace("no arguments", "5\tapples"), "no arguments");
    EXPECT_EQ(StringUtil::Replace("<0><1>", "\t x "), " x ");  // values are neither trimmed nor dropped
    EXPECT_EQ(StringUtil::Replace("<0>", String()), "<0>");
    // In order: a value holding "<1>" is filled by argument 1.
    EXPECT_EQ(StringUtil::Replace("<0>", "<1>\tB"), "B");
    // A store named "<0>" ends and keeps its name.
    EXPECT_EQ(StringUtil::Replace("Welcome to <0>!", "<0>"), "Welcome to <0>!");
    // Values go through the installed translation first (none here: unchanged).
    EXPECT_EQ(StringUtil::Replace("<0>", "a\\b"), "a\\b");
    LanguageHooks::SetTranslateText([](const String& text, bool tabCheck) {
        return tabCheck ? String("wrong") : String("[") + text + "]";
    });
    EXPECT_EQ(StringUtil::Replace("<0>-<1>", "a\tb"), "[a]-[b]");
    LanguageHooks::Reset();
}

TEST(StringUtilTest, FormatStringPadsToUtf8Width) {
    EXPECT_EQ(StringUtil::FormatString("7", 3), "  7");
    EXPECT_EQ(StringUtil::FormatString(u"あい", 8), u"  あい");
    EXPECT_EQ(StringUtil::FormatString("7", 3, u'0'), "007");
    EXPECT_EQ(StringUtil::FormatString("7", 3, u'-', true), "7--");
    EXPECT_EQ(StringUtil::FormatString("1234", 3), "1234");
    EXPECT_EQ(StringUtil::FormatString("7", -5), "7");
    // A three-byte padding character fills three places, rounding up.
    EXPECT_EQ(StringUtil::FormatString("ab", 6, u'・'), u"・・ab");
    EXPECT_THROW(StringUtil::FormatString(String(), 3), tfw::NullReferenceException);
}

TEST(StringUtilTest, LinesKeepCarriageReturns) {
    auto bytes = Bytes("one\r\n\ntwo\n");
    EXPECT_EQ(Units(StringUtil::LinesOf(bytes, false)),
              (std::vector<std::u16string>{u"one\r", u"", u"two", u""}));
    EXPECT_EQ(Units(StringUtil::LinesOf(bytes, true)), (std::vector<std::u16string>{u"one\r", u"two"}));
    // From a stream: the rest of it, past a buffer's worth, and the stream is not closed.
    std::string big(10000, 'x');
    std::string text = "skip" + big + "\nlast";
    tfw::ByteArrayInputStream in(tfw::ByteArray(std::vector<uint8_t>(text.begin(), text.end())));
    ASSERT_EQ(in.Skip(4), 4);
    auto lines = StringUtil::LoadStringArray(in, false);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].ToUtf8(), big);
    EXPECT_EQ(lines[1], "last");
}

TEST(StringUtilTest, EncodingDetection) {
    struct Case {
        std::string bytes;
        const char* code;
        std::u16string text;
    };
    const Case cases[] = {
        {"", "UTF-8", u""},
        {"plain", "UTF-8", u"plain"},
        {"\xE3\x81\x82\xE3\x81\x84", "UTF-8", u"あい"},
        {"\x82\xA0", "Shift_JIS", u"あ"},
        {"\x82\xA0\x82\xA2", "Shift_JIS", u"あい"},
        {"A\xB1", "Shift_JIS", u"A\uFF71"},
        // Valid UTF-8 that spells U+FFFD stays UTF-8, so it reads back as written.
        {"x\xEF\xBF\xBD", "UTF-8", u"x\uFFFD"},
        {"\xF0\x9F\x98\x80", "UTF-8", u"\U0001F600"},
        {"\xED\x9F\xBF\xF4\x8F\xBF\xBF", "UTF-8", u"\uD7FF\U0010FFFF"},  // the top of two ranges
        // Malformed UTF-8 is read as Shift_JIS: overlong, surrogate, truncated.
        {"\xC0\xAF", "Shift_JIS", u"\uFF80\uFF6F"},
        {"\xED\xA0\x80", "Shift_JIS", std::u16string(3, u'\0')},
    };
    for (const Case& c : cases) {
        auto bytes = Bytes(c.bytes);
        EXPECT_EQ(StringUtil::GetCode(bytes), c.code) << c.bytes;
        EXPECT_EQ(StringUtil::GetString(bytes), String(c.text)) << c.bytes;
    }
    // Not UTF-8 and ending in a Shift_JIS lead byte: the conversion's error reaches the caller.
    auto cut = Bytes("a\x82");
    EXPECT_THROW(StringUtil::GetCode(cut), tfw::IndexOutOfRangeException);
    EXPECT_THROW(StringUtil::GetString(cut), tfw::IndexOutOfRangeException);
}
