#include "core/Log.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/Config.h"
#include "core/Exception.h"
#include "core/TovraException.h"
#include "host/HostLog.h"

using tfw::Log;
using tfw::String;

namespace {

using tfw::Exception;
using tfw::IOException;
TFW_DECLARE_EXCEPTION(IllegalFileException, IOException, "tfw.io.IllegalFileException");
TFW_DECLARE_EXCEPTION(LookAlikeEOFException, IOException, "tfw.io.EOFException");
TFW_DECLARE_EXCEPTION(FooErrorException, Exception, "tfw.FooErrorException");
TFW_DECLARE_EXCEPTION(ParseError, Exception, "ParseError");

template <class E>
std::exception_ptr Make(const char* message = "") {
    return std::make_exception_ptr(E(message));
}

// Captures the host log and sets the printing switch for one test.
class LogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host::SetLogSink([this](std::string_view line) { lines_.emplace_back(line); });
    }
    void TearDown() override {
        host::SetLogSink(nullptr);
        tfw::Config::PRINT = tfw::Config::kFrameworkDebug;
        Log::SetListener(nullptr);
        // The tally is never cleared by the program: empty it so a second run starts from zero.
        Log::EndLogDrawCall().clear();
    }
    std::vector<std::string> lines_;
};

struct Recorder : tfw::LogListener {
    std::vector<String> lines;
    void OnRecvLog(const String& line) override { lines.push_back(line); }
};

}  // namespace

TEST_F(LogTest, ThrowableName) {
    struct Case {
        std::exception_ptr e;
        const char* name;
    };
    const Case cases[] = {
        {nullptr, ""},
        {Make<IllegalFileException>(), "IllegalFile"},
        {Make<LookAlikeEOFException>(), "EOF"},
        {Make<FooErrorException>(), "Foo"},  // "Exception" goes first, then "Error"
        {Make<ParseError>(), "Parse"},       // no dot: the whole name is the simple name
        {Make<tfw::NullReferenceException>(), "NullReference"},
        {Make<tfw::Exception>(), ""},
        {std::make_exception_ptr(tfw::TovraException("m", "d")), "Tovra"},
        {std::make_exception_ptr(std::runtime_error("x")), "runtime_error"},
        {std::make_exception_ptr(std::bad_alloc()), "OutOfMemory"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Log::GetThrowableName(c.e), c.name) << c.name;
    EXPECT_FALSE(Log::GetThrowableName(nullptr).IsNull());
}

TEST_F(LogTest, LinesAreBuiltWhetherOrNotPrinted) {
    for (bool print : {false, true}) {
        tfw::Config::PRINT = print;
        EXPECT_EQ(Log::Info("abc", nullptr), "abc");
        EXPECT_EQ(Log::Info(String(), Make<IllegalFileException>()), "IllegalFile");
        EXPECT_EQ(Log::Info("abc", Make<LookAlikeEOFException>()), "EOF:abc");
        EXPECT_EQ(Log::Info(String(), nullptr), "");
        EXPECT_FALSE(Log::Info(String(), nullptr).IsNull());
        EXPECT_EQ(Log::Info(Make<LookAlikeEOFException>()), "");
        EXPECT_EQ(Log::Error("abc", Make<LookAlikeEOFException>()), "EOF:abc");
        EXPECT_TRUE(Log::GetThrowableLog(String(), nullptr).IsNull());
        EXPECT_EQ(Log::GetThrowableLog("", Make<LookAlikeEOFException>()), "EOF:");
    }
}

TEST_F(LogTest, NothingReachesTheLogWhilePrintingIsOff) {
    tfw::Config::PRINT = false;
    Log::Info("abc", Make<LookAlikeEOFException>("end"));
    Log::Info(Make<LookAlikeEOFException>("end"));
    Log::Error("abc", nullptr);
    EXPECT_TRUE(lines_.empty());
    Log::DebugLog("always");  // callers check the switch themselves
    EXPECT_EQ(lines_, (std::vector<std::string>{"always"}));
}

TEST_F(LogTest, PrintingWritesTheLineThenTheException) {
    tfw::Config::PRINT = true;
    Log::Info("abc", Make<LookAlikeEOFException>("end of data"));
    Log::Info("plain");
    Log::Info(Make<LookAlikeEOFException>("again"));
    Log::Info(String(), nullptr);  // no line, no exception: nothing
    EXPECT_EQ(lines_, (std::vector<std::string>{"EOF:abc", "tfw.io.EOFException: end of data", "plain",
                                                "tfw.io.EOFException: again"}));
}

TEST_F(LogTest, ErrorLinesReachTheListenerEvenWhenNotPrinted) {
    Recorder recorder;
    Log::SetListener(&recorder);
    tfw::Config::PRINT = false;
    Log::Error("load", Make<IllegalFileException>());
    Log::Info("not an error");
    Log::Error(String(), nullptr);
    EXPECT_EQ(recorder.lines, (std::vector<String>{"IllegalFile:load", ""}));
    EXPECT_TRUE(lines_.empty());
}

TEST_F(LogTest, DrawCallTally) {
    Log::IsLoggingDrawCall = true;
    Log::AddLogDrawCall("* LogTest", 1);
    Log::AddLogDrawCall("* LogTest", 2);
    Log::AddLogDrawCall(String(), 5);  // ignored
    std::map<String, int32_t>& tally = Log::EndLogDrawCall();
    EXPECT_FALSE(Log::IsLoggingDrawCall);
    EXPECT_EQ(tally.at("* LogTest"), 3);
    EXPECT_EQ(tally.count(String()), 0u);
    EXPECT_EQ(&Log::EndLogDrawCall(), &tally);  // the same map, still holding the name
    EXPECT_EQ(Log::EndLogDrawCall().at("* LogTest"), 3);

    EXPECT_EQ(Log::ImageDrawCallName(false, "x"), "null");
    EXPECT_EQ(Log::ImageDrawCallName(true, String()), "unknown");
    EXPECT_EQ(Log::ImageDrawCallName(true, ""), "unknown");
    EXPECT_EQ(Log::ImageDrawCallName(true, "title.png"), "title.png");
    EXPECT_EQ(Log::MaterialDrawCallName(3000, "Sprites/Default", false, "x"), "3000 Sprites/Default");
    EXPECT_EQ(Log::MaterialDrawCallName(-1, "Unlit", true, "btn"), "-1 Unlit : btn");
    EXPECT_EQ(Log::MaterialDrawCallName(0, "Unlit", true, ""), "0 Unlit : unknown");
}

TEST(TovraExceptionTest, CarriesMessageDisplayMessageAndInner) {
    auto inner = std::make_exception_ptr(tfw::IOException("disk"));
    tfw::TovraException e("write failed", "Could not save.", inner);
    EXPECT_EQ(e.Message(), "write failed");
    EXPECT_EQ(e.DisplayMessage(), "Could not save.");
    EXPECT_EQ(e.InnerException(), inner);
    EXPECT_EQ(e.ToString(), "tfw.TovraException: write failed ---> System.IO.IOException: disk");
}
