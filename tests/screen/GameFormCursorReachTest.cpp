// The arrow keys bring the cursor onto every cell inside the store of the content map: the
// camera's limits follow the store, not the town around it. No pixel is looked at, so the
// rasteriser drops them.

#include "GameFormBuildPlayFixture.h"

#include <algorithm>

#include "host/Rasterizer.h"

namespace gameformtest {
namespace {

class GameFormCursorReachTest : public BuildPlayFixture {
protected:
    void SetUp() override {
        BuildPlayFixture::SetUp();
        host::Rasterizer::SetDiscardAll(true);
    }
    void TearDown() override {
        host::Rasterizer::SetDiscardAll(false);
        BuildPlayFixture::TearDown();
    }
};

TEST_F(GameFormCursorReachTest, TheCursorReachesEveryCellInsideTheStore) {
    StartNewGame();
    ASSERT_FALSE(HasFatalFailure());
    // Inside the walls: from the top-left inner cell to the far corner of the build area.
    const Address lt = Screen().GetInStoreLTAddress();
    Address far = lt;
    for (const game::Mapchip& c : Map()->Cells())
        if ((c.flag_ & game::Mapchip::FLAG_BUILDAREA) != 0) far = {std::max(far[0], c.X()), std::min(far[1], c.Y())};
    std::vector<Address> inside;
    for (int32_t y = lt[1]; y >= far[1]; --y)
        for (int32_t x = lt[0]; x <= far[0]; ++x) inside.push_back({x, y});
    ASSERT_GT(inside.size(), 90u);
    for (const Address& a : inside) {
        SCOPED_TRACE(testing::Message() << a[0] << "," << a[1]);
        // The store's own events may hold the keys for a while; a second walk goes on from there.
        EXPECT_TRUE(WalkTo(a, true) || WalkTo(a, true) || WalkTo(a));
    }
}

}  // namespace
}  // namespace gameformtest
