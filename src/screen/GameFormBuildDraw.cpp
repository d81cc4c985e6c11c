// The game screen's build drawing: the drag arrows and edge marks of a build drag, the build
// cursor with the ghost of what would be placed, and the help line with the price. Drawing
// changes nothing but the cursor's remembered camera position.

#include <algorithm>

#include "draw/Graph.h"
#include "gamedata/BaseGameData.h"
#include "gamedata/GameData.h"
#include "gamedata/MapchipData.h"
#include "gamedata/MapchipDrawTarget.h"
#include "gamedata/SpCornerData.h"
#include "screen/GameForm.h"
#include "screen/ScreenGraphics.h"
#include "shell/AppData.h"
#include "store/SpCornerMap.h"
#include "world/Camera.h"
#include "world/Map.h"
#include "world/MapTables.h"
#include "world/Mapchip.h"

namespace game {

namespace {

using BGD = BaseGameData;
using Address = std::array<int32_t, 2>;
// Height kept free at the top of the screen. It serves as the top of the clip and as the offset of
// the edge marks, so that neither reaches into the bar.
constexpr int32_t TOP_BAR_H = 24;

}  // namespace

// Works in three steps: drag marks inside a clip, then cursor and ghost at the camera's cell, then
// the cursor's position is handed to MapchipData. With the camera off the map it stops after the
// first step, and both remembered positions keep their last values.
void GameForm::Draw_buildObj(ScreenGraphics& g) {
    if (state_ != STATE_BUILD) return;
    Map* map = GetMap();
    const Address cam{Camera::camera_address[0], Camera::camera_address[1]};
    // The null test comes first because InMap needs a map. Past the return on camInMap further
    // down, map can be used without another test.
    const bool camInMap = map != nullptr && map->InMap(cam);

    // Drag arrows and edge marks while a press that began on the cursor's cell is held.
    g.PushClip(0, TOP_BAR_H, VIEW_W, VIEW_H);
    // The frame counter counts draws, not clock units, and moves on while the drag is held even if
    // the camera is off the map.
    if (Services().CheckFirstTouch(ID_CAMERA) && touchBuildDrag_) {
        ++touchBuildDragFrame_;
        if (camInMap) {
            const int32_t f = touchBuildDragFrame_;
            // The arrows stay at full strength for 20 frames and then ease out. The elapsed
            // argument runs from 1 at frame 21 to 20 at frame 40 and stays there, so frame 55
            // still passes 20; max keeps the result from going below 0.
            const int32_t alpha = f <= 20 ? 255 : std::max(0, tfw::graph::Graph::Easing(255, 0, 20, std::min(f - 20, 20), 0));
            if (alpha >= 1) {
                Address cpos{};
                Camera::ConvertScreenToCamera(map->Spos(cam[0], cam[1]), cpos);
                tfw::Seb* arrows = packs_.Seb(packs_.com, AppData::RESCOM_SEB_TOUCH_ARROW);
                // Offsets in pixels from the cursor's position, one x and y pair for each arrow
                // frame 0 to 3.
                static constexpr int32_t kArrow[4][2] = {{90, -15}, {90, 45}, {-30, 45}, {-32, -22}};
                g.SetRenderMode(1, alpha, 255 - alpha);
                for (int32_t i = 0; i < 4; ++i)
                    if (arrows != nullptr && packs_.HasFrame(*arrows, i))
                        g.DrawSebFrame(*arrows, ScreenPacks::Images(packs_.com), i, cpos[0] + kArrow[i][0],
                                       cpos[1] + kArrow[i][1], -1);
                // Puts the plain mode back, otherwise the edge marks and all that follows would be
                // drawn with the arrows' fading alpha.
                g.SetRenderMode(0, 255, 0);
            }
        }
        if (buildTouchPos_) {
            const int32_t tx = (*buildTouchPos_)[0], ty = (*buildTouchPos_)[1];
            // An integer division: a scale of 100 takes 22 off the height, 200 takes 11. The lower
            // limit of 1 prevents a division by zero.
            const int32_t w = GAME_VIEW_W, h = GAME_VIEW_H - 2200 / std::max(scale_, 1);
            tfw::Seb* bar = packs_.Seb(packs_.com, AppData::RESCOM_SEB_TOUCH_SCR_BAR);
            tfw::Seb* arw = packs_.Seb(packs_.com, AppData::RESCOM_SEB_TOUCH_SCR_ARW);
            // One frame number picks both the bar and its arrow: 0 top, 1 right, 2 bottom, 3 left.
            // Either sprite may be missing without stopping the other.
            auto mark = [&](int32_t frame, int32_t bx, int32_t by, int32_t bw, int32_t bh, int32_t ax, int32_t ay) {
                if (bar != nullptr) sprites_.DrawSebScale(g, bx, by, bar, frame, bw, bh);
                if (arw != nullptr && packs_.HasFrame(*arw, frame))
                    g.DrawSebFrame(*arw, ScreenPacks::Images(packs_.com), frame, ax, ay, -1);
            };
            // The four tests are independent, so a corner lights two edges: a touch at x 10, y 30
            // draws frames 0 and 3. The top limit of 47 is the 24 pixels of the bar plus a band of
            // 24 below it.
            if (ty <= 47) mark(0, 0, TOP_BAR_H, w, -1, w / 2, TOP_BAR_H);
            if (tx > VIEW_W - 24) mark(1, w, TOP_BAR_H, -1, h, w, h / 2 + TOP_BAR_H);
            if (ty > VIEW_H) mark(2, 0, h + TOP_BAR_H, w, -1, w / 2, h + TOP_BAR_H);
            if (tx <= 23) mark(3, 0, TOP_BAR_H, -1, h, 0, h / 2 + TOP_BAR_H);
        }
    }
    g.PopClip();

    if (!camInMap) return;
    Camera::ConvertScreenToCamera(map->Spos(cam[0], cam[1]), buildTenant_cpos);
    const int32_t px = buildTenant_cpos[0], py = buildTenant_cpos[1];
    tfw::Seb* cursor = packs_.Seb(packs_.com, AppData::RESCOM_SEB_CURSOR_RECT00);
    tfw::Image* cursorImage = packs_.Image(packs_.com, AppData::RESCOM_IMG_CURSOR_RECT00);
    auto drawCursor = [&](int32_t frame) { sprites_.DrawSeb(g, px, py, cursor, cursorImage, frame); };
    // A facility's tile, now, from the map-chip pack.
    auto drawTile = [&](const MapchipData* row, int32_t x, int32_t y, int32_t frame) {
        // Target and binding are locals, so they last until the lambda ends and cover the draw
        // call. The binding has to be declared before that call.
        tfw::ui::Graphics* native = g.Native();
        if (row == nullptr || native == nullptr || packs_.mapChip == nullptr) return;
        PackMapchipDrawTarget target(*packs_.mapChip);
        ScopedMapchipDrawTarget bind(target);
        MapchipData::Draw_mapchip2(*native, x, y, frame, *row, MapchipData::DISPMODE_NOW, nullptr, 0, false, false);
    };
    const GameData* title = BGD::buildGameData;
    // Without a title the tile stays null, which drawTile accepts by drawing nothing.
    const MapchipData* tile = title != nullptr ? title->GetBaseGameData().GetMapchipData() : nullptr;
    const int32_t blink16 = stateCnt_ % 16, blink20 = stateCnt_ % 20;
    switch (BGD::buildMode) {
        case BGD::TBMODE_B_TENANT:
        case BGD::TBMODE_M_TENANT2: {
            drawCursor(0);
            // The cursor above is drawn on every frame, the ghost only in the first 8 of 16: count
            // 35 gives 3 and shows it, count 40 gives 8 and hides it. The title test also covers
            // the uses of title below.
            if (blink16 >= 8 || title == nullptr) break;
            const Mapchip* cell = map->GetMapchip(cam[0], cam[1]);
            // The selected frame counts only where the cell offers more than one rotation;
            // otherwise the cell itself decides the facing.
            const int32_t facing = GetBuildRotateList(cam[0], cam[1]).size() > 1
                                       ? BGD::buildMapchipFrame
                                       : SpCornerMap::GetSetMathDirectInfo(*cell);
            // chairPos_ holds x and y pairs: facing 2 reads entries 0 and 1, facing 3 reads 2 and
            // 3, hence the demand for four entries. The chair is drawn before the tile, so the
            // tile covers it where they overlap.
            if (tile != nullptr && tile->Check(MapchipData::FLAG_SET_CHAIR) && (facing == 2 || facing == 3) &&
                tile->chairPos_.size() >= 4) {
                const size_t o = facing == 2 ? 0 : 2;
                sprites_.DrawSeb(g, px + tile->chairPos_[o], py + tile->chairPos_[o + 1],
                                 packs_.Seb(packs_.com, AppData::RESCOM_SEB_GAME_MEDAL_CHAIR),
                                 packs_.Image(packs_.com, AppData::RESCOM_IMG_GAME_MEDAL_CHAIR), 0);
            }
            drawTile(tile, px, py, facing);
            if (SpCornerMap::IsEstablish_spConner(title->baseGameDataId_, cam[0], cam[1]) &&
                ChBuild(cam, BGD::buildMode, false))
                sprites_.DrawSeb(g, px + 30, py - 31, packs_.Seb(packs_.com, AppData::RESCOM_SEB_BUILD_SP_EFF01),
                                 packs_.Image(packs_.com, AppData::RESCOM_IMG_BUILD_SP_EFF01), blink16 >= 8 ? 1 : 0);
            if (title->IsLocationTestGameData())
                sprites_.DrawSeb(g, px + 30, py - 27, packs_.Seb(packs_.com, AppData::RESCOM_SEB_LOCATIONTEST_SIGNBOARD),
                                 packs_.Image(packs_.com, AppData::RESCOM_IMG_LOCATIONTEST_SIGNBOARD), 0);
            break;
        }
        case BGD::TBMODE_B_ROAD1:
            drawCursor(0);
            if (blink20 < 10) drawTile(tile, px, py, 0);
            break;
        case BGD::TBMODE_B_ROAD2: {
            if (blink20 < 10) {
                // The two corners may lie in any order: from 5,2 to 3,4 the loops cover x 3 to 5
                // and y 4 down to 2, nine tiles. Rows run from high y to low, so a later row
                // overlaps the one before it.
                const Address a = BGD::firstSelectAddress;
                for (int32_t y = std::max(a[1], cam[1]); y >= std::min(a[1], cam[1]); --y)
                    for (int32_t x = std::min(a[0], cam[0]); x <= std::max(a[0], cam[0]); ++x) {
                        if (!map->IsInMap(x, y)) continue;
                        Address c{};
                        Camera::ConvertScreenToCamera(map->Spos(x, y), c);
                        drawTile(tile, c[0], c[1], 0);
                    }
            }
            // Drawn after the tiles here, so the ghost road doesn't hide the cursor.
            drawCursor(0);
            break;
        }
        case BGD::TBMODE_D_TENANT:
        case BGD::TBMODE_D_ROAD1:
        case BGD::TBMODE_D_ROAD2:
            // These modes have no ghost; the cursor itself blinks, 10 frames on and 10 off, with
            // frame 1 instead of 0.
            if (blink20 < 10) drawCursor(1);
            break;
        case BGD::TBMODE_M_TENANT1:
            if (blink20 < 10) drawCursor(0);
            break;
        default: break;
    }
    // Every case leaves by break, so this copy is made in each build mode, also in the hidden half
    // of a blink.
    MapchipData::effect_pos = buildTenant_cpos;
}

void GameForm::Draw_buildHelp(ScreenGraphics& g) {
    if (state_ != STATE_BUILD) return;
    const bool english = AppData::En();
    // The language is read once into a constant, so the push and the pop always match.
    if (english) g.PushFontSize(9);
    popups_.Draw_helpMessage(g, BGD::tbmode_helpMsg, VIEW_H + 3, Context());
    if (english) g.PopFont();
    // An id of -1 means no price is shown; the help line above has been drawn by then.
    if (BGD::tbmode_helpMsgId == -1) return;
    const int32_t cost = Get_buildCost({Camera::camera_address[0], Camera::camera_address[1]});
    // Money equal to the cost is enough: with 500 in hand a cost of 500 is drawn with 9, a cost of
    // 501 with 14.
    const bool covered = cost <= Money();
    numbers_.DrawNumImageComma_mark(g, covered ? 9 : 14, cost, 205, VIEW_H + 9, 0, 0, NumberPainter::ANCHOR_RIGHT);
}

}  // namespace game
