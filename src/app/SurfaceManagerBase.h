#pragma once
// The list of touch surfaces. So far the frame's part of it: clearing the regions, the layout
// and registration brackets of a paint, drawing every surface, and the touch dispatch, which has
// nothing to dispatch until surfaces record touches.

#include <vector>

#include "app/SurfaceBase.h"

namespace tfw {

namespace ui {
class Graphics;
}

class SurfaceManagerBase {
public:
    virtual ~SurfaceManagerBase() = default;

    /// Adds a surface (not owned) at the end of the list; drawn in list order.
    void AddSurface(SurfaceBase* surface);
    void RemoveSurface(SurfaceBase* surface);
    const std::vector<SurfaceBase*>& Surfaces() const { return surfaces_; }

    /// The surface being drawn now, or null outside `Draw`.
    static SurfaceBase* CurrentSurface() { return currentSurface_; }

    /// Drops every surface's touch regions.
    void ClearTouchComponent();
    virtual void AdjustSurfaceLayout() {}
    virtual void BeginTouchRegist(ui::Graphics* /*g*/) {}
    virtual void EndTouchRegist(ui::Graphics* /*g*/) {}
    /// Draws every surface, each as the current surface.
    virtual void Draw(ui::Graphics* g);
    virtual void DrawComponents(ui::Graphics* /*g*/) {}
    /// Dispatches the recorded touch events to the surfaces.
    virtual void DoEvents() {}
    /// True when form drawing is wrapped in a batch of its own.
    virtual bool IsAutoGLRender() const { return false; }
    virtual void CheckScreenRotation() {}

private:
    std::vector<SurfaceBase*> surfaces_;
    static inline SurfaceBase* currentSurface_ = nullptr;
};

}  // namespace tfw
