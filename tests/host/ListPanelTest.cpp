// The host's list panel: the answers a script gives it, how the engine answers a started panel
// (the script, waiting for the script with the panel drawn over the frames, the window, nobody)
// and the panel's own layout, keys and clicks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/Engine.h"
#include "host/HostLog.h"
#include "host/InputScript.h"
#include "host/ListPanelEditor.h"
#include "host/SystemDialog.h"

namespace {

using host::ListPanelAnswer;

// The request used by all the tests here. Item 1 is marked at the start, and two buttons share the
// code -2 so that the tests can tell a choice by code from a choice by button.
host::ListPanelRequest Languages() {
    host::ListPanelRequest r;
    r.title = "Language";
    r.items = {"日本語", "English", "Deutsch@Ann"};
    r.selected = 1;
    r.field = "http://example.invalid/p.csv";
    r.fieldLabel = "Download from";
    // The last value is the text a button answers with. Without one, as for "Download", the answer
    // carries the field's text; an empty string, as for "Help", answers with empty text.
    r.buttons = {{"Download", -1, std::nullopt},
                 {"Template (English)", -2, "en"},
                 {"Template (日本語)", -2, "ja"},
                 {"Help", -3, ""}};
    return r;
}

// Numbers from 0 up choose an item and negative ones a button. A number that fits neither, such as
// 3 with three items or -4, means going back.
TEST(ListPanel, AScriptAnswerChoosesAnItemPressesAButtonOrGoesBack) {
    const host::ListPanelRequest r = Languages();
    struct Case {
        int32_t answer;
        std::optional<std::string> text;
        ListPanelAnswer expected;
    };
    const std::vector<Case> cases = {
        {0, std::nullopt, {0, ""}},
        {2, std::nullopt, {2, ""}},
        {3, std::nullopt, {std::nullopt, ""}},                     // no such item
        {-1, std::nullopt, {-1, "http://example.invalid/p.csv"}},  // the field as it stands
        {-1, "http://other.invalid/q.csv", {-1, "http://other.invalid/q.csv"}},
        {-2, std::nullopt, {-2, "en"}},  // the first button with the code
        {-2, "ja", {-2, "ja"}},
        {-3, std::nullopt, {-3, ""}},
        {-4, std::nullopt, {std::nullopt, ""}},
        {8, std::nullopt, {std::nullopt, ""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(host::ListPanelAnswerOf(r, c.answer, c.text), c.expected) << c.answer;
    // A default-made ListPanelAnswer has no choice and no text, which is how going back is written
    // throughout.
    EXPECT_EQ(host::DefaultListPanelAnswer(r), ListPanelAnswer{});
}

// A front end that shows list panels (as the window does) and answers as told.
class Window : public host::IFrontEnd {
public:
    // Left empty, the window shows the panel but gives no answer.
    std::optional<ListPanelAnswer> answer;
    // Counts the calls, so a test can tell that the window was not asked at all.
    int32_t shown = 0;
    std::optional<ListPanelAnswer> ShowListPanel(const host::ListPanelRequest&) override {
        ++shown;
        return answer;
    }
    bool ShowsPanels() const override { return true; }
};

// Starts three panels in turn on one engine, each answered by a different source. Frame numbers
// matter: frame 1 runs before the first panel starts, frames 2 and 3 wait, and frame 4 brings the
// script's line.
TEST(ListPanel, AStartedPanelWaitsForTheScriptDrawnOverTheFramesThenTheWindowThenNobody) {
    std::vector<std::string> lines;
    // The sink holds a reference to lines, so it has to be taken out again before the test
    // returns.
    host::SetLogSink([&](std::string_view l) { lines.emplace_back(l); });
    host::EngineSettings s;
    s.width = 240;
    s.height = 280;
    host::Engine engine(std::move(s));
    auto script = host::InputScript::Parse("4 dialog -1 \"http://x.invalid/a.csv\"\n");
    Window window;
    window.answer = ListPanelAnswer{2, ""};
    engine.AddFrontEnd(&script);
    engine.AddFrontEnd(&window);
    host::ApplicationComponent idle;
    engine.Attach(idle);
    ASSERT_TRUE(engine.RunFrame());
    const host::ListPanelRequest r = Languages();
    engine.StartListPanel(r);
    // A second editor with the same request and screen size. It is never shown; it only tells
    // where the engine's own panel puts its parts.
    const host::ListPanelEditor layout(r, 240, 280);
    const host::RectInt marked = layout.ItemRect(1);
    for (int frame = 2; frame <= 3; ++frame) {
        ASSERT_TRUE(engine.RunFrame());
        EXPECT_FALSE(engine.ListPanelFinished()) << frame;
        EXPECT_FALSE(engine.TakeListPanelAnswer());
        // The panel lies over the frame: its marked item's colour at the item's corner.
        EXPECT_EQ(engine.Framebuffer().At(marked.x + 1, marked.y + 1), (host::Color32{70, 120, 200, 255}));
    }
    ASSERT_TRUE(engine.RunFrame());  // frame 4: the script's line
    EXPECT_TRUE(engine.ListPanelFinished());
    EXPECT_EQ(engine.TakeListPanelAnswer(), (ListPanelAnswer{-1, "http://x.invalid/a.csv"}));
    // The window was there all along, but it is not asked while the script still has an answer
    // ahead.
    EXPECT_EQ(window.shown, 0);
    // In the frame that brings the answer the panel is no longer drawn over the picture.
    EXPECT_NE(engine.Framebuffer().At(marked.x + 1, marked.y + 1), (host::Color32{70, 120, 200, 255}));

    // No answer ahead: the window shows it; with no window answering, it goes back.
    engine.StartListPanel(r);
    ASSERT_TRUE(engine.RunFrame());
    EXPECT_EQ(engine.TakeListPanelAnswer(), (ListPanelAnswer{2, ""}));
    EXPECT_EQ(window.shown, 1);
    // The window stays attached but now answers nothing, so the next panel falls through to
    // "nobody".
    window.answer.reset();
    engine.StartListPanel(r);
    ASSERT_TRUE(engine.RunFrame());
    EXPECT_EQ(engine.TakeListPanelAnswer(), ListPanelAnswer{});
    host::SetLogSink(nullptr);
    // One line for each panel, in order; the word in brackets names the source of the answer.
    const std::vector<std::string> expected = {
        "host: list panel \"Language\" -> -1 \"http://x.invalid/a.csv\" (script)",
        "host: list panel \"Language\" -> 2 \"\" (user)",
        "host: list panel \"Language\" -> back \"\" (nobody)",
    };
    std::vector<std::string> answers;
    // The engine may log other things, so only lines with an arrow are compared.
    for (const std::string& l : lines)
        if (l.find(" -> ") != std::string::npos) answers.push_back(l);
    EXPECT_EQ(answers, expected);
}

TEST(ListPanel, TheEditorLaysItsPartsOutInsideTheScreenAndAnswersKeysAndClicks) {
    // The second screen is twice the first in both directions, so the layout is checked at more
    // than one size.
    for (const auto& [w, h] : {std::pair{240, 280}, std::pair{480, 560}}) {
        const host::ListPanelEditor panel(Languages(), w, h);
        const host::RectInt box = panel.Box();
        EXPECT_GE(box.y, 0);
        EXPECT_LE(box.y + box.height, h);
        EXPECT_LE(box.x + box.width, w);
        // The first and last of the items and buttons stand for those between them. The field's
        // rectangle is optional and can be dereferenced because this request has a field.
        std::vector<host::RectInt> parts = {panel.ItemRect(0),   panel.ItemRect(2),   *panel.FieldRect(),
                                            panel.ButtonRect(0), panel.ButtonRect(3), panel.BackRect()};
        for (const host::RectInt& p : parts) {
            EXPECT_GE(p.x, box.x);
            EXPECT_GE(p.y, box.y);
            EXPECT_LE(p.x + p.width, box.x + box.width);
            EXPECT_LE(p.y + p.height, box.y + box.height);
        }
        // Two buttons a row, below the field.
        EXPECT_EQ(panel.ButtonRect(0).y, panel.ButtonRect(1).y);
        // Button 2 opens the second row, under buttons 0 and 1.
        EXPECT_GT(panel.ButtonRect(2).y, panel.ButtonRect(1).y);
        EXPECT_GT(panel.ButtonRect(0).y, panel.FieldRect()->y);
    }
    // The middle of a part, as the floats Click takes, so clicks follow the layout and need no
    // fixed coordinates.
    auto centre = [](const host::RectInt& r) {
        return std::pair{static_cast<float>(r.x + r.width / 2), static_cast<float>(r.y + r.height / 2)};
    };
    {
        host::ListPanelEditor panel(Languages(), 240, 280);
        // Starts at the request's selected item, 1. Up goes to 0, Up again wraps to 2, and Down
        // from there wraps to 0.
        EXPECT_EQ(panel.Marked(), 1);
        panel.Press(host::ListPanelEditor::Key::Up);
        panel.Press(host::ListPanelEditor::Key::Up);  // wraps to the last item
        EXPECT_EQ(panel.Marked(), 2);
        panel.Press(host::ListPanelEditor::Key::Down);
        EXPECT_EQ(panel.Marked(), 0);
        panel.Press(host::ListPanelEditor::Key::Accept);
        EXPECT_EQ(panel.Closed(), (ListPanelAnswer{0, ""}));
    }
    {
        host::ListPanelEditor panel(Languages(), 240, 280);
        // Erase takes the last character, so "p.csv" becomes "p.cs" and typing makes it "p.csx".
        // The button has no text of its own and answers with the edited field.
        panel.Press(host::ListPanelEditor::Key::Erase);
        panel.Type("x");
        const auto [x, y] = centre(panel.ButtonRect(0));
        panel.Click(x, y);
        EXPECT_EQ(panel.Closed(), (ListPanelAnswer{-1, "http://example.invalid/p.csx"}));
    }
    {
        host::ListPanelEditor panel(Languages(), 240, 280);
        const auto [x, y] = centre(panel.ButtonRect(2));
        panel.Click(x, y);
        // A click answers with the clicked button's own text, "ja", although button 1 has the same
        // code and comes first.
        EXPECT_EQ(panel.Closed(), (ListPanelAnswer{-2, "ja"}));
    }
    {
        host::ListPanelEditor panel(Languages(), 240, 280);
        const auto [x, y] = centre(panel.ItemRect(2));
        panel.Click(x, y);
        EXPECT_EQ(panel.Closed(), (ListPanelAnswer{2, ""}));
        panel.Press(host::ListPanelEditor::Key::Back);  // closed: nothing changes it
        EXPECT_EQ(panel.Closed(), (ListPanelAnswer{2, ""}));
    }
    // The Back key and a click on the back part must end in the same answer.
    for (bool byKey : {true, false}) {
        host::ListPanelEditor panel(Languages(), 240, 280);
        if (byKey) {
            panel.Press(host::ListPanelEditor::Key::Back);
        } else {
            const auto [x, y] = centre(panel.BackRect());
            panel.Click(x, y);
        }
        EXPECT_EQ(panel.Closed(), ListPanelAnswer{});
    }
    // A panel without a field takes no text.
    host::ListPanelRequest plain = Languages();
    plain.field.reset();
    host::ListPanelEditor panel(plain, 240, 280);
    panel.Type("abc");
    // Typing is ignored rather than kept, so the field reads as empty and has no rectangle to draw
    // or click.
    EXPECT_EQ(panel.Field(), "");
    EXPECT_FALSE(panel.FieldRect());
    panel.Close();
    // Closing without a choice counts as going back.
    EXPECT_EQ(panel.Closed(), ListPanelAnswer{});
}

}  // namespace
