// The device's several-strings answer and the editor dialog program's output.
#include "services/NativeStringUtil.h"

#include <gtest/gtest.h>

#include "services/NativeDialog.h"

using tfw::String;
using tfw::native::util::Dialog;
using tfw::native::util::StringUtil;
using Items = std::optional<std::vector<String>>;

TEST(NativeStringUtilTest, AnswersReadAsTheDeviceWritesThem) {
    const std::pair<String, Items> cases[] = {
        {u"\"1\",\"abc\"", std::vector<String>{"1", "abc"}},
        {u",\"x\"", std::vector<String>{String(), "x"}},  // the back button, text x
        {u"\"x\",", std::vector<String>{"x", String()}},
        {u"", std::vector<String>{String()}},
        {String(), std::nullopt},
        {u"\"a\\,b\"", std::vector<String>{"a,b"}},  // an escaped comma does not split
        {u"\"a\\\\b\"", std::vector<String>{"a\\b"}},
        {u"\"x\"", std::vector<String>{"x"}},
        {u"\"", std::vector<String>{""}},         // one character: empty, not absent
        {u"\"a&b\"", std::vector<String>{"ab"}},  // an unescaped & drops itself
        {u"\"a@@b\"", std::vector<String>{"a@b"}},
    };
    for (const auto& [answer, expected] : cases)
        EXPECT_EQ(StringUtil::GetStrArray(answer), expected) << answer;

    // Split keeps escapes and enclosing characters; a trailing backslash does not run past.
    EXPECT_EQ(StringUtil::Split(u"a\\,b,c\\", u','), (std::vector<String>{"a\\,b", "c\\"}));
    // What the bridge writes reads back item for item.
    const std::vector<String> items{"a,b&c@d\\e", String(), "", "plain"};
    EXPECT_EQ(StringUtil::GetStrArray(StringUtil::Join(items)), items);
}

TEST(NativeStringUtilTest, TheEditorProgramsOutputSplitsAtBlanks) {
    EXPECT_EQ(Dialog::ParseOutput(String(u"\0", 1)), std::nullopt);
    EXPECT_EQ(Dialog::ParseOutput(u"\"2\" \"%E3%81%82\""), (Items{{"2", u"\u3042"}}));
    EXPECT_EQ(Dialog::ParseOutput(String(u"\"\0\" \"a+b\" \"%zz\"", 15)), (Items{{String(), "a+b", "%zz"}}));
    // No dialog program answers on this platform.
    EXPECT_EQ(Dialog::ShowEditorDialog({"dialog", "0", "t", "m"}), std::nullopt);
}
