/*
 * Pins the constant tables of the store and its machines to literal values, so that a changed
 * entry fails here before it shifts a timing or a position in play. Table lengths are mostly
 * compared with the index constants of the same family, so an id added without its row is caught
 * as well. No store or machine is created, because the checks read static members and need no
 * set-up.
 */
#include <gtest/gtest.h>

#include "store/GameMachineTables.h"
#include "store/UserDataTables.h"

namespace game {
namespace {

using T = UserDataTables;
using M = GameMachineTables;

TEST(StoreTablesTest, ReportAndShowTimingsFollowTheirSources) {
    EXPECT_EQ(T::MWANIME_ALL, (std::array<int32_t, 2>{70, 140}));
    EXPECT_EQ(T::MWANIME_STATE_TIME, (std::array<int32_t, 6>{0, 70, 70, 70, 90, 70}));
    const std::array<int32_t, 36> tmstate{-1, 0,  38, 20, 20, 60, 60, 20, 50, -1, 30, 40,
                                          38, 38, 20, 60, 60, 20, 50, -1, 30, 40, 38, 38,
                                          -1, 30, 30, 10, -1, -1, -1, 30, 30, -1, 30, 12};
    EXPECT_EQ(T::TMSTATE_TIME, tmstate);
    EXPECT_EQ(T::TM_GAMEMACHINE_PX, (std::array<int32_t, 2>{29, 211}));
    EXPECT_EQ(T::TM_GAMEMACHINE_PY, 146);
}

TEST(StoreTablesTest, TableSizesMatchTheirIndexFamilies) {
    // Ids count from 0 and PUPID_RANKUP_OK is the highest, so the table needs that id plus one
    // rows.
    EXPECT_EQ(T::PUP_STR().size(), static_cast<size_t>(T::PUPID_RANKUP_OK + 1));
    EXPECT_EQ(T::PUP_WAIT.size(), 29u);
    EXPECT_EQ(T::PUP_WAIT[T::PUPID_GET_ITEM], 5);
    EXPECT_EQ(T::PUP_WAIT[T::PUPID_KEEPCOST], 1);
    EXPECT_EQ(T::PUP_WAIT[T::PUPID_GET_GAME], 5);
    EXPECT_EQ(T::PUP_WAIT[T::PUPID_ACTIVITY_START], 1);
    // This entry has to be an empty string and not a null one; the two checks tell these apart.
    EXPECT_EQ(T::PUP_STR()[T::PUPID_GUEST_LVUP].Length(), 0);
    EXPECT_FALSE(T::PUP_STR()[T::PUPID_GUEST_LVUP].IsNull());
    EXPECT_EQ(T::CPOINT_STR.size(), static_cast<size_t>(T::CP_MAX));
    EXPECT_EQ(T::RECORD_NAME.size(), static_cast<size_t>(T::RECORD_ID_END));
    // The two tables run in parallel, so a row added to one needs a row in the other.
    EXPECT_EQ(T::PRANK_NAME.size(), T::CLERK_CAPACITY.size());
    EXPECT_EQ(T::EXTEND_DATA.size(), 5u);
    EXPECT_EQ(T::EXTENSIONMODE_NAME.size(), static_cast<size_t>(T::EXTENSIONMODE_MAX));
    EXPECT_EQ(T::MDISP_POPU_MSG_NUM, (std::array<int32_t, 2>{3, 1}));
    EXPECT_EQ(T::UNIFORM_FRAME[6], (std::array<int32_t, 2>{6, 7}));
    // The three entries share out a hundred, so raising one means lowering another.
    EXPECT_EQ(T::RTWINTIME[0] + T::RTWINTIME[1] + T::RTWINTIME[2], 100);
}

TEST(StoreTablesTest, MachineTablesTakeTheirDerivedValues) {
    EXPECT_EQ(M::UFO_STATE_TIME[5], 21);
    EXPECT_EQ(M::UFO_STATE_TIME[8], 21);
    EXPECT_EQ(M::UFO_STATE_TIME[14], 48);
    EXPECT_EQ(M::UFO_STATE_TIME.size(), static_cast<size_t>(M::UFO_STATE15_GETPRIZE + 1));
    EXPECT_EQ(M::ANIME_LACKPRIZE, (std::array<int32_t, 5>{5, 15, 25, 35, 75}));
    EXPECT_EQ(M::TF_END_TIME, (std::array<int32_t, 14>{44, 44, 40, 44, 43, 43, 43, 43, 43, 43, 60, 40, 38, 40}));
    EXPECT_EQ(M::UFO_GET_GLADJUMP_ANIME, (std::array<int32_t, 2>{12, 34}));
    EXPECT_EQ(M::UFOPRIZE_POS.front(), 6000);
    EXPECT_EQ(M::UFOPRIZE_POS.back(), 8000);
    EXPECT_EQ(M::UFORESULT_LIST[0].size(), 4u);
    EXPECT_EQ(M::UFORESULT_LIST[1][1], (std::array<int32_t, 2>{5, 8}));
    EXPECT_EQ(M::UFORESULT_DATA.size(), static_cast<size_t>(M::UFORESULT_MAX));
    EXPECT_EQ(M::COMMONSTATEANIME.size(), static_cast<size_t>(M::COMMONSTATE_FINISH));
}

}  // namespace
}  // namespace game
