#include "host/SystemDialog.h"

#include <gtest/gtest.h>

#include "host/Engine.h"
#include "host/HostLog.h"
#include "host/InputScript.h"

namespace {

// A front end that answers every dialog with one button, or shows none.
class Answering : public host::IFrontEnd {
public:
    // Empty means this front end does not answer, and the question goes on to the next one.
    std::optional<int32_t> answer;
    std::vector<host::DialogRequest> shown;
    std::optional<int32_t> ShowDialog(const host::DialogRequest& request) override {
        // Noted before the answer is given, so a front end that passes still shows that it was
        // asked.
        shown.push_back(request);
        return answer;
    }
};

TEST(SystemDialog, AQueuedAnswerComesFirstThenTheFrontEndsThenTheDefault) {
    std::vector<std::string> lines;
    host::SetLogSink([&](std::string_view l) { lines.emplace_back(l); });
    host::EngineSettings s;
    host::Engine engine(std::move(s));
    auto script = host::InputScript::Parse("1 dialog 4\n");
    Answering silent, window;
    window.answer = 8;
    engine.AddFrontEnd(&script);
    engine.AddFrontEnd(&silent);
    engine.AddFrontEnd(&window);
    host::ApplicationComponent idle;
    engine.Attach(idle);
    // Frame 1 puts the script's 4 in the queue; asked earlier, the first question would go to the
    // front ends.
    ASSERT_TRUE(engine.RunFrame());
    host::DialogRequest question{3, "確認", "ゲームを終了します", {}};
    EXPECT_EQ(engine.ShowDialog(question), 4);  // the script's
    EXPECT_TRUE(window.shown.empty());
    EXPECT_EQ(engine.ShowDialog(question), 8);  // the window's, after the silent one passed
    EXPECT_EQ(silent.shown.size(), 1u);
    // Now neither front end answers, and the default depends on the type: No for type 3, OK for
    // type 2.
    window.answer.reset();
    EXPECT_EQ(engine.ShowDialog(question), host::kDialogNo);
    EXPECT_EQ(engine.ShowDialog({2, "ｴﾗｰ", "broken", {}}), host::kDialogOk);
    host::SetLogSink(nullptr);
    ASSERT_EQ(lines.size(), 4u);
    // Each question logs one line, with the giver of the answer in brackets at its end.
    EXPECT_EQ(lines[0], "host: dialog 3 \"確認\": ゲームを終了します -> 4 (script)");
    EXPECT_EQ(lines[3], "host: dialog 2 \"ｴﾗｰ\": broken -> 1 (nobody)");
}

TEST(SystemDialog, ButtonAnswersFollowTheType) {
    // The second argument is the button's index. Type 3 counts from 4, so its buttons give 4 and
    // 8; in the other types index 0 gives 1 and index 2 gives 4. Index 40 names no button and
    // would not fit 32 bits if shifted, and gives 0.
    EXPECT_EQ(host::DialogButtonAnswer(3, 0), 4);
    EXPECT_EQ(host::DialogButtonAnswer(3, 1), 8);
    EXPECT_EQ(host::DialogButtonAnswer(0, 0), 1);
    EXPECT_EQ(host::DialogButtonAnswer(2, 2), 4);
    EXPECT_EQ(host::DialogButtonAnswer(0, 40), 0);
    // A default button, when it names one of the buttons, is the answer nobody gives.
    host::DialogRequest choice{0, "Language", "", {"a", "b", "c"}, 2};
    EXPECT_EQ(host::DefaultDialogAnswer(choice), 4);
    choice.defaultButton = 3;
    EXPECT_EQ(host::DefaultDialogAnswer(choice), host::kDialogOk);
    EXPECT_EQ(host::DefaultDialogAnswer(host::DialogRequest{3, "", "", {}, 1}), host::kDialogNo);
}

// A front end with its own text panel, answering as told.
class Panelling : public host::IFrontEnd {
public:
    std::optional<host::TextPanelAnswer> answer;
    int32_t shown = 0;
    std::optional<host::TextPanelAnswer> ShowTextPanel(const host::TextPanelRequest&) override {
        ++shown;
        return answer;
    }
};

TEST(SystemDialog, TextPanelsAreAnsweredByTheScriptTheWindowOrTheDefault) {
    std::vector<std::string> lines;
    host::SetLogSink([&](std::string_view l) { lines.emplace_back(l); });
    host::Engine engine(host::EngineSettings{});
    // Three answers are queued in the same frame and used up one per panel, in the order of the
    // lines.
    auto script = host::InputScript::Parse("1 dialog 1 \"花子\"\n1 dialog 8\n1 dialog 4\n");
    Panelling window;
    engine.AddFrontEnd(&script);
    engine.AddFrontEnd(&window);
    host::ApplicationComponent idle;
    engine.Attach(idle);
    ASSERT_TRUE(engine.RunFrame());
    host::TextPanelRequest name{"名前", "太郎", "決定", "戻る", 2, 14};
    EXPECT_EQ(engine.ShowTextPanel(name), (host::TextPanelAnswer{true, "花子"}));
    EXPECT_EQ(engine.ShowTextPanel(name), (host::TextPanelAnswer{false, "太郎"}));  // no text: the field's
    EXPECT_EQ(engine.ShowTextPanel(name), (host::TextPanelAnswer{true, "太郎"}));   // yes counts as OK
    // The window was not asked as long as the queue held an answer.
    EXPECT_EQ(window.shown, 0);
    window.answer = host::TextPanelAnswer{true, "typed"};
    EXPECT_EQ(engine.ShowTextPanel(name), (host::TextPanelAnswer{true, "typed"}));
    EXPECT_EQ(window.shown, 1);

    // Nobody there: OK with the field; the same panel at once again (its text was refused): back.
    window.answer.reset();
    // The first call accepts the field, the second gives back, and the third accepts again.
    // Without the back in between, a caller that keeps asking until the text is valid would never
    // get out.
    EXPECT_EQ(engine.ShowTextPanel(name), (host::TextPanelAnswer{true, "太郎"}));
    EXPECT_EQ(engine.ShowTextPanel(name), (host::TextPanelAnswer{false, "太郎"}));
    EXPECT_EQ(engine.ShowTextPanel(name), (host::TextPanelAnswer{true, "太郎"}));
    // An empty field is not accepted by default: the answer is back, with empty text.
    EXPECT_EQ(engine.ShowTextPanel({"名前", "", "決定", "戻る", 2, 14}), (host::TextPanelAnswer{false, ""}));
    EXPECT_EQ(lines[0], "host: text panel \"名前\" \"太郎\" -> 決定 \"花子\" (script)");

    // A started panel is answered at the start of the next frame, after that frame's input.
    engine.StartTextPanel(name);
    EXPECT_FALSE(engine.TextPanelFinished());
    EXPECT_FALSE(engine.TakeTextPanelAnswer());
    // Set after the panel was started and still used, so the window is asked during RunFrame and
    // not by StartTextPanel.
    window.answer = host::TextPanelAnswer{true, "next"};
    ASSERT_TRUE(engine.RunFrame());
    EXPECT_TRUE(engine.TextPanelFinished());
    EXPECT_EQ(engine.TakeTextPanelAnswer(), (host::TextPanelAnswer{true, "next"}));
    // Taking the answer uses it up; a second take finds nothing.
    EXPECT_FALSE(engine.TakeTextPanelAnswer());
    host::SetLogSink(nullptr);
}

TEST(SystemDialog, AStartedPanelWaitsForTheScriptsAnswerRatherThanStopTheFramesInTheWindow) {
    std::vector<std::string> lines;
    host::SetLogSink([&](std::string_view l) { lines.emplace_back(l); });
    host::Engine engine(host::EngineSettings{});
    // The answer is due in frame 4 while the panel starts after frame 1, so frames 2 and 3 have to
    // pass without one.
    auto script = host::InputScript::Parse("4 dialog 1 \"Hanako\"\n");
    struct Window : Panelling {
        // This is the difference from the test above: the window says it shows panels itself, and
        // the engine still holds the panel back while the script has an answer ahead.
        bool ShowsPanels() const override { return true; }
    } window;
    window.answer = host::TextPanelAnswer{true, "typed"};
    engine.AddFrontEnd(&script);
    engine.AddFrontEnd(&window);
    host::ApplicationComponent idle;
    engine.Attach(idle);
    ASSERT_TRUE(engine.RunFrame());
    engine.StartTextPanel({"Name", "", "OK", "Back", 0, 14});
    for (int frame = 2; frame <= 3; ++frame) {
        ASSERT_TRUE(engine.RunFrame());
        EXPECT_FALSE(engine.TextPanelFinished()) << frame;
    }
    ASSERT_TRUE(engine.RunFrame());  // frame 4: the script's line
    EXPECT_EQ(engine.TakeTextPanelAnswer(), (host::TextPanelAnswer{true, "Hanako"}));
    // The window had an answer ready in all those frames but was never asked.
    EXPECT_EQ(window.shown, 0);
    // With no answer ahead, the window shows the next one.
    engine.StartTextPanel({"Name", "", "OK", "Back", 0, 14});
    // The script has no more lines, so this frame goes to the window at once instead of waiting.
    ASSERT_TRUE(engine.RunFrame());
    EXPECT_EQ(engine.TakeTextPanelAnswer(), (host::TextPanelAnswer{true, "typed"}));
    EXPECT_EQ(window.shown, 1);
    host::SetLogSink(nullptr);
}

}  // namespace
