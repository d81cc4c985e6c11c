// The set-up of the vacation and game-room result windows on a small store: who takes part, when
// each jumps, what each receives with the aura and first-game-room bonuses, and the counters of
// activity and development points they roll up from the store's own values.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "gamedata/ActivityData.h"
#include "gamedata/BaseGameData.h"
#include "gamedata/GameData.h"
#include "gamedata/GameUtil.h"
#include "gamedata/GuestData.h"
#include "shell/ScriptFixture.h"
#include "store/UserData.h"
#include "windows/SubForm.h"

namespace shelltest {
namespace {

using game::SubForm;
using U = game::UserData;

class EventResultsSetUpTest : public ScriptFixture {
protected:
    void SetUp() override {
        ScriptFixture::SetUp();
        game::GameUtil::SetSeed(3);
        auto title = std::make_unique<game::GameData>();
        title->uid_ = 5;
        title->baseGameDataId_ = 1;
        Store().titles_.push_back(std::move(title));
        Store().grData_[U::GRDATA_GAME] = 5;
        Store().activityCapData_[U::ACTCAP_GAME] = 5;
        Store().actMeter_ = {30, 400, 6, 0};
        facilities_[1]->data_[0] = 100;
        facilities_[1]->gameRoomUpValue_ = {2, 10};
        // Guest 0 has aura and never joined a game room; 1 and 2 have joined before.
        guests_[0]->param_[game::GuestData::PARAM_FIRE] = game::GuestData::PARAM_VALUE_MAX2[2];
        guests_[1]->isJoinGameRoom_ = true;
        guests_[2]->isJoinGameRoom_ = true;
        for (int32_t i = 0; i < 3; ++i)
            Store().activityCapList_.Add(guests_[static_cast<size_t>(i)].get());
    }
    static const std::vector<int32_t>& Entry(const SubForm& w, size_t k) {
        return *w.ary2.at(k).NumbersValue();
    }
};

TEST_F(EventResultsSetUpTest, AGameRoomGivesEachParticipantItsJumpRaiseAndFireAndCountsUpTheStore) {
    for (int32_t seed = 0; seed < 30; ++seed) {
        game::GameUtil::SetSeed(seed);
        SubForm w(SubForm::TYPE_GAMEROOM2_FINISH);
        w.Init_eventCommon(w.type_);
        ASSERT_EQ(w.ary1.size(), 3u);
        ASSERT_EQ(w.ary2.size(), 3u);
        const std::vector<int32_t> starts = {Entry(w, 0)[0], Entry(w, 1)[0], Entry(w, 2)[0]};
        EXPECT_EQ(starts, (std::vector<int32_t>{20, 37, 54}));
        for (size_t k = 0; k < 3; ++k) {
            const auto& e = Entry(w, k);
            EXPECT_EQ(e[1], 2);
            EXPECT_EQ(e[3], 0);
            EXPECT_GE(e[4], 8);
            EXPECT_LE(e[4], 12);
            // 10 spread from 7 to 13, then -1 to +1; the first guest x 3 + 10.
            const int32_t lo = k == 0 ? 6 * 3 + 10 : 6, hi = k == 0 ? 14 * 3 + 10 : 14;
            EXPECT_GE(e[2], lo) << k;
            EXPECT_LE(e[2], hi) << k;
            EXPECT_EQ(e[5], k == 0 ? 1 : 0);
        }
        const auto& act = w.effValue_.at(0);
        const auto& dev = w.effValue_.at(1);
        EXPECT_EQ(act[SubForm::EFFVALUE_VALUE_START], 400);
        EXPECT_EQ(act[SubForm::EFFVALUE_VALUE_GOAL], 400 + act[SubForm::EFFVALUE_ADD]);
        EXPECT_GE(act[SubForm::EFFVALUE_ADD], 4);
        EXPECT_LE(act[SubForm::EFFVALUE_ADD], 31);
        EXPECT_EQ(dev[SubForm::EFFVALUE_VALUE_START], 100);
        EXPECT_EQ(dev[SubForm::EFFVALUE_VALUE_GOAL], 100 + dev[SubForm::EFFVALUE_ADD]);
        EXPECT_EQ(w.effMeter_.at(0), (std::array<int32_t, 3>{30, 400, 6}));
        ASSERT_NE(w.textLay_, nullptr);
    }
    // Set-up changes nothing in the store: the results are paid at the end.
    EXPECT_EQ(Store().actMeter_[U::ACTM_VALUESUM], 400);
    EXPECT_EQ(facilities_[1]->GetDataParam(0), 100);
}

TEST_F(EventResultsSetUpTest, AVacationRaisesByItsActivityAndAnEmptyOneStillBuildsItsCounters) {
    game::ActivityData& plan = *activities_[2];
    plan.vacationValue_ = {12, 7};
    plan.vacationEffect_ = 3;
    plan.effect_[game::ActivityData::EFFECTIDX_VALUE] = 10;
    SubForm w(SubForm::TYPE_VACATION_P2_CAP_FINISH);
    w.activityData_ = &plan;
    w.Init_eventCommon(w.type_);
    ASSERT_EQ(w.ary2.size(), 3u);
    for (size_t k = 0; k < 3; ++k) {
        const auto& e = Entry(w, k);
        EXPECT_EQ(e[1], 3);
        EXPECT_EQ(e[4], 0);
        EXPECT_GE(e[2], k == 0 ? 5 * 3 + 10 : 5) << k;
        EXPECT_LE(e[2], k == 0 ? 15 * 3 + 10 : 15) << k;
    }
    EXPECT_EQ(w.effValue_.at(0), (std::array<int32_t, 6>{400, 400, 412, 12, 400, 0}));
    EXPECT_EQ(w.effValue_.at(1), (std::array<int32_t, 6>{100, 100, 107, 7, 100, 0}));

    Store().activityCapList_.RemoveAllElements();
    SubForm none(SubForm::TYPE_GAMEROOM2_FINISH);
    none.Init_eventCommon(none.type_);
    EXPECT_TRUE(none.ary1.empty());
    EXPECT_TRUE(none.ary2.empty());
    EXPECT_EQ(none.effValue_.size(), 2u);
}

}  // namespace
}  // namespace shelltest
