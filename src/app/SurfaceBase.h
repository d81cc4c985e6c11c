#pragma once
// A touch surface: an area of the screen that draws itself, takes the touch regions that drawing
// code registers while it paints, records the raw pointer input that the canvas hands it, and
// in each update pass turns that input into touch events for its regions.
//
// A frame, for one surface:
//   paint   the manager empties `components_`, opens the registration bracket (BeginTouchRegist),
//           the surface draws (OnDraw) and drawing code registers regions (AddTouchComponent);
//   input   the canvas hands every motion event to OnReceiveTouchEvent, which records the first
//           and the latest record since the last pass and tracks two fingers for pinches;
//   update  the manager runs the dispatch pass: DoBegin, DoEvent for the regions from the
//           highest priority down until one consumes the touch, DoEnd, which delivers the
//           pass's events in order to OnTouchEvent.
// Everything runs on the UI thread. Events, touch points and components are pooled and reused by
// later passes, so a receiver copies what it keeps.

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "app/MotionEvent.h"
#include "app/MotionEventRecord.h"
#include "app/TouchComponent.h"
#include "app/TouchEvent.h"
#include "app/TouchOption.h"

namespace tfw::ui {
class Graphics;
class KeyEvent;
}  // namespace tfw::ui

namespace tfw::surface {

class SurfaceBase {
public:
    using MotionEventRecord = surface::MotionEventRecord;

    /// A component taking part in the current touch, with where the touch met it.
    struct TouchPoint {
        int64_t key = 0;
        int32_t id = 0, value = 0;
        /// Game units where the point was made.
        float x = 0, y = 0;
        /// Origin of grid dragging; starts at x, y.
        float dragBaseX = 0, dragBaseY = 0;
        std::shared_ptr<TouchComponent> component;

        void Init(int64_t key, float x, float y, std::shared_ptr<TouchComponent> c);
    };
    using TouchList = std::vector<TouchPoint*>;

    SurfaceBase();
    virtual ~SurfaceBase();
    SurfaceBase(const SurfaceBase&) = delete;
    SurfaceBase& operator=(const SurfaceBase&) = delete;

    // ---- Dispatch pass (update) -------------------------------------------------------------

    /// Starts a pass: cancels touches whose regions vanished, sorts the regions by priority.
    virtual void DoBegin();
    /// Makes this pass's events for `c`; true when `c` consumes the touch.
    virtual bool DoEvent(const std::shared_ptr<TouchComponent>& c);
    /// Completes the pass (LEAVE, LOST, ON, positions), delivers it and replays delayed input.
    virtual void DoEnd();
    /// Receives each event of the pass in order; the event belongs to the pool.
    virtual void OnTouchEvent(TouchEvent* e) = 0;
    /// Nothing for a pass to dispatch: no pointer record, no touch under way, nothing delayed and
    /// no touch-down region to let go. When IdlePass also finds no region handed to another
    /// surface, the pass of this class (DoBegin, DoEvent, DoEnd) makes and delivers no event.
    bool DispatchIdle() const;
    /// That pass for an idle surface: what it leaves changed (the event pool starts over, the
    /// regions are sorted) without the rest of its work. False when a region belongs to another
    /// surface: the whole pass must run then (its DoBegin starts over what this did).
    bool IdlePass();
    /// The surface is as IdlePass leaves an idle one (the checked build's look after a whole pass).
    bool IdlePassLeft() const;

    // ---- Registration (paint) ---------------------------------------------------------------

    /// Unlocks the pool but for the components a touch still holds, and opens the bracket.
    virtual void BeginTouchRegist(ui::Graphics* g);
    virtual void EndTouchRegist(ui::Graphics* g);
    /// The bracket is open, or drawing goes into an offscreen image.
    bool RegistTouch() const;
    void SetRegistTouch(bool open) { registTouch_ = open; }
    /// Registers a pooled component; null (and nothing registered) outside the bracket.
    std::shared_ptr<TouchComponent> AddTouchComponent(int32_t id, int32_t x, int32_t y, int32_t width,
                                                      int32_t height, int32_t value,
                                                      std::shared_ptr<TouchOption> option = nullptr);
    /// Registers a prepared component (listed only when CanRegistComponent); null outside the
    /// bracket, else `c`.
    std::shared_ptr<TouchComponent> AddTouchComponent(std::shared_ptr<TouchComponent> c);
    /// A component with the same touch key as `c` is registered.
    bool ExistTouchComponent(const TouchComponent& c) const;
    /// Forgets the registered components; the pool keeps them.
    void ClearTouchComponent() { components_.clear(); }

