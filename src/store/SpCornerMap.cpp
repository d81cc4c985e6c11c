// The special corners on the map: the connected build areas and their facings, the corner flags
// of the machines standing in them, the notices of a corner just formed and the build preview.

#include "store/SpCornerMap.h"

#include <algorithm>

#include "gamedata/BaseGameData.h"
#include "gamedata/GameTables.h"
#include "gamedata/GameUtil.h"
#include "gamedata/SpCornerData.h"
#include "store/GameMachine.h"
#include "store/GameMachineWorld.h"
#include "store/UserData.h"
#include "world/Map.h"
#include "world/MapTables.h"
#include "world/Mapchip.h"

namespace game {

namespace {

// Gives null for a null cell, for a cell without a machine and for a machine that is no
// GameMachine, so callers test the result alone.
GameMachine* MachineOf(const Mapchip* cell) {
    return cell != nullptr ? dynamic_cast<GameMachine*>(cell->GetGameMachine()) : nullptr;
}

bool Qualifies(const Mapchip& cell) {
    const MapTileRow* max = cell.GetMapchipDataExtensionMax();
    return max != nullptr && max->HasFlag(MapTileRow::FLAG_BASE_BUILDAREA);
}

// A machine whose corners are cleared loses their bonus at once; the evaluation that follows
// gives back those that still stand.
void ClearFlags(GameMachine& m) {
    m.spCornerFlag_.fill(0);
    m.UpdateParam();
}

}  // namespace

// --- Flags ----------------------------------------------------------------------------------

bool SpCornerMap::ChSpCornerData(const SpCornerData& corner, const GameMachine& machine) {
    return machine.IsInSpCorner(corner.id_);
}

// Corner ids are packed 32 to a word: id 37 sets bit 5 of word 1. Ids outside 0 to FLAG_IDS - 1
// leave the machine as it was. Bits are only added here; taking them back is left to ClearFlags.
void SpCornerMap::SetOnSpCornerData(const SpCornerData& corner, GameMachine& machine) {
    if (corner.id_ < 0 || corner.id_ >= SpCornerData::FLAG_IDS) return;
    machine.spCornerFlag_.at(static_cast<size_t>(corner.id_ / 32)) |=
        static_cast<int32_t>(1u << static_cast<uint32_t>(corner.id_ % 32));
    machine.UpdateParam();
}

// --- Areas ----------------------------------------------------------------------------------

void SpCornerMap::CreateSetMathArea(Map& map) {
    // The map and its cells are kept as plain pointers, so they must stay alive until Unbind or
    // the next call.
    map_ = &map;
    std::vector<std::vector<Mapchip*>> areas;
    std::vector<int32_t> owner(map.Cells().size(), -1);  // area index of each cell, by grid position
    const int32_t w = map.Width(), h = map.Height();
    auto index = [w](int32_t x, int32_t y) { return static_cast<size_t>(y * w + x); };
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            Mapchip* start = map.GetMapchip(x, y);
            if (!Qualifies(*start) || owner[index(x, y)] != -1) continue;
            const int32_t areaId = static_cast<int32_t>(areas.size());
            std::vector<Mapchip*> area;
            // Depth-first in the direction order; an explicit stack keeps large areas off the call stack.
            struct Frame {
                int32_t x, y, dir;
            };
            std::vector<Frame> stack;
            // A cell is marked when it is pushed, not when it is popped, so it joins one area once
            // even if several neighbours reach it.
            owner[index(x, y)] = areaId;
            area.push_back(start);
            stack.push_back({x, y, 0});
            while (!stack.empty()) {
                Frame& f = stack.back();
                if (f.dir >= 4) {
                    stack.pop_back();
                    continue;
                }
                const int32_t nx = f.x + GameUtil::DIRECT[f.dir][0], ny = f.y + GameUtil::DIRECT[f.dir][1];
                // The direction moves on before anything is pushed: push_back may reallocate the
                // stack, and f must not be used after that.
                ++f.dir;
                if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                Mapchip* c = map.GetMapchip(nx, ny);
                if (!Qualifies(*c) || owner[index(nx, ny)] != -1) continue;
                owner[index(nx, ny)] = areaId;
                area.push_back(c);
                stack.push_back({nx, ny, 0});
            }
            areas.push_back(std::move(area));
        }
    }
    setMathArea = std::move(areas);
    // The facings are built in the same area and cell order as setMathArea; GetSetMathDirectInfo
    // reads both lists with the same indexes.
    setMathDirectInfo.clear();
    for (const auto& area : setMathArea) {
        int32_t minX = area[0]->X(), maxX = minX, minY = area[0]->Y(), maxY = minY;
        for (const Mapchip* c : area) {
            minX = std::min(minX, c->X());
            maxX = std::max(maxX, c->X());
            minY = std::min(minY, c->Y());
            maxY = std::max(maxY, c->Y());
        }
        std::vector<int32_t> facings;
        // Taller areas are split left and right, all others, squares included, up and down. For x
        // 2..3 and y 5..8, 1 < 3 is tall and the middle is 2.5, so x 2 faces left and x 3 right.
        // Dividing by 2.0 keeps that half. A single cell is not tall and faces up.
        const bool tall = (maxX - minX) < (maxY - minY);
        for (const Mapchip* c : area) {
            if (tall)
                facings.push_back(c->X() >= (minX + maxX) / 2.0 ? SpCornerData::DIRECT_RIGHT
                                                                : SpCornerData::DIRECT_LEFT);
            else
                facings.push_back(c->Y() <= (minY + maxY) / 2.0 ? SpCornerData::DIRECT_UP
                                                                : SpCornerData::DIRECT_DOWN);
        }
        setMathDirectInfo.push_back(std::move(facings));
    }
}

