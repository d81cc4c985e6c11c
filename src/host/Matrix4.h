#pragma once
// A 4 by 4 float matrix for the GL-style drawing calls: column-major, applied to column
// vectors (v' = M v), so M1 * M2 applies M2 first.

#include <array>
#include <cstddef>

namespace host {

struct Matrix4 {
    /// Element (row, column) is m[column * 4 + row]; the translation is m[12], m[13], m[14].
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Matrix4 Identity() { return {}; }
    static Matrix4 Translate(float x, float y, float z);
    static Matrix4 Scale(float x, float y, float z);
    /// The GL orthographic projection: x left..right and y bottom..top to -1..1, and eye z
    /// -near..-far to -1..1 (the eye looks along -z, so a more negative z is farther).
    static Matrix4 Ortho(float left, float right, float bottom, float top, float near, float far);

    float At(int row, int column) const { return m[static_cast<std::size_t>(column * 4 + row)]; }
    float& At(int row, int column) { return m[static_cast<std::size_t>(column * 4 + row)]; }

    /// Products are summed in double, then rounded once per element.
    friend Matrix4 operator*(const Matrix4& a, const Matrix4& b);
    friend bool operator==(const Matrix4&, const Matrix4&) = default;
};

}  // namespace host