    // ---- Drawing and keys -------------------------------------------------------------------

    /// Draws through Draw with `graphics_` set for the duration, also when Draw fails.
    void OnDraw(ui::Graphics* g);
    virtual void Draw(ui::Graphics* g) = 0;
    /// The surface shows the game screen itself (the game's view; its pad is not).
    virtual bool IsGameSurface() const = 0;
    /// Drops what a screen rotation invalidates.
    virtual void RotateClear() = 0;

    // ---- Motion input -----------------------------------------------------------------------

    /// The canvas's entry: copies `evt` into a record (finger offset added) and records it.
    virtual void OnReceiveTouchEvent(const MotionEvent& evt);
    /// Records `rec`; during a dispatch pass it waits in the delay list until the pass ends.
    void OnReceiveTouchEvent(const MotionEventRecord& rec);
    /// Pixels that finger positions move by on this device (negative: up the screen).
    int32_t GetTouchOffset() const;

    virtual void OnKeyDown(int32_t /*key*/) {}
    virtual void OnKeyDown(int32_t /*keyCode*/, const ui::KeyEvent& /*evt*/) {}
    void OnKeyUp(int32_t /*key*/) {}
    /// False refuses every registration.
    virtual bool CanRegistComponent() { return true; }

    // ---- Lookups ----------------------------------------------------------------------------

    int32_t GetComponentLength() const { return static_cast<int32_t>(components_.size()); }
    /// Raises ArgumentOutOfRangeException outside 0 .. length - 1.
    std::shared_ptr<TouchComponent> GetComponent(int32_t index) const;
    /// The first registered component with that id and value, else null.
    std::shared_ptr<TouchComponent> GetComponent(int32_t id, int32_t value) const;
    std::shared_ptr<TouchComponent> GetComponentId(int32_t id) const;
    /// The pointer is on that region (it was at the end of the last pass).
    bool CheckTouch(int32_t id, int32_t value) const;
    /// The current touch started on that region; on a region of that id.
    bool CheckFirstTouch(int32_t id, int32_t value) const;
    bool CheckFirstTouch(int32_t id) const;
    static int32_t SearchTouchKey(const TouchList& list, int64_t key);
    static int32_t SearchTouchId(const TouchList& list, int32_t id);
    static bool CheckTouchKey(const TouchList& list, int64_t key) { return SearchTouchKey(list, key) >= 0; }
    static bool CheckTouchId(const TouchList& list, int32_t id) { return SearchTouchId(list, id) >= 0; }
    bool IsTouch() const { return touch_; }
    /// x in [rx, rx + rw) and y in [ry, ry + rh).
    static bool CheckHitPointRect(int32_t x, int32_t y, int32_t rx, int32_t ry, int32_t rw, int32_t rh);

    /// The first event still to be delivered in this pass for a component of that id (or key)
    /// and type (-1: any type); null when none.
    TouchEvent* GetTouchEventId(int32_t id, int32_t type) const;
    TouchEvent* GetTouchEventKey(int64_t key, int32_t type) const;

    /// A pooled event of the pass, cleared, with its type and component.
    TouchEvent* CreateTouchEvent(int32_t type, std::shared_ptr<TouchComponent> c);
    /// A pooled point that neither touch list holds, initialised.
    TouchPoint* CreateTouchPoint(int64_t key, float x, float y, std::shared_ptr<TouchComponent> c);

    const TouchList& StartTouchList() const { return startTouchList_; }
    const TouchList& LastTouchList() const { return lastTouchList_; }
    int32_t TouchDownComponentId() const { return touchDownComponentId_; }

