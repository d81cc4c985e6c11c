#pragma once
// The engine's 4 x 4 matrix, column-major like its GL-style immediate drawing.

#include <array>

namespace tfw {

struct Matrix4x4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Matrix4x4 Identity() { return Matrix4x4{}; }
    friend bool operator==(const Matrix4x4&, const Matrix4x4&) = default;
};

}  // namespace tfw
