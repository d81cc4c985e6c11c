// End-to-end runs of the framework demonstration program on the headless host: the form changes,
// the loading screen, pause and resume, the quit dialog, the delayed quit and the error path.
#include "FrameworkDemo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>

#include "app/Canvas.h"
#include "core/DisplayMetrics.h"
#include "core/Storage.h"
#include "host/Engine.h"
#include "host/HostLog.h"
#include "host/KeyCode.h"
#include "services/Browser.h"
#include "services/TovraPlugin.h"

namespace {

using Lines = std::vector<std::string>;

// Input handed to the engine frame by frame, as the test asks for it.
class Feed : public host::IFrontEnd {
public:
    void PollEvents(int64_t, std::vector<host::HostEvent>& out) override {
        if (frames_.empty()) return;
        for (auto& e : frames_.front())
            out.push_back(std::move(e));
        frames_.pop_front();
    }
    /// A key pressed in the next frame and released in the one after.
    void Press(int32_t key) {
        frames_.push_back({host::HostEvent{.type = host::HostEventType::KeyDown, .key = key}});
        frames_.push_back({host::HostEvent{.type = host::HostEventType::KeyUp, .key = key}});
    }
    /// The next dialog's answer, with a key that opens it.
    void AnswerAndPress(int32_t answer, int32_t key) {
        frames_.push_back({host::HostEvent{.type = host::HostEventType::DialogAnswer, .button = answer},
                           host::HostEvent{.type = host::HostEventType::KeyDown, .key = key}});
        frames_.push_back({host::HostEvent{.type = host::HostEventType::KeyUp, .key = key}});
    }
    /// A name typed into the next text panel, with the key that opens it.
    void TypeAndPress(const std::string& text, int32_t key) {
        host::HostEvent answer{.type = host::HostEventType::DialogAnswer, .button = 1};
        answer.answerText = text;
        frames_.push_back({answer, host::HostEvent{.type = host::HostEventType::KeyDown, .key = key}});
        frames_.push_back({host::HostEvent{.type = host::HostEventType::KeyUp, .key = key}});
    }
    void Pause(bool on) {
        frames_.push_back({host::HostEvent{.type = host::HostEventType::Pause, .flag = on}});
    }

private:
    std::deque<std::vector<host::HostEvent>> frames_;
};

class FrameworkDemoTest : public ::testing::Test {
protected:
    void SetUp() override {
        host::SetLogSink([this](std::string_view line) { log.emplace_back(line); });
        host::EngineSettings s;
        s.width = 240;
        s.height = 280;
        engine = std::make_unique<host::Engine>(std::move(s));
        engine->AddFrontEnd(&feed);
        engine->Attach(app);
    }
    void TearDown() override {
        engine->Shutdown();
        engine.reset();
        host::SetLogSink(nullptr);
        tfw::Config::ResetDefaults();
        tfw::TovraPlugin::ResetForTest();
        tfw::Canvas::ResetForTest();
        tfw::DisplayMetrics::Reset();
        tfw::Storage::SetDataPath(tfw::String());
    }
    bool Noted(const std::string& event) {
        Lines e = app.Events();
        return std::find(e.begin(), e.end(), event) != e.end();
    }
    // Runs frames until `event` has been noted; false when the engine stopped first.
    bool RunUntilNoted(const std::string& event) {
        for (int i = 0; i < 20000 && !Noted(event); ++i) {
            if (!engine->RunFrame()) return Noted(event);
        }
        return Noted(event);
    }
    int32_t TopId() {
        auto top = app.Forms().GetTopForm();
        return top ? top->GetId() : -1;
    }
    // A log line holding every part (dialog texts are translated into the display language).
    bool Logged(std::initializer_list<std::string> parts) {
        return std::any_of(log.begin(), log.end(), [&](const std::string& l) {
            return std::all_of(parts.begin(), parts.end(),
                               [&](const std::string& p) { return l.find(p) != std::string::npos; });
        });
    }

