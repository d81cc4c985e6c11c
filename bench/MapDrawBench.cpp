// One frame of a busy store's map: a 30 x 30 grid with 40 machines and 8 doors queues its
// dynamic layer (and, when asked, its static layer) into the depth list, 100 people and their
// shadows join it, and the list is sorted and walked. Pictures go to a null surface, so this
// measures the map's own work, not the rasteriser.

#include <benchmark/benchmark.h>

#include <memory>

#include "draw/Graphics.h"
#include "gamedata/GameTables.h"
#include "gamedata/MapchipData.h"
#include "screen/PainterContext.h"
#include "screen/ScreenGraphics.h"
#include "screen/ScreenPacks.h"
#include "screen/ZSortList.h"
#include "screen/ZSortMapchipTarget.h"
#include "world/Camera.h"
#include "world/Map.h"
#include "world/MapDraw.h"
#include "world/MapFile.h"
#include "world/PlainMapObjects.h"
#include "world/MapTables.h"

namespace {

// Takes the place of the screen while the sorted list is walked. The drawing calls still happen,
// as virtual calls with empty bodies, so their dispatch is measured but no pixel work is.
class NullGraphics final : public game::ScreenGraphics {
public:
    void SetColor(int32_t, int32_t, int32_t) override {}
    void SetColor(int32_t) override {}
    int32_t GetColor() override { return 0; }
    void FillRect(int32_t, int32_t, int32_t, int32_t) override {}
    void DrawRect(int32_t, int32_t, int32_t, int32_t) override {}
    void DrawLine(int32_t, int32_t, int32_t, int32_t) override {}
    void DrawArc(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) override {}
    void FillArc(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) override {}
    void DrawImage(tfw::Image&, int32_t, int32_t) override {}
    void DrawImage(tfw::Image&, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) override {}
    void DrawScaledImage(tfw::Image&, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) override {}
    void DrawSebFrame(tfw::Seb&, tfw::Seb::ImageTable, int32_t, int32_t, int32_t, int32_t) override {}
    void SetRenderMode(int32_t, int32_t, int32_t) override {}
    void SetDepth(int32_t) override {}
    void PushClip(int32_t, int32_t, int32_t, int32_t) override {}
    void PopClip() override {}
    void DrawString(const tfw::String&, int32_t, int32_t, int32_t) override {}
    void DrawString2(const tfw::String&, int32_t, int32_t, int32_t) override {}
    // Every text measures 0 wide whatever its length, while the font calls below report a fixed
    // 12.
    int32_t StringWidth(const tfw::String&) override { return 0; }
    int32_t FontHeight() override { return 12; }
    int32_t FontSize() override { return 12; }
    void PushFontSize(int32_t) override {}
    void PopFont() override {}
};

// These are both tile ids and positions in tables.tiles and chips. They hold only as long as the
// constructor adds its tiles in this order: grass, floor, machine, door.
constexpr int32_t kGrass = 0, kFloor = 1, kMachine = 2, kDoor = 3;

// The map and the bound tables keep pointers to other members, so a store must stay where it was
// built. Members are destroyed in reverse order, so bound goes before the chips it refers to, and
// the map before its tables and doors.
struct BusyStore {
    game::MapTables tables;
    tfw::Vector<game::AutoDoorEntry> doors;
    game::PlainMapBuilder builder;
    game::Map map;
    game::RowList<game::MapchipData> chips;
    std::unique_ptr<game::ScopedGameTables> bound;

