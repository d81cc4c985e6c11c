#pragma once
// What the shared screen painters name without qualifying: the game's constants (depth-list
// slots, types and lists, effect ids and motion types, popup sizes, bubble content types, the
// pictures of the packs) and the drawing interface's anchors.

#include <cstdint>

#include "draw/Graphics.h"
#include "gamedata/AppDataConstants.h"

namespace game {

struct PainterConstants : AppDataConstants {
    static constexpr int32_t ANCHOR_LEFT = tfw::ui::Graphics::ANCHOR_LEFT,
                             ANCHOR_CENTER = tfw::ui::Graphics::ANCHOR_CENTER,
                             ANCHOR_RIGHT = tfw::ui::Graphics::ANCHOR_RIGHT;
};

}  // namespace game
