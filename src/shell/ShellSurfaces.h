#pragma once
// Older name of the game's surface set-up, kept for the callers that still use it.

namespace game {

struct ShellSurfaces {
    /// The game's surface manager (screen/SurfaceManager.h), made once and given to the canvas.
    static void Setup();
    static void Teardown();
};

}  // namespace game
