#include "host/SystemFacts.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/DebugBreak.h"
#include "host/HostLog.h"

namespace hosttest {
namespace {

TEST(SystemFacts, ParsersOfTheSystemFiles) {
    EXPECT_EQ(host::ProcessorModelOf("processor\t: 0\nmodel name\t: Test CPU @ 2GHz\nflags\t: fpu\n"),
              "Test CPU @ 2GHz");
    EXPECT_EQ(host::ProcessorModelOf("processor : 0\n"), "");
    EXPECT_EQ(host::PrettyNameOf("NAME=\"Debian\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n"),
              "Debian GNU/Linux 12 (bookworm)");
    EXPECT_EQ(host::PrettyNameOf("PRETTY_NAME=Plain\n"), "Plain");
    EXPECT_EQ(host::PrettyNameOf("NAME=x\n"), "");

    struct Case {
        const char* status;
        long pid;
    };
    const Case cases[] = {
        {"Name:\ttest\nTracerPid:\t0\nUid:\t1000\n", 0},
        {"Name:\tgdb'd\nTracerPid:\t4242\n", 4242},
        {"TracerPid:", 0},
        {"Name:\tnone\n", 0},
        {"TracerPid:\tx12\n", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(host::TracerPidOf(c.status), c.pid) << c.status;
    // Under the test runner no debugger is attached: the break does nothing.
    if (!host::DebuggerAttached()) host::DebugBreakIfAttached();
}

TEST(SystemFacts, TheDeviceIdIsStableHexAndHidesTheMachineId) {
    const std::string id = host::DeviceIdFromMachineId("4c4c4544004a3510804e\n");
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(id, host::DeviceIdFromMachineId("  4c4c4544004a3510804e  "));
    EXPECT_NE(id, host::DeviceIdFromMachineId("4c4c4544004a3510804f"));
    EXPECT_EQ(id.find("4c4c4544"), std::string::npos);

    host::SetSystemFacts(host::FixedSystemFacts());
    EXPECT_EQ(host::CurrentSystemFacts().deviceUniqueIdentifier, "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(host::CurrentSystemFacts().processorCount, 4);
    host::SetSystemFacts(std::nullopt);
    host::SystemFacts facts = host::CurrentSystemFacts();
    EXPECT_FALSE(facts.deviceName.empty());
    EXPECT_EQ(facts.deviceUniqueIdentifier.size(), 32u);
    EXPECT_GE(facts.processorCount, 1);
    EXPECT_STREQ(host::DeviceTypeName(facts.deviceType), "Desktop");
}

TEST(HostLog, TheMessageCallbackSeesEveryLineWithItsKind) {
    std::vector<std::string> out, seen;
    host::SetLogSink([&](std::string_view line) { out.emplace_back(line); });
    host::SetLogMessageCallback([&](std::string_view message, std::string_view stack, host::LogKind kind) {
        EXPECT_TRUE(stack.empty());
        seen.push_back(std::to_string(static_cast<int>(kind)) + " " + std::string(message));
        // The callback may log: the output's lock is not held.
        if (message == "nested?") host::WriteLog("from the callback");
        if (message == "fail") throw std::runtime_error("callback failed");
    });
    host::WriteLog("plain");
    host::WriteLog("careful", host::LogKind::Warning);
    host::WriteLog("nested?", host::LogKind::Error);
    EXPECT_THROW(host::WriteLog("fail"), std::runtime_error);
    host::SetLogMessageCallback(nullptr);
    host::WriteLog("unseen");
    host::SetLogSink(nullptr);
    EXPECT_EQ(out, (std::vector<std::string>{"plain", "careful", "nested?", "from the callback", "fail",
                                             "unseen"}));
    EXPECT_EQ(seen, (std::vector<std::string>{"3 plain", "2 careful", "0 nested?", "3 from the callback",
                                              "3 fail"}));
}

}  // namespace
}  // namespace hosttest
