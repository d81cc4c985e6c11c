#include "draw/Matrix.h"

#include <cmath>

#include "core/Exception.h"
#include "draw/FastMath.h"

namespace tfw::ui {

namespace {

constexpr Matrix::Values9 kIdentity = {1, 0, 0, 0, 1, 0, 0, 0, 1};

void RequireNumbers(float x, float y) {
    if (std::isnan(x) || std::isnan(y)) throw ArgumentException(String("value is not a number"));
}

}  // namespace

Matrix::Matrix() : mtx_(kIdentity) {}

Matrix::Matrix(const Matrix& other) : Object(), mtx_(other.mtx_) {}

Matrix& Matrix::operator=(const Matrix& other) {
    mtx_ = other.mtx_;
    return *this;
}

Matrix& Matrix::Reset() {
    mtx_ = kIdentity;
    return *this;
}

Matrix& Matrix::SetValues(std::span<const float> values) {
    if (values.size() > mtx_.size()) throw IndexOutOfRangeException(String("more than 9 values"));
    for (size_t i = 0; i < values.size(); ++i)
        mtx_[i] = values[i];
    return *this;
}

Matrix& Matrix::Set(const Matrix& transform) {
    mtx_ = transform.mtx_;
    return *this;
}

bool Matrix::IsIdentity() const {
    return mtx_ == kIdentity;
}

void Matrix::Multiply(const float* a, const float* b) {
    mul_.fill(0.0f);
    for (int j = 0; j < 3; ++j) {
        for (int k = 0; k < 3; ++k) {
            float sum = mul_[3 * j + k];
            sum += a[3 * j + 0] * b[0 + k];
            sum += a[3 * j + 1] * b[3 + k];
            sum += a[3 * j + 2] * b[6 + k];
            mul_[3 * j + k] = sum;
        }
    }
    mtx_ = mul_;
}

Matrix& Matrix::PostConcat(const float* transform) {
    if (transform == nullptr) throw NullReferenceException(String("transform"));
    const Values9 self = mtx_;  // the argument may be this matrix's own array
    Values9 other;
    std::copy(transform, transform + 9, other.begin());
    Multiply(self.data(), other.data());
    return *this;
}

Matrix& Matrix::PostConcat(const Matrix& transform) {
    return PostConcat(transform.mtx_.data());
}

Matrix& Matrix::PreConcat(const float* transform) {
    if (transform == nullptr) throw NullReferenceException(String("transform"));
    const Values9 self = mtx_;
    Values9 other;
    std::copy(transform, transform + 9, other.begin());
    Multiply(other.data(), self.data());
    return *this;
}

Matrix& Matrix::PreConcat(const Matrix& transform) {
    return PreConcat(transform.mtx_.data());
}

Matrix& Matrix::SetConcat(const float* a, const float* b) {
    if (a == nullptr || b == nullptr) throw NullReferenceException(String("transform"));
    Values9 first;
    std::copy(a, a + 9, first.begin());
    Values9 second;
    std::copy(b, b + 9, second.begin());
    mtx_ = first;
    return PostConcat(second.data());
}

Matrix& Matrix::SetConcat(const Matrix& a, const Matrix& b) {
    return SetConcat(a.mtx_.data(), b.mtx_.data());
}

Matrix& Matrix::PostTranslate(float x, float y) {
    RequireNumbers(x, y);
    auto& m = mtx_;
    m[0] += m[2] * x;
    m[1] += m[2] * y;
    m[3] += m[5] * x;
    m[4] += m[5] * y;
    m[6] += m[8] * x;
    m[7] += m[8] * y;
    return *this;
}

Matrix& Matrix::PreTranslate(float x, float y) {
    RequireNumbers(x, y);
    auto& m = mtx_;
    m[6] += m[0] * x + m[3] * y;
    m[7] += m[1] * x + m[4] * y;
    m[8] += m[2] * x + m[5] * y;
    return *this;
}

Matrix& Matrix::SetTranslate(float x, float y) {
    RequireNumbers(x, y);
    Reset();
    return PostTranslate(x, y);
}

Matrix& Matrix::PostScale(float x, float y, float px, float py) {
    RequireNumbers(x, y);
    const bool pivot = px != 0 || py != 0;
    if (pivot) PostTranslate(-px, -py);
    auto& m = mtx_;
    m[0] *= x;
    m[3] *= x;
    m[6] *= x;
    m[1] *= y;
    m[4] *= y;
    m[7] *= y;
    if (pivot) PostTranslate(px, py);
    return *this;
}

Matrix& Matrix::PreScale(float x, float y, float px, float py) {
    RequireNumbers(x, y);
    const bool pivot = px != 0 || py != 0;
    if (pivot) PreTranslate(px, py);
    auto& m = mtx_;
    m[0] *= x;
    m[1] *= x;
    m[2] *= x;
    m[3] *= y;
    m[4] *= y;
    m[5] *= y;
    if (pivot) PreTranslate(-px, -py);
    return *this;
}

Matrix& Matrix::SetScale(float x, float y, float px, float py) {
    RequireNumbers(x, y);
    Reset();
    return PostScale(x, y, px, py);
}

Matrix& Matrix::PostRotate(float angle, float px, float py) {
    if (std::isnan(angle)) throw ArgumentException(String("angle is not a number"));
    const bool pivot = px != 0 || py != 0;
    if (pivot) PostTranslate(-px, -py);
    const float c = m3d4::util3d::FastMath::Cos(angle);
    const float s = m3d4::util3d::FastMath::Sin(angle);
    rotate_ = {c, s, 0, -s, c, 0, 0, 0, 1};
    PostConcat(rotate_.data());
    if (pivot) PostTranslate(px, py);
    return *this;
}

Matrix& Matrix::SetRotate(float angle, float px, float py) {
    if (std::isnan(angle)) throw ArgumentException(String("angle is not a number"));
    Reset();
    return PostRotate(angle, px, py);
}

Matrix& Matrix::TranslateTemporary(float x, float y) {
    static Matrix temp;
    temp.Reset();
    return temp.PostTranslate(x, y);
}

Matrix& Matrix::ScaleTemporary(float x, float y, float px, float py) {
    static Matrix temp;
    temp.Reset();
    return temp.PostScale(x, y, px, py);
}

Matrix& Matrix::RotateTemporary(float angle, float px, float py) {
    static Matrix temp;
    temp.Reset();
    return temp.PostRotate(angle, px, py);
}

void Matrix::MapPoints(float& x, float& y) const {
    const auto& m = mtx_;
    const float nx = x * m[0] + y * m[3] + m[6];
    const float ny = x * m[1] + y * m[4] + m[7];
    x = nx;
    y = ny;
}

bool Matrix::Equals(const Object* other) const {
    const auto* matrix = dynamic_cast<const Matrix*>(other);
    return matrix != nullptr && matrix->mtx_ == mtx_;
}

}  // namespace tfw::ui
