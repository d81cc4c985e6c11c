/*
 * Checks Matrix by mapping points, comparing elements and passing bad arguments. The Set, Pre and
 * Post steps return the matrix so that they chain; a Post step acts on a point after what is
 * already there, a Pre step before it. The Temporary functions hand out shared matrices that a
 * later call overwrites, so their results are compared at once.
 */
#include "draw/Matrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/Exception.h"

using tfw::ui::Matrix;

namespace {

struct Mapped {
    float x, y;
};

// MapPoints overwrites its arguments; taking x and y by value leaves the caller's point alone and
// lets the result be returned.
Mapped Map(const Matrix& m, float x, float y) {
    m.MapPoints(x, y);
    return {x, y};
}

}  // namespace

TEST(MatrixTest, MapsPointsThroughChainedSteps) {
    struct Case {
        const char* name;
        Matrix matrix;
        float x, y, ex, ey;
    };
    // With a translation of (5, 7), a post scale by 2 maps (1, 1) to ((1 + 5) * 2, (1 + 7) * 2) =
    // (12, 16), a pre scale to (2 + 5, 2 + 7) = (7, 9). A pivot is taken off before scaling and
    // put back after: x = 3 about 2 by 3 is (3 - 2) * 3 + 2 = 5, and the translation of 1 makes it
    // 6.
    Case cases[] = {
        {"post scale acts after the translation", Matrix().SetTranslate(5, 7).PostScale(2, 2, 0, 0), 1, 1, 12,
         16},
        {"pre scale acts before it", Matrix().SetTranslate(5, 7).PreScale(2, 2, 0, 0), 1, 1, 7, 9},
        {"scale keeps its pivot", Matrix().SetScale(2, 2, 10, 10), 10, 10, 10, 10},
        {"scale about the pivot", Matrix().SetScale(2, 2, 10, 10), 11, 10, 12, 10},
        {"pre scale about a pivot", Matrix().SetTranslate(1, 0).PreScale(3, 1, 2, 0), 3, 0, 6, 0},
        {"pre translate acts first", Matrix().SetScale(2, 3, 0, 0).PreTranslate(1, 1), 0, 0, 2, 3},
        {"rotation about a pivot", Matrix().SetRotate(180, 5, 5), 6, 5, 4, 5},
        {"set concat: a then b",
         Matrix().SetConcat(Matrix().SetTranslate(1, 2), Matrix().SetScale(10, 10, 0, 0)), 0, 0, 10, 20},
        {"pre concat", Matrix().SetTranslate(1, 2).PreConcat(Matrix().SetScale(10, 10, 0, 0)), 1, 1, 11, 12},
    };
    for (const Case& c : cases) {
        Mapped p = Map(c.matrix, c.x, c.y);
        EXPECT_NEAR(p.x, c.ex, 1e-5) << c.name;
        EXPECT_NEAR(p.y, c.ey, 1e-5) << c.name;
    }
}

TEST(MatrixTest, RotationTurnsClockwiseOnAYDownSurface) {
    Matrix m;
    m.PostRotate(90, 0, 0);
    Mapped p = Map(m, 1, 0);
    // The point on the x axis lands on positive y, which points down. x needs a tolerance because
    // the cosine of 90 degrees in radians is not exactly zero.
    EXPECT_NEAR(p.x, 0, 1e-7);
    EXPECT_EQ(p.y, 1);
    EXPECT_FALSE(m.IsIdentity());
}

TEST(MatrixTest, TemporariesAreSharedAndHoldOnlyTheLastCall) {
    Matrix& first = Matrix::RotateTemporary(90, 0, 0);
    Matrix& second = Matrix::RotateTemporary(180, 0, 0);
    EXPECT_EQ(&first, &second);
    EXPECT_TRUE(second.Equals(&Matrix().SetRotate(180, 0, 0)));
    EXPECT_TRUE(Matrix::TranslateTemporary(3, 4).Equals(&Matrix().SetTranslate(3, 4)));
    // The result is dropped on purpose: if the next call added to what is left here, it would give
    // (3, 3) and not (2, 2).
    Matrix::TranslateTemporary(1, 1);
    EXPECT_TRUE(Matrix::TranslateTemporary(2, 2).Equals(&Matrix().SetTranslate(2, 2)));
    EXPECT_TRUE(Matrix::ScaleTemporary(2, 3, 1, 1).Equals(&Matrix().SetScale(2, 3, 1, 1)));
}

TEST(MatrixTest, EqualityIsByElements) {
    Matrix a;
    Matrix b;
    EXPECT_TRUE(a.IsIdentity());
    EXPECT_TRUE(a.Equals(&b));
    b.PostTranslate(0, 1);
    EXPECT_FALSE(a.Equals(&b));
    EXPECT_FALSE(a.Equals(nullptr));
    tfw::Object other;
    EXPECT_FALSE(a.Equals(&other));
    // Identity hash: equal matrices need not hash alike, the same one always does.
    EXPECT_EQ(a.GetHashCode(), a.GetHashCode());
}

TEST(MatrixTest, ConcatenationSumsRowTimesColumn) {
    const float a[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    const float b[9] = {9, 8, 7, 6, 5, 4, 3, 2, 1};
    Matrix m;
    m.SetValues(a).PostConcat(b);
    // PostConcat gives a times b: the first element is 1 * 9 + 2 * 6 + 3 * 3 = 30. PreConcat swaps
    // the factors, so there it is 9 * 1 + 8 * 4 + 7 * 7 = 90.
    const float expected[9] = {30, 24, 18, 84, 69, 54, 138, 114, 90};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(m[i], expected[i]) << i;
    m.SetValues(a).PreConcat(b);
    const float reversed[9] = {90, 114, 138, 54, 69, 84, 18, 24, 30};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(m[i], reversed[i]) << i;
    // Concatenating a matrix with itself reads the old values throughout.
    m.SetValues(a).PostConcat(m);
    // 1 * 1 + 2 * 4 + 3 * 7 = 30, and the last element is 7 * 3 + 8 * 6 + 9 * 9 = 150. That one is
    // the most telling, as writing in place would already have changed the 7, 8 or 3 it needs.
    EXPECT_EQ(m[0], 30);
    EXPECT_EQ(m[8], 150);
}

TEST(MatrixTest, BadArgumentsFailBeforeAnythingChanges) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Matrix m;
    m.SetTranslate(1, 2);
    const Matrix before = m;
    EXPECT_THROW(m.PostTranslate(nan, 0), tfw::ArgumentException);
    EXPECT_THROW(m.PreTranslate(0, nan), tfw::ArgumentException);
    EXPECT_THROW(m.PostScale(nan, 1, 0, 0), tfw::ArgumentException);
    EXPECT_THROW(m.PreScale(1, nan, 0, 0), tfw::ArgumentException);
    EXPECT_THROW(m.PostRotate(nan, 0, 0), tfw::ArgumentException);
    EXPECT_THROW(m.PostScale(2, 2, nan, 0), tfw::ArgumentException);  // through the pivot's translation
    EXPECT_THROW(m.PostConcat(static_cast<const float*>(nullptr)), tfw::NullReferenceException);
    EXPECT_THROW(m.PreConcat(static_cast<const float*>(nullptr)), tfw::NullReferenceException);
    // One element more than a matrix holds. The call has to throw before it copies the zeros, or
    // the comparison with the earlier copy would fail.
    const float ten[10] = {};
    EXPECT_THROW(m.SetValues(ten), tfw::IndexOutOfRangeException);
    EXPECT_TRUE(m.Equals(&before));
}