    BusyStore() {
        // Appends a tile whose id is the current tile count, so ids follow the order of the calls.
        // The returned reference is to the last row and is used before the next call, as adding a
        // row may move the earlier ones.
        auto tile = [&](int32_t flag) -> game::MapTileRow& {
            game::MapTileRow r;
            r.id_ = tables.TileCount();
            r.flag_ = flag;
            tables.tiles.push_back(r);
            return tables.tiles.back();
        };
        tile(game::MapTileRow::FLAG_GROUND);
        tile(game::MapTileRow::FLAG_ROAD | game::MapTileRow::FLAG_INSTORE);
        game::MapTileRow& m = tile(game::MapTileRow::FLAG_INSTORE);
        m.baseGameDataId_ = 1;
        m.movableBlockType_ = game::MapTileRow::MOVABLEBLOCKTYPE_GAMEMACHINE;
        tile(game::MapTileRow::FLAG_ROAD | game::MapTileRow::FLAG_INSTORE).autoDoorInfo_ = 0;
        tables.facilities.push_back({0, game::MapFacilityRow::TYPE_ROAD, kFloor, 0});
        tables.facilities.push_back({1, game::MapFacilityRow::TYPE_TENANT, kMachine, 0});
        tables.initBaseRoad = 0;
        tables.buildAreaTile = kFloor;
        // One chip row per tile, in the same order and with the same id, so chips[kMachine] below
        // is the machine's row. The -1 values leave the picture fields without an index.
        for (const game::MapTileRow& t : tables.tiles) {
            auto row = std::make_unique<game::MapchipData>();
            row->id_ = t.id_;
            row->flag_ = t.flag_;
            row->img_ = -1;
            row->seb_ = t.id_;
            row->autoDoorInfo_ = t.autoDoorInfo_;
            row->windowInfo_ = -1;
            row->entranceUnderImg_ = -1;
            row->fenceUnderImg_ = -1;
            chips.push_back(std::move(row));
        }
        // Machines play frames and draw a moving piece: they reach the dynamic layer.
        chips[kMachine]->flag_ |= game::MapchipData::FLAG_GM_ANIMEDRAW;
        chips[kMachine]->animeDrawNum_ = 2;
        chips[kMachine]->animeDrawMa_ = 8;
        game::GameTables t;
        t.mapchipData_ = &chips;
        // Bound once the chip rows are complete and before the map is set up, and kept for the
        // store's whole life.
        bound = std::make_unique<game::ScopedGameTables>(t);

        map.Init(game::MapEnv{&tables, &doors, nullptr});
        game::MapFile f;
        f.width = f.height = 30;
        // Rows are the outer loop, so the tile at (x, y) lands at index y * 30 + x. Tiles and
        // facings grow together to 900 entries each.
        for (int32_t y = 0; y < 30; ++y) {
            for (int32_t x = 0; x < 30; ++x) {
                // Columns and rows 2 to 27 are floor, a 26 x 26 area with a border of grass two
                // tiles wide.
                const bool inside = x > 1 && y > 1 && x < 28 && y < 28;
                int32_t id = inside ? kFloor : kGrass;
                // Columns 3 to 21 in steps of 3 and rows 4 to 24 in steps of 4 give 7 x 6 = 42
                // positions.
                if (inside && x % 3 == 0 && y % 4 == 0 && x < 24) id = kMachine;  // 40 machines
                // Columns 4 to 11 of row 1, just above the floor area, so the eight doors replace
                // grass and never a machine.
                if (y == 1 && x >= 4 && x < 12) id = kDoor;
                f.tiles.push_back(id);
                f.facings.push_back(0);
            }
        }
        f.entrances = {{5, 0}};
        // The same file is passed for both map arguments.
        map.LoadMap(f, f, builder);
        // Creates the camera that the destructor destroys. The draw centre and position are then
        // set explicitly, so each run starts from the same view.
        game::Camera::GetInstance();
        game::Camera::SetDrawCenter(0, 24, 480, 536);
        game::Camera::pos = tfw::m3d4::util3d::Vector3D(870, 0, 0);
    }
    ~BusyStore() { game::Camera::DestroyInstance(); }
};

// Building the store, the list and the targets stays outside the timed loop, so only the queueing,
// sorting and walking of a frame are measured.
void Frame(benchmark::State& state, bool withStatic) {
    BusyStore store;
    game::ZSortList z;
    game::ScreenPacks packs;
    game::ZSortMapchipTarget target(z, packs);
    // Map::Draw is not handed the list. Its pieces reach z through this bound target, which
    // therefore has to be in place before the first Draw and outlive the last.
    game::ScopedMapchipDrawTarget boundTarget(target);
    tfw::ui::Graphics g(nullptr, nullptr);
    NullGraphics screen;
    game::PainterContext context;
    context.packs = &packs;
    for (auto _ : state) {
        if (withStatic) {
            // The static layer is queued, sorted and walked as a list of its own. The clear below
            // then empties it, so its pieces are not sorted and drawn again with the dynamic ones.
            z.ClearZSortObjects();
            store.map.Draw(g, true);
            z.Zsort(game::ZSortList::ZLIST_TMP);
            z.DrawZSortObjects(screen, game::ZSortList::ZLIST_TMP, context);
        }
        z.ClearZSortObjects();
        store.map.Draw(g, false);
        for (int32_t i = 0; i < 100; ++i) {
            // Spreads the people over depths 300 to 699 out of order, so the sort has real work: i
            // = 10 gives 670 and i = 11 gives 307. With each shadow one below its person, all 200
            // depths differ.
            const int32_t depth = 300 + (i * 37) % 400;
            z.InsertGameObject(game::ZSortList::GOBJTYPE_SHADOW, i, depth - 1, 0, 0, 0, 0, 0, false, 0);
            z.InsertGameObject(game::ZSortList::GOBJTYPE_PLAYER, i, depth, 0, 0, 0, 0, 0, true, 0);
        }
        z.Zsort(game::ZSortList::ZLIST_TMP);
        z.DrawZSortObjects(screen, game::ZSortList::ZLIST_TMP, context);
        benchmark::DoNotOptimize(z.Size(game::ZSortList::ZLIST_TMP));
    }
}

void BM_DynamicLayerFrame(benchmark::State& state) { Frame(state, false); }
void BM_FrameWithStaticLayer(benchmark::State& state) { Frame(state, true); }

}  // namespace

BENCHMARK(BM_DynamicLayerFrame);
BENCHMARK(BM_FrameWithStaticLayer);
