#pragma once
// The 3 x 3 affine transform of the drawing interface. Points are row vectors: (x, y) maps as
// [x y 1] x M, so in a product A x B the transform A acts first. "Post" operations append a step
// (it acts after the existing ones), "Pre" operations prepend one (it acts before them).

#include <array>
#include <cstdint>
#include <span>

#include "core/Object.h"

namespace tfw::ui {

class Matrix : public Object {
public:
    using Values9 = std::array<float, 9>;

    /// Identity.
    Matrix();
    Matrix(const Matrix& other);
    Matrix& operator=(const Matrix& other);

    Matrix& Reset();
    /// Copies `values` from index 0; more than 9 values fail with IndexOutOfRangeException.
    Matrix& SetValues(std::span<const float> values);
    Matrix& Set(const Matrix& transform);
    bool IsIdentity() const;

    /// M = M x T. A null array fails with NullReferenceException and changes nothing.
    Matrix& PostConcat(const float* transform);
    Matrix& PostConcat(const Matrix& transform);
    /// M = T x M.
    Matrix& PreConcat(const float* transform);
    Matrix& PreConcat(const Matrix& transform);
    /// M = a x b.
    Matrix& SetConcat(const float* a, const float* b);
    Matrix& SetConcat(const Matrix& a, const Matrix& b);

    /// Translations, scales and rotations; a NaN amount or angle fails with ArgumentException
    /// before anything changes. Scales and rotations turn about the pivot (px, py).
    Matrix& PostTranslate(float x, float y);
    Matrix& PreTranslate(float x, float y);
    Matrix& SetTranslate(float x, float y);
    Matrix& PostScale(float x, float y, float px, float py);
    Matrix& PreScale(float x, float y, float px, float py);
    Matrix& SetScale(float x, float y, float px, float py);
    /// Degrees; on a y-down surface a positive angle turns clockwise.
    Matrix& PostRotate(float angle, float px, float py);
    Matrix& SetRotate(float angle, float px, float py);

    /// Shared temporaries, reset and set on each call: valid until the next call of the same
    /// operation. Callers hand them straight to `Graphics::PushMatrix` or `SetMatrix`, which copy.
    static Matrix& TranslateTemporary(float x, float y);
    static Matrix& ScaleTemporary(float x, float y, float px, float py);
    static Matrix& RotateTemporary(float angle, float px, float py);

    /// Replaces (x, y) by its image: x' = x m0 + y m3 + m6, y' = x m1 + y m4 + m7.
    void MapPoints(float& x, float& y) const;

    /// Element (r, c) is at index 3r + c.
    const Values9& Values() const { return mtx_; }
    float operator[](int index) const { return mtx_.at(static_cast<size_t>(index)); }

    /// True for a Matrix with the same nine elements.
    bool Equals(const Object* other) const override;

private:
    void Multiply(const float* a, const float* b);

    Values9 mtx_;
    Values9 mul_{};     // concatenation result, kept so that concatenating allocates nothing
    Values9 rotate_{};  // rotation scratch
};

}  // namespace tfw::ui
