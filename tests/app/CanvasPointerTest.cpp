// Touches, the desktop mouse and the wheel as the canvas's motion events, on the headless host:
// the first frames ignored, downs, moves, ups and cancels grouped as the surfaces expect, the
// block after a clear, the mouse as one pointer and the wheel as a pinch.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/Canvas.h"
#include "app/FrameFixture.h"
#include "core/JSystem.h"
#include "host/InputScript.h"
#include "host/KeyCode.h"

using apptest::Motion;
using host::HostEventType;
using tfw::Canvas;

namespace {

class CanvasPointerTest : public apptest::FrameFixture {
protected:
    void SetUp() override {
        FrameFixture::SetUp();
        Start(240, 280);
        Run(10);  // frame 10: touches of the next frame count
    }
    std::vector<Motion> Take() {
        app->overlay.Take();
        return app->view.Take();
    }
};

host::HostEvent TouchAt(HostEventType type, int32_t finger, float x, float y) {
    return apptest::Touch(type, finger, x, y);
}

Motion Event(int32_t action, std::vector<int32_t> ids, std::vector<float> pos, bool mouse = false) {
    Motion m;
    m.action = action;
    m.pointerIds = std::move(ids);
    m.pointerPos = std::move(pos);
    m.isMousePointer = mouse;
    return m;
}

// The events without their deltas, which the cases check apart.
std::vector<Motion> NoDeltas(std::vector<Motion> events) {
    for (Motion& m : events)
        m.pointerDelta.reset();
    return events;
}

}  // namespace

class CanvasPointerEarlyTest : public apptest::FrameFixture {};

TEST_F(CanvasPointerEarlyTest, TouchesOfTheFirstTenFramesAreIgnored) {
    Start(240, 280);
    Frame({TouchAt(HostEventType::PointerDown, 0, 10, 10)});
    Frame({TouchAt(HostEventType::PointerUp, 0, 10, 10)});
    Run(7);
    Frame({TouchAt(HostEventType::PointerDown, 0, 10, 10)});  // frame 10
    // The finger that landed in frame 10 stays ignored to its lift: no move or up without a down.
    Frame({TouchAt(HostEventType::PointerMove, 0, 12, 10)});
    Frame({TouchAt(HostEventType::PointerUp, 0, 12, 10)});
    Frame({});
    EXPECT_TRUE(app->view.motions.empty());
    Frame({TouchAt(HostEventType::PointerDown, 1, 20, 20)});
    EXPECT_EQ(NoDeltas(app->view.Take()), std::vector<Motion>{Event(Motion::ACTION_DOWN, {1}, {20, 20})});
}

class ScriptedEarlyInputTest : public apptest::FrameFixture {
protected:
    // Outlives the engine, which the fixture shuts down after the test.
    host::InputScript script = host::InputScript::Parse(
        "1 key down Return\n1 down 0 50 60\n"
        "2 key up Return\n2 up 0 50 60\n"
        "3 touch down 1 80 90\n3 touch up 1 80 90\n");
};

TEST_F(ScriptedEarlyInputTest, KeysAndTheMouseArriveInTheirFramesTouchesAfterTheFirstTen) {
    Start(240, 280);
    engine->AddFrontEnd(&script);
    std::vector<std::string> seen;
    for (int frame = 1; frame <= 4; ++frame) {
        ASSERT_TRUE(engine->RunFrame());
        for (int32_t key : std::exchange(app->view.keysDown, {}))
            seen.push_back(std::to_string(frame) + " key " + std::to_string(key));
        for (const Motion& m : app->view.Take())
            seen.push_back(std::to_string(frame) + " motion " + std::to_string(m.action) +
                           (m.isMousePointer ? " mouse" : ""));
        if (frame == 1) {
            EXPECT_TRUE(TheCanvas()->CheckKeyState(Canvas::KEY_SELECT));
        }
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"1 key " + std::to_string(Canvas::KEYID_SELECT),
                                              "1 motion 0 mouse", "2 motion 1 mouse"}));
    EXPECT_FALSE(TheCanvas()->CheckKeyState(Canvas::KEY_SELECT));
}

