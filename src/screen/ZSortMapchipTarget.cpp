/*
 * Paints a chip from the map-chip pack at once, or files it as a depth record with id 0 and layer
 * -1; a missing set or frame draws nothing.
 */
#include "screen/ZSortMapchipTarget.h"

#include "screen/ScreenGraphics.h"
#include "screen/ScreenPacks.h"
#include "screen/ZSortList.h"

namespace game {

void ZSortMapchipTarget::DrawFrame(tfw::ui::Graphics& g, int32_t seb, int32_t frame, int32_t x, int32_t y) {
    tfw::Seb* set = packs_.Seb(packs_.mapChip, seb);
    if (set == nullptr || !packs_.HasFrame(*set, frame)) return;
    GraphicsScreen screen(g);
    screen.DrawSebFrame(*set, ScreenPacks::Images(packs_.mapChip), frame, x, y, -1);
}

void ZSortMapchipTarget::InsertGameObject(const MapObjectEntry& e) {
    // The ninth argument has to stay a bool: an int there would select the overload whose first
    // argument is the list number.
    list_.InsertGameObject(e.kind, 0, e.depth, e.img, e.seb, e.frame, e.x, e.y, e.dark, -1);
}

}  // namespace game
