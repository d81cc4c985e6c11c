// The window frame on its own: where a window is drawn on views of several sizes, which windows of
// a stack draw themselves, the wait before a window takes its first step, what the dispatchers do
// with types no family handles, the soft keys every set-up shows, the window's text form through
// set-up, step and drawing, and what the drawing frame restores after a window failed.

#include <stdexcept>

#include "core/Clock.h"
#include "core/JSystem.h"
#include "screen/GameWindowMakers.h"
#include "screen/TitleForm.h"
#include "windows/WindowFixture.h"
#include "windows/WindowGraphics.h"

namespace windowtest {
namespace {

using game::FormManager;
using game::SubForm;

std::vector<std::string> Labels(const SubForm& w) {
    std::vector<std::string> out;
    for (const String& l : w.selectButtons_) out.push_back(l.ToUtf8());
    return out;
}

class SubFormFrameTest : public WindowFixture {
protected:
    /// A fresh stack holding windows of these types, bottom first, each set up.
    std::vector<std::shared_ptr<SubForm>> Stack(std::initializer_list<int32_t> types) {
        FormManager::ResetForTest();
        std::vector<std::shared_ptr<SubForm>> forms;
        for (int32_t type : types)
            forms.push_back(Push(std::make_shared<SubForm>(type)));
        return forms;
    }
};

TEST_F(SubFormFrameTest, AWindowIsCentredOnViewsLargerThanItsLayoutExceptTheTypesThatNeverMove) {
    struct Case {
        const char* what;
        int32_t w, h;
        int32_t type;
        bool overGameScreen;
        std::array<int32_t, 2> origin;
    };
    const std::vector<Case> cases{
        {"dialog on the game's view", 240, 280, SubForm::TYPE_DIALOG, false, {0, 20}},
        {"dialog on a tall tablet view", 320, 400, SubForm::TYPE_DIALOG, false, {40, 80}},
        {"dialog on a square view", 240, 240, SubForm::TYPE_DIALOG, false, {0, 0}},
        {"dialog on a narrow view", 200, 280, SubForm::TYPE_DIALOG, false, {-20, 20}},
        {"save-slot menu", 320, 400, SubForm::TYPE_SAVE_MENU, false, {0, 0}},
        {"match menu", 320, 400, SubForm::TYPE_MATCH_MENU, false, {0, 0}},
        {"tournament show", 320, 400, SubForm::TYPE_TM, false, {0, 0}},
        {"main menu over the game screen", 320, 400, SubForm::TYPE_MAIN_MENU, true, {0, 0}},
        {"main menu over the title", 320, 400, SubForm::TYPE_MAIN_MENU, false, {40, 80}},
        {"a dialog over the game screen", 240, 280, SubForm::TYPE_DIALOG, true, {0, 20}},
    };
    for (const Case& c : cases) {
        FormManager::ResetForTest();
        View(c.w, c.h);
        if (c.overGameScreen) FormManager::GetInstance()->Push(app_->frmGame_);
        auto window = Push(std::make_shared<SubForm>(c.type));
        EXPECT_EQ(window->DrawOrigin(), c.origin) << c.what;
    }
    // A window made at a position keeps it, moved by the same amount.
    FormManager::ResetForTest();
    View(240, 280);
    auto beside = Push(std::make_shared<SubForm>(SubForm::TYPE_DIALOG, 10, 5));
    EXPECT_EQ(beside->DrawOrigin(), (std::array<int32_t, 2>{10, 25}));
    // The drawing is done from the origin, which is back at the corner afterwards.
    beside->Update();
    const Lines drawn = Record(*beside);
    ASSERT_GE(drawn.size(), 2u);
    EXPECT_EQ(drawn.front(), "origin 10,25");
    EXPECT_EQ(drawn.back(), "origin 0,0");
}

TEST_F(SubFormFrameTest, OnlyTheTopWindowDrawsExceptMenusUnderMenusAndTheTournamentShow) {
    struct Case {
        const char* what;
        std::vector<int32_t> types;  // bottom first
        std::vector<bool> drawn;
    };
    const std::vector<Case> cases{
        {"a dialog alone", {1}, {true}},
        {"a menu under a dialog", {2, 1}, {false, true}},
        {"a menu under a child menu", {2, 4}, {true, true}},
        {"a dialog under a dialog", {1, 1}, {false, true}},
        {"a dialog under a menu", {1, 2}, {false, true}},
        {"the tournament show under a dialog", {38, 1}, {true, true}},
        {"menus under menus", {2, 6, 7}, {true, true, true}},
    };
    for (const Case& c : cases) {
        FormManager::ResetForTest();
        std::vector<std::shared_ptr<SubForm>> stack;
        for (int32_t type : c.types)
            stack.push_back(Push(std::make_shared<SubForm>(type)));
        for (size_t i = 0; i < stack.size(); ++i)
            EXPECT_EQ(stack[i]->IsVisible(), c.drawn[i]) << c.what << ", window " << i;
    }
    // A menu stays in sight under a form that is not a window (the title's own screens).
    FormManager::ResetForTest();
    auto menu = Push(std::make_shared<SubForm>(SubForm::TYPE_MAIN_MENU));
    auto dialog = Push(std::make_shared<SubForm>(SubForm::TYPE_DIALOG));
    FormManager::GetInstance()->Push(app_->frmTitle_);
    EXPECT_TRUE(menu->IsVisible());
    EXPECT_FALSE(dialog->IsVisible());

    // A window that is not in sight draws nothing, nor before its first step or while it waits.
    FormManager::ResetForTest();
    auto lower = Push(SubForm::MakeDialog(String(u"下")));
    auto upper = Push(SubForm::MakeDialog(String(u"上")));
    auto nothing = Lines{"origin 0,0", "origin 0,0"};
    EXPECT_EQ(Record(*upper), nothing) << "before the first step";
    lower->Update();
    upper->Update();
    EXPECT_EQ(Record(*lower), nothing) << "under another window";
    EXPECT_GT(Record(*upper).size(), nothing.size());
    upper->wait_ = 2;
    EXPECT_EQ(Record(*upper), nothing) << "while waiting";
}

TEST_F(SubFormFrameTest, AWaitingWindowTakesItsFirstStepInItsLastWaitingStepAndDrawsFromThen) {
    auto stack = Stack({SubForm::TYPE_DIALOG});
    SubForm& dialog = *stack[0];
    dialog.wait_ = 3;
    const auto nothing = Lines{"origin 0,0", "origin 0,0"};
    for (int32_t step = 1; step <= 2; ++step) {
        EXPECT_TRUE(dialog.Update());
        EXPECT_EQ(dialog.loopCounter_, 0) << "step " << step;
        EXPECT_EQ(Record(dialog), nothing) << "step " << step;
    }
    EXPECT_TRUE(dialog.Update());
    EXPECT_EQ(dialog.loopCounter_, 1);
    EXPECT_EQ(dialog.frame_, 3);
    EXPECT_GT(Record(dialog).size(), nothing.size());

    // A wait window of N frames closes in its N-th step; one of 0 or 1 in its first.
    for (int32_t frames : {0, 1, 3}) {
        auto wait = Push(SubForm::MakeWait(frames));
        int32_t steps = 0;
        while (wait->GetProcessMode() != tfw::FormBase::kFinishing && steps < 10) {
            wait->Update();
            ++steps;
        }
        EXPECT_EQ(steps, std::max(frames, 1)) << frames << " frames";
        EXPECT_EQ(Record(*wait), nothing);
    }
}

TEST_F(SubFormFrameTest, TypesNoFamilyHandlesStepWithResultOneDrawNothingAndMarkWhereTheStepEnded) {
    struct Case {
        int32_t type;
        const char* mark;  // the step mark the dispatchers leave
    };
    const std::vector<Case> cases{
        {15, "_update()_end"},
        {16, "_update()_end"},
        {24, "_update()_end"},
        {81, "_update()_end"},
        {25, "_update()_end"},
        {500, "_update()_end"},
        {-3, "_update()_end"},
        // Types handled by the first and second step dispatchers leave the start mark.
        {19, "_update()_start"},
    };
    const auto nothing = Lines{"origin 0,0", "origin 0,0"};
    for (const Case& c : cases) {
        auto stack = Stack({c.type});
        SubForm& w = *stack[0];
        EXPECT_TRUE(w.Update()) << c.type;
        EXPECT_EQ(w.err_method.ToUtf8(), c.mark) << c.type;
        EXPECT_EQ(Record(w), nothing) << c.type;
        EXPECT_EQ(w.err_method.ToUtf8(), "_draw()_end") << c.type;
        EXPECT_EQ(w.GetProcessMode(), tfw::FormBase::kNew) << c.type << ": nothing popped it";
    }
}

TEST_F(SubFormFrameTest, EverySetUpShowsTheTypesSoftKeys) {
    const auto& labels = game::AppData::softLabels_();
    auto text = [&](int32_t i) { return labels.at(static_cast<size_t>(i)).ToUtf8(); };
    struct Case {
        int32_t type;
        int32_t left, right;
    };
    const std::vector<Case> cases{
        {0, 0, 0},   {1, 0, 3},   {2, 7, 3},   {7, 13, 3},  {20, 21, 3}, {27, 58, 3},
        {35, 0, 3},  {36, 52, 3}, {38, 0, 17}, {62, 0, 0},  {66, 18, 3}, {71, 54, 3},
        {87, 0, 3},  {92, 55, 3}, {95, 0, 0},  {109, 0, 0}, {110, 0, 3}, {500, 0, 0},
    };  // (a clerk profile not opened while following offers no dismissal)
    for (const Case& c : cases) {
        auto stack = Stack({c.type});
        EXPECT_EQ(stack[0]->GetLeftSoftLabel().ToUtf8(), text(c.left)) << c.type;
        EXPECT_EQ(stack[0]->GetRightSoftLabel().ToUtf8(), text(c.right)) << c.type;
        EXPECT_EQ(stack[0]->err_method.ToUtf8(), "init()") << c.type;
        EXPECT_EQ(stack[0]->frame_, 0) << c.type;
        EXPECT_EQ(stack[0]->jingle_, -1) << c.type;
    }
}

TEST_F(SubFormFrameTest, TheTextFormTellsTheTypeStepAndMarkerAndAFailedDrawingRestoresTheFrame) {
    auto dialog = SubForm::MakeDialog(String(u"質問"), String(SubForm::BUTTONSTR_HAI_IIE));
    EXPECT_EQ(dialog->ToString().ToUtf8(), "SubForm:1,,0");
    FormManager::GetInstance()->Push(dialog);
    dialog->Init();
    EXPECT_EQ(dialog->ToString().ToUtf8(), "SubForm:1,init(),0");
    dialog->Update();
    EXPECT_EQ(dialog->ToString().ToUtf8(), "SubForm:1,_update()_start,0");
    Record(*dialog);
    EXPECT_EQ(dialog->ToString().ToUtf8(), "SubForm:1,_draw()_end,207");

    // The button row fails: the trace shows the drawing step and the row's marker; the origin is
    // back at the corner and the touches of the guarded half second are still taken away.
    game::GameView* view = game::GameView::GetInstance();
    view->SetRegistTouch(true);
    dialog->touchInvalidTime_ = tfw::JSystem::CurrentTimeMillis();
    FailingRecorder failing;
    EXPECT_THROW(dialog->Draw(failing), std::runtime_error);
    EXPECT_EQ(dialog->ToString().ToUtf8(), "SubForm:1,_draw()_start,2062");
    EXPECT_EQ(failing.lines.back(), "origin 0,0");
    EXPECT_EQ(view->GetComponentLength(), 0);

    // A talk failing in its drawing shows type 0, the drawing's start and marker 0.
    game::AppData::talks_ = {String(u"t\t0\t-1\t-1\tこんにちは")};
    auto talk = Push(SubForm::MakeTalkForm(0, String()));
    talk->Update();
    FailingRecorder failingTalk;
    EXPECT_THROW(talk->Draw(failingTalk), std::runtime_error);
    EXPECT_EQ(talk->ToString().ToUtf8(), "SubForm:0,_draw()_start,0");
}

TEST_F(SubFormFrameTest, StartUpMakesEveryGameDialogAWindowAndTheScreensWaitsRealWaits) {
    // (The global state's creation ran the registration, as the program's does.)
    FormManager* fm = FormManager::GetInstance();
    fm->Push(app_->frmTitle_);
    app_->frmTitle_->Push(String(u"お知らせです"));
    auto* notice = dynamic_cast<SubForm*>(fm->GetTopForm().get());
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->type_, SubForm::TYPE_DIALOG);
    EXPECT_EQ(notice->text_, String(u"お知らせです"));
    EXPECT_EQ(Labels(*notice), (std::vector<std::string>{"了解"}));
    // A question is kept by its opener, which reads the answer after the window closed.
    app_->frmTitle_->Push(String(u"どうする?"), String(SubForm::BUTTONSTR_HAI_IIE));
    std::shared_ptr<tfw::FormBase> asked = app_->frmTitle_->dialog_;
    ASSERT_TRUE(asked);
    EXPECT_EQ(fm->GetTopForm(), asked);
    EXPECT_EQ(Labels(dynamic_cast<SubForm&>(*asked)), (std::vector<std::string>{"はい", "いいえ"}));
    fm->Pop(asked.get());
    fm->ExecuteInitAndFinish();
    EXPECT_NE(fm->GetTopForm(), asked);
    EXPECT_EQ(dynamic_cast<SubForm&>(*asked).result_, -1) << "it outlives its pop";

