// The store's growth: the corners of the side that moves, the rewrite of walls and floor, the
// build area, and the repair pass after a load.

#include <cmath>

#include "core/Log.h"
#include "gamedata/BaseGameData.h"
#include "gamedata/GameData.h"
#include "gamedata/GameTables.h"
#include "gamedata/MapchipData.h"
#include "gamedata/SpCornerData.h"
#include "screen/GameForm.h"
#include "shell/AppData.h"
#include "shell/AppDataSave.h"
#include "store/BaseGameDataBuild.h"
#include "store/GameMachine.h"
#include "store/HumanWorld.h"
#include "store/SpCornerMap.h"
#include "store/UserData.h"
#include "world/Camera.h"
#include "world/Map.h"
#include "world/MapTables.h"
#include "world/Mapchip.h"

namespace game {

namespace {

using Address = std::array<int32_t, 2>;
using MD = MapchipData;
constexpr int32_t EFID_SMOKE = 10;

// Anything that cannot be resolved (no cell, no table, an id below zero or past the rows, an empty
// row) reads as no wall, so the corner searches can compare neighbours without checking each one.
int32_t WallAt(Map& map, int32_t x, int32_t y) {
    const Mapchip* c = map.GetMapchip(x, y);
    RowList<MapchipData>* rows = GameTables::Current().mapchipData_;
    if (c == nullptr || rows == nullptr || c->mapchipDataId_ < 0 ||
        static_cast<size_t>(c->mapchipDataId_) >= rows->size() || !(*rows)[static_cast<size_t>(c->mapchipDataId_)])
        return MD::WALLINFO_NONE;
    return (*rows)[static_cast<size_t>(c->mapchipDataId_)]->wallInfo_;
}

/// The first cell, rows from y 0 and cells from x 0, that passes the test; tested neighbours must
/// lie on the map.
template <typename Test>
bool FindCell(Map& map, Address& out, Test test) {
    // The lowest y wins, then the lowest x. `out` is written only on a hit, so after a failed
    // search the caller still holds its earlier address.
    for (int32_t y = 0; y < map.Height(); ++y)
        for (int32_t x = 0; x < map.Width(); ++x)
            if (test(x, y)) {
                out = {x, y};
                return true;
            }
    return false;
}

// A null cell or a null row is skipped quietly, so the loops of ExtendStore need no checks of
// their own.
void SetTile(Map& map, int32_t x, int32_t y, const MapchipData* row) {
    Mapchip* c = map.GetMapchip(x, y);
    if (c == nullptr || row == nullptr) return;
    c->SetMapchipDataId(row->id_);
}

// Each cell carries in `extensionMaxData_` the id of its own tile for this case, so neighbouring
// cells of one row may receive different tiles.
void SetMaxTile(Map& map, int32_t x, int32_t y) {
    if (Mapchip* c = map.GetMapchip(x, y)) c->SetMapchipDataId(c->extensionMaxData_);
}

// An empty list gives null, which the callers test before they use the row.
const MapchipData* First(const std::vector<MapchipData*>& list) {
    return list.empty() ? nullptr : list[0];
}

}  // namespace

const Address& GameForm::GetInStoreLTAddress() {
    Map* map = GetMap();
    if (map == nullptr) return inStoreLeftTopAddress;
    // The up wall is looked for at y + 1, so y grows towards the top of the store. The match is
    // the inside cell in the corner, not a wall cell.
    const bool found = FindCell(*map, inStoreLeftTopAddress, [&](int32_t x, int32_t y) {
        return WallAt(*map, x - 1, y) == MD::WALLINFO_LEFT && WallAt(*map, x, y + 1) == MD::WALLINFO_UP;
    });
    // A map without the corner keeps the last one found, unless that came from a larger map:
    // the camera and the walks read its cells.
    if (!found && !map->InMap(inStoreLeftTopAddress)) inStoreLeftTopAddress = {};
    return inStoreLeftTopAddress;
}

// Finds two inside corner cells of the side that moves and shifts them by the distance to get the
// end cells. Both must be found in the map as it stands, before ExtendStore rewrites the walls
// they are recognised by.
bool GameForm::SetExtensionAddress() {
    // Cleared before the map is checked, so an early return also keeps ExtendStore from using the
    // corners of an earlier extension.
    extensionCornersFound_ = false;
    Map* map = GetMap();
    if (map == nullptr) return false;
    const int32_t m = extension_[EXTENSION_MODE], d = extension_[EXTENSION_EXTENSIONNUM];
    const int32_t side = m == EXTENSIONMODE_RIGHT ? 1 : -1;
    const int32_t sideWall = m == EXTENSIONMODE_RIGHT ? MD::WALLINFO_RIGHT : MD::WALLINFO_LEFT;
    Address s0{}, s1{};
    // Start 0 is the top corner inside the store: the right one when growing right, otherwise the
    // left one.
    const bool found0 = FindCell(*map, s0, [&](int32_t x, int32_t y) {
        return WallAt(*map, x + side, y) == sideWall && WallAt(*map, x, y + 1) == MD::WALLINFO_UP;
    });
    // Start 1 is the other end of the moving side: the bottom left corner for left, the top right
    // for up, the bottom right for right.
    const bool found1 = FindCell(*map, s1, [&](int32_t x, int32_t y) {
        switch (m) {
            case EXTENSIONMODE_LEFT:
                return WallAt(*map, x - 1, y) == MD::WALLINFO_LEFT && WallAt(*map, x, y - 1) == MD::WALLINFO_LEFTDOWN;
            case EXTENSIONMODE_UP:
                return WallAt(*map, x + 1, y) == MD::WALLINFO_RIGHTUP && WallAt(*map, x, y + 1) == MD::WALLINFO_UP;
            default:
                return WallAt(*map, x + 1, y) == MD::WALLINFO_RIGHT && WallAt(*map, x, y - 1) == MD::WALLINFO_DOWN;
        }
    });
    if (found0) extensionAddressStart_[0] = s0;
    if (found1) extensionAddressStart_[1] = s1;
    // Left and right move only x, up moves only y. With a distance of 3, a start of (5, 20) ends
    // at (2, 20) for left, (8, 20) for right and (5, 23) for up.
    for (int i = 0; i < 2; ++i) {
        extensionAddressEnd_[i] = extensionAddressStart_[i];
        if (m == EXTENSIONMODE_LEFT) extensionAddressEnd_[i][0] -= d;
        else if (m == EXTENSIONMODE_RIGHT) extensionAddressEnd_[i][0] += d;
        else extensionAddressEnd_[i][1] += d;
    }
    extensionCornersFound_ = found0 && found1;
    return extensionCornersFound_;
}

// Works wholly from the corners stored by SetExtensionAddress: walls first, then floor, then the
// build flags, which depend on both. Returns false, with the map untouched, when there is no map
// or a corner was not found.
bool GameForm::ExtendStore() {
    Map* map = GetMap();
    if (map == nullptr || !extensionCornersFound_) {
        // Rewriting at corners that were never found would wall and floor the wrong cells.
        tfw::Log::Info(tfw::String(u"store extension: the store's corners were not found; the map is left as it is"));
        return false;
    }
    const int32_t m = extension_[EXTENSION_MODE];
    const Address s0 = extensionAddressStart_[0], s1 = extensionAddressStart_[1];
    const Address e0 = extensionAddressEnd_[0], e1 = extensionAddressEnd_[1];
    // Slot 0 takes the top left corner before the walls move; UpdateBuildArea below fills slot 1
    // with the corner found afterwards.
    COUNTER_ADDRESS[0] = GetInStoreLTAddress();
    const MapchipData* upWall = MD::wallDatas[0];
    const MapchipData* leftWall = MD::wallDatas[1];
    const MapchipData* lowerLeft = MD::wallDatas[2];
    const MapchipData* upperRight = MD::wallDatas[5];
    // Up wall.
    if (m == EXTENSIONMODE_LEFT)
        for (int32_t x = e0[0]; x <= s0[0] - 1; ++x) SetTile(*map, x, s0[1] + 1, upWall);
    else if (m == EXTENSIONMODE_RIGHT)
        for (int32_t x = s0[0] + 1; x <= e0[0]; ++x) SetTile(*map, x, s0[1] + 1, upWall);
    else
        for (int32_t x = s0[0]; x <= e1[0]; ++x) SetTile(*map, x, e1[1] + 1, upWall);
    // Bottom row.
    if (m == EXTENSIONMODE_LEFT) {
        // The old corner column is included so that its corner piece is replaced too. From x 5
        // with a distance of 3, x 2 gets the new lower left piece and x 3 to 5 get their own
        // extension tiles.
        for (int32_t x = e0[0]; x <= s0[0]; ++x) {
            if (x == e0[0]) SetTile(*map, x, s1[1] - 1, lowerLeft);
            else SetMaxTile(*map, x, s1[1] - 1);
        }
    } else if (m == EXTENSIONMODE_RIGHT) {
        for (int32_t x = s0[0]; x <= e0[0]; ++x) SetMaxTile(*map, x, s1[1] - 1);
    }
    // Side columns.
    if (m == EXTENSIONMODE_LEFT) {
        for (int32_t y = s1[1]; y <= s0[1]; ++y) SetTile(*map, e0[0] - 1, y, leftWall);
    } else if (m == EXTENSIONMODE_RIGHT) {
        for (int32_t y = s1[1]; y <= s0[1]; ++y) SetMaxTile(*map, e0[0] + 1, y);
    } else {
        // Both columns start at the old top row and end at the new one. From y 20 with a distance
        // of 3, the right column gets its own extension tiles at y 20 to 22, which replaces the
        // old corner piece at 20, and the new corner piece at 23.
        for (int32_t y = s1[1]; y <= e0[1]; ++y) SetTile(*map, s0[0] - 1, y, leftWall);
        for (int32_t y = s1[1]; y <= e0[1]; ++y) {
            if (y == e0[1]) SetTile(*map, e1[0] + 1, y, upperRight);
            else SetMaxTile(*map, e1[0] + 1, y);
        }
    }
    // New floor.
    int32_t x0 = 0, x1 = -1, yTop = 0, yBottom = 1;
    // The floor also covers the line where the old wall stood. Growing left from x 5 by 3 floors x
    // 2 to 4, and 4 was the wall; growing up starts at the old up wall's row, one above the old
    // top row.
    if (m == EXTENSIONMODE_LEFT) {
        yTop = s0[1], yBottom = e1[1], x0 = e1[0], x1 = s0[0] - 1;
    } else if (m == EXTENSIONMODE_RIGHT) {
        yTop = s0[1], yBottom = e1[1], x0 = s0[0] + 1, x1 = e1[0];
    } else {
        yTop = e1[1], yBottom = s0[1] + 1, x0 = s0[0], x1 = e1[0];
    }
    const MapchipData* floor = First(MD::baseRoadMapchipData);
    const BaseGameData* initRoad = BaseGameData::gameData_initBaseRoad;
    for (int32_t y = yTop; y >= yBottom; --y) {
        for (int32_t x = x0; x <= x1; ++x) {
            Mapchip* c = map->GetMapchip(x, y);
            if (c == nullptr || floor == nullptr) continue;
            c->SetMapchipDataId(floor->id_);
            // Read after the id is set, so the test below sees the new floor tile and not the wall
            // or ground it replaced.
            const MapTileRow* tile = c->GetMapchipData();
            if (initRoad != nullptr && tile != nullptr &&
                (tile->buildAreaInfo_ == MapTileRow::BUILDAREAINFO_BASE || tile->HasFlag(MapTileRow::FLAG_BASE_ROAD)))
                c->BuildRoad(MapFacilityRow{initRoad->id_, initRoad->type_, initRoad->mapchipDataId_, initRoad->playHow_});
        }
    }
    // Must follow the rewrite: it searches for the top left corner again and turns free base road
    // into build area where the cell's extension tile is the build area.
    UpdateBuildArea();
    Camera::GetInstance().UpdateCameraRect();
    SetAllDraw();
    return true;
}

// Recomputes both build flags for the whole map from the current corner and each cell's extension
// tile. It can be run again at any time, since it keeps nothing from the earlier flags.
void GameForm::UpdateBuildArea() {
    Map* map = GetMap();
    if (map == nullptr) return;
    COUNTER_ADDRESS[1] = GetInStoreLTAddress();
    const Address lt = COUNTER_ADDRESS[1];
    const MapchipData* area = First(MD::buildAreaMapchipData);
    for (int32_t y = map->Height() - 1; y >= 0; --y) {
        for (int32_t x = 0; x < map->Width(); ++x) {
            Mapchip* c = map->GetMapchip(x, y);
            // Cleared before the corner test, so cells left of or above the store lose old flags
            // as well.
            c->flag_ &= ~(Mapchip::FLAG_BUILDAREA | Mapchip::FLAG_BUILDAREA_OUTSET);
            if (x < lt[0] || y > lt[1]) continue;
            const MapTileRow* max = c->GetMapchipDataExtensionMax();
            if (area != nullptr && c->extensionMaxData_ == area->id_) {
                const MapTileRow* now = c->GetMapchipData();
                // A cell with a machine, or one whose tile is not base road, keeps its tile and is
                // only flagged.
                if (c->GetGameMachine() == nullptr && now != nullptr && now->HasFlag(MapTileRow::FLAG_BASE_ROAD))
                    c->SetMapchipDataId(area->id_);
                c->flag_ |= Mapchip::FLAG_BUILDAREA;
            } else if (max != nullptr && (max->buildAreaInfo_ == 1 || max->buildAreaInfo_ == 2)) {
                c->flag_ |= Mapchip::FLAG_BUILDAREA | Mapchip::FLAG_BUILDAREA_OUTSET;
            }
        }
    }
}

// Goes over the cells whose extension tile is not the build area: a machine there is taken down,
// and a cell without one that shows a build area tile gets the plain floor back.
void GameForm::Update_extendMaxBuldArea() {
    Map* map = GetMap();
    const MapchipData* area = First(MD::buildAreaMapchipData);
    const MapchipData* floor = First(MD::baseRoadMapchipData);
    if (map == nullptr || area == nullptr) return;
    for (int32_t y = map->Height() - 1; y >= 0; --y) {
        for (int32_t x = 0; x < map->Width(); ++x) {
            Mapchip* c = map->GetMapchip(x, y);
            if (c->extensionMaxData_ == area->id_) continue;
            if (c->GetGameMachine() != nullptr) {
                GameMachine* m = BaseGameDataBuild::MachineAt({x, y});
                DestructGameMachine({x, y}, m != nullptr ? m->GetGameData() : nullptr, c, true);
            } else if (const MapTileRow* now = c->GetMapchipData();
                       now != nullptr && now->buildAreaInfo_ == MapTileRow::BUILDAREAINFO_BASE && floor != nullptr) {
                c->SetMapchipDataId(floor->id_);
            }
        }
    }
}

}  // namespace game

