/*
 * Reads pointer values out of flat arrays, turning a pointer index into an entry index with a
 * stride of 2 for positions and 3 for deltas; pointer 1 has its y at entry 3 and its delta time at
 * entry 5.
 */
#include "app/MotionEvent.h"

#include <string>
#include <utility>

#include "core/Exception.h"

namespace tfw::surface {

namespace {

// The index is 64 bits wide so that tripling a large pointer index cannot overflow before the
// range check.
template <class T>
T At(const std::vector<T>& values, int64_t index) {
    if (index < 0 || index >= static_cast<int64_t>(values.size()))
        throw IndexOutOfRangeException(String::FromUtf8("motion event value " + std::to_string(index)));
    return values[static_cast<size_t>(index)];
}

}  // namespace

MotionEvent::MotionEvent(int32_t a, std::vector<int32_t> ids, std::vector<float> pos,
                         std::optional<std::vector<float>> delta, bool mouse)
    : action(a),
      pointerIds(std::move(ids)),
      pointerPos(std::move(pos)),
      pointerDelta(std::move(delta)),
      isMousePointer(mouse) {}

int32_t MotionEvent::GetPointerId(int32_t i) const {
    return At(pointerIds, i);
}

float MotionEvent::GetX(int32_t i) const {
    return At(pointerPos, int64_t{2} * i);
}

float MotionEvent::GetY(int32_t i) const {
    return At(pointerPos, int64_t{2} * i + 1);
}

// Only a missing delta array reads as 0; an array too short for the pointer throws.
float MotionEvent::GetDeltaX(int32_t i) const {
    return pointerDelta ? At(*pointerDelta, int64_t{3} * i) : 0.0f;
}

float MotionEvent::GetDeltaY(int32_t i) const {
    return pointerDelta ? At(*pointerDelta, int64_t{3} * i + 1) : 0.0f;
}

float MotionEvent::GetDeltaTime(int32_t i) const {
    return pointerDelta ? At(*pointerDelta, int64_t{3} * i + 2) : 0.0f;
}

}  // namespace tfw::surface
