#pragma once
// The map: the grid of cells, its size, the cells' screen positions, the entrances, the area
// lists of the map file, and the set-up of a new map (from the map files) or a saved one.
//
// A map is built whole and then handed over: `CreateMap` and `Deserialize` check everything
// they read before they change anything, so a map that fails leaves the store as it was.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/ByteArray.h"
#include "core/InputStream.h"
#include "core/OutputStream.h"
#include "core/Vector.h"
#include "core/Vector3D.h"
#include "world/MapPerson.h"
#include "world/Mapchip.h"
#include "world/MapTables.h"

namespace tfw {
class JarInflater;
}

namespace game {

class MapBuilder;
class MapCameraView;
class MapFile;
class MapMachine;

/// One automatic door: x, y, kind, door count (10 closed to 0 open), open wait.
using AutoDoorEntry = std::array<int32_t, 5>;

/// What cells ask of the game screen and the store while they change.
class MapHooks {
public:
    virtual ~MapHooks() = default;
    /// The static map layer must be drawn again.
    virtual void ResetOffscreen() {}
    /// Starts an effect animation at a map-screen position.
    virtual void AddEffectAnime(int32_t /*id*/, int32_t /*x*/, int32_t /*y*/, int32_t /*wait*/,
                                int32_t /*value*/) {}
    /// The grid was built or loaded: the special corners are set up again.
    virtual void OnMapBuilt(Map& /*map*/) {}
};

/// What a map is bound to: the tables it is read against, the store's door list, the hooks.
struct MapEnv {
    const MapTables* tables = nullptr;
    tfw::Vector<AutoDoorEntry>* autoDoorList = nullptr;
    MapHooks* hooks = nullptr;  ///< may be null
};

class Map {
public:
    using Address = std::array<int32_t, 2>;
    using Area = std::array<Address, 2>;
    using Vector3D = tfw::m3d4::util3d::Vector3D;

    static constexpr int32_t STEP_W = 60;
    static constexpr int32_t STEP_H = 30;
    static constexpr int32_t DISP_BUILDAREA = 1;
    static constexpr int32_t DISP_ENEMYAREA = 0;
    /// The largest grid accepted from a file or a save, in cells.
    static constexpr int64_t MAX_CELLS = 1 << 20;

    Map();
    Map(const Map&) = delete;
    Map& operator=(const Map&) = delete;

    /// Binds the tables, the door list and the hooks.
    void Init(const MapEnv& env);

    /// Builds the map of a new game from the map archive (record 4 of resource store 1).
    /// Exceptions are passed on; on failure nothing of the store was changed.
    static std::unique_ptr<Map> CreateMap(const MapEnv& env, MapBuilder& builder);
    /// The same from an opened map archive ("game.gmap" and "game_max.gmap").
    static std::unique_ptr<Map> CreateMap(const MapEnv& env, MapBuilder& builder, tfw::JarInflater& archive);
    /// Reads "game.gmap" and "game_max.gmap" and sets the grid up with the build pass. Both files
    /// are checked whole first; a bad file is a FormatException naming file and place.
    void LoadMap(const tfw::ByteArray& file, const tfw::ByteArray& maxFile, MapBuilder& builder);
    /// Sets the grid up from two read map files (the second gives the full-extension tiles).
    void LoadMap(const MapFile& file, const MapFile& maxFile, MapBuilder& builder);
    /// Reads a rival map's tiles into `mapchipRival_`; a bad file changes nothing.
    void LoadMapRival(const tfw::ByteArray& file);
    void Load2() {}

    /// The map save block; the machine of a cell is written as its index in `machines`.
    void Serialize(tfw::OutputStream& out, const std::vector<MapMachine*>& machines) const;
    /// Reads a map save block into a new grid; a bad or short block is an exception and leaves
    /// the map as it was.
    void Deserialize(tfw::InputStream& in);
    /// Links every cell to its machine once the machines are loaded; a bad index anywhere fails
    /// before any cell is linked.
    void DeserializeFinal(const std::vector<MapMachine*>& machines);

