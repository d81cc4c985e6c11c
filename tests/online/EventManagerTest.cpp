#include "online/EventManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <stdexcept>
#include <string>

#include "OnlineFixture.h"

namespace onlinetest {
namespace {

using online::Args;
using online::EventManager;
using online::ISubscriber;
using online::Value;

class TestPublisher : public EventManager::Publisher {
public:
    explicit TestPublisher(const char* name = "Test") : name_(name) {}
    tfw::String Name() const override { return name_; }
    void Publish(const char* event, Args args = {}) const { Notify(event, args); }

private:
    tfw::String name_;
};

// Subscribers A, B and C of "Test:E" whose handlers note their name and then run the case's
// action; C is made only when the case subscribes it.
struct Bus {
    std::string calls;
    std::map<std::string, std::shared_ptr<ISubscriber>> subs;
    std::function<void(const std::string& who)> action;

    std::shared_ptr<ISubscriber> Add(const std::string& who) {
        auto s = EventManager::Subscribe("Test:E");
        s->Handler([this, who](Args&) {
            calls += who;
            if (action) action(who);
        });
        subs[who] = s;
        return s;
    }
};

struct ReentrancyCase {
    const char* name;
    std::function<void(Bus&, const std::string& who)> action;  // run inside each handler
    const char* firstCalls;
    const char* secondCalls;  // a later publication
    int32_t subscribersAfter;
};

TEST(EventManager, ReentrancyCases) {
    TestPublisher pub;
    const ReentrancyCase cases[] = {
        {"nothing happens", [](Bus&, const std::string&) {}, "AB", "AB", 2},
        {"A unsubscribes B before its turn",
         [](Bus& b, const std::string& who) {
             if (who == "A" && b.subs["B"]) b.subs["B"]->Unsubscribe();
         },
         "A", "A", 1},
        {"B unsubscribes A after its turn",
         [](Bus& b, const std::string& who) {
             if (who == "B") b.subs["A"]->Unsubscribe();
         },
         "AB", "B", 1},
        {"A unsubscribes itself",
         [](Bus& b, const std::string& who) {
             if (who == "A") b.subs["A"]->Unsubscribe();
         },
         "AB", "B", 1},
        {"A subscribes C: not called until the next publication",
         [](Bus& b, const std::string& who) {
             if (who == "A" && !b.subs.count("C")) b.Add("C");
         },
         "AB", "ABC", 3},
        {"A empties the bus",
         [](Bus&, const std::string& who) {
             if (who == "A") EventManager::UnsubscribeAll();
         },
         "A", "", 0},
        {"A publishes again once: the inner publication ends first",
         [](Bus& b, const std::string& who) {
             if (who == "A" && b.calls.size() == 1) TestPublisher().Publish("E");
         },
         "AABB", "AB", 2},
    };
    for (const ReentrancyCase& c : cases) {
        SCOPED_TRACE(c.name);
        EventManager::UnsubscribeAll();
        Bus bus;
        bus.Add("A");
        bus.Add("B");
        bus.action = [&bus, &c](const std::string& who) { c.action(bus, who); };
        pub.Publish("E");
        EXPECT_EQ(bus.calls, c.firstCalls);
        bus.calls.clear();
        bus.action = nullptr;
        pub.Publish("E");
        EXPECT_EQ(bus.calls, c.secondCalls);
        EXPECT_EQ(EventManager::SubscriberCount("Test:E"), c.subscribersAfter);
    }
    EventManager::UnsubscribeAll();
}

TEST(EventManager, TheLastSubscriberLeavingDuringAPublicationTakesTheNameOffTheBus) {
    EventManager::UnsubscribeAll();
    TestPublisher pub;
    std::string calls;
    std::shared_ptr<ISubscriber> a = EventManager::Subscribe("Test:E");
    std::shared_ptr<ISubscriber> fresh;
    a->Handler([&](Args&) {
        calls += "A";
        a->Unsubscribe();
        EXPECT_EQ(EventManager::NameCount(), 0);
        // A new list for the same name: not delivered by the publication that is running.
        fresh = EventManager::Subscribe("Test:E");
        fresh->Handler([&](Args&) { calls += "F"; });
    });
    pub.Publish("E");
    EXPECT_EQ(calls, "A");
    pub.Publish("E");
    EXPECT_EQ(calls, "AF");
    EventManager::UnsubscribeAll();
}

TEST(EventManager, AFailingHandlerStopsTheDeliveryAndKeepsTheRegistrations) {
    EventManager::UnsubscribeAll();
    TestPublisher pub;
    std::string calls;
    auto a = EventManager::Subscribe("Test:E");
    auto b = EventManager::Subscribe("Test:E");
    a->Handler([&](Args&) {
        calls += "A";
        throw std::runtime_error("handler failed");
    });
    b->Handler([&](Args&) { calls += "B"; });
    EXPECT_THROW(pub.Publish("E"), std::runtime_error);
    EXPECT_EQ(calls, "A");
    EXPECT_EQ(EventManager::SubscriberCount("Test:E"), 2);
    EventManager::UnsubscribeAll();
}

TEST(EventManager, OrderNamesHandlersAndSharedArguments) {
    EventManager::UnsubscribeAll();
    TestPublisher life("MonoEvent");
    std::string calls;
    auto a = EventManager::Subscribe("MonoEvent:MonoFocus");
    auto b = EventManager::Subscribe("MonoEvent:MonoFocus");
    auto lower = EventManager::Subscribe("monoevent:monofocus");
    auto silent = EventManager::Subscribe("MonoEvent:MonoFocus");  // no handler: skipped
    a->Handler([&](Args& args) {
        calls += "A" + args[0].ToText().ToUtf8();
        args[0] = Value(2);  // the next handler sees the change
    });
    b->Handler([&](Args& args) { calls += "B" + args[0].ToText().ToUtf8(); });
    lower->Handler([&](Args&) { calls += "L"; });

    life.Publish("MonoFocus", Args{Value(1)});
    EXPECT_EQ(calls, "A1B2");

    // A leaves and comes back: now after B.
    a->Unsubscribe();
    a = EventManager::Subscribe("MonoEvent:MonoFocus");
    a->Handler([&](Args&) { calls += "A"; });
    calls.clear();
    life.Publish("MonoFocus", Args{Value(1)});
    EXPECT_EQ(calls, "B1A");

    // A name without subscribers: nothing runs, nothing is created.
    int32_t names = EventManager::NameCount();
    life.Publish("MonoPause");
    EXPECT_EQ(EventManager::NameCount(), names);
    EventManager::UnsubscribeAll();
}

TEST(EventManager, OldHandlesAfterUnsubscribeAllChangeNothing) {
    EventManager::UnsubscribeAll();
    TestPublisher pub;
    std::string calls;
    auto old = EventManager::Subscribe("Test:E");
    EventManager::UnsubscribeAll();
    EXPECT_EQ(EventManager::NameCount(), 0);
    EXPECT_NO_THROW(old->Unsubscribe());  // no list: nothing happens
    auto newer = EventManager::Subscribe("Test:E");
    newer->Handler([&](Args&) { calls += "N"; });
    auto old2 = EventManager::Subscribe("Test:E");
    EventManager::UnsubscribeAll();
    auto newest = EventManager::Subscribe("Test:E");
    newest->Handler([&](Args&) { calls += "W"; });
    old2->Unsubscribe();  // a newer list of the name that does not hold it
    old2->Unsubscribe();  // and again
    pub.Publish("E");
    EXPECT_EQ(calls, "W");
    EXPECT_EQ(EventManager::SubscriberCount("Test:E"), 1);
    EventManager::UnsubscribeAll();
}

}  // namespace
}  // namespace onlinetest
