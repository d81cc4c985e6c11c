#pragma once
// A touch surface: an area of the screen that draws itself and owns the touch regions registered
// on it during a paint. So far the frame's part of it: drawing, the game-surface mark, clearing
// the regions and the size of its game area.

#include <cstdint>

namespace tfw {

namespace ui {
class Graphics;
}

class SurfaceBase {
public:
    virtual ~SurfaceBase() = default;

    /// Draws the surface; `g` is the paint's drawing object.
    virtual void Draw(ui::Graphics* /*g*/) {}
    /// True for a surface that shows the game (its regions are cleared when forms change).
    virtual bool IsGameSurface() const { return false; }
    /// Drops the touch regions registered in the last paint.
    virtual void ClearTouchComponent() {}
    /// Size of the game area in game units.
    virtual int32_t GetGameWidth() const { return 240; }
    virtual int32_t GetGameHeight() const { return 240; }
};

}  // namespace tfw