void SpCornerMap::Unbind() {
    map_ = nullptr;
    setMathArea.clear();
    setMathDirectInfo.clear();
}

// Returns how many entries of the corner's list find no machine in the area. Each entry claims a
// cell of its own, so a kind listed twice needs two cells: with the list 3, 3, 5 and one machine
// each of 3 and 5, the result is 1 and lastMissing is 3. lastMissing stays untouched when nothing
// is missing.
int32_t SpCornerMap::Match(const SpCornerData& corner, const std::vector<Mapchip*>& area, int32_t ignoredUid,
                           int32_t* lastMissing) {
    // The marks are scratch shared between calls and may be longer than this area, so all of them
    // are reset before matching.
    if (chMapchip.size() < area.size()) chMapchip.assign(area.size(), false);
    std::fill(chMapchip.begin(), chMapchip.end(), false);
    int32_t missing = 0;
    for (int32_t t : corner.tenantList_) {
        bool found = false;
        for (size_t i = 0; i < area.size(); ++i) {
            if (chMapchip[i]) continue;
            const GameMachine* m = MachineOf(area[i]);
            if (m == nullptr || m->uid_ == ignoredUid || m->baseGameDataId_ != t) continue;
            chMapchip[i] = true;
            found = true;
            break;
        }
        if (!found) {
            ++missing;
            if (lastMissing != nullptr) *lastMissing = t;
        }
    }
    return missing;
}

// A complete corner flags every machine in the area, also those of kinds it does not list. Nothing
// is cleared here, so callers clear the old flags first.
void SpCornerMap::Update_spConner(const std::vector<Mapchip*>& area) {
    RowList<SpCornerData>* rows = SpCornerData::Rows();
    if (rows == nullptr) return;
    for (auto& corner : *rows) {
        if (Match(*corner, area, -1, nullptr) != 0) continue;
        corner->Discover();
        for (Mapchip* c : area)
            if (GameMachine* m = MachineOf(c)) SetOnSpCornerData(*corner, *m);
    }
}

// All machines are cleared before the first area is evaluated, which also takes the flags from
// those standing outside every area.
void SpCornerMap::Update_spCornerAll() {
    for (GameMachine* m : UserData::GetInstance()->gameMachineList_.List())
        ClearFlags(*m);
    for (const auto& area : setMathArea)
        Update_spConner(area);
}

