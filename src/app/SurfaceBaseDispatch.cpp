// The dispatch pass of a surface: from the motion recorded since the last pass to the touch
// events of its registered regions, and their delivery.
#include <algorithm>
#include <cmath>
#include <utility>

#include "app/SurfaceBase.h"
#include "app/TouchNumbers.h"
#include "core/Exception.h"
#include "host/Engine.h"

namespace tfw::surface {

namespace {

using Event = TouchEvent;

// Pinch events come from a pool of their own, index 1 in CreateTouchEvent.
bool IsPinchType(int32_t type) {
    return type == TouchEvent::TYPE_PINCH_START || type == TouchEvent::TYPE_PINCH;
}

}  // namespace

// Hands out the pool's events in order and adds one when the counter reaches the end. Each event
// is allocated separately, so pointers already handed out stay valid while the pool grows. DoBegin
// and IdlePass set the counters to 0, after which the same objects are cleared and given out
// again.
TouchEvent* SurfaceBase::CreateTouchEvent(int32_t type, std::shared_ptr<TouchComponent> c) {
    size_t pool = IsPinchType(type) ? 1 : 0;
    std::vector<std::unique_ptr<TouchEvent>>& events = touchEventBuffer_[pool];
    auto next = static_cast<size_t>(touchEventBufferNum_[pool]);
    if (next >= events.size()) events.push_back(std::make_unique<TouchEvent>());
    ++touchEventBufferNum_[pool];
    TouchEvent* e = events[next].get();
    e->Init();
    e->type = type;
    e->component = std::move(c);
    return e;
}

// A point counts as free once neither touch list holds it. A caller must therefore put the
// returned point into a list before asking for another, or the same one comes back with new
// contents.
SurfaceBase::TouchPoint* SurfaceBase::CreateTouchPoint(int64_t key, float x, float y,
                                                       std::shared_ptr<TouchComponent> c) {
    TouchPoint* point = nullptr;
    for (const std::unique_ptr<TouchPoint>& p : touchListBuffer_) {
        auto held = [&p](const TouchList& list) {
            return std::find(list.begin(), list.end(), p.get()) != list.end();
        };
        if (!held(startTouchList_) && !held(lastTouchList_)) {
            point = p.get();
            break;
        }
    }
    if (point == nullptr) {
        touchListBuffer_.push_back(std::make_unique<TouchPoint>());
        point = touchListBuffer_.back().get();
    }
    point->Init(key, x, y, std::move(c));
    return point;
}

// ---- Begin ----------------------------------------------------------------------------------

void SurfaceBase::CancelVanished(TouchList& list) {
    if (list.empty()) return;
    // One key still registered keeps the whole list: with A and B touched and only B gone, nothing
    // is cancelled here. Only when all keys are gone does each point get a CANCEL, the last point
    // first.
    for (const std::shared_ptr<TouchComponent>& c : components_) {
        if (CheckTouchKey(list, c->GetKey())) return;
    }
    while (!list.empty()) {
        TouchPoint* p = list.back();
        touchEvents_.push_back(CreateTouchEvent(TouchEvent::TYPE_CANCEL, p->component));
        list.pop_back();
    }
}

// An insertion sort; the strict comparison leaves equal priorities in place, and a list already in
// order costs one comparison per region. The owner is read before the region at k moves, so each
// region is checked once.
bool SurfaceBase::SortComponents() {
    // Lowest priority first, equal priorities in registration order; sorted in place so that a
    // pass allocates nothing.
    bool own = true;
    for (size_t k = 0; k < components_.size(); ++k) {
        const SurfaceBase* owner = components_[k]->surface_;
        own = own && (owner == nullptr || owner == this);
        for (size_t m = k; m > 0 && components_[m - 1]->GetPriority() > components_[m]->GetPriority(); --m)
            std::swap(components_[m - 1], components_[m]);
    }
    return own;
}

bool SurfaceBase::DispatchIdle() const {
    // A remembered touch-down id counts as work, because DoEnd still has to let it go. last2_ is
    // left out: it only supplies positions for events that other state brings about.
    return last_.IsEmpty() && start_.IsEmpty() && startTouchList_.empty() && lastTouchList_.empty() &&
           delayNum_ == 0 && touchDownComponentId_ == -1 && !delayEraseTouchDownComponentId_ &&
           touchEvents_.empty();
}

bool SurfaceBase::IdlePass() {
    touchEvents_.clear();
    touchEventBufferNum_ = {0, 0};
    taskBuffer_.clear();
    lock_ = false;
    return SortComponents();
}

bool SurfaceBase::IdlePassLeft() const {
    const auto byPriority = [](const auto& a, const auto& b) { return a->GetPriority() < b->GetPriority(); };
    return DispatchIdle() && touchEventBufferNum_ == std::array<int32_t, 2>{0, 0} && taskBuffer_.empty() &&
           !lock_ && std::is_sorted(components_.begin(), components_.end(), byPriority);
}

void SurfaceBase::DoBegin() {
    lock_ = true;
    touchEvents_.clear();
    // The counters start over before CancelVanished runs; resetting them later would hand its
    // CANCEL events out a second time in this pass.
    touchEventBufferNum_ = {0, 0};
    CancelVanished(startTouchList_);
    CancelVanished(lastTouchList_);
    SortComponents();
    // Without new motion the game keeps the previous position.
    if (!last_.IsEmpty()) {
        LocalPoint p = Local(last_);
        lastTouchX = p.x;
        lastTouchY = p.y;
    }
    taskBuffer_.clear();
}

// ---- One component --------------------------------------------------------------------------

bool SurfaceBase::DoEvent(const std::shared_ptr<TouchComponent>& c) {
    // The latest record alone decides whether the region is hit; start_ only tells whether the
    // touch began there. A false result lets the caller go on to the next region.
    if (!c || last_.IsEmpty()) return false;
    const LocalPoint p = Local(last_);
    if (!Inside(*c, p)) return false;
    const int32_t action = last_.action;
    // Once a touch has gone down on one id, regions of other ids with this flag stay out of it
    // until a new DOWN or until the id is let go.
    if (c->Check(TouchOption::FLAG_SAME_ID) && action != MotionEvent::ACTION_DOWN &&
        touchDownComponentId_ != -1 && touchDownComponentId_ != c->id)
        return false;

    // Where this region's events begin in the shared buffer; PinchStep places its events relative
    // to it.
    const size_t mark = taskBuffer_.size();
    const int64_t key = c->GetKey();
    const bool onLast = CheckTouchKey(lastTouchList_, key);
    const int32_t startIndex = SearchTouchKey(startTouchList_, key);
    const bool onStart = startIndex >= 0;
    // start_ matters because a press and the motion or release after it can both arrive between
    // two passes, when last_ no longer shows the DOWN.
    const bool startInside = !start_.IsEmpty() && Inside(*c, Local(start_));
    const bool startIsDown = start_.action == MotionEvent::ACTION_DOWN;
    auto add = [this, &c](int32_t type) {
        TouchEvent* e = CreateTouchEvent(type, c);
        taskBuffer_.push_back(e);
        return e;
    };

    switch (action) {
        case MotionEvent::ACTION_DOWN:
            if (!onLast && !onStart) {
                add(Event::TYPE_ENTER);
                add(Event::TYPE_DOWN);
                touchDownComponentId_ = c->id;
                startTouchList_.push_back(
                    CreateTouchPoint(key, static_cast<float>(p.x), static_cast<float>(p.y), c));
            } else if (!onLast) {
                add(Event::TYPE_ENTER);
            }
            break;
        case MotionEvent::ACTION_MOVE:
            // Press and movement fell into the same gap between passes, so the missed DOWN is made
            // up here and the drag spans the gap: pressed at x 40 and now at 55 gives dx 15.
            if (!onLast && startInside && startIsDown) {
                const LocalPoint s = Local(start_);
                add(Event::TYPE_ENTER);
                add(Event::TYPE_DOWN);
                TouchEvent* drag = add(Event::TYPE_DRAG);
                // The start is widened to 64 bits before it is negated, since the lowest int32_t
                // has no positive counterpart.
                drag->dx = SaturatingAdd(p.x, -int64_t{s.x});
                drag->dy = SaturatingAdd(p.y, -int64_t{s.y});
                touchDownComponentId_ = c->id;
                // Drops the old point of this key first, so that the list holds the key once;
                // startIndex is still valid because nothing has changed the list since the search.
                if (onStart) startTouchList_.erase(startTouchList_.begin() + startIndex);
                startTouchList_.push_back(
                    CreateTouchPoint(key, static_cast<float>(p.x), static_cast<float>(p.y), c));
            } else if (!onLast) {
                add(Event::TYPE_ENTER);
            } else if (!onStart) {
                // The pointer was already here but the touch did not start here, so it is no drag.
                add(Event::TYPE_MOVE);
            } else {
                DragRule(c, *startTouchList_[static_cast<size_t>(startIndex)], p);
            }
            break;
        case MotionEvent::ACTION_UP:
            // A whole tap between two passes. No touch point is made, as the touch is already
            // over, and LEAVE and LOST are added here because DoEnd adds them only for points in
            // lastTouchList_.
            if (!onLast && startInside && startIsDown) {
                add(Event::TYPE_DOWN);
                add(Event::TYPE_CLICK);
                add(Event::TYPE_UP);
                add(Event::TYPE_LEAVE);
                add(Event::TYPE_LOST);
                touchDownComponentId_ = c->id;
            } else if (!onLast) {
                add(Event::TYPE_ENTER);
                add(Event::TYPE_UP);
                add(Event::TYPE_LEAVE);
            } else if (!onStart) {
                add(Event::TYPE_UP);
            } else {
                TouchPoint& tp = *startTouchList_[static_cast<size_t>(startIndex)];
                float ddx = tp.x - static_cast<float>(p.x);
                float ddy = tp.y - static_cast<float>(p.y);
                // A click needs less than 15 game units of travel, compared as squares: an offset
                // of 9 and 11 gives 202 and clicks, while 9 and 12 gives 225 and is handled as a
                // drag.
                if (ddx * ddx + ddy * ddy < 225.0f) {
                    add(Event::TYPE_CLICK);
                } else {
                    DragRule(c, tp, p);
                }
                add(Event::TYPE_UP);
            }
            break;
        default:
            break;
    }

    PinchStep(c, mark);
    return !c->Check(TouchOption::FLAG_THROUGH);
}

// Adds exactly one event: a grid drag when a full grid step was made, else a cell drag when the
// option has cells, else a plain drag. Movement short of a grid step thus still reaches the later
// forms.
void SurfaceBase::DragRule(const std::shared_ptr<TouchComponent>& c, TouchPoint& tp, LocalPoint p) {
    const TouchOption* o = c->option.get();
    int32_t gx = 0, gy = 0;
    if (o != nullptr && (o->dragGridW > 0 || o->dragGridH > 0)) {
        if (o->dragGridW > 0) gx = TruncToInt((static_cast<float>(p.x) - tp.dragBaseX) / o->dragGridW);
        if (o->dragGridH > 0) gy = TruncToInt((static_cast<float>(p.y) - tp.dragBaseY) / o->dragGridH);
    }
    if (gx != 0 || gy != 0) {
        TouchEvent* e = CreateTouchEvent(Event::TYPE_GRID_DRAG, c);
        e->dx = gx;
        e->dy = gy;
        taskBuffer_.push_back(e);
        // The base advances only by the steps reported, so the rest carries over: with a grid of
        // 20, a base of 100 and the pointer at 147, dx is 2, the base becomes 140 and 7 units
        // remain.
        tp.dragBaseX += static_cast<float>(gx) * o->dragGridW;
        tp.dragBaseY += static_cast<float>(gy) * o->dragGridH;
        return;
    }
    if (o != nullptr && o->dragCell) {
        const std::vector<int32_t>& cell = *o->dragCell;
        if (cell.size() < 6)
            throw IndexOutOfRangeException("a cell drag needs x, y, width, height and both cell counts");
        // One axis: the cell under the pointer, the page mapping, then the clamp.
        auto axis = [&cell](int32_t pos, int32_t origin, int32_t size, int32_t cells) {
            int32_t d = 0;
            // With fewer than two cells the index stays 0, which also avoids dividing by a count
            // of zero.
            if (cells >= 2) {
                float cellSize = static_cast<float>(size) / static_cast<float>(cells);
                d = TruncToInt((static_cast<float>(pos) - static_cast<float>(origin)) / cellSize);
            }
            // The cells from current up to current + page count as one. With current 2 and page 3,
            // cells 3 and 4 become 2, cell 5 becomes 3 and cell 6 becomes 4.
            if (cell.size() >= 8) {
                const int64_t current = cell[6], page = cell[7];
                if (current < d && d < current + page) {
                    d = static_cast<int32_t>(current);
                } else if (d >= current + page) {
                    d = SaturatingAdd(d, 1 - page);
                }
            }
            // The upper limit comes first: a count of 0 makes d -1 here, and the next line lifts
            // it back to 0.
            if (d >= cells) d = cells - 1;
            if (d < 0) d = 0;
            return d;
        };
        TouchEvent* e = CreateTouchEvent(Event::TYPE_CELL_DRAG, c);
        e->dx = axis(p.x, cell[0], cell[2], cell[4]);
        e->dy = axis(p.y, cell[1], cell[3], cell[5]);
        taskBuffer_.push_back(e);
        return;
    }
    TouchEvent* e = CreateTouchEvent(Event::TYPE_DRAG, c);
    // Measured from where the point was made, not from the last pass, so dx and dy are the total
    // travel.
    e->dx = TruncToInt(static_cast<float>(p.x) - tp.x);
    e->dy = TruncToInt(static_cast<float>(p.y) - tp.y);
    taskBuffer_.push_back(e);
}

void SurfaceBase::PinchStep(const std::shared_ptr<TouchComponent>& c, size_t mark) {
    // A distance of 0 means there is no pinch change to report, or that an earlier region of this
    // pass has taken it.
    if (!multiTouchEnable_ || pinchDistance_ == 0) return;
    for (const std::array<int32_t, 2>& point : pinchStartPoint_) {
        // Both fingers must have started inside the region; one outside leaves the pinch for
        // another region.
        if (!Inside(*c, Local(static_cast<float>(point[0]), static_cast<float>(point[1])))) return;
    }
    // Skips the region's leading positive events, so the pinch lands before its first event that
    // is not positive, or at the end when there is none.
    size_t idx = mark;
    while (idx < taskBuffer_.size() && taskBuffer_[idx]->IsPositive())
        ++idx;
    auto fill = [this](TouchEvent* e) {
        for (size_t i = 0; i < 2; ++i) {
            e->pinchPointBegin_[i] = pinchStartPoint_[i];
            e->pinchPointNow_[i] = {pinchPointer_[i][0], pinchPointer_[i][1]};
        }
    };
    if (pinchStart_) {
        TouchEvent* start = CreateTouchEvent(Event::TYPE_PINCH_START, c);
        fill(start);
        taskBuffer_.insert(taskBuffer_.begin() + static_cast<std::ptrdiff_t>(idx), start);
        ++idx;
    }
    TouchEvent* pinch = CreateTouchEvent(Event::TYPE_PINCH, c);
    fill(pinch);
    double r = static_cast<double>(scaleRatio_ / 100.0f);
    // The distance is converted to game units, 30 pixels at 150 percent giving 20, while the
    // finger points are copied in screen pixels.
    pinch->pinch = TruncToInt(static_cast<double>(pinchDistance_) / r);
    taskBuffer_.insert(taskBuffer_.begin() + static_cast<std::ptrdiff_t>(idx), pinch);
    pinchDistance_ = 0;
}

// ---- End ------------------------------------------------------------------------------------

bool SurfaceBase::FingerOrButtonDown() const {
    host::Engine* engine = host::Engine::Current();
    // Without an engine nothing counts as held, so DoEnd lets the touch-down id go.
    if (engine == nullptr) return false;
    const host::InputState& input = engine->Input();
    return input.TouchCount() > 0 || input.MouseButtonHeld(0);
}

void SurfaceBase::DoEnd() {
    // The events present so far are the CANCELs from DoBegin; the index keeps the ON events below
    // from being placed among them.
    const size_t cancelCount = touchEvents_.size();
    if (!last_.IsEmpty()) {
        const LocalPoint p = Local(last_);
        // Leave and lost for the points the pass's motion took away from their regions.
        for (size_t i = lastTouchList_.size(); i-- > 0;) {
            const TouchPoint& point = *lastTouchList_[i];
            // The point's last event of the pass: positive keeps the point, else LEAVE follows it.
            size_t at = taskBuffer_.size();
            bool positive = false;
            // Searches backwards, so the first match is the point's last event. Without a match
            // LEAVE goes to the end of the buffer.
            for (size_t j = taskBuffer_.size(); j-- > 0;) {
                if (taskBuffer_[j]->component->GetKey() == point.key) {
                    at = j + 1;
                    positive = taskBuffer_[j]->IsPositive();
                    break;
                }
            }
            if (positive) continue;
            // Looks the region up again because a paint may have registered a new component for
            // the same id and value. A region no longer registered gets no LEAVE.
            std::shared_ptr<TouchComponent> registered = GetComponent(point.id, point.value);
            if (!registered) continue;
            // LOST goes only to a region the touch started on, which must be read before the start
            // list is pruned below.
            const bool started = CheckTouchKey(startTouchList_, point.key);
            TouchEvent* leave = CreateTouchEvent(Event::TYPE_LEAVE, registered);
            taskBuffer_.insert(taskBuffer_.begin() + static_cast<std::ptrdiff_t>(at), leave);
            if (started) {
                TouchEvent* lost = CreateTouchEvent(Event::TYPE_LOST, registered);
                taskBuffer_.insert(taskBuffer_.begin() + static_cast<std::ptrdiff_t>(at + 1), lost);
            }
        }
        // The regions under the pointer now: those with a positive event in this pass.
        lastTouchList_.clear();
        for (const std::shared_ptr<TouchComponent>& c : components_) {
            bool positive = std::any_of(taskBuffer_.begin(), taskBuffer_.end(), [&c](const TouchEvent* e) {
                return e->component == c && e->IsPositive();
            });
            if (positive)
                lastTouchList_.push_back(
                    CreateTouchPoint(c->GetKey(), static_cast<float>(p.x), static_cast<float>(p.y), c));
        }
        // A region the pointer has left loses its start point, so on coming back it gets ENTER and
        // then MOVE instead of a drag. Going backwards keeps the remaining indexes valid while
        // erasing.
        for (size_t i = startTouchList_.size(); i-- > 0;) {
            if (!CheckTouchKey(lastTouchList_, startTouchList_[i]->key))
                startTouchList_.erase(startTouchList_.begin() + static_cast<std::ptrdiff_t>(i));
        }
        pinchStart_ = false;
        touchEvents_.insert(touchEvents_.end(), taskBuffer_.begin(), taskBuffer_.end());
        const int32_t action = last_.action;
        touch_ = action == MotionEvent::ACTION_DOWN || action == MotionEvent::ACTION_MOVE;
        // After a release or any other action both lists are emptied, so no ON events follow.
        if (!touch_) {
            startTouchList_.clear();
            lastTouchList_.clear();
        }
    }

    // On: every region still under the pointer, after the first positive event of the pass.
    for (TouchPoint* point : lastTouchList_) {
        // Runs without new motion too, so a finger held still keeps producing ON. When the pass
        // has a positive event, each ON goes directly behind the first one, which puts the points
        // in reverse list order.
        size_t at = touchEvents_.size();
        for (size_t i = cancelCount; i < touchEvents_.size(); ++i) {
            if (touchEvents_[i]->IsPositive()) {
                at = i + 1;
                break;
            }
        }
        touchEvents_.insert(touchEvents_.begin() + static_cast<std::ptrdiff_t>(at),
                            CreateTouchEvent(Event::TYPE_ON, point->component));
    }

    // A pass without motion takes position and speed from the last record of an earlier pass.
    const MotionEventRecord& rec = last_.IsEmpty() ? last2_ : last_;
    if (!rec.IsEmpty()) {
        const LocalPoint q = Local(rec);
        float speedX = 0, speedY = 0;
        // Speed stays 0 without elapsed time, which avoids a division by zero. It is not scaled to
        // game units: a deltaX of 12 over a deltaTime of 4 gives 3.
        if (rec.deltaTime > 0) {
            speedX = rec.deltaX / rec.deltaTime;
            speedY = rec.deltaY / rec.deltaTime;
        }
        for (TouchEvent* e : touchEvents_) {
            if (e->type == Event::TYPE_CANCEL) continue;
            e->x = q.x;
            e->y = q.y;
            e->speedX = speedX;
            e->speedY = speedY;
        }
    }

    // Delivery; a receiver can look up the events still to come.
    while (!touchEvents_.empty()) {
        // Removed before delivery, so that GetTouchEventId and GetTouchEventKey see only what is
        // still to come.
        TouchEvent* e = touchEvents_.front();
        touchEvents_.erase(touchEvents_.begin());
        OnTouchEvent(e);
    }

    // Must be copied before the clearing below, because last2_ serves the next passes without
    // motion.
    if (!last_.IsEmpty()) last2_.Copy(this, last_);
    start_.Clear();
    last_.Clear();
    // Opened before the replay; while it is set, records go to the delay list instead of being
    // recorded. The replayed ones become the input of the next pass, as start_ and last_ are
    // already empty.
    lock_ = false;
    for (int32_t i = 0; i < delayNum_; ++i)
        OnReceiveTouchEvent(delay_[static_cast<size_t>(i)]);
    delayNum_ = 0;

    // The id is let go in two steps: the pass that finds nothing held only sets the flag, and the
    // next one resets the id to -1. The id therefore stays readable for one more pass after the
    // release.
    if (delayEraseTouchDownComponentId_) {
        touchDownComponentId_ = -1;
        delayEraseTouchDownComponentId_ = false;
    } else if (touchDownComponentId_ != -1 && !FingerOrButtonDown()) {
        delayEraseTouchDownComponentId_ = true;
    }
}

}  // namespace tfw::surface
