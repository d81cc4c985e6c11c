/*
 * Turns a passing event into a record that owns its values. `Copy` from an event points the shared
 * `MultiTouch` view at it, reads everything through the view's forgiving getters and then detaches
 * the view. The record's own getters are strict instead and throw for a value that is not there.
 */
#include "app/MotionEventRecord.h"

#include <string>

#include "app/SurfaceBase.h"
#include "core/Exception.h"

namespace tfw::surface {

namespace {

// Gives 0 for a negative or too large index, so an event with fewer positions than ids can still
// be copied.
template <class T>
T ValueOr0(const std::vector<T>& values, int64_t index) {
    if (index < 0 || index >= static_cast<int64_t>(values.size())) return T{};
    return values[static_cast<size_t>(index)];
}

// An array that was never filled counts as out of range, just like a bad index.
template <class T>
T Checked(const std::optional<std::vector<T>>& values, int64_t index) {
    if (!values || index < 0 || index >= static_cast<int64_t>(values->size()))
        throw IndexOutOfRangeException(String::FromUtf8("motion record value " + std::to_string(index)));
    return (*values)[static_cast<size_t>(index)];
}

// Makes `array` hold `size` entries, keeping it when it already does.
template <class T>
std::vector<T>& Sized(std::optional<std::vector<T>>& array, size_t size) {
    // Entries of a kept array still hold old values, so callers must overwrite all of them.
    if (!array || array->size() != size) array = std::vector<T>(size);
    return *array;
}

}  // namespace

// Without an event set, this and the getters below answer 0.
int32_t MotionEventRecord::MultiTouch::GetPointerCount() const {
    return event_ ? event_->GetPointerCount() : 0;
}

int32_t MotionEventRecord::MultiTouch::GetPointerId(int32_t i) const {
    return event_ ? ValueOr0(event_->pointerIds, i) : 0;
}

float MotionEventRecord::MultiTouch::GetX(int32_t i) const {
    return event_ ? ValueOr0(event_->pointerPos, int64_t{2} * i) : 0.0f;
}

float MotionEventRecord::MultiTouch::GetY(int32_t i) const {
    return event_ ? ValueOr0(event_->pointerPos, int64_t{2} * i + 1) : 0.0f;
}

float MotionEventRecord::MultiTouch::GetDeltaX(int32_t i) const {
    return event_ && event_->pointerDelta ? ValueOr0(*event_->pointerDelta, int64_t{3} * i) : 0.0f;
}

float MotionEventRecord::MultiTouch::GetDeltaY(int32_t i) const {
    return event_ && event_->pointerDelta ? ValueOr0(*event_->pointerDelta, int64_t{3} * i + 1) : 0.0f;
}

float MotionEventRecord::MultiTouch::GetDeltaTime(int32_t i) const {
    return event_ && event_->pointerDelta ? ValueOr0(*event_->pointerDelta, int64_t{3} * i + 2) : 0.0f;
}

// One view serves all records, so only one copy from an event may run at a time.
MotionEventRecord::MultiTouch& MotionEventRecord::multiTouch_() {
    static MultiTouch view;
    return view;
}

void MotionEventRecord::Copy(const SurfaceBase* surface, const MotionEvent& evt) {
    MultiTouch& view = multiTouch_();
    view.Set(&evt);
    // Pointer 0 through the view: an event without positions reads 0 rather than failing.
    action = evt.action;
    x = view.GetX(0);
    y = view.GetY(0);
    // The touch offset moves only `y`, and not for the mouse. `pointerPos` keeps the raw position:
    // with an offset of 40 and a touch at 300, `y` is 340 while `GetY(0)` gives 300.
    if (!evt.isMousePointer && surface != nullptr) y += static_cast<float>(surface->GetTouchOffset());
    deltaX = view.GetDeltaX(0);
    deltaY = view.GetDeltaY(0);
    deltaTime = view.GetDeltaTime(0);
    // The number of ids decides the size of all three arrays; positions or deltas beyond it are
    // dropped and missing ones become 0.
    pointerCount = view.GetPointerCount();
    auto count = static_cast<size_t>(pointerCount);
    std::vector<int32_t>& ids = Sized(pointerIds, count);
    std::vector<float>& pos = Sized(pointerPos, 2 * count);
    std::vector<float>& delta = Sized(pointerDelta, 3 * count);
    for (int32_t i = 0; i < pointerCount; ++i) {
        auto u = static_cast<size_t>(i);
        ids[u] = view.GetPointerId(i);
        pos[2 * u] = view.GetX(i);
        pos[2 * u + 1] = view.GetY(i);
        delta[3 * u] = view.GetDeltaX(i);
        delta[3 * u + 1] = view.GetDeltaY(i);
        delta[3 * u + 2] = view.GetDeltaTime(i);
    }
    isMousePointer = evt.isMousePointer;
    // The event belongs to the caller; the shared view must not outlive it.
    view.Set(nullptr);
}

// The surface is not needed, since `src.y` already contains any touch offset and adding it again
// would shift the point twice.
void MotionEventRecord::Copy(const SurfaceBase* /*surface*/, const MotionEventRecord& src) {
    if (&src == this) return;
    action = src.action;
    x = src.x;
    y = src.y;
    deltaX = src.deltaX;
    deltaY = src.deltaY;
    deltaTime = src.deltaTime;
    isMousePointer = src.isMousePointer;
    pointerCount = src.pointerCount;
    // Sizing first lets the assignment reuse an array of equal length, which spares an allocation
    // for repeated events with the same number of pointers.
    if (src.pointerIds) Sized(pointerIds, src.pointerIds->size()) = *src.pointerIds;
    if (src.pointerPos) Sized(pointerPos, src.pointerPos->size()) = *src.pointerPos;
    if (src.pointerDelta) Sized(pointerDelta, src.pointerDelta->size()) = *src.pointerDelta;
}

// Checks against the stored array and not against `pointerCount`.
int32_t MotionEventRecord::GetPointerId(int32_t i) const {
    return Checked(pointerIds, i);
}

float MotionEventRecord::GetX(int32_t i) const {
    return Checked(pointerPos, int64_t{2} * i);
}

float MotionEventRecord::GetY(int32_t i) const {
    return Checked(pointerPos, int64_t{2} * i + 1);
}

}  // namespace tfw::surface
