/*
 * Pins the values and shapes of the constant tables in HumanTables, so that an edit to one table
 * that does not fit the others is noticed.
 */
#include "store/HumanTables.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using H = HumanTables;

// The times build on the loop of 22: 3 + 22 = 25, 25 + 2 * 22 = 69 and 30 + 2 * 22 = 74.
TEST(HumanTablesTest, TimelinesFollowTheHandOverLoop) {
    EXPECT_EQ(H::HAND_LOOP, 22);
    EXPECT_EQ(H::MEDALEXCHANGE_TIME, (std::array<int32_t, 6>{3, 25, 30, 74, 134, 144}));
    EXPECT_EQ(H::USETENANT_TIME, (std::array<int32_t, 4>{3, 25, 25, 69}));
    EXPECT_EQ(H::USETENANT_EAT_TIME, (std::array<int32_t, 5>{3, 25, 25, 69, 164}));
}

TEST(HumanTablesTest, AnimationAndBubbleTablesAreConsistent) {
    for (int32_t pose = 0; pose < H::SEB_H_NUM; ++pose) {
        // One sprite frame per animation cell, and thresholds that rise.
        EXPECT_EQ(H::HUMAN_ANIME[pose].size(), H::HUMAN_ANIME_SEB_F[pose].size()) << pose;
        for (int32_t c = 1; c < H::HUMAN_ANIME[pose].size(); ++c)
            EXPECT_LT(H::HUMAN_ANIME[pose][c - 1], H::HUMAN_ANIME[pose][c]) << pose;
    }
    // One count per bubble id, in id order. The loop below runs to CF_ID_NUM, so a new id needs a
    // count here or the read goes past the array.
    const int32_t textCounts[] = {1, 7, 11, 5, 9, 7, 6, 5, 6, 7, 7, 7, 6, 5, 5, 4, 4, 6, 7, 7, 3, 3};
    for (int32_t k = 0; k < H::CF_ID_NUM; ++k) {
        EXPECT_EQ(H::fuki[k].size(), textCounts[k]) << k;
        for (int32_t i = 0; i < H::fuki[k].size(); ++i) EXPECT_NE(H::fuki[k][i], nullptr);
    }
    EXPECT_EQ(H::CF_RATE[H::CF_ID_GAMEPLAYING], 500);
    EXPECT_EQ(H::CF_TIME[H::CF_ID_GAMEPLAYING], 15);
    EXPECT_EQ(H::USE_PLACEPOINT[5].back(), 50);
    EXPECT_EQ(H::USETENANT_RATE[1].size(), 4);
    EXPECT_EQ(H::HAVEOBJ_POS_PRIZE[2][3], (HumanTables::Off{5, -7}));
    EXPECT_FLOAT_EQ(H::MOVE_SPEED, 6.7f);
}

}  // namespace
}  // namespace game
