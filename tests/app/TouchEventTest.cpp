// The dispatch pass of one surface: the exact event sequences of taps, presses, drags, grids,
// cells, pass-through and same-id regions, cancelling, idle passes and pass-time input.
#include "app/TouchEvent.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "TouchRig.h"
#include "host/Engine.h"

namespace {

using namespace touchrig;

class TouchEventTest : public ::testing::Test {
protected:
    TouchEventTest() { rig[0].regions = {{1, 10, 10, 50, 50}}; }
    RecordingSurface& s() { return rig[0]; }
    Rig rig;
};

TEST_F(TouchEventTest, TapInOnePassAndPressReleaseInTwo) {
    EXPECT_EQ(rig.Frame({Mouse(D, 20, 20), Mouse(U, 20, 20)}), "DOWN 1, CLICK 1, UP 1, LEAVE 1, LOST 1");
    EXPECT_FALSE(s().IsTouch());
    EXPECT_TRUE(s().LastTouchList().empty());

    EXPECT_EQ(rig.Frame({Mouse(D, 20, 20)}), "ENTER 1, ON 1, DOWN 1");
    EXPECT_TRUE(s().IsTouch());
    EXPECT_TRUE(s().CheckTouch(1, 0));
    EXPECT_TRUE(s().CheckFirstTouch(1, 0));
    EXPECT_EQ(rig.Frame({}), "ON 1");  // resting finger
    EXPECT_EQ(rig.Frame({Mouse(U, 20, 20)}), "CLICK 1, UP 1, LEAVE 1, LOST 1");
    EXPECT_FALSE(s().IsTouch());
    EXPECT_EQ(rig.Frame({}), "");
}

TEST_F(TouchEventTest, ReleaseFifteenUnitsAwayIsADragNotAClick) {
    struct Case {
        float upX, upY;
        const char* second;
    } cases[] = {
        {34, 20, "CLICK 1, UP 1, LEAVE 1, LOST 1"},            // 14 units
        {35, 20, "DRAG 1 dx=15 dy=0, UP 1, LEAVE 1, LOST 1"},  // exactly 15: 225 is no click
        {29, 31, "CLICK 1, UP 1, LEAVE 1, LOST 1"},            // 81 + 121 = 202
        {29, 32, "DRAG 1 dx=9 dy=12, UP 1, LEAVE 1, LOST 1"},  // 81 + 144 = 225
    };
    for (const Case& c : cases) {
        Rig r;
        r[0].regions = {{1, 10, 10, 50, 50}};
        EXPECT_EQ(r.Frame({Mouse(D, 20, 20)}), "ENTER 1, ON 1, DOWN 1");
        EXPECT_EQ(r.Frame({Mouse(U, c.upX, c.upY)}), c.second) << c.upX << "," << c.upY;
    }
}

TEST_F(TouchEventTest, PressAndMoveBeforeOnePassGiveEnterDownDrag) {
    EXPECT_EQ(rig.Frame({Mouse(D, 20, 20), Mouse(M, 30, 25)}), "ENTER 1, ON 1, DOWN 1, DRAG 1 dx=10 dy=5");
    // The start point was replaced where the pass saw the finger: later drags count from there.
    EXPECT_EQ(rig.Frame({Mouse(M, 33, 25)}), "DRAG 1 dx=3 dy=0, ON 1");
}

TEST_F(TouchEventTest, GridDragStepsAndMovesItsOrigin) {
    s().regions = {{1, 0, 0, 200, 50, 0, [] { return TouchOption::Drag(10, 0); }}};
    EXPECT_EQ(rig.Frame({Mouse(D, 20, 20)}), "ENTER 1, ON 1, DOWN 1");
    EXPECT_EQ(rig.Frame({Mouse(M, 45, 20)}), "GRID 1 dx=2 dy=0, ON 1");
    // 9 units past the moved origin: less than a step, so a plain drag from the start point.
    EXPECT_EQ(rig.Frame({Mouse(M, 49, 20)}), "DRAG 1 dx=29 dy=0, ON 1");
    EXPECT_EQ(rig.Frame({Mouse(M, 12, 20)}), "GRID 1 dx=-2 dy=0, ON 1");
}

TEST_F(TouchEventTest, CellDragMapsRowsThroughThePage) {
    // Ten rows of 10 units from y 0, current row 3, page 4, inside a region taller than the area.
    auto cells = [] {
        auto o = TouchOption::Drag(0, 0, 100, 100, 1, 10);
        o->dragCell->insert(o->dragCell->end(), {3, 4});
        return o;
    };
    struct Case {
        float y;
        int32_t dy;
    } cases[] = {{35, 3}, {45, 3}, {55, 3}, {65, 3}, {75, 4}, {85, 5}, {15, 1}, {-5, 0}, {145, 9}};
    for (const Case& c : cases) {
        Rig r;
        r[0].regions = {{1, 0, -50, 100, 250, 0, cells}};
        r.Frame({Mouse(D, 50, 150)});
        EXPECT_EQ(r.Frame({Mouse(M, 50, c.y)}), "CELL 1 dx=0 dy=" + std::to_string(c.dy) + ", ON 1") << c.y;
    }
}

TEST_F(TouchEventTest, DragOffOntoAnotherAndBack) {
    s().regions = {{1, 10, 10, 50, 50}, {2, 100, 10, 50, 50}};
    EXPECT_EQ(rig.Frame({Mouse(D, 20, 20)}), "ENTER 1, ON 1, DOWN 1");
    EXPECT_EQ(rig.Frame({Mouse(M, 110, 20)}), "ENTER 2, ON 2, LEAVE 1, LOST 1");
    EXPECT_EQ(rig.Frame({Mouse(M, 120, 20)}), "MOVE 2, ON 2");
    EXPECT_EQ(rig.Frame({Mouse(M, 20, 20)}), "ENTER 1, ON 1, LEAVE 2");  // no DOWN when coming back
    EXPECT_EQ(rig.Frame({Mouse(M, 22, 20)}), "MOVE 1, ON 1");
    EXPECT_EQ(rig.Frame({Mouse(M, 110, 20)}), "ENTER 2, ON 2, LEAVE 1");
    EXPECT_EQ(rig.Frame({Mouse(U, 110, 20)}), "UP 2, LEAVE 2");  // released elsewhere: no CLICK
}

TEST_F(TouchEventTest, EnteringDuringARelease) {
    s().regions = {{1, 10, 10, 50, 50}, {2, 100, 10, 50, 50}};
    rig.Frame({Mouse(D, 20, 20)});
    EXPECT_EQ(rig.Frame({Mouse(U, 110, 20)}), "ENTER 2, UP 2, LEAVE 2, LEAVE 1, LOST 1");
}

TEST_F(TouchEventTest, ThroughRegionsShareTheTouch) {
    // Region 2, registered later, is offered the touch first.
    s().regions = {{1, 10, 10, 50, 50},
                   {2, 10, 10, 50, 50, 0, [] { return TouchOption::Create(TouchOption::FLAG_THROUGH); }}};
    EXPECT_EQ(rig.Frame({Mouse(D, 20, 20)}), "ENTER 2, ON 2, ON 1, DOWN 2, ENTER 1, DOWN 1");

    Rig opaque;
    opaque[0].regions = {{1, 10, 10, 50, 50}, {2, 10, 10, 50, 50}};
    EXPECT_EQ(opaque.Frame({Mouse(D, 20, 20)}), "ENTER 2, ON 2, DOWN 2");

    // A region that starts consuming the touch above one the pointer is on: the lower one leaves.
    Rig covered;
    covered[0].regions = {{1, 10, 10, 50, 50}};
    covered.Frame({Mouse(D, 20, 20)});
    covered[0].regions.push_back({2, 10, 10, 50, 50});
    EXPECT_EQ(covered.Frame({Mouse(M, 21, 20)}), "ENTER 2, ON 2, LEAVE 1, LOST 1");
}

TEST_F(TouchEventTest, PrioritiesDecideWhoIsOfferedFirst) {
    auto flag = [](int32_t f) { return [f] { return TouchOption::Create(f); }; };
    s().regions = {{1, 10, 10, 50, 50, 0, flag(TouchOption::FLAG_MAX_PRIORITY)},
                   {2, 10, 10, 50, 50},
                   {3, 10, 10, 50, 50, 0, flag(TouchOption::FLAG_MIN_PRIORITY)}};
    EXPECT_EQ(rig.Frame({Mouse(D, 20, 20), Mouse(U, 20, 20)}), "DOWN 1, CLICK 1, UP 1, LEAVE 1, LOST 1");
    s().regions[2].option = flag(TouchOption::FLAG_TOP_PRIORITY | TouchOption::FLAG_MIN_PRIORITY);
    EXPECT_EQ(rig.Frame({Mouse(D, 20, 20), Mouse(U, 20, 20)}), "DOWN 3, CLICK 3, UP 3, LEAVE 3, LOST 3");
}

TEST_F(TouchEventTest, VanishedRegionsAreCancelled) {
    s().regions = {{1, 10, 10, 50, 50}};
    rig.Frame({Mouse(D, 20, 20)});
    s().regions = {{5, 100, 100, 20, 20}};           // the form changed: region 1 is gone
    EXPECT_EQ(rig.Frame({}), "CANCEL 1, CANCEL 1");  // from the start list, then the last list
    for (const TouchEvent& e : s().delivered) {
        if (e.type == TouchEvent::TYPE_CANCEL) {
            EXPECT_EQ(e.x + e.y, 0);
        }
    }
    EXPECT_TRUE(s().StartTouchList().empty());
    EXPECT_TRUE(s().LastTouchList().empty());
    EXPECT_EQ(rig.Frame({Mouse(M, 22, 20)}), "");  // no region is under the finger
}

TEST_F(TouchEventTest, IdlePassesCarryTheLastPositionAndSpeed) {
    rig.Frame({Mouse(D, 20, 20)});
    rig.Frame({Mouse(M, 30, 22, 10, 4, 0.5f)});
    s().delivered.clear();
    EXPECT_EQ(rig.Frame({}), "ON 1");
    ASSERT_EQ(s().delivered.size(), 1u);
    const TouchEvent& on = s().delivered[0];
    EXPECT_EQ(on.x, 30);
    EXPECT_EQ(on.y, 22);
    EXPECT_FLOAT_EQ(on.speedX, 20);
    EXPECT_FLOAT_EQ(on.speedY, 8);
    EXPECT_EQ(s().lastTouchX, 30);  // set only by a pass with input
}

TEST_F(TouchEventTest, OtherActionsEndTheTouch) {
    rig.Frame({Mouse(D, 20, 20)});
    EXPECT_EQ(rig.Frame({Fingers(MotionEvent::ACTION_POINTER_2_DOWN, {{{0, 20, 33}}, {{1, 200, 33}}})}),
              "LEAVE 1, LOST 1");
    EXPECT_FALSE(s().IsTouch());
    EXPECT_EQ(rig.Frame({Mouse(M, 21, 20)}), "ENTER 1, ON 1");
    EXPECT_EQ(rig.Frame({Mouse(M, 22, 20)}), "MOVE 1, ON 1");
    EXPECT_EQ(rig.Frame({Mouse(U, 22, 20)}), "UP 1, LEAVE 1");
}

TEST_F(TouchEventTest, KeptEventsAreReused) {
    TouchEvent* kept = nullptr;
    s().onEvent = [&kept](TouchEvent* e) {
        if (kept == nullptr) kept = e;
    };
    rig.Frame({Mouse(D, 20, 20)});
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->type, TouchEvent::TYPE_ENTER);
    rig.Frame({Mouse(U, 20, 20)});
    EXPECT_EQ(kept->type, TouchEvent::TYPE_CLICK);
}

