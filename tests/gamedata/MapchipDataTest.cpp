// Map-chip rows: columns and their checks, special rows, directions, map-space offsets, and the
// drawing of chips at once and into the depth list, recorded.

#include <gtest/gtest.h>

#include "draw/Graphics.h"
#include "resources/ResourceManager.h"
#include "gamedata/TableException.h"
#include "gamedata/GameDataFixture.h"

namespace gamedatatest {
namespace {

using game::MapchipData;

// Map-chip rows are built from sparse column maps, and the checks follow them through parsing, the
// static lookups that Setting fills, and drawing. The fixture appends each new row to chips, and
// its store supplies the frame count, week and quality that drawing reads. Draw calls end in the
// bound draw target as lines of text, and rec.Take() hands over what came since the last take, so
// each check sees its own drawing. Rows are added and the store is set before anything is drawn,
// because the expected frames depend on both.
constexpr int kCover = MapchipData::FLAG_GM_COVERDRAW;
constexpr int kAnime = MapchipData::FLAG_GM_ANIMEDRAW;
constexpr int kUpDown = MapchipData::FLAG_GM_UPDOWN;
constexpr int kScreen = MapchipData::FLAG_GM_DISPLAYANIME;

class MapchipDataTest : public GameDataTest {
protected:
    // The drawing ends in the bound target and not in this object, so it can be built on null
    // pointers and is merely passed through.
    tfw::ui::Graphics g{nullptr, nullptr};
    RecordingDrawTarget rec;
};

// Parsing is checked field by field first, then through rows that must fail in their constructor,
// and last through the ids a row notes for a later check.
TEST_F(MapchipDataTest, ColumnsAndTheirChecks) {
    AddChip({{1, "floor"}, {2, "7"}, {3, "3"}, {4, "100"}, {5, "0&1"}, {31, "2"}, {45, "12"}, {49, "2"}});
    AddChip({{31, "0"}, {15, "5"}, {16, "-6"}, {22, "9"}});
    const MapchipData& a = *chips[0];
    EXPECT_EQ(a.name_, tfw::String("floor"));
    EXPECT_EQ(a.img_, 7);
    EXPECT_EQ(a.depth_, 100);
    EXPECT_EQ(a.depthOption_[0], (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(a.buildAreaInfo_, MapchipData::BUILDAREAINFO_NONE);  // 2 reads as -1
    EXPECT_EQ(a.nightImg_, 12);
    EXPECT_TRUE(a.Check(MapchipData::FLAG_ROAD));
    EXPECT_EQ(chips[1]->buildAreaInfo_, MapchipData::BUILDAREAINFO_BASE);
    // Offsets come as x,y pairs from column 15 on, one pair per direction. Direction 3 therefore
    // starts at 15 + 3*2 = 21, and its y is column 22, which holds the 9 checked next.
    EXPECT_EQ(chips[1]->offPos_[0], (std::array<int32_t, 2>{5, -6}));
    EXPECT_EQ(chips[1]->offPos_[3][1], 9);

    struct Bad {
        std::map<int, std::string> set;
        const char* message;
    };
    // Each row breaks one rule, and the message has to name the table, the row and the column at
    // fault. Some rules depend on other columns: column 12 is the step count an animation wraps
    // at, so with the animation flag it may not be 0. With the cover flag and 2 layers in column
    // 10, each depth list needs 2 + 1 = 3 entries; column 5 has them and passes, column 6 has two
    // and fails.
    const Bad bad[] = {
        {{{24, "0&1&0"}}, "mapchip_main.txt: row 0, column 24: needs 4 entries (directions 0 to 3), has 3"},
        {{{30, "6"}}, "mapchip_main.txt: row 0, column 30: 6 is outside -1 to 5"},
        {{{42, "4"}}, "mapchip_main.txt: row 0, column 42: 4 is outside 0 to 3"},
        {{{42, "1"}, {43, "2"}}, "mapchip_main.txt: row 0, column 43: 2 is outside 0 to 1"},
        {{{49, std::to_string(kAnime)}, {12, "0"}, {13, "5"}},
         "mapchip_main.txt: row 0, column 12: 0 is outside 1 to 65535"},
        {{{49, std::to_string(kCover)}, {10, "2"}, {5, "0&1&2"}, {6, "0&1"}},
         "mapchip_main.txt: row 0, column 6: a cover chip needs a depth for each of its layers, and the base: 3"},
    };
    // The checks run while the chip is constructed, so ADD_FAILURE is reached when the constructor
    // let a bad row through; it prints the message that should have come.
    for (const Bad& b : bad) {
        try {
            game::TableRow row(u"mapchip_main.txt", 0, ChipLine(0, b.set));
            MapchipData chip(row);
            ADD_FAILURE() << b.message;
        } catch (const game::TableException& e) {
            EXPECT_EQ(e.Message(), tfw::String(b.message));
        }
    }
    // Ids of facility kinds and chips are noted for the check after loading.
    game::TableReferences refs;
    // Constructing a row with a reference list does not fail on unknown ids; they are only noted,
    // since the other tables may not be loaded yet.
    game::TableRow row(u"mapchip_main.txt", 0, ChipLine(0, {{14, "3"}, {39, "8"}}), &refs);
    MapchipData chip(row);
    try {
        // The numbers are row counts, so valid ids run from 0 to count - 1. Id 3 is just past the
        // 3 rows of tenantData.txt and fails, while id 8 fits the 9 rows of mapchip_main.txt.
        refs.Check({{u"tenantData.txt", 3}, {u"mapchip_main.txt", 9}});
        ADD_FAILURE();
    } catch (const game::TableException& e) {
        EXPECT_EQ(e.Message(), tfw::String("mapchip_main.txt: row 0, column 14: id 3 names no row of "
                                           "tenantData.txt (-1 for none)"));
    }
}

TEST_F(MapchipDataTest, DirectionsAndSpecialRows) {
    // The first mapping turns a direction by half, (d + 2) % 4, and the second mirrors it, (4 - d)
    // % 4, which leaves 0 and 2 in place and swaps 1 and 3. Each mapping undoes itself when
    // applied twice.
    const int32_t change[] = {2, 3, 0, 1}, facing[] = {0, 3, 2, 1};
    for (int32_t d = 0; d < 4; ++d) {
        EXPECT_EQ(MapchipData::GetDirectChange(d), change[d]);
        EXPECT_EQ(MapchipData::GetDirectFromMapchipFrame(d), facing[d]);
    }
    // Rows 0 and 1 both claim base road 1, rows 0 and 2 both claim wall 2, and rows 1 and 2 both
    // carry flag 32. These three lookups have two candidates each and must keep the row with the
    // lower id.
    AddChip({{32, "1"}, {30, "2"}});
    AddChip({{32, "1"}, {33, "0"}, {49, "32"}});
    AddChip({{32, "0"}, {30, "2"}, {49, "32"}});
    AddChip({{33, "1"}});
    MapchipData::Setting(chips);
    ASSERT_EQ(MapchipData::baseRoadMapchipData.size(), 2u);
    EXPECT_EQ(MapchipData::baseRoadMapchipData[1], chips[0].get());  // lowest id wins
    EXPECT_EQ(MapchipData::baseRoadMapchipData[0], chips[2].get());
    EXPECT_EQ(MapchipData::buildAreaMapchipData[0], chips[1].get());
    EXPECT_EQ(MapchipData::buildAreaMapchipData[1], chips[3].get());
    EXPECT_EQ(MapchipData::wallDatas[2], chips[0].get());
    EXPECT_EQ(MapchipData::clerkUsePosMapchipData, chips[1].get());

    // A build-area colour beyond the floor colours fails and keeps what was set.
    AddChip({{33, "2"}});
    EXPECT_THROW(MapchipData::Setting(chips), game::TableException);
    EXPECT_EQ(MapchipData::buildAreaMapchipData.size(), 2u);

    // The offsets are written straight into the row, since just the projection step is checked
    // here. The callback is a simple linear map, which lets the expected numbers be worked out by
    // hand.
    chips[0]->offPos_ = {{{40, 5}, {0, 0}, {30, -15}, {1, 2}}};
    MapchipData::Setting_mapchipDataOffGPos(
        chips, [](int32_t x, int32_t y) { return MapchipData::Vector3D(x * 2.0f, 1.0f, y * 3.0f); });
    // The values fit projecting each offset with y negated and taking off the projection of (30,
    // -15) in x and z. Direction 0 is (40, 5): (40, -5) projects to x 80 and z -15, and less 60
    // and -45 that gives 20 and 30. The height stays as the callback returned it.
    EXPECT_FLOAT_EQ(chips[0]->offGPos[0].GetX(), 20.0f);   // 80 - 60
    EXPECT_FLOAT_EQ(chips[0]->offGPos[0].GetY(), 1.0f);
    EXPECT_FLOAT_EQ(chips[0]->offGPos[0].GetZ(), 30.0f);   // -15 + 45
    // Direction 2 is (30, -15): negated, y projects to 45, and 45 + 45 = 90.
    EXPECT_FLOAT_EQ(chips[0]->offGPos[2].GetZ(), 90.0f);
}

TEST_F(MapchipDataTest, AnimationStepFollowsTheStoreFrames) {
    AddChip({{49, std::to_string(kAnime)}, {12, "4"}, {13, "5"}});
    // Column 13 gives 5 store frames to a step and column 12 gives 4 steps, so the step is (frame
    // / 5) % 4. Frame 19 is still step 3, and frame 20 wraps to 0.
    const std::pair<int32_t, int32_t> steps[] = {{0, 0}, {4, 0}, {5, 1}, {9, 1}, {10, 2}, {19, 3}, {20, 0}};
    for (auto [frame, step] : steps) {
        store.frameCount_ = frame;
        EXPECT_EQ(chips[0]->AnimeStep(), step) << frame;
    }
}

TEST_F(MapchipDataTest, DrawingNow) {
    // The first entry selects the effect and the third carries its amount: here a screen animation
    // at step 2, below a cover raised by 6 pixels.
    const int32_t screen[] = {1, 1, 2};
    const int32_t raisedBy6[] = {2, 0, 6};
    AddChip({{3, "4"}});                                                                  // plain
    AddChip({{3, "4"}, {49, std::to_string(kCover | kUpDown)}, {9, "8"}, {10, "2"},
             {5, "0&1&2"}, {6, "0&1&2"}, {7, "0&1&2"}, {8, "0&1&2"}});                     // cover
    AddChip({{3, "4"}, {49, std::to_string(kAnime | kScreen)}, {12, "4"}, {13, "5"}});     // animated
    AddChip({{3, "4"}, {49, std::to_string(kAnime)}, {11, "2"}, {12, "4"}, {13, "5"}});    // with start step
    // 12 / 5 = 2 with the 5 frames a step of both animated rows.
    store.frameCount_ = 12;  // step 2

    struct Case {
        int chip;
        int32_t frame;
        const int32_t* disp;
        const char* drawn;
    };
    // Sprite frames go in groups of four, one for each direction. Cover layer i is frame + 8 + 4*i
    // with the 8 from column 9, so frame 1 gives 9 and 13. An animation adds 4 * step to the
    // frame: 0 + 4*2 = 8. A start step in column 11 is added first: 3 + 4*(2 + 2) = 19. Raising
    // moves the layers from y 20 to 14 and leaves the base where it is.
    const Case cases[] = {
        {0, 1, nullptr, "draw seb 4 frame 1 at 10,20\n"},
        {1, 1, nullptr, "draw seb 4 frame 1 at 10,20\ndraw seb 4 frame 9 at 10,20\ndraw seb 4 frame 13 at 10,20\n"},
        {1, 1, raisedBy6, "draw seb 4 frame 1 at 10,20\ndraw seb 4 frame 9 at 10,14\ndraw seb 4 frame 13 at 10,14\n"},
        {2, 0, nullptr, "draw seb 4 frame 0 at 10,20\ndraw seb 4 frame 8 at 10,20\n"},
        {2, 0, screen, "draw seb 4 frame 0 at 10,20\ndraw seb 4 frame 8 at 10,20\ndraw seb 4 frame 8 at 10,20\n"},
        {3, 3, nullptr, "draw seb 4 frame 3 at 10,20\ndraw seb 4 frame 19 at 10,20\n"},
    };
    for (const Case& c : cases) {
        MapchipData::Draw_mapchip2(g, 10, 20, c.frame, *chips[static_cast<size_t>(c.chip)], MapchipData::DISPMODE_NOW,
                                   c.disp, 0, false, false);
        EXPECT_EQ(rec.Take(), c.drawn) << c.chip;
    }
    // Step 0 of an animation is the base frame alone.
    store.frameCount_ = 3;
    MapchipData::Draw_mapchip2(g, 10, 20, 0, *chips[2], MapchipData::DISPMODE_NOW, nullptr, 0, false, false);
    EXPECT_EQ(rec.Take(), "draw seb 4 frame 0 at 10,20\n");

    // By id, and centred: chips are 60 wide.
    MapchipData::DrawMapchip2(g, 120, 5, 0, 2);
    EXPECT_EQ(rec.Take(), "draw seb 4 frame 2 at 90,5\n");
    // Id -1 stands for no chip and draws nothing. With four rows loaded the last valid id is 3, so
    // id 4 in the next check is an error and not another way to say none.
    MapchipData::DrawMapchip(g, 0, 0, -1, 0);
    EXPECT_EQ(rec.Take(), "");
    EXPECT_THROW(MapchipData::DrawMapchip(g, 0, 0, 4, 0), tfw::IndexOutOfRangeException);
    // Other modes draw nothing.
    MapchipData::Draw_mapchip2(g, 0, 0, 0, *chips[0], 2, nullptr, 0, false, true);
    EXPECT_EQ(rec.Take(), "");
}

// Chips queued for depth sorting are split over two passes: Draw_mapchip2 with a true last
// argument gives the static one, and Draw_mapchip the dynamic one. Every case runs both, so a part
// that lands in the wrong pass shows up.
TEST_F(MapchipDataTest, QueuedStaticAndDynamicPasses) {
    const int32_t screen[] = {1, 1, 3};
    const int32_t raisedBy6[] = {2, 0, 6};
    AddChip({{2, "30"}, {3, "4"}, {45, "31"}});                                           // plain, night image
    AddChip({{2, "30"}, {3, "4"}, {49, std::to_string(kCover | kUpDown)}, {9, "8"}, {10, "1"},
             {5, "0&5"}, {6, "1&6"}, {7, "2&7"}, {8, "3&8"}});                              // cover, rises
    AddChip({{2, "30"}, {3, "4"}, {49, std::to_string(kCover)}, {10, "1"}, {5, "0&5"}, {6, "0&5"}, {7, "0&5"},
             {8, "0&5"}});                                                                  // cover
    AddChip({{2, "30"}, {3, "4"}, {49, std::to_string(kAnime | kScreen)}, {12, "4"}, {13, "5"}});
    AddChip({{2, "30"}, {3, "4"}, {49, std::to_string(kAnime)}, {11, "2"}, {12, "4"}, {13, "5"}});
    // 7 / 5 = 1, so the animated rows are at step 1.
    store.frameCount_ = 7;  // step 1

    struct Case {
        const char* name;
        int chip;
        const int32_t* disp;
        bool dark;
        int32_t week, quality;
        const char* staticPass;
        const char* dynamicPass;
    };
    // Frame 1 selects direction 1, whose depth list is column 6. With "1&6" the base is queued at
    // 50 + 1 = 51 and the layer at 50 + 6 = 56. The animated part has frame 1 + 4*1 = 5, or 1 +
    // 4*(1 + 2) = 13 with start step 2. The screen animation takes its step from the third entry:
    // 1 + 4*3 = 13. A raised cover leaves the static pass altogether, base included.
    const Case cases[] = {
        {"plain", 0, nullptr, true, 1, 0, "queue kind 2 depth 50 img 30 seb 4 frame 1 at 10,20 dark\n", ""},
        {"night image from week 2", 0, nullptr, true, 3, 0, "queue kind 3 depth 50 img 31 seb 4 frame 1 at 10,20\n",
         ""},
        {"night image only when darkened", 0, nullptr, false, 3, 0,
         "queue kind 2 depth 50 img 30 seb 4 frame 1 at 10,20\n", ""},
        {"cover that can rise, down", 1, nullptr, false, 0, 0,
         "queue kind 2 depth 51 img 30 seb 4 frame 1 at 10,20\nqueue kind 2 depth 56 img 30 seb 4 frame 9 at 10,20\n",
         "queue kind 2 depth 51 img 30 seb 4 frame 1 at 10,20\nqueue kind 2 depth 56 img 30 seb 4 frame 9 at 10,20\n"},
        {"cover raised", 1, raisedBy6, false, 0, 0, "",
         "queue kind 2 depth 51 img 30 seb 4 frame 1 at 10,20\nqueue kind 2 depth 56 img 30 seb 4 frame 9 at 10,14\n"},
        {"cover", 2, nullptr, true, 0, 0,
         "queue kind 2 depth 50 img 30 seb 4 frame 1 at 10,20 dark\nqueue kind 2 depth 55 img 30 seb 4 frame 1 at "
         "10,20 dark\n",
         ""},
        {"animated", 3, nullptr, false, 0, 0, "queue kind 2 depth 50 img 30 seb 4 frame 1 at 10,20\n",
         "queue kind 2 depth 51 img 30 seb 4 frame 5 at 10,20\n"},
        {"screen animation needs quality 1", 3, screen, false, 0, 0,
         "queue kind 2 depth 50 img 30 seb 4 frame 1 at 10,20\n", "queue kind 2 depth 51 img 30 seb 4 frame 5 at 10,20\n"},
        {"screen animation", 3, screen, false, 0, 1, "queue kind 2 depth 50 img 30 seb 4 frame 1 at 10,20\n",
         "queue kind 2 depth 51 img 30 seb 4 frame 5 at 10,20\nqueue kind 2 depth 51 img 30 seb 4 frame 13 at 10,20\n"},
        {"animated with a start step", 4, nullptr, false, 0, 0, "queue kind 2 depth 50 img 30 seb 4 frame 1 at 10,20\n",
         "queue kind 2 depth 52 img 30 seb 4 frame 13 at 10,20\n"},
    };
    // Week and quality are set anew for each case, so none inherits them from the one before.
    // Taking the text between the two calls keeps the passes apart.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store.week_ = c.week;
        store.quality_ = c.quality;
        const MapchipData& chip = *chips[static_cast<size_t>(c.chip)];
        MapchipData::Draw_mapchip2(g, 10, 20, 1, chip, MapchipData::DISPMODE_INSERT, c.disp, 50, c.dark, true);
        EXPECT_EQ(rec.Take(), c.staticPass);
        MapchipData::Draw_mapchip(g, 10, 20, 1, chip, MapchipData::DISPMODE_INSERT, c.disp, 50, c.dark);
        EXPECT_EQ(rec.Take(), c.dynamicPass);
    }
    // Step 0 of a plain animation queues nothing in the dynamic pass.
    store.frameCount_ = 2;
    MapchipData::Draw_mapchip(g, 10, 20, 1, *chips[3], MapchipData::DISPMODE_INSERT, nullptr, 50);
    EXPECT_EQ(rec.Take(), "");
}

TEST_F(MapchipDataTest, DrawingChangesNoRowAndNeedsATarget) {
    AddChip({{3, "4"}, {49, std::to_string(kAnime)}, {12, "4"}, {13, "5"}});
    // A copy of the row, not a reference, so that a change made while drawing would show in the
    // comparison.
    const MapchipData before = *chips[0];
    MapchipData::Draw_mapchip2(g, 0, 0, 0, *chips[0], MapchipData::DISPMODE_INSERT, nullptr, 0, true, true);
    EXPECT_EQ(chips[0]->state_, before.state_);
    EXPECT_EQ(chips[0]->flag_, before.flag_);
    EXPECT_EQ(store.frameCount_, 0);
    // Bind returns the target that was bound before. It is put back at the end because the binding
    // is shared state that outlives this check.
    game::MapchipDrawTarget* bound = game::MapchipDrawTarget::Bind(nullptr);
    EXPECT_THROW(MapchipData::DrawMapchip(g, 0, 0, 0, 0), tfw::InvalidOperationException);
    game::MapchipDrawTarget::Bind(bound);
}

TEST_F(MapchipDataTest, PackTargetChecksItsIndices) {
    tfw::ResourceManager pack;
    // This target replaces the recorder until scope ends. It is declared before scope, so it is
    // still alive when the binding is undone.
    game::PackMapchipDrawTarget target(pack);
    game::ScopedMapchipDrawTarget scope(target);
    AddChip({{3, "4"}});
    try {
        // Drawing at once has to look up the sprite set, and the pack has none, so it fails here.
        MapchipData::DrawMapchip(g, 0, 0, 0, 0);
        ADD_FAILURE();
    } catch (const tfw::IndexOutOfRangeException& e) {
        EXPECT_EQ(e.Message(), tfw::String("map-chip pack: no sprite set 4 (0)"));
    }
    // Queuing stores the numbers without looking up the sprite set, so the same chip succeeds with
    // the same empty pack.
    MapchipData::Draw_mapchip2(g, 3, 4, 2, *chips[0], MapchipData::DISPMODE_INSERT, nullptr, 9, false, true);
    ASSERT_EQ(target.queued_.size(), 1u);
    // The fields run in the order of the recorded queue lines: kind 2, depth 9, image 0, sprite
    // set 4, frame 2, position 3,4 and not darkened.
    EXPECT_EQ(target.queued_[0], (game::MapObjectEntry{2, 9, 0, 4, 2, 3, 4, false}));
}

}  // namespace
}  // namespace gamedatatest
