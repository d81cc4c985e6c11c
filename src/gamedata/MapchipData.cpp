/*
 * Turns table rows into map chips and draws them. Load copies the columns and rejects values that
 * later code could not index with. Once all rows are loaded, Setting picks the special rows into
 * shared static tables, and Setting_mapchipDataOffGPos derives map-space offsets from the loaded
 * screen offsets. The drawing helpers all end in Draw_mapchip2, which works out frames, lift and
 * depths and hands them to the bound MapchipDrawTarget, either at once or as queue entries.
 * Drawing reads the rows, the current tables and the store links, so these must be bound first.
 */
#include "gamedata/MapchipData.h"

#include <algorithm>
#include <string>

#include "core/Exception.h"
#include "gamedata/AppDataConstants.h"
#include "gamedata/BaseGameData.h"
#include "gamedata/GameTables.h"
#include "gamedata/MapchipDrawTarget.h"
#include "gamedata/StoreLinks.h"
#include "gamedata/TableException.h"

namespace game {

using tfw::String;

namespace {

String Num(const char* what, int64_t value) { return String::FromUtf8(what + std::to_string(value)); }

// Both bounds are inclusive; the column number goes into the failure so that the table cell can be
// found.
void CheckRange(const TableRow& row, int32_t column, int32_t value, int32_t low, int32_t high) {
    if (value < low || value > high) {
        row.Fail(column, String::FromUtf8(std::to_string(value) + " is outside " + std::to_string(low) + " to " +
                                          std::to_string(high)));
    }
}

}  // namespace

void MapchipData::Load(const TableRow& row) {
    row.Require(COLUMNS);
    id_ = row.Int(0);
    name_ = row.Text(1);
    img_ = row.Int(2);
    seb_ = row.Int(3);
    depth_ = row.Int(4);
    for (int32_t f = 0; f < 4; ++f)
        depthOption_[static_cast<size_t>(f)] = row.IntList(5 + f);
    coverDrawFrameOff_ = row.Int(9);
    coverDrawNum_ = row.Int(10);
    animeStartFrame_ = row.Int(11);
    animeDrawNum_ = row.Int(12);
    animeDrawMa_ = row.Int(13);
    baseGameDataId_ = row.Ref(14, u"tenantData.txt", true);
    // Columns 15 to 22 hold four x, y pairs: k = 3 reads columns 21 and 22.
    for (int32_t k = 0; k < 4; ++k) {
        offPos_[static_cast<size_t>(k)][0] = row.Int(15 + 2 * k);
        offPos_[static_cast<size_t>(k)][1] = row.Int(16 + 2 * k);
    }
    spInfo_ = row.Int(23);
    routeNotDirect_ = row.IntList(24);
    movableBlockType_ = row.Int(25);
    groundMapchipInfo_ = row.Int(26);
    groundMapchipDataId_ = row.Ref(27, u"tenantData.txt", true);
    autoDoorInfo_ = row.Int(28);
    counterInfo_ = row.Int(29);
    wallInfo_ = row.Int(30);
    buildAreaInfo_ = row.Int(31);
    // The two OUT values are folded into NONE here, so code that reads buildAreaInfo_ after
    // loading does not meet them.
    if (buildAreaInfo_ == BUILDAREAINFO_OUT1 || buildAreaInfo_ == BUILDAREAINFO_OUT2) buildAreaInfo_ = BUILDAREAINFO_NONE;
    floorColorInfo_ = row.Int(32);
    buildAreaColorInfo_ = row.Int(33);
    windowInfo_ = row.Int(34);
    spDrawInfo_ = row.Int(35);
    mapchipAnimeType_ = row.Int(36);
    buildLayoutPattern_ = row.Int(37);
    clerkUsePosDataId_ = row.Int(38);
    buildMathDataId_ = row.Ref(39, TABLE, true);
    seasonInfo_[0] = row.Int(40);
    seasonInfo_[1] = row.Int(41);
    wallPutInfo_[0] = row.Int(42);
    wallPutInfo_[1] = row.Int(43);
    dataIndex_ = row.Int(44);
    nightImg_ = row.Int(45);
    entranceUnderImg_ = row.Int(46);
    fenceUnderImg_ = row.Int(47);
    chairPos_ = row.IntList(48);
    flag_ = row.Int(49);

    // What the map, its painter and the routes index with these values must be there.
    if (routeNotDirect_.size() != 4) {
        row.Fail(24, Num("needs 4 entries (directions 0 to 3), has ", static_cast<int64_t>(routeNotDirect_.size())));
    }
    CheckRange(row, 28, autoDoorInfo_, -1, 5);
    CheckRange(row, 30, wallInfo_, WALLINFO_NONE, WALLINFO_MAX - 1);
    // The upper limit leaves room for the + 1 that CheckTable and Setting apply to the largest
    // colour; INT32_MAX itself would overflow there.
    CheckRange(row, 32, floorColorInfo_, -1, INT32_MAX - 1);
    CheckRange(row, 33, buildAreaColorInfo_, -1, INT32_MAX - 1);
    CheckRange(row, 42, wallPutInfo_[0], WALLPUTINFOTYPE_NONE, WALLPUTINFOTYPE_BAND);
    // The orientation picks one of the two entries per type in WALLPUTINFO_POS. Without a
    // decoration the column is not checked.
    if (wallPutInfo_[0] != WALLPUTINFOTYPE_NONE) CheckRange(row, 43, wallPutInfo_[1], 0, 1);
    if (Check(FLAG_GM_COVERDRAW)) {
        // These limits keep the cover frame sum small: frame 3 with offset 65535 and 64 layers
        // ends at 3 + 65535 + 4 * 63 = 65790.
        CheckRange(row, 9, coverDrawFrameOff_, -65535, 65535);
        CheckRange(row, 10, coverDrawNum_, 0, 64);
        for (int32_t f = 0; f < 4; ++f) {
            // The drawing loop runs from 0 to coverDrawNum_ inclusive, so 2 cover layers need 3
            // depths in each of the four direction lists.
            if (depthOption_[static_cast<size_t>(f)].size() < static_cast<size_t>(coverDrawNum_) + 1) {
                row.Fail(5 + f, Num("a cover chip needs a depth for each of its layers, and the base: ",
                                    coverDrawNum_ + 1));
            }
        }
    }
    if (Check(FLAG_GM_ANIMEDRAW)) {
        CheckRange(row, 11, animeStartFrame_, 0, 65535);
        // Both factors must be at least 1, or the animation would have no period.
        CheckRange(row, 12, animeDrawNum_, 1, 65535);
        CheckRange(row, 13, animeDrawMa_, 1, 65535);
    }
}

BaseGameData* MapchipData::GetGameData() const {
    return TableRowAt(GameTables::Current().baseGameData_, baseGameDataId_, "tenantData.txt");
}

BaseGameData* MapchipData::GetRoadBaseGameData() const {
    return TableRowAt(GameTables::Current().baseGameData_, groundMapchipDataId_, "tenantData.txt");
}

// For 0 to 3 this is a half turn; other values, such as -1, come back unchanged.
int32_t MapchipData::GetDirectChange(int32_t direct) noexcept {
    switch (direct) {
        case 0: return 2;
        case 1: return 3;
        case 2: return 0;
        case 3: return 1;
        default: return direct;
    }
}

int32_t MapchipData::GetDirectFromMapchipFrame(int32_t frame) noexcept {
    switch (frame) {
        case 1: return 3;
        case 3: return 1;
        default: return frame;
    }
}

int32_t MapchipData::AnimeStep() const {
    // Rows without the animation flag skip the range checks in Load, so zero or negative factors
    // are caught here before the division.
    if (animeDrawNum_ <= 0 || animeDrawMa_ <= 0) return 0;
    // The product needs 64 bits, since 65535 * 65535 does not fit in 32. With 4 steps of 5 frames
    // the period is 20, and counter 33 gives 13, which is step 2.
    const int64_t period = int64_t{animeDrawNum_} * animeDrawMa_;
    int64_t t = StoreLinks::Current().FrameCount() % period;
    // The remainder of a negative counter is negative; adding the period keeps the step in 0 to
    // animeDrawNum_ - 1. With period 20, -3 becomes 17.
    if (t < 0) t += period;
    return static_cast<int32_t>(t / animeDrawMa_);
}

void MapchipData::CheckTable(const RowList<MapchipData>& rows) {
    int32_t floors = 0;
    for (const auto& r : rows)
        floors = std::max(floors, r->floorColorInfo_ + 1);
    for (size_t i = 0; i < rows.size(); ++i) {
        // If the largest floor colour is 2 there are 3 slots, so area colour 3 is refused. An area
        // colour of -1 passes even when no floor colour exists.
        if (rows[i]->buildAreaColorInfo_ >= floors) {
            throw TableException(TABLE, static_cast<int32_t>(i), 33,
                                 String::FromUtf8("build-area colour " + std::to_string(rows[i]->buildAreaColorInfo_) +
                                                  " has no slot: floor colours go up to " + std::to_string(floors - 1)));
        }
    }
}

void MapchipData::Setting(const RowList<MapchipData>& rows) {
    // Checking first, and filling locals below, means that a failure leaves the earlier special
    // rows in place.
    CheckTable(rows);
    int32_t floors = 0;
    for (const auto& r : rows)
        floors = std::max(floors, r->floorColorInfo_ + 1);
    std::vector<MapchipData*> roads(static_cast<size_t>(floors), nullptr);
    std::vector<MapchipData*> areas(static_cast<size_t>(floors), nullptr);
    std::array<MapchipData*, WALLINFO_MAX> walls{};
    MapchipData* clerk = nullptr;
    // Each match overwrites the one before, so of rows 9 and 4 with the same wall kind, row 4
    // stays. Testing before the decrement lets the unsigned index stop at 0 and handles an empty
    // table.
    for (size_t i = rows.size(); i-- > 0;) {
        MapchipData* r = rows[i].get();
        // A colour that no row uses leaves its slot null: with colours 0 and 2 only, slot 1 is
        // empty.
        if (r->floorColorInfo_ >= 0) roads[static_cast<size_t>(r->floorColorInfo_)] = r;
        if (r->buildAreaColorInfo_ >= 0) areas[static_cast<size_t>(r->buildAreaColorInfo_)] = r;
        if (r->wallInfo_ >= 0 && r->wallInfo_ < WALLINFO_MAX) walls[static_cast<size_t>(r->wallInfo_)] = r;
        if (r->Check(FLAG_CLERKUSEPOS)) clerk = r;
    }
    // These are plain pointers into the rows and own nothing; after the table is replaced, Setting
    // has to run again before they are used.
    baseRoadMapchipData = std::move(roads);
    buildAreaMapchipData = std::move(areas);
    wallDatas = walls;
    clerkUsePosMapchipData = clerk;
}

void MapchipData::Setting_mapchipDataOffGPos(const RowList<MapchipData>& rows,
                                             const std::function<Vector3D(int32_t, int32_t)>& toMap) {
    // The screen point (30, -15) is the origin for x and z, while height stays absolute. An offset
    // of (30, 15) therefore gives x and z of 0, as its y is negated before the conversion.
    const Vector3D g0 = toMap(30, -15);
    for (const auto& r : rows) {
        for (size_t k = 0; k < 4; ++k) {
            const Vector3D p = toMap(r->offPos_[k][0], -r->offPos_[k][1]);
            r->offGPos[k] = Vector3D(p.GetX() - g0.GetX(), p.GetY(), p.GetZ() - g0.GetZ());
        }
    }
}

void MapchipData::DrawMapchip(tfw::ui::Graphics& g, int32_t x, int32_t y, int32_t id, int32_t frame) {
    MapchipData* row = TableRowAt(GameTables::Current().mapchipData_, id, "mapchip_main.txt");
    if (!row) return;  // -1: a cell without a chip
    // Without a display state there is no lift and no screen picture; depth, darkening and pass
    // have no effect in this mode.
    Draw_mapchip2(g, x, y, frame, *row, DISPMODE_NOW, nullptr, 0, false, false);
}

void MapchipData::DrawMapchip2(tfw::ui::Graphics& g, int32_t centreX, int32_t y, int32_t id, int32_t frame) {
    DrawMapchip(g, centreX - 30, y, id, frame);
}

void MapchipData::Draw_mapchip(tfw::ui::Graphics& g, int32_t x, int32_t y, int32_t frame, const MapchipData& row,
                               int32_t mode, const int32_t* disp, int32_t depth) {
    // When queueing, this adds only the dynamic parts. A plain chip queues nothing here; its
    // picture comes from a call with staticPass true.
    Draw_mapchip2(g, x, y, frame, row, mode, disp, depth, false, false);
}

void MapchipData::Draw_mapchip(tfw::ui::Graphics& g, int32_t x, int32_t y, int32_t frame, const MapchipData& row,
                               int32_t mode, const int32_t* disp, int32_t depth, bool dark) {
    Draw_mapchip2(g, x, y, frame, row, mode, disp, depth, dark, false);
}

void MapchipData::Draw_mapchip2(tfw::ui::Graphics& g, int32_t x, int32_t y, int32_t f, const MapchipData& row,
                                int32_t mode, const int32_t* disp, int32_t depth, bool dark, bool staticPass) {
    if (mode != DISPMODE_NOW && mode != DISPMODE_INSERT) return;
    MapchipDrawTarget* target = MapchipDrawTarget::Current();
    if (!target) throw tfw::InvalidOperationException(u"no map-chip draw target is bound");

    // Bit 2 of disp[0] makes disp[2] a lift in pixels; on a chip with screen animation, bit 1
    // makes the same slot a picture number, provided disp[1] is not 0.
    const bool raised = row.Check(FLAG_GM_UPDOWN) && disp && (disp[0] & 2) != 0;
    const int32_t h = raised ? disp[2] : 0;
    const bool screenAnime = row.Check(FLAG_GM_DISPLAYANIME) && disp && (disp[0] & 1) != 0 && disp[1] != 0;
    const int32_t s = row.Check(FLAG_GM_ANIMEDRAW) ? row.AnimeStep() : 0;
    // Frames come in groups of four, one per direction. With f = 1 and an offset of 8, the base is
    // frame 1 and the covers are 9, 13, 17 and so on.
    auto coverFrame = [&](int32_t i) { return i == 0 ? f : f + row.coverDrawFrameOff_ + 4 * (i - 1); };

    if (mode == DISPMODE_NOW) {
        auto draw = [&](int32_t frame, int32_t dy) { target->DrawFrame(g, row.seb_, frame, x, y - dy); };
        if (row.Check(FLAG_GM_COVERDRAW)) {
            // The base stays on the ground and only the layers above it move up by h.
            for (int32_t i = 0; i <= row.coverDrawNum_; ++i)
                draw(coverFrame(i), i == 0 ? 0 : h);
        } else if (row.Check(FLAG_GM_ANIMEDRAW)) {
            draw(f, 0);
            // With a start frame the moving picture lies over the base: f = 3, start 2 and step 1
            // give frame 15. With start 0, step 0 is the base itself and is not drawn twice.
            if (row.animeStartFrame_ != 0) {
                draw(f + (s + row.animeStartFrame_) * 4, 0);
            } else if (s != 0) {
                draw(f + 4 * s, 0);
            }
        } else {
            draw(f, 0);
        }
        if (screenAnime) draw(f + 4 * disp[2], 0);
        return;
    }

    auto queue = [&](int32_t kind, int32_t d, int32_t img, int32_t frame, int32_t dy, bool darken) {
        target->InsertGameObject({kind, d, img, row.seb_, frame, x, y - dy, darken});
    };
    // A raised cover chip gets all its layers, base included, from the dynamic pass; queueing them
    // here too would enter each one twice.
    if (raised && staticPass) return;
    if (row.Check(FLAG_GM_COVERDRAW)) {
        if (staticPass || row.Check(FLAG_GM_UPDOWN)) {
            // The frame picks the depth list here, which is why this check is absent from
            // immediate drawing.
            if (f < 0 || f > 3) throw tfw::IndexOutOfRangeException(Num("map chip frame outside 0 to 3: ", f));
            const std::vector<int32_t>& depths = row.depthOption_[static_cast<size_t>(f)];
            for (int32_t i = 0; i <= row.coverDrawNum_; ++i) {
                const int32_t offset = depths.at(static_cast<size_t>(i));
                // Each layer is sorted on its own: depth 100 with offsets 0, 3 and 5 queues at
                // 100, 103 and 105.
                queue(AppDataConstants::GOBJTYPE_MAPCHIP, depth + offset, row.img_, coverFrame(i),
                      i == 0 ? 0 : h, dark);
            }
        }
    } else if (row.Check(FLAG_GM_ANIMEDRAW)) {
        if (row.animeStartFrame_ != 0) {
            if (staticPass) {
                queue(AppDataConstants::GOBJTYPE_MAPCHIP, depth, row.img_, f, 0, dark);
            } else {
                // The extra 1 keeps step 0 at a different depth from the base that the static pass
                // queued.
                queue(AppDataConstants::GOBJTYPE_MAPCHIP, depth + s + 1, row.img_,
                      f + (s + row.animeStartFrame_) * 4, 0, dark);
            }
        } else if (staticPass) {
            queue(AppDataConstants::GOBJTYPE_MAPCHIP, depth, row.img_, f, 0, dark);
        } else if (s != 0) {
            queue(AppDataConstants::GOBJTYPE_MAPCHIP, depth + s, row.img_, f + 4 * s, 0, dark);
        }
    } else if (staticPass) {
        // The night image stands in for darkening, so it is queued undarkened. It needs a dark
        // call and a save week of 2 or later; otherwise the normal image is darkened.
        if (row.nightImg_ != -1 && dark && StoreLinks::Current().SaveWeek() >= 2) {
            queue(AppDataConstants::GOBJTYPE_MAPCHIP2, depth, row.nightImg_, f, 0, false);
        } else {
            queue(AppDataConstants::GOBJTYPE_MAPCHIP, depth, row.img_, f, 0, dark);
        }
    }
    // The quality setting limits only the queued screen picture; immediate drawing does not
    // consult it.
    if (!staticPass && screenAnime && StoreLinks::Current().SaveQuality() == 1) {
        queue(AppDataConstants::GOBJTYPE_MAPCHIP, depth + 1, row.img_, f + 4 * disp[2], 0, dark);
    }
}

}  // namespace game
