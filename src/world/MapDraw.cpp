// Map.Draw: the static layer (ground, objects, their extras) and the dynamic layer (animated
// chips, construction sites, automatic doors) queued into the depth list, then the highlights.

#include <exception>

#include "core/Log.h"
#include "gamedata/AppDataConstants.h"
#include "gamedata/BaseGameData.h"
#include "gamedata/GameUtil.h"
#include "gamedata/MapchipData.h"
#include "gamedata/MapchipDrawTarget.h"
#include "gamedata/StoreLinks.h"
#include "gamedata/TableAccess.h"
#include "world/Camera.h"
#include "world/Map.h"
#include "world/MapAutoDoors.h"
#include "world/MapDraw.h"
#include "world/MapMachine.h"
#include "world/Mapchip.h"

namespace game {

namespace {

// Stands in while no world is bound, so Current always has an object to refer to.
MapDrawWorld neutralWorld;
MapDrawWorld* boundWorld = nullptr;

const MapchipData& Row(int32_t id) { return RowRef(GameTables::Current().mapchipData_, id, "mapchip_main.txt"); }

/// The walk's row look-up: the table is read once a walk and a row there is taken inline; an id
/// without a row (or an unbound table) goes through Row, which throws as before.
class ChipRows {
public:
    ChipRows() : rows_(GameTables::Current().mapchipData_) {}
    const MapchipData& operator()(int32_t id) const {
        if (const MapchipData* row = RowAt(rows_, id)) return *row;
        return Row(id);
    }

private:
    RowList<MapchipData>* rows_;
};

// Variants are found by id arithmetic, so they must follow their base row directly in the table. A
// year row with id 40 gives row 42 in season 2; a spring-winter row gives row 41 in season 3 and
// itself in the other seasons.
const MapchipData& SeasonVariant(const ChipRows& rows, const MapchipData& row, int32_t season) {
    const int32_t type = row.seasonInfo_[MapchipData::SEASONINFO_TYPE];
    if (type == MapchipData::SEASONINFOTYPE_SPRING_WINTER && season == 3) return rows(row.id_ + 1);
    if (type == MapchipData::SEASONINFOTYPE_YEAR) return rows(row.id_ + season);
    return row;
}

// Throws when no draw target is bound. Within the cell walk of Map::Draw that ends the walk and is
// logged; from the highlights after it, the exception leaves Draw.
void Queue(int32_t type, int32_t depth, int32_t img, int32_t seb, int32_t frame, int32_t x, int32_t y, bool dark) {
    MapchipDrawTarget* target = MapchipDrawTarget::Current();
    if (!target) throw tfw::InvalidOperationException(u"no map-chip draw target is bound");
    target->InsertGameObject({type, depth, img, seb, frame, x, y, dark});
}

using W = MapDrawWorld;
using K = AppDataConstants;

}  // namespace

int32_t MapDrawWorld::MachineStateCnt(const MapMachine& machine) const { return machine.StateCnt(); }

const int32_t* MapDrawWorld::MachineDisplayMode(const MapMachine& machine) const {
    return machine.DisplayMode();
}

MapDrawWorld& MapDrawWorld::Current() noexcept { return boundWorld ? *boundWorld : neutralWorld; }

// Returns the former binding so that a caller can restore it; null goes back to the neutral world.
// Just the pointer is kept, so the bound world must live until it is unbound.
MapDrawWorld* MapDrawWorld::Bind(MapDrawWorld* world) noexcept {
    MapDrawWorld* before = boundWorld;
    boundWorld = world;
    return before;
}

// Appends the values the still layer depends on, so that two equal lists stand for the same
// picture, camera aside. A new input to the still branch of Draw has to be added here too, or a
// change in it would go unnoticed. On false, out is left as it was.
bool Map::StaticsInputs(std::vector<int64_t>& out) const {
    const MapDrawWorld& world = MapDrawWorld::Current();
    // The build screen's highlights follow its cursor and count: not told here.
    if (world.ScreenState() == W::STATE_BUILD) return false;
    // The screen positions are those of the cells' places (FillSpos); the camera is the caller's.
    out.insert(out.end(), {MAPCHIP_WNUM, MAPCHIP_HNUM, static_cast<int64_t>(cells_.size()),
                           static_cast<int64_t>(spos_.size()), world.Season(), world.FloorDesign(),
                           StoreLinks::Current().SaveWeek()});
    // Addresses tell which world, target and table are in use, not what they hold: a change made
    // inside one of them under the same address does not show in the list.
    out.push_back(static_cast<int64_t>(reinterpret_cast<uintptr_t>(&world)));
    out.push_back(static_cast<int64_t>(reinterpret_cast<uintptr_t>(MapchipDrawTarget::Current())));
    out.push_back(static_cast<int64_t>(reinterpret_cast<uintptr_t>(GameTables::Current().mapchipData_)));
    for (const MapchipData* row : MapchipData::buildAreaMapchipData)
        out.push_back(static_cast<int64_t>(reinterpret_cast<uintptr_t>(row)));
    // Per cell three values of two halves each: its chips and frame, its road and flags, and what
    // the queue reads of its machine (none, or one whose state it reads and whose display mode
    // raises it or not).
    auto pair = [](int32_t low, int32_t high) {
        // Both halves go through uint32_t first, since a negative low half would otherwise spread
        // its sign over the high one: pair(-1, 2) gives 0x00000002FFFFFFFF.
        return static_cast<int64_t>(uint64_t{static_cast<uint32_t>(low)} | uint64_t{static_cast<uint32_t>(high)} << 32);
    };
    const size_t base = out.size();
    out.resize(base + cells_.size() * 3);
    // Taken after the resize, which may move the storage. The loop then writes exactly three
    // values a cell, matching the size reserved above.
    int64_t* o = out.data() + base;
    for (const Mapchip& cell : cells_) {
        const MapMachine* machine = cell.GetGameMachine();
        o[0] = pair(cell.mapchipDataId_, cell.mapchipFrame_);
        o[1] = pair(cell.mapchipRoadDataId_, cell.flag_);
        o[2] = 0;
        if (machine != nullptr) {
            const int32_t* disp = world.MachineDisplayMode(*machine);
            // The high half is 1 or 3, not 0, so a machine in state 0 still differs from the plain
            // 0 of a cell without one.
            o[2] = pair(machine->State(), disp != nullptr && (disp[0] & 2) != 0 ? 3 : 1);
        }
        o += 3;
    }
    return true;
}

// Walks the cells row by row and queues one of the two layers, chosen by isStaticRender, then adds
// the highlights. The still layer handles a cell in two passes, the ground under it and then its
// own chip; the moving layer handles it once. Little is drawn directly here: pictures go to the
// draw target with a depth, where a larger value stands further in front.
void Map::Draw(tfw::ui::Graphics& g, bool isStaticRender) {
    const MapDrawWorld& world = MapDrawWorld::Current();
    const int32_t season = world.Season();
    // The depth_ of the row the walk handled last: the highlights stand in front of it.
    int32_t lastDepth = 0;
    // Both screen-to-view conversions move a point by what they give for the origin (x kept, y
    // flipped) and the camera stands still while the map is queued: worked out once a walk.
    Address origin{}, staticOrigin{};
    Camera::ConvertScreenToCamera(0, 0, origin);
    Camera::ConvertScreenToCamera_staticRender(0, 0, staticOrigin);
    const ChipRows rowOf;
    // The last cell's view positions, kept in the work pairs as the walk leaves them.
    const Address* lastAt = nullptr;
    try {
        const int32_t w = MAPCHIP_HNUM > 0 ? MAPCHIP_WNUM : 0;
        for (int32_t y = 0; y < MAPCHIP_HNUM; ++y) {
            // A row's cells and screen positions lie side by side (Spos checks the row's first).
            const Address* const rowAt = w > 0 ? &Spos(0, y) : nullptr;
            const Mapchip* const rowCells = w > 0 ? GetMapchip(0, y) : nullptr;
            for (int32_t x = 0; x < w; ++x) {
                const Mapchip& cell = rowCells[x];
                const Address& at = rowAt[x];
                // Set before the test for an empty cell, so the work pairs follow the last cell
                // walked even when it has no chip or queues nothing.
                lastAt = &at;
                const MapMachine* machine = cell.GetGameMachine();
                const bool hasMachine = machine != nullptr;
                if (cell.mapchipDataId_ == -1) continue;
                const MapchipData& own = rowOf(cell.mapchipDataId_);
                if (!isStaticRender) {
                    // Recorded ahead of the early skip, so in this layer the highlights use the
                    // last cell that has a chip, whether or not it queued anything.
                    lastDepth = own.depth_;
                    // Only machines, doors and chips that move or rise queue anything in this
                    // layer (Draw_mapchip2 queues a plain chip in the still one alone): the rest,
                    // most of the map, need no look at their picture nor their place.
                    if (!hasMachine && own.autoDoorInfo_ < 0 && !own.Check(MapchipData::FLAG_GM_ANIMEDRAW) &&
                        !(own.Check(MapchipData::FLAG_GM_COVERDRAW) && own.Check(MapchipData::FLAG_GM_UPDOWN)))
                        continue;
                }
                const int32_t vx = origin[0] + at[0], vy = origin[1] - at[1], svy = staticOrigin[1] - at[1];
                const bool inside = own.Check(MapchipData::FLAG_INSTORE);

                if (isStaticRender) {
                    // Pass 0 picks what lies under the cell: the floor design for a build area,
                    // the chip itself for ground, the road chip under a road or machine, and
                    // nothing for other chips. Pass 1 takes the cell's own chip.
                    for (int32_t pass = 0; pass < 2; ++pass) {
                        int32_t frame = cell.mapchipFrame_;
                        const MapchipData* row = &own;
                        if (pass == 0) {
                            if (row->Check(MapchipData::FLAG_BASE_BUILDAREA)) {
                                // at() throws for a floor design outside the list, which ends the
                                // walk through the catch below; an empty slot just leaves out this
                                // pass.
                                row = MapchipData::buildAreaMapchipData.at(static_cast<size_t>(world.FloorDesign()));
                                if (row == nullptr) continue;
                            } else if (row->Check(MapchipData::FLAG_GROUND)) {
                            } else if (row->GetRoadBaseGameData() != nullptr || hasMachine) {
                                if (cell.mapchipRoadDataId_ == -1) continue;
                                row = &rowOf(cell.mapchipRoadDataId_);
                                // The cell's frame belongs to its own chip, not to the road laid
                                // under it.
                                frame = 0;
                            } else {
                                continue;
                            }
                        } else if (hasMachine && machine->State() == MapMachine::STATE_BUILD) {
                            // A machine still being built shows as a construction site in the
                            // moving layer, so here it gets its ground but not its finished
                            // picture.
                            continue;
                        }
                        // Swapped after the ground was chosen, so floors and roads change with the
                        // season too. The tests below read the swapped row, while own stays the
                        // unswapped one.
                        row = &SeasonVariant(rowOf, *row, season);
                        // Standing things sort 115 further forward than ground at the same height.
                        // With vy = 200 and depth_ = 3, ground in pass 0 gets 203 and a standing
                        // chip in pass 1 gets 200 + 115 - 1 + 3 = 317.
                        int32_t depth = row->Check(MapchipData::FLAG_GROUND) ? vy : vy + 115;
                        if (pass == 1) depth -= 1;
                        depth += row->depth_;
                        // Lit when either the cell's chip or the row drawn for it counts as in the
                        // store, so a floor or road without the flag stays lit under an in-store
                        // chip.
                        const bool dark = !inside && !row->Check(MapchipData::FLAG_INSTORE);
                        // The display mode goes with the machine's own chip; the ground beneath it
                        // is drawn without one.
                        const int32_t* disp = pass == 1 && machine ? world.MachineDisplayMode(*machine) : nullptr;
                        MapchipData::Draw_mapchip2(g, vx, vy, frame, *row, MapchipData::DISPMODE_INSERT, disp, depth,
                                                   dark, true);
                        lastDepth = row->depth_;

                        if (pass == 0) {
                            if (!row->Check(MapchipData::FLAG_ENTRANCE_GROUND)) continue;
                            // Data indexes 0 and 1 borrow the picture of the cell at y + 1, the
                            // others that of the cell at x - 1. An entrance at that edge of the
                            // map has no such neighbour and throws.
                            const bool below = row->dataIndex_ == 0 || row->dataIndex_ == 1;
                            const Mapchip* next = below ? GetMapchip(x, y + 1) : GetMapchip(x - 1, y);
                            if (next == nullptr)
                                throw tfw::IndexOutOfRangeException(u"entrance neighbour outside the map");
                            // Three layers, back to front: the neighbour's chip at depth - 2, the
                            // under-image at depth - 1, and the entrance ground already queued at
                            // depth.
                            MapchipData::Draw_mapchip2(g, vx, vy, frame, rowOf(next->mapchipDataId_),
                                                       MapchipData::DISPMODE_INSERT, nullptr, depth - 2, dark, true);
                            if (row->entranceUnderImg_ != -1)
                                Queue(K::GOBJTYPE_MAPCHIP_IMG, depth - 1, row->entranceUnderImg_, row->seb_,
                                      0, vx, vy - 1, true);
                            continue;
                        }
                        if (row->Check(MapchipData::FLAG_SET_CHAIR) && (frame == 2 || frame == 3)) {
                            // chairPos_ holds two x, y pairs: frame 2 reads entries 0 and 1, frame
                            // 3 reads entries 2 and 3.
                            const size_t k = frame == 2 ? 0 : 2;
                            Queue(K::GOBJTYPE_COM_SEB, depth - 15, K::RESCOM_IMG_GAME_MEDAL_CHAIR,
                                  K::RESCOM_SEB_GAME_MEDAL_CHAIR, 0, vx + row->chairPos_.at(k),
                                  vy + row->chairPos_.at(k + 1), false);
                        }
                        // Subtracting the image height puts the lower edge at vy + 29 whatever the
                        // size: an image 80 high starts at vy - 51.
                        if (row->fenceUnderImg_ != -1)
                            Queue(K::GOBJTYPE_MAPCHIP_IMG, depth - 1, row->fenceUnderImg_, row->seb_, 0, vx,
                                  vy + 29 - world.MapchipImageHeight(row->fenceUnderImg_), true);
                        if ((cell.flag_ & Mapchip::FLAG_BUILD_ABLE) != 0 && DISP_BUILDAREA == 1)
                            Queue(K::GOBJTYPE_COM_SEB, depth + 2, K::RESCOM_IMG_CURSOR_RECT01,
                                  K::RESCOM_SEB_CURSOR_RECT01, 0, vx, vy, dark);
                        // Negative means no window. Kinds 4 and 5 show a door picture, 3 queues
                        // every corner piece, and 0 to 2 take one table entry.
                        const int32_t wi = row->windowInfo_;
                        if (wi == 4 || wi == 5) {
                            const auto& p = MapchipData::WINDOWINFO_POS_AUTODOOR[wi - 4];
                            Queue(K::GOBJTYPE_AUTODOOR, depth + 1, K::RESCOM_IMG_AUTODOOR,
                                  K::RESCOM_SEB_AUTODOOR, 2, vx + p[0], vy + p[1], true);
                        } else if (wi == 3) {
                            for (const auto& p : W::WINDOWINFO_POS_CORNER)
                                Queue(K::GOBJTYPE_WALLWINDOW, depth + 1, K::RESCOM_IMG_WALLWINDOW,
                                      K::RESCOM_SEB_WALLWINDOW, p[2], vx + p[0], vy + p[1], true);
                        } else if (wi >= 0) {
                            // Kinds 3 to 5 were handled above, so this stops 6 and higher before
                            // they index the table.
                            if (wi > 2) throw tfw::IndexOutOfRangeException(u"window index outside its table");
                            const auto& p = W::WINDOWINFO_POS[wi];
                            Queue(K::GOBJTYPE_WALLWINDOW, depth + 1, K::RESCOM_IMG_WALLWINDOW,
                                  K::RESCOM_SEB_WALLWINDOW, p[2], vx + p[0], vy + p[1], true);
                        }
                        // The type counts from 1 and 0 means no decoration, hence wt - 1 below:
                        // type 2 with index 1 reads WALLPUTINFO_POS[1][1]. An entry holds the x
                        // and y offset, the frame, the image and the seb.
                        const int32_t wt = row->wallPutInfo_[MapchipData::WALLPUTINFO_TYPE];
                        if (wt != 0) {
                            const int32_t wx = row->wallPutInfo_[MapchipData::WALLPUTINFO_INDEX];
                            if (wt < 1 || wt > 3 || wx < 0 || wx > 1)
                                throw tfw::IndexOutOfRangeException(u"wall decoration outside its table");
                            const auto& p = MapchipData::WALLPUTINFO_POS[wt - 1][wx];
                            Queue(K::GOBJTYPE_COM_SEB, depth + 2, p[3], p[4], p[2], vx + p[0], vy + p[1],
                                  dark);
                        }
                    }
                    continue;
                }

                // Dynamic layer (the cells that queue nothing in it were passed above).
                const int32_t frame = cell.mapchipFrame_;
                const MapchipData& row = own;
                // A chip without an image of its own takes its height from the current frame of
                // its seb.
                const int32_t h = row.img_ != -1 ? world.MapchipImageHeight(row.img_)
                                                 : world.MapchipSebHeight(row.seb_, frame);
                // Skips what lies outside the view; the still layer has no such test and queues
                // the whole map. The upper edge is vy + 29 - h, so with h = 80 and a view 320 high
                // a chip is kept down to vy = 395.
                if (vx < -60 || vx > world.GameViewW() || vy + 29 < 24 || vy + 29 - h > world.GameViewH() + 24)
                    continue;
                // Here the sort depth comes from svy while the place on screen stays with vy; the
                // still layer takes both from vy.
                const int32_t base = row.Check(MapchipData::FLAG_GROUND) ? svy : svy + 115;
                const bool dark = !inside;
                if (hasMachine && machine->State() == MapMachine::STATE_BUILD) {
                    Queue(K::GOBJTYPE_COM_SEB, svy + 115, K::RESCOM_IMG_BUILD_ANIME10,
                          K::RESCOM_SEB_BUILD_ANIME10, 0, vx, vy, dark);
                    // Counts 1 to 10 play frames 0 to 4, two counts a frame: 7 gives (7 - 1) / 2 =
                    // 3. At 0 or below just the site picture above is queued.
                    const int32_t n = world.MachineStateCnt(*machine);
                    if (n >= 1 && n <= 10) {
                        Queue(K::GOBJTYPE_COM_SEB, svy + 116, K::RESCOM_IMG_BUILD_ANIME11,
                              K::RESCOM_SEB_BUILD_ANIME11, (n - 1) / 2, vx + 30, vy, dark);
                    } else if (n >= 11) {
                        // From 11 on, frame 5 repeats a cycle PREPARE_EFFOY_TIME[1] counts long:
                        // it rests for the first PREPARE_EFFOY_TIME[0] counts, then follows the
                        // parabola. The length is a divisor and must not be 0.
                        const int32_t t = (n - 11) % PREPARE_EFFOY_TIME[1];
                        const int32_t hop = t < PREPARE_EFFOY_TIME[0]
                                                ? 0
                                                : -static_cast<int32_t>(GameUtil::GetParabolaValue(
                                                      3.0f, 10, t - PREPARE_EFFOY_TIME[0]));
                        Queue(K::GOBJTYPE_COM_SEB, svy + 116, K::RESCOM_IMG_BUILD_ANIME11,
                              K::RESCOM_SEB_BUILD_ANIME11, 5, vx + 30, vy + hop, dark);
                    }
                    continue;
                }
                const int32_t* disp = machine ? world.MachineDisplayMode(*machine) : nullptr;
                MapchipData::Draw_mapchip2(g, vx, vy, frame, row, MapchipData::DISPMODE_INSERT, disp,
                                           base + row.depth_ + 1, dark, false);
                if (row.autoDoorInfo_ >= 0 && autoDoorList_ != nullptr) {
                    const AutoDoorEntry* door = MapAutoDoors::GetAutoDoorData(*autoDoorList_, cell);
                    // A chip may show a door with no entry in the list for its cell; it then keeps
                    // its own picture and gets no door pictures.
                    if (door == nullptr) continue;
                    if (row.autoDoorInfo_ > 5) throw tfw::IndexOutOfRangeException(u"door kind outside its table");
                    const int32_t n = (*door)[MapAutoDoors::ADIDX_DOORCNT];
                    std::array<int32_t, 3> off{};
                    // Slides the x, y and depth offsets from open (count 0) to closed (count 10),
                    // and a count outside that range takes the nearer end. Multiplying before
                    // dividing keeps the small steps: open 12, closed 0 and n = 3 give 12 + (-36)
                    // / 10 = 9.
                    for (size_t i = 0; i < 3; ++i) {
                        const int32_t open = W::AUTODOOR_OFFPOS_OPEN[row.autoDoorInfo_][i];
                        const int32_t closed = W::AUTODOOR_OFFPOS_CLOSE[row.autoDoorInfo_][i];
                        off[i] = n < 0 ? open : n > 10 ? closed : open + (closed - open) * n / 10;
                    }
                    // Kinds 0, 1, 4 and 5 use frames 0 and 2, kinds 2 and 3 use frames 1 and 3.
                    const int32_t f = (row.autoDoorInfo_ % 4) / 2;
                    // The chip went in at base + depth_ + 1, so with a depth offset of 0 the door
                    // pictures stand two behind it.
                    const int32_t d = base + row.depth_ - 1 + off[2];
                    Queue(K::GOBJTYPE_COM_SEB, d, K::RESCOM_IMG_AUTODOOR, K::RESCOM_SEB_AUTODOOR, f,
                          vx + off[0], vy + off[1], true);
                    Queue(K::GOBJTYPE_AUTODOOR, d, K::RESCOM_IMG_AUTODOOR, K::RESCOM_SEB_AUTODOOR, f + 2,
                          vx + off[0], vy + off[1], true);
                }
            }
        }
    } catch (...) {
        // A bad row or index ends the walk but not the drawing: what was queued so far stays, and
        // the work pairs and highlights below still follow, using the last cell reached.
        tfw::Log::Info(u"map drawing", std::current_exception());
        tfw::Log::Info(u"Map.Draw");
    }
    // Null when no cell was walked; the work pairs then keep their former values.
    if (lastAt != nullptr) {
        camera_pos = {origin[0] + (*lastAt)[0], origin[1] - (*lastAt)[1]};
        camera_pos_staticRender = {staticOrigin[0] + (*lastAt)[0], staticOrigin[1] - (*lastAt)[1]};
    }

    // Highlights.
    Camera& camera = Camera::GetInstance();
    auto viewOf = [&](const Address& a, Address& view, Address& staticView) {
        Camera::ConvertScreenToCamera(Spos(a[0], a[1]), view);
        Camera::ConvertScreenToCamera_staticRender(Spos(a[0], a[1]), staticView);
    };
    const Address cursor = Camera::camera_address;
    // The cursor mark belongs to the moving layer alone. InMap is tested before GetMapchip is
    // dereferenced below.
    if (!isStaticRender && camera.subPlayer_ == 0 && InMap(cursor) && camera.flg_disp) {
        const Mapchip& cell = *GetMapchip(cursor[0], cursor[1]);
        int32_t frame = -1;
        // A cell with a machine is marked with frame 0 if the camera has a machine selected and
        // otherwise not at all; the build-area mark, frame 1, is for cells without a machine on
        // the main screen.
        if (cell.GetGameMachine() != nullptr) {
            if (camera.subGameMachine_ != -1) frame = 0;
        } else if ((cell.flag_ & Mapchip::FLAG_BUILDAREA) != 0 && world.ScreenState() == W::STATE_MAIN) {
            frame = 1;
        }
        if (frame >= 0) {
            Address view{}, sview{};
            viewOf(cursor, view, sview);
            Queue(K::GOBJTYPE_COM_SEB, sview[1] + lastDepth + 1, K::RESCOM_IMG_CURSOR_RECT02,
                  K::RESCOM_SEB_CURSOR_RECT02, frame, view[0], view[1], false);
        }
    }
    const int32_t mode = world.BuildMode();
    // There is no test of isStaticRender here, so both layers queue these marks. That is why
    // StaticsInputs returns false on the build screen.
    if (world.ScreenState() == W::STATE_BUILD &&
        (mode == BaseGameData::TBMODE_B_TENANT || mode == BaseGameData::TBMODE_M_TENANT2) && InMap(cursor) &&
        world.ChBuild(cursor)) {
        // A 16-count blink: frame 0 for counts 0 to 7, frame 1 for 8 to 11, frame 2 for 12 to 15.
        // Count 29 gives 13 and so frame 2.
        const int32_t c = world.ScreenStateCnt() % 16;
        const int32_t frame = c < 8 ? 0 : c < 12 ? 1 : 2;
        for (const Address& a : world.SpCornerArea(world.BuildKind(), cursor)) {
            // The area around the cursor may reach over the map's edge; such cells are dropped
            // before their screen position is asked for.
            if (!InMap(a)) continue;
            Address view{}, sview{};
            viewOf(a, view, sview);
            Queue(K::GOBJTYPE_COM_SEB, sview[1] + lastDepth + 3, K::RESCOM_IMG_BUILD_SP_EFF00,
                  K::RESCOM_SEB_BUILD_SP_EFF00, frame, view[0], view[1], false);
        }
    }
}

}  // namespace game
