// The dialog: its buttons from the label text, its drawing (frame, message, the button row with
// its highlight and touch regions, the markers of its trace), the save window's shared drawing,
// and, on the booted game's own form stack, every answer of a three-button dialog by keys and by
// taps, backing out, and how it looks on the screen.

#include <filesystem>

#include "host/PngCodec.h"
#include "screen/TitleForm.h"
#include "support/HeadlessGame.h"
#include "windows/WindowFixture.h"

namespace windowtest {
namespace {

using game::SubForm;
namespace key = host::key;

class DialogTest : public WindowFixture {};

// Converts to UTF-8 so that the labels compare directly with plain string literals.
std::vector<std::string> Labels(const SubForm& w) {
    std::vector<std::string> out;
    for (const String& l : w.selectButtons_)
        out.push_back(l.ToUtf8());
    return out;
}

// A missing label argument and an empty label text must give the same single confirm button, so a
// dialog can't end up without one.
TEST_F(DialogTest, TheButtonsComeFromTheLabelTextAndAnEmptyOneGivesTheConfirmButton) {
    EXPECT_EQ(Labels(*SubForm::MakeDialog(String(u"a"))), (std::vector<std::string>{"了解"}));
    EXPECT_EQ(Labels(*SubForm::MakeDialog(String(u"a"), String())), (std::vector<std::string>{"了解"}));
    // The third argument is the button the cursor starts on: 1 puts it on the second label. Result
    // -1 means no answer yet, which keeps it apart from 0, the answer of the first button.
    auto yesNo = SubForm::MakeDialog(String(u"a"), String(SubForm::BUTTONSTR_HAI_IIE), 1);
    EXPECT_EQ(Labels(*yesNo), (std::vector<std::string>{"はい", "いいえ"}));
    EXPECT_EQ(yesNo->type_, SubForm::TYPE_DIALOG);
    EXPECT_EQ(yesNo->select_, 1);
    EXPECT_EQ(yesNo->result_, -1);
    EXPECT_EQ(yesNo->dialogId_, -1);
    EXPECT_EQ((std::array<int32_t, 2>{yesNo->x_, yesNo->y_}), (std::array<int32_t, 2>{0, 0}));
    EXPECT_EQ(yesNo->text_, String(u"a"));
}

TEST_F(DialogTest, AThreeButtonRowIsCentredOnItsMiddleButtonWithTheCursorsHighlightAndTouchRegions) {
    // The cursor starts on button 1, the middle one, so the highlight checked below has to sit
    // around x 120.
    auto dialog = Push(SubForm::MakeDialog(String(u"どれ?"), String(u"はい\tいいえ\tキャンセル"), 1));
    dialog->Update();
    WindowRecorder g;
    dialog->Draw(g);
    // The message, laid out centred in its box.
    EXPECT_EQ(g.With("box text"),
              (Lines{"box text 'どれ?' @26,115 187x32 c" + N(SubForm::SC_WINDOW_BLACK) + " ls6 a34"}));
    // The labels 72 pixels apart around x 120; the widest (5 characters, 30 pixels) sizes the row.
    EXPECT_EQ(g.With("text '"), (Lines{"text 'メッセージ' @105,79 a17", "text 'はい' @48,167 a2",
                                       "text 'いいえ' @120,167 a2", "text 'キャンセル' @192,167 a2"}));
    // The bar is the widest label plus 12 pixels: 30 + 12 = 42, and centred on the selected button
    // it starts at 120 - 21 = 99.
    EXPECT_EQ(g.With("fill @99,164"), (Lines{"fill @99,164 42x17"}));
    // Each region is centred on its label (-73 + 121 = 48) and its value counts up from 131072 by
    // button index. The regions are 242 wide but only 72 apart, so they overlap; the tap test
    // further down checks that each button still answers for itself.
    EXPECT_EQ(g.With("touch"),
              (Lines{"touch 3 @-73,64 242x217 value 131072", "touch 3 @-1,64 242x217 value 131073",
                     "touch 3 @71,64 242x217 value 131074"}));
    // The trace ends at 207 when the button row is drawn; the save window without its button stops
    // at 206.
    EXPECT_EQ(dialog->err_line, 207);
    // The titled frame (210 x 110) first, centred on x 120.
    ASSERT_GE(g.lines.size(), 3u);
    EXPECT_EQ(g.lines[1], "color 37,40,68");
    EXPECT_EQ(g.lines[2], "rect @14,75 211x112");
}

// Only the message's box drawing throws here, while the plain text calls still reach the recorder.
// Draw is called without a catch, so the exception has to be handled inside it, and the end marker
// in err_method shows that it ran through.
TEST_F(DialogTest, AFailingFrameOrMessageStillLeavesTheButtonsAndTheSaveWindowShowsItsButtonOnlyWhenSaved) {
    struct BrokenBox : WindowRecorder {
        void DrawText(const String&, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) override {
            throw std::runtime_error("the box is gone");
        }
    };
    auto dialog = Push(SubForm::MakeDialog(String(u"a"), String(SubForm::BUTTONSTR_HAI_IIE)));
    dialog->Update();
    BrokenBox broken;
    dialog->Draw(broken);
    EXPECT_EQ(broken.With("text '").size(), 3u) << "the title and both labels";
    EXPECT_EQ(broken.With("touch").size(), 2u);
    EXPECT_EQ(dialog->err_method.ToUtf8(), "_draw()_end");

    // The empty label text again gives one confirm button, which is why state 2 records two texts
    // (title and button) and the other states just the title.
    auto save = Push(std::make_shared<SubForm>(SubForm::TYPE_SAVE));
    save->InitDialog(String(u"ゲームセーブ中"), String());
    save->Update();
    for (int32_t state : {0, 1, 2}) {
        // The state is set by hand, so each stage can be drawn without a save running.
        save->saveState_ = state;
        WindowRecorder g;
        save->Draw(g);
        EXPECT_EQ(g.With("box text").size(), 1u) << state;
        EXPECT_EQ(g.With("text '").size(), state == 2 ? 2u : 1u)
            << state << ": the title, and the button once saved";
        EXPECT_EQ(save->err_line, state == 2 ? 207 : 206) << state;
    }
}

// On the booted game: the dialog over the title answers keys and taps.
class DialogPlayTest : public gametest::HeadlessGameFixture {
protected:
    // Each test starts with the title on top of the form stack, which is what a closed dialog must
    // uncover.
    void SetUp() override {
        gametest::HeadlessGameFixture::SetUp();
        BootToTitle();
    }
    // The caller's shared pointer keeps the dialog alive after it leaves the stack, so its result
    // can still be read then.
    std::shared_ptr<SubForm> Open(int32_t defaultSelect = 0) {
        auto dialog = SubForm::MakeDialog(String(u"どれにしますか"), String(u"はい\tいいえ\tキャンセル"),
                                          defaultSelect);
        Data().Push(dialog);
        Frames(2);
        EXPECT_TRUE(TopIs(dialog.get()));
        return dialog;
    }
    // Runs one frame per event, so a press, a move and a lift are handled in separate frames.
    void Pointer(host::HostEventType type, std::array<float, 2> at) {
        host::HostEvent e;
        e.type = type;
        e.finger = 0;
        e.x = at[0];
        e.y = at[1];
        feeder.Queue(e);
        engine->RunFrame();
    }
    /// The screen pixel of a point of the window.
    static std::array<float, 2> OnScreen(const SubForm& w, int32_t x, int32_t y) {
        // The draw origin is added before scaling because it is in window units, the view's
        // position after it because it is in screen pixels. The ratio is a percentage: at 200,
        // window point 48 with origin 0 lands 96 pixels right of the view's edge.
        const game::GameView& view = *game::GameView::GetInstance();
        const float r = view.GetScaleRatio() / 100.0f;
        const auto o = w.DrawOrigin();
        return {static_cast<float>(view.GetX()) + static_cast<float>(x + o[0]) * r,
                static_cast<float>(view.GetY()) + static_cast<float>(y + o[1]) * r};
    }
    /// Where button i of three sits.
    static std::array<float, 2> Button(const SubForm& w, int32_t i) { return OnScreen(w, 48 + 72 * i, 172); }
};

TEST_F(DialogPlayTest, KeysMoveTheCursorWithWrapAroundSelectAnswersAndTheBackKeyLeavesMinusOne) {
    struct Case {
        const char* what;
        std::vector<int32_t> keys;
        int32_t defaultSelect;
        int32_t result;
    };
    const std::vector<Case> cases{
        {"select at once", {key::Return}, 0, 0},
        {"one to the right", {key::Right, key::Return}, 0, 1},
        {"two to the right", {key::Right, key::Right, key::Return}, 0, 2},
        {"right past the last wraps", {key::Right, key::Right, key::Right, key::Return}, 0, 0},
        {"left on the first wraps to the last", {key::Left, key::Return}, 0, 2},
        {"back out", {'x'}, 1, -1},
        {"back out after moving", {key::Right, 'x'}, 0, -1},
    };
    for (const Case& c : cases) {
        // A fresh dialog for each case, so no cursor position carries over. The cursor starts on 1
        // in the first back-out case, yet the result must be -1, not the button under the cursor.
        auto dialog = Open(c.defaultSelect);
        for (int32_t k : c.keys)
            Key(k);
        EXPECT_TRUE(TopIs(&Title())) << c.what;
        EXPECT_EQ(dialog->result_, c.result) << c.what;
    }
}

TEST_F(DialogPlayTest, ATapOnAButtonAnswersItAndSlidingAcrossOnlyMovesTheCursor) {
    for (int32_t i = 0; i < 3; ++i) {
        auto dialog = Open();
        // The press alone must leave the dialog open; the answer comes with the lift.
        Pointer(host::HostEventType::PointerDown, Button(*dialog, i));
        EXPECT_TRUE(TopIs(dialog.get()));
        Pointer(host::HostEventType::PointerUp, Button(*dialog, i));
        Frames(1);
        EXPECT_TRUE(TopIs(&Title())) << i;
        EXPECT_EQ(dialog->result_, i);
    }
    // The finger enters the buttons one by one: the cursor follows, and the lift answers.
    auto dialog = Open();
    Pointer(host::HostEventType::PointerDown, Button(*dialog, 0));
    Pointer(host::HostEventType::PointerMove, Button(*dialog, 1));
    Pointer(host::HostEventType::PointerMove, Button(*dialog, 2));
    Frames(1);
    EXPECT_TRUE(TopIs(dialog.get()));
    EXPECT_EQ(dialog->select_, 2);
    EXPECT_EQ(dialog->result_, -1);
    Pointer(host::HostEventType::PointerUp, Button(*dialog, 2));
    Frames(1);
    EXPECT_EQ(dialog->result_, 2);
}

TEST_F(DialogPlayTest, OnTheScreenTheDialogShowsItsFrameAndTheCursorsHighlight) {
    // Opening on button 2 puts the highlight on the third label without any key press.
    auto dialog = Open(2);
    Frames(1);
    const host::RenderTarget& fb = engine->Framebuffer();
    if (const char* dir = std::getenv("ARCADE_SHOT_DIR"))
        host::WritePng(std::filesystem::path(dir) / "dialog.png", fb);
    auto at = [&](int32_t x, int32_t y) {
        const auto p = OnScreen(*dialog, x, y);
        return fb.At(static_cast<int32_t>(p[0]), static_cast<int32_t>(p[1]));
    };
    const host::Color32 body{245, 244, 186, 255}, select{255, 153, 0, 255}, box{251, 251, 255, 255};
    // Window point 20,160 lies inside the frame's left edge at 14, below the message area's end at
    // 147 and above the button row at 164.
    EXPECT_EQ(at(20, 160), body) << "the frame's body below the box";
    EXPECT_EQ(at(40, 112), box) << "the message box";
    // The third button is under the cursor; the first is not.
    EXPECT_EQ(at(192 - 20, 165), select);
    EXPECT_NE(at(48 - 20, 165), select);
}

}  // namespace
}  // namespace windowtest
