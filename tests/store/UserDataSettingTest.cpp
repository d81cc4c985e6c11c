// The creation lookups the title rebuilds: hit points, the display person and machines, the
// balloon strip widths, the heart's rise, the tiles' play offsets and the battle acts' sprites.

#include <gtest/gtest.h>

#include <memory>

#include "SebWriter.h"
#include "UserDataStoreFixture.h"
#include "core/ByteArray.h"
#include "gamedata/AppDataTables.h"
#include "gamedata/BaseGameData.h"
#include "gamedata/MapchipData.h"
#include "resources/ResourceManager.h"
#include "resources/Seb.h"
#include "store/GameMachine.h"
#include "store/Human.h"
#include "store/StoreApp.h"
#include "world/Camera.h"

namespace game::test {
namespace {

/// Answers the common pack's strip set only; everything else is absent.
class StripApp : public StoreApp {
public:
    std::unique_ptr<tfw::Seb> strips;
    tfw::Property* GameSave() override { return nullptr; }
    tfw::Property* SystemSave() override { return nullptr; }
    void AddMoney(int32_t, int32_t) override {}
    void SubMoney(int32_t, int32_t) override {}
    bool SaveSystem(std::string&) override { return false; }
    tfw::Seb* CommonSeb(int32_t set) override { return set == 50 ? strips.get() : nullptr; }
};

// Adds five play kinds and one tile to the store's tables. Five is the least that gives display
// machines, and both machines take the last kind, number 4.
class UserDataSetting : public UserDataStore {
protected:
    RowList<BaseGameData> kinds_;
    RowList<MapchipData> chips_;

