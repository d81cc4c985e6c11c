// The store extension and the special corners played through the running game on the headless
// host with the content pack: the show's steps and their passes, the map after the rewrite, the
// camera's glide, the closing events; a corner formed by placing its last machine runs its event
// once, and the corner rows and flags come back from a save and a load.

#include "GameFormBuildPlayFixture.h"
#include "gamedata/MapchipData.h"
#include "gamedata/SpCornerData.h"
#include "store/UserDataTables.h"

namespace gameformtest {
namespace {

using game::GameForm;
using MD = game::MapchipData;

class GameFormExtensionPlayTest : public BuildPlayFixture {
protected:
    int32_t Wall(const Address& a) {
        const game::Mapchip* c = Map()->GetMapchip(a[0], a[1]);
        if (c == nullptr || c->mapchipDataId_ < 0) return MD::WALLINFO_NONE;
        return game::GameTables::Current().mapchipData_->at(static_cast<size_t>(c->mapchipDataId_))->wallInfo_;
    }
};

TEST_F(GameFormExtensionPlayTest, TheFirstExtensionPausesGlidesSmokesRewritesTheLeftSideAndEnds) {
    StartNewGame();
    ASSERT_FALSE(HasFatalFailure());
    GameForm& form = Screen();
    const auto& row = game::UserData::EXTEND_DATA[0];
    ASSERT_EQ(row[0], GameForm::EXTENSIONMODE_LEFT);
    const int32_t d = row[1];
    // As the clock does when the extension activity ends.
    game::UserData::ch_extension_direct = row[0];
    game::UserData::ch_extension_dis = d;
    form.ChangeState(GameForm::STATE_EXTENSION);
    ASSERT_TRUE(form.extensionCornersFound_);
    const Address s0 = form.extensionAddressStart_[0], s1 = form.extensionAddressStart_[1];
    EXPECT_EQ(form.extensionAddressEnd_[0], (Address{s0[0] - d, s0[1]}));
    EXPECT_EQ(Wall({s0[0] - 1, s0[1]}), MD::WALLINFO_LEFT);
    const std::vector<uint8_t> before = gametest::HeadlessGameFixture::Screen();

    int32_t pass = 0, glide = -1, glideEnd = -1, smoke = -1, changed = -1, done = -1;
    while (pass < 1500 && done < 0) {
        engine->RunFrame();
        ++pass;
        const int32_t step = form.extension_[GameForm::EXTENSION_STATE];
        if (glide < 0 && step == GameForm::EXTENSIONSTATE_2_CAMERA) glide = pass;
        if (glideEnd < 0 && step == GameForm::EXTENSIONSTATE_3_WAIT) glideEnd = pass;
        if (smoke < 0 && step == GameForm::EXTENSIONSTATE_4_EFF_W) smoke = pass, Shot("extension-smoke");
        if (changed < 0 && Wall({s0[0] - d - 1, s0[1]}) == MD::WALLINFO_LEFT) changed = pass, Shot("extension-rewritten");
        if (form.state_ != GameForm::STATE_EXTENSION) done = pass;
    }
    ASSERT_GT(done, 0);
    EXPECT_EQ(glide, 5);
    EXPECT_GT(glideEnd, glide);
    EXPECT_EQ(smoke, glideEnd + 12);
    EXPECT_EQ(changed, smoke + 20);
    EXPECT_EQ(done, changed + 30);
    EXPECT_EQ(form.state_, GameForm::STATE_MAIN);
    EXPECT_TRUE(Data().CheckAlreadyEvent(GameForm::EVENT_EXTENSION_END));
    EXPECT_TRUE(Data().CheckAlreadyEvent(GameForm::EVENT_EXTENSION_FIRST));

    // The camera ended over the middle of the added area.
    tfw::m3d4::util3d::Vector3D a, b;
    Address sa{}, sb{};
    game::Map::GetGlobalPosFromAddressCenter(s0, a);
    game::Map::GetGlobalPosFromAddressCenter(form.extensionAddressEnd_[1], b);
    game::Camera::ConvertGlobalToScreen(a, sa);
    game::Camera::ConvertGlobalToScreen(b, sb);
    EXPECT_NEAR(game::Camera::cursor_pos.GetX(), (sa[0] + sb[0]) / 2.0f, 1.0f);

    // The map: the up wall goes on left along the top row, the lower-left corner and the left wall
    // stand d cells further left, and the old left wall is floor of the build area.
    for (int32_t x = s0[0] - d; x <= s0[0] - 1; ++x) EXPECT_EQ(Wall({x, s0[1] + 1}), MD::WALLINFO_UP) << x;
    EXPECT_EQ(Wall({s0[0] - d, s1[1] - 1}), MD::WALLINFO_LEFTDOWN);
    for (int32_t y = s1[1]; y <= s0[1]; ++y) {
        EXPECT_EQ(Wall({s0[0] - d - 1, y}), MD::WALLINFO_LEFT) << y;
        EXPECT_EQ(Wall({s0[0] - 1, y}), MD::WALLINFO_NONE) << y;
        EXPECT_NE(Cell({s0[0] - 1, y}).flag_ & game::Mapchip::FLAG_BUILDAREA, 0) << y;
    }
    EXPECT_EQ(form.GetInStoreLTAddress(), (Address{s0[0] - d, s0[1]}));
    scriptWindows += CloseScriptWindows();
    Frames(2);
    EXPECT_FALSE(gametest::HeadlessGameFixture::Screen() == before);
}

TEST_F(GameFormExtensionPlayTest, ACornerFormedByItsLastMachineRunsItsEventOnceAndComesBackFromASave) {
    StartNewGame();
    ASSERT_FALSE(HasFatalFailure());
    // The rest area: two benches and a vending machine on one build area.
    auto& rows = *game::GameTables::Current().spCornerData_;
    game::SpCornerData* rest = nullptr;
    for (auto& r : rows)
        if (r->tenantList_ == std::vector<int32_t>{14, 14, 17}) rest = r.get();
    ASSERT_NE(rest, nullptr);
    std::vector<Address> placed;
    for (int32_t kind : {14, 14, 17}) {
        const Address at = FreeSpot(0, placed);
        ASSERT_TRUE(WalkTo(at));
        ChooseInBuildWindow(TitleOf(kind));
        ASSERT_FALSE(HasFatalFailure());
        Key(key::Return);
        ASSERT_NE(MachineAt(at), nullptr);
        placed.push_back(at);
        Key('x');
    }
    // The corner stands once the machines are built.
    game::GameMachine* last = MachineAt(placed.back());
    ASSERT_TRUE(RunUntil([&] { scriptWindows += CloseScriptWindows(); return last->IsInSpCorner(rest->id_); }, 1500));
    EXPECT_TRUE(Data().CheckAlreadyEvent(game::SpCornerData::EVENT_FORMED));
    EXPECT_EQ(rest->state_, game::SpCornerData::STATE_FINDED);
    const int32_t runs = Data().eventNum_.at(game::SpCornerData::EVENT_FORMED);

    // Removing one of them and placing it again forms the corner again, without its event.
    ASSERT_TRUE(WalkTo(FreeSpot(0, placed)));
    ChooseInBuildWindow(BGD::TENANTID_DESTRUCT);
    ASSERT_TRUE(WalkTo(placed.back()));
    Key(key::Return);
    EXPECT_EQ(MachineAt(placed.back()), nullptr);
    Key('x');
    const Address again = FreeSpot(0, placed);
    ASSERT_TRUE(WalkTo(again));
    ChooseInBuildWindow(TitleOf(17));
    Key(key::Return);
    Key('x');
    last = MachineAt(again);
    ASSERT_NE(last, nullptr);
    placed.back() = again;
    ASSERT_TRUE(RunUntil([&] { scriptWindows += CloseScriptWindows(); return last->IsInSpCorner(rest->id_); }, 1500));
    EXPECT_EQ(Data().eventNum_.at(game::SpCornerData::EVENT_FORMED), runs);

    // Block 9 and the machines' corner flags come back from the save.
    const tfw::ByteArray block = game::SpCornerData::SerializeList(rows);
    Data().SaveGame(false);
    for (auto& r : rows) r->state_ = game::SpCornerData::STATE_UNFINDED, r->stateCnt_ = 77, r->new_ = true;
    ASSERT_TRUE(Data().LoadGame(0, false));
    EXPECT_TRUE(game::SpCornerData::SerializeList(*game::GameTables::Current().spCornerData_) == block);
    game::GameMachine* back = MachineAt(placed.back());
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->IsInSpCorner(rest->id_));
}

}  // namespace
}  // namespace gameformtest
