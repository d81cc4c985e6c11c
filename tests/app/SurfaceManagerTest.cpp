// The surface manager: dispatch across several surfaces, drawing with the current surface, key
// routing and the measuring overlay's mouse editing.
#include "app/SurfaceManagerBase.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "TouchRig.h"
#include "core/Config.h"
#include "draw/Graphics.h"
#include "host/Engine.h"
#include "host/KeyCode.h"

namespace {

using namespace touchrig;

// With two surfaces the log prefixes rig[0] with A and rig[1] with B. The steps cover equal
// priorities, unequal priorities, and surfaces with their own place and scale.
TEST(SurfaceManagerTest, TheLaterSurfaceIsOfferedEqualPrioritiesFirst) {
    Rig rig(2);
    rig[0].regions = {{1, 10, 10, 50, 50}};
    EXPECT_EQ(rig.Frame({Mouse(D, 20, 20)}), "A:ENTER 1, A:ON 1, A:DOWN 1");
    // B's region over it consumes the touch; B delivers first, then A's region leaves.
    rig[1].regions = {{2, 0, 0, 100, 100}};
    EXPECT_EQ(rig.Frame({Mouse(M, 21, 20)}), "B:ENTER 2, B:ON 2, A:LEAVE 1, A:LOST 1");
    // Region 2 never had the DOWN, which went to region 1, so the release brings it UP and LEAVE
    // but neither CLICK nor LOST.
    EXPECT_EQ(rig.Frame({Mouse(U, 21, 20)}), "B:UP 2, B:LEAVE 2");

    // Priority outranks surface order: A's top-priority region takes the touch although B was
    // added later and covers the same point with a max-priority region.
    Rig top(2);
    top[0].regions = {
        {1, 10, 10, 50, 50, 0, [] { return TouchOption::Create(TouchOption::FLAG_TOP_PRIORITY); }}};
    top[1].regions = {
        {2, 0, 0, 100, 100, 0, [] { return TouchOption::Create(TouchOption::FLAG_MAX_PRIORITY); }},
        {3, 0, 0, 100, 100}};
    // Down and up inside one pass give no ENTER or ON; the sequence starts at DOWN.
    EXPECT_EQ(top.Frame({Mouse(D, 20, 20), Mouse(U, 20, 20)}),
              "A:DOWN 1, A:CLICK 1, A:UP 1, A:LEAVE 1, A:LOST 1");

    // Each surface measures in its own place and scale.
    Rig placed(2);
    placed[1].SetLocation(100, 0);
    placed[1].SetScaleRatio(200);
    placed[0].regions = {{1, 0, 0, 100, 100}};
    placed[1].regions = {{2, 10, 10, 20, 20}};
    // On B the point becomes ((130 - 100) / 2, 30 / 2) = (15, 15), inside region 2. On A, x = 130
    // lies right of region 1.
    EXPECT_EQ(placed.Frame({Mouse(D, 130, 30), Mouse(U, 130, 30)}),
              "B:DOWN 2, B:CLICK 2, B:UP 2, B:LEAVE 2, B:LOST 2");
    EXPECT_EQ(placed[1].delivered.at(0).x, 15);
    // Here B measures x as (50 - 100) / 2 = -25, outside region 2, so the touch falls to A.
    EXPECT_EQ(placed.Frame({Mouse(D, 50, 30), Mouse(U, 50, 30)}),
              "A:DOWN 1, A:CLICK 1, A:UP 1, A:LEAVE 1, A:LOST 1");
}

// A pass is cut short only when no surface has anything to dispatch: not while a touch is under
// way, nor until its touch-down region has been let go.
TEST(SurfaceManagerTest, OnlyAPassWithNothingToDispatchIsIdle) {
    Rig rig(2);
    rig[0].regions = {{1, 10, 10, 50, 50}};
    // Both surfaces must be idle, since one with work is enough to need the pass.
    const auto idle = [&rig] { return rig[0].DispatchIdle() && rig[1].DispatchIdle(); };
    rig.Paint();
    EXPECT_TRUE(idle());
    EXPECT_EQ(rig.Pass(), "");
    rig.Feed(Mouse(D, 20, 20));
    EXPECT_FALSE(idle());
    EXPECT_EQ(rig.Pass(), "A:ENTER 1, A:ON 1, A:DOWN 1");
    EXPECT_FALSE(idle());
    // No input arrives in this frame, yet the held touch still yields ON, so a pass skipped here
    // would lose an event.
    EXPECT_EQ(rig.Frame({}), "A:ON 1");
    EXPECT_FALSE(idle());
    EXPECT_EQ(rig.Frame({Mouse(U, 20, 20)}), "A:CLICK 1, A:UP 1, A:LEAVE 1, A:LOST 1");
    EXPECT_TRUE(idle());
    // A tap within one pass leaves its region to be let go in the next.
    EXPECT_EQ(rig.Frame({Mouse(D, 20, 20), Mouse(U, 20, 20)}),
              "A:DOWN 1, A:CLICK 1, A:UP 1, A:LEAVE 1, A:LOST 1");
    std::vector<bool> idleAfter;
    // Idleness is read before each pass, so the first entry is the state the tap left. That pass
    // delivers nothing but lets the region go, and the later entries are true.
    for (int32_t pass = 0; pass < 3; ++pass) {
        idleAfter.push_back(idle());
        EXPECT_EQ(rig.Frame({}), "");
    }
    EXPECT_EQ(idleAfter, (std::vector<bool>{false, true, true}));
    // A region handed to another surface is that surface's to dispatch.
    rig[1].regions = {{2, 0, 0, 10, 10}};
    rig.Paint();
    EXPECT_TRUE(idle());
    EXPECT_TRUE(rig[1].IdlePass());
    // Only the component's owner changes, with no input queued. DispatchIdle() does not notice
    // that, while IdlePass() does, so the two checks are not interchangeable.
    rig[1].GetComponent(0)->surface_ = &rig[0];
    EXPECT_TRUE(rig[1].DispatchIdle());
    EXPECT_FALSE(rig[1].IdlePass());
    EXPECT_EQ(rig.Pass(), "");
}

TEST(SurfaceManagerTest, AReceiverThrowingStopsTheLaterDeliveries) {
    Rig rig(2);
    // FLAG_THROUGH on both regions lets one touch reach both surfaces, so A has deliveries that
    // B's failure can hold back.
    rig[0].regions = {{1, 10, 10, 50, 50, 0, [] { return TouchOption::Create(TouchOption::FLAG_THROUGH); }}};
    rig[1].regions = {{2, 0, 0, 100, 100, 0, [] { return TouchOption::Create(TouchOption::FLAG_THROUGH); }}};
    bool fail = true;
    rig[1].onEvent = [&fail](TouchEvent* e) {
        // The log already holds UP when this throws, which is why the failed pass still lists it.
        if (fail && e->type == TouchEvent::TYPE_UP) throw std::runtime_error("receiver failed");
    };
    rig.Paint();
    rig.Feed(Mouse(D, 20, 20));
    rig.Feed(Mouse(U, 20, 20));
    EXPECT_THROW(rig.Pass(), std::runtime_error);
    EXPECT_EQ(Join(rig.log), "B:DOWN 2, B:CLICK 2, B:UP 2");  // A never delivered
    EXPECT_TRUE(rig[0].Locked());
    fail = false;
    // Nothing new is fed between the passes. The failed pass kept its input, so delivery restarts
    // at DOWN and B receives DOWN, CLICK and UP a second time before A gets its first event.
    EXPECT_EQ(
        rig.Pass(),
        "B:DOWN 2, B:CLICK 2, B:UP 2, B:LEAVE 2, B:LOST 2, A:DOWN 1, A:CLICK 1, A:UP 1, A:LEAVE 1, A:LOST 1");
}

// Notes whether it is the current surface while it draws, and which keys reach it. trace must be
// set before the first draw or key, as it is used without a null check.
class Drawing : public RecordingSurface {
public:
    std::vector<std::string>* trace = nullptr;
    std::string name;
    bool fail = false;
    void Draw(tfw::ui::Graphics* g) override {
        trace->push_back(
            name + (tfw::surface::SurfaceManagerBase::CurrentSurface() == this ? " current" : " other"));
        RecordingSurface::Draw(g);
        // Thrown after the note and the base drawing, so a failing surface still appears in the
        // trace.
        if (fail) throw std::runtime_error("draw failed");
    }
    void OnKeyDown(int32_t key) override { trace->push_back(name + " key " + std::to_string(key)); }
};

TEST(SurfaceManagerTest, DrawsAndRoutesKeysThroughEverySurface) {
    // A manager without surfaces must accept events, drawing and keys, and leave no current
    // surface.
    Manager empty;
    empty.DoEvents();
    empty.Draw(nullptr);
    empty.OnKeyDown(1);
    EXPECT_EQ(Manager::CurrentSurface(), nullptr);

    std::vector<std::string> trace;
    Drawing a, b, c;
    Manager m;
    for (auto [s, n] : {std::pair{&a, "a"}, {&b, "b"}, {&c, "c"}}) {
        s->trace = &trace;
        s->name = n;
        m.AddSurface(s);
    }
    m.Draw(nullptr);
    m.OnKeyDown(16);
    m.OnKeyUp(16);
    // Drawing runs in the order of adding, keys in reverse, so the surface drawn last hears a key
    // first. The key-up adds no line because Drawing notes only key-downs.
    EXPECT_EQ(Join(trace), "a current, b current, c current, c key 16, b key 16, a key 16");

    trace.clear();
    b.fail = true;
    EXPECT_THROW(m.Draw(nullptr), std::runtime_error);
    // The current surface is static state, so it has to be cleared on the throwing path too;
    // otherwise it would go on pointing at a local of this test.
    EXPECT_EQ(Manager::CurrentSurface(), nullptr);
    EXPECT_EQ(Join(trace), "a current, b current");  // c is not drawn in this pass
}

class OverlayTest : public ::testing::Test {
protected:
    OverlayTest() {
        // The surface's size is also the limit for dragged corners, which the 240 in the expected
        // rectangles below comes from.
        surface.SetSize(240, 240);
        manager.AddSurface(&surface);
    }
    // DEBUG is static and the tests switch it on, so it is reset here to keep it from reaching the
    // next test.
    ~OverlayTest() override { tfw::Config::ResetDefaults(); }
    // One frame of input (top-left pixels), then the manager's update.
    void Frame(std::initializer_list<host::HostEvent> events) {
        engine.Input().BeginFrame(0, engine.ScreenHeight());
        for (const host::HostEvent& e : events)
            engine.Input().Apply(e, gui);
        manager.DoEvents();
    }
    static host::HostEvent Left(host::HostEventType type, float x, float y) {
        return host::HostEvent{.type = type, .finger = 0, .x = x, .y = y};
    }
    static host::HostEvent Key(host::HostEventType type, int32_t key) {
        return host::HostEvent{.type = type, .key = key};
    }
    // Gives x, y, width and height rather than two corners; at() throws if the rectangle does not
    // exist.
    std::array<int32_t, 4> Rect(size_t i) const { return Manager::GetPaintRect(manager.PaintRects().at(i)); }