    void SetUp() override {
        UserDataStore::SetUp();
        for (int32_t i = 0; i < 5; ++i) {
            auto k = std::make_unique<BaseGameData>();
            k->id_ = i;
            k->playHow_ = BaseGameData::PLAYHOW_GAMEPLAY;
            k->mapchipDataId_ = 0;
            kinds_.push_back(std::move(k));
        }
        auto chip = std::make_unique<MapchipData>();
        // Only the first of the four offsets is set, and it differs from the tile's own 30, 15 so
        // that the converted result is not zero.
        chip->offPos_ = {{{60, 15}, {0, 0}, {0, 0}, {0, 0}}};
        chips_.push_back(std::move(chip));
        GameTables t = GameTables::Current();
        t.baseGameData_ = &kinds_;
        t.mapchipData_ = &chips_;
        // The copy keeps the guests and items bound. The returned binding can be dropped, because
        // the base TearDown puts back the one it saved itself.
        GameTables::Bind(t);
    }
    // The strip tables are static and would carry over into later tests, so they are emptied by
    // hand.
    void TearDown() override {
        Human::CF_STR_SEBFRAME.clear();
        Human::CF_STR_SEBFRAME_LEN.clear();
        UserDataStore::TearDown();
    }
};

TEST_F(UserDataSetting, MakesTheDisplayPersonAndMachinesAfreshAndLeavesTheStreamAlone) {
    // Leftover values are planted in the hit points and the display person, so the checks below
    // show that Setting overwrites them.
    Human::HIT_POS[2] = Human::Vector3D(1, 2, 3);
    Human& before = UserData::DispHuman();
    before.charaType_ = Human::CHARATYPE_CLERK;
    before.seb_ = Human::SEB_H_CHEER;
    // The stream is copied, Setting runs, and one number is drawn. After the copy is put back the
    // same draw must give the same number, which fails if Setting used up a draw without restoring
    // the stream.
    const tfw::JRandom stream = GameUtil::GetRandom();
    udat_->Setting();
    const int32_t next = GameUtil::Random(1000000);
    GameUtil::GetRandom() = stream;
    EXPECT_EQ(next, GameUtil::Random(1000000)) << "making the display machines drew from the stream";

    EXPECT_EQ(Human::HIT_POS[2].GetY(), 0.0f);
    const Human& h = UserData::DispHuman();
    EXPECT_EQ(h.uid_, -1);
    EXPECT_EQ(h.charaType_, Human::CHARATYPE_GUEST);
    EXPECT_EQ(h.charaDataId_, 0);
    EXPECT_EQ(h.seb_, Human::SEB_H_WALK);
    EXPECT_NE(h.flag_ & Human::FLG_ANIME, 0);

    ASSERT_NE(UserData::dispGameMachine1_, nullptr);
    ASSERT_NE(UserData::dispGameMachine2_, nullptr);
    EXPECT_NE(UserData::dispGameMachine1_, UserData::dispGameMachine2_);
    EXPECT_EQ(UserData::dispGameMachine1_->baseGameDataId_, 4);
    EXPECT_EQ(UserData::dispGameMachine2_->GetGameData(), UserData::dispGameMachine1_->GetGameData())
        << "both show the one title";
    EXPECT_EQ(udat_->gameMachineList_.Size(), 0) << "display machines are not the store's";

    // The heart's rise: 10 pixels over the heart's 18 passes, ending at the top.
    ASSERT_EQ(AppDataTables::EFPY_HEART.size(), GameUtil::SetMoveData1(10, 18).size());
    EXPECT_EQ(AppDataTables::EFPY_HEART, GameUtil::SetMoveData1(10, 18));

    // The tiles' play offsets come from their screen offsets, relative to the tile's own (30, 15).
    MapchipData::Vector3D at, origin;
    // The tile stores its offset as 60, 15, and the y goes into the conversion negated.
    // Subtracting the converted origin leaves a pure offset on the ground.
    Camera::ConvertScreenToGlobal(std::array<int32_t, 2>{60, -15}, at);
    Camera::ConvertScreenToGlobal(std::array<int32_t, 2>{30, -15}, origin);
    // Guards the comparison below: if both points converted to the same x, an offset left at 0
    // would pass too.
    EXPECT_NE(at.GetX(), origin.GetX());
    EXPECT_FLOAT_EQ(chips_[0]->offGPos[0].GetX(), at.GetX() - origin.GetX());
    EXPECT_FLOAT_EQ(chips_[0]->offGPos[0].GetZ(), at.GetZ() - origin.GetZ());

    // Fewer than five kinds: no display machines.
    kinds_.pop_back();
    // The first run made both machines, so this also shows that a later run with too few kinds
    // drops them.
    udat_->Setting();
    EXPECT_EQ(UserData::dispGameMachine1_, nullptr);
    EXPECT_EQ(UserData::dispGameMachine2_, nullptr);
}

TEST_F(UserDataSetting, BalloonStripWidthsAreTheSpriteRecordsWidths) {
    sebwriter::Key a, b;
    a.frame = 0, a.w = 7, a.h = 3;
    b.frame = 1, b.w = 11, b.h = 3;
    const std::vector<uint8_t> bytes = sebwriter::Write({1, 3, {{a, b}}});
    StripApp app;
    app.strips = tfw::ResourceManager::LoadSeb(tfw::ByteArray(bytes));
    // app is a local object, so the application installed before it has to be put back before the
    // test ends.
    StoreApp* saved = StoreApp::Install(&app);
    Human::CF_STR_SEBFRAME = {{1, 0}, {0}, {}};
    udat_->Setting();
    // Entries are sprite numbers and become widths: 1 gives 11 and 0 gives 7. An empty strip keeps
    // its empty row, so both tables share their indices.
    EXPECT_EQ(Human::CF_STR_SEBFRAME_LEN, (std::vector<std::vector<int32_t>>{{11, 7}, {7}, {}}));
    // Without a pack every width is 0, one row per strip all the same.
    StoreApp::Install(nullptr);
    udat_->Setting();
    EXPECT_EQ(Human::CF_STR_SEBFRAME_LEN, (std::vector<std::vector<int32_t>>{{0, 0}, {0}, {}}));
    StoreApp::Install(saved);
}

}  // namespace
}  // namespace game::test
