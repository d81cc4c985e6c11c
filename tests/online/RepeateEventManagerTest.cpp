#include "online/RepeateEventManager.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "OnlineFixture.h"
#include "core/Exception.h"

namespace onlinetest {
namespace {

using online::RepeateEventManager;
using Type = RepeateEventManager::EventArgsType;
using Frames = std::vector<int>;

// Steps the manager once a frame on the virtual clock (60 frames a second) and notes the frames
// in which the entry fired.
struct Stepper : host::Component {
    RepeateEventManager events;
    int frame = 0;
    Frames fired;
    void Update() override {
        ++frame;
        events.DoUpdate();
    }
    RepeateEventManager::VoidEventDelegate Note() {
        return [this](const tfw::String&) { fired.push_back(frame); };
    }
};

class RepeateEventManagerTest : public OnlineTest {
protected:
    Rig rig;
};

TEST_F(RepeateEventManagerTest, IdsCountUpWhateverIsPassed) {
    RepeateEventManager m;
    auto none = [](const tfw::String&) {};
    EXPECT_EQ(m.Add(1.0f, none, "a"), 1);
    EXPECT_EQ(m.Add(77, 1.0f, Type::AwaysRepeat, 0, none, "b"), 2);
    EXPECT_EQ(m.Add(77, 1.0f, Type::TimesRepeat, 2, 0.5f, none, "c"), 3);
    m.Remove(2);
    m.Remove(42);
    EXPECT_EQ(m.Count(), 2);
    m.DoDestroy();
    EXPECT_EQ(m.Count(), 0);
    EXPECT_EQ(m.Add(1.0f, none, "d"), 4);
}

TEST_F(RepeateEventManagerTest, FiringSequences) {
    struct Case {
        const char* name;
        float limit;
        Type type;
        int times;
        float pause;
        Frames fired;  // the passes (of 0.125 s each, 40 in all) in which it fired
        bool remains;
    };
    // The pass after a firing belongs to the pause, and re-arming discards that pass's time.
    const Case cases[] = {
        {"one shot of 2 s", 2.0f, Type::TimesRepeat, 1, 0, {16}, false},
        {"for ever, no pause", 1.0f, Type::AwaysRepeat, 0, 0, {8, 17, 26, 35}, true},
        {"three times, half a second of pause", 1.0f, Type::TimesRepeat, 3, 0.5f, {8, 20, 32}, false},
        {"zero times fires once", 0.5f, Type::TimesRepeat, 0, 0, {4}, false},
        {"a negative count fires once", 0.5f, Type::TimesRepeat, -2, 0, {4}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RepeateEventManager m;
        Frames fired;
        int pass = 0;
        int id = m.Add(
            0, c.limit, c.type, c.times, c.pause,
            [&](const tfw::String& data) {
                EXPECT_EQ(data, "data");
                fired.push_back(pass);
            },
            "data");
        for (pass = 1; pass <= 40; ++pass)
            m.DoUpdate(0.125f);
        EXPECT_EQ(fired, c.fired);
        EXPECT_EQ(m.Find(id) != nullptr, c.remains);
    }
}

TEST_F(RepeateEventManagerTest, TheOwnersFrameStepUsesTheEngineFrameTime) {
    // A one-shot of 2 s at 60 frames a second: once, about frame 121 (frame 1 adds no time).
    Stepper& s = rig.Scene().CreateObject("Events").AddComponent<Stepper>();
    int id = s.events.Add(2.0f, s.Note(), "x");
    rig.Frames(300);
    ASSERT_EQ(s.fired.size(), 1u);
    EXPECT_GE(s.fired[0], 120);
    EXPECT_LE(s.fired[0], 122);
    EXPECT_EQ(s.events.Find(id), nullptr);
}

TEST_F(RepeateEventManagerTest, CallbacksGetTheirDataAndMayRemoveEntries) {
    RepeateEventManager m;
    std::vector<std::string> seen;
    int second = 0;
    m.Add(
        0.1f,
        [&](const tfw::String& d) {
            seen.push_back(d.ToUtf8());
            m.Remove(second);  // skipped for the rest of the pass
        },
        "first");
    second = m.Add(
        0.1f, [&](const tfw::String& d) { seen.push_back(d.ToUtf8()); }, "second");
    m.DoUpdate(0.2f);
    EXPECT_EQ(seen, std::vector<std::string>{"first"});
    EXPECT_EQ(m.Count(), 0);
}

TEST_F(RepeateEventManagerTest, AFailingCallbackEndsThePassAndItsFinishedEntriesGoWithTheNext) {
    RepeateEventManager m;
    int calls = 0;
    int done = m.Add(
        0.1f, [&](const tfw::String&) { ++calls; }, "done");
    m.Add(
        0, 0.1f, Type::AwaysRepeat, 0, [&](const tfw::String&) { throw std::runtime_error("bad"); }, "bad");
    int later = m.Add(
        0.1f, [&](const tfw::String&) { ++calls; }, "later");
    EXPECT_THROW(m.DoUpdate(0.2f), std::runtime_error);
    EXPECT_EQ(calls, 1);
    EXPECT_NE(m.Find(done), nullptr);  // finished, not removed by the failed pass
    EXPECT_NE(m.Find(later), nullptr);
    EXPECT_NO_THROW(m.DoUpdate(0.2f));  // the failing entry pauses; the last one fires
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(m.Find(done), nullptr);
    EXPECT_EQ(m.Find(later), nullptr);
    EXPECT_THROW(m.DoUpdate(0.2f), std::runtime_error);
}

TEST_F(RepeateEventManagerTest, AnEntryWithoutACallbackFailsAtItsFirstFiring) {
    RepeateEventManager m;
    m.Add(0.5f, nullptr, "x");
    EXPECT_NO_THROW(m.DoUpdate(0.25f));
    EXPECT_THROW(m.DoUpdate(0.25f), tfw::NullReferenceException);
}

}  // namespace
}  // namespace onlinetest
