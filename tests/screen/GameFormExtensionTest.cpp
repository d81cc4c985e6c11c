// The store's growth on a small walled store: the corners found from the walls, the map after a
// step to the left, the build area, and an extension whose corners are missing leaving the map
// as it was.

#include "GameFormFixture.h"
#include "gamedata/MapchipData.h"

namespace gameformtest {
namespace {

using MD = game::MapchipData;

// Turns three plain rows of the fixture's chip table into wall rows, so the form can find a
// store's corners in a hand-built map. The static lists in MapchipData are swapped for the length
// of each test.
class GameFormExtensionTest : public GameFormFixture {
protected:
    static constexpr int32_t kUp = 7, kLeft = 8, kLowerLeft = 9, kFloorId = 1, kAreaId = 2;

    void SetUp() override {
        GameFormFixture::SetUp();
        // Must run first: it fills chips_ with rows 0 to 12, which the lines below index.
        BindMap();
        // Filled by position, so the order must match Saved. Its last two members have the same
        // type, and swapping them would still compile.
        saved_ = {MD::wallDatas, MD::baseRoadMapchipData, MD::buildAreaMapchipData};
        chips_[kUp]->wallInfo_ = MD::WALLINFO_UP;
        chips_[kLeft]->wallInfo_ = MD::WALLINFO_LEFT;
        chips_[kLowerLeft]->wallInfo_ = MD::WALLINFO_LEFTDOWN;
        MD::wallDatas = {};
        MD::wallDatas[0] = chips_[kUp].get();
        MD::wallDatas[1] = chips_[kLeft].get();
        MD::wallDatas[2] = chips_[kLowerLeft].get();
        MD::baseRoadMapchipData = {chips_[kFloorId].get()};
        MD::buildAreaMapchipData = {chips_[kAreaId].get()};
    }
    // The static lists hold raw pointers to rows that chips_ owns and that die with the fixture,
    // so without this restore later tests would read dangling pointers.
    void TearDown() override {
        MD::wallDatas = saved_.walls;
        MD::baseRoadMapchipData = saved_.floors;
        MD::buildAreaMapchipData = saved_.areas;
        GameFormFixture::TearDown();
    }
    /// Inner cells x 3..4, y 1..3; left wall x 2, up wall y 4, lower-left corner (3, 0).
    void WallTheStore() {
        for (game::Mapchip& c : mapWorld_->map->Cells()) {
            c.SetMapchipDataId(0);
            // The full-extension area takes in column 2, where the left wall stands now, so a
            // one-cell step to the left has build floor to uncover. Flags set by BindMap are left
            // as they are.
            c.extensionMaxData_ = c.X() >= 2 && c.X() <= 4 && c.Y() >= 1 && c.Y() <= 3 ? kAreaId : 0;
        }
        for (int32_t y = 1; y <= 3; ++y) {
            mapWorld_->At(2, y).SetMapchipDataId(kLeft);
            for (int32_t x = 3; x <= 4; ++x) mapWorld_->At(x, y).SetMapchipDataId(kAreaId);
        }
        for (int32_t x = 3; x <= 4; ++x) mapWorld_->At(x, 4).SetMapchipDataId(kUp);
        mapWorld_->At(3, 0).SetMapchipDataId(kLowerLeft);
    }
    std::vector<int32_t> Tiles() const {
        std::vector<int32_t> t;
        for (const game::Mapchip& c : mapWorld_->map->Cells()) t.push_back(c.mapchipDataId_);
        return t;
    }
    int32_t Tile(int32_t x, int32_t y) { return mapWorld_->At(x, y).mapchipDataId_; }
    struct Saved {
        std::array<MD*, MD::WALLINFO_MAX> walls;
        std::vector<MD*> floors, areas;
    } saved_;
};

TEST_F(GameFormExtensionTest, ALeftStepMovesTheWallsAndFloorsTheOldWall) {
    WallTheStore();
    EXPECT_EQ(form_->GetInStoreLTAddress(), (std::array<int32_t, 2>{3, 3}));
    form_->extension_[GameForm::EXTENSION_MODE] = GameForm::EXTENSIONMODE_LEFT;
    form_->extension_[GameForm::EXTENSION_EXTENSIONNUM] = 1;
    // The mode and distance must be in extension_ before this call. With a distance of 1, the
    // lower start corner (3, 1) gives the end corner (2, 1).
    ASSERT_TRUE(form_->SetExtensionAddress());
    EXPECT_EQ(form_->extensionAddressStart_[0], (std::array<int32_t, 2>{3, 3}));
    EXPECT_EQ(form_->extensionAddressStart_[1], (std::array<int32_t, 2>{3, 1}));
    EXPECT_EQ(form_->extensionAddressEnd_[1], (std::array<int32_t, 2>{2, 1}));
    ASSERT_TRUE(form_->ExtendStore());
    EXPECT_EQ(Tile(2, 4), kUp);
    EXPECT_EQ(Tile(2, 0), kLowerLeft);
    EXPECT_EQ(Tile(3, 0), 0);  // its full-extension tile
    // The wall stands one cell outside the new corner column, 2 - 1 = 1, and the column it left
    // becomes floor.
    for (int32_t y = 1; y <= 3; ++y) {
        EXPECT_EQ(Tile(1, y), kLeft);
        EXPECT_EQ(Tile(2, y), kFloorId);
    }
    EXPECT_EQ(form_->GetInStoreLTAddress(), (std::array<int32_t, 2>{2, 3}));
    EXPECT_EQ(GameForm::COUNTER_ADDRESS[0], (std::array<int32_t, 2>{3, 3}));
    // The build area: full-extension build floor right of and below the new corner.
    for (const game::Mapchip& c : mapWorld_->map->Cells()) {
        const bool area = c.extensionMaxData_ == kAreaId;
        // BindMap flagged only x 3..4, y 2..3, so column 2 and row 1 show that the extension set
        // the flag. Column 2 now holds the plain floor tile, so the flag follows extensionMaxData_
        // and not the tile.
        EXPECT_EQ((c.flag_ & game::Mapchip::FLAG_BUILDAREA) != 0, area) << c.X() << "," << c.Y();
    }
}

// The corner is kept between maps (a store's map is read again on each load): one kept from a
// larger map, outside this one, is not, since the camera reads the cells at it.
TEST_F(GameFormExtensionTest, AMapWithoutTheCornerKeepsTheLastOneOnlyWhereItLiesInTheMap) {
    WallTheStore();
    EXPECT_EQ(form_->GetInStoreLTAddress(), (std::array<int32_t, 2>{3, 3}));
    for (game::Mapchip& c : mapWorld_->map->Cells()) c.SetMapchipDataId(0);
    EXPECT_EQ(form_->GetInStoreLTAddress(), (std::array<int32_t, 2>{3, 3}));
    // The map is 6 x 6, so this kept corner lies outside it and the answer falls back to (0, 0).
    GameForm::inStoreLeftTopAddress = {13, 14};
    EXPECT_EQ(form_->GetInStoreLTAddress(), (std::array<int32_t, 2>{0, 0}));
}

TEST_F(GameFormExtensionTest, TheShowPausesGlidesSmokesThenRewritesTheMap) {
    WallTheStore();
    const int32_t savedDirect = UserData::ch_extension_direct, savedDis = UserData::ch_extension_dis;
    // extension_ is not filled by hand here; the show takes its direction and distance from these
    // statics, so they are set before the first step starts.
    UserData::ch_extension_direct = GameForm::EXTENSIONMODE_LEFT;
    UserData::ch_extension_dis = 1;
    form_->ChangeExtensionState(GameForm::EXTENSIONSTATE_1_WAIT);
    int32_t pass = 0, glideEnd = -1, smoke = -1, changed = -1, done = -1;
    while (pass < 2000 && done < 0) {
        const bool end = form_->Update_extension();
        ++pass;
        const int32_t step = form_->extension_[GameForm::EXTENSION_STATE];
        // Each marker keeps the first pass at which its condition held, with -1 meaning not yet.
        // The step is read after the update, so a marker counts the updates run so far.
        if (glideEnd < 0 && step == GameForm::EXTENSIONSTATE_3_WAIT) glideEnd = pass;
        if (smoke < 0 && !form_->effects_.effect_.empty()) smoke = pass;
        // Cell (2, 2) is part of the old left wall and turns to floor only when the map is
        // rewritten.
        if (changed < 0 && Tile(2, 2) == kFloorId) changed = pass;
        if (end) done = pass;
    }
    // Restored before the first ASSERT, because a failed ASSERT leaves the test at once and would
    // leak the values into later tests.
    UserData::ch_extension_direct = savedDirect;
    UserData::ch_extension_dis = savedDis;
    // Only a lower bound is checked for the glide; the later steps are fixed offsets. A glide
    // ending at pass 40 would give smoke at 52, the rewrite at 72 and the end at 102.
    ASSERT_GT(glideEnd, 5);
    EXPECT_EQ(smoke, glideEnd + 12);
    EXPECT_EQ(form_->effects_.effect_.size(), 3u);  // one per new floor cell
    EXPECT_EQ(changed, smoke + 20);
    EXPECT_EQ(done, changed + 30);
    EXPECT_EQ(Tile(1, 2), kLeft);
}

// WallTheStore is not called, so no corners are found. ExtendStore is still called after the
// failed search and has to refuse by itself, for each direction.
TEST_F(GameFormExtensionTest, CornersNotFoundLeaveTheMapUnchanged) {
    for (int32_t mode : {GameForm::EXTENSIONMODE_LEFT, GameForm::EXTENSIONMODE_UP, GameForm::EXTENSIONMODE_RIGHT}) {
        const std::vector<int32_t> before = Tiles();
        form_->extension_[GameForm::EXTENSION_MODE] = mode;
        form_->extension_[GameForm::EXTENSION_EXTENSIONNUM] = 5;
        EXPECT_FALSE(form_->SetExtensionAddress());
        EXPECT_FALSE(form_->ExtendStore());
        EXPECT_EQ(Tiles(), before);
    }
}

}  // namespace
}  // namespace gameformtest
