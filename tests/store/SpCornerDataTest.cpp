// Special corners on the map: connected build areas and their facings, corners standing by
// matching machines per cell, the notices of a corner just formed, the build preview, and the
// progress record of save block 9.

#include "gamedata/SpCornerData.h"

#include "core/Exception.h"
#include "gamedata/TableException.h"
#include "store/BaseGameDataBuild.h"
#include "store/GameMachineFixture.h"
#include "store/SpCornerMap.h"

namespace game::test {

namespace {

using SC = SpCornerData;
using SM = SpCornerMap;
using BGD = BaseGameData;

class SpCornerTest : public MachineTest {
protected:
    RowList<SpCornerData> corners;
    std::unique_ptr<ScopedGameTables> cornerTables;
    std::vector<int32_t> discovered;

    SpCornerData& AddCorner(std::vector<int32_t> kinds, int32_t ef1 = 0, int32_t ef2 = 0) {
        auto c = std::make_unique<SpCornerData>();
        c->id_ = static_cast<int32_t>(corners.size());
        c->tenantList_ = std::move(kinds);
        c->efValue1_ = ef1;
        c->efValue2_ = ef2;
        corners.push_back(std::move(c));
        return *corners.back();
    }

    void SetUp() override {
        MachineTest::SetUp();
        MapTileRow base;
        base.id_ = mapTables.TileCount();
        base.flag_ = 512;
        mapTables.tiles.push_back(base);
        // A 3-wide, 5-high area at the bottom left and a 4 by 4 one at the top right.
        for (Mapchip& c : map->Cells()) {
            const bool left = c.X() <= 2 && c.Y() <= 4, right = c.X() >= 4 && c.Y() >= 4;
            c.extensionMaxData_ = left || right ? base.id_ : kGrassTile;
        }
        GameTables t = GameTables::Current();
        t.spCornerData_ = &corners;
        cornerTables = std::make_unique<ScopedGameTables>(t);
        SC::onDiscovered = [this](SpCornerData& c) { discovered.push_back(c.id_); };
    }
    void TearDown() override {
        SC::onDiscovered = nullptr;
        SM::inBuildState = false;
        SM::Unbind();
        cornerTables.reset();
        MachineTest::TearDown();
    }
};

TEST_F(SpCornerTest, AreasAreConnectedBuildBaseCellsWithFacingsByTheirShape) {
    SM::CreateSetMathArea(*map);
    ASSERT_EQ(SM::SetMathArea().size(), 2u);
    const auto& left = SM::SetMathArea()[0];
    ASSERT_EQ(left.size(), 15u);
    // Depth first, up before right: the first column upwards, then along the top.
    EXPECT_EQ(left[0]->Y(), 0);
    EXPECT_EQ(left[4]->Y(), 4);
    EXPECT_EQ(left[5]->X(), 1);
    EXPECT_EQ(left[5]->Y(), 4);
    EXPECT_EQ(SM::SetMathArea()[1].size(), 16u);

    struct Case {
        int32_t x, y, facing;
    };
    // Taller than wide: x >= minX + 1 faces right; square: the lower half faces up.
    const Case cases[] = {{0, 2, 3}, {1, 0, 1}, {2, 4, 1}, {4, 4, 0}, {7, 5, 0}, {5, 6, 2}, {4, 7, 2},
                          {3, 3, 0}, {0, 7, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(SM::GetSetMathDirectInfo(*map->GetMapchip(c.x, c.y)), c.facing) << c.x << "," << c.y;
    EXPECT_EQ(SM::GetSetMathMapchips(3, 3), nullptr);
    EXPECT_EQ(SM::GetSetMathMapchips(6, 6), &SM::SetMathArea()[1]);
}

TEST_F(SpCornerTest, ACornerFormsOnceRemovalClearsItsFlagsAndThePreviewNamesTheMissingKind) {
    SpCornerData& pair = AddCorner({kVideo, kVideo}, 30, 40);
    SpCornerData& other = AddCorner({kVideo, -1});
    SM::CreateSetMathArea(*map);
    world.corners = {{0, 30, 40}, {1, 0, 0}};  // what the machines' world answers from the rows

    GameMachine& a = Place(kVideo, 0, 0);
    GameMachine& bench = Place(kBench, 2, 2);
    GameMachine& outside = Place(kVideo, 5, 5);
    SM::Update_spCorner(0, 0);
    EXPECT_FALSE(SM::ChSpCornerData(pair, a));
    EXPECT_EQ(pair.state_, SC::STATE_UNFINDED);
    // One machine of the pair is missing: placing it completes the corner; the -1 corner never stands.
    EXPECT_TRUE(SM::IsEstablish_spConner(kVideo, 1, 1));
    EXPECT_TRUE(SM::IsEstablish_spConner(kVideo, 6, 6));  // the other area has one too
    EXPECT_FALSE(SM::IsEstablish_spConner(kBench, 1, 1));
    EXPECT_FALSE(SM::IsEstablish_spConner(kVideo, 3, 3));

    const int32_t charm = bench.GetParam(BGD::PARAM_CHARM);
    GameMachine& b = Place(kVideo, 1, 3);
    world.log.clear();
    SM::Update_spCorner(1, 3);
    for (GameMachine* m : {&a, &b, &bench})
        EXPECT_TRUE(SM::ChSpCornerData(pair, *m));
    EXPECT_FALSE(SM::ChSpCornerData(pair, outside));
    EXPECT_FALSE(SM::ChSpCornerData(other, a));
    EXPECT_EQ(world.Lines("event"), (std::vector<std::string>{"event 34"}));
    EXPECT_EQ(discovered, (std::vector<int32_t>{0}));
    EXPECT_TRUE(pair.new_);
    EXPECT_EQ(pair.state_, SC::STATE_FINDED);
    EXPECT_EQ(bench.GetParam(BGD::PARAM_CHARM), charm + 30);
    // Each matching entry shows the bubble on the machines of its kind.
    ASSERT_FALSE(a.gameMachineFukidashi.empty());
    EXPECT_EQ(a.gameMachineFukidashi[0][GameMachine::TFP_TYPE], SC::TF_TYPE_SPCORNER);
    EXPECT_TRUE(bench.gameMachineFukidashi.empty());

    // A standing corner evaluated again tells nothing new.
    world.log.clear();
    SM::Update_spCorner(0, 0);
    EXPECT_TRUE(world.Lines("event").empty());
    EXPECT_EQ(discovered.size(), 1u);

    // The full pass agrees; removing one of the pair clears every flag on the area.
    SM::Update_spCornerAll();
    EXPECT_TRUE(SM::ChSpCornerData(pair, bench));
    BaseGameDataBuild::DestructTenant({1, 3}, 0);
    SM::Update_spCorner(1, 3);
    EXPECT_FALSE(SM::ChSpCornerData(pair, a));
    EXPECT_FALSE(SM::ChSpCornerData(pair, bench));
    EXPECT_EQ(pair.state_, SC::STATE_FINDED);
    EXPECT_EQ(bench.GetParam(BGD::PARAM_CHARM), charm);

    // While the last one is moved elsewhere, it does not count for the preview.
    GameMachine& c = Place(kVideo, 2, 0);
    SM::Update_spCorner(2, 0);
    EXPECT_TRUE(SM::ChSpCornerData(pair, a));
    EXPECT_FALSE(SM::IsEstablish_spConner(kVideo, 1, 1));
    SM::inBuildState = true;
    BGD::buildMode = BGD::TBMODE_M_TENANT2;
    BGD::firstSelectAddress = {c.baseAddress_[0], c.baseAddress_[1]};
    EXPECT_TRUE(SM::IsEstablish_spConner(kVideo, 1, 1));
    BGD::buildMode = BGD::TBMODE_B_TENANT;
    BGD::firstSelectAddress = {};
}

TEST_F(SpCornerTest, DictionaryFlagsFollowKindsAndMachines) {
    SpCornerData& a = AddCorner({kVideo, -1});
    SpCornerData& b = AddCorner({kVideo, kBench});
    kinds[kVideo]->state_ = BGD::STATE_FINDED;
    kinds[kBench]->state_ = BGD::STATE_UNFINDED;
    SC::SetBuildable();
    EXPECT_TRUE(a.isBuildable_);
    EXPECT_FALSE(b.isBuildable_);
    GameMachine& m = Place(kVideo, 0, 0);
    SM::SetOnSpCornerData(b, m);
    SM::SetDepartSpFloorInfo();
    EXPECT_FALSE(a.isExist_);
    EXPECT_TRUE(b.isExist_);
    // Ids beyond the flag words never flag a machine.
    SpCornerData far;
    far.id_ = SC::FLAG_IDS;
    SM::SetOnSpCornerData(far, m);
    EXPECT_FALSE(SM::ChSpCornerData(far, m));
    EXPECT_EQ(m.spCornerFlag_[0], 2);
}

TEST_F(SpCornerTest, ProgressRoundTripsThroughBlockNineAndABadBlockChangesNothing) {
    SpCornerData& a = AddCorner({kVideo});
    SpCornerData& b = AddCorner({kBench});
    a.flag_ = SC::FLAG_INIT;
    a.NewGame();
    b.NewGame();
    EXPECT_EQ(a.state_, SC::STATE_FINDED);
    EXPECT_FALSE(a.new_);
    EXPECT_EQ(b.state_, SC::STATE_UNFINDED);
    b.ChangeState(SC::STATE_FINDED);
    EXPECT_TRUE(b.new_);
    b.stateCnt_ = 70000;

    const tfw::ByteArray block = SC::SerializeList(corners);
    ASSERT_EQ(block.Length(), 14);
    const std::vector<uint8_t> bytes(block.begin(), block.end());
    EXPECT_EQ(bytes, (std::vector<uint8_t>{0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 1, 17, 112, 1}));

    a.NewGame();
    b.state_ = 0;
    b.stateCnt_ = 0;
    b.new_ = false;
    EXPECT_THROW(SC::DeserializeList(corners, std::span<const uint8_t>(bytes).first(13)), TableException);
    EXPECT_EQ(b.state_, 0);
    SC::DeserializeList(corners, bytes);
    EXPECT_EQ(b.state_, SC::STATE_FINDED);
    EXPECT_EQ(b.stateCnt_, 70000);
    EXPECT_TRUE(b.new_);
    EXPECT_EQ(a.state_, SC::STATE_FINDED);
}

}  // namespace

}  // namespace game::test