    host::Engine engine{host::EngineSettings{}};
    std::vector<host::GuiEvent> gui;
    RecordingSurface surface;
    Manager manager;
};

TEST_F(OverlayTest, ShiftAndTheMouseDrawMoveAndRemoveRectangles) {
    using T = host::HostEventType;
    tfw::Config::DEBUG = true;
    Frame({Left(T::PointerDown, 30, 40)});  // no shift: nothing
    Frame({Left(T::PointerUp, 30, 40)});
    EXPECT_TRUE(manager.PaintRects().empty());

    // No KeyUp follows in this test, so shift stays held through all later frames.
    Frame({Key(T::KeyDown, host::key::LeftShift), Left(T::PointerDown, 30, 40)});
    Frame({Left(T::PointerMove, 80, 70)});
    // The corners (30, 40) and (80, 70) give a width of 80 - 30 = 50 and a height of 70 - 40 = 30.
    EXPECT_EQ(Rect(0), (std::array<int32_t, 4>{30, 40, 50, 30}));
    EXPECT_EQ(manager.CurrentPaintRect(), 0);
    Frame({Left(T::PointerUp, 80, 70)});
    Frame({});
    EXPECT_EQ(manager.CurrentPaintRect(), -1);

    // The bottom-right handle sits at (80, 70): grabbed a little off, dragged out of the surface.
    Frame({Left(T::PointerDown, 82, 71)});
    Frame({Left(T::PointerMove, 300, 90)});
    // x = 300 is held at the surface's edge, so the width is 240 - 30 = 210. The corner takes the
    // mouse's own y, without the grab offset: 90 - 40 = 50.
    EXPECT_EQ(Rect(0), (std::array<int32_t, 4>{30, 40, 210, 50}));
    Frame({Left(T::PointerUp, 300, 90)});
    // The top-left handle at (29, 39).
    Frame({Left(T::PointerDown, 29, 39)});
    Frame({Left(T::PointerMove, 10, 10)});
    // The opposite corner stays at (240, 90), so the size grows to 240 - 10 = 230 by 90 - 10 = 80.
    EXPECT_EQ(Rect(0), (std::array<int32_t, 4>{10, 10, 230, 80}));
    Frame({Left(T::PointerUp, 10, 10)});

    int32_t rect = 0, handle = 0;
    EXPECT_TRUE(manager.GetSelectPaintPoint(240, 90, rect, handle));
    EXPECT_EQ(handle, 2);
    EXPECT_FALSE(manager.GetSelectPaintPoint(150, 150, rect, handle));
    // A miss also resets the rectangle index to -1, so a caller cannot go on using the earlier
    // hit.
    EXPECT_EQ(rect, -1);

    // Drawn in the first surface's scale, which is put back afterwards.
    surface.SetScaleRatio(150);
    tfw::ui::Graphics g(nullptr, nullptr);
    std::array<int32_t, 4> whole = g.GetRenderRectangle();
    manager.Draw(&g);
    EXPECT_EQ(g.GetScale(), 100);
    EXPECT_EQ(g.GetRenderRectangle(), whole);
    surface.SetScaleRatio(100);

    // The right button removes the last rectangle when none is current.
    Frame({host::HostEvent{.type = T::MouseDown, .button = 1, .x = 5, .y = 5}});
    EXPECT_TRUE(manager.PaintRects().empty());

    tfw::Config::DEBUG = false;
    // Shift is still down, so DEBUG being off is all that keeps this press from starting a
    // rectangle.
    Frame({Left(T::PointerDown, 30, 40)});
    EXPECT_TRUE(manager.PaintRects().empty());
}

TEST(OverlayGeometryTest, RectanglesAndHandles) {
    Manager::PaintRect points{Manager::Point{40.95f, 10}, Manager::Point{12.2f, 30.9f}};
    // The corners may come in either order. The left edge 12.2 becomes 12, while the right edge
    // 40.95 counts as 41 and the bottom 30.9 as 31, giving 41 - 12 = 29 and 31 - 10 = 21.
    EXPECT_EQ(Manager::GetPaintRect(points), (std::array<int32_t, 4>{12, 10, 29, 21}));
    auto h = Manager::GetPaintHandlePoint(points);
    // Handles run clockwise from the top left. The left and top ones sit one pixel outside (12 -
    // 1, 10 - 1), the right and bottom ones at position plus size (12 + 29, 10 + 21).
    EXPECT_EQ(h[0], (Manager::Point{11, 9}));
    EXPECT_EQ(h[1], (Manager::Point{41, 9}));
    EXPECT_EQ(h[2], (Manager::Point{41, 31}));
    EXPECT_EQ(h[3], (Manager::Point{11, 31}));
}

}  // namespace
