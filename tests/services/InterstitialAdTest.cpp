// The interstitial's loading indicator as drawn: off unless shown, its dots by the clock, and the
// drawing's scale put back.

#include "core/Clock.h"
#include "draw/Graphics.h"
#include "draw/TextFixture.h"
#include "services/InterstitialAd.h"

namespace servicetest {
namespace {

using tfw::InterstitialAd;
using tfw::String;
using tfw::ui::Graphics;

class InterstitialAdTest : public drawtest::TextTest {
protected:
    ~InterstitialAdTest() override { InterstitialAd::SetShowLoading(false); }
    Graphics g_;
};

TEST_F(InterstitialAdTest, DrawsOnlyWhileShownAndRestoresTheScale) {
    g_.ResetRender();
    g_.Scale(150.0f);
    EXPECT_TRUE(Queued(g_, [&] { InterstitialAd::DrawLoading(&g_); }).empty());

    InterstitialAd::SetShowLoading(true);
    for (const auto& [ms, dots] : {std::pair{1250, ".."}, std::pair{1600, ""}, std::pair{1450, "..."}}) {
        tfw::Clock::SetFixedMillis(ms);
        const auto q = Queued(g_, [&] { InterstitialAd::DrawLoading(&g_); });
        ASSERT_EQ(q.size(), 1u) << ms;
        EXPECT_EQ(q[0].Text, String("Loading Advert") + dots) << ms;  // the English built-in text
        EXPECT_EQ(q[0].Size, 10);
        EXPECT_FLOAT_EQ(g_.GetScale(), 150.0f);
    }
}

}  // namespace
}  // namespace servicetest
