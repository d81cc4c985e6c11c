#pragma once
// A small bench for touch surfaces: surfaces that register regions when painted and write every
// event they receive as a line ("DOWN 1", "DRAG 1 dx=29 dy=0"), a manager over them, and motion
// events built by hand. A frame is Paint() (the registration bracket), then Feed() input, then
// Pass() (the dispatch pass).

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "app/MotionEvent.h"
#include "app/SurfaceBase.h"
#include "app/SurfaceManagerBase.h"
#include "app/TouchEvent.h"
#include "app/TouchOption.h"

namespace touchrig {

using tfw::surface::MotionEvent;
using tfw::surface::SurfaceBase;
using tfw::surface::TouchComponent;
using tfw::surface::TouchEvent;
using tfw::surface::TouchOption;

// The actions the tests' event lists are written in.
constexpr int32_t D = MotionEvent::ACTION_DOWN, U = MotionEvent::ACTION_UP, M = MotionEvent::ACTION_MOVE;
using Lines = std::vector<std::string>;

inline std::string ShortName(int32_t type) {
    static const char* const names[] = {"DOWN", "UP",   "ENTER", "LEAVE",  "MOVE",   "CLICK", "LOST",
                                        "DRAG", "GRID", "CELL",  "CANCEL", "PSTART", "PINCH", "ON"};
    return type >= 0 && type < 14 ? names[type] : "?" + std::to_string(type);
}

/// "TYPE id", with the offsets of drags and the pinch amount.
inline std::string Describe(const TouchEvent& e) {
    std::string s = ShortName(e.type) + " " + std::to_string(e.component ? e.component->id : -99);
    if (e.type == TouchEvent::TYPE_DRAG || e.type == TouchEvent::TYPE_GRID_DRAG ||
        e.type == TouchEvent::TYPE_CELL_DRAG)
        s += " dx=" + std::to_string(e.dx) + " dy=" + std::to_string(e.dy);
    if (e.type == TouchEvent::TYPE_PINCH) s += " pinch=" + std::to_string(e.pinch);
    return s;
}

/// A region the rig registers in every paint.
struct Region {
    int32_t id, x, y, w, h;
    int32_t value = 0;
    std::function<std::shared_ptr<TouchOption>()> option;  // built anew in each paint
};

class RecordingSurface : public SurfaceBase {
public:
    using SurfaceBase::OnReceiveTouchEvent;

    std::vector<Region> regions;
    Lines* log = nullptr;  // shared by all surfaces of a rig
    std::string prefix;    // put before each line when several surfaces share the log
    std::function<void(TouchEvent*)> onEvent;
    std::vector<TouchEvent> delivered;  // copies, for positions and speeds

    void Draw(tfw::ui::Graphics*) override {
        for (const Region& r : regions)
            AddTouchComponent(r.id, r.x, r.y, r.w, r.h, r.value, r.option ? r.option() : nullptr);
    }
    bool IsGameSurface() const override { return true; }
    void RotateClear() override {}
    void OnTouchEvent(TouchEvent* e) override {
        if (log) log->push_back(prefix + Describe(*e));
        TouchEvent copy;
        copy.type = e->type;
        copy.x = e->x;
        copy.y = e->y;
        copy.dx = e->dx;
        copy.dy = e->dy;
        copy.speedX = e->speedX;
        copy.speedY = e->speedY;
        copy.pinch = e->pinch;
        copy.pinchPointBegin_ = e->pinchPointBegin_;
        copy.pinchPointNow_ = e->pinchPointNow_;
        copy.component = e->component;
        delivered.push_back(std::move(copy));
        if (onEvent) onEvent(e);
    }
    // Test access to the recording state.
    const MotionEventRecord& Start() const { return start_; }
    const MotionEventRecord& Last() const { return last_; }
    int32_t PinchDistance() const { return pinchDistance_; }
    bool PinchStarted() const { return pinchStart_; }
    const auto& PinchPointer() const { return pinchPointer_; }
    const auto& PinchStartPoint() const { return pinchStartPoint_; }
    int32_t DelayNum() const { return delayNum_; }
    bool Locked() const { return lock_; }
};

class Manager : public tfw::surface::SurfaceManagerBase {
public:
    void AdjustSurfaceLayout() override {}
};

/// A mouse event at one point (no finger offset).
inline MotionEvent Mouse(int32_t action, float x, float y, float dx = 0, float dy = 0, float dt = 0) {
    return MotionEvent(action, {0}, {x, y}, std::vector<float>{dx, dy, dt}, true);
}

/// A finger event; pointers as {id, x, y}.
inline MotionEvent Fingers(int32_t action, std::initializer_list<std::array<float, 3>> pointers) {
    std::vector<int32_t> ids;
    std::vector<float> pos, delta;
    for (const auto& p : pointers) {
        ids.push_back(static_cast<int32_t>(p[0]));
        pos.push_back(p[1]);
        pos.push_back(p[2]);
        delta.insert(delta.end(), {0, 0, 0});
    }
    return MotionEvent(action, std::move(ids), std::move(pos), std::move(delta), false);
}

inline std::string Join(const Lines& lines) {
    std::string s;
    for (const std::string& l : lines)
        s += (s.empty() ? "" : ", ") + l;
    return s;
}

class Rig {
public:
    explicit Rig(int32_t surfaces = 1) {
        for (int32_t i = 0; i < surfaces; ++i) {
            auto s = std::make_unique<RecordingSurface>();
            s->log = &log;
            s->SetSize(240, 240);
            if (surfaces > 1) s->prefix = std::string(1, static_cast<char>('A' + i)) + ":";
            manager.AddSurface(s.get());
            owned.push_back(std::move(s));
        }
    }
    ~Rig() { TouchOption::ResetPoolForTest(); }

    RecordingSurface& operator[](size_t i) { return *owned.at(i); }

    void Paint() {
        manager.ClearTouchComponent();
        manager.BeginTouchRegist(nullptr);
        manager.Draw(nullptr);
        manager.EndTouchRegist(nullptr);
    }
    /// Hands an event to every surface, the last first, as the canvas does.
    void Feed(const MotionEvent& e) {
        for (size_t i = owned.size(); i-- > 0;)
            owned[i]->OnReceiveTouchEvent(e);
    }
    /// One dispatch pass; the events it delivered, joined.
    std::string Pass() {
        log.clear();
        manager.DoEvents();
        return Join(log);
    }
    /// Paint, the input, then the pass.
    std::string Frame(std::initializer_list<MotionEvent> input) {
        Paint();
        for (const MotionEvent& e : input)
            Feed(e);
        return Pass();
    }

    Lines log;
    Manager manager;
    std::vector<std::unique_ptr<RecordingSurface>> owned;
};

}  // namespace touchrig
