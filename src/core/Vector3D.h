#pragma once
// A mutable vector of three floats: map, people and camera positions. Its byte form (x, y, z
// as three floats) is written by `StreamUtil`.

namespace tfw::m3d4::util3d {

class Vector3D {
public:
    /// (0, 0, 0).
    Vector3D() = default;
    Vector3D(float x, float y, float z) : x_(x), y_(y), z_(z) {}

    float GetX() const { return x_; }
    float GetY() const { return y_; }
    float GetZ() const { return z_; }
    void SetX(float x) { x_ = x; }
    void SetY(float y) { y_ = y; }
    void SetZ(float z) { z_ = z; }
    void Set(float x, float y, float z) {
        x_ = x;
        y_ = y;
        z_ = z;
    }
    void Set(const Vector3D& v) { Set(v.x_, v.y_, v.z_); }
    /// Adds component by component.
    void Add(float x, float y, float z) {
        x_ += x;
        y_ += y;
        z_ += z;
    }
    void Add(const Vector3D& v) { Add(v.x_, v.y_, v.z_); }

    friend bool operator==(const Vector3D&, const Vector3D&) = default;

private:
    float x_ = 0;
    float y_ = 0;
    float z_ = 0;
};

}  // namespace tfw::m3d4::util3d
