#include "online/JsonText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Exception.h"

namespace onlinetest {
namespace {

using online::JsonText;

TEST(JsonTextTest, ReadsTheValuesAnSdkMessageCarries) {
    const JsonText doc = JsonText::Parse(
        R"( {"a": "x\"y\\z\u00e9\ud83d\ude00", "n": -12.5e3, "t": true, "z": null, "list": [1, {"k": "v"}], "o": {}} )");
    EXPECT_EQ(doc.Member("a")->Text(), "x\"y\\z\xC3\xA9\xF0\x9F\x98\x80");
    EXPECT_EQ(doc.Member("n")->Text(), "-12.5e3");
    EXPECT_EQ(doc.Member("t")->Text(), "true");
    EXPECT_EQ(doc.Member("z")->Type(), JsonText::Kind::Null);
    ASSERT_EQ(doc.Member("list")->Items().size(), 2u);
    EXPECT_EQ(doc.Member("list")->Items()[1].Member("k")->Text(), "v");
    EXPECT_EQ(doc.Member("missing"), nullptr);
    EXPECT_EQ(doc.Member("a")->Member("a"), nullptr) << "a string has no members";
}

TEST(JsonTextTest, RefusesMalformedTexts) {
    const std::string deep =
        std::string(JsonText::kMaxDepth + 2, '[') + std::string(JsonText::kMaxDepth + 2, ']');
    for (const std::string& bad :
         std::vector<std::string>{"", "{", R"({"a" 1})", R"({"a":1,})", "[1 2]", R"("open)", R"("\x")",
                                  R"("\ud800")", "tru", "-", "1.", "{} {}", "{a:1}", "\"tab\there\"", deep,
                                  // leading zeros, and ill-formed UTF-8 in a string: a stray
                                  // lead byte, a lone continuation, an overlong form, a surrogate,
                                  // a sequence cut by the quote
                                  R"({"n":01})", "-00", "[00.5]",
                                  "[\"a\xCB"
                                  "b\"]",
                                  "\"\x80\"", "\"\xC0\xAF\"", "\"\xED\xA0\x80\"", "\"\xE6\x97\""})
        EXPECT_THROW(JsonText::Parse(bad), tfw::FormatException) << bad;
    // A single zero, a zero before a fraction or exponent, and well-formed UTF-8 still read.
    const JsonText ok = JsonText::Parse("[0, -0, 0.5, 0e1, \"\xE6\x97\xA5\xF0\x9F\x98\x80\"]");
    ASSERT_EQ(ok.Items().size(), 5u);
    EXPECT_EQ(ok.Items()[1].Text(), "-0");
    EXPECT_EQ(ok.Items()[4].Text(), "\xE6\x97\xA5\xF0\x9F\x98\x80");
}

}  // namespace
}  // namespace onlinetest