TEST_F(CanvasPointerTest, FingersBecomeDownsMovesAndUpsGroupedByPass) {
    // Two fingers land in one pass: finger 0 alone, then finger 1 as a pointer down with its bit.
    Frame(
        {TouchAt(HostEventType::PointerDown, 0, 10, 20), TouchAt(HostEventType::PointerDown, 1, 50.7f, 60)});
    // Every surface hears every event, the last surface first.
    ASSERT_EQ(app->order.size(), 4u);
    EXPECT_EQ(app->order[0], &app->overlay);
    EXPECT_EQ(app->order[1], &app->view);
    std::vector<Motion> got = Take();
    EXPECT_EQ(NoDeltas(got),
              (std::vector<Motion>{Event(Motion::ACTION_DOWN, {0}, {10, 20}), Event(517, {1}, {50, 60})}));

    // Finger 1 lifts while finger 0 moves: the move first, the lift as a pointer up; no plain up.
    Frame({TouchAt(HostEventType::PointerMove, 0, 30, 20), TouchAt(HostEventType::PointerUp, 1, 50, 60)});
    got = Take();
    EXPECT_EQ(NoDeltas(got), (std::vector<Motion>{Event(Motion::ACTION_MOVE, {0}, {30, 20}),
                                                  Event(6 | (256 << 1), {1}, {50, 60})}));
    ASSERT_TRUE(got[0].pointerDelta.has_value());
    EXPECT_FLOAT_EQ((*got[0].pointerDelta)[0], 20);  // dx
    EXPECT_FLOAT_EQ((*got[0].pointerDelta)[1], 0);   // dy, y upward
    EXPECT_NEAR((*got[0].pointerDelta)[2], 1.0 / 60, 1e-4);

    // A finger resting gives nothing; its lift alone is a plain up.
    Frame({});
    EXPECT_TRUE(Take().empty());
    Frame({TouchAt(HostEventType::PointerUp, 0, 30, 25)});
    EXPECT_EQ(NoDeltas(Take()), std::vector<Motion>{Event(Motion::ACTION_UP, {0}, {30, 25})});

    // Landing and lifting in one pass, and the system taking a touch away.
    Frame({TouchAt(HostEventType::PointerDown, 2, 5, 5), TouchAt(HostEventType::PointerUp, 2, 5, 5),
           TouchAt(HostEventType::PointerDown, 3, 7, 7)});
    EXPECT_EQ(NoDeltas(Take()), (std::vector<Motion>{Event(Motion::ACTION_DOWN, {2}, {5, 5}),
                                                     Event(5 | (256 << 3), {3}, {7, 7}),
                                                     Event(Motion::ACTION_UP, {2}, {5, 5})}));
    Frame({TouchAt(HostEventType::PointerCancel, 3, 0, 0)});
    EXPECT_EQ(NoDeltas(Take()), std::vector<Motion>{Event(Motion::ACTION_CANCEL, {3}, {7, 7})});
}

TEST_F(CanvasPointerTest, AClearBlocksTouchesUntilEveryFingerIsLifted) {
    Frame({TouchAt(HostEventType::PointerDown, 0, 10, 10)});
    Take();
    TheCanvas()->ClearKeyBuffer();
    Frame({TouchAt(HostEventType::PointerMove, 0, 40, 10)});
    Frame({TouchAt(HostEventType::PointerUp, 0, 40, 10)});
    EXPECT_TRUE(Take().empty());
    Frame({});
    Frame({TouchAt(HostEventType::PointerDown, 1, 20, 20)});
    EXPECT_EQ(NoDeltas(Take()), std::vector<Motion>{Event(Motion::ACTION_DOWN, {1}, {20, 20})});

    // A clear in the frame that cancels a touch reports the cancel at once, deltas 0.
    Frame({TouchAt(HostEventType::PointerCancel, 1, 0, 0)});
    Take();
    TheCanvas()->ClearKeyBuffer();
    std::vector<Motion> got = Take();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].action, Motion::ACTION_CANCEL);
    EXPECT_EQ(got[0].pointerPos, (std::vector<float>{20, 20}));
    EXPECT_EQ(got[0].pointerDelta, (std::vector<float>{0, 0, 0}));
}

