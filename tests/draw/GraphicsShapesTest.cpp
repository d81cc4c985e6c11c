// Batched geometry of the shapes: an image instance keeps its batches, so the vertices each
// shape adds can be read back (batch coordinates: y is 560 - y on this screen).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "DrawFixture.h"
#include "core/Exception.h"
#include "draw/Material.h"

using tfw::graphics::MeshBuilder;
using tfw::ui::Graphics;
using tfw::ui::Matrix;

namespace {

class GraphicsShapesTest : public drawtest::DrawTest {
public:
    struct Point {
        float x, y;
    };

protected:
    GraphicsShapesTest() { g_.ResetRender(); }

    /// The one builder the shapes went into.
    MeshBuilder& Builder() {
        const auto& sorted = g_.GetMeshManager()->SortedMeshes();
        EXPECT_EQ(sorted.size(), 1u);
        return *sorted.at(0).second;
    }
    /// The one group of layer 0 that the shapes went into.
    MeshBuilder::Group& Group() { return Builder().layers.at(0)->groups.at(0); }
    std::vector<Point> Vertices() {
        MeshBuilder::Group& b = Group();
        std::vector<Point> out;
        for (int32_t i = 0; i < b.vertexCount; ++i)
            out.push_back({b.verticies[i].x, 560 - b.verticies[i].y});
        return out;
    }
    std::vector<int32_t> Indices() {
        MeshBuilder::Group& b = Group();
        return {b.indicies.begin(), b.indicies.begin() + b.indexCount};
    }

    Graphics g_{static_cast<tfw::Image*>(nullptr), nullptr};
};

void ExpectPoints(const std::vector<GraphicsShapesTest::Point>& got,
                  const std::vector<GraphicsShapesTest::Point>& expected, const char* what) {
    ASSERT_EQ(got.size(), expected.size()) << what;
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].x, expected[i].x, 1e-3) << what << " vertex " << i;
        EXPECT_NEAR(got[i].y, expected[i].y, 1e-3) << what << " vertex " << i;
    }
}

}  // namespace

TEST_F(GraphicsShapesTest, RectanglesAndOutlines) {
    g_.FillRect(1, 2, 3, 4);
    g_.DrawRect(10, 10, 4, 2);
    ExpectPoints(Vertices(),
                 {{1, 2},
                  {4, 2},
                  {4, 6},
                  {1, 6},  // fill
                  {10, 10},
                  {15, 10},
                  {15, 13},
                  {10, 13},  // outer: 10..14 by 10..12 inclusive
                  {11, 11},
                  {14, 11},
                  {14, 12},
                  {11, 12}},  // inner: 11..13 by 11 left open
                 "rects");
    EXPECT_EQ(Indices(), (std::vector<int32_t>{0, 1, 2,  0, 2,  3,  // then the outline from head 4
                                               4, 5, 9,  4, 9,  8,  5, 6, 10, 5, 10, 9,
                                               6, 7, 11, 6, 11, 10, 7, 4, 8,  7, 8,  11}));
    // Each primitive lies one depth step nearer than the one before.
    MeshBuilder::Group& b = Group();
    EXPECT_NEAR(b.verticies[4].z - b.verticies[0].z, -Builder().DEPTH_STEP, 0.125);  // float steps at 1.5e6
    EXPECT_EQ(Builder().DEPTH_STEP, 102.4f);
}

TEST_F(GraphicsShapesTest, LinesOfWidthOneAlongAnAxisAreRectangles) {
    g_.DrawLine(5, 10, 5, 20, 1);
    g_.FillRect(5, 10, 1, 11);
    const auto v = Vertices();
    ExpectPoints({v.begin(), v.begin() + 4}, {v.begin() + 4, v.end()}, "line as FillRect");
}

TEST_F(GraphicsShapesTest, WideLinesSplitTheirWidthAroundTheNormal) {
    // Normal (0, -1): one pixel on the near side (below), two on the far side (above).
    g_.DrawLine(0, 0, 10, 0, 3);
    ExpectPoints(Vertices(), {{0, 1}, {10, 1}, {10, -2}, {0, -2}}, "width 3");
}

