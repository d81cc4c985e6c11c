// The map's two layers queued into the depth list, recorded as text: a small store with grass,
// floor, a wall window, a door, a chair and machines, then doors by count, the construction
// mascot, culling at the view's edge, season variants and a failing walk.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "draw/Graphics.h"
#include "gamedata/GameTables.h"
#include "gamedata/GameUtil.h"
#include "gamedata/MapchipData.h"
#include "gamedata/MapchipDrawTarget.h"
#include "world/Camera.h"
#include "world/MapDraw.h"
#include "world/MapFixture.h"

namespace game::test {
namespace {

using Vector3D = tfw::m3d4::util3d::Vector3D;

class Recorder : public MapchipDrawTarget {
public:
    void DrawFrame(tfw::ui::Graphics&, int32_t, int32_t, int32_t, int32_t) override {}
    void InsertGameObject(const MapObjectEntry& e) override {
        std::ostringstream s;
        s << "t" << e.kind << " d" << e.depth << " img" << e.img << " seb" << e.seb << " f" << e.frame << " @"
          << e.x << "," << e.y << (e.dark ? " dark" : "");
        lines.push_back(s.str());
    }
    std::string Text() const {
        std::string out;
        for (const auto& l : lines) out += l + "\n";
        return out;
    }
    std::vector<std::string> lines;
};

class DrawWorld : public MapDrawWorld {
public:
    int32_t Season() const override { return season; }
    int32_t MachineStateCnt(const MapMachine&) const override { return stateCnt; }
    const int32_t* MachineDisplayMode(const MapMachine&) const override { return nullptr; }
    int32_t MapchipImageHeight(int32_t) const override { return 40; }
    int32_t season = 0;
    int32_t stateCnt = 0;
};

class MapDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        // One map-chip row per fixture tile, same id and flags, still pictures of sprite set 10 + id.
        for (const MapTileRow& t : w.tables.tiles) {
            auto row = std::make_unique<MapchipData>();
            row->id_ = t.id_;
            row->flag_ = t.flag_;
            row->img_ = -1;
            row->seb_ = 10 + t.id_;
            row->depth_ = t.id_;
            row->autoDoorInfo_ = t.autoDoorInfo_;
            row->seasonInfo_ = t.seasonInfo_;
            row->windowInfo_ = -1;
            row->entranceUnderImg_ = -1;
            row->fenceUnderImg_ = -1;
            row->groundMapchipDataId_ = -1;
            chips.push_back(std::move(row));
        }
        chips[kWall]->windowInfo_ = 3;
        chips[kBenchTile]->flag_ |= MapchipData::FLAG_SET_CHAIR;
        chips[kBenchTile]->chairPos_ = {1, 2, 3, 4};
        chips[kBenchTile]->fenceUnderImg_ = 7;
        GameTables t;
        t.mapchipData_ = &chips;
        tables = std::make_unique<ScopedGameTables>(t);
        // View = map screen + (0, 280 - 2y): cell (0, 0) at (0, 265).
        Camera::GetInstance();
        Camera::SetDrawCenter(0, 24, 480, 536);
        Camera::pos = Vector3D(240, 0, 0);
    }
    void TearDown() override { Camera::DestroyInstance(); }

    std::string Draw(bool isStatic) {
        rec.lines.clear();
        w.map->Draw(g, isStatic);
        return rec.Text();
    }

    MapWorld w;
    RowList<MapchipData> chips;
    std::unique_ptr<ScopedGameTables> tables;
    Recorder rec;
    ScopedMapchipDrawTarget boundTarget{rec};
    DrawWorld world;
    ScopedMapDrawWorld boundWorld{world};
    tfw::ui::Graphics g{nullptr, nullptr};
};

