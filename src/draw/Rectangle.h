#pragma once
// Integer and float rectangles held as left, top, right and bottom edges. Width and height are
// never normalised, so they can be negative.

#include <cstdint>

#include "core/Object.h"

namespace tfw::graphics {

class Rectangle : public Object {
public:
    Rectangle() = default;
    Rectangle(int32_t l, int32_t t, int32_t r, int32_t b) : bottom(b), left(l), right(r), top(t) {}
    Rectangle(const Rectangle& other)
        : Object(), bottom(other.bottom), left(other.left), right(other.right), top(other.top) {}
    Rectangle& operator=(const Rectangle& other) {
        Set(other);
        return *this;
    }

    void Set(int32_t l, int32_t t, int32_t r, int32_t b) {
        left = l;
        top = t;
        right = r;
        bottom = b;
    }
    void Set(const Rectangle& rc) { Set(rc.left, rc.top, rc.right, rc.bottom); }
    /// right - left and bottom - top, wrapping like the platform's integers.
    int32_t Width() const {
        return static_cast<int32_t>(static_cast<uint32_t>(right) - static_cast<uint32_t>(left));
    }
    int32_t Height() const {
        return static_cast<int32_t>(static_cast<uint32_t>(bottom) - static_cast<uint32_t>(top));
    }

    /// True for another Rectangle (not a RectangleF) with the same four edges.
    bool Equals(const Object* other) const override;
    bool SameEdges(const Rectangle& other) const {
        return left == other.left && top == other.top && right == other.right && bottom == other.bottom;
    }

    // Declared in this order on purpose: byte forms and debuggers list them so.
    int32_t bottom = 0;
    int32_t left = 0;
    int32_t right = 0;
    int32_t top = 0;
};

}  // namespace tfw::graphics
