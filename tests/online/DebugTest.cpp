#include "online/Debug.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "OnlineFixture.h"
#include "core/Object.h"

namespace onlinetest {
namespace {

using online::Debug;
using Lines = std::vector<std::string>;

class DebugTest : public OnlineTest {
protected:
    std::string FileText() const { return TempFolder::Read(folder.Path() / "phone_log.txt"); }

    TempFolder folder;
};

class Named : public tfw::Object {
public:
    tfw::String ToString() const override { return "named-object"; }
};

TEST_F(DebugTest, WritesExactLinesByLevelAndEntryKindAndOnlyErrorsToTheFile) {
    Rig rig(folder.Path());
    LogCapture log;
    Debug::LogTrace("t", 1);
    Debug::LogTraceFormat("trace {0}", 2);
    Debug::Log("note");
    Debug::LogFormat("{0}|{1,4}|{2,-4}|", "a", 7, true);
    Debug::LogWarning("w");
    Debug::LogWarningFormat("warn {0:D3}", 9);
    Debug::LogError("text", 1, nullptr);
    Debug::LogErrorFormat("value {0}", 5);
    Debug::LogFatal(1.5f, std::make_shared<Named>());
    Debug::LogFatalFormat("fatal {0:X}", 255);
    Debug::Log();
    const Lines expected = {
        "[1735689600123] [Trace]  t 1",
        "[1735689600123] [Trace] trace 2",
        "[1735689600123] [Log]  note",
        "[1735689600123] [Log] a|   7|True|",
        "[1735689600123] [Warning]  w",
        "[1735689600123] [Warning] warn 009",
        "[1735689600123] [Error]  text 1 null",
        "[1735689600123] [Error] value 5",
        "[1735689600123] [Fatal]  1.5 named-object",
        "[1735689600123] [Fatal] fatal FF",
        "[1735689600123] [Log] ",
    };
    EXPECT_EQ(log.lines, expected);
    EXPECT_EQ(FileText(),
              "[1735689600123] [Error]  text 1 null\n[1735689600123] [Error] value 5\n"
              "[1735689600123] [Fatal]  1.5 named-object\n[1735689600123] [Fatal] fatal FF\n");
}

TEST_F(DebugTest, TheFirstCallOfARunCreatesOrEmptiesTheFile) {
    Rig rig(folder.Path());
    LogCapture log;
    std::filesystem::path file = folder.Path() / "phone_log.txt";
    Debug::LogWarning("first");
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(FileText(), "");
    EXPECT_EQ(log.lines, Lines{"[1735689600123] [Warning]  first"});
    Debug::LogError("left by run one");
    EXPECT_NE(FileText(), "");

    Debug::ResetForNewRun();  // a second run
    EXPECT_NE(FileText(), "");
    Debug::LogFormat("no file line");
    EXPECT_EQ(FileText(), "");
    Debug::LogError("run two");
    EXPECT_EQ(FileText(), "[1735689600123] [Error]  run two\n");
}

TEST_F(DebugTest, AFileThatCannotBeCreatedIsReportedOnceAndErrorsStillReachTheEngine) {
    // The data folder is a plain file, so nothing can be created in it.
    std::filesystem::path notAFolder = folder.Path() / "blocked";
    { std::ofstream(notAFolder) << "x"; }
    Rig rig(notAFolder);
    LogCapture log;
    Debug::LogError("one");
    Debug::LogError("two");
    ASSERT_EQ(log.lines.size(), 3u);
    EXPECT_EQ(
        log.lines[0].rfind("[1735689600123] [Error]  Debug.sm_logFileStream Initialize Failed Exception:", 0),
        0u)
        << log.lines[0];
    EXPECT_EQ(log.lines[1], "[1735689600123] [Error]  one");
    EXPECT_EQ(log.lines[2], "[1735689600123] [Error]  two");
    EXPECT_EQ(log.With("Initialize Failed").size(), 1u);
}

TEST_F(DebugTest, WithoutADataFolderNoFileIsMadeAtTheRoot) {
    Rig rig;  // no data folder
    LogCapture log;
    Debug::LogError("x");
    EXPECT_EQ(log.With("Initialize Failed").size(), 1u);
    EXPECT_EQ(log.lines.back(), "[1735689600123] [Error]  x");
}

TEST_F(DebugTest, ReleaseClosesTheFileForTheRestOfTheRun) {
    Rig rig(folder.Path());
    LogCapture log;
    Debug::LogError("before");
    Debug::Release();
    Debug::LogError("after");
    EXPECT_EQ(log.lines.back(), "[1735689600123] [Error]  after");
    EXPECT_EQ(FileText(), "[1735689600123] [Error]  before\n");
}

TEST_F(DebugTest, LevelSwitchesStartFromTheDebugModeAndSilenceTheirEntries) {
    Rig rig(folder.Path());
    LogCapture log;
    Debug::EnableDebugMode = false;
    EXPECT_FALSE(Debug::IsLogLevelEnabled(Debug::LogLevel::Error));
    Debug::LogError("quiet");
    EXPECT_TRUE(log.lines.empty());
    Debug::EnableLogLevel(Debug::LogLevel::Warning, true);
    Debug::LogWarning("heard");
    Debug::LogWarningFormat("{0}", "heard too");
    EXPECT_EQ(log.lines, (Lines{"[1735689600123] [Warning]  heard", "[1735689600123] [Warning] heard too"}));
}

TEST_F(DebugTest, ABadFormatIsRaisedAndLogsNothing) {
    Rig rig(folder.Path());
    LogCapture log;
    for (const char* format : {"{1}", "{0", "}", "{x}", "{0:Q}"}) {
        EXPECT_THROW(Debug::LogErrorFormat(format, 1), tfw::FormatException) << format;
    }
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(FileText(), "");
}

TEST_F(DebugTest, AssertRaisesWithItsMessageAndLogsNothing) {
    LogCapture log;
    EXPECT_NO_THROW(Debug::Assert(true, "fine"));
    try {
        Debug::Assert(false, "broken rule");
        FAIL() << "no exception";
    } catch (const online::AssertExpeption& e) {
        EXPECT_EQ(e.Message(), "broken rule");
        EXPECT_STREQ(e.TypeName(), "AssertExpeption");
    }
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(DebugTest, RedactedTextsNeverReachALineOrTheFile) {
    Rig rig(folder.Path());
    LogCapture log;
    Debug::RedactInLogs("dev-1234");
    Debug::RedactInLogs("dev-1234-extra");
    Debug::RedactInLogs("");
    Debug::LogError("id dev-1234-extra and dev-1234");
    Debug::LogFormat("challenge for {0}", "dev-1234");
    EXPECT_EQ(log.lines, (Lines{"[1735689600123] [Error]  id <redacted> and <redacted>",
                                "[1735689600123] [Log] challenge for <redacted>"}));
    EXPECT_EQ(FileText().find("dev-1234"), std::string::npos);
}

class Recorder : public online::ILogOutputListener {
public:
    void OnLog(const tfw::String& message, const tfw::String&, int32_t kind) override {
        seen.push_back(std::to_string(kind) + " " + message.ToUtf8());
        if (fail) throw std::runtime_error("listener failed");
    }
    Lines seen;
    bool fail = false;
};

TEST_F(DebugTest, ListenersSeeEveryEngineMessageOnceInRegistrationOrder) {
    Rig rig(folder.Path());
    LogCapture log;
    Recorder a, b;
    Debug::RegisterLogOutputListener(&a);
    Debug::RegisterLogOutputListener(&a);
    Debug::RegisterLogOutputListener(&b);
    Debug::LogWarning("w");
    host::WriteLog("engine line");
    EXPECT_EQ(a.seen, (Lines{"2 [1735689600123] [Warning]  w", "3 engine line"}));
    EXPECT_EQ(b.seen, a.seen);

    // A failing listener stops the delivery and the failure reaches the logging call.
    a.fail = true;
    EXPECT_THROW(Debug::LogError("e"), std::runtime_error);
    EXPECT_EQ(a.seen.back(), "0 [1735689600123] [Error]  e");
    EXPECT_EQ(b.seen.size(), 2u);
    a.fail = false;

    Debug::UnregisterLogOutputListener(&a);
    host::WriteLog("after a left");
    EXPECT_EQ(b.seen.back(), "3 after a left");
    EXPECT_EQ(a.seen.size(), 3u);
    Debug::UnregisterAllLogOutputListener();
    host::WriteLog("nobody listens");
    EXPECT_EQ(b.seen.size(), 3u);
}

}  // namespace
}  // namespace onlinetest