TEST_F(MapDrawTest, BothLayersOfASmallStore) {
    w.Load(PictureFile({".ffD", "#BfM", "..ff"}, {{0, 0}}));
    ASSERT_EQ(w.doors.Size(), 1);  // the map registered its door, closed
    w.doors.SetElementAt({3, 0, 0, 5, 0}, 0);
    PlainMapMachine bench(1, 3), crane(2, 1);
    w.At(1, 1).gameMachine_ = &bench;
    w.At(1, 1).mapchipFrame_ = 2;
    w.At(1, 1).mapchipRoadDataId_ = kFloor;
    w.At(3, 1).gameMachine_ = &crane;
    w.At(3, 1).mapchipRoadDataId_ = kFloor;
    w.At(2, 2).flag_ |= Mapchip::FLAG_BUILD_ABLE;
    Camera::camera_address = {3, 1};
    Camera::GetInstance().subGameMachine_ = 2;

    EXPECT_EQ(Draw(true),
              "t2 d265 img-1 seb10 f0 @0,265 dark\n"      // (0,0) grass: ground pass, then object pass
              "t2 d264 img-1 seb10 f0 @0,265 dark\n"
              "t2 d395 img-1 seb11 f0 @30,280\n"          // (1,0) floor: object pass only
              "t2 d410 img-1 seb11 f0 @60,295\n"
              "t2 d430 img-1 seb16 f0 @90,310\n"          // (3,0) the door's cell
              "t2 d367 img-1 seb13 f0 @30,250\n"          // (0,1) wall
              "t10 d368 img286 seb70 f0 @61,221 dark\n"   //   its two corner windows
              "t10 d368 img286 seb70 f1 @31,220 dark\n"
              "t2 d381 img-1 seb11 f0 @60,265\n"          // (1,1) the floor under the bench, frame 0
              "t2 d389 img-1 seb20 f2 @60,265\n"          //   the bench
              "t7 d374 img390 seb99 f0 @61,267\n"         //   its chair (frame 2: offsets 1, 2)
              "t4 d388 img7 seb20 f0 @60,254 dark\n"      //   its fence picture, 40 high
              "t2 d395 img-1 seb11 f0 @90,280\n"
              "t2 d411 img-1 seb11 f0 @120,295\n"         // (3,1) the floor under the crane
              "t2 d413 img-1 seb14 f0 @120,295\n"         //   the crane
              "t2 d235 img-1 seb10 f0 @60,235 dark\n"     // (0,2)
              "t2 d234 img-1 seb10 f0 @60,235 dark\n"
              "t2 d250 img-1 seb10 f0 @90,250 dark\n"
              "t2 d249 img-1 seb10 f0 @90,250 dark\n"
              "t2 d380 img-1 seb11 f0 @120,265\n"         // (2,2) build-able: the mark in front
              "t7 d382 img16 seb42 f0 @120,265\n"
              "t2 d395 img-1 seb11 f0 @150,280\n");
    EXPECT_EQ(Draw(false),
              "t7 d399 img280 seb68 f0 @117,325 dark\n"   // the door halfway: open + (closed - open) * 5 / 10
              "t9 d399 img280 seb68 f2 @117,325 dark\n"
              "t7 d297 img279 seb67 f0 @120,295\n");      // the cursor frame on the picked crane
}

TEST_F(MapDrawTest, DoorsOpenByTheirCount) {
    w.Load(PictureFile({"D"}, {{0, 0}}));
    struct Case {
        int32_t count;
        int32_t x, y, depthOff;
    };
    // kind 0: open (19, 11, -61), closed (35, 19, -1)
    for (const Case c : {Case{0, 19, 11, -61}, Case{5, 27, 15, -31}, Case{10, 35, 19, -1}, Case{12, 35, 19, -1},
                         Case{-1, 19, 11, -61}}) {
        w.doors.SetElementAt({0, 0, 0, c.count, 0}, 0);
        Draw(false);
        ASSERT_EQ(rec.lines.size(), 2u);
        const int32_t vx = 0, vy = 265, svy = 265;
        const int32_t depth = svy + 115 + kDoor - 1 + c.depthOff;
        std::ostringstream s;
        s << "t7 d" << depth << " img280 seb68 f0 @" << vx + c.x << "," << vy + c.y << " dark";
        EXPECT_EQ(rec.lines[0], s.str()) << "count " << c.count;
    }
}

