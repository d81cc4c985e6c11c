// The form stack: push, pop and change, the init and finish step, events and the back key.
// No application object runs here, so every stack change runs on the calling thread.
#include "app/FormManagerBase.h"

#include <gtest/gtest.h>

#include "TestForms.h"
#include "app/Canvas.h"
#include "core/Exception.h"
#include "host/HostLog.h"
#include "services/TovraBase.h"

namespace apptest {
namespace {

using Lines = std::vector<std::string>;
using tfw::FormBase;

class FormManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        tfw::Canvas::ResetForTest();
        host::SetLogSink([this](std::string_view line) {
            if (line.starts_with("toast: ")) toasts.emplace_back(line.substr(7));
        });
    }
    void TearDown() override {
        host::SetLogSink(nullptr);
        tfw::Canvas::ResetForTest();
    }
    std::shared_ptr<TestForm> Form(const std::string& name, bool mainWindow = true) {
        return std::make_shared<TestForm>(log, name, mainWindow);
    }
    // The stack as names-by-identity, bottom first.
    Lines Stack(const std::vector<std::shared_ptr<TestForm>>& known) {
        Lines out;
        for (int32_t i = 0; i < fm.GetFormsNum(); ++i) {
            std::shared_ptr<FormBase> f = fm.GetForm(i);
            for (size_t k = 0; k < known.size(); ++k) {
                if (known[k] == f) out.push_back(std::string(1, static_cast<char>('a' + k)));
            }
        }
        return out;
    }

    CallLog log;
    TestManager fm{log};
    Lines toasts;
};

TEST_F(FormManagerTest, PushMovesAFormAlreadyOnTheStackAndStartsANewOne) {
    auto a = Form("a"), b = Form("b");
    fm.Push(a);
    EXPECT_EQ(a->GetFormManager(), &fm);
    a->SetProcessMode(FormBase::kRunning);
    fm.Push(b);
    EXPECT_EQ(b->GetProcessMode(), FormBase::kNew);
    fm.Push(a);  // moves to the top, keeps running: not initialised again
    EXPECT_EQ(Stack({a, b}), (Lines{"b", "a"}));
    EXPECT_EQ(a->GetProcessMode(), FormBase::kRunning);
    fm.ExecuteInitAndFinish();
    EXPECT_EQ(log.Take(), Lines{"Init b"});
    EXPECT_THROW(fm.GetForm(2), tfw::IndexOutOfRangeException);
}

TEST_F(FormManagerTest, PushAnchorsOnlyAtAUsableForm) {
    struct Case {
        int32_t anchorMode;
        bool before;
        Lines expected;  // a and b on the stack, c pushed relative to a
    };
    const Case cases[] = {
        {FormBase::kRunning, false, {"a", "c", "b"}},   {FormBase::kRunning, true, {"c", "a", "b"}},
        {FormBase::kFinishing, false, {"a", "b", "c"}}, {FormBase::kFinishing, true, {"c", "a", "b"}},
        {FormBase::kNew, false, {"a", "b", "c"}},       {FormBase::kNew, true, {"c", "a", "b"}},
    };
    for (const Case& c : cases) {
        TestManager m(log);
        auto a = Form("a"), b = Form("b"), pushed = Form("c");
        m.Push(a);
        m.Push(b);
        a->SetProcessMode(c.anchorMode);
        m.Push(a.get(), pushed, c.before);
        Lines stack;
        for (int32_t i = 0; i < m.GetFormsNum(); ++i) {
            auto f = m.GetForm(i);
            stack.push_back(f == a ? "a" : f == b ? "b" : "c");
        }
        EXPECT_EQ(stack, c.expected) << "anchor mode " << c.anchorMode << " before " << c.before;
    }
}

