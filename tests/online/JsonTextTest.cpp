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
                                  R"("\ud800")", "tru", "-", "1.", "{} {}", "{a:1}", "\"tab\there\"", deep})
        EXPECT_THROW(JsonText::Parse(bad), tfw::FormatException) << bad;
}

}  // namespace
}  // namespace onlinetest