TEST_F(GraphicsShapesTest, ArcSegments) {
    struct Case {
        bool fill;
        float width, start, arc;
        size_t vertices;
        Point first, second, last;  // first vertices and the final one
    };
    const float c15 = std::cos(15 * 3.14159265f / 180);
    const float s15 = std::sin(15 * 3.14159265f / 180);
    const Case cases[] = {
        // 48 segments of 7.5 degrees; the first boundary after 0 is 15.
        {false, 50, 0, 90, 2 + 2 * 11, {49, 25}, {50, 25}, {25, 0}},
        // Sector boundaries 16, 24, ..., 360 after the centre and the start.
        {true, 50, 0, 360, 2 + 44, {25, 25}, {50, 25}, {50, 25}},
        // A negative sweep draws from -90 forwards to 0.
        {true, 50, 0, -90, 2 + 10, {25, 25}, {25, 50}, {50, 25}},
    };
    for (const Case& c : cases) {
        g_.GetMeshManager()->Clear();
        if (c.fill) {
            g_.FillArc(0, 0, c.width, c.width, c.start, c.arc);
        } else {
            g_.DrawArc(0, 0, c.width, c.width, c.start, c.arc, 1);
        }
        const auto v = Vertices();
        ASSERT_EQ(v.size(), c.vertices) << c.fill << " " << c.arc;
        ExpectPoints({v[0], v[1], v.back()}, {c.first, c.second, c.last}, c.fill ? "sector" : "arc");
        if (!c.fill) ExpectPoints({v[3]}, {{25 + 25 * c15, 25 - 25 * s15}}, "outer point at 15 degrees");
    }
    // A box of negative size has no segments instead of looping without end.
    g_.GetMeshManager()->Clear();
    g_.DrawArc(0, 0, -200, -10, 0, 360, 1);
    g_.FillArc(0, 0, 10, 10, 45, 0);
    EXPECT_TRUE(g_.GetMeshManager()->SortedMeshes().empty() || Group().vertexCount == 0);
}

TEST_F(GraphicsShapesTest, PolygonsLeaveTheCallersVerticesAlone) {
    std::vector<float> vertices = {10, 10, 0, 30, 10, 0, 10, 40, 0};
    const std::vector<float> original = vertices;
    const int32_t indices[] = {0, 1, 2};
    const int32_t colours[] = {Graphics::RED, Graphics::LIME, Graphics::BLUE};
    g_.DrawPolygons(nullptr, vertices, {}, colours, indices, nullptr);
    const auto plain = Vertices();
    // Under a local transform the vertices are taken relative to the pivot; a caller that
    // draws the same array every frame must see the same picture every frame.
    g_.PushMatrix(nullptr);
    for (int frame = 0; frame < 3; ++frame) {
        g_.GetMeshManager()->Clear();
        g_.DrawPolygons(nullptr, vertices, {}, colours, indices, nullptr);
        EXPECT_EQ(vertices, original) << frame;
        ExpectPoints(Vertices(), plain, "same picture each frame");
    }
    g_.PopMatrix();
    EXPECT_EQ(Group().colors[1], (tfw::Color{0, 1, 0, 1}));
    // A bad index fails before anything is added, and the transforms are restored.
    g_.GetMeshManager()->Clear();
    g_.PushMatrix(&Matrix::ScaleTemporary(2, 2, 0, 0));
    const int32_t bad[] = {0, 1, 3};
    EXPECT_THROW(g_.DrawPolygons(nullptr, vertices, {}, colours, bad, nullptr),
                 tfw::IndexOutOfRangeException);
    EXPECT_THROW(g_.DrawPolygons(nullptr, vertices, {}, {colours, 2}, indices, nullptr),
                 tfw::IndexOutOfRangeException);
    EXPECT_TRUE(g_.GetMeshManager()->SortedMeshes().empty());
    EXPECT_EQ(g_.GetTransPoint(1, 1).x, 2);
}
