// Touch effects: the 400 ms life, the steps of a button effect, speeds that stop at zero, the
// order of drawing and the reuse of pooled effects; the growing effects' matrix (to the screen,
// grown about the anchor, following the map's zoom) and the state restored after their content.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "app/SurfaceBase.h"
#include "draw/Graphics.h"
#include "draw/Matrix.h"
#include "screen/TouchEffect.h"

namespace {

using game::TouchEffect;
using game::TouchEffectManager;

class TouchEffectTest : public ::testing::Test {
protected:
    void SetUp() override {
        em->ResetForTest();
        TouchEffectManager::SetClock([this] { return now; });
    }
    void TearDown() override { em->ResetForTest(); }
    TouchEffectManager* em = TouchEffectManager::GetInstance();
    int64_t now = 5000;
};

TEST_F(TouchEffectTest, ButtonStepsThenEndsAtTheFirstAdvanceAfter400ms) {
    TouchEffect* e = em->AddEffect(nullptr, TouchEffect::ID_BUTTON, 0, 0, nullptr);
    std::vector<int32_t> ratios;
    for (; now < 5400; now += 50) {
        ratios.push_back(e->ButtonSrcRatio(now));
        em->Frame();
    }
    EXPECT_EQ(ratios, (std::vector<int32_t>{160, 142, 124, 106, 88, 70, 52, 34}));
    EXPECT_EQ(em->Effects().size(), 1u);
    em->Frame();  // at 400 ms
    EXPECT_TRUE(em->Effects().empty());
}

TEST_F(TouchEffectTest, SpeedStopsWhenAccelerationTurnsIt) {
    TouchEffect* e = em->AddEffect(nullptr, TouchEffect::ID_BUTTON, 0, 0, nullptr);
    e->vx_ = 10;
    e->ax_ = -100;
    now += 200;  // 10 - 100 x 0.2 would be -10: it stops instead
    em->Frame();
    EXPECT_FLOAT_EQ(e->x_, 2.0f);
    EXPECT_FLOAT_EQ(e->vx_, 0.0f);
}

TEST_F(TouchEffectTest, PoolReusesTheFirstFreeEffect) {
    TouchEffect* a = em->AddEffect(nullptr, TouchEffect::ID_BUTTON, 1, 0, nullptr);
    TouchEffect* b = em->AddEffect(nullptr, TouchEffect::ID_ARROW, 2, 0, nullptr);
    EXPECT_EQ(em->Effects(), (std::vector<TouchEffect*>{a, b}));  // drawn in the order added
    now += 400;
    em->Frame();
    EXPECT_TRUE(em->Effects().empty());
    EXPECT_EQ(em->AddEffect(nullptr, TouchEffect::ID_BUTTON, 3, 0, nullptr), a);
    EXPECT_EQ(em->PoolSize(), 2u);
    em->RemoveId(TouchEffect::ID_BUTTON);
    EXPECT_TRUE(em->Effects().empty());
}

class Plain : public tfw::surface::SurfaceBase {
public:
    void OnTouchEvent(tfw::surface::TouchEvent*) override {}
    void Draw(tfw::ui::Graphics*) override {}
    bool IsGameSurface() const override { return false; }
    void RotateClear() override {}
};

TEST_F(TouchEffectTest, GrowingEffectsDrawUnderTheirMatrixAndRestoreTheGraphics) {
    Plain surface;
    surface.SetLocation(10, 20);
    surface.SetScaleRatio(200);
    struct Seen {
        std::array<float, 2> anchor, right;
        bool filter;
    };
    std::vector<Seen> seen;
    auto record = [&seen](game::TouchEffect&, tfw::ui::Graphics& g) {
        const tfw::ui::Matrix m = g.GetMatrix();
        Seen s{{30, 40}, {40, 40}, g.IsLinearFilter()};
        m.MapPoints(s.anchor[0], s.anchor[1]);
        m.MapPoints(s.right[0], s.right[1]);
        seen.push_back(s);
    };
    auto at = [](float x, float y) {
        return [x, y](game::TouchEffect&) -> std::optional<std::array<float, 2>> { return std::array<float, 2>{x, y}; };
    };
    TouchEffectManager::SetContent(TouchEffect::ID_TM_BUTTON, {at(30, 40), record});
    TouchEffectManager::SetContent(TouchEffect::ID_MAPCHIP, {at(30, 40), record});
    TouchEffectManager::SetContent(TouchEffect::ID_HUMAN, {[](TouchEffect&) { return std::nullopt; }, record});
    TouchEffectManager::SetContent(TouchEffect::ID_COM_IMG,
                                   {at(0, 0), [](TouchEffect&, tfw::ui::Graphics&) { throw std::runtime_error("bad"); }});
    TouchEffectManager::SetZoom([] { return 50; });
    em->AddEffect(&surface, TouchEffect::ID_COM_IMG, 0, 0, nullptr);  // fails: logged, the rest still drawn
    em->AddEffect(&surface, TouchEffect::ID_TM_BUTTON, 0, 0, nullptr);
    em->AddEffect(&surface, TouchEffect::ID_HUMAN, 0, 0, nullptr);  // the person left: nothing
    now += 100;                                                      // step 2
    em->AddEffect(&surface, TouchEffect::ID_MAPCHIP, 0, 0, nullptr);  // step 0, zoomed
    tfw::ui::Graphics g;
    g.LinearFilter(false);
    em->Draw(&g);
    ASSERT_EQ(seen.size(), 2u);
    // The button grows 1.35 times about its anchor (10 + 2 x 30, 20 + 2 x 40), unzoomed.
    EXPECT_FLOAT_EQ(seen[0].anchor[0], 70);
    EXPECT_FLOAT_EQ(seen[0].anchor[1], 100);
    EXPECT_NEAR(seen[0].right[0], 70 + 10 * 2 * 1.35f, 1e-3);
    EXPECT_TRUE(seen[0].filter);
    // The map chip follows a half zoom about the surface's corner, shifted (1 - 0.5) x 24 x 2.
    EXPECT_FLOAT_EQ(seen[1].anchor[0], 10 + 0.5f * 60 + 24);
    EXPECT_FLOAT_EQ(seen[1].anchor[1], 20 + 0.5f * 80);
    EXPECT_TRUE(g.GetMatrix().IsIdentity());
    EXPECT_FALSE(g.IsLinearFilter());
}

}  // namespace