    Lines log;
    Feed feed;
    demo::FrameworkDemo app;
    std::unique_ptr<host::Engine> engine;
};

TEST_F(FrameworkDemoTest, FormChangesPauseAndTheQuitDialog) {
    ASSERT_TRUE(RunUntilNoted("Init title ui"));
    EXPECT_EQ(TopId(), demo::FrameworkDemo::kTitleForm);

    feed.Press(host::key::Return);  // push
    ASSERT_TRUE(RunUntilNoted("Init play ui"));
    EXPECT_EQ(app.Forms().GetFormsNum(), 2);
    EXPECT_EQ(TopId(), demo::FrameworkDemo::kPlayForm);

    feed.Press('x');  // pop
    ASSERT_TRUE(RunUntilNoted("Finish play ui"));
    EXPECT_EQ(app.Forms().GetFormsNum(), 1);

    feed.Press(host::key::Right);  // replace
    ASSERT_TRUE(RunUntilNoted("Finish title ui"));
    engine->RunFrame();
    EXPECT_EQ(app.Forms().GetFormsNum(), 1);
    EXPECT_EQ(TopId(), demo::FrameworkDemo::kPlayForm);

    feed.Press(host::key::Up);  // change on the worker, behind the loading screen
    ASSERT_TRUE(RunUntilNoted("Loading"));
    EXPECT_TRUE(app.Forms().IsFormChanging());
    engine->RunFrame();
    const host::RenderTarget& screen = engine->Framebuffer();
    EXPECT_EQ(screen.At(10, 10), (host::Color32{0, 0, 0, 255}));  // the loading screen's black
    ASSERT_TRUE(RunUntilNoted("Init title worker"));
    for (int i = 0; i < 20000 && app.Forms().IsFormChanging(); ++i)
        ASSERT_TRUE(engine->RunFrame());
    EXPECT_TRUE(Noted("Finish play worker"));
    EXPECT_GE(app.Forms().LoadingScreens(), 2);
    engine->RunFrame();
    EXPECT_EQ(TopId(), demo::FrameworkDemo::kTitleForm);
    EXPECT_EQ(screen.At(120, 140), (host::Color32{240, 240, 240, 255}));  // the title form again

    feed.Pause(true);
    feed.Pause(false);
    ASSERT_TRUE(RunUntilNoted("OnResume"));
    Lines events = app.Events();
    auto from = std::find(events.begin(), events.end(), "Event Hidden title");
    ASSERT_NE(from, events.end());
    EXPECT_EQ(Lines(from, events.end()), (Lines{"Event Hidden title", "Suspend title", "OnSuspend",
                                                "Event Resume title", "Resume title", "OnResume"}));

    feed.AnswerAndPress(8, host::key::Escape);  // "no": the program goes on
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(engine->RunFrame());
    EXPECT_TRUE(Logged({"host: dialog 3 ", "-> 8 (script)"}));
    feed.AnswerAndPress(4, host::key::Escape);
    EXPECT_TRUE(RunUntilNoted("OnQuit"));
    EXPECT_TRUE(engine->Stopped());
    EXPECT_TRUE(app.IsTermination());
    EXPECT_TRUE(Noted("Event Exit title"));
    EXPECT_TRUE(Noted("Finish title ui"));
    EXPECT_EQ(app.ExitStatus(), 0);
}

TEST_F(FrameworkDemoTest, ATypedNameReachesTheTitleForm) {
    ASSERT_TRUE(RunUntilNoted("Init title ui"));
    feed.TypeAndPress("花子", '*');
    ASSERT_TRUE(RunUntilNoted("Named 花子"));
    // Nobody typing: the default name stands.
    feed.Press('*');
    ASSERT_TRUE(RunUntilNoted("Named Arcade"));
    EXPECT_TRUE(Logged({"host: text panel ", "\"Arcade\" -> ", "(nobody)"}));
}

TEST_F(FrameworkDemoTest, EndingInTheFrameThatOpenedAPageWaitsThreeFrames) {
    feed.Press(host::key::Return);
    ASSERT_TRUE(RunUntilNoted("Init play ui"));
    feed.Press(host::key::Left);
    ASSERT_TRUE(RunUntilNoted("Open a page and end"));
    int64_t opened = engine->FrameCount();
    int32_t totalFrames = app.GetTotalFrames();
    EXPECT_EQ(tfw::Browser::lastOpenBrowserFrame_, totalFrames);
    EXPECT_TRUE(Noted("Event Browser play"));
    EXPECT_TRUE(engine->RunFrame());
    EXPECT_TRUE(engine->RunFrame());
    EXPECT_FALSE(engine->RunFrame());
    EXPECT_EQ(engine->FrameCount(), opened + 3);
    EXPECT_EQ(app.GetTotalFrames(), totalFrames);  // the waiting frames do nothing else
}

TEST_F(FrameworkDemoTest, AFailureInTheFrameShowsTheErrorDialogAndEnds) {
    feed.Press(host::key::Return);
    ASSERT_TRUE(RunUntilNoted("Init play ui"));
    feed.Press('#');
    ASSERT_TRUE(RunUntilNoted("Fail"));
    EXPECT_TRUE(app.IsTermination());
    EXPECT_TRUE(
        Logged({"host: dialog 2 ", "System.InvalidOperationException: the play form failed on purpose",
                "-> 1 (nobody)"}));
    EXPECT_TRUE(RunUntilNoted("OnQuit"));
    EXPECT_TRUE(engine->Stopped());
    EXPECT_EQ(app.ExitStatus(), 1);
}

}  // namespace
