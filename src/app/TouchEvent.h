#pragma once
// A touch event for one region, made by a surface's dispatch pass. Events are pooled per surface
// and reused by a later pass: a receiver copies what it keeps.

#include <array>
#include <cstdint>
#include <memory>

#include "app/TouchComponent.h"
#include "core/Object.h"

namespace tfw::surface {

class TouchEvent : public Object {
public:
    static constexpr int32_t TYPE_DOWN = 0;
    static constexpr int32_t TYPE_UP = 1;
    static constexpr int32_t TYPE_ENTER = 2;
    static constexpr int32_t TYPE_LEAVE = 3;
    static constexpr int32_t TYPE_MOVE = 4;
    static constexpr int32_t TYPE_CLICK = 5;
    static constexpr int32_t TYPE_LOST = 6;
    static constexpr int32_t TYPE_DRAG = 7;
    static constexpr int32_t TYPE_GRID_DRAG = 8;
    static constexpr int32_t TYPE_CELL_DRAG = 9;
    static constexpr int32_t TYPE_CANCEL = 10;
    static constexpr int32_t TYPE_PINCH_START = 11;
    static constexpr int32_t TYPE_PINCH = 12;
    static constexpr int32_t TYPE_ON = 13;

    using Points = std::array<std::array<int32_t, 2>, 2>;

    int32_t type = 0;
    /// Pointer position in the surface's game units.
    int32_t x = 0, y = 0;
    /// Drag offset, grid steps or cell, by type.
    int32_t dx = 0, dy = 0;
    float speedX = 0, speedY = 0;
    /// Change of the two fingers' distance in game units (PINCH; 0 in PINCH_START).
    int32_t pinch = 0;
    /// The two fingers in screen pixels when the pinch began and now (pinch events only).
    Points pinchPointBegin_{};
    Points pinchPointNow_{};
    std::shared_ptr<TouchComponent> component;

    /// Every number 0, points zeroed, no component.
    void Init();

    /// The pointer is on the component after this event (DOWN, ENTER, MOVE and the drags).
    bool IsPositive() const { return IsPositive(type); }
    static bool IsPositive(int32_t type);

    /// "TouchEvent:" + type name + " (" + id + "," + value + ")".
    String ToString() const override;
    /// "TYPE_DOWN" ... "TYPE_ON"; "NONE[n]" for any other type, the pinch types included.
    static String TypeName(int32_t type);
};

}  // namespace tfw::surface
