// The name panel on the headless host: what it accepts and returns, what it refuses and how it
// says so, the text shown outside Japanese display, and the soft labels while it is open.
#include "app/MainPanel.h"

#include <gtest/gtest.h>

#include "app/FrameFixture.h"

using tfw::String;
using tfw::panel::MainPanel;

namespace {

class MainPanelTest : public apptest::FrameFixture {
protected:
    void StartIn(int32_t language) {
        Start(240, 280, {}, language);
        Run(2);
    }
    // The messages of the dialogs shown since the last call.
    std::vector<std::string> Messages() {
        std::vector<std::string> out;
        for (const std::string& l : log) {
            size_t at = l.find("host: dialog 1 ");
            if (at == std::string::npos) continue;
            size_t colon = l.find(": ", at + 15);
            size_t arrow = l.rfind(" -> ");
            out.push_back(l.substr(colon + 2, arrow - colon - 2));
        }
        log.clear();
        return out;
    }
};

const String kEnd = String::FromChar(MainPanel::kEndMark);


TEST(MainPanelConform, ATextFromOutsideThePanelKeepsItsLimitsAndFilter) {
    struct Case {
        const char16_t* text;
        int32_t max;
        const char16_t* expected;
    };
    const Case cases[] = {
        {u"すこやか店", 14, u"すこやか店"},
        {u"とてもながいおみせのなまえです", 14, u"とてもながいお"},  // 15 full-width: 7 kept
        {u"Arcade Corner Deluxe", 14, u"Arcade Corner"},       // cut, then trimmed
        {u"a/b|c<d>e", 14, u"abcde"},
        {u"x';y", 14, u"xy"},
        {u"  name\b", 14, u"name\b"},  // the edited text keeps its end mark
        {u"\bname", 14, u"name"},
        {u"line\nbreak", 14, u"line break"},
        {u"///", 14, u""},
        {u"ab店", 3, u"ab"},  // a full-width character does not fit in the last unit
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tfw::panel::MainPanel::Conform(tfw::String(c.text), c.max), tfw::String(c.expected))
            << tfw::String(c.text).ToUtf8();
    }
    EXPECT_EQ(tfw::panel::MainPanel::Conform(tfw::String(), 14), tfw::String(u""));
}

}  // namespace

TEST_F(MainPanelTest, TheWaitingPanelAcceptsRefusesAndExplains) {
    StartIn(0);  // Japanese display: lengths count half-width units
    struct Case {
        const char* name;
        int32_t limit, mode;
        String defaultText;
        std::vector<std::optional<std::string>> typed;  // each is answered OK, refusals with a message
        String result;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {"seven full-width", 14, 2, "店長", {"あいうえおかき"}, String("あいうえおかき") + kEnd, {}},
        {"fourteen letters", 14, 2, "店長", {"abcdefghijklmn"}, String("abcdefghijklmn") + kEnd, {}},
        {"eight full-width",
         14,
         2,
         "店長",
         {"あいうえおかきく", "あいう"},
         String("あいう") + kEnd,
         {"全角7文字以内にして下さい"}},
        {"spaces only",
         14,
         2,
         "店長",
         {"   ", "\b\b", "x"},
         String("x") + kEnd,
         {"名前を入力して下さい", "名前を入力して下さい"}},
        {"forbidden",
         14,
         2,
         "店長",
         {"a/b", "ab"},
         String("ab") + kEnd,
         {"システムの都合上 / | < > は使えません"}},
        {"sequence over length",
         4,
         2,
         "店長",
         {"あいうえ';", "ok"},
         String("ok") + kEnd,
         {"システムの都合上 '; は使えません"}},
        {"unchanged default", 14, 2, String("太郎") + kEnd, {std::nullopt}, String("太郎") + kEnd, {}},
        {"line feeds", 14, 2, "店長", {"a\nb"}, String("a b") + kEnd, {}},
        {"other mode", 14, 1, "店長", {" abc "}, String("abc"), {}},
        {"other mode too long", 3, 1, "店長", {"abcd", "abc"}, String("abc"), {"3文字以内にして下さい"}},
    };
    for (const Case& c : cases) {
        std::vector<host::HostEvent> answers;
        for (size_t i = 0; i < c.typed.size(); ++i) {
            answers.push_back(apptest::Answer(1, c.typed[i]));
            if (i + 1 < c.typed.size()) answers.push_back(apptest::Answer(1));  // the message's OK
        }
        Frame(std::move(answers));
        log.clear();
        MainPanel panel("名前", c.defaultText, c.limit, c.mode, String());
        EXPECT_EQ(panel.Show(TheCanvas()), c.result) << c.name;
        EXPECT_EQ(Messages(), c.messages) << c.name;
        EXPECT_EQ(engine->Input().PendingDialogAnswers(), 0u) << c.name;
    }

    // The back button gives no result; the item name shows in the empty-text message.
    Frame({apptest::Answer(1, ""), apptest::Answer(1), apptest::Answer(8)});
    log.clear();
    MainPanel named("お店の名前", "店", 14, 2, "お店の名前");
    EXPECT_TRUE(named.Show(TheCanvas()).IsNull());
    EXPECT_EQ(Messages(), std::vector<std::string>{"お店の名前を入力して下さい"});
}

