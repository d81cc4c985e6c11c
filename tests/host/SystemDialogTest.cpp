#include "host/SystemDialog.h"

#include <gtest/gtest.h>

#include "host/Engine.h"
#include "host/HostLog.h"
#include "host/InputScript.h"

namespace {

// A front end that answers every dialog with one button, or shows none.
class Answering : public host::IFrontEnd {
public:
    std::optional<int32_t> answer;
    std::vector<host::DialogRequest> shown;
    std::optional<int32_t> ShowDialog(const host::DialogRequest& request) override {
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
    ASSERT_TRUE(engine.RunFrame());
    host::DialogRequest question{3, "確認", "ゲームを終了します", {}};
    EXPECT_EQ(engine.ShowDialog(question), 4);  // the script's
    EXPECT_TRUE(window.shown.empty());
    EXPECT_EQ(engine.ShowDialog(question), 8);  // the window's, after the silent one passed
    EXPECT_EQ(silent.shown.size(), 1u);
    window.answer.reset();
    EXPECT_EQ(engine.ShowDialog(question), host::kDialogNo);
    EXPECT_EQ(engine.ShowDialog({2, "ｴﾗｰ", "broken", {}}), host::kDialogOk);
    host::SetLogSink(nullptr);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "host: dialog 3 \"確認\": ゲームを終了します -> 4 (script)");
    EXPECT_EQ(lines[3], "host: dialog 2 \"ｴﾗｰ\": broken -> 1 (nobody)");
}

TEST(SystemDialog, ButtonAnswersFollowTheType) {
    EXPECT_EQ(host::DialogButtonAnswer(3, 0), 4);
    EXPECT_EQ(host::DialogButtonAnswer(3, 1), 8);
    EXPECT_EQ(host::DialogButtonAnswer(0, 0), 1);
    EXPECT_EQ(host::DialogButtonAnswer(2, 2), 4);
    EXPECT_EQ(host::DialogButtonAnswer(0, 40), 0);
}

}  // namespace
