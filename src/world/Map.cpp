/*
 * Builds the cell grid of a map, from two archive files for a new game or from a save block, and
 * answers lookups on it. Each reader fills local values and checks them first, and only then puts
 * them into the members. A save needs two steps: Deserialize leaves a machine index in each cell,
 * and DeserializeFinal turns the indexes into links once the machines exist. Replacing the grid or
 * the tables draws a new route revision, which makes the kept walk facts stale. Init has to run
 * before a map file or a save is read, since tile ids are checked against the bound tables.
 */
#include "world/Map.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <string>
#include <unordered_map>
#include <utility>

#include "core/ByteArrayInputStream.h"
#include "core/EOFException.h"
#include "core/Exception.h"
#include "core/Finally.h"
#include "core/JarInflater.h"
#include "core/RecordStore.h"
#include "core/StreamUtil.h"
#include "gamedata/AppDataConstants.h"
#include "world/MapBuilder.h"
#include "world/MapCameraView.h"
#include "world/MapFile.h"
#include "world/MapMachine.h"

namespace game {

using tfw::StreamUtil;

namespace {

[[noreturn]] void Fail(const std::string& what) { throw tfw::FormatException(tfw::String(what.c_str())); }

std::string CellName(int32_t x, int32_t y) {
    return "cell (" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

int32_t ClampToInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (v <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

}  // namespace

namespace {
// Revisions are drawn from one counter, so a map made where another was never repeats its value.
std::atomic<uint64_t> nextRouteRevision{1};
}  // namespace

// The counter starts at 1, so a new map's revision differs from the 0 that walkRevision_ starts
// with. The first WalkCell therefore learns its cell and does not index the still empty
// walkCells_.
Map::Map() { RoutingChanged(); }

// Relaxed order is enough: only the uniqueness of the number matters, and no other data is
// published through it.
void Map::RoutingChanged() { routeRevision_ = nextRouteRevision.fetch_add(1, std::memory_order_relaxed); }

// Ground with door 2 gives lane 3, so 3 << 1 | 1 = 7, and WalkDoor(7) gives 2 back. The largest
// value is 9 (ground with door 3), which leaves the WALK_LEARNT bit free.
uint8_t Map::ReadWalkCell(size_t at) const {
    const MapTileRow* row = TileOf(cells_[at]);
    if (row == nullptr) return 0;
    const int32_t door = row->autoDoorInfo_;
    const int32_t lane = door >= 0 && door <= 3 ? door + 1 : 0;
    return static_cast<uint8_t>((row->HasFlag(MapTileRow::FLAG_GROUND) ? WALK_GROUND : 0) | lane << 1);
}

uint8_t Map::LearnWalkCell(size_t at) const {
    // The first miss under a new revision wipes the marks of all cells at once and fits the list
    // to the grid, so no fact of an older revision can be read as current.
    if (walkRevision_ != routeRevision_) {
        walkCells_.assign(cells_.size(), 0);
        walkRevision_ = routeRevision_;
    }
    const uint8_t facts = ReadWalkCell(at);  // a bad tile id throws with nothing kept
    // The mark tells a learnt 0 (no ground, no door) from a cell not asked yet. The returned value
    // goes without it, as WalkCell's own answer does.
    walkCells_[at] = static_cast<uint8_t>(facts | WALK_LEARNT);
    return facts;
}

void Map::CheckWalkCell(size_t at, uint8_t facts) const {
    if (ReadWalkCell(at) != (facts & ~WALK_LEARNT))
        throw tfw::InvalidOperationException(
            tfw::String("map: a cell's tile changed without RoutingChanged"));
}

void Map::NoteRouted(WorldHandle person) {
    // A map whose world never asks (a test's, a tool's) keeps no more than this.
    constexpr size_t kRoutedCap = 512;
    // Once full, the list stays full until TakeRouted resets it. Noting people again before that
    // would make a partial list look complete.
    if (routedFull_) return;
    // The 513th note is the one that overflows: it is not kept, and the 512 before it are dropped.
    // Duplicates are not looked for, so a person routed twice counts twice.
    if (routed_.size() >= kRoutedCap) {
        routedFull_ = true;
        routed_.clear();
        return;
    }
    routed_.push_back(person);
}

bool Map::TakeRouted(std::vector<WorldHandle>& out) {
    out.clear();
    // The swap gives routed_ the emptied buffer of `out`, so a caller that passes the same vector
    // each time saves allocations. After an overflow `out` comes back empty along with the false.
    out.swap(routed_);
    const bool complete = !routedFull_;
    routedFull_ = false;
    return complete;
}

// Only the pointers are kept, so the tables, the door list and the hooks must outlive the map.
// Other tables can give the same tile id other facts, hence the new revision.
void Map::Init(const MapEnv& env) {
    tables_ = env.tables;
    autoDoorList_ = env.autoDoorList;
    hooks_ = env.hooks;
    RoutingChanged();
}

void Map::CheckBound() const {
    if (tables_ == nullptr) throw tfw::InvalidOperationException(tfw::String("map: not bound to its tables"));
}

std::unique_ptr<Map> Map::CreateMap(const MapEnv& env, MapBuilder& builder) {
    tfw::ByteArray bytes =
        tfw::RecordStore::ReadRecord(AppDataConstants::RS_RESOURCE, AppDataConstants::RSRES_MAP);
    if (bytes.IsNull() || bytes.Size() == 0) Fail("map archive (record 4 of the resource store) is missing");
    tfw::JarInflater archive(bytes);
    return CreateMap(env, builder, archive);
}

std::unique_ptr<Map> Map::CreateMap(const MapEnv& env, MapBuilder& builder, tfw::JarInflater& archive) {
    auto map = std::make_unique<Map>();
    map->Init(env);
    {
        // The guard closes the archive when this block ends, on a throw too, and so before
        // OnMapBuilt runs.
        tfw::Finally close{[&] { archive.Close(); }};
        tfw::ByteArray file = archive.GetData(tfw::String("game.gmap"));
        tfw::ByteArray maxFile = archive.GetData(tfw::String("game_max.gmap"));
        map->LoadMap(file, maxFile, builder);
    }
    if (map->hooks_) map->hooks_->OnMapBuilt(*map);
    return map;
}

void Map::LoadMap(const tfw::ByteArray& file, const tfw::ByteArray& maxFile, MapBuilder& builder) {
    CheckBound();
    if (file.IsNull()) Fail("game.gmap: missing from the map archive");
    if (maxFile.IsNull()) Fail("game_max.gmap: missing from the map archive");
    const MapFile f = MapFile::Read(std::span<const uint8_t>(file.Data(), static_cast<size_t>(file.Size())),
                                    "game.gmap", tables_->TileCount());
    // The second file is read with the width and height of the first, so game.gmap has to come
    // first.
    const MapFile m = MapFile::ReadCells(
        std::span<const uint8_t>(maxFile.Data(), static_cast<size_t>(maxFile.Size())), "game_max.gmap",
        tables_->TileCount(), f.width, f.height);
    LoadMap(f, m, builder);
}

void Map::LoadMap(const MapFile& f, const MapFile& m, MapBuilder& builder) {
    CheckBound();
    const MapTables& t = *tables_;
    t.Check();

    // Everything is checked before the store or the grid changes.
    const int64_t cells = int64_t{f.width} * f.height;
    // The product is taken in 64 bits: 65536 x 65536 would wrap to 0 in 32 bits and pass the
    // limit. 1024 x 1024 is exactly MAX_CELLS and is accepted.
    if (f.width <= 0 || f.height <= 0 || cells > MAX_CELLS)
        Fail("game.gmap: grid size " + std::to_string(f.width) + " x " + std::to_string(f.height) + " refused");
    // These lists are indexed by cell below, so their lengths must match the grid. Only the tiles
    // of the second file are used, so its facings are not looked at.
    if (f.tiles.size() != static_cast<size_t>(cells) || f.facings.size() != static_cast<size_t>(cells) ||
        m.width != f.width || m.height != f.height || m.tiles.size() != static_cast<size_t>(cells))
        Fail("game_max.gmap: its cells do not match the grid of game.gmap");
    if (f.entrances.empty()) Fail("game.gmap: the map has no entrance");
    for (const Address& e : f.entrances)
        if (e[0] < 0 || e[1] < 0 || e[0] >= f.width || e[1] >= f.height)
            Fail("game.gmap: entrance at " + CellName(e[0], e[1]) + " lies outside the grid");
    // Converted ids wait in local lists, because a later cell can still be refused.
    std::vector<int32_t> tiles(static_cast<size_t>(cells));
    std::vector<int32_t> maxTiles(static_cast<size_t>(cells));
    for (int32_t y = 0; y < f.height; ++y) {
        for (int32_t x = 0; x < f.width; ++x) {
            const size_t i = static_cast<size_t>(y) * f.width + x;
            int32_t id = f.tiles[i];
            if (!t.IsTileId(id))
                Fail("game.gmap: " + CellName(x, y) + ": tile id " + std::to_string(id) +
                     " outside the map-chip table");
            if (f.facings[i] < 0 || f.facings[i] > 3)
                Fail("game.gmap: " + CellName(x, y) + ": facing " + std::to_string(f.facings[i]) + " is not 0 to 3");
            // A seasonal variant is stored as its base tile: the nearest lower row of season index 0.
            const MapTileRow& row = t.Tile(id);
            if (row.seasonInfo_[0] != 0 && row.seasonInfo_[1] != 0) {
                // This relies on the table's order: variants stand directly above their base. With
                // season indexes 0, 1, 2 in rows 10, 11, 12, tile 12 steps down past 11 and is
                // stored as 10.
                int32_t base = id - 1;
                while (base >= 0 && t.Tile(base).seasonInfo_[1] != 0) --base;
                if (base < 0)
                    Fail("game.gmap: " + CellName(x, y) + ": seasonal tile " + std::to_string(id) +
                         " has no base tile below it");
                id = base;
            }
            tiles[i] = id;
            int32_t maxId = m.tiles[i];
            if (!t.IsTileId(maxId))
                Fail("game_max.gmap: " + CellName(x, y) + ": tile id " + std::to_string(maxId) +
                     " outside the map-chip table");
            if (t.Tile(maxId).baseGameDataId_ >= 0) {
                // Only a map with such a tile needs a valid buildAreaTile, so the id is tested
                // here and not up front.
                if (!t.IsTileId(t.buildAreaTile))
                    Fail("game_max.gmap: " + CellName(x, y) + ": tile " + std::to_string(maxId) +
                         " places a facility, but the map-chip table has no build-area floor");
                maxId = t.buildAreaTile;
            }
            maxTiles[i] = maxId;
        }
    }

    // The checks on the files end here, and the old state is replaced from now on. Clearing must
    // come before the build pass, or it would wipe the machines built there.
    builder.ClearMachines();
    if (autoDoorList_) autoDoorList_->RemoveAllElements();
    MAPCHIP_WNUM = f.width;
    MAPCHIP_HNUM = f.height;
    // Both sides double, so an evaluation grid has four entries for each cell: a map of 10 x 8
    // gets 16 rows of 20.
    MAPCHIP_WNUM2 = 2 * f.width;
    MAPCHIP_HNUM2 = 2 * f.height;
    MakeGrid(f.width, f.height);
    for (int32_t y = f.height - 1; y >= 0; --y) {
        for (int32_t x = 0; x < f.width; ++x) {
            const size_t i = static_cast<size_t>(y) * f.width + x;
            Mapchip& c = cells_[i];
            // The facing first: setting the tile turns its closed sides by it.
            c.mapchipFrame_ = f.facings[i];
            c.SetMapchipDataId(tiles[i]);
        }
    }
    TOWN_ADDRESS = f.towns;
    MONSTERAPPEAR_ADDRESS = f.monsters;
    appearPoint_ = f.entrances;
    // Spos throws while its list and the grid differ in size, so the positions are filled before
    // the builder is handed the map.
    FillSpos();

    const MapFacilityRow& initFloor = t.Facility(t.initBaseRoad);
    // A separate pass, since the builder receives the whole map and not just one cell: by now the
    // loop above has set the tiles of all cells.
    for (int32_t y = f.height - 1; y >= 0; --y) {
        for (int32_t x = 0; x < f.width; ++x) {
            Mapchip& c = cells_[static_cast<size_t>(y) * f.width + x];
            const MapTileRow* row = c.GetMapchipData();
            if (row == nullptr) continue;
            // A tile that belongs to a facility never reaches BuildObj. Roads and tenants are
            // built here; a facility of another type leaves the cell with just its tile.
            if (const MapFacilityRow* kind = t.FacilityOf(*row)) {
                if (kind->type_ == MapFacilityRow::TYPE_ROAD) {
                    builder.BuildRoad(*this, x, y, *kind);
                } else if (kind->type_ == MapFacilityRow::TYPE_TENANT) {
                    // The floor is laid before the machine is built on the cell.
                    c.BuildRoad(initFloor);
                    builder.BuildMachine(*this, x, y, *kind, c.mapchipFrame_);
                }
                continue;
            }
            if (row->buildAreaInfo_ == MapTileRow::BUILDAREAINFO_BASE || row->HasFlag(MapTileRow::FLAG_BASE_ROAD))
                c.BuildRoad(initFloor);
            c.BuildObj();
        }
    }
    for (size_t i = 0; i < cells_.size(); ++i) cells_[i].extensionMaxData_ = maxTiles[i];
    mapEva_.assign(static_cast<size_t>(MAPCHIP_HNUM2), std::vector<int32_t>(static_cast<size_t>(MAPCHIP_WNUM2), 0));
    mapEva_enemy = mapEva_;
}

void Map::LoadMapRival(const tfw::ByteArray& file) {
    try {
        tfw::ByteArrayInputStream in(std::span<const uint8_t>(file.Data(), static_cast<size_t>(file.Size())));
        const int32_t w = StreamUtil::ReadShort(in);
        const int32_t h = StreamUtil::ReadShort(in);
        if (w <= 0 || h <= 0 || int64_t{w} * h > MAX_CELLS)
            Fail("game_rival: grid size " + std::to_string(w) + " x " + std::to_string(h) + " refused");
        // Each cell takes at least its 2-byte id, so this is the smallest size the cells can have.
        // Testing it first keeps a short file from claiming a large grid and its memory.
        StreamUtil::EnsureAvailable(in, int64_t{w} * h * 2);
        std::vector<std::vector<int32_t>> rival(static_cast<size_t>(h), std::vector<int32_t>(static_cast<size_t>(w)));
        for (int32_t y = h - 1; y >= 0; --y) {
            for (int32_t x = 0; x < w; ++x) {
                const int32_t id = StreamUtil::ReadShort(in);
                // An id of -1 stands alone in 2 bytes; any other is followed by two more shorts, 6
                // bytes in all. Those two are not used but must be read, or the next cell would
                // start at the wrong place.
                if (id != -1) {
                    StreamUtil::ReadShort(in);
                    StreamUtil::ReadShort(in);
                }
                rival[static_cast<size_t>(y)][static_cast<size_t>(x)] = id;
            }
        }
        // Reached only after the last cell was read, so a failure keeps the earlier rival map.
        mapchipRival_ = std::move(rival);
    } catch (const tfw::EOFException&) {
        Fail("game_rival: the file ends inside the cell section");
    }
}

void Map::MakeGrid(int32_t width, int32_t height) {
    std::vector<Mapchip> cells;
    cells.reserve(static_cast<size_t>(width) * height);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) cells.emplace_back(this, x, y);
    // The old cells are freed here, so pointers and references taken from GetMapchip or Cells
    // before this no longer hold.
    cells_ = std::move(cells);
    RoutingChanged();
}

// A step in x moves the position by (+30, -15), a step in y by (+30, +15). Cell (0, 0) lies at (0,
// 15) and cell (2, 5) at (210, 60).
void Map::FillSpos() {
    spos_.resize(cells_.size());
    for (int32_t y = 0; y < MAPCHIP_HNUM; ++y)
        for (int32_t x = 0; x < MAPCHIP_WNUM; ++x)
            spos_[static_cast<size_t>(y) * MAPCHIP_WNUM + x] = {30 * (x + y), 15 * (y - x) + 15};
}

const Map::Address& Map::Spos(int32_t x, int32_t y) const {
    // The size test refuses positions left over from a grid of another size.
    if (!InMap(x, y) || spos_.size() != cells_.size())
        throw tfw::IndexOutOfRangeException(tfw::String(("map: no screen position for " + CellName(x, y)).c_str()));
    return spos_[static_cast<size_t>(y) * MAPCHIP_WNUM + x];
}


void Map::Serialize(tfw::OutputStream& out, const std::vector<MapMachine*>& machines) const {
    std::unordered_map<const MapMachine*, int32_t> index;
    // emplace keeps the first entry, so a machine listed twice is written with its lower index.
    for (size_t i = 0; i < machines.size(); ++i) index.emplace(machines[i], static_cast<int32_t>(i));
    tfw::FieldWriter w(out);
    w.Room(6 + 4 * appearPoint_.size() + size_t{Mapchip::RECORD_SIZE} * cells_.size());
    // Height goes before width, in the order Deserialize reads them; the rival file has them the
    // other way round.
    w.Short(MAPCHIP_HNUM);
    w.Short(MAPCHIP_WNUM);
    w.Short(static_cast<int32_t>(appearPoint_.size()));
    for (const Address& e : appearPoint_) {
        w.Short(e[0]);
        w.Short(e[1]);
    }
    for (const Mapchip& c : cells_) {
        // -1 is written for a cell without a machine and also for one whose machine is not in the
        // list.
        int32_t i = -1;
        if (c.gameMachine_ != nullptr) {
            auto it = index.find(c.gameMachine_);
            if (it != index.end()) i = it->second;
        }
        w.Short(i);
        c.Serialize(w);
    }
}

void Map::Deserialize(tfw::InputStream& in) {
    CheckBound();
    const MapTables& t = *tables_;
    // Kept in step with the reading, so that an early end can be reported with the place it
    // happened.
    std::string where = "the header";
    try {
        const int32_t h = StreamUtil::ReadShort(in);
        const int32_t w = StreamUtil::ReadShort(in);
        if (w <= 0 || h <= 0 || int64_t{w} * h > MAX_CELLS)
            Fail("map block: grid size " + std::to_string(w) + " x " + std::to_string(h) + " refused");
        where = "the entrances";
        const int32_t n = StreamUtil::ReadShort(in);
        // This also stops a negative count, which would become a huge size for the entrance list
        // below.
        if (n <= 0) Fail("map block: entrance count " + std::to_string(n) + " (the map needs one)");
        // Asked before the lists are allocated, so a header with large counts and little data
        // behind it fails first.
        StreamUtil::EnsureAvailable(in, int64_t{n} * 4 + int64_t{w} * h * Mapchip::RECORD_SIZE);
        std::vector<Address> entrances(static_cast<size_t>(n));
        for (Address& e : entrances) {
            e[0] = StreamUtil::ReadShort(in);
            e[1] = StreamUtil::ReadShort(in);
            if (e[0] < 0 || e[1] < 0 || e[0] >= w || e[1] >= h)
                Fail("map block: entrance at " + CellName(e[0], e[1]) + " lies outside the grid");
        }
        std::vector<Mapchip> cells;
        cells.reserve(static_cast<size_t>(w) * h);
        for (int32_t y = 0; y < h; ++y) {
            for (int32_t x = 0; x < w; ++x) {
                where = CellName(x, y);
                Mapchip& c = cells.emplace_back(this, x, y);
                c.deserialize_gameMachine_ = StreamUtil::ReadShort(in);
                c.Deserialize(in);
                const std::string at = "map block: " + where + ": ";
                // Only the lower bound can be tested here, because the machines are not known yet.
                // DeserializeFinal tests the upper one.
                if (c.deserialize_gameMachine_ < -1)
                    Fail(at + "machine index " + std::to_string(c.deserialize_gameMachine_));
                if (!t.IsTileId(c.mapchipDataId_))
                    Fail(at + "tile id " + std::to_string(c.mapchipDataId_) + " outside the map-chip table");
                // The floor tile may be -1, for none; the cell's own tile may not.
                if (c.mapchipRoadDataId_ != -1 && !t.IsTileId(c.mapchipRoadDataId_))
                    Fail(at + "floor tile id " + std::to_string(c.mapchipRoadDataId_) + " outside the map-chip table");
                if (c.mapchipFrame_ < 0 || c.mapchipFrame_ > 3)
                    Fail(at + "facing " + std::to_string(c.mapchipFrame_) + " is not 0 to 3");
                if (!t.IsTileId(c.extensionMaxData_))
                    Fail(at + "full-extension tile id " + std::to_string(c.extensionMaxData_) +
                         " outside the map-chip table");
            }
        }
        // All cells have passed by now, so the members change together and a refused block leaves
        // the old map in place.
        MAPCHIP_HNUM = h;
        MAPCHIP_WNUM = w;
        appearPoint_ = std::move(entrances);
        cells_ = std::move(cells);
        RoutingChanged();
        FillSpos();
    } catch (const tfw::EOFException&) {
        Fail("map block: the block ends inside " + where);
    }
    // This runs before DeserializeFinal, so a hook must not count on the cells' machine links yet.
    if (hooks_) hooks_->OnMapBuilt(*this);
}

void Map::DeserializeFinal(const std::vector<MapMachine*>& machines) {
    const auto count = static_cast<int32_t>(machines.size());
    // A full pass of its own, so that a bad index in the last cell is found before the first is
    // linked. With 3 machines, -1 to 2 are accepted.
    for (const Mapchip& c : cells_)
        if (c.deserialize_gameMachine_ < -1 || c.deserialize_gameMachine_ >= count)
            throw tfw::IndexOutOfRangeException(tfw::String(
                ("map block: " + CellName(c.X(), c.Y()) + ": machine index " +
                 std::to_string(c.deserialize_gameMachine_) + " outside the machine list of " + std::to_string(count))
                    .c_str()));
    for (Mapchip& c : cells_) c.DeserializeFinal(machines);
    // The route search reads the cells' machines, so linking them makes earlier answers stale.
    RoutingChanged();
}

// A cell is 100 world units wide, and its y becomes the world's z: cell (3, 0) has its centre at x
// 350, z 50. The product is taken in 64 bits, so a far-off address cannot overflow.
Map::Vector3D& Map::GetGlobalPosFromAddressCenter(int32_t x, int32_t y, Vector3D& v) {
    v.SetX(static_cast<float>(int64_t{x} * 100 + 50));
    v.SetZ(static_cast<float>(int64_t{y} * 100 + 50));
    return v;
}

Map::Vector3D& Map::GetGlobalPosFromAddress(int32_t x, int32_t y, Vector3D& v) {
    v.SetX(static_cast<float>(int64_t{x} * 100));
    v.SetZ(static_cast<float>(int64_t{y} * 100));
    return v;
}

Map::Vector3D& Map::ChangeScreenToGlobal(int32_t x, int32_t y, const MapCameraView& camera) {
    cstg_spos = {x, y};
    camera.ConvertScreenToGlobal(cstg_spos, cstg_gpos);
    return cstg_gpos;
}

void Map::SetDispRectAddress(const MapCameraView& camera) {
    const auto pos = camera.Position();
    // Cut to integers, held far inside the int range so the corners cannot overflow.
    const int32_t px = std::clamp(ClampToInt(pos[0]), -1000000000, 1000000000);
    const int32_t py = std::clamp(ClampToInt(pos[1]), -1000000000, 1000000000);
    // For a camera at (500, 300) the corners are (380, 420), (620, 420), (620, 180) and (380,
    // 180). DISP_RECT picks its values by index, so this order must stay.
    DISP_RECT_SPOS = {Address{px - 120, py + 120}, Address{px + 120, py + 120}, Address{px + 120, py - 120},
                      Address{px - 120, py - 120}};
    for (size_t i = 0; i < 4; ++i) camera.ConvertScreenToAddress(DISP_RECT_SPOS[i], DISP_RECT_ADDRESS[i]);
    DISP_RECT = {DISP_RECT_ADDRESS[0][0], DISP_RECT_ADDRESS[1][1], DISP_RECT_ADDRESS[2][0], DISP_RECT_ADDRESS[3][1]};
}

void Map::Cal_evaCoatMulti(std::vector<std::vector<int32_t>>& grid, int32_t x0, int32_t y0,
                           const std::vector<float>& factors, const std::vector<Address>& offsets) const {
    // Offsets that fall outside the grid are skipped, so an area may hang over the edge. An offset
    // listed twice is applied twice.
    for (size_t i = 0; i < offsets.size(); ++i) {
        const int64_t x = int64_t{x0} + offsets[i][0];
        const int64_t y = int64_t{y0} + offsets[i][1];
        if (x < 0 || y < 0 || x >= MAPCHIP_WNUM2 || y >= MAPCHIP_HNUM2) continue;
        int32_t& v = grid.at(static_cast<size_t>(y)).at(static_cast<size_t>(x));
        // The product is cut towards zero: 7 times 1.5 is 10.5 and is stored as 10. `at` throws if
        // there are fewer factors than offsets, with the earlier cells already changed.
        v = ClampToInt(static_cast<double>(static_cast<float>(v) * factors.at(i)));
    }
}

void Map::Cal_evaCoatAdd(std::vector<std::vector<int32_t>>& grid, int32_t x0, int32_t y0,
                         const std::vector<int32_t>& adds, const std::vector<Address>& offsets) const {
    for (size_t i = 0; i < offsets.size(); ++i) {
        if (adds.at(i) == 0) continue;
        const int64_t x = int64_t{x0} + offsets[i][0];
        const int64_t y = int64_t{y0} + offsets[i][1];
        if (x < 0 || y < 0 || x >= MAPCHIP_WNUM2 || y >= MAPCHIP_HNUM2) continue;
        int32_t& v = grid.at(static_cast<size_t>(y)).at(static_cast<size_t>(x));
        // The sum is made in 64 bits and then held to the int range: 2147483600 plus 100 is stored
        // as 2147483647 and does not wrap to a negative value.
        v = ClampToInt(static_cast<double>(int64_t{v} + adds[i]));
    }
}

}  // namespace game
