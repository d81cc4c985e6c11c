#include "app/TouchEvent.h"

#include <string>

namespace tfw::surface {

void TouchEvent::Init() {
    type = 0;
    x = y = dx = dy = 0;
    speedX = speedY = 0;
    pinch = 0;
    pinchPointBegin_ = {};
    pinchPointNow_ = {};
    component.reset();
}

bool TouchEvent::IsPositive(int32_t type) {
    switch (type) {
        case TYPE_DOWN:
        case TYPE_ENTER:
        case TYPE_MOVE:
        case TYPE_DRAG:
        case TYPE_GRID_DRAG:
        case TYPE_CELL_DRAG:
            return true;
        default:
            return false;
    }
}

String TouchEvent::TypeName(int32_t type) {
    switch (type) {
        case TYPE_DOWN:
            return String("TYPE_DOWN");
        case TYPE_UP:
            return String("TYPE_UP");
        case TYPE_ENTER:
            return String("TYPE_ENTER");
        case TYPE_LEAVE:
            return String("TYPE_LEAVE");
        case TYPE_MOVE:
            return String("TYPE_MOVE");
        case TYPE_CLICK:
            return String("TYPE_CLICK");
        case TYPE_LOST:
            return String("TYPE_LOST");
        case TYPE_DRAG:
            return String("TYPE_DRAG");
        case TYPE_GRID_DRAG:
            return String("TYPE_GRID_DRAG");
        case TYPE_CELL_DRAG:
            return String("TYPE_CELL_DRAG");
        case TYPE_CANCEL:
            return String("TYPE_CANCEL");
        case TYPE_ON:
            return String("TYPE_ON");
        default:
            return String::FromUtf8("NONE[" + std::to_string(type) + "]");
    }
}

String TouchEvent::ToString() const {
    std::string text = "TouchEvent:" + TypeName(type).ToUtf8();
    if (!component) return String::FromUtf8(text + ":component=");
    return String::FromUtf8(text + " (" + std::to_string(component->id) + "," +
                            std::to_string(component->value) + ")");
}

}  // namespace tfw::surface