    // ---- Geometry ---------------------------------------------------------------------------

    void SetLocation(int32_t x, int32_t y) {
        x_ = x;
        y_ = y;
    }
    void SetSize(int32_t width, int32_t height) {
        width_ = width;
        height_ = height;
    }
    void SetHeight(int32_t height) { height_ = height; }
    int32_t GetX() const { return x_; }
    int32_t GetY() const { return y_; }
    int32_t GetWidth() const { return width_; }
    int32_t GetHeight() const { return height_; }
    /// Percent of screen pixels per game unit.
    void SetScaleRatio(float percent) { scaleRatio_ = percent; }
    float GetScaleRatio() const { return scaleRatio_; }
    /// The surface's size in game units (in the drawing's scale while the surface draws).
    int32_t GetGameWidth() const { return GameSize(width_); }
    int32_t GetGameHeight() const { return GameSize(height_); }

    /// Pointer position in game units at the start of the pass, for the game.
    int32_t lastTouchX = 0, lastTouchY = 0;

protected:
    struct LocalPoint {
        int32_t x = 0, y = 0;
    };
    /// A screen position in the surface's game units.
    LocalPoint Local(float sx, float sy) const;
    LocalPoint Local(const MotionEventRecord& rec) const { return Local(rec.x, rec.y); }
    static bool Inside(const TouchComponent& c, LocalPoint q) {
        return c.x <= q.x && int64_t{q.x} - c.x < c.width && c.y <= q.y && int64_t{q.y} - c.y < c.height;
    }

    // Registration.
    std::vector<std::shared_ptr<TouchComponent>> componentBuffer_;
    std::vector<std::shared_ptr<TouchComponent>> components_;
    TouchList startTouchList_;
    TouchList lastTouchList_;
    bool touch_ = false;
    int32_t x_ = 0, y_ = 0;
    int32_t width_ = 0, height_ = 0;
    float scaleRatio_ = 100;
    ui::Graphics* graphics_ = nullptr;
    bool registTouch_ = false;

    // Dispatch.
    std::vector<std::unique_ptr<TouchPoint>> touchListBuffer_;
    int32_t touchDownComponentId_ = -1;
    bool delayEraseTouchDownComponentId_ = false;
    std::vector<TouchEvent*> touchEvents_;
    std::vector<TouchEvent*> taskBuffer_;
    std::array<std::vector<std::unique_ptr<TouchEvent>>, 2> touchEventBuffer_;
    std::array<int32_t, 2> touchEventBufferNum_{0, 0};

    // Motion recording.
    MotionEventRecord start_;
    MotionEventRecord last_;
    MotionEventRecord last2_;
    std::vector<MotionEventRecord> delay_;
    int32_t delayNum_ = 0;
    bool lock_ = false;
    bool multiTouchEnable_ = true;
    /// Two finger slots, one per finger id 0 and 1: x, y (finger offset included), id (-1 free).
    std::array<std::array<int32_t, 3>, 2> pinchPointer_{{{0, 0, -1}, {0, 0, -1}}};
    int32_t pinchDistance_ = 0;
    std::array<std::array<int32_t, 2>, 2> pinchStartPoint_{};
    bool pinchStart_ = false;
    int32_t touchOffset_ = -18;
    std::mutex OnReceiveTouchEvent_lock1;
    std::mutex OnReceiveTouchEvent_lock2;

private:
    int32_t GameSize(int32_t pixels) const;
    void CancelVanished(TouchList& list);
    /// DoBegin's sort of the regions; false when one of them is handed to another surface.
    bool SortComponents();
    void DragRule(const std::shared_ptr<TouchComponent>& c, TouchPoint& tp, LocalPoint p);
    void PinchStep(const std::shared_ptr<TouchComponent>& c, size_t mark);
    void Record(const MotionEventRecord& rec);
    void TrackPinch(const MotionEventRecord& rec);
    bool FingerOrButtonDown() const;
};

}  // namespace tfw::surface