TEST_F(MainPanelTest, HeadlessWithNobodyToAnswerTheDefaultNameIsTaken) {
    StartIn(0);
    MainPanel panel("名前", "太郎", 14, 2, String());
    EXPECT_EQ(panel.Show(TheCanvas()), String("太郎"));
    // A default the panel refuses is refused once, and then the panel goes back.
    MainPanel tooLong("名前", "あいうえおかきくけ", 14, 2, String());
    EXPECT_TRUE(tooLong.Show(TheCanvas()).IsNull());
}

TEST_F(MainPanelTest, TheHandlerPanelEmptiesTheSoftLabelsAndHandsOverTheTypedName) {
    StartIn(0);
    tfw::Canvas* canvas = TheCanvas();
    canvas->SetSoftLabel("決定", "戻る", String(), String());
    canvas->UpdateSoftLabel();
    std::vector<String> results;
    MainPanel panel("店長の名前(全角６文字)", "", 12, 2, String());
    panel.Show(canvas, [&results](const String& r) { results.push_back(r); });
    EXPECT_EQ(canvas->GetSoftLabelL(), String(""));
    EXPECT_EQ(canvas->GetSoftLabelR(), String(""));
    // A refused name is explained and the panel opens again; the next one is taken.
    Frame({apptest::Answer(1, "a|b"), apptest::Answer(1)});
    EXPECT_TRUE(results.empty());
    EXPECT_FALSE(panel.IsEnd());
    Frame({apptest::Answer(1, "花子")});
    EXPECT_EQ(results, std::vector<String>{String("花子") + kEnd});
    EXPECT_EQ(canvas->GetSoftLabelL(), String("決定"));
    EXPECT_EQ(canvas->GetSoftLabelR(), String("戻る"));
}

TEST_F(MainPanelTest, OutsideJapaneseDisplayTheDefaultIsCutToTheWidthLimit) {
    StartIn(1);
    MainPanel panel("Name", "abcdefghijklmnop", 4, 2, String());
    String shown = panel.GetDefaultText();
    ASSERT_LT(shown.Size(), 16);
    EXPECT_LE(MainPanel::GetStringWidth(shown), panel.GetMaxWidth());
    EXPECT_GT(MainPanel::GetStringWidth(String(u"abcdefghijklmnop").Substring(0, shown.Size() + 1)),
              panel.GetMaxWidth());
    EXPECT_EQ(panel.GetMaxWidth(), MainPanel::GetStringWidth("wwww"));
    // Too wide is measured, not counted.
    Frame({apptest::Answer(1, "wwwww"), apptest::Answer(1), apptest::Answer(1, "www")});
    log.clear();
    EXPECT_EQ(panel.Show(TheCanvas()), String("www") + kEnd);
    ASSERT_EQ(Messages().size(), 1u);
}
