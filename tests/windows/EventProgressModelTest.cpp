// The event-progress windows' model on small rows: when each participant jumps, where the row of
// participants stands, the vacation bonus bands and the game room's raise values from their empty
// and their saturated ends.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <vector>

#include "gamedata/BaseGameData.h"
#include "gamedata/GameUtil.h"
#include "gamedata/GuestData.h"
#include "windows/SubForm.h"

namespace {

using game::SubForm;

TEST(EventProgressModelTest, ParticipantsJumpOneAfterAnotherAcrossTheFirstStage) {
    const std::vector<std::vector<int32_t>> frames = {
        {37},
        {26, 48},
        {20, 37, 54},
        {17, 31, 44, 58},
        {15, 26, 37, 48, 60},
        {13, 23, 32, 42, 52, 61},
        {12, 20, 28, 37, 46, 54, 63},
    };
    for (size_t n = 1; n <= frames.size(); ++n) {
        std::vector<int32_t> got;
        for (int32_t k = 0; k < static_cast<int32_t>(n); ++k)
            got.push_back(SubForm::EventStartFrame(k, static_cast<int32_t>(n)));
        EXPECT_EQ(got, frames[n - 1]) << n << " participants";
    }
}

TEST(EventProgressModelTest, TheParticipantsRowWidensFromTwoToTen) {
    const std::vector<std::pair<int32_t, std::array<int32_t, 2>>> cases = {
        {0, {80, 160}}, {1, {80, 160}},  {2, {80, 160}},  {3, {80, 160}},
        {4, {76, 164}}, {7, {63, 177}}, {10, {50, 190}}, {11, {50, 190}},
    };
    for (const auto& [n, span] : cases) EXPECT_EQ(SubForm::CapRowSpan(n), span) << n;
}

TEST(EventProgressModelTest, VacationBonusesComeFromTheBandOfTheLevel) {
    game::GameUtil::SetSeed(7);
    struct Case {
        int32_t event, level, lo, hi;
    };
    // Band 0 below level 1 as well; the range's top itself is never drawn.
    const std::vector<Case> cases = {
        {0, 0, 1, 2}, {2, 3, 3, 9}, {1, 8, 3, 8}, {2, 99, 12, 79}, {3, 5, 0, 0}, {-1, 5, 0, 0},
    };
    for (const Case& c : cases) {
        int32_t lo = INT32_MAX, hi = INT32_MIN;
        for (int32_t i = 0; i < 400; ++i) {
            const int32_t v = SubForm::GetCapGetBonusData(c.event, c.level);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        EXPECT_EQ(lo, c.lo) << c.event << "/" << c.level;
        EXPECT_EQ(hi, c.hi) << c.event << "/" << c.level;
    }
}

TEST(EventProgressModelTest, GameRoomRaisesStayInTheirRangesFromAnEmptyToASaturatedRoom) {
    game::GameUtil::SetSeed(11);
    game::BaseGameData title;
    title.id_ = 2;
    auto guest = [](int32_t friends, int32_t favour) {
        auto g = std::make_unique<game::GuestData>();
        g->goodFriend_appearWin_.assign(80, false);
        for (int32_t i = 0; i < friends; ++i) g->goodFriend_appearWin_[static_cast<size_t>(i)] = true;
        g->gameFavor_.assign(3, 0);
        g->gameFavor_[2] = favour;
        return g;
    };
    auto range = [&](const std::vector<const game::GuestData*>& joiners) {
        std::array<int32_t, 4> r{INT32_MAX, INT32_MIN, INT32_MAX, INT32_MIN};
        for (int32_t i = 0; i < 300; ++i) {
            const auto v = SubForm::GetGameRoomUpValue(title, joiners);
            r = {std::min(r[0], v[0]), std::max(r[1], v[0]), std::min(r[2], v[1]), std::max(r[3], v[1])};
        }
        return r;
    };
    // One guest, no friends, no favour, no development points: both draws held at 0 or 1.
    const auto lone = guest(0, 0);
    EXPECT_EQ(range({lone.get()}), (std::array<int32_t, 4>{4, 6, 4, 6}));
    // Eight guests with every friendship and favour, a fully developed type: both at the top.
    title.data_[0] = 99999;
    std::vector<std::unique_ptr<game::GuestData>> crowd;
    std::vector<const game::GuestData*> joiners;
    for (int32_t i = 0; i < 8; ++i) {
        crowd.push_back(guest(70, 50));
        joiners.push_back(crowd.back().get());
    }
    EXPECT_EQ(range(joiners), (std::array<int32_t, 4>{29, 31, 19, 21}));
    // A missing guest and a favour list shorter than the type's id count for nothing.
    title.data_[0] = 0;
    title.id_ = 9;
    EXPECT_EQ(range({nullptr, lone.get()}), (std::array<int32_t, 4>{4, 6, 4, 6}));
}

}  // namespace