    // Grid and lookups.
    int32_t Width() const { return MAPCHIP_WNUM; }
    int32_t Height() const { return MAPCHIP_HNUM; }
    /// The cell at (x, y), or null outside the grid.
    Mapchip* GetMapchip(int32_t x, int32_t y) {
        return InMap(x, y) ? &cells_[static_cast<size_t>(y) * MAPCHIP_WNUM + static_cast<size_t>(x)] : nullptr;
    }
    const Mapchip* GetMapchip(int32_t x, int32_t y) const {
        return InMap(x, y) ? &cells_[static_cast<size_t>(y) * MAPCHIP_WNUM + static_cast<size_t>(x)] : nullptr;
    }
    /// A cell's tile row as `Mapchip::GetMapchipData` gives it, for a cell of this map, inline.
    const MapTileRow* TileOf(const Mapchip& cell) const {
        return cell.mapchipDataId_ == -1 ? nullptr : &Tables().Tile(cell.mapchipDataId_);
    }
    bool InMap(const Address& address) const { return InMap(address[0], address[1]); }
    /// The sizes are never negative (both are set only from checked sizes), so one unsigned
    /// compare a side takes a negative coordinate as out of range too: the walk asks often.
    bool InMap(int32_t x, int32_t y) const {
        return static_cast<uint32_t>(x) < static_cast<uint32_t>(MAPCHIP_WNUM) &&
               static_cast<uint32_t>(y) < static_cast<uint32_t>(MAPCHIP_HNUM);
    }
    bool IsInMap(int32_t x, int32_t y) const { return InMap(x, y); }
    /// Every cell, row by row from y = 0 (x ascending within a row).
    std::vector<Mapchip>& Cells() { return cells_; }
    const std::vector<Mapchip>& Cells() const { return cells_; }
    /// The map-screen position (x, y) of a cell's corner.
    const Address& Spos(int32_t x, int32_t y) const;
    /// Changes (to a value no map had before) whenever what the route search reads from the
    /// cells may have changed: a side, a machine, a tile, the grid or the tables. The cells'
    /// setters report their own changes; code writing those fields directly calls RoutingChanged.
    uint64_t RouteRevision() const { return routeRevision_; }
    void RoutingChanged();
    /// What a step reads of a cell's tile, packed: bit 0 whether it is ground, bits 1-3 its door
    /// lane plus one (0: none; a lane outside 0 to 3 is none). Outside the grid, or without a
    /// tile, 0. Learnt cell by cell and kept while the route revision stays (the checked build
    /// reads the tile again and compares).
    static constexpr uint8_t WALK_GROUND = 1;
    static constexpr uint8_t WALK_LEARNT = 0x80;
    uint8_t WalkCell(int32_t x, int32_t y) const {
        if (!InMap(x, y)) return 0;
        const size_t at = static_cast<size_t>(y) * static_cast<size_t>(MAPCHIP_WNUM) + static_cast<size_t>(x);
        uint8_t facts = walkRevision_ == routeRevision_ ? walkCells_[at] : 0;
        if ((facts & WALK_LEARNT) == 0) return LearnWalkCell(at);
#ifndef NDEBUG
        CheckWalkCell(at, facts);
#endif
        return static_cast<uint8_t>(facts & ~WALK_LEARNT);
    }
    static int32_t WalkDoor(uint8_t facts) { return (facts >> 1) - 1; }
    /// The people given a route on this map since its world last took them: the route search
    /// notes each, and a person's target is set only with its route, so a world may keep what it
    /// learnt of everyone else's target. Past a few hundred unread the list is dropped as full.
    void NoteRouted(WorldHandle person);
    /// Moves the people noted into `out` (cleared first); false when the list had filled, when
    /// anyone may have been given a route.
    bool TakeRouted(std::vector<WorldHandle>& out);

    // Coordinates.
    /// Sets v's x and z to the world position of the cell's centre; v's y is kept.
    static Vector3D& GetGlobalPosFromAddressCenter(int32_t x, int32_t y, Vector3D& v);
    static Vector3D& GetGlobalPosFromAddressCenter(const Address& a, Vector3D& v) {
        return GetGlobalPosFromAddressCenter(a[0], a[1], v);
    }
    /// Sets v's x and z to the world position of the cell's corner; v's y is kept.
    static Vector3D& GetGlobalPosFromAddress(int32_t x, int32_t y, Vector3D& v);
    static Vector3D& GetGlobalPosFromAddress(const Address& a, Vector3D& v) {
        return GetGlobalPosFromAddress(a[0], a[1], v);
    }

