// The running game's answers to the event scripts and the table rows, on the booted content pack
// after a store day: the people, their aura and cells, the camera's chase, the map's tiles, and
// the store's state the rows read and change.

#include "gamedata/GameDataWorld.h"
#include "gamedata/GuestData.h"
#include "screen/GameForm.h"
#include "screen/ScriptRowsWorldStore.h"
#include "screen/ScriptWorldGame.h"
#include "shell/GameSaveFixture.h"
#include "store/Human.h"
#include "world/Mapchip.h"

namespace shelltest {
namespace {

class ScriptWorldGameTest : public GameSaveFixture {
protected:
    void SetUp() override {
        GameSaveFixture::SetUp();
        if (HasFatalFailure()) return;
        app->NewGame(0, tfw::String(u"Script Store"));
        Passes(1500);
    }
    void TearDown() override {
        // The chase set here must not follow the next test.
        game::Camera::DestroyInstance();
        GameSaveFixture::TearDown();
    }
    game::HumanWorld& People() { return world.people; }
    /// The first guest on the map (not a clerk), or null.
    game::Human* AGuest() {
        for (int32_t i = 0; i < People().HumanListCount(); ++i)
            if (People().HumanAt(i).charaType_ == 0 && People().HumanAt(i).GetCharaData() != nullptr)
                return &People().HumanAt(i);
        return nullptr;
    }
};

TEST_F(ScriptWorldGameTest, PeopleCameraAndTilesComeFromTheRunningGame) {
    // The start-up installed the running game's world.
    auto* w = dynamic_cast<game::GameScriptWorld*>(&game::ScriptWorld::Current());
    ASSERT_NE(w, nullptr);
    ASSERT_GT(People().HumanListCount(), 0) << "a store day brings people";
    EXPECT_EQ(w->HumanCount(), People().HumanListCount());
    const int32_t last = w->HumanCount() - 1;
    game::Human& h = People().HumanAt(last);
    const auto cell = h.CellAddress();
    EXPECT_EQ(w->HumanAddress(last), (game::ScriptWorld::Address{cell[0], cell[1]}));
    EXPECT_EQ(w->HumanAddress(last + 1), (game::ScriptWorld::Address{-1, -1}));

    h.SetFireParam(0);
    EXPECT_FALSE(w->IsAura(last));
    h.SetFireParam(game::GuestData::PARAM_VALUE_MAX2[game::GuestData::PARAM_FIRE]);
    EXPECT_TRUE(w->IsAura(last));
    EXPECT_FALSE(w->IsAura(last + 1));

    w->FollowHuman(last);
    EXPECT_EQ(game::Camera::GetInstance().subPlayer_, h.Handle());
    EXPECT_EQ(game::Camera::GetInstance().state_, game::Camera::STATE_CHASE);
    EXPECT_EQ(game::GameScriptWorld::Screen()->state_, game::GameForm::STATE_CHASE_CHARA);

    game::Map& map = *world.map_;
    const auto door = map.appearPoint_.at(0);
    const game::MapTileRow* row = map.GetMapchip(door[0], door[1])->GetMapchipData();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(w->CellTileFlag(door[0], door[1]), std::optional<int32_t>(row->flag_));
    EXPECT_EQ(w->CellTileFlag(map.MAPCHIP_WNUM, 0), std::nullopt);
}

TEST_F(ScriptWorldGameTest, TheRowsReadAndChangeTheStore) {
    auto* rows = dynamic_cast<game::StoreRowsWorld*>(&game::GameDataWorld::Current());
    ASSERT_NE(rows, nullptr);
    game::UserData& store = *game::UserData::GetInstance();
    store.nowRank_ = 2;
    EXPECT_EQ(rows->NowRank(), 2);
    rows->SetNowRank(3);
    EXPECT_EQ(store.nowRank_, 3);
    EXPECT_EQ(rows->GameMonth(), app->save_->ints->at(game::AppData::SAVEI_MONTH));
    EXPECT_EQ(rows->StoreMachines().size(), static_cast<size_t>(store.gameMachineList_.Size()));
    EXPECT_THROW(rows->AppRandom(0), tfw::ArgumentOutOfRangeException);
    const int32_t hearts = store.heartNum_;
    rows->AddHeart(4);
    EXPECT_EQ(store.heartNum_, hearts + 4);

    // The guests of a row on the map gain enthusiasm and give up experience with their row.
    game::Human* guest = AGuest();
    ASSERT_NE(guest, nullptr);
    const int32_t id = guest->GetCharaData()->id_;
    guest->SetFireParam(0);
    rows->AddFireToGuestPersons(id, 5);
    EXPECT_EQ(guest->GetParam(game::Human::PARAM_FIRE), 5);
    rows->AddFireToGuestPersons(id + 1000, 5);
    EXPECT_EQ(guest->GetParam(game::Human::PARAM_FIRE), 5);
    guest->exp_[game::GuestData::EXP_VALUE_NOW] = 30;
    rows->LvUpGuestPersons(id, 20);
    EXPECT_EQ(guest->exp_[game::GuestData::EXP_VALUE_NOW], 10);
    rows->LvUpGuestPersons(id, 20);
    EXPECT_EQ(guest->exp_[game::GuestData::EXP_VALUE_NOW], 0);
}

}  // namespace
}  // namespace shelltest