void SpCornerMap::Update_spCorner(int32_t x, int32_t y) {
    const std::vector<Mapchip*>* found = GetSetMathMapchips(x, y);
    RowList<SpCornerData>* rows = SpCornerData::Rows();
    if (found == nullptr || rows == nullptr) return;
    const std::vector<Mapchip*>& area = *found;
    auto firstOfKind = [&](int32_t t) -> GameMachine* {
        for (Mapchip* c : area)
            if (GameMachine* m = MachineOf(c); m != nullptr && m->baseGameDataId_ == t) return m;
        return nullptr;
    };
    for (auto& corner : *rows) {
        if (Match(*corner, area, -1, nullptr) != 0) continue;
        corner->Discover();
        // The flags still hold the result of the previous evaluation. A corner already flagged on
        // the first machine of one of its kinds is not new and gets no notice.
        bool stoodBefore = false;
        for (int32_t t : corner->tenantList_) {
            const GameMachine* m = firstOfKind(t);
            if (m != nullptr && ChSpCornerData(*corner, *m)) stoodBefore = true;
        }
        if (stoodBefore) continue;
        GameMachineWorld& world = GameMachineWorld::Current();
        if (!world.CheckAlreadyEvent(SpCornerData::EVENT_FORMED))
            world.ExecEvent(SpCornerData::EVENT_FORMED, tfw::String());
        for (Mapchip* c : area)
            if (GameMachine* m = MachineOf(c)) SetOnSpCornerData(*corner, *m);
        for (int32_t t : corner->tenantList_) {
            for (Mapchip* c : area) {
                GameMachine* m = MachineOf(c);
                if (m == nullptr || m->baseGameDataId_ != t) continue;
                m->RegistFukidashi(SpCornerData::TF_TYPE_SPCORNER, 0, 0);
                m->UpdateParam();
            }
        }
    }
    // Clearing has to wait until the loop above has compared against the old flags; done earlier,
    // every standing corner would look newly formed. The fresh evaluation then leaves out corners
    // that no longer match.
    for (Mapchip* c : area)
        if (GameMachine* m = MachineOf(c)) ClearFlags(*m);
    Update_spConner(area);
}

// Tells whether adding one machine of this kind to the area at x, y would complete a corner. With
// the list 3, 5 and only a 3 standing, kind 5 gives true, while kind 3 gives false because the
// missing entry is 5.
bool SpCornerMap::IsEstablish_spConner(int32_t kind, int32_t x, int32_t y) {
    int32_t ignoredUid = -1;
    // While a machine is being moved, the one at the first selected address is left out of the
    // match, so it does not count at its old place as well as the new one.
    if (inBuildState && BaseGameData::buildMode == BaseGameData::TBMODE_M_TENANT2 && map_ != nullptr) {
        const auto& a = BaseGameData::firstSelectAddress;
        if (const GameMachine* moved = MachineOf(map_->GetMapchip(a[0], a[1]))) ignoredUid = moved->uid_;
    }
    const std::vector<Mapchip*>* area = GetSetMathMapchips(x, y);
    RowList<SpCornerData>* rows = SpCornerData::Rows();
    if (area == nullptr || rows == nullptr) return false;
    for (const auto& corner : *rows) {
        const auto& list = corner->tenantList_;
        if (std::find(list.begin(), list.end(), kind) == list.end()) continue;
        int32_t last = -1;
        if (Match(*corner, *area, ignoredUid, &last) == 1 && last == kind) return true;
    }
    return false;
}

// Cells are compared by position, not by pointer; a cell in no area gives 0.
int32_t SpCornerMap::GetSetMathDirectInfo(const Mapchip& cell) {
    for (size_t a = 0; a < setMathArea.size(); ++a)
        for (size_t i = 0; i < setMathArea[a].size(); ++i)
            if (setMathArea[a][i]->X() == cell.X() && setMathArea[a][i]->Y() == cell.Y())
                return setMathDirectInfo[a][i];
    return 0;
}

// The pointer leads into setMathArea and holds only until the areas are rebuilt or unbound. Null
// means the cell belongs to no area.
const std::vector<Mapchip*>* SpCornerMap::GetSetMathMapchips(int32_t x, int32_t y) {
    for (const auto& area : setMathArea)
        for (const Mapchip* c : area)
            if (c->X() == x && c->Y() == y) return &area;
    return nullptr;
}

// Existence is read from the machines' flags, not matched against the areas again, so the flags
// must be up to date before this runs.
void SpCornerMap::SetDepartSpFloorInfo() {
    RowList<SpCornerData>* rows = SpCornerData::Rows();
    if (rows == nullptr) return;
    for (auto& corner : *rows) {
        corner->isExist_ = false;
        for (const GameMachine* m : UserData::GetInstance()->gameMachineList_.List())
            if (ChSpCornerData(*corner, *m)) corner->isExist_ = true;
    }
}

}  // namespace game
