/*
 * Gives drawing code access to the running application's painters and resource packs without
 * handing them around. The lookups start from AppData::Peek and yield null when the application,
 * painters or pack is absent, and the drawing functions then skip their work. The returned
 * pointers are borrowed from their owners, so callers must not delete them.
 */
#include "screen/RunningPacks.h"

#include "screen/ScreenGraphics.h"
#include "screen/ScreenPainters.h"
#include "shell/AppData.h"

namespace game {

ScreenPainters* RunningPainters() {
    AppData* ad = AppData::Peek();
    return ad != nullptr && ad->painters_ ? ad->painters_.get() : nullptr;
}

tfw::ResourceManager* RunningPackOf(RunningPack pack) {
    AppData* ad = AppData::Peek();
    if (ad == nullptr) return nullptr;
    switch (pack) {
        case RunningPack::Tournament:
            return ad->resTM_.get();
        case RunningPack::Effect:
            return ad->resEffect_.get();
        case RunningPack::Common:
            return ad->resCom_.get();
        case RunningPack::Fighters:
            return ad->resTovra_.get();
        case RunningPack::Human:
            return ad->resHuman_.get();
        case RunningPack::Clerk:
            return ad->resClerk_.get();
    }
    // Reached for a value outside the listed packs.
    return nullptr;
}

tfw::Seb* RunningSeb(RunningPack pack, int32_t seb) {
    ScreenPainters* p = RunningPainters();
    tfw::ResourceManager* from = RunningPackOf(pack);
    // Both are needed: the painters hold the lookup and the pack is what it searches.
    return p != nullptr && from != nullptr ? p->packs_.Seb(from, seb) : nullptr;
}

tfw::Image* RunningImage(RunningPack pack, int32_t img) {
    ScreenPainters* p = RunningPainters();
    tfw::ResourceManager* from = RunningPackOf(pack);
    return p != nullptr && from != nullptr ? p->packs_.Image(from, img) : nullptr;
}

void DrawRunningSebFrame(tfw::ui::Graphics& g, tfw::ResourceManager* pack, tfw::Seb* set, int32_t frame,
                         int32_t x, int32_t y, int32_t layer) {
    ScreenPainters* p = RunningPainters();
    // The frame is checked before drawing, so a number the set lacks paints nothing. The painters
    // serve just this check; the drawing itself goes through a temporary GraphicsScreen around g.
    if (p == nullptr || set == nullptr || !p->packs_.HasFrame(*set, frame)) return;
    GraphicsScreen(g).DrawSebFrame(*set, ScreenPacks::Images(pack), frame, x, y, layer);
}

void DrawRunningImage(tfw::ui::Graphics& g, tfw::Image* image, int32_t x, int32_t y) {
    // Unlike the frame drawing above, this works without running painters.
    if (image != nullptr) GraphicsScreen(g).DrawImage(*image, x, y);
}

void DrawRunningImagePart(tfw::ui::Graphics& g, tfw::Image* image, int32_t x, int32_t y, int32_t sx, int32_t sy,
                          int32_t w, int32_t h) {
    if (image != nullptr) GraphicsScreen(g).DrawImage(*image, x, y, sx, sy, w, h);
}

}  // namespace game
