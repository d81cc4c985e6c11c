// Native dialogs and the text-input panel on the headless host: answers from the input queue reach
// the caller, a dialog's link opens when it is accepted, and the blocking and polled panels report
// the button and the text; the device bridge's panel operations on and off the device.
#include <gtest/gtest.h>

#include "app/FrameFixture.h"
#include "core/Exception.h"
#include "core/JavaPlugin.h"
#include "services/Dialog.h"
#include "services/FepPanel.h"
#include "services/TovraPlugin.h"

using tfw::String;
using tfw::TovraPlugin;
using tfw::panel::Button;
using tfw::panel::FepPanel;
using tfw::panel::Label;
using tfw::panel::TextBox;

namespace {

// A panel that notes the button the device reported.
class NotePanel : public FepPanel {
public:
    NotePanel() : label("Name"), box("Taro", 20, 1, 0), ok("OK"), back("Back") {
        Add(&label);
        Add(&box);
        Add(&ok);
        Add(&back);
    }
    Label label;
    TextBox box;
    Button ok, back;
    std::vector<std::string> pressed;
    Button* First() const { return btn1_; }
    Button* Second() const { return btn2_; }

protected:
    void ComponentAction(tfw::panel::Component* c, int32_t type, int32_t param) override {
        pressed.push_back(std::string(c == &ok ? "ok " : "back ") + std::to_string(type) + " " +
                          std::to_string(param));
    }
};

class DialogPanelTest : public apptest::FrameFixture {
protected:
    void SetUp() override {
        FrameFixture::SetUp();
        Start();
        Run(2);
    }
    void TearDown() override {
        tfw::JavaPlugin::SetDeviceSideAvailable(true);
        FrameFixture::TearDown();
    }
    // Queues the answers for the dialogs and panels that come next.
    void Queue(std::vector<host::HostEvent> answers) { Frame(std::move(answers)); }
};

}  // namespace

TEST_F(DialogPanelTest, ADialogAnswersAndOpensItsLinkWhenAccepted) {
    tfw::ui::Dialog dialog(3, "Question");
    dialog.SetText("Line one<br>line two\thttps://a.example/page");
    EXPECT_EQ(dialog.Message(), String("Line one\nline two"));
    EXPECT_EQ(dialog.Url(), String("https://a.example/page"));
    dialog.SetButtons({"Sure", "Never"});

    Queue({apptest::Answer(8), apptest::Answer(4)});
    EXPECT_EQ(dialog.Show(), 8);
    EXPECT_TRUE(engine->OpenedURLs().empty());
    EXPECT_EQ(dialog.Show(), 4);
    ASSERT_EQ(engine->OpenedURLs().size(), 1u);
    EXPECT_EQ(engine->OpenedURLs()[0].rfind("https://a.example/page?_lh=", 0), 0u);
    EXPECT_TRUE(Logged("host: dialog 3 \"Question\": Line one\nline two -> 4 (script)"));

    dialog.SetText("No link");
    EXPECT_TRUE(dialog.Url().IsNull());
    // Nobody answers a question headless: no.
    EXPECT_EQ(dialog.Show(), 8);
}

TEST(FepPanelPartsTest, ComponentsGiveFixedAnswersAndTheirTexts) {
    EXPECT_EQ(FepPanel::GetStringLength(u"ab\uFF71\u6F22"), 5);  // two letters, a half-width kana, a kanji
    const std::pair<char16_t, bool> simple[] = {{u' ', true},       {u'~', true},      {u'\u007F', false},
                                                {u'\uFF61', true},  {u'\uFF9F', true}, {u'\uFF60', false},
                                                {u'\u3042', false}, {u'\u001F', false}};
    for (const auto& [c, expected] : simple)
        EXPECT_EQ(FepPanel::IsSimpleChara(c), expected) << static_cast<int>(c);

    TextBox box(u"a\bb\b", 20, 3, 0);
    EXPECT_EQ(box.GetText(), String("ab"));  // the end mark never shows
    EXPECT_EQ(box.GetInputMode(), 2);        // whatever the constructor was told
    box.SetInputMode(1);
    EXPECT_EQ(box.GetInputMode(), 1);
    EXPECT_EQ(box.GetWidth(), 240);
    EXPECT_EQ(Button("x").GetWidth(), 60);
}

TEST_F(DialogPanelTest, ThePanelKeepsTheFirstAndLastButtonAndNeedsAllItsParts) {
    NotePanel panel;
    Button third("Third");
    panel.Add(&third);
    panel.Add(nullptr);
    EXPECT_EQ(panel.First(), &panel.ok);
    EXPECT_EQ(panel.Second(), &third);

    struct Bare : FepPanel {
        void ComponentAction(tfw::panel::Component*, int32_t, int32_t) override {}
    } bare;
    EXPECT_THROW(bare.Show(), tfw::InvalidOperationException);
    EXPECT_THROW(bare.Start(), tfw::InvalidOperationException);
    EXPECT_EQ(FepPanel::Current(), nullptr);
}

TEST_F(DialogPanelTest, TheBlockingPanelReportsTheButtonAndTheText) {
    NotePanel panel;
    Queue({apptest::Answer(1, "Hanako"), apptest::Answer(8, "ignored?"), apptest::Answer(1)});
    panel.Show();
    EXPECT_EQ(panel.box.GetText(), String("Hanako"));
    panel.Show();
    EXPECT_EQ(panel.box.GetText(), String("ignored?"));  // the text comes back with either button
    panel.Show();
    EXPECT_EQ(panel.box.GetText(), String("ignored?"));  // no text given: the field as it was
    EXPECT_EQ(panel.pressed, (std::vector<std::string>{"ok 1 0", "back 1 0", "ok 1 0"}));
    EXPECT_TRUE(Logged("host: text panel \"Name\" \"Taro\" -> OK \"Hanako\" (script)"));
}

