#pragma once
// A float rectangle held as left, top, right and bottom edges (see Rectangle).

#include "core/Object.h"

namespace tfw::graphics {

/// x, y, width, height: the engine's form of a float rectangle.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};

class RectangleF : public Object {
public:
    RectangleF() = default;
    RectangleF(float l, float t, float r, float b) : bottom(b), left(l), right(r), top(t) {}
    RectangleF(const RectangleF& other)
        : Object(), bottom(other.bottom), left(other.left), right(other.right), top(other.top) {}
    RectangleF& operator=(const RectangleF& other) {
        Set(other);
        return *this;
    }

    void Set(float l, float t, float r, float b) {
        left = l;
        top = t;
        right = r;
        bottom = b;
    }
    void Set(const RectangleF& rc) { Set(rc.left, rc.top, rc.right, rc.bottom); }
    float Width() const { return right - left; }
    float Height() const { return bottom - top; }
    /// (left, top, right - left, bottom - top).
    Rect ToRect() const { return Rect{left, top, right - left, bottom - top}; }

    /// True for another RectangleF with exactly equal edges.
    bool Equals(const Object* other) const override;

    float bottom = 0;
    float left = 0;
    float right = 0;
    float top = 0;
};

}  // namespace tfw::graphics
