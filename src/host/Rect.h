#pragma once
// Rectangles of the host: x, y of one corner, then width and height. Which corner depends on
// the user: render targets and the GUI count from the top left, GL-style calls from the
// bottom left; each operation says which.

#include <cstdint>

namespace host {

struct RectInt {
    int32_t x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const RectInt&, const RectInt&) = default;
};

struct RectF {
    float x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const RectF&, const RectF&) = default;
};

}  // namespace host