namespace game {

using Address = std::array<int32_t, 2>;

void GameForm::ChangeExtensionState(int32_t state) {
    extension_[EXTENSION_STATE] = state;
    extension_[EXTENSION_STATECNT] = 0;
    // Direction, distance and corners are fixed once here, so the glide, the smoke and the rewrite
    // in later steps all work on the same area.
    if (state == EXTENSIONSTATE_1_WAIT) {
        extension_[EXTENSION_MODE] = UserData::ch_extension_direct;
        extension_[EXTENSION_EXTENSIONNUM] = UserData::ch_extension_dis;
        SetExtensionAddress();
    }
}

// Advances the extension by one call and returns true only when the last step's wait is over. A
// finished step first switches the state, then does its own closing work, so `step` below still
// names the step that ended.
bool GameForm::Update_extension() {
    const int32_t step = extension_[EXTENSION_STATE];
    ++extension_[EXTENSION_STATECNT];
    // The table gives each step's length in calls. The counter is raised first, so a length of 10
    // holds for nine calls and passes on the tenth; a step outside the table passes at once. A
    // length of -1 is not timed: the camera step ends on arrival, and another such step stays
    // until the state is changed elsewhere.
    const int32_t t = step >= 0 && step < static_cast<int32_t>(EXTENSION_ANIME.size())
                          ? EXTENSION_ANIME[static_cast<size_t>(step)]
                          : 0;
    if (t == -1) {
        if (step != EXTENSIONSTATE_2_CAMERA) return false;
        // Glide to the middle of the area that is added, in screen positions as the camera keeps.
        Camera::Vector3D a, b;
        Address sa{}, sb{};
        Map::GetGlobalPosFromAddressCenter(extensionAddressStart_[0], a);
        Map::GetGlobalPosFromAddressCenter(extensionAddressEnd_[1], b);
        Camera::ConvertGlobalToScreen(a, sa);
        Camera::ConvertGlobalToScreen(b, sb);
        const float gx = static_cast<float>(sa[0] + sb[0]) / 2, gy = static_cast<float>(sa[1] + sb[1]) / 2;
        const float dx = gx - Camera::pos.GetX(), dy = gy - Camera::pos.GetY();
        const float d = std::sqrt(dx * dx + dy * dy);
        // The stride grows with the distance, from 5 below 10 to 26 above 150. At 80 it is 70 * 21
        // / 140 + 5 = 15.5.
        const float len = d < 10 ? 5.0f : d > 150 ? 26.0f : (d - 10) * 21 / 140 + 5;
        // The last stretch, under 5, jumps exactly onto the target and falls through to the next
        // step. It also keeps a zero distance out of the division below.
        if (d < len) {
            Camera::pos.SetX(gx);
            Camera::pos.SetY(gy);
            Camera::cursor_pos.SetX(gx);
            Camera::cursor_pos.SetY(gy);
        } else {
            const float sx = dx / d * len, sy = dy / d * len;
            Camera::GetInstance().v.Set(sx, sy, 0);
            Camera::pos.Add(Camera::GetInstance().v);
            Camera::cursor_pos.Add(Camera::GetInstance().v);
            return false;
        }
    } else if (extension_[EXTENSION_STATECNT] < t) {
        return false;
    }
    if (step >= EXTENSIONSTATE_5_UPDATE_W) return true;
    ChangeExtensionState(step + 1);
    Map* map = GetMap();
    // The smoke starts one step before ExtendStore changes the tiles. The rectangle is the same as
    // the new floor's there, so the two must be changed together.
    if (step == EXTENSIONSTATE_3_WAIT && map != nullptr && extensionCornersFound_) {
        const int32_t m = extension_[EXTENSION_MODE];
        const Address s0 = extensionAddressStart_[0], e1 = extensionAddressEnd_[1];
        int32_t x0 = 0, x1 = -1, yTop = 0, yBottom = 1;
        if (m == EXTENSIONMODE_LEFT) yTop = s0[1], yBottom = e1[1], x0 = e1[0], x1 = s0[0] - 1;
        else if (m == EXTENSIONMODE_RIGHT) yTop = s0[1], yBottom = e1[1], x0 = s0[0] + 1, x1 = e1[0];
        else yTop = e1[1], yBottom = s0[1] + 1, x0 = s0[0], x1 = e1[0];
        for (int32_t y = yTop; y >= yBottom; --y)
            for (int32_t x = x0; x <= x1; ++x)
                if (map->InMap(x, y)) {
                    const Address& sp = map->Spos(x, y);
                    effects_.AddEffectAnime(EFID_SMOKE, sp[0] + 30, sp[1] - 15, 0, 0);
                }
    }
    // The result is not used: without corners the map stays as it was and the sequence still runs
    // to its end.
    if (step == EXTENSIONSTATE_4_EFF_W) ExtendStore();
    return false;
}

// Brings the screen's state in line with a game that was just made or loaded. The world is set
// first because the map work below needs it, and build mode is left even when there is no map.
void GameForm::OnGameReplaced(bool loaded) {
    // A new game is made before the screen first starts: it works on the world the save fills.
    if (world_ == nullptr)
        if (GameSaveWorld* live = AppData::SaveWorld()) SetWorld(&live->People());
    // The chosen title belonged to the game that is gone.
    BaseGameData::buildGameData = nullptr;
    BaseGameData::buildGameDataIndex = 0;
    BaseGameData::ChangeTBMode(BaseGameData::TBMODE_B_TENANT);
    if (state_ == STATE_BUILD) ChangeState(STATE_MAIN);
    Map* map = GetMap();
    if (map == nullptr) return;
    SpCornerMap::CreateSetMathArea(*map);
    SpCornerMap::Update_spCornerAll();
    // A loaded map may hold machines or tiles outside the build area and gets the repair pass; a
    // new one gets its build flags worked out.
    if (loaded) {
        Update_extendMaxBuldArea();
    } else {
        UpdateBuildArea();
    }
    SetAllDraw();
}

}  // namespace game