TEST_F(MapDrawTest, TheConstructionMascotHops) {
    w.Load(PictureFile({"f"}, {{0, 0}}));
    PlainMapMachine site(1, 1, MapMachine::STATE_BUILD);
    w.At(0, 0).gameMachine_ = &site;
    world.stateCnt = 0;
    EXPECT_EQ(Draw(false), "t7 d380 img300 seb81 f0 @0,265\n");
    world.stateCnt = 4;
    EXPECT_EQ(Draw(false), "t7 d380 img300 seb81 f0 @0,265\nt7 d381 img301 seb82 f1 @30,265\n");
    world.stateCnt = 20;  // t = 9: resting before the hop
    EXPECT_EQ(Draw(false), "t7 d380 img300 seb81 f0 @0,265\nt7 d381 img301 seb82 f5 @30,265\n");
    world.stateCnt = 45;  // t = 34: four frames into the hop
    const int32_t hop = -static_cast<int32_t>(GameUtil::GetParabolaValue(3.0f, 10, 4));
    ASSERT_NE(hop, 0);
    Draw(false);
    EXPECT_EQ(rec.lines.at(1), "t7 d381 img301 seb82 f5 @30," + std::to_string(265 + hop));
    // The static layer leaves the site's machine out and keeps its floor.
    w.At(0, 0).mapchipRoadDataId_ = kFloor;
    EXPECT_EQ(Draw(true), "t2 d381 img-1 seb11 f0 @0,265\n");
}

TEST_F(MapDrawTest, CellsAtTheViewsLeftEdge) {
    w.Load(PictureFile({"D"}, {{0, 0}}));
    Camera::pos.SetX(300);
    EXPECT_EQ(Draw(false).empty(), false);  // view x -60 is drawn
    Camera::pos.SetX(301);
    EXPECT_EQ(Draw(false), "");             // -61 is not
}

TEST_F(MapDrawTest, SeasonVariantsInTheStaticLayerOnly) {
    // Row 4 of the year type: 4 + season. The culling of the dynamic layer reads the cell's own row.
    chips[kGrass]->seasonInfo_ = {MapchipData::SEASONINFOTYPE_YEAR, 0};
    w.Load(PictureFile({"."}, {{0, 0}}));
    // Ground pass and object pass each take the variant.
    world.season = 0;
    EXPECT_EQ(Draw(true), "t2 d265 img-1 seb10 f0 @0,265 dark\nt2 d264 img-1 seb10 f0 @0,265 dark\n");
    world.season = 2;
    EXPECT_EQ(Draw(true), "t2 d382 img-1 seb12 f0 @0,265\nt2 d381 img-1 seb12 f0 @0,265\n");
    EXPECT_EQ(Draw(false), "");  // a still chip: nothing in the dynamic layer
    chips[kGrass]->seasonInfo_ = {MapchipData::SEASONINFOTYPE_SPRING_WINTER, 0};
    world.season = 3;
    EXPECT_EQ(Draw(true), "t2 d381 img-1 seb11 f0 @0,265\nt2 d380 img-1 seb11 f0 @0,265\n");
}

TEST_F(MapDrawTest, AFailingCellEndsTheWalkAndTheHighlightsStillRun) {
    chips[kFloor]->flag_ |= MapchipData::FLAG_GROUND | MapchipData::FLAG_ENTRANCE_GROUND;
    chips[kFloor]->dataIndex_ = 0;  // its neighbour is (x, y + 1): outside a one-row map
    w.Load(PictureFile({".f."}, {{0, 0}}));
    w.At(2, 0).flag_ |= Mapchip::FLAG_BUILDAREA;
    Camera::camera_address = {2, 0};
    const std::string text = Draw(false);
    EXPECT_EQ(text, "t7 d296 img279 seb67 f1 @60,295\n");
    const std::string s = Draw(true);
    // The walk stops after the entrance cell's own ground; what was queued stays.
    EXPECT_EQ(s, "t2 d265 img-1 seb10 f0 @0,265 dark\nt2 d264 img-1 seb10 f0 @0,265 dark\nt2 d281 img-1 seb11 f0 @30,280\n");
}

}  // namespace
}  // namespace game::test