TEST_F(DialogPanelTest, ThePolledPanelIsAnsweredInTheNextFrame) {
    NotePanel panel;
    panel.Start();
    EXPECT_EQ(FepPanel::Current(), &panel);
    EXPECT_FALSE(TovraPlugin::IsFepPanelFinish());
    EXPECT_FALSE(panel.Update());
    int32_t updates = app->form->updates;
    // The form manager polls it; the next frame's answer finishes it.
    Frame({apptest::Answer(1, "Jiro")});
    EXPECT_EQ(FepPanel::Current(), nullptr);
    EXPECT_EQ(panel.pressed, std::vector<std::string>{"ok 1 0"});
    EXPECT_EQ(panel.box.GetText(), String("Jiro"));
    EXPECT_GT(app->form->updates, updates);  // the top form runs again once it closed

    // A panel going away stops being polled.
    {
        NotePanel gone;
        gone.Start();
    }
    EXPECT_EQ(FepPanel::Current(), nullptr);
    Run(1);
}

TEST_F(DialogPanelTest, InTheEditorThePolledPanelSkipsItsFirstPoll) {
    tfw::Config::ENGINE_EDITOR = true;
    Queue({apptest::Answer(1, "Saburo")});
    NotePanel panel;
    panel.Start();
    EXPECT_FALSE(panel.Update());
    // Off the device the panel is done at once, and the host asks with the stored panel.
    EXPECT_TRUE(panel.Update());
    EXPECT_EQ(panel.box.GetText(), String("Saburo"));
    EXPECT_EQ(FepPanel::Current(), nullptr);
}

TEST_F(DialogPanelTest, TheBridgesTextOperationsOnAndOffTheDevice) {
    Queue({apptest::Answer(1, "typed"), apptest::Answer(8), apptest::Answer(1, "two")});
    EXPECT_EQ(TovraPlugin::ImeOnBlock("start", 0, 2), String("typed"));
    EXPECT_TRUE(TovraPlugin::ImeOnBlock("start", 0, 2).IsNull());
    EXPECT_EQ(TovraPlugin::ShowFepPanel("T", "one", 2, "OK", "Back", 14),
              (std::vector<String>{"two", "two"}));

    // Nobody answers: OK with the text as it is; an empty text goes back.
    EXPECT_EQ(TovraPlugin::ShowFepPanel("T", "kept", 2, "OK", "Back", 14),
              (std::vector<String>{"kept", "kept"}));
    EXPECT_EQ(TovraPlugin::ShowFepPanel("T", "", 2, "OK", "Back", 14), (std::vector<String>{String(), ""}));

    // The language panel: the host's list panel, answered at the start of the next frame. Nobody
    // there backs out (no code); the input chooses an entry or presses a button.
    const std::vector<String> titles{"日本語", "English", "Français"};
    TovraPlugin::StartLanguagePanel(titles, 1, String(), 0);
    EXPECT_FALSE(TovraPlugin::IsLanguagePanelFinish());
    EXPECT_TRUE(TovraPlugin::GetLanguagePanelResult().empty());
    Run(1);
    EXPECT_TRUE(TovraPlugin::IsLanguagePanelFinish());
    EXPECT_EQ(TovraPlugin::GetLanguagePanelResult(), (std::vector<String>{String(), String()}));
    struct Case {
        host::HostEvent answer;
        std::vector<String> result;
    };
    const std::vector<Case> cases = {
        {apptest::Answer(2), {"2", String()}},
        {apptest::Answer(-1), {"-1", "http://x.invalid/p.csv"}},  // the field: the stored location
        {apptest::Answer(-1, "http://y.invalid/q.csv"), {"-1", "http://y.invalid/q.csv"}},
        {apptest::Answer(-2), {"-2", "en"}},
        {apptest::Answer(-2, "ja"), {"-2", "ja"}},
        {apptest::Answer(-3), {"-3", ""}},
        {apptest::Answer(7), {String(), String()}},
    };
    for (const Case& c : cases) {
        TovraPlugin::StartLanguagePanel(titles, 0, "http://x.invalid/p.csv", 1);
        Queue({c.answer});
        EXPECT_TRUE(TovraPlugin::IsLanguagePanelFinish());
        EXPECT_EQ(TovraPlugin::GetLanguagePanelResult(), c.result) << c.answer.button;
    }

    // iOS outside the editor answers without a panel.
    tfw::JavaPlugin::SetDeviceSideAvailable(false);
    tfw::Config::APPLI_TYPE = 3;
    EXPECT_EQ(TovraPlugin::ImeOnBlock("same", 0, 2), String("same"));
    EXPECT_EQ(TovraPlugin::ShowFepPanel("T", "same", 2, "OK", "Back", 14),
              (std::vector<String>{"same", "same"}));
    EXPECT_TRUE(TovraPlugin::IsFepPanelFinish());
    // Elsewhere off the device the host still answers.
    tfw::Config::APPLI_TYPE = 2;
    Queue({apptest::Answer(1, "host")});
    EXPECT_EQ(TovraPlugin::ShowFepPanel("T", "x", 2, "OK", "Back", 14)[1], String("host"));
}
