// Touch regions and options: keys, priorities, the shared option pool, copies, the registration
// bracket and its pools, lookups, hit tests and the surface's size in game units.
#include "app/TouchComponent.h"

#include <gtest/gtest.h>

#include "TouchRig.h"
#include "core/Exception.h"
#include "draw/Graphics.h"

namespace {

using namespace touchrig;

// Declared first in a test, so destroyed last, after the locals that hold pool options; it also
// runs when an ASSERT returns early.
struct PoolReset {
    ~PoolReset() { TouchOption::ResetPoolForTest(); }
};

TEST(TouchComponentTest, KeysJoinIdAndUnsignedValue) {
    // The value's bits fill the lower 32 unsigned. Sign-extended, -1 would overwrite the id and
    // make the key -1.
    EXPECT_EQ(TouchComponent::GetKey(3, -1), 0x3'FFFF'FFFFLL);
    EXPECT_EQ(TouchComponent::GetKey(-1, 5), static_cast<int64_t>(0xFFFF'FFFF'0000'0005ULL));
    EXPECT_EQ(TouchComponent::GetId(TouchComponent::GetKey(-7, -9)), -7);
    EXPECT_EQ(TouchComponent::GetValue(TouchComponent::GetKey(-7, -9)), -9);
}

// Mixed flags fix the order of the checks: minimum yields to both top and maximum. Flags unrelated
// to priority leave 1.
TEST(TouchComponentTest, PriorityTakesTheFirstMatchingFlag) {
    PoolReset reset;
    struct Case {
        int32_t flag;
        int32_t priority;
    } cases[] = {
        {0, 1},
        {TouchOption::FLAG_MIN_PRIORITY, 0},
        {TouchOption::FLAG_MAX_PRIORITY, 2},
        {TouchOption::FLAG_TOP_PRIORITY, 3},
        {TouchOption::FLAG_MIN_PRIORITY | TouchOption::FLAG_TOP_PRIORITY, 3},
        {TouchOption::FLAG_MIN_PRIORITY | TouchOption::FLAG_MAX_PRIORITY, 2},
        {TouchOption::FLAG_THROUGH | TouchOption::FLAG_SAME_ID, 1},
    };
    TouchComponent c;
    EXPECT_EQ(c.GetPriority(), 1);  // no option
    for (const Case& k : cases) {
        // Nothing unlocks the pool here, so each round gets a further option.
        c.option = TouchOption::Create(k.flag);
        EXPECT_EQ(c.GetPriority(), k.priority) << k.flag;
    }
}

TEST(TouchOptionTest, PoolHandsOutUnlockedOptionsClean) {
    PoolReset reset;
    auto a =
        TouchOption::Drag(10, 20, TouchOption::FLAG_THROUGH)->Margin(1, 2, 3, 4)->Collision(2)->Collision(8);
    auto b = TouchOption::Drag(0, 0, 100, 50, 4, 2);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->dragGridH, 20.0f);
    EXPECT_EQ(*a->margin, (std::vector<int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(a->collisionBits, 10);
    EXPECT_EQ(*b->dragCell, (std::vector<int32_t>{0, 0, 100, 50, 4, 2}));
    EXPECT_EQ(TouchOption::Pool().size(), 2u);

    // Unlocking frees an option for reuse, not dropping the pointer: the test still holds a, yet
    // Create hands out the same object, so its old settings are gone.
    TouchOption::UnlockPool();
    auto c = TouchOption::Create(TouchOption::FLAG_MARKER);
    EXPECT_EQ(c, a);  // the first unlocked one, cleaned
    EXPECT_EQ(c->flag, TouchOption::FLAG_MARKER);
    EXPECT_FALSE(c->margin);
    EXPECT_EQ(c->collisionBits, 0);
    EXPECT_EQ(c->dragGridW, 0);
    EXPECT_EQ(TouchOption::Create(), b);
    EXPECT_EQ(TouchOption::Pool().size(), 2u);
    // Both entries are locked again, so a third is made, and the pool keeps it though the result
    // is dropped.
    TouchOption::Create();
    EXPECT_EQ(TouchOption::Pool().size(), 3u);
}

TEST(TouchOptionTest, ArgumentsAreSharedButCopiesOwnTheirArrays) {
    PoolReset reset;
    auto args = std::make_shared<std::vector<int32_t>>(std::vector<int32_t>{1, 2});
    // The option keeps the caller's vector itself, so writes through args show in o.
    auto o = TouchOption::Create(args)->ExtendValues(9);
    (*args)[0] = 5;
    EXPECT_EQ((*o->args)[0], 5);

    // Taken between two writes to args: the copy stays at {5, 2} while o sees 6.
    TouchOption copy(*o);
    (*args)[1] = 6;
    o->extendValues->at(0) = 0;
    EXPECT_EQ(*copy.args, (std::vector<int32_t>{5, 2}));
    EXPECT_EQ(*copy.extendValues, (std::vector<int32_t>{9}));
    EXPECT_TRUE(copy.Lock);
    EXPECT_FALSE(copy.dragCell);

    TouchComponent src;
    src.id = 4;
    src.value = 7;
    src.SetPaint(3, 5, 11);
    src.option = o;
    src.hasCount = 2;
    // Key, paint data and a duplicate of the option carry over; hasCount starts at 0 and the lock
    // is set.
    TouchComponent dup(src);
    EXPECT_EQ(dup.GetKey(), src.GetKey());
    EXPECT_EQ(dup.paintFrame, 11);
    EXPECT_TRUE(dup.isLock);
    EXPECT_EQ(dup.hasCount, 0);
    ASSERT_TRUE(dup.option);
    EXPECT_NE(dup.option, o);
    EXPECT_EQ((*dup.option->args)[1], 6);
}

class RegistrationTest : public ::testing::Test {
protected:
    RegistrationTest() { s = &rig[0]; }
    Rig rig;
    RecordingSurface* s;
};

TEST_F(RegistrationTest, RegistersOnlyInsideTheBracketOrWhileDrawingOffscreen) {
    EXPECT_EQ(s->AddTouchComponent(1, 0, 0, 10, 10, 0), nullptr);
    EXPECT_EQ(s->GetComponentLength(), 0);
    {
        tfw::ui::Graphics offscreen(nullptr, nullptr);
        // A current Graphics admits components without a bracket. It must be unset before
        // offscreen is destroyed, or the pointer would dangle.
        tfw::ui::Graphics::SetCurrent(&offscreen);
        EXPECT_TRUE(s->RegistTouch());
        EXPECT_NE(s->AddTouchComponent(1, 0, 0, 10, 10, 0), nullptr);
        tfw::ui::Graphics::SetCurrent(nullptr);
    }
    EXPECT_EQ(s->GetComponentLength(), 1);
    // The component from the offscreen drawing stays listed until cleared and would spoil the
    // counts below.
    s->ClearTouchComponent();

    s->BeginTouchRegist(nullptr);
    auto a = s->AddTouchComponent(1, 0, 0, 10, 10, 5);
    auto b = s->AddTouchComponent(1, 20, 0, 10, 10, 5);  // same key, listed twice
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->surface_, s);
    EXPECT_EQ(s->GetComponentLength(), 2);
    // For a duplicate key the lookups return the first one registered. An unknown key gives null,
    // a bad index throws.
    EXPECT_EQ(s->GetComponent(1, 5), a);
    EXPECT_EQ(s->GetComponentId(1), a);
    EXPECT_EQ(s->GetComponent(1, 6), nullptr);
    EXPECT_EQ(s->GetComponent(1), b);
    EXPECT_THROW(s->GetComponent(2), tfw::ArgumentOutOfRangeException);
    EXPECT_THROW(s->GetComponent(-1), tfw::ArgumentOutOfRangeException);
    // Found by id and value, not by identity: probe was never registered.
    TouchComponent probe;
    probe.id = 1;
    probe.value = 5;
    EXPECT_TRUE(s->ExistTouchComponent(probe));
    probe.value = 4;
    EXPECT_FALSE(s->ExistTouchComponent(probe));

    // A prepared copy is listed as it is.
    auto copy = std::make_shared<TouchComponent>(*a);
    EXPECT_EQ(s->AddTouchComponent(copy), copy);
    EXPECT_EQ(s->GetComponentLength(), 3);
    s->EndTouchRegist(nullptr);
    EXPECT_EQ(s->AddTouchComponent(copy), nullptr);
}

class Refusing : public RecordingSurface {
public:
    bool CanRegistComponent() override { return false; }
};

TEST_F(RegistrationTest, ARefusingSurfaceReturnsTheComponentUnlisted) {
    Refusing r;
    r.BeginTouchRegist(nullptr);
    auto c = r.AddTouchComponent(1, 0, 0, 10, 10, 0);
    // A non-null result therefore does not prove that the component is listed.
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->id, 1);
    EXPECT_EQ(r.GetComponentLength(), 0);
}

TEST_F(RegistrationTest, ComponentsHeldByATouchAreNotHandedOutAgain) {
    s->regions = {{1, 10, 10, 50, 50, 0, [] { return TouchOption::Create(TouchOption::FLAG_MARKER); }},
                  {2, 100, 10, 50, 50}};
    rig.Frame({Mouse(MotionEvent::ACTION_DOWN, 20, 20)});  // region 1 is held
    std::shared_ptr<TouchComponent> held = s->StartTouchList().at(0)->component;
    std::shared_ptr<TouchOption> heldOption = held->option;
    // Null unless held is listed as region 1, so the assertion below stops a test built on the
    // wrong object.
    std::shared_ptr<TouchComponent> free = s->GetComponent(1, 0) == held ? s->GetComponent(2, 0) : nullptr;
    ASSERT_NE(free, nullptr);

    // Registers the regions afresh. Region 1 comes first and skips the locked component, so it
    // takes the one that served region 2, whose id turns from 2 to 1.
    rig.Paint();
    EXPECT_NE(s->GetComponent(1, 0), held);
    EXPECT_NE(s->GetComponent(1, 0)->option, heldOption);
    EXPECT_EQ(s->GetComponent(1, 0)->option->flag, TouchOption::FLAG_MARKER);
    EXPECT_TRUE(held->isLock);
    EXPECT_TRUE(heldOption->Lock);
    EXPECT_EQ(s->GetComponent(0), free);  // the unheld one is the first handed out
    EXPECT_EQ(free->id, 1);
}

TEST(SurfaceGeometryTest, HitTestsAndGameSize) {
    // Left and top edges count as inside, right and bottom do not. In the last row rx + rw exceeds
    // int32, so a 32-bit sum would overflow; x is only 7 past rx, a hit.
    struct Hit {
        int32_t x, y, rx, ry, rw, rh;
        bool hit;
    } hits[] = {
        {0, 0, 0, 0, 10, 10, true},   {9, 9, 0, 0, 10, 10, true},
        {10, 5, 0, 0, 10, 10, false}, {5, 10, 0, 0, 10, 10, false},
        {-1, 5, 0, 0, 10, 10, false}, {0, 0, 0, 0, 0, 10, false},
        {0, 0, 0, 0, 10, -3, false},  {2147483647, 0, 2147483640, 0, 100, 1, true},
    };
    for (const Hit& h : hits)
        EXPECT_EQ(SurfaceBase::CheckHitPointRect(h.x, h.y, h.rx, h.ry, h.rw, h.rh), h.hit)
            << h.x << "," << h.y;

    RecordingSurface s;
    s.SetSize(360, 200);
    // A percentage: 360 * 100 / 150 is 240, and 200 * 100 / 150 is 133.3, cut to 133.
    s.SetScaleRatio(150);
    EXPECT_EQ(s.GetGameWidth(), 240);
    EXPECT_EQ(s.GetGameHeight(), 133);
    int32_t drawnWidth = 0;
    tfw::ui::Graphics g(nullptr, nullptr);
    // Records the width seen inside Draw, where the scale of the Graphics replaces the surface's
    // ratio.
    struct Drawn : RecordingSurface {
        int32_t* out;
        void Draw(tfw::ui::Graphics*) override { *out = GetGameWidth(); }
    } d;
    d.out = &drawnWidth;
    d.SetSize(360, 200);
    d.SetScaleRatio(150);
    d.OnDraw(&g);  // the drawing's scale is 100
    EXPECT_EQ(drawnWidth, 360);
    g.Scale(150);
    d.OnDraw(&g);
    EXPECT_EQ(drawnWidth, 240);
    EXPECT_EQ(d.GetGameWidth(), 240);  // after the draw: the surface's own ratio
}

TEST(SurfaceGeometryTest, AFailingDrawStillEndsTheDraw) {
    struct Failing : RecordingSurface {
        void Draw(tfw::ui::Graphics*) override { throw std::runtime_error("draw failed"); }
    } f;
    tfw::ui::Graphics g(nullptr, nullptr);
    // Measured at scale 50 the width would be 200, so reading 100 afterwards shows that the draw
    // was ended despite the exception.
    g.Scale(50);
    f.SetSize(100, 100);
    EXPECT_THROW(f.OnDraw(&g), std::runtime_error);
    EXPECT_EQ(f.GetGameWidth(), 100);  // no longer measured in the drawing's scale
}

}  // namespace
