#include <gtest/gtest.h>

#include "core/Exception.h"
#include "gamedata/AppDataConstants.h"
#include "world/MapFixture.h"
#include "world/Mapchip.h"

namespace game::test {
namespace {

struct ChipRecorder : MapHooks {
    int redraws = 0;
    std::vector<std::array<int32_t, 5>> effects;
    void ResetOffscreen() override { ++redraws; }
    void AddEffectAnime(int32_t id, int32_t x, int32_t y, int32_t wait, int32_t value) override {
        effects.push_back({id, x, y, wait, value});
    }
};

TEST(MapchipTest, ClosedSidesTurnWithTheFacing) {
    MapWorld w;
    w.Load(PictureFile({"ff"}, {{0, 0}}));
    Mapchip& c = w.At(0, 0);
    const std::array<int32_t, 4> expected[4] = {{1, 0, 0, 0}, {0, 0, 0, 1}, {0, 0, 1, 0}, {0, 1, 0, 0}};
    for (int32_t frame = 0; frame < 4; ++frame) {
        c.mapchipFrame_ = frame;
        c.SetMapchipDataId(kHalfWall);
        EXPECT_EQ(c.routeNotDirect_, expected[frame]) << "frame " << frame;
        // An outdoor object closed towards +y: the +y row of sub-cells is not walkable, by the
        // row's own sides whatever the facing.
        EXPECT_EQ(c.movableBlockInfo_, (std::array<bool, 9>{true, true, true, true, true, true, false, false, false}));
    }
    c.SetMapchipDataId(kFloor);
    EXPECT_EQ(c.movableBlockInfo_, (std::array<bool, 9>{true, true, true, true, true, true, true, true, true}));
    c.mapchipFrame_ = 2;
    c.SetMapchipDataId(kCraneTile);
    EXPECT_EQ(c.movableBlockInfo_, (std::array<bool, 9>{false, false, false, false, false, false, true, true, true}));
}

TEST(MapchipTest, BuildThenDestroyRestoresTheFloor) {
    MapWorld w;
    ChipRecorder hooks;
    MapEnv env = w.Env();
    env.hooks = &hooks;
    w.map->Init(env);
    // (0, 0) a store floor, (1, 0) a build-area floor, (2, 0) grass.
    w.Load(PictureFile({"fb."}, {{0, 0}}));
    const MapFacilityRow& crane = w.tables.Facility(1);
    struct Case {
        int32_t x;
        bool buildArea;
        int32_t tileAfter;
        int32_t floorAfter;
    };
    const Case cases[] = {
        {0, false, kFloor, kFloor},           // a road cell gets its road back
        {1, true, kBuildFloor, kFloor},       // a build-area cell gets the floor's build tile
        {2, false, kGrass, kGrass},           // no road: the remembered floor (initially tile 0)
    };
    for (const Case& k : cases) {
        Mapchip& c = w.At(k.x, 0);
        if (k.buildArea) c.flag_ |= Mapchip::FLAG_BUILDAREA;
        c.mapchipRoadDataId_ = k.x == 2 ? kGrass : c.mapchipRoadDataId_;
        PlainMapMachine m(7, 1);
        c.BuildGameMachine(&m, crane.id_, 1);
        EXPECT_EQ(c.mapchipDataId_, kCraneTile);
        EXPECT_EQ(c.mapchipFrame_, 1);
        // Laying a floor under a machine only records it.
        if (k.x != 2) c.BuildRoad(w.tables.Facility(0));
        EXPECT_EQ(c.mapchipDataId_, kCraneTile);
        EXPECT_EQ(c.mapchipRoadDataId_, k.floorAfter);
        c.DestructGameMachine(1);
        EXPECT_EQ(c.GetGameMachine(), nullptr);
        EXPECT_EQ(c.mapchipDataId_, k.tileAfter) << "x " << k.x;
        EXPECT_EQ(c.mapchipFrame_, 0);
        EXPECT_EQ(c.movableBlockInfo_[4], true);
    }
    // Removal smoke at the cell's screen position plus (30, -15).
    ASSERT_EQ(hooks.effects.size(), 3u);
    EXPECT_EQ(hooks.effects[1],
              (std::array<int32_t, 5>{AppDataConstants::EFID_SMOKE00, 30 + 30, 0 - 15, 0, 0}));
    EXPECT_GT(hooks.redraws, 0);
}

TEST(MapchipTest, RemovalFromAFloorWithoutBuildTileShowsTheBuildAreaFloor) {
    MapWorld w;
    w.Load(PictureFile({"fM"}, {{0, 0}}));
    Mapchip& c = w.At(1, 0);
    c.flag_ |= Mapchip::FLAG_BUILDAREA;
    w.tables.tiles[kFloor].buildMathDataId_ = -1;
    c.DestructGameMachine(0);
    EXPECT_EQ(c.mapchipDataId_, kBuildFloor);
    PlainMapMachine m(1, 1);
    c.BuildGameMachine(&m, 1, 0);
    c.mapchipRoadDataId_ = -1;  // no floor: only a save can say so
    c.DestructGameMachine(0);
    EXPECT_EQ(c.mapchipDataId_, kBuildFloor);
}

TEST(MapchipTest, DoorsOfFirstHalvesOnlyAreRegistered) {
    MapWorld w;
    MapFile f = PictureFile({"DDff"}, {{0, 0}});
    f.tiles[1] = kDoorB;
    f.tiles[2] = kDoor4;
    w.Load(f);
    ASSERT_EQ(w.doors.Size(), 2);
    EXPECT_EQ(w.doors.ElementAt(0)[2], 0);
    EXPECT_EQ(w.doors.ElementAt(1)[2], 4);
}

TEST(MapchipTest, FloorKindsThatLayEachOtherInALoopAreRefused) {
    MapWorld w;
    w.Load(PictureFile({"ff"}, {{0, 0}}));
    // The floor's tile names itself as its ground road: setting it terminates.
    w.tables.tiles[kFloor].groundMapchipDataId_ = 0;
    w.At(0, 0).SetMapchipDataId(kFloor);
    EXPECT_EQ(w.At(0, 0).mapchipDataId_, kFloor);
    // Two roads that lay each other.
    w.tables.tiles[kStreet].groundMapchipDataId_ = 2;
    w.tables.facilities[2].mapchipDataId_ = kStreet;
    w.tables.tiles[kFloor].groundMapchipDataId_ = 2;
    w.tables.tiles[kStreet].groundMapchipDataId_ = 0;
    EXPECT_THROW(w.At(0, 0).SetMapchipDataId(kFloor), tfw::FormatException);
}

}  // namespace
}  // namespace game::test