TEST_F(CanvasPointerTest, TheMouseIsOnePointerTheRightButtonKeyFourAndTheWheelAPinch) {
    // The left button's pointer is finger 0 of an ordinary pointer event.
    auto drag = [](float x, float y) {
        host::HostEvent e = apptest::Touch(HostEventType::PointerMove, 0, x, y);
        e.touchscreen = false;
        return e;
    };
    Frame({apptest::Mouse(HostEventType::MouseDown, 0, 50, 60)});
    Frame({drag(50.6f, 60)});  // less than a whole pixel
    EXPECT_EQ(Take(), std::vector<Motion>{Event(Motion::ACTION_DOWN, {0}, {50, 60}, true)});
    Frame({drag(53, 61)});
    Frame({apptest::Mouse(HostEventType::MouseUp, 0, 53, 61)});
    EXPECT_EQ(Take(), (std::vector<Motion>{Event(Motion::ACTION_MOVE, {0}, {53, 61}, true),
                                           Event(Motion::ACTION_UP, {0}, {53, 61}, true)}));
    // A drag far beyond the screen (a window spanning monitors) still moves, with no overflow.
    Frame({apptest::Mouse(HostEventType::MouseDown, 0, 50, 60)});
    Frame({drag(70000, 60)});
    Frame({apptest::Mouse(HostEventType::MouseUp, 0, 70000, 60)});
    EXPECT_EQ(Take(), (std::vector<Motion>{Event(Motion::ACTION_DOWN, {0}, {50, 60}, true),
                                           Event(Motion::ACTION_MOVE, {0}, {70000, 60}, true),
                                           Event(Motion::ACTION_UP, {0}, {70000, 60}, true)}));

    Frame({apptest::Mouse(HostEventType::MouseDown, 1, 10, 10)});
    EXPECT_TRUE(TheCanvas()->CheckKeyState(Canvas::KEY_4));
    Frame({apptest::Mouse(HostEventType::MouseUp, 1, 10, 10)});
    EXPECT_FALSE(TheCanvas()->CheckKeyState(Canvas::KEY_4));

    host::HostEvent wheel;
    wheel.type = HostEventType::Scroll;
    wheel.delta = 1;
    wheel.x = 100;
    wheel.y = 100;
    Frame({wheel});
    EXPECT_EQ(Take(),
              (std::vector<Motion>{Event(Motion::ACTION_DOWN, {0}, {100, 100}, true),
                                   Event(Motion::ACTION_POINTER_2_DOWN, {0, 1}, {100, 100, 600, 100}, true),
                                   Event(Motion::ACTION_MOVE, {0, 1}, {100, 100, 800, 100}, true)}));
    wheel.delta = -2;
    Frame({wheel});
    EXPECT_EQ(Take(), std::vector<Motion>{Event(Motion::ACTION_MOVE, {0, 1}, {100, 100, 400, 100}, true)});
    // The pinch ends 500 ms after its last step: 30 frames at 60 a second on the engine's clock.
    int64_t last = tfw::JSystem::CurrentTimeMillis();
    Run(29);
    EXPECT_TRUE(Take().empty());
    Run(1);
    EXPECT_EQ(tfw::JSystem::CurrentTimeMillis() - last, 500);
    EXPECT_EQ(Take(),
              std::vector<Motion>{Event(Motion::ACTION_POINTER_2_UP, {0, 1}, {100, 100, 400, 100}, true)});
}

TEST_F(CanvasPointerTest, TheProgramsClockIsTheEnginesVirtualClock) {
    int64_t epoch = host::EngineSettings::kDefaultVirtualEpochMillis;
    // Frame 10 began 9 frame periods after the first.
    EXPECT_EQ(tfw::JSystem::CurrentTimeMillis(), epoch + 9 * 1000 / 60);
    Run(50);
    EXPECT_EQ(tfw::JSystem::CurrentTimeMillis(), epoch + 1000 * 59 / 60);
}
