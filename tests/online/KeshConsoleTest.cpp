#include "online/KeshConsole.h"

#include <gtest/gtest.h>

#include <functional>

#include "OnlineFixture.h"
#include "host/KeyCode.h"
#include "online/KeshDebug.h"

namespace onlinetest {
namespace {

using online::KeshConsole;

KeshConsole WithEntries(int n) {
    KeshConsole console(nullptr);
    for (int i = 0; i < n; ++i)
        console.AddLog("entry");
    return console;
}

TEST(KeshConsole, ScrollsByPagesAndLines) {
    struct Step {
        void (KeshConsole::*move)();
        int32_t view;  // after the move; -1 follows the newest
    };
    struct Case {
        const char* name;
        int entries;
        int32_t startAt;  // -1: following
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"pages over thirty entries",
         30,
         -1,
         {{&KeshConsole::PageUp, 4},
          {&KeshConsole::PageUp, 0},
          {&KeshConsole::PageDown, 25},
          {&KeshConsole::PageDown, -1},
          {&KeshConsole::PageDown, -1}}},
        {"lines down to the newest", 30, 28, {{&KeshConsole::LineDown, 29}, {&KeshConsole::LineDown, -1}}},
        {"a line up while following", 30, -1, {{&KeshConsole::LineUp, 28}, {&KeshConsole::LineUp, 27}}},
        {"an empty console",
         0,
         -1,
         {{&KeshConsole::LineDown, -1},
          {&KeshConsole::PageUp, 0},
          {&KeshConsole::LineDown, -1},
          {&KeshConsole::LineUp, 0},
          {&KeshConsole::LineUp, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeshConsole console = WithEntries(c.entries);
        if (c.startAt >= 0) {
            console.LineUp();  // from following to n - 2, then down to the start
            while (console.ViewEntry() > c.startAt)
                console.LineUp();
            while (console.ViewEntry() < c.startAt)
                console.LineDown();
        }
        ASSERT_EQ(console.ViewEntry(), c.startAt);
        for (const Step& s : c.steps) {
            (console.*s.move)();
            EXPECT_EQ(console.ViewEntry(), s.view);
        }
    }
}

TEST(KeshConsole, EntriesCarryTheirTypeAndGameTime) {
    KeshConsole console(nullptr);
    console.AddLog("a");
    console.AddWarning("b");
    console.AddError("c");
    console.AddLog("d", "Custom");
    ASSERT_EQ(console.Entries().size(), 4u);
    EXPECT_EQ(console.Entries()[1].m_msg, "b");
    EXPECT_EQ(console.Entries()[0].m_type, "Log");
    EXPECT_EQ(console.Entries()[1].m_type, "Warning");
    EXPECT_EQ(console.Entries()[2].m_type, "Error");
    EXPECT_EQ(console.Entries()[3].m_type, "Custom");
    EXPECT_EQ(console.Entries()[0].m_time, 0);
    console.SetVisible(true);
    EXPECT_FALSE(console.Visible());
}

class KeshDebugTest : public OnlineTest {};

TEST_F(KeshDebugTest, KeysScrollTheConsoleOneActionAFrame) {
    Rig rig;
    host::SceneObject& object = rig.Scene().CreateObject("Debug");
    object.AddChild("Console");
    auto& debug = object.AddComponent<online::KeshDebug>();
    KeshConsole& console = *debug.Console();
    for (int i = 0; i < 60; ++i)
        console.AddLog("entry");
    rig.Frames(1);
    EXPECT_EQ(console.Entries()[0].m_time, 0);

    auto down = [](int32_t key) { return Event(host::HostEventType::KeyDown, false, key); };
    auto up = [](int32_t key) { return Event(host::HostEventType::KeyUp, false, key); };
    // Page Up and the up arrow in one frame: the page only.
    rig.feed.Next({down(host::key::PageUp), down(host::key::Up)});
    rig.Frames(1);
    EXPECT_EQ(console.ViewEntry(), 34);
    // The up arrow held: a line each frame.
    rig.feed.Next({up(host::key::PageUp)});
    rig.Frames(2);
    EXPECT_EQ(console.ViewEntry(), 32);
    rig.feed.Next({up(host::key::Up), down(host::key::PageDown)});
    rig.Frames(1);
    EXPECT_EQ(console.ViewEntry(), 57);
    rig.feed.Next({up(host::key::PageDown), down(host::key::Down), down('`')});
    rig.Frames(3);
    EXPECT_EQ(console.ViewEntry(), -1);  // 58, 59, then the newest again

    LogCapture log;
    online::KeshDebug::Log("note");
    online::KeshDebug::LogWarning("careful");
    online::KeshDebug::LogError("broken");
    EXPECT_EQ(log.With("[Log]  note").size(), 1u);
    EXPECT_EQ(log.With("[Warning]  careful").size(), 1u);
    EXPECT_EQ(log.With("[Error]  broken").size(), 1u);
}

}  // namespace
}  // namespace onlinetest