TEST_F(FormManagerTest, PopUncoversAFormUpdatedThisFrameAndShowsItsLabels) {
    auto a = Form("a"), b = Form("b");
    fm.Push(a);
    fm.Push(b);
    fm.ExecuteInitAndFinish();
    a->SetSoftLabel("left", "right", nullptr, nullptr);
    b->SetSoftLabel("x", "y", nullptr, nullptr);
    a->SetProcessMode(FormBase::kUpdated);
    b->Pop();
    EXPECT_EQ(b->GetProcessMode(), FormBase::kFinishing);
    EXPECT_EQ(a->GetProcessMode(), FormBase::kRunning);  // updated again in this frame
    tfw::Canvas::GetInstance()->UpdateSoftLabel();
    EXPECT_EQ(tfw::Canvas::GetInstance()->GetSoftLabel(0), "left");
    EXPECT_EQ(fm.GetFormsNum(), 2);  // leaves at the next finish step
    log.Take();
    fm.ExecuteInitAndFinish();
    EXPECT_EQ(log.Take(), Lines{"Finish b"});
    EXPECT_EQ(fm.GetFormsNum(), 1);

    TestManager empty(log);
    EXPECT_TRUE(empty.Pop());  // nothing on the stack: nothing happens
}

TEST_F(FormManagerTest, ChangeCurrentFormFinishesTheOthers) {
    // From the form's own update: it is the current form, so it is initialised again.
    {
        TestManager m(log);
        auto a = Form("a"), b = Form("b");
        m.Push(a);
        m.Push(b);
        m.Execute();
        log.Take();
        m.OnDraw();
        b->onUpdate = [&] { m.ChangeCurrentForm(b, false); };
        m.Execute();
        EXPECT_EQ(log.Take(), (Lines{"Update b", "Finish a", "Init b", "Update b"}));
        EXPECT_EQ(m.GetFormsNum(), 1);
    }
    // A lower form, or the top form outside any form operation: moved to the top, mode kept.
    for (bool lower : {true, false}) {
        TestManager m(log);
        auto a = Form("a"), b = Form("b");
        m.Push(a);
        m.Push(b);
        m.ExecuteInitAndFinish();
        log.Take();
        auto target = lower ? a : b;
        m.ChangeCurrentForm(target, false);
        EXPECT_EQ(m.GetTopForm(), target);
        EXPECT_EQ(target->GetProcessMode(), FormBase::kRunning);
        m.ExecuteInitAndFinish();
        EXPECT_EQ(log.Take(), (Lines{lower ? "Finish b" : "Finish a"})) << "lower " << lower;
        EXPECT_EQ(m.GetFormsNum(), 1);
    }
}

TEST_F(FormManagerTest, ChangeCurrentFormBringsBackTheFormsPlayingState) {
    tfw::TovraBase* base = tfw::TovraBase::GetInstance();
    base->SetGameState(false);
    auto menu = Form("menu"), game = Form("game");
    fm.ChangeCurrentForm(menu, false);  // first made current while not playing
    base->SetGameState(true);
    fm.ChangeCurrentForm(game, false);  // first made current while playing
    fm.ChangeCurrentForm(menu, false);
    EXPECT_FALSE(base->IsGamePlaying());
    fm.ChangeCurrentForm(game, false);
    EXPECT_TRUE(base->IsGamePlaying());
    base->SetGameState(false);
}

TEST_F(FormManagerTest, FalseFromInitOrFinishIsAskedAgainAndWarnedOnce) {
    auto a = Form("a"), b = Form("b");
    a->initAnswer = false;
    fm.Push(a);
    fm.ExecuteInitAndFinish();
    EXPECT_EQ(a->GetProcessMode(), FormBase::kNew);
    fm.ExecuteInitAndFinish();
    EXPECT_EQ(log.Take(), (Lines{"Init a", "Init a"}));
    fm.Push(b);
    b->finishAnswer = false;
    fm.ExecuteInitAndFinish();
    b->Pop();
    fm.ExecuteInitAndFinish();
    EXPECT_EQ(fm.GetFormsNum(), 2);  // b stays until Finish says true
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0], "apptest::TestForm の Init() で false が返されました。");
}

