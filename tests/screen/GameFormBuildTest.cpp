// The game screen's build state on a small map: cell checks by mode and their notices, the
// price by mode, facings offered by neighbouring roads and their rotation, the cancel steps.

#include "GameFormFixture.h"
#include "gamedata/BaseGameData.h"
#include "gamedata/GameData.h"
#include "world/PlainMapObjects.h"

namespace gameformtest {
namespace {

using BGD = game::BaseGameData;

// Runs the form's build methods against a small bound map with one title, priced 500, chosen for
// building. The form and these tests share that choice through static fields of BaseGameData
// (mode, index, facing, first cell, help line), so a test sets them before it calls the form and
// reads the outcome back from them. A mode must be entered with ChangeTBMode before the help line
// is looked at, because entering it is what puts the mode's prompt there.
class GameFormBuildTest : public GameFormFixture {
protected:
    void SetUp() override {
        GameFormFixture::SetUp();
        BindMap();
        kind_.id_ = 0;
        title_ = std::make_unique<game::GameData>(kind_);
        title_->buildCost_ = 500;
        // The static holds a bare pointer while title_ keeps the ownership, so the two have to be
        // set and dropped together.
        BGD::buildGameData = title_.get();
        BGD::buildGameDataIndex = 0;
        BGD::buildMapchipFrame = 0;
    }
    // The build choice is static and outlives the fixture, so it is put back here. The pointer
    // becomes null before title_ is destroyed along with the fixture.
    void TearDown() override {
        BGD::buildGameData = nullptr;
        BGD::buildGameDataIndex = 0;
        BGD::firstSelectAddress = {};
        BGD::ChangeTBMode(BGD::TBMODE_B_TENANT);
        GameFormFixture::TearDown();
    }
    std::string Help() const { return BGD::tbmode_helpMsg.ToUtf8(); }
    game::BaseGameData kind_;
    std::unique_ptr<game::GameData> title_;
};

TEST_F(GameFormBuildTest, CellChecksByModeAndTheirNotices) {
    struct Case {
        int32_t mode, x, y;
        bool ok;
        const char* notice;  // null: the prompt stays
    };
    const Case cases[] = {
        {BGD::TBMODE_B_TENANT, 3, 2, true, nullptr},
        {BGD::TBMODE_B_TENANT, 1, 1, false, "そこは設置できません"},
        {BGD::TBMODE_B_TENANT, -1, 0, false, nullptr},
        {BGD::TBMODE_B_ROAD1, 1, 1, false, "そこは設置できません"},
        {BGD::TBMODE_D_TENANT, 0, 0, true, nullptr},
        {BGD::TBMODE_M_TENANT1, 3, 2, false, nullptr},
        {BGD::TBMODE_M_TENANT2, 3, 2, true, nullptr},
        {BGD::TBMODE_M_TENANT2, 4, 3, true, nullptr},
        {BGD::TBMODE_M_TENANT2, 1, 1, false, "そこは移動できません"},
        {BGD::TBMODE_B_ROAD2, 0, 0, true, nullptr},
    };
    // The second step of a move starts from the cell picked in the first. With (3,2) as that cell,
    // putting the object back on (3,2) is accepted, and so is (4,3).
    BGD::firstSelectAddress = {3, 2};
    for (const Case& c : cases) {
        BGD::ChangeTBMode(c.mode);
        const std::string prompt = Help();
        EXPECT_EQ(form_->ChBuild(c.x, c.y, c.mode, true), c.ok) << c.mode << " " << c.x << "," << c.y;
        EXPECT_EQ(Help(), c.notice ? c.notice : prompt) << c.mode << " " << c.x << "," << c.y;
        // Without notices the line never changes.
        BGD::ChangeTBMode(c.mode);
        // The mode was entered again just before, which replaces a notice left by the first call
        // with the prompt. A change seen below can then come only from this call.
        form_->ChBuild(c.x, c.y, c.mode, false);
        EXPECT_EQ(Help(), prompt);
    }

    // The marks follow the mode's check on every cell.
    BGD::ChangeTBMode(BGD::TBMODE_B_TENANT);
    form_->Update_buildable();
    int32_t marked = 0;
    for (const game::Mapchip& c : mapWorld_->map->Cells())
        marked += (c.flag_ & game::Mapchip::FLAG_BUILD_ABLE) != 0 ? 1 : 0;
    EXPECT_EQ(marked, 4);
    form_->ClearBuildable();
    EXPECT_EQ(mapWorld_->At(3, 2).flag_ & game::Mapchip::FLAG_BUILD_ABLE, 0);
}

TEST_F(GameFormBuildTest, PriceByMode) {
    struct Case {
        int32_t mode, index;
        int32_t cost;
    };
    // The price depends on mode and index together. The title at index 0 costs its 500 and a
    // demolition nothing; the move index costs 300 in either step of a move, but 0 in the tenant
    // mode, as the last row shows.
    const Case cases[] = {{BGD::TBMODE_B_TENANT, 0, 500},     {BGD::TBMODE_B_ROAD1, 0, 500},
                          {BGD::TBMODE_D_TENANT, BGD::TENANTID_DESTRUCT, 0},
                          {BGD::TBMODE_M_TENANT1, BGD::TENANTID_MOVE, 300},
                          {BGD::TBMODE_M_TENANT2, BGD::TENANTID_MOVE, 300}, {BGD::TBMODE_B_TENANT, BGD::TENANTID_MOVE, 0}};
    for (const Case& c : cases) {
        BGD::ChangeTBMode(c.mode);
        BGD::buildGameDataIndex = c.index;
        EXPECT_EQ(form_->Get_buildCost({3, 2}), c.cost) << c.mode;
    }
    // A location-test title costs nothing in any mode.
    BGD::buildGameDataIndex = 0;
    title_->flagInfo_ = game::GameData::FLAGINFO_DEVELDATA;
    BGD::ChangeTBMode(BGD::TBMODE_M_TENANT2);
    EXPECT_EQ(form_->Get_buildCost({3, 2}), 0);
}

TEST_F(GameFormBuildTest, FacingsFollowTheRoadsAroundAndRotateInOrder) {
    BGD::ChangeTBMode(BGD::TBMODE_B_TENANT);
    EXPECT_EQ(form_->GetBuildRotateList(3, 2), (std::vector<int32_t>{2, 3, 0, 1}));
    // From facing 2, four turns walk the list 2, 3, 0, 1 from its second entry and wrap round to
    // 2, so each offered facing comes up once.
    BGD::buildMapchipFrame = 2;
    std::vector<int32_t> seen;
    for (int i = 0; i < 4; ++i) {
        form_->RotateBuildFrame({3, 2});
        seen.push_back(BGD::buildMapchipFrame);
    }
    EXPECT_EQ(seen, (std::vector<int32_t>{3, 0, 1, 2}));
    EXPECT_EQ(form_->GetBuildRotateList(1, 1), (std::vector<int32_t>{2, 1}));
    EXPECT_TRUE(form_->GetBuildRotateList(0, 0).empty());
    // A single facing offers no rotation.
    BGD::buildMapchipFrame = 0;
    // The list for (0,0) is empty, so the turn has nothing to step to and leaves frame 0 alone.
    form_->RotateBuildFrame({0, 0});
    EXPECT_EQ(BGD::buildMapchipFrame, 0);
    // The cell that offered four facings for building offers none for a demolition.
    BGD::ChangeTBMode(BGD::TBMODE_D_TENANT);
    EXPECT_TRUE(form_->GetBuildRotateList(3, 2).empty());
}

TEST_F(GameFormBuildTest, CancelStepsBackOrLeavesTheBuildState) {
    form_->ChangeState(GameForm::STATE_BUILD);
    BGD::ChangeTBMode(BGD::TBMODE_B_ROAD2);
    // A cancel in a second step goes back to the first step of the same job and stays in the build
    // state. The cancel from the first step of the move, further down, is the one that leaves for
    // the main state.
    form_->CancelBuild();
    EXPECT_EQ(BGD::buildMode, BGD::TBMODE_B_ROAD1);
    BGD::ChangeTBMode(BGD::TBMODE_M_TENANT2);
    form_->CancelBuild();
    EXPECT_EQ(BGD::buildMode, BGD::TBMODE_M_TENANT1);
    EXPECT_EQ(form_->state_, GameForm::STATE_BUILD);
    form_->CancelBuild();
    EXPECT_EQ(form_->state_, GameForm::STATE_MAIN);

    // A location-test title's cancel in mode 0 runs its event.
    form_->ChangeState(GameForm::STATE_BUILD);
    title_->flagInfo_ = game::GameData::FLAGINFO_DEVELDATA;
    BGD::ChangeTBMode(BGD::TBMODE_B_TENANT);
    form_->CancelBuild();
    // The whole list is compared, so the three cancels above must have run no event.
    EXPECT_EQ(services_.events, (std::vector<int32_t>{GameForm::EVENT_LOCATE_CANCEL}));
}

TEST_F(GameFormBuildTest, ARoadStartRemembersTheCellAndTooLittleMoneyRefuses) {
    BGD::ChangeTBMode(BGD::TBMODE_B_ROAD1);
    form_->ProcBuild({2, 1}, 0);
    EXPECT_EQ(BGD::firstSelectAddress, (BGD::Address{2, 1}));
    EXPECT_EQ(BGD::buildMode, BGD::TBMODE_B_ROAD2);

    BGD::ChangeTBMode(BGD::TBMODE_M_TENANT1);
    BGD::buildGameDataIndex = BGD::TENANTID_MOVE;
    // One below the move price of 300, the largest amount that still has to be refused.
    AppData::GetInstance()->save_->lngs->at(AppData::SAVEL_MONEY) = 299;
    game::PlainMapMachine standing(1, 0);
    mapWorld_->At(3, 2).SetGameMachine(&standing);
    EXPECT_FALSE(form_->ConfirmBuild({3, 2}));
    // The machine is a local of this test while the map belongs to the fixture, so the cell must
    // let go of its pointer before the test ends.
    mapWorld_->At(3, 2).SetGameMachine(nullptr);
    EXPECT_EQ(services_.events, (std::vector<int32_t>{GameForm::EVENT_MONEY_LACK}));
    EXPECT_EQ(BGD::buildMode, BGD::TBMODE_M_TENANT1);
}

}  // namespace
}  // namespace gameformtest