TEST_F(TouchEventTest, LaterEventsOfThePassCanBeLookedUp) {
    std::vector<std::string> seen;
    s().onEvent = [&](TouchEvent* e) {
        if (e->type != TouchEvent::TYPE_DOWN) return;
        TouchEvent* click = s().GetTouchEventId(1, TouchEvent::TYPE_CLICK);
        TouchEvent* any = s().GetTouchEventKey(TouchComponent::GetKey(1, 0), -1);
        seen.push_back(click ? ShortName(click->type) : "none");
        seen.push_back(any ? ShortName(any->type) : "none");
        seen.push_back(s().GetTouchEventId(1, TouchEvent::TYPE_DOWN) ? "down" : "no down");
    };
    rig.Frame({Mouse(D, 20, 20), Mouse(U, 20, 20)});
    EXPECT_EQ(Join(seen), "CLICK, CLICK, no down");  // the delivered event is no longer listed
}

TEST_F(TouchEventTest, InputDuringAPassWaitsForTheNextOne) {
    s().onEvent = [this](TouchEvent* e) {
        if (e->type == TouchEvent::TYPE_DOWN) {
            s().OnReceiveTouchEvent(Mouse(M, 30, 20));
            s().OnReceiveTouchEvent(Mouse(M, 40, 20));
            EXPECT_EQ(s().DelayNum(), 2);
        }
    };
    EXPECT_EQ(rig.Frame({Mouse(D, 20, 20)}), "ENTER 1, ON 1, DOWN 1");
    EXPECT_EQ(s().DelayNum(), 0);
    EXPECT_EQ(s().Start().x, 30);  // replayed in arrival order
    EXPECT_EQ(s().Last().x, 40);
    EXPECT_EQ(rig.Pass(), "DRAG 1 dx=20 dy=0, ON 1");
}

