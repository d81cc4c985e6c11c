#pragma once
// A surface's reusable copy of a motion event: pointer 0's position (a finger's y moved by the
// surface's finger offset) and movement, and every pointer as the event gave it. An action of
// -1 marks the record empty. Arrays are reused while the number of pointers stays the same.

#include <cstdint>
#include <optional>
#include <vector>

#include "app/MotionEvent.h"

namespace tfw::surface {

class SurfaceBase;

class MotionEventRecord {
public:
    /// A view over a motion event that answers 0 for any value the event lacks.
    class MultiTouch {
    public:
        const MotionEvent* event_ = nullptr;

        void Set(const MotionEvent* evt) { event_ = evt; }
        int32_t GetPointerCount() const;
        int32_t GetPointerId(int32_t i) const;
        float GetX(int32_t i) const;
        float GetY(int32_t i) const;
        float GetDeltaX(int32_t i) const;
        float GetDeltaY(int32_t i) const;
        float GetDeltaTime(int32_t i) const;
    };

    /// The view shared by all records, made on first use.
    static MultiTouch& multiTouch_();

    int32_t action = -1;
    /// Pointer 0 in screen pixels; a finger's y includes the finger offset.
    float x = 0, y = 0;
    float deltaX = 0, deltaY = 0, deltaTime = 0;
    int32_t pointerCount = 0;
    /// All pointers, laid out as in MotionEvent, without finger offset; none until filled.
    std::optional<std::vector<int32_t>> pointerIds;
    std::optional<std::vector<float>> pointerPos;
    std::optional<std::vector<float>> pointerDelta;
    bool isMousePointer = false;

    /// An empty record.
    MotionEventRecord() = default;
    MotionEventRecord(const MotionEventRecord&) = default;
    MotionEventRecord& operator=(const MotionEventRecord&) = default;

    void Clear() { action = -1; }
    bool IsEmpty() const { return action == -1; }

    /// Fills the record from an event; `surface` gives the finger offset (none when null).
    void Copy(const SurfaceBase* surface, const MotionEvent& evt);
    /// Copies another record; an array that `src` lacks keeps this record's array.
    void Copy(const SurfaceBase* surface, const MotionEventRecord& src);

    int32_t GetAction() const { return action; }
    int32_t GetPointerCount() const { return pointerCount; }
    bool IsMousePointer() const { return isMousePointer; }
    /// Pointer i's values, without finger offset; a missing one raises IndexOutOfRangeException.
    int32_t GetPointerId(int32_t i) const;
    float GetX(int32_t i) const;
    float GetY(int32_t i) const;
};

}  // namespace tfw::surface