    // The game screen's wait request opens the window class's wait.
    game::GameWindowRequest wait;
    wait.type = SubForm::TYPE_WAIT;
    wait.value1 = 4;
    ASSERT_TRUE(game::GameWindowMakers::Push(wait));
    auto* held = dynamic_cast<SubForm*>(fm->GetTopForm().get());
    ASSERT_NE(held, nullptr);
    EXPECT_EQ((std::array<int32_t, 2>{held->type_, held->wait_}), (std::array<int32_t, 2>{SubForm::TYPE_WAIT, 4}));
}

TEST(WindowGraphicsTest, TheClipsAndFontsAWindowLeftPushedAreTakenBack) {
    paintertest::RecordingGraphics inner;
    game::WindowGraphics g(inner);
    g.PushClip(0, 0, 10, 10);
    g.PushFontSize(9);
    g.PushClip(1, 1, 5, 5);
    g.PopClip();
    g.Unwind();
    EXPECT_EQ(inner.lines,
              (Lines{"clip @0,0 10x10", "font 9", "clip @1,1 5x5", "popclip", "popclip", "popfont"}));
    // Never below what the window found.
    g.PopClip();
    g.PopFont();
    EXPECT_EQ(inner.lines.size(), 6u);
}

TEST_F(SubFormFrameTest, TouchesAreTakenAwayForHalfASecondAfterTheGuardStarts) {
    game::AppData::talks_ = {String(u"t\t0\t-1\t-1\tこんにちは")};
    auto talk = Push(SubForm::MakeTalkForm(0, String()));
    talk->Update();
    game::GameView* view = game::GameView::GetInstance();
    struct Case {
        int64_t ago;  // ms since the guard began; 0: no guard
        bool kept;
    };
    // The project clock stands still, so the half second is exact.
    const int64_t now = 1735689600000;
    tfw::Clock::SetFixedMillis(now);
    ASSERT_EQ(tfw::JSystem::CurrentTimeMillis(), now);
    for (const Case& c :
         {Case{-1, false}, Case{0, false}, Case{499, false}, Case{500, true}, Case{2000, true}}) {
        view->SetRegistTouch(true);
        view->ClearTouchComponent();
        talk->touchInvalidTime_ = now - c.ago;
        Record(*talk);
        EXPECT_EQ(view->GetComponentLength() > 0, c.kept) << c.ago << " ms";
    }
    talk->touchInvalidTime_ = 0;
    view->ClearTouchComponent();
    Record(*talk);
    EXPECT_GT(view->GetComponentLength(), 0) << "no guard";
}

}  // namespace
}  // namespace windowtest
