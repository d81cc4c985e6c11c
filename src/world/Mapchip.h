#pragma once
// One cell of the map grid: its tile and facing, the floor kept under a machine, the sides
// closed to walking, the sub-cells a person may stand on, and the route search's node fields.
//
// Cells belong to their `Map` and never move (the grid is made once per map), so the search's
// `from` links and a machine's cell list may hold plain pointers to them.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "core/InputStream.h"
#include "core/OutputStream.h"
#include "gamedata/BaseGameDataConstants.h"

namespace tfw {
class FieldWriter;
class Image;
class Seb;
}  // namespace tfw
namespace tfw::ui {
class Graphics;
}

namespace game {

class Map;
class MapMachine;
struct MapTileRow;
struct MapFacilityRow;

class Mapchip : public BaseGameDataConstants {
public:
    static constexpr int32_t TYPE_OBJ = 2;
    static constexpr int32_t TEMP_RATE = 48;

    static constexpr int32_t FLAG_BUILD_ABLE = 1;
    static constexpr int32_t FLAG_BUILDAREA = 2;
    static constexpr int32_t FLAG_BUILDAREA_OUTSET = 4;

    /// The cost of a cell the search has not reached.
    static constexpr int32_t COST_UNREACHED = 2147483647;
    /// Bytes of one cell record in the map save block.
    static constexpr int32_t RECORD_SIZE = 31;

    /// Per facing, the three sub-cells left walkable on a machine cell.
    static constexpr int32_t BLOCKINFO_MOVEOKINDEX[4][3] = {{0, 1, 2}, {2, 5, 8}, {6, 7, 8}, {0, 3, 6}};
    /// World offsets (x, z) of the nine sub-cells' centres from the cell's centre.
    static constexpr float BLOCKINFO_OFFPOS[9][2] = {{-48, -48}, {0, -48}, {48, -48}, {-48, 0}, {0, 0},
                                                     {48, 0},    {-48, 48}, {0, 48},  {48, 48}};

    /// A cell of `map` at (x, y) in its initial state.
    Mapchip(Map* map, int32_t x, int32_t y);
    Mapchip(const Mapchip&) = delete;
    Mapchip& operator=(const Mapchip&) = delete;
    Mapchip(Mapchip&&) noexcept = default;
    Mapchip& operator=(Mapchip&&) noexcept = default;

    /// No machine, tile 0, floor 0, facing 0, all sides open, no walkable sub-cell, flags 0.
    void Init();

    /// Its tile row, or null when the tile id is -1.
    const MapTileRow* GetMapchipData() const;
    MapMachine* GetGameMachine() const { return gameMachine_; }
    /// Its floor row, or null when the floor id is -1.
    const MapTileRow* GetRoadMapchipData() const;
    /// The row of the tile it takes at full extension.
    const MapTileRow* GetMapchipDataExtensionMax() const;

    /// Switches the tile: lays the tile's floor kind, then copies the tile's closed sides turned
    /// by the facing and sets the walkable sub-cells. The id must name a row.
    void SetMapchipDataId(int32_t mapchipDataId);
    /// Records the kind's tile as the floor; a cell without a machine shows it on a road cell,
    /// or the road's build tile on a build-base cell.
    void BuildRoad(const MapFacilityRow& road);

    /// Puts a newly built machine of the kind on the cell, facing as given.
    void BuildGameMachine(MapMachine* machine, int32_t baseGameDataId, int32_t mapchipFrame);
    void SetGameMachine(MapMachine* machine);
    /// Takes the machine off and shows the floor again; with effect 1 the removal smoke plays.
    void DestructGameMachine(int32_t effect);
    void DestructRoad() {}
    void ChangeState(int32_t) {}
    /// Registers the cell's automatic door, when its tile has one.
    void BuildObj();

    /// One cell record of the map save block, after the machine index the map writes.
    void Serialize(tfw::FieldWriter& out) const;
    /// Reads one cell record straight into the fields (the tile's sides are not derived again).
    void Deserialize(tfw::InputStream& in);
    /// Links the cell to its machine by the index read from the save; an index that is neither
    /// -1 nor inside the list is an IndexOutOfRangeException and changes nothing.
    void DeserializeFinal(const std::vector<MapMachine*>& machines);

    /// Debug label of the route cost at view position (vx, vy) of the cell's corner.
    void Draw(tfw::ui::Graphics& g, int32_t vx, int32_t vy) const;
    /// A tile picture (frame `mapchipFrame` of the tile row's sprite set) clipped to a window.
    static void DrawTenantWindow(tfw::ui::Graphics& g, tfw::Seb& seb, std::span<const std::shared_ptr<tfw::Image>> img,
                                 int32_t x, int32_t y, int32_t w, int32_t h, int32_t mapchipFrame);

    int32_t X() const { return address_[0]; }
    int32_t Y() const { return address_[1]; }

    // The fields the route search reads and writes come first, together.
    std::array<int32_t, 2> address_{};
    std::array<int32_t, 4> routeNotDirect_{};
    MapMachine* gameMachine_ = nullptr;
    // Route search node data, rewritten by every search.
    int32_t cost = COST_UNREACHED;
    bool done = false;
    Mapchip* from = nullptr;
    int32_t mapchipDataId_ = 0;

    Map* map_;
    int32_t mapchipRoadDataId_ = 0;
    int32_t mapchipFrame_ = 0;
    std::array<bool, 9> movableBlockInfo_{};
    int32_t extensionMaxData_ = 0;
    int32_t flag_ = 0;

    /// Machine index read from a save until the machines exist.
    int32_t deserialize_gameMachine_ = -1;

private:
    /// Tells the map that a field the route search reads changed.
    void RoutingChanged();
    void SetTile(int32_t id, int depth);
    void LayRoad(const MapFacilityRow& road, int depth);
};

}  // namespace game
