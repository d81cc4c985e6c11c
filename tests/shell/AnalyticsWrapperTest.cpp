// The game's analytics wrapper: its property id, its joined page and its idle dispatch.

#include <gtest/gtest.h>

#include "shell/AnalyticsTracker.h"
#include "support/GameStateFixture.h"

namespace shelltest {
namespace {

class AnalyticsWrapperTest : public gametest::GameStateFixture {
protected:
    void SetUp() override {
        gametest::GameStateFixture::SetUp();
        tfw::AnalyticsTracker::ResetForTest();
        tfw::AnalyticsTracker::Setup();
    }
    void TearDown() override {
        tfw::AnalyticsTracker::ResetForTest();
        gametest::GameStateFixture::TearDown();
    }
};

TEST_F(AnalyticsWrapperTest, PartsBecomeOnePageUnderTheGamesId) {
    const int32_t before = tfw::AnalyticsTracker::DispatchRequests();
    game::analytics::AnalyticsTracker::TrackPageView(false, {"a", "b"});
    game::analytics::AnalyticsTracker::DispatchPageView();  // the game's suspend sends nothing
    const auto views = tfw::AnalyticsTracker::QueuedPageViews();
    ASSERT_FALSE(views.empty());
    EXPECT_EQ(views.back().PropertyId, tfw::String("UA-61904752-2"));
    EXPECT_EQ(views.back().Path, tfw::String("/a/b"));
    EXPECT_EQ(tfw::AnalyticsTracker::DispatchRequests(), before);
}

}  // namespace
}  // namespace shelltest
