#pragma once
// What a painter that draws with the others needs at a call: the packs, the sprite and number
// painters and the hooks (the neutral ones when none are set).

#include "screen/PainterHooks.h"

namespace game {

class NumberPainter;
struct ScreenPacks;
class SpritePainter;

struct PainterContext {
    const ScreenPacks* packs = nullptr;
    const SpritePainter* sprites = nullptr;
    const NumberPainter* numbers = nullptr;
    PainterHooks* hooks = nullptr;

    PainterHooks& Hooks() const { return hooks != nullptr ? *hooks : PainterHooks::Neutral(); }
};

}  // namespace game
