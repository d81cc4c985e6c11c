#pragma once
// The assist button the player touched during a fighting match: the game view writes it through
// the top window's touch values, the match reads it. It lives here until the tournament manager
// that owns it holds it.

#include <cstdint>

namespace game {

struct TournamentButtons {
    /// The touched button's value (10 + button), -1 for none.
    static inline int32_t buttonTouchIndex = -1;
};

}  // namespace game
