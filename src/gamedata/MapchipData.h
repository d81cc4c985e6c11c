#pragma once
// A row of "mapchip_main.txt": one kind of map chip (floor, road, wall, door, tree, bench or a
// machine's picture) with its sprite set, depths, layers, blocked route sides, variants and flags,
// and the drawing of chips at once or into the depth-sorted map objects.

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "core/String.h"
#include "core/Vector3D.h"
#include "gamedata/BaseData.h"
#include "gamedata/MapchipConstants.h"
#include "gamedata/TableFile.h"
#include "gamedata/TableRow.h"

namespace tfw::ui {
class Graphics;
}

namespace game {

class BaseGameData;

class MapchipData : public BaseData, public MapchipConstants {
public:
    using Vector3D = tfw::m3d4::util3d::Vector3D;

    static constexpr const char16_t* TABLE = u"mapchip_main.txt";
    static constexpr int32_t COLUMNS = 50;

    static constexpr int32_t ROUTE_PASS = 0;
    static constexpr int32_t ROUTE_NOT_PASS = 1;
    static constexpr int32_t MAPCHIPANIMETYPE_NONE = -1;
    static constexpr int32_t MAPCHIPANIMETYPE_ANIME = 0;
    static constexpr int32_t MAPCHIPANIMETYPE_BIG00 = 1;
    static constexpr int32_t BUILDLAYOUTPATTERN_NORMAL = 0;
    static constexpr int32_t BUILDLAYOUTPATTERN_BIG = 1;
    static constexpr int32_t BUILDLAYOUTPATTERN_FLOOR = 2;
    static constexpr int32_t WALLPUTINFOTYPE_NONE = 0;
    static constexpr int32_t WALLPUTINFOTYPE_TRUMPET = 1;
    static constexpr int32_t WALLPUTINFOTYPE_TRUMPET_CORNER = 2;
    static constexpr int32_t WALLPUTINFOTYPE_BAND = 3;

    static constexpr int32_t WALLINFO_NONE = -1;
    static constexpr int32_t WALLINFO_UP = 0;
    static constexpr int32_t WALLINFO_LEFT = 1;
    static constexpr int32_t WALLINFO_LEFTDOWN = 2;
    static constexpr int32_t WALLINFO_DOWN = 3;
    static constexpr int32_t WALLINFO_RIGHT = 4;
    static constexpr int32_t WALLINFO_RIGHTUP = 5;
    static constexpr int32_t WALLINFO_MAX = 6;
    static constexpr int32_t SEASONINFO_TYPE = 0;
    static constexpr int32_t SEASONINFO_INDEX = 1;
    static constexpr int32_t SEASONINFO_MAX = 2;
    static constexpr int32_t WALLPUTINFO_TYPE = 0;
    static constexpr int32_t WALLPUTINFO_INDEX = 1;
    static constexpr int32_t WALLPUTINFO_MAX = 2;
    static constexpr int32_t DISPMODE_INSERT = 0;
    static constexpr int32_t DISPMODE_NOW = 1;
    static constexpr int32_t USEDIRECT_NG = 0;
    static constexpr int32_t USEDIRECT_OK = 1;
    static constexpr int32_t SPINFO_NONE = 0;
    static constexpr int32_t SPINFO_ENTRANCE_LEFT = 1;
    static constexpr int32_t SPINFO_ENTRANCE_RIGHT = 2;
    static constexpr int32_t GROUNDMAPCHIPINFO_NONE = 0;
    static constexpr int32_t GROUNDMAPCHIPINFO_INSTORE = 1;
    static constexpr int32_t GROUNDMAPCHIPINFO_OUTSTORE = 2;
    static constexpr int32_t GROUNDMAPCHIPINFO_OUTSTOREWALK = 3;
    static constexpr int32_t GROUNDMAPCHIPINFO_OUT_SP1 = 4;
    static constexpr int32_t GROUNDMAPCHIPINFO_OUT_SP2 = 5;
    static constexpr int32_t GROUNDMAPCHIPINFO_ENTRANCE00 = 6;
    static constexpr int32_t GROUNDMAPCHIPINFO_ENTRANCE01 = 7;
    static constexpr int32_t GROUNDMAPCHIPINFO_ENTRANCE02 = 8;
    static constexpr int32_t GROUNDMAPCHIPINFO_ENTRANCE03 = 9;
    static constexpr int32_t SPDRAWINFO_NORMAL = -1;
    static constexpr int32_t SPDRAWINFO_BIG00 = 0;
    static constexpr int32_t tempX = 10;
    static constexpr int32_t tempY = 5;

    /// By wall-decoration type 1 to 3 (index type - 1) and orientation index 0 or 1: x offset,
    /// y offset, frame, image, sprite set.
    static constexpr int32_t WALLPUTINFO_POS[3][2][5] = {
        {{18, -22, 0, 339, 78}, {24, -22, 1, 339, 78}},
        {{18, -22, 0, 339, 78}, {24, -22, 1, 339, 78}},
        {{29, -16, 0, 340, 79}, {23, -16, 1, 340, 79}},
    };
    /// By window index: x offset, y offset, frame.
    static constexpr int32_t WINDOWINFO_POS_AUTODOOR[2][3] = {{44, 11, 2}, {38, 7, 2}};
    /// Scratch pair for the map and screen painters.
    static inline std::array<int32_t, 2> effect_pos{};