TEST_F(FormManagerTest, FormsPushedDuringTheInitPassAreInitialisedInTheSameStep) {
    auto a = Form("a"), b = Form("b");
    a->onInit = [&] { a->Push(b); };
    fm.Push(a);
    fm.ExecuteInitAndFinish();
    EXPECT_EQ(log.Take(), (Lines{"Init a", "Init b"}));
    EXPECT_EQ(b->GetProcessMode(), FormBase::kRunning);
}

// Steps that found nothing to do are skipped until a form is made new or finishing, however that
// happens: by the stack, or on the form itself.
TEST_F(FormManagerTest, SettledStepsStillSeeFormsMarkedDirectly) {
    auto a = Form("a"), b = Form("b");
    fm.Push(a);
    fm.ExecuteInitAndFinish();
    fm.ExecuteInitAndFinish();
    EXPECT_EQ(log.Take(), (Lines{"Init a"}));
    a->SetProcessMode(FormBase::kNew);
    fm.ExecuteInitAndFinish();
    fm.Push(b);
    fm.ExecuteInitAndFinish();
    fm.ExecuteInitAndFinish();
    b->SetProcessMode(FormBase::kFinishing);
    fm.ExecuteInitAndFinish();
    EXPECT_EQ(log.Take(), (Lines{"Init a", "Init b", "Finish b"}));
    EXPECT_EQ(Stack({a, b}), (Lines{"a"}));
}

TEST_F(FormManagerTest, EventsReachTheLiveFormsAndTheExitEventOnlyOnce) {
    auto a = Form("a"), b = Form("b"), fresh = Form("fresh");
    fm.Push(a);
    fm.Push(b);
    fm.ExecuteInitAndFinish();
    fm.Push(fresh);  // new: passed over
    log.Take();
    fm.ProcessEvent(tfw::AppEvent(tfw::AppEventType::Hidden, {}));
    EXPECT_EQ(log.Take(), (Lines{"Event 0 b", "Event 0 a"}));
    fm.RemoveAllForms();
    fm.ProcessEvent(tfw::AppEvent(tfw::AppEventType::Exit, {}));
    EXPECT_EQ(log.Take(), (Lines{"Event 3 b", "Event 3 a"}));
    EXPECT_EQ(a->GetProcessMode(), FormBase::kFinishing);
}

TEST_F(FormManagerTest, BackKeyOpensTheQuitDialogUnlessAPopUpTakesIt) {
    auto main = Form("main"), popup = Form("popup", false);
    fm.Push(main);
    fm.Execute();
    fm.ProcessBackKey();
    EXPECT_EQ(log.Take(), (Lines{"Init main", "Update main", "Back main"}));
    fm.OnDraw();
    fm.Execute();  // the dialog, declined
    EXPECT_EQ(fm.quitDialogs, 1);
    EXPECT_FALSE(fm.IsTerminationConfirmed());

    fm.Push(popup);
    fm.Execute();
    log.Take();
    fm.ProcessBackKey();
    EXPECT_EQ(log.Take(), Lines{"Back popup"});
    fm.OnDraw();
    fm.Execute();
    EXPECT_EQ(fm.quitDialogs, 1);

    // Confirmed: the exit event, every form finishing, and no more pushes.
    popup->Pop();
    fm.Execute();
    fm.OnDraw();
    fm.ProcessBackKey();
    fm.confirmQuit = true;
    fm.Execute();
    EXPECT_TRUE(fm.IsTerminationConfirmed());
    EXPECT_EQ(main->GetProcessMode(), FormBase::kFinishing);
    fm.Push(Form("late"));
    fm.ExecuteInitAndFinish();
    EXPECT_EQ(fm.GetFormsNum(), 0);
}

}  // namespace
}  // namespace apptest
