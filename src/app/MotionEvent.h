#pragma once
// A raw pointer event as the canvas hands it to every touch surface: an action, and per pointer
// its id, its position in screen pixels (y downward) and optionally its movement and delta time.

#include <cstdint>
#include <optional>
#include <vector>

namespace tfw::surface {

class MotionEvent {
public:
    static constexpr int32_t ACTION_DOWN = 0;
    static constexpr int32_t ACTION_UP = 1;
    static constexpr int32_t ACTION_MOVE = 2;
    static constexpr int32_t ACTION_CANCEL = 3;
    static constexpr int32_t ACTION_OUTSIDE = 4;
    static constexpr int32_t ACTION_POINTER_DOWN = 5;
    static constexpr int32_t ACTION_POINTER_UP = 6;
    static constexpr int32_t ACTION_POINTER_1_DOWN = 5;
    static constexpr int32_t ACTION_POINTER_2_DOWN = 261;
    static constexpr int32_t ACTION_POINTER_3_DOWN = 517;
    static constexpr int32_t ACTION_POINTER_1_UP = 6;
    static constexpr int32_t ACTION_POINTER_2_UP = 262;
    static constexpr int32_t ACTION_POINTER_3_UP = 518;

    /// An ACTION_ constant, possibly with pointer bits above bit 7.
    int32_t action = ACTION_DOWN;
    /// One id per pointer, in pointer order.
    std::vector<int32_t> pointerIds;
    /// x, y per pointer (entries 2i, 2i + 1), screen pixels, y downward.
    std::vector<float> pointerPos;
    /// dx, dy, delta time per pointer (entries 3i .. 3i + 2); none for the mouse.
    std::optional<std::vector<float>> pointerDelta;
    bool isMousePointer = false;

    MotionEvent() = default;
    MotionEvent(int32_t action, std::vector<int32_t> pointerIds, std::vector<float> pointerPos,
                std::optional<std::vector<float>> pointerDelta, bool isMousePointer);

    int32_t GetAction() const { return action; }
    int32_t GetPointerCount() const { return static_cast<int32_t>(pointerIds.size()); }
    /// Pointer i's values; an index without a value raises IndexOutOfRangeException.
    int32_t GetPointerId(int32_t i) const;
    float GetX() const { return GetX(0); }
    float GetY() const { return GetY(0); }
    float GetX(int32_t i) const;
    float GetY(int32_t i) const;
    /// Pointer i's movement and delta time; 0 when the event has no deltas.
    float GetDeltaX() const { return GetDeltaX(0); }
    float GetDeltaY() const { return GetDeltaY(0); }
    float GetDeltaTime() const { return GetDeltaTime(0); }
    float GetDeltaX(int32_t i) const;
    float GetDeltaY(int32_t i) const;
    float GetDeltaTime(int32_t i) const;
    bool IsMousePointer() const { return isMousePointer; }
};

}  // namespace tfw::surface
