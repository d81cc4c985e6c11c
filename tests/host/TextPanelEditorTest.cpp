// The window's text panel without the window: typing with a length limit, the input method's
// composition, erasing whole characters, pasting, and the keys and buttons that close it.
#include "host/TextPanelEditor.h"

#include <gtest/gtest.h>

namespace hosttest {
namespace {

using Key = host::TextPanelEditor::Key;

host::TextPanelRequest Name(int32_t maxLength) {
    return host::TextPanelRequest{"名前", "太郎", "決定", "戻る", 2, maxLength};
}

TEST(TextPanelEditor, TypingErasingAndTheLimitCountCharacters) {
    host::TextPanelEditor panel(Name(4), 240, 280);
    panel.Press(Key::Erase);
    EXPECT_EQ(panel.Text(), "太");  // a whole character, not a byte
    panel.Type("花子さん");
    EXPECT_EQ(panel.Text(), "太花子さ");  // cut at four characters
    panel.Type("x");
    EXPECT_EQ(panel.Text(), "太花子さ");
    panel.Press(Key::Erase);
    panel.Press(Key::Paste, "ab");
    EXPECT_EQ(panel.Text(), "太花子a");
    EXPECT_EQ(host::CountCharacters("a日b"), 3u);

    host::TextPanelEditor open(Name(0), 240, 280);  // no limit
    open.Type("abcdefghijklmnopqrstuvwxyz");
    EXPECT_EQ(host::CountCharacters(open.Text()), 28u);
}

TEST(TextPanelEditor, TheInputMethodOwnsTheKeysWhileItComposes) {
    host::TextPanelEditor panel(Name(0), 240, 280);
    panel.Compose("はな");
    panel.Press(Key::Accept);  // confirms the composition in the input method, not the panel
    panel.Press(Key::Erase);
    EXPECT_FALSE(panel.Closed());
    EXPECT_EQ(panel.Text(), "太郎");
    EXPECT_NE(panel.Title().find("太郎[はな]_"), std::string::npos);
    panel.Type("花");
    EXPECT_EQ(panel.Composition(), "");
    panel.Press(Key::Accept);
    EXPECT_EQ(panel.Answer(), (host::TextPanelAnswer{true, "太郎花"}));
    panel.Press(Key::Back);  // closed: nothing changes any more
    EXPECT_EQ(panel.Closed(), true);
}

TEST(TextPanelEditor, ButtonsAndTheWindowCloseIt) {
    host::TextPanelEditor back(Name(0), 240, 280);
    host::RectInt b = back.BackButton();
    back.Click(static_cast<float>(b.x + 1), static_cast<float>(b.y + 1));
    EXPECT_EQ(back.Answer(), (host::TextPanelAnswer{false, "太郎"}));

    host::TextPanelEditor ok(Name(0), 240, 280);
    ok.Click(0, 0);  // outside both buttons
    EXPECT_FALSE(ok.Closed());
    host::RectInt o = ok.OkButton();
    ok.Click(static_cast<float>(o.x + o.width - 1), static_cast<float>(o.y));
    EXPECT_EQ(ok.Closed(), true);
    EXPECT_LE(o.x + o.width, b.x);  // side by side inside the box

    host::TextPanelEditor closing(Name(0), 240, 280);
    closing.Close();
    EXPECT_EQ(closing.Closed(), false);
}

}  // namespace
}  // namespace hosttest
