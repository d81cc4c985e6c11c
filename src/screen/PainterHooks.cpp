#include "screen/PainterHooks.h"

#include "localisation/Language.h"

namespace game {

tfw::String PainterHooks::LT(const tfw::String& text, const tfw::String& args) {
    return tfw::Language::LT(text, args);
}
bool PainterHooks::English() { return tfw::Language::English(); }
void PainterHooks::DrawIcon(ScreenGraphics&, int32_t, int32_t, int32_t, int32_t) {}
void PainterHooks::DrawPerson(ScreenGraphics&, int32_t, int32_t, int32_t) {}
void PainterHooks::DrawDisplayPerson(ScreenGraphics&, int32_t, int32_t) {}
void PainterHooks::PlaySe(int32_t) {}
void PainterHooks::AddTouch(ScreenGraphics&, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                            const std::array<int32_t, 3>&) {}

PainterHooks& PainterHooks::Neutral() {
    static PainterHooks neutral;
    return neutral;
}

}  // namespace game
