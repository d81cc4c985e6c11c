/*
 * Supplies the fallback behaviour behind the painters' hooks. Text and language questions go
 * straight to tfw::Language, icon, person and sound calls do nothing, and touch regions are handed
 * on to the game view.
 */
#include "screen/PainterHooks.h"

#include "app/TouchOption.h"
#include "localisation/Language.h"
#include "screen/GameView.h"
#include "screen/ScreenGraphics.h"

namespace game {

tfw::String PainterHooks::LT(const tfw::String& text, const tfw::String& args) {
    return tfw::Language::LT(text, args);
}
bool PainterHooks::English() { return tfw::Language::English(); }
void PainterHooks::DrawIcon(ScreenGraphics&, int32_t, int32_t, int32_t, int32_t) {}
void PainterHooks::DrawPerson(ScreenGraphics&, int32_t, int32_t, int32_t) {}
void PainterHooks::DrawDisplayPerson(ScreenGraphics&, int32_t, int32_t) {}
void PainterHooks::PlaySe(int32_t) {}
void PainterHooks::AddTouch(ScreenGraphics& g, int32_t id, int32_t x, int32_t y, int32_t w, int32_t h, int32_t value,
                            const std::array<int32_t, 3>& args) {
    // The running game's view takes the region (and draws a scroll bar); none before it exists.
    GameView* view = GameView::Existing();
    if (view == nullptr) return;
    // The three arguments are copied into a vector of their own, so the caller's array may go away
    // after the call.
    auto option = tfw::surface::TouchOption::Create(
        std::make_shared<std::vector<int32_t>>(std::vector<int32_t>(args.begin(), args.end())));
    view->_addTouch(g.Native(), id, x, y, w, h, value, std::move(option));
}

PainterHooks& PainterHooks::Neutral() {
    // Built on the first call; later callers get the same object.
    static PainterHooks neutral;
    return neutral;
}

}  // namespace game