TEST_F(TouchEventTest, AReceiverThatThrowsLeavesThePassAndItsInput) {
    bool fail = true;
    s().onEvent = [&fail](TouchEvent* e) {
        if (fail && e->type == TouchEvent::TYPE_CLICK) throw std::runtime_error("receiver failed");
    };
    rig.Paint();
    rig.Feed(Mouse(D, 20, 20));
    rig.Feed(Mouse(U, 20, 20));
    EXPECT_THROW(rig.Pass(), std::runtime_error);
    EXPECT_EQ(Join(rig.log), "DOWN 1, CLICK 1");
    EXPECT_TRUE(s().Locked());
    rig.Feed(Mouse(D, 50, 50));  // waits: the pass never finished
    EXPECT_EQ(s().DelayNum(), 1);

    // The next pass sees the same records again, then replays the waiting one.
    fail = false;
    EXPECT_EQ(rig.Pass(), "DOWN 1, CLICK 1, UP 1, LEAVE 1, LOST 1");
    EXPECT_FALSE(s().Locked());
    EXPECT_EQ(s().Last().x, 50);
    EXPECT_EQ(rig.Frame({}), "ENTER 1, ON 1, DOWN 1");
}

// The id that the touch went down on gates FLAG_SAME_ID regions until one pass after the engine
// reports no finger and no button.
TEST(TouchSameIdTest, SameIdRegionsWaitForTheFingersToLift) {
    host::Engine engine(host::EngineSettings{});
    std::vector<host::GuiEvent> gui;
    auto finger = [&](host::HostEventType type) {  // in a frame of its own
        engine.Input().BeginFrame(0, 560);
        engine.Input().Apply(host::HostEvent{.type = type, .finger = 0, .x = 1, .y = 1}, gui);
    };
    Rig rig;
    auto sameId = [] { return TouchOption::Create(TouchOption::FLAG_SAME_ID); };
    rig[0].regions = {{1, 10, 10, 50, 50}, {2, 100, 10, 50, 50, 0, sameId}, {1, 200, 10, 30, 50, 7, sameId}};

    finger(host::HostEventType::PointerDown);
    EXPECT_EQ(rig.Frame({Mouse(D, 20, 20)}), "ENTER 1, ON 1, DOWN 1");
    EXPECT_EQ(rig.Frame({Mouse(M, 110, 20)}), "LEAVE 1, LOST 1");  // id 2 does not react
    EXPECT_EQ(rig.Frame({Mouse(M, 210, 20)}), "ENTER 1, ON 1");    // id 1 does
    finger(host::HostEventType::PointerUp);
    engine.Input().BeginFrame(0, 560);  // the lifted finger is gone
    EXPECT_EQ(rig.Frame({Mouse(U, 210, 20)}), "UP 1, LEAVE 1");
    EXPECT_EQ(rig[0].TouchDownComponentId(), 1);
    // The pass after the fingers lifted still gates; the one after that does not.
    EXPECT_EQ(rig.Frame({Mouse(D, 110, 20), Mouse(U, 110, 20)}), "");
    EXPECT_EQ(rig[0].TouchDownComponentId(), -1);
    EXPECT_EQ(rig.Frame({Mouse(D, 110, 20), Mouse(U, 110, 20)}), "DOWN 2, CLICK 2, UP 2, LEAVE 2, LOST 2");
}

TEST(TouchEventTextTest, NamesTypesAndComponents) {
    TouchEvent e;
    e.type = TouchEvent::TYPE_GRID_DRAG;
    EXPECT_EQ(e.ToString().ToUtf8(), "TouchEvent:TYPE_GRID_DRAG:component=");
    e.component = std::make_shared<TouchComponent>();
    e.component->id = 4;
    e.component->value = -2;
    EXPECT_EQ(e.ToString().ToUtf8(), "TouchEvent:TYPE_GRID_DRAG (4,-2)");
    for (int32_t t : {11, 12, 14, -1})
        EXPECT_EQ(TouchEvent::TypeName(t).ToUtf8(), "NONE[" + std::to_string(t) + "]");
    EXPECT_EQ(TouchEvent::TypeName(13).ToUtf8(), "TYPE_ON");
    std::string positive;
    for (int32_t t = -1; t <= 14; ++t)
        positive += TouchEvent::IsPositive(t) ? '+' : '.';
    EXPECT_EQ(positive, ".+.+.+..+++.....");
}

}  // namespace