    // Special rows, filled by Setting (the lowest id wins among candidates).
    static inline std::vector<MapchipData*> baseRoadMapchipData;
    static inline std::vector<MapchipData*> buildAreaMapchipData;
    static inline std::array<MapchipData*, WALLINFO_MAX> wallDatas{};
    static inline MapchipData* clerkUsePosMapchipData = nullptr;

    /// An empty row.
    MapchipData() = default;
    /// A row from a line of the table; ids of facility kinds and chips are noted for checking.
    explicit MapchipData(const TableRow& row) { Load(row); }
    explicit MapchipData(const tfw::String& line) : MapchipData(TableRow(line)) {}

    void Load(const TableRow& row);

    /// The facility row this chip stands for; null for -1.
    BaseGameData* GetGameData() const;
    /// The facility row (road) of the ground under the chip; null for -1.
    BaseGameData* GetRoadBaseGameData() const;

    /// The opposite direction (0 and 2, 1 and 3 swap).
    static int32_t GetDirectChange(int32_t direct) noexcept;
    /// The direction a chip in `frame` faces (frames 1 and 3 swap).
    static int32_t GetDirectFromMapchipFrame(int32_t frame) noexcept;

    /// The animation step now: (store frame counter mod steps x frames per step) / frames per step.
    int32_t AnimeStep() const;

    /// Checks what one row cannot: every build-area colour index has a floor-colour slot (the two
    /// special-row arrays share the length largest floor colour + 1).
    static void CheckTable(const RowList<MapchipData>& rows);
    /// Fills the special rows from the table, walking from its last row to its first; fails when a
    /// build-area colour has no floor colour slot.
    static void Setting(const RowList<MapchipData>& rows);
    /// Computes `offGPos` of every row; `toMap` converts a screen point of the map to map space.
    static void Setting_mapchipDataOffGPos(const RowList<MapchipData>& rows,
                                           const std::function<Vector3D(int32_t, int32_t)>& toMap);

    /// Draws chip `id` now at (x, y) with the frame (the bound map-chip table).
    static void DrawMapchip(tfw::ui::Graphics& g, int32_t x, int32_t y, int32_t id, int32_t frame);
    /// The same at (centreX - 30, y): chips are 60 pixels wide.
    static void DrawMapchip2(tfw::ui::Graphics& g, int32_t centreX, int32_t y, int32_t id, int32_t frame);
    /// Dynamic pass, not darkened / with a darkening flag.
    static void Draw_mapchip(tfw::ui::Graphics& g, int32_t x, int32_t y, int32_t frame, const MapchipData& row,
                             int32_t mode, const int32_t* disp, int32_t depth);
    static void Draw_mapchip(tfw::ui::Graphics& g, int32_t x, int32_t y, int32_t frame, const MapchipData& row,
                             int32_t mode, const int32_t* disp, int32_t depth, bool dark);
    /// Draws (mode DISPMODE_NOW) or queues (DISPMODE_INSERT) the chip; `disp` is a machine's
    /// three-int display state or null; other modes draw nothing. Changes no state.
    static void Draw_mapchip2(tfw::ui::Graphics& g, int32_t x, int32_t y, int32_t frame, const MapchipData& row,
                              int32_t mode, const int32_t* disp, int32_t depth, bool dark, bool staticPass);

    tfw::String name_;
    int32_t img_ = 0;
    int32_t seb_ = 0;
    int32_t depth_ = 0;
    std::array<std::vector<int32_t>, 4> depthOption_{};
    int32_t coverDrawFrameOff_ = 0;
    int32_t coverDrawNum_ = 0;
    int32_t animeStartFrame_ = 0;
    int32_t animeDrawNum_ = 0;
    int32_t animeDrawMa_ = 0;
    int32_t baseGameDataId_ = -1;
    std::array<std::array<int32_t, 2>, 4> offPos_{};
    int32_t spInfo_ = 0;
    std::vector<int32_t> routeNotDirect_;
    int32_t movableBlockType_ = 0;
    int32_t groundMapchipInfo_ = 0;
    int32_t groundMapchipDataId_ = -1;
    int32_t autoDoorInfo_ = -1;
    int32_t counterInfo_ = 0;
    int32_t wallInfo_ = -1;
    int32_t buildAreaInfo_ = -1;
    int32_t floorColorInfo_ = -1;
    int32_t buildAreaColorInfo_ = -1;
    int32_t windowInfo_ = 0;
    int32_t spDrawInfo_ = 0;
    int32_t mapchipAnimeType_ = -1;
    int32_t buildLayoutPattern_ = 0;
    int32_t clerkUsePosDataId_ = 0;
    int32_t buildMathDataId_ = -1;
    std::array<int32_t, SEASONINFO_MAX> seasonInfo_{};
    std::array<int32_t, WALLPUTINFO_MAX> wallPutInfo_{};
    int32_t dataIndex_ = 0;
    int32_t nightImg_ = -1;
    int32_t entranceUnderImg_ = 0;
    int32_t fenceUnderImg_ = 0;
    std::vector<int32_t> chairPos_;

    /// Map-space form of `offPos_`, computed by Setting_mapchipDataOffGPos.
    std::array<Vector3D, 4> offGPos{};
};

}  // namespace game
