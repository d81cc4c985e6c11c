/*
 * Checks that both rectangle types take their size as right minus left and bottom minus top
 * without sorting the edges, and that equality compares the class as well as the exact edges.
 */
#include "draw/Rectangle.h"

#include <gtest/gtest.h>

#include "draw/RectangleF.h"

using tfw::graphics::Rectangle;
using tfw::graphics::RectangleF;

TEST(RectangleTest, EdgesAreKeptAsGiven) {
    Rectangle r;
    EXPECT_EQ(r.Width(), 0);
    r.Set(10, 20, 5, 8);
    EXPECT_EQ(r.Width(), -5);
    EXPECT_EQ(r.Height(), -12);
    Rectangle copy;
    copy.Set(r);
    EXPECT_TRUE(copy.Equals(&r));
    // Width of the widest span wraps instead of overflowing.
    r.Set(INT32_MIN, 0, INT32_MAX, 0);
    // 2147483647 - (-2147483648) is 2^32 - 1, which reads as -1 in 32 signed bits.
    EXPECT_EQ(r.Width(), -1);

    RectangleF f(1.5f, 2, 4, 8);
    EXPECT_EQ(f.Width(), 2.5f);
    EXPECT_EQ(f.Height(), 6);
    EXPECT_EQ(f.ToRect(), (tfw::graphics::Rect{1.5f, 2, 2.5f, 6}));
}

TEST(RectangleTest, EqualityNeedsTheSameClassAndEdges) {
    Rectangle a(1, 2, 3, 4);
    Rectangle b(1, 2, 3, 4);
    RectangleF f(1, 2, 3, 4);
    RectangleF g(1, 2, 3, 4);
    EXPECT_TRUE(a.Equals(&b));
    EXPECT_FALSE(a.Equals(&f));
    EXPECT_FALSE(f.Equals(&a));
    EXPECT_TRUE(f.Equals(&g));
    EXPECT_FALSE(a.Equals(nullptr));
    b.bottom = 5;
    EXPECT_FALSE(a.Equals(&b));
    // Edges compare without a tolerance.
    g.left = 1.0001f;
    EXPECT_FALSE(f.Equals(&g));
}
