#pragma once
// The application's touch surfaces, in list order, and what is done to all of them: the dispatch
// pass of each update, the registration bracket and drawing of each paint, key routing, and two
// developer views (the outlines of every touch region; with DEBUG on, a rectangle-measuring
// overlay edited with the mouse while a shift key is held).
//
// Dispatch order: the regions of all surfaces are offered the touch from the highest priority
// down; among equal priorities the region registered last on the surface that comes last in the
// list goes first. The concrete manager makes its surfaces, adds them to the list and lays them
// out (AdjustSurfaceLayout). Everything runs on the UI thread.

#include <array>
#include <cstdint>
#include <vector>

#include "app/SurfaceBase.h"

namespace tfw::ui {
class Graphics;
class KeyEvent;
}  // namespace tfw::ui

namespace tfw::surface {

class SurfaceManagerBase {
public:
    using Point = std::array<float, 2>;
    using PaintRect = std::array<Point, 2>;

    SurfaceManagerBase() = default;
    virtual ~SurfaceManagerBase() = default;
    SurfaceManagerBase(const SurfaceManagerBase&) = delete;
    SurfaceManagerBase& operator=(const SurfaceManagerBase&) = delete;

    /// The live list (surfaces not owned).
    std::vector<SurfaceBase*>& GetSurfaceList() { return surfaceList_; }
    const std::vector<SurfaceBase*>& GetSurfaceList() const { return surfaceList_; }
    /// Appends a surface; null is ignored.
    void AddSurface(SurfaceBase* surface);
    void RemoveSurface(SurfaceBase* surface);

    /// The surface being drawn by Draw, else null.
    static SurfaceBase* CurrentSurface() { return currentSurface_; }
    /// Automatic batching around surfaces and forms is off in this system.
    static bool IsAutoGLRender() { return false; }

    /// Places and sizes the surfaces; called before each paint.
    virtual void AdjustSurfaceLayout() = 0;

    // ---- Paint ------------------------------------------------------------------------------
    void ClearTouchComponent();
    /// Unlocks the shared option pool, then opens every surface's bracket (last first).
    void BeginTouchRegist(ui::Graphics* g);
    void EndTouchRegist(ui::Graphics* g);
    /// Draws every surface in list order as the current surface, then the measuring overlay.
    virtual void Draw(ui::Graphics* g);
    /// Outlines every registered region (developer view).
    virtual void DrawComponents(ui::Graphics* g);

    // ---- Update -----------------------------------------------------------------------------
    /// The dispatch pass over all surfaces, then the measuring overlay's mouse input.
    void DoEvents();

    // ---- Keys (every surface, last first) ---------------------------------------------------
    void OnKeyDown(int32_t key);
    void OnKeyDown(int32_t keyCode, const ui::KeyEvent& evt);
    void OnKeyUp(int32_t key);

    /// Hooks that do nothing here; the form manager calls the first while it waits.
    void CheckScreenRotation() {}
    void CheckScreenRotation(bool /*skip*/) {}

    // ---- Measuring overlay geometry ---------------------------------------------------------
    /// x, y, width, height of a rectangle's two points.
    static std::array<int32_t, 4> GetPaintRect(const PaintRect& points);
    /// Its four corner handles: top-left, top-right, bottom-right, bottom-left, one unit out.
    static std::array<Point, 4> GetPaintHandlePoint(const PaintRect& points);
    /// The nearest handle within 6 units (a later one wins a tie); false and -1, -1 when none.
    bool GetSelectPaintPoint(float x, float y, int32_t& rect, int32_t& handle) const;
    const std::vector<PaintRect>& PaintRects() const { return paintRects_; }
    int32_t CurrentPaintRect() const { return currentPaintRect_; }

private:
    struct Entry {
        std::shared_ptr<TouchComponent> component;
        SurfaceBase* surface = nullptr;  // the surface whose list holds it
    };
    bool OverlayActive() const;
    void OverlayInput();
    void DrawOverlay(ui::Graphics* g);
    void DrawOverlayLabels(ui::Graphics* g, const SurfaceBase& first, const std::array<int32_t, 4>& rect);

    std::vector<SurfaceBase*> surfaceList_;
    std::vector<Entry> components_;
    std::vector<PaintRect> paintRects_;
    int32_t currentPaintRect_ = -1;
    int32_t currentPaintPoint_ = -1;
    static inline SurfaceBase* currentSurface_ = nullptr;
};

}  // namespace tfw::surface
