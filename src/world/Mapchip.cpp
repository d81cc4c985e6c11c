/*
 * Keeps the state of one map cell: the tile it shows, the floor under it, its machine and which
 * sides and sub-cells can be walked. Tile changes run through SetTile, which may lay a floor
 * through LayRoad, which may in turn set another tile; a depth count ends loops in the table.
 * Changes that bear on walking are reported to the map through RoutingChanged. Loading takes two
 * steps, the plain fields first and the machine pointer once the machine list exists.
 */
#include "world/Mapchip.h"

#include <string>

#include "core/Exception.h"
#include "core/Finally.h"
#include "core/JString.h"
#include "core/StreamUtil.h"
#include "draw/Graphics.h"
#include "gamedata/AppDataConstants.h"
#include "localisation/Language.h"
#include "resources/Seb.h"
#include "world/Map.h"
#include "world/MapMachine.h"
#include "world/MapTables.h"

namespace game {

using tfw::StreamUtil;

namespace {
// Tiles whose floor kinds lay each other in a loop would recurse without end.
constexpr int kMaxTileDepth = 8;
}  // namespace

// Init clears address_, so the address is set after it.
Mapchip::Mapchip(Map* map, int32_t x, int32_t y) : map_(map) {
    Init();
    address_ = {x, y};
}

void Mapchip::Init() {
    gameMachine_ = nullptr;
    mapchipDataId_ = 0;
    mapchipRoadDataId_ = 0;
    mapchipFrame_ = 0;
    address_ = {0, 0};
    routeNotDirect_ = {0, 0, 0, 0};
    movableBlockInfo_.fill(false);
    extensionMaxData_ = 0;
    flag_ = 0;
    RoutingChanged();
}

// A cell without a map can be made and reset, but the tile lookups below need one.
void Mapchip::RoutingChanged() {
    if (map_ != nullptr) map_->RoutingChanged();
}

// Null only for -1; another id outside the table throws from Tile.
const MapTileRow* Mapchip::GetMapchipData() const {
    if (mapchipDataId_ == -1) return nullptr;
    return &map_->Tables().Tile(mapchipDataId_);
}

const MapTileRow* Mapchip::GetRoadMapchipData() const {
    if (mapchipRoadDataId_ == -1) return nullptr;
    return &map_->Tables().Tile(mapchipRoadDataId_);
}

// Unlike the two lookups above, -1 is no special case here and throws.
const MapTileRow* Mapchip::GetMapchipDataExtensionMax() const {
    return &map_->Tables().Tile(extensionMaxData_);
}

void Mapchip::SetMapchipDataId(int32_t mapchipDataId) { SetTile(mapchipDataId, 0); }

// Looks the row up before changing anything, so a bad id leaves the cell as it was. The machine
// pointer and mapchipFrame_ must already have their new values: the first decides whether laying
// the floor may switch the tile, the second turns the sides.
void Mapchip::SetTile(int32_t id, int depth) {
    if (depth > kMaxTileDepth)
        throw tfw::FormatException(tfw::String(
            ("map-chip row " + std::to_string(id) + ": its floor kinds lay each other without end").c_str()));
    const MapTileRow& row = map_->Tables().Tile(id);
    mapchipDataId_ = id;
    RoutingChanged();
    if (const MapFacilityRow* road = map_->Tables().RoadFacilityOf(row)) LayRoad(*road, depth + 1);

    // The sides and sub-cells follow the row of this call, even when laying the floor switched
    // the tile again.
    const int f = mapchipFrame_ & 3;
    // Turns the row's sides by the frame. With frame 1, side 0 takes the row's side 1 and side 3
    // takes its side 0.
    for (int j = 0; j < 4; ++j)
        routeNotDirect_[static_cast<size_t>(j)] = row.routeNotDirect_[static_cast<size_t>((j + f) % 4)];
    switch (row.movableBlockType_) {
        case MapTileRow::MOVABLEBLOCKTYPE_ROAD:
            movableBlockInfo_.fill(true);
            break;
        case MapTileRow::MOVABLEBLOCKTYPE_GAMEMACHINE:
            movableBlockInfo_.fill(false);
            // For a machine tile only the sub-cells listed for its frame can be walked.
            for (int32_t i : BLOCKINFO_MOVEOKINDEX[f]) movableBlockInfo_[static_cast<size_t>(i)] = true;
            break;
        case MapTileRow::MOVABLEBLOCKTYPE_OUTOBJ: {
            static constexpr int32_t kSide[4][3] = {{6, 7, 8}, {2, 5, 8}, {0, 1, 2}, {0, 3, 6}};
            movableBlockInfo_.fill(true);
            // Starts with all open and closes three sub-cells for each closed side. Sides 0 and 1
            // closed clear 6, 7, 8 and 2, 5, 8, sharing corner 8, so 0, 1, 3 and 4 stay open.
            for (int d = 0; d < 4; ++d) {
                if (row.routeNotDirect_[static_cast<size_t>(d)] != 1) continue;
                for (int32_t i : kSide[d]) movableBlockInfo_[static_cast<size_t>(i)] = false;
            }
            break;
        }
        // Other block types leave the sub-cells as they were before the call.
        default:
            break;
    }
}

void Mapchip::BuildRoad(const MapFacilityRow& road) { LayRoad(road, 0); }

// The floor is recorded even when the cell shows no tile or holds a machine. Under a machine
// nothing else changes, and the new floor comes into view when DestructGameMachine picks the tile
// to show.
void Mapchip::LayRoad(const MapFacilityRow& road, int depth) {
    mapchipRoadDataId_ = road.mapchipDataId_;
    if (gameMachine_ != nullptr) return;
    const MapTileRow* kept = GetMapchipData();
    if (kept == nullptr) return;
    // Taken from the tile shown on entry, not from the one set below. A build-base tile that also
    // has the road flag is therefore set twice and ends on the road's build tile.
    const int32_t keptBuildArea = kept->buildAreaInfo_;
    MapHooks* hooks = map_->Hooks();
    if (kept->HasFlag(MapTileRow::FLAG_ROAD)) {
        // Inside a tile switch a cell already showing this floor is left alone: setting it
        // again changes nothing but recurses.
        if (depth == 0 || mapchipDataId_ != mapchipRoadDataId_) SetTile(mapchipRoadDataId_, depth);
        if (hooks) hooks->ResetOffscreen();
    }
    if (keptBuildArea != MapTileRow::BUILDAREAINFO_BASE) return;
    const int32_t buildTile = map_->Tables().Tile(mapchipRoadDataId_).buildMathDataId_;
    if (depth == 0 || mapchipDataId_ != buildTile) SetTile(buildTile, depth);
    if (hooks) hooks->ResetOffscreen();
}

void Mapchip::BuildGameMachine(MapMachine* machine, int32_t baseGameDataId, int32_t mapchipFrame) {
    // Looked up first, so an unknown kind throws before the cell is touched.
    const MapFacilityRow& kind = map_->Tables().Facility(baseGameDataId);
    // Set before the tile: with a machine present, LayRoad records the floor of the machine's tile
    // and returns without replacing that tile.
    gameMachine_ = machine;
    RoutingChanged();
    // Keeps the road now showing as the floor to return to. If the kind's tile names a ground road
    // of its own, SetMapchipDataId overwrites this value.
    if (const MapTileRow* row = GetMapchipData(); row && row->HasFlag(MapTileRow::FLAG_ROAD))
        mapchipRoadDataId_ = row->id_;
    // Must come before SetMapchipDataId, which turns the sides by it. Only the low two bits count,
    // so 5 becomes 1.
    mapchipFrame_ = mapchipFrame & 3;
    SetMapchipDataId(kind.mapchipDataId_);
}

void Mapchip::DestructGameMachine(int32_t effect) {
    const MapTables& tables = map_->Tables();
    const MapTileRow* floor = GetRoadMapchipData();
    // A cell without a floor (only a save can say so), or a floor without a build tile, shows
    // the first build-area floor.
    int32_t tile = tables.buildAreaTile;
    // Inside the build area the floor's build tile is shown, elsewhere the floor's own tile.
    if (floor != nullptr) tile = (flag_ & FLAG_BUILDAREA) != 0 ? floor->buildMathDataId_ : mapchipRoadDataId_;
    if (!tables.IsTileId(tile)) tile = tables.buildAreaTile;
    // Thrown before the first change, so on failure the cell still has its machine.
    if (!tables.IsTileId(tile))
        throw tfw::FormatException(tfw::String(("cell (" + std::to_string(X()) + ", " + std::to_string(Y()) +
                                                "): no floor to show when its machine goes")
                                                   .c_str()));
    // Cleared before the tile is set, or LayRoad would stop at the machine and not switch the
    // tile.
    gameMachine_ = nullptr;
    RoutingChanged();
    SetMapchipDataId(tile);
    mapchipFrame_ = 0;
    if (effect == 1) {
        if (MapHooks* hooks = map_->Hooks()) {
            const auto& p = map_->Spos(X(), Y());
            hooks->AddEffectAnime(AppDataConstants::EFID_SMOKE00, p[0] + 30, p[1] - 15, 0, 0);
        }
    }
}

void Mapchip::BuildObj() {
    const MapTileRow* row = GetMapchipData();
    if (row == nullptr) return;
    const int32_t kind = row->autoDoorInfo_;
    // Door kinds 0, 2 and 4 add an entry to the map's door list; with the odd kinds or -1 nothing
    // is added.
    if (kind != 0 && kind != 2 && kind != 4) return;
    if (auto* doors = map_->AutoDoorList()) doors->AddElement({X(), Y(), kind, 10, 0});
}

// The field order and widths must match Deserialize exactly. The address is not written, so a
// loaded cell keeps the one it already has.
void Mapchip::Serialize(tfw::FieldWriter& out) const {
    // The machine index is written by the map, which knows the machine list.
    out.Short(mapchipDataId_);
    out.Short(mapchipRoadDataId_);
    out.Short(mapchipFrame_);
    for (int32_t side : routeNotDirect_)
        out.Short(side);
    for (bool b : movableBlockInfo_)
        out.Boolean(b);
    out.Short(extensionMaxData_);
    out.Int(flag_);
}

// Sides and sub-cells come from the save and are not worked out again from the tile. Ids are taken
// unchecked here; one outside the table throws when its row is first looked up.
void Mapchip::Deserialize(tfw::InputStream& in) {
    // The machine index is read by the map into deserialize_gameMachine_ first.
    mapchipDataId_ = StreamUtil::ReadShort(in);
    mapchipRoadDataId_ = StreamUtil::ReadShort(in);
    mapchipFrame_ = StreamUtil::ReadShort(in);
    for (int32_t& side : routeNotDirect_) side = StreamUtil::ReadShort(in);
    for (bool& b : movableBlockInfo_) b = StreamUtil::ReadBoolean(in);
    extensionMaxData_ = StreamUtil::ReadShort(in);
    flag_ = StreamUtil::ReadInt(in);
    RoutingChanged();
}

// Runs after the machine list is complete, and in the order the indices were saved against. With 5
// machines, -1 to 4 are accepted and 5 throws.
void Mapchip::DeserializeFinal(const std::vector<MapMachine*>& machines) {
    const int32_t i = deserialize_gameMachine_;
    if (i < -1 || i >= static_cast<int32_t>(machines.size()))
        throw tfw::IndexOutOfRangeException(tfw::String(
            ("map block: " + std::string("cell (") + std::to_string(X()) + ", " + std::to_string(Y()) +
             "): machine index " + std::to_string(i) + " outside the machine list of " +
             std::to_string(machines.size()))
                .c_str()));
    gameMachine_ = i == -1 ? nullptr : machines[static_cast<size_t>(i)];
    RoutingChanged();
}

// Changes the pointer alone; tile, floor and frame stay, unlike in BuildGameMachine.
void Mapchip::SetGameMachine(MapMachine* machine) {
    gameMachine_ = machine;
    RoutingChanged();
}

// Writes the cell's search cost over it, or a mark when the search has not reached it.
void Mapchip::Draw(tfw::ui::Graphics& g, int32_t vx, int32_t vy) const {
    const tfw::String text =
        cost == COST_UNREACHED ? tfw::Language::LT(tfw::String(u"×"), tfw::String(u"")) : tfw::JString::ValueOf(cost);
    g.SetColor(0, 0, 0);
    g.DrawStringBold(text, static_cast<float>(vx + 30), static_cast<float>(vy + 15),
                     static_cast<int32_t>(0xFF00FF00u), 2);
}

void Mapchip::DrawTenantWindow(tfw::ui::Graphics& g, tfw::Seb& seb, std::span<const std::shared_ptr<tfw::Image>> img,
                               int32_t x, int32_t y, int32_t w, int32_t h, int32_t mapchipFrame) {
    g.ClipRect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h), true);
    // Pops the clip on each way out, even when DrawFrame throws, so later drawing is not cut to
    // this window.
    tfw::Finally restore{[&] { g.PopClip(); }};
    // The frame is placed from the window's bottom middle: x 10, y 20, w 100, h 80 gives (30, 71).
    seb.DrawFrame(g, static_cast<float>(x + w / 2 - 30), static_cast<float>(y + h - 29), img, mapchipFrame, -1);
}

}  // namespace game
