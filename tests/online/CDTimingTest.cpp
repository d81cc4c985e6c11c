#include "online/CDTiming.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "OnlineFixture.h"
#include "online/AwayClock.h"
#include "online/GameDataManager.h"
#include "online/MonoEventPublisher.h"

namespace onlinetest {
namespace {

using online::CDTiming;
using online::GameDataManager;

// The player-data holder steps its timers each frame; every callback is noted with the frame's
// time in whole milliseconds.
class CDTimingTest : public OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        holder = &rig.Scene().CreateObject("GlobalScripts").AddComponent<GameDataManager>();
    }
    std::shared_ptr<CDTiming> Begin(const char* name, int64_t millis, bool withEnd = true) {
        auto timer = std::make_shared<CDTiming>(name);
        timer->BeginCDTiming(
            millis, [this](int64_t left) { Note("update " + std::to_string(left)); },
            withEnd ? online::CDTimingDelegate([this](int64_t left) { Note("end " + std::to_string(left)); })
                    : online::CDTimingDelegate());
        holder->AddCDTiming(timer);
        return timer;
    }
    void Note(const std::string& what) {
        calls.push_back(std::to_string(rig.engine->TimeMicros() / 1000) + " " + what);
    }
    void Focus(bool focused, int64_t span) { online::MonoEventPublisher().NotifyMonoFocus(focused, span); }

    Rig rig;
    GameDataManager* holder = nullptr;
    std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

TEST_F(CDTimingTest, CountsDownInWholeSecondsAndEndsOnce) {
    Begin("Shop", 3500);
    rig.Frames(60 * 6);
    EXPECT_EQ(calls, (Calls{"1000 update 2500", "2000 update 1500", "3000 update 500", "4000 update 0",
                            "4000 end 0"}));
}

TEST_F(CDTimingTest, WithoutAnEndCallbackItReportsZeroEverySecond) {
    Begin("Shop", 1000, false);
    rig.Frames(60 * 3 + 1);
    EXPECT_EQ(calls, (Calls{"1000 update 0", "2000 update 0", "3000 update 0"}));
}

TEST_F(CDTimingTest, ALongFrameIsCaughtUpOneSecondAFrame) {
    Begin("Shop", 10000);
    rig.Frames(1);                                // t = 0
    rig.engine->DelayNextFrame(3500000 - 16666);  // the next frame starts at 3.5 s
    rig.Frames(3);
    EXPECT_EQ(calls, (Calls{"3500 update 9000", "3516 update 8000", "3533 update 7000"}));
    calls.clear();
    // The half second carried over: the next tick comes at 4.0 s (a frame later at most, as the
    // tick base is a float), not at 4.5 s.
    rig.Frames(57);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_TRUE(calls[0] == "4000 update 6000" || calls[0] == "4016 update 6000") << calls[0];
}

TEST_F(CDTimingTest, FocusReturningTakesTheTimeAwayOff) {
    Begin("Shop", 10000);
    rig.Frames(30);
    Focus(false, 0);  // losing focus changes nothing
    EXPECT_TRUE(calls.empty());
    Focus(true, 4000);
    EXPECT_EQ(calls, Calls{"483 update 6000"});
    rig.Frames(31);  // the tick that began at 0 ends at 1 s
    EXPECT_EQ(calls.back(), "1000 update 5000");
    Focus(true, 7000);  // more than is left: the end at once
    EXPECT_EQ(calls, (Calls{"483 update 6000", "1000 update 5000", "1000 update 0", "1000 end 0"}));
    Focus(true, 1000);  // ended: nothing
    rig.Frames(120);
    EXPECT_EQ(calls.size(), 4u);
}

TEST_F(CDTimingTest, TheEngineFocusEventsWithTheAwayClockNeverDrainATimerOnTheFirstFocus) {
    // What the start-up does on focus changes: the mark when focus goes, the span when it returns.
    online::AwayClock away;
    online::MonoEventPublisher publisher;
    struct FocusRelay : host::Component {
        online::AwayClock* away = nullptr;
        online::MonoEventPublisher* publisher = nullptr;
        void OnApplicationFocus(bool focused) override {
            if (!focused) away->MarkAway();
            publisher->NotifyMonoFocus(focused, focused ? away->SpanSinceAway() : 0);
        }
    };
    auto& relay = rig.Scene().Find("GlobalScripts")->AddComponent<FocusRelay>();
    relay.away = &away;
    relay.publisher = &publisher;
    Begin("Shop", 10000);
    rig.Frames(1);
    // Focus arrives before the application was ever away: the span is 0, not years.
    online::MonoEventPublisher().NotifyMonoFocus(true, away.SpanSinceAway());
    EXPECT_EQ(calls, Calls{"0 update 10000"});

    rig.feed.Next({Event(host::HostEventType::Focus, false)});
    rig.Frames(1);
    tfw::Clock::SetFixedMillis(kNowMillis + 2500);  // the wall clock moves on while away
    rig.feed.Next({Event(host::HostEventType::Focus, true)});
    rig.Frames(1);
    EXPECT_EQ(calls, (Calls{"0 update 10000", "33 update 7500"}));
}

TEST_F(CDTimingTest, RestartingAndReplacing) {
    auto timer = Begin("Shop", 1000);
    rig.Frames(61);
    EXPECT_TRUE(timer->Ended());
    timer->ActiveCDTiming(2000);  // counts again with its callbacks, one subscription
    EXPECT_FALSE(timer->Ended());
    rig.Frames(120);
    EXPECT_EQ(calls,
              (Calls{"1000 update 0", "1000 end 0", "2000 update 1000", "3000 update 0", "3000 end 0"}));

    // Begun twice, a timer corrects itself once per focus event.
    calls.clear();
    timer->BeginCDTiming(
        5000, [this](int64_t left) { Note("again " + std::to_string(left)); }, nullptr);
    EXPECT_EQ(online::EventManager::SubscriberCount("MonoEvent:MonoFocus"), 1);
    Focus(true, 1000);
    EXPECT_EQ(calls, Calls{"3000 again 4000"});

    // A timer of the same name (in any case) replaces it; the old one is not stepped again and
    // leaves the bus with its last holder.
    calls.clear();
    Begin("SHOP", 2000);
    EXPECT_EQ(holder->GetCDTimings().size(), 1u);
    EXPECT_EQ(holder->GetCDTimings()[0]->EventName(), "shop");
    timer.reset();
    EXPECT_EQ(online::EventManager::SubscriberCount("MonoEvent:MonoFocus"), 1);
    rig.Frames(60);
    EXPECT_EQ(calls, Calls{"4000 update 1000"});
}

}  // namespace
}  // namespace onlinetest
