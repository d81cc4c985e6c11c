// The screen drawing and the map layer (recorded draw calls), and the camera by touch: drag,
// the wobble rule, taps that select, pinch within the zoom limits.

#include <algorithm>

#include "GameFormFixture.h"
#include "app/TouchEvent.h"

namespace gameformtest {
namespace {

using Fixture = GameFormFixture;
using tfw::surface::TouchEvent;

// Looks for the part anywhere inside a line, since a recorded call also carries its other
// arguments.
bool Has(const paintertest::Lines& lines, const std::string& part) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

TEST_F(Fixture, TheStaticLayerIsRenderedTwicePerRequestAndOtherwiseOnlyMoved) {
    ASSERT_NE(layer_, nullptr);
    paintertest::RecordingGraphics g;
    form_->isActive_ = [] { return true; };
    // The first request is already waiting, so two of these four renders draw the still layer and
    // the other two only place it.
    for (int i = 0; i < 4; ++i) form_->DynamicRender(g);
    EXPECT_EQ(layer_->staticRenders, 2);
    game::Camera::pos.Set(30, -12, 0);
    form_->DynamicRender(g);
    EXPECT_EQ(layer_->staticRenders, 2);
    // The layer moves against the camera: a camera at (30,-12) puts it at (-30,12) only if both
    // axes are negated, and here y keeps its sign.
    EXPECT_EQ(layer_->transform, (std::array<int32_t, 2>{-30, -12}));
    // A week change asks again.
    SetClock(0, 3, 0, 10800 - 27);
    Frames(1);
    for (int i = 0; i < 3; ++i) form_->DynamicRender(g);
    // The roll of the week made a new request, which adds two renders to the earlier two; the
    // third call adds none.
    EXPECT_EQ(layer_->staticRenders, 4);
    // Not the active form: the layer keeps its picture.
    form_->SetAllDraw();
    form_->isActive_ = [] { return false; };
    // The request from SetAllDraw is waiting, but an inactive form returns false before it touches
    // the layer.
    EXPECT_FALSE(form_->DynamicRender(g));
    EXPECT_EQ(layer_->staticRenders, 4);
}

TEST_F(Fixture, TheStaticLayerHoldsTheMapsFloorChipsDrawnForTheCameraAtTheOrigin) {
    BindMap();
    // Away from the origin on purpose: the floor is drawn as if the camera stood at (0,0), and the
    // check further down shows that this position is restored.
    game::Camera::pos.Set(50, 20, 0);
    paintertest::RecordingGraphics g;
    form_->isActive_ = [] { return true; };
    form_->DynamicRender(g);
    const auto& lines = layer_->graphics.lines;
    EXPECT_TRUE(Has(lines, "seb chip:0")) << ::testing::PrintToString(lines);
    EXPECT_TRUE(Has(lines, "seb chip:1"));  // the build-area floor
    EXPECT_EQ(game::Camera::pos, game::Camera::Vector3D(50, 20, 0));  // the camera is back
    // The sky of the week fills the dynamic layer first.
    ASSERT_FALSE(g.lines.empty());
    EXPECT_EQ(g.lines[0], "color 68,197,233");
    // Drawing the same state twice gives the same calls.
    paintertest::RecordingGraphics again;
    layer_->graphics.lines.clear();
    // Without a new request the second drawing could skip the still layer and would not repeat the
    // same work.
    form_->SetAllDraw();
    form_->DynamicRender(again);
    EXPECT_EQ(again.lines, g.lines);
}

TEST_F(Fixture, TheScreenShowsTheCalendarAndMoneyAndRegistersItsTouchRegions) {
    SetClock(2, 7, 1, 4400);
    AppData::GetInstance()->save_->lngs->at(AppData::SAVEL_MONEY) = -1234567;
    form_->usePacks_ = false;
    form_->packs_ = packs_.packs;
    const auto before = Ints();
    paintertest::RecordingGraphics g;
    form_->DrawScreen(g);
    EXPECT_EQ(Ints(), before);  // drawing changes no state
    // Money below zero is written in red, with separators between the thousands.
    EXPECT_TRUE(Has(g.lines, "color 255,0,0")) << ::testing::PrintToString(g.lines);
    EXPECT_TRUE(Has(g.lines, "-1,234,567"));
    // Each drawing of the screen counts this up by one. It belongs to the form and not to the
    // saved values compared above.
    EXPECT_EQ(form_->weekDrawCnt, 1);
    EXPECT_EQ(form_->errFunc_, -1);
    EXPECT_EQ(services_.touches, (std::vector<std::string>{"17 0,24 240x216 v0 drag f0", "4 0,-200 240x234 v22 f32"}));
    services_.touches.clear();
    form_->ChangeState(GameForm::STATE_CHASE_CHARA);
    form_->DrawScreen(g);
    // The chase state takes no touches on the map, so the same drawing registers no region.
    EXPECT_TRUE(services_.touches.empty());
}

TEST_F(Fixture, TheZoomFollowsTheSurfacesMinimum) {
    EXPECT_EQ(form_->GetScaleMin(), 60);
    form_->scale_ = 60;
    form_->SetSurfaceSize(320, 400);
    paintertest::RecordingGraphics g;
    // The surface size alone sets a new minimum; it is this drawing that lifts a scale below it,
    // here from 60 to 75.
    form_->DrawScreen(g);
    EXPECT_EQ(form_->scale_, 75);
    // The view is measured in unscaled pixels, rounded down: 320 * 100 / 75 gives 426.
    EXPECT_EQ(GameForm::GAME_VIEW_W, 320 * 100 / 75);
}

TouchEvent Touch(int32_t type, int32_t x, int32_t y, int32_t dx = 0, int32_t dy = 0, int32_t pinch = 0) {
    TouchEvent e;
    e.type = type;
    e.x = x;
    e.y = y;
    e.dx = dx;
    e.dy = dy;
    e.pinch = pinch;
    return e;
}

// DecideKeyState takes over the presses gathered so far, and the pulse is then read from them. A
// second call without a new press therefore returns false, which the tap test relies on.
bool SelectPressed() {
    tfw::Canvas* c = tfw::Canvas::GetInstance();
    c->DecideKeyState();
    return c->CheckKeyPulse(tfw::Canvas::KEY_SELECT);
}

TEST_F(Fixture, ADragScrollsTheMapAfterTheWobbleAndATapAfterItDoesNothing) {
    BindMap();
    game::Camera::camera_address = {3, 2};
    // False means that the map's region has taken the touch; another region's id gets true.
    EXPECT_FALSE(form_->OnTouchEvent(GameForm::ID_CAMERA, Touch(TouchEvent::TYPE_DOWN, 120, 140)));
    EXPECT_TRUE(form_->OnTouchEvent(5, Touch(TouchEvent::TYPE_DOWN, 120, 140)));  // not the map's
    // Three pixels from the point of contact count as wobble: the camera stays and no drag point
    // is stored.
    form_->OnTouchCamera(TouchEvent::TYPE_GRID_DRAG, Touch(TouchEvent::TYPE_GRID_DRAG, 123, 137, 3, -3));
    EXPECT_EQ(game::Camera::pos, game::Camera::Vector3D(0, 0, 0));
    EXPECT_TRUE(form_->touchCameraPoint_.empty());
    form_->OnTouchCamera(TouchEvent::TYPE_GRID_DRAG, Touch(TouchEvent::TYPE_GRID_DRAG, 150, 160, 27, 23));
    // Once the drag starts, the whole way from the first contact counts, not just the last event's
    // 27 and 23. From (120,140) to (150,160) is (30,20), which moves the camera by -30 in x and
    // +20 in y.
    EXPECT_EQ(game::Camera::pos, game::Camera::Vector3D(-30, 20, 0));
    for (int i = 0; i < 6; ++i)
        form_->OnTouchCamera(TouchEvent::TYPE_GRID_DRAG, Touch(TouchEvent::TYPE_GRID_DRAG, 150 + i, 160, 1, 0));
    // Seven drag events have passed the wobble by now, but the list keeps no more than five
    // points.
    EXPECT_EQ(form_->touchCameraPoint_.size(), 5u);
    form_->OnTouchCamera(TouchEvent::TYPE_CLICK, Touch(TouchEvent::TYPE_CLICK, 155, 160));
    EXPECT_FALSE(SelectPressed());
    // Two fingers never drag.
    form_->OnTouchCamera(TouchEvent::TYPE_DOWN, Touch(TouchEvent::TYPE_DOWN, 100, 100));
    form_->SetTouchCount(2);
    form_->OnTouchCamera(TouchEvent::TYPE_GRID_DRAG, Touch(TouchEvent::TYPE_GRID_DRAG, 180, 180, 80, 80));
    EXPECT_TRUE(form_->touchCameraPoint_.empty());
}

TEST_F(Fixture, ATapOnAnEmptyBuildAreaCellPressesSelectOnceAndOutsideItNot) {
    BindMap();
    struct Case {
        std::array<int32_t, 2> cell;
        bool select;
    };
    for (const Case& c : {Case{{3, 2}, true}, Case{{1, 1}, false}, Case{{9, 9}, false}}) {
        game::Camera::camera_address = c.cell;
        form_->OnTouchCamera(TouchEvent::TYPE_DOWN, Touch(TouchEvent::TYPE_DOWN, 120, 140));
        // A movement of (2,1) stays within the wobble, so the touch still ends as a tap.
        form_->OnTouchCamera(TouchEvent::TYPE_GRID_DRAG, Touch(TouchEvent::TYPE_GRID_DRAG, 122, 141, 2, 1));
        form_->OnTouchCamera(TouchEvent::TYPE_CLICK, Touch(TouchEvent::TYPE_CLICK, 122, 141));
        EXPECT_EQ(SelectPressed(), c.select) << c.cell[0] << "," << c.cell[1];
        EXPECT_FALSE(SelectPressed());
    }
}

TEST_F(Fixture, APinchZoomsWithinTheLimitsAndEndsTheTouchsScrolling) {
    struct Step {
        int32_t pinch, accumulator, scale;
    };
    form_->OnTouchCamera(TouchEvent::TYPE_DOWN, Touch(TouchEvent::TYPE_DOWN, 120, 140));
    // The accumulator starts at 120 and is held between 60 and 240. Above 140 the scale is the
    // accumulator less 40, so 150 gives 110, and at 130 and 140 it rests at 100. The step of 200
    // would reach 350 and stops at 240, scale 200. At 80 and 60 the scale equals the accumulator,
    // and the last step stops at 60 instead of -20.
    const Step steps[] = {{10, 130, 100}, {10, 140, 100}, {10, 150, 110}, {200, 240, 200},
                          {-100, 140, 100}, {-60, 80, 80}, {-100, 60, 60}};
    for (const Step& s : steps) {
        // Cleared for each step, so the check below sees only the request made by this pinch.
        form_->isUpdateStaticRender = false;
        const int32_t before = form_->scale_;
        form_->OnTouchCamera(TouchEvent::TYPE_PINCH, Touch(TouchEvent::TYPE_PINCH, 120, 140, 0, 0, s.pinch));
        EXPECT_EQ(form_->pinchScaleValue_, s.accumulator);
        EXPECT_EQ(form_->scale_, s.scale);
        EXPECT_EQ(form_->isUpdateStaticRender, before != s.scale);  // every zoom change redraws
    }
    // The finger is still down from the start of the test. After a pinch its movement no longer
    // scrolls, so the camera has to stay at the origin.
    form_->OnTouchCamera(TouchEvent::TYPE_GRID_DRAG, Touch(TouchEvent::TYPE_GRID_DRAG, 200, 200, 80, 60));
    EXPECT_EQ(game::Camera::pos, game::Camera::Vector3D(0, 0, 0));
}

}  // namespace
}  // namespace gameformtest