    /// The world position of a map-screen point, in the shared `cstg_gpos` (the next call
    /// overwrites it).
    Vector3D& ChangeScreenToGlobal(int32_t x, int32_t y, const MapCameraView& camera);
    /// Fills `DISP_RECT` with the cells at the corners of a 240 by 240 screen square around the
    /// camera: x of the lower-left corner, y of the lower-right, x of the upper-right, y of the
    /// upper-left.
    void SetDispRectAddress(const MapCameraView& camera);

    // Evaluation grids (twice the map's size, indexed by y first).
    void Cal_evaCoatMulti(std::vector<std::vector<int32_t>>& grid, int32_t x0, int32_t y0,
                          const std::vector<float>& factors, const std::vector<Address>& offsets) const;
    void Cal_evaCoatAdd(std::vector<std::vector<int32_t>>& grid, int32_t x0, int32_t y0,
                        const std::vector<int32_t>& adds, const std::vector<Address>& offsets) const;
    void Update_mapEva() {}

    /// Queues one layer of the map into the depth list (MapDraw.cpp; world: world/MapDraw.h).
    void Draw(tfw::ui::Graphics& g, bool isStaticRender);
    /// Appends to `out` all that the still layer's queue (Draw with isStaticRender) reads of the
    /// map, its machines and the bound world but the camera, the tables' rows and the pictures:
    /// where two calls give the same, so does the queue. False where it reads more (MapDraw.cpp).
    bool StaticsInputs(std::vector<int64_t>& out) const;

    /// The bound tables; InvalidOperationException before `Init`.
    const MapTables& Tables() const {
        if (tables_ == nullptr) CheckBound();
        return *tables_;
    }
    bool IsBound() const { return tables_ != nullptr; }
    MapHooks* Hooks() const { return hooks_; }
    tfw::Vector<AutoDoorEntry>* AutoDoorList() const { return autoDoorList_; }

    // Sizes and lists of the loaded map.
    int32_t MAPCHIP_WNUM = 0;
    int32_t MAPCHIP_HNUM = 0;
    int32_t MAPCHIP_WNUM2 = 0;  ///< set only when a map file is read
    int32_t MAPCHIP_HNUM2 = 0;
    std::vector<Area> TOWN_ADDRESS;
    std::vector<Area> MONSTERAPPEAR_ADDRESS;
    /// The entrance cells; entry 0 starts the reachability flood.
    std::vector<Address> appearPoint_;
    std::vector<std::vector<int32_t>> mapEva_;
    std::vector<std::vector<int32_t>> mapEva_enemy;
    /// Tile ids of the rival map by [y][x]; filled only by `LoadMapRival`.
    std::vector<std::vector<int32_t>> mapchipRival_;

    // Work values of the screen conversions.
    Address cstg_spos{};
    Vector3D cstg_gpos;
    std::array<int32_t, 4> DISP_RECT{};
    std::array<Address, 4> DISP_RECT_SPOS{};
    std::array<Address, 4> DISP_RECT_ADDRESS{};

    // Work pairs of the map drawing.
    Address screen_pos{};
    Address camera_pos{};
    Address camera_pos_staticRender{};
    const std::array<int32_t, 2> PREPARE_EFFOY_TIME{30, 40};

private:
    void MakeGrid(int32_t width, int32_t height);
    void FillSpos();
    void CheckBound() const;

    const MapTables* tables_ = nullptr;
    tfw::Vector<AutoDoorEntry>* autoDoorList_ = nullptr;
    MapHooks* hooks_ = nullptr;
    std::vector<Mapchip> cells_;
    std::vector<Address> spos_;
    uint64_t routeRevision_ = 0;
    // WalkCell's kept answers, each with WALK_LEARNT, for the revision walkRevision_.
    [[gnu::noinline]] uint8_t LearnWalkCell(size_t at) const;
    uint8_t ReadWalkCell(size_t at) const;
    void CheckWalkCell(size_t at, uint8_t facts) const;
    mutable std::vector<uint8_t> walkCells_;
    mutable uint64_t walkRevision_ = 0;
    std::vector<WorldHandle> routed_;
    bool routedFull_ = false;
};

}  // namespace game
