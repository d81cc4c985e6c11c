/*
 * Builds translation, scale and projection matrices by filling in the elements that differ from
 * the identity, and multiplies them.
 */
#include "host/Matrix4.h"

namespace host {

Matrix4 Matrix4::Translate(float x, float y, float z) {
    Matrix4 r;
    r.m[12] = x, r.m[13] = y, r.m[14] = z;
    return r;
}

Matrix4 Matrix4::Scale(float x, float y, float z) {
    Matrix4 r;
    r.m[0] = x, r.m[5] = y, r.m[10] = z;
    return r;
}

Matrix4 Matrix4::Ortho(float left, float right, float bottom, float top, float near, float far) {
    // Opposite edges must differ, since their distance is a divisor. Top may be less than bottom,
    // which flips y: left 0, right 800, bottom 600, top 0 give m[0] = 0.0025 and m[12] = -1, so x
    // = 800 lands on 1, while m[13] = 1 puts y = 0 at the upper edge.
    const double w = static_cast<double>(right) - left, h = static_cast<double>(top) - bottom;
    const double d = static_cast<double>(far) - near;
    Matrix4 r;
    r.m[0] = static_cast<float>(2.0 / w);
    r.m[5] = static_cast<float>(2.0 / h);
    r.m[10] = static_cast<float>(-2.0 / d);
    r.m[12] = static_cast<float>(-(static_cast<double>(right) + left) / w);
    r.m[13] = static_cast<float>(-(static_cast<double>(top) + bottom) / h);
    r.m[14] = static_cast<float>(-(static_cast<double>(far) + near) / d);
    return r;
}

Matrix4 operator*(const Matrix4& a, const Matrix4& b) {
    Matrix4 r;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            double sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += static_cast<double>(a.At(row, k)) * b.At(k, col);
            r.At(row, col) = static_cast<float>(sum);
        }
    }
    return r;
}

}  // namespace host
