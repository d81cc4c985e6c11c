#pragma once
// The game screen's states (`GameForm.state_`). The map's drawing and the camera ask the screen
// for its state through their interfaces below it (`MapDrawWorld`, `CameraHost`), so the numbers
// are written here, once, and the game screen takes them from its camera host.

#include <cstdint>

namespace game {

struct GameStates {
    static constexpr int32_t STATE_MAIN = 0, STATE_BUILD = 1, STATE_USER = 2, STATE_CHASE_CHARA = 3,
                             STATE_CHASE_TENANT = 4, STATE_EXTENSION = 5;
};

}  // namespace game
