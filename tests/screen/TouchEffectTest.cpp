// Touch effects: the 400 ms life, the steps of a button effect, speeds that stop at zero, the
// order of drawing and the reuse of pooled effects.
#include <gtest/gtest.h>

#include <vector>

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

}  // namespace
