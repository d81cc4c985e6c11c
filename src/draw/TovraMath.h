#pragma once
// Small integer and float helpers: rectangle overlap, integer power, triangle area.

#include <cstdint>

namespace tfw::math {

class TovraMath {
public:
    TovraMath() = delete;

    /// True when the rectangles overlap or only touch at an edge or corner.
    static bool CheckHitRect(float x1, float y1, float w1, float h1, float x2, float y2, float w2, float h2);
    /// 1 for y <= 0; else x to the power y in 32-bit arithmetic that wraps.
    static int32_t Pow(int32_t x, int32_t y);
    /// Area of the triangle P, Q, R.
    static float GetTriangleArea(float xP, float yP, float xQ, float yQ, float xR, float yR);
};

}  // namespace tfw::math
