#pragma once
// The engine's small float vectors: vertex positions and texture coordinates.

namespace tfw {

struct Vector3 {
    float x = 0, y = 0, z = 0;
    friend bool operator==(const Vector3&, const Vector3&) = default;
};

struct Vector2 {
    float x = 0, y = 0;
    friend bool operator==(const Vector2&, const Vector2&) = default;
};

}  // namespace tfw
