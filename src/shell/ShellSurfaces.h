#pragma once
// The screen surfaces until the game screen brings its own: one view over the whole screen that
// draws the form stack.

#include "app/SurfaceBase.h"
#include "app/SurfaceManagerBase.h"

namespace game {

class ShellSurfaces : public tfw::surface::SurfaceManagerBase {
public:
    /// Makes the surfaces (once) and hands them to the canvas.
    static void Setup();
    /// Takes them away from the canvas and drops them (tests, the end of a run).
    static void Teardown();

    void AdjustSurfaceLayout() override;
};

}  // namespace game
