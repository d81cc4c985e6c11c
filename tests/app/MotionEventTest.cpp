// Motion input on a surface: records and their copies, the finger offset, the pinch slots and
// distance, and pinch events in the dispatch pass.
#include "app/MotionEvent.h"

#include <gtest/gtest.h>

#include "TouchRig.h"
#include "app/MotionEventRecord.h"
#include "core/DisplayMetrics.h"
#include "core/Exception.h"

namespace {

using namespace touchrig;
using tfw::surface::MotionEventRecord;

class MotionEventTest : public ::testing::Test {
protected:
    void SetUp() override {
        tfw::DisplayMetrics::Update();
        tfw::DisplayMetrics::SetDensityDPI(320);  // a finger offset of -18
    }
    void TearDown() override { tfw::DisplayMetrics::Reset(); }
    RecordingSurface& s() { return rig[0]; }
    Rig rig;
};

TEST_F(MotionEventTest, EventValuesAndMissingOnes) {
    MotionEvent e(M, {3, 4}, {1, 2, 5, 6}, std::nullopt, false);
    EXPECT_EQ(e.GetPointerCount(), 2);
    EXPECT_EQ(e.GetPointerId(1), 4);
    EXPECT_EQ(e.GetX(1), 5);
    EXPECT_EQ(e.GetY(), 2);
    EXPECT_EQ(e.GetDeltaTime(1), 0);  // no deltas at all read as 0
    EXPECT_THROW(e.GetX(2), tfw::IndexOutOfRangeException);

    // A record reads what an event lacks as 0.
    MotionEvent shortEvent(M, {0, 1}, {7, 8}, std::vector<float>{1, 2, 3}, false);
    MotionEventRecord r;
    r.Copy(nullptr, shortEvent);
    EXPECT_EQ(r.pointerCount, 2);
    EXPECT_EQ(*r.pointerPos, (std::vector<float>{7, 8, 0, 0}));
    EXPECT_EQ(*r.pointerDelta, (std::vector<float>{1, 2, 3, 0, 0, 0}));
    EXPECT_EQ(r.deltaTime, 3);
}

TEST_F(MotionEventTest, RecordCopiesKeepArraysTheSourceLacks) {
    MotionEventRecord target;
    target.Copy(nullptr, Fingers(M, {{{0, 10, 20}}}));
    MotionEventRecord bare;  // never filled: no arrays
    bare.action = 1;
    bare.x = 99;
    bare.pointerCount = 1;
    target.Copy(nullptr, bare);
    EXPECT_EQ(target.action, 1);
    EXPECT_EQ(target.x, 99);
    ASSERT_TRUE(target.pointerPos);
    EXPECT_EQ(target.GetX(0), 10);
    EXPECT_THROW(bare.GetX(0), tfw::IndexOutOfRangeException);
}

TEST_F(MotionEventTest, FingerOffsetByDensity) {
    struct Case {
        int32_t dpi, offset;
    } cases[] = {{320, -18}, {480, -27}, {240, -13}, {160, -9}};
    for (const Case& c : cases) {
        tfw::DisplayMetrics::SetDensityDPI(c.dpi);
        EXPECT_EQ(s().GetTouchOffset(), c.offset) << c.dpi;
    }
    tfw::DisplayMetrics::SetDensityDPI(240);
    s().OnReceiveTouchEvent(Fingers(D, {{{0, 10.5f, 100}}}));
    EXPECT_FLOAT_EQ(s().Last().y, 87);         // a finger is moved up
    EXPECT_FLOAT_EQ(s().Last().GetY(0), 100);  // its pointer array is not
    s().OnReceiveTouchEvent(Mouse(M, 10, 100));
    EXPECT_FLOAT_EQ(s().Last().y, 100);  // the mouse is not
    EXPECT_FLOAT_EQ(s().Start().y, 87);  // the first record since the pass stays
}

TEST_F(MotionEventTest, PinchDistanceAddsUpUntilDelivered) {
    s().OnReceiveTouchEvent(Fingers(D, {{{0, 100, 118}}}));
    EXPECT_FALSE(s().PinchStarted());
    s().OnReceiveTouchEvent(Fingers(MotionEvent::ACTION_POINTER_2_DOWN, {{{0, 100, 118}}, {{1, 130, 158}}}));
    EXPECT_TRUE(s().PinchStarted());
    EXPECT_EQ(s().PinchDistance(), 0);
    EXPECT_EQ(s().PinchStartPoint()[1], (std::array<int32_t, 2>{130, 140}));  // offset included
    // 30 by 40 apart is 50; 36 by 48 is 60; 42 by 56 is 70.
    s().OnReceiveTouchEvent(Fingers(M, {{{0, 100, 118}}, {{1, 136, 166}}}));
    EXPECT_EQ(s().PinchDistance(), 10);
    s().OnReceiveTouchEvent(Fingers(M, {{{0, 100, 118}}, {{1, 142, 174}}}));
    EXPECT_EQ(s().PinchDistance(), 20);

    // Any pointer-up frees finger 0's slot and ends the pinch (finger 1 lifting: 6 | 512); a
    // cancel frees both.
    s().OnReceiveTouchEvent(Fingers(6 | 512, {{{0, 100, 118}}, {{1, 142, 174}}}));
    EXPECT_EQ(s().PinchDistance(), 0);
    EXPECT_EQ(s().PinchPointer()[0][2], -1);
    EXPECT_EQ(s().PinchPointer()[1][2], 1);
    s().OnReceiveTouchEvent(Fingers(MotionEvent::ACTION_CANCEL, {{{0, 1, 1}}}));
    EXPECT_EQ(s().PinchPointer()[1][2], -1);
}

TEST_F(MotionEventTest, PinchSlotsFollowFingerIdsAtAnyIndex) {
    // Fingers 0 and 1 listed behind two others: each still lands in its own slot.
    s().OnReceiveTouchEvent(Fingers(M, {{{5, 1, 1}}, {{7, 2, 2}}, {{1, 60, 98}}, {{0, 30, 58}}}));
    EXPECT_EQ(s().PinchPointer()[0], (std::array<int32_t, 3>{30, 40, 0}));
    EXPECT_EQ(s().PinchPointer()[1], (std::array<int32_t, 3>{60, 80, 1}));
    EXPECT_TRUE(s().PinchStarted());
    s().OnReceiveTouchEvent(Fingers(M, {{{5, 1, 1}}, {{0, 30, 58}}, {{1, 66, 106}}}));
    EXPECT_EQ(s().PinchDistance(), 10);  // 30 by 40, then 36 by 48
    s().OnReceiveTouchEvent(Fingers(M, {{{5, 1, 1}}, {{9, 66, 106}}, {{0, 30, 58}}}));
    EXPECT_EQ(s().PinchDistance(), 0);  // finger 1 is gone
}

TEST_F(MotionEventTest, PinchEventsGoToTheRegionHoldingBothFingers) {
    // Finger 0 at (20, 20), finger 1 from (50, 60) to (56, 68) after the offset: 50 apart, then 60.
    const std::initializer_list<MotionEvent> pinch = {
        Fingers(D, {{{0, 20, 38}}}),
        Fingers(MotionEvent::ACTION_POINTER_2_DOWN, {{{0, 20, 38}}, {{1, 50, 78}}}),
        Fingers(M, {{{0, 20, 38}}, {{1, 56, 86}}})};
    s().regions = {{1, 0, 0, 240, 240}, {2, 0, 0, 100, 100}};
    // Began and changed in one pass: PINCH_START and PINCH after the region's positive events.
    EXPECT_EQ(rig.Frame(pinch), "ENTER 2, ON 2, DOWN 2, DRAG 2 dx=0 dy=0, PSTART 2, PINCH 2 pinch=10");
    const TouchEvent& start = s().delivered.at(4);
    EXPECT_EQ(start.pinchPointBegin_[1], (std::array<int32_t, 2>{50, 60}));
    EXPECT_EQ(start.pinchPointNow_[1], (std::array<int32_t, 2>{56, 68}));
    EXPECT_EQ(start.pinch, 0);
    // Only the change since it was delivered, once. A pinch standing last among a held region's
    // events is not positive, so LEAVE and LOST follow it, while the drag keeps the region held.
    EXPECT_EQ(rig.Frame({Fingers(M, {{{0, 20, 38}}, {{1, 62, 94}}})}),
              "DRAG 2 dx=0 dy=0, ON 2, PINCH 2 pinch=10, LEAVE 2, LOST 2");
    EXPECT_TRUE(s().CheckTouch(2, 0));
    EXPECT_EQ(rig.Frame({}), "ON 2");

    // In game units: at scale 200 the same fingers pinch by half as much.
    Rig scaled;
    scaled[0].SetScaleRatio(200);
    scaled[0].regions = {{2, 0, 0, 100, 100}};
    EXPECT_EQ(scaled.Frame(pinch), "ENTER 2, ON 2, DOWN 2, DRAG 2 dx=0 dy=0, PSTART 2, PINCH 2 pinch=5");

    // A region that holds one finger only gets no pinch, and consumes the touch all the same.
    Rig small;
    small[0].regions = {{1, 0, 0, 240, 240}, {2, 0, 0, 40, 40}};
    EXPECT_EQ(small.Frame(pinch), "ENTER 2, ON 2, DOWN 2, DRAG 2 dx=0 dy=0");
}

}  // namespace
