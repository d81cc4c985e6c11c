/*
 * Stateless helpers that compute their results from their arguments alone.
 */
#include "draw/TovraMath.h"

#include <cmath>

namespace tfw::math {

bool TovraMath::CheckHitRect(float x1, float y1, float w1, float h1, float x2, float y2, float w2, float h2) {
    return x2 <= x1 + w1 && x1 <= x2 + w2 && y1 <= y2 + h2 && y2 <= y1 + h1;
}

int32_t TovraMath::Pow(int32_t x, int32_t y) {
    if (y <= 0) return 1;
    // Unsigned arithmetic keeps overflow defined: Pow(2, 32) wraps to 0.
    uint32_t result = static_cast<uint32_t>(x);
    for (int32_t i = 1; i < y; ++i)
        result *= static_cast<uint32_t>(x);
    return static_cast<int32_t>(result);
}

float TovraMath::GetTriangleArea(float xP, float yP, float xQ, float yQ, float xR, float yR) {
    // Half the absolute cross product, so the order of the corners does not matter.
    return std::fabs((xQ - xP) * (yR - yP) - (yQ - yP) * (xR - xP)) * 0.5f;
}

}  // namespace tfw::math
