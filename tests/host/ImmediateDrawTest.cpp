// The engine's two immediate drawing faces over one framebuffer: GL-style calls (y up) and
// the GUI (y down), with the passes of the drawing engine's shader bits.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "host/Engine.h"
#include "host/HostError.h"
#include "host/ImmediateGL.h"
#include "host/ImmediateGui.h"
#include "host/Mesh.h"
#include "host/PipelineState.h"
#include "host/Texture.h"

namespace hosttest {
namespace {

namespace sb = host::shaderbits;
using host::Color32;
using host::ColorF;
using host::ImmediateGL;
using host::ImmediateGui;
using host::RenderTarget;

constexpr Color32 kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255};
constexpr Color32 kBackground{9, 9, 9, 255};

ColorF F(Color32 c) {
    return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

// A GL quad from (x0, y0) to (x1, y1) at depth z, counter-clockwise as seen with y up.
void Quad(ImmediateGL& gl, float x0, float y0, float x1, float y1, float z, Color32 c) {
    gl.Begin(host::PrimitiveMode::Quads);
    gl.Color(F(c));
    gl.TexCoord2(0, 0), gl.Vertex3(x0, y0, z);
    gl.TexCoord2(1, 0), gl.Vertex3(x1, y0, z);
    gl.TexCoord2(1, 1), gl.Vertex3(x1, y1, z);
    gl.TexCoord2(0, 1), gl.Vertex3(x0, y1, z);
    gl.End();
}

struct Screen {
    RenderTarget fb{40, 30, {true, true}};
    ImmediateGL gl{&fb};
    ImmediateGui gui{&fb};
    Screen() {
        fb.Clear(kBackground);
        gl.LoadPixelMatrix();
    }
    // Pixel (x, y) counted from the bottom-left corner, as the GL calls see it.
    Color32 Up(int x, int y) const { return fb.At(x, fb.Height() - 1 - y); }
};

// ---- shader bits ----------------------------------------------------------------------------

TEST(PipelineState, BlendEquationsOfTheOperatorBits) {
    // S = (255, 0, 100) at alpha 0.2 over D = (100, 200, 50) at alpha 200/255.
    const Color32 src{255, 0, 100, 51}, dst{100, 200, 50, 200};
    struct Case {
        uint32_t bits;
        Color32 expected;
    };
    const Case cases[] = {
        {0, {131, 160, 60, 211}},                       // S*Sa + D*(1-Sa); Sa + Da*(1-Sa)
        {sb::kOpaque, {255, 0, 100, 51}},               // replace
        {sb::kAdd | sb::kIndex0, {131, 160, 60, 211}},  // as the plain blend
        {sb::kAdd | sb::kIndex1, {151, 200, 70, 210}},  // S*Sa + D; Sa*Sa + Da
        {sb::kAdd | sb::kIndex2, {80, 160, 40, 211}},   // D*(1-Sa); Sa + Da*(1-Sa)
        {sb::kSub | sb::kIndex2, {80, 160, 40, 211}},   //
        {sb::kSub | sb::kIndex0, {49, 200, 30, 109}},   // D - S*Sa; Da*(1-Sa) - Sa
        {sb::kSub | sb::kIndex1, {49, 200, 30, 190}},   // D - S*Sa; Da - Sa*Sa
        {sb::kSetClip, dst},                            // colour untouched
        {sb::kClearColor, src},                         // replace
        {sb::kClearDepth | sb::kClearStencil, dst},     // no colour write
        {sb::kGui | sb::kTransparent, {131, 160, 60, 211}},
    };
    for (const Case& c : cases) {
        Screen s;
        s.fb.Clear(dst);
        s.gl.SetPass(host::PipelineStateForShaderBits(c.bits));
        Quad(s.gl, 3, 3, 5, 5, 0, src);
        EXPECT_EQ(s.Up(4, 4), c.expected) << "bits " << c.bits;
        EXPECT_EQ(s.Up(6, 4), dst) << "bits " << c.bits;
    }
}

TEST(PipelineState, AlphaTestsAtTheirThresholds) {
    struct Case {
        uint32_t bits;
        uint8_t alpha;
        bool drawn;
    };
    const Case cases[] = {
        {sb::kAlphaTest, 2, false},
        {sb::kAlphaTest, 3, true},  // alpha >= 0.01
        {sb::kOpaTrans1, 252, false},
        {sb::kOpaTrans1, 253, true},  // alpha > 0.99
        {sb::kOpaTrans2, 252, true},
        {sb::kOpaTrans2, 253, false},                        // alpha <= 0.99
        {sb::kGui | sb::kAlphaTest | sb::kOpaque, 0, true},  // GUI: no test
        {sb::kAlphaTest | sb::kOpaque, 2, false},
        {sb::kSetClip, 2, false},
        {sb::kSetClip, 3, true},  // clip figure
    };
    Screen s;  // one for all, so that each pass replaces the test of the one before
    for (const Case& c : cases) {
        s.fb.Clear(kBackground);
        s.fb.ClearDepth();
        s.fb.ClearStencil(0);
        s.gl.SetPass(host::PipelineStateForShaderBits(c.bits));
        Quad(s.gl, 3, 3, 5, 5, 0, {255, 255, 255, c.alpha});
        const bool drawn = s.Up(4, 4) != kBackground || s.fb.StencilAt(4, s.fb.Height() - 5) != 0;
        EXPECT_EQ(drawn, c.drawn) << "bits " << c.bits << " alpha " << int{c.alpha};
    }
}

TEST(PipelineState, StatesOfNamedShaders) {
    using host::CompareFunction;
    const auto clippedTrans =
        host::PipelineStateForShaderBits(sb::kUseClip | sb::kTexture | sb::kTransparent);
    EXPECT_TRUE(clippedTrans.stencil.enabled);
    EXPECT_EQ(clippedTrans.stencil.compare, CompareFunction::NotEqual);
    EXPECT_EQ(clippedTrans.stencil.ref, 0);
    EXPECT_EQ(clippedTrans.stencil.pass, host::StencilOp::Keep);
    EXPECT_FALSE(clippedTrans.depth.write);
    EXPECT_EQ(clippedTrans.depth.compare, CompareFunction::LessEqual);
    EXPECT_EQ(clippedTrans.combine, host::TextureCombine::Modulate);

    const auto shape = host::PipelineStateForShaderBits(0);
    EXPECT_TRUE(shape.depth.write);
    EXPECT_TRUE(shape.blend.enabled);
    EXPECT_EQ(shape.alphaTest.compare, CompareFunction::Always);
    EXPECT_EQ(shape.combine, host::TextureCombine::VertexColor);
    EXPECT_FALSE(host::PipelineStateForShaderBits(sb::kGui).depth.write);

    const auto unc = host::PipelineStateForShaderBits(sb::kUntiColor | sb::kTexture | sb::kOpaque);
    EXPECT_FALSE(unc.useVertexColor);
    EXPECT_FALSE(unc.blend.enabled);
    EXPECT_EQ(host::PipelineStateForShaderBits(sb::kTexture | sb::kBlend).combine,
              host::TextureCombine::BlendColor);

    const auto clearDepth = host::PipelineStateForShaderBits(sb::kClearDepth);
    EXPECT_EQ(clearDepth.depth.compare, CompareFunction::Always);
    EXPECT_TRUE(clearDepth.depth.write);
    EXPECT_EQ(clearDepth.colorMask, 0);
    EXPECT_FALSE(clearDepth.stencil.enabled);

    struct Queue {
        uint32_t bits;
        int32_t queue;
    };
    const Queue queues[] = {
        {0, host::kQueueGeometry},
        {sb::kAlphaTest, host::kQueueAlphaTest},
        {sb::kTransparent | sb::kAlphaTest, host::kQueueTransparent},
        {sb::kAdd | sb::kIndex2 | sb::kTransparent, host::kQueueTransparent - 1},
        {sb::kGui | sb::kAdd | sb::kIndex2, host::kQueueGeometry},
        {sb::kSetClip, host::kQueueTransparent},
        {sb::kClearDepth | sb::kClearStencil, host::kQueueGeometry},
    };
    for (const Queue& q : queues)
        EXPECT_EQ(host::RenderQueueForShaderBits(q.bits), q.queue) << q.bits;
}

// ---- depth and stencil ----------------------------------------------------------------------

TEST(ImmediateGL, LaterBatchedDepthsAreNearerWhateverTheDrawOrder) {
    // The batches' depths: 1498976 less one step of 102.4 per primitive, drawn into pixel
    // space at z' * -99.9 / 1500000. Drawn nearest first, the last primitive still wins.
    Screen s;
    s.gl.SetPass(host::PipelineStateForShaderBits(sb::kOpaque));
    const Color32 colours[] = {kRed, kGreen, kBlue, {200, 100, 0, 255}};
    for (int k = 3; k >= 0; --k) {
        const float depth = 1498976.0f - 102.4f * static_cast<float>(k + 1);
        Quad(s.gl, 2.0f + k, 2, 20, 20, depth * -99.9f / 1500000.0f, colours[k]);
    }
    EXPECT_EQ(s.Up(10, 10), colours[3]);
    EXPECT_EQ(s.Up(4, 10), colours[2]);
    EXPECT_EQ(s.Up(2, 10), colours[0]);

    // An immediate GUI shape at z = 0 is nearer than every batch.
    s.gl.SetPass(host::PipelineStateForShaderBits(sb::kGui));
    Quad(s.gl, 0, 0, 40, 30, 0, kGreen);
    EXPECT_EQ(s.Up(10, 10), kGreen);
}

TEST(ImmediateGL, DepthTestAndTheDepthClear) {
    Screen s;
    s.gl.SetPass(host::PipelineStateForShaderBits(0));
    Quad(s.gl, 0, 0, 10, 10, -50, kRed);
    Quad(s.gl, 0, 0, 10, 10, -60, kGreen);  // farther: hidden
    EXPECT_EQ(s.Up(5, 5), kRed);
    Quad(s.gl, 0, 0, 10, 10, -50, kBlue);  // equal: drawn
    EXPECT_EQ(s.Up(5, 5), kBlue);
    EXPECT_FLOAT_EQ(s.fb.DepthAt(5, 24), 51.0f / 101.0f);

    // The depth clear of the GUI pass: a quad at z = -100 sends depth to the far end.
    s.gl.SetPass(host::PipelineStateForShaderBits(sb::kClearDepth));
    Quad(s.gl, 0, 0, 40, 30, -100, kBlue);
    EXPECT_FLOAT_EQ(s.fb.DepthAt(5, 24), 1.0f);
    EXPECT_EQ(s.Up(5, 5), kBlue);
    s.gl.SetPass(host::PipelineStateForShaderBits(0));
    Quad(s.gl, 0, 0, 10, 10, -60, kGreen);
    EXPECT_EQ(s.Up(5, 5), kGreen);
}

TEST(ImmediateGL, StencilClipWindowAndMask) {
    Screen s;
    s.fb.Stencil()[0] = 7;
    // The clip update: clear depth and stencil, then the window quad, y from the bottom.
    s.gl.SetPass(host::PipelineStateForShaderBits(sb::kClearDepth | sb::kClearStencil));
    Quad(s.gl, 0, 0, 40, 30, -100, kBackground);
    EXPECT_EQ(s.fb.Stencil()[0], 0);
    s.gl.SetPass(host::PipelineStateForShaderBits(sb::kGui | sb::kSetClip));
    Quad(s.gl, 10, 5, 30, 25, 0, {255, 255, 255, 255});
    // A mask cut out of the window.
    s.gl.SetPass(host::PipelineStateForShaderBits(sb::kGui | sb::kSetClip | sb::kMaskMode));
    Quad(s.gl, 15, 10, 20, 15, 0, {255, 255, 255, 255});
    EXPECT_EQ(s.Up(12, 7), kBackground);  // the clip figure writes no colour

    s.gl.SetPass(host::PipelineStateForShaderBits(sb::kGui | sb::kUseClip));
    Quad(s.gl, 0, 0, 40, 30, 0, kRed);
    EXPECT_EQ(s.Up(10, 5), kRed);
    EXPECT_EQ(s.Up(29, 24), kRed);
    EXPECT_EQ(s.Up(9, 5), kBackground);
    EXPECT_EQ(s.Up(30, 24), kBackground);
    EXPECT_EQ(s.Up(29, 25), kBackground);
    EXPECT_EQ(s.Up(17, 12), kBackground);  // inside the mask
    EXPECT_EQ(s.Up(14, 12), kRed);
}

// ---- matrices -------------------------------------------------------------------------------

TEST(ImmediateGL, MatrixStackAndViewport) {
    Screen s;
    s.gl.PushMatrix();
    s.gl.MultMatrix(host::Matrix4::Translate(5, 3, 0));
    s.gl.MultMatrix(host::Matrix4::Scale(2, 2, 1));  // applies first
    s.gl.SetPass(host::PipelineStateForShaderBits(sb::kGui | sb::kOpaque));
    Quad(s.gl, 1, 1, 1.5f, 1.5f, 0, kRed);  // -> (7, 5) .. (8, 6)
    EXPECT_EQ(s.Up(7, 5), kRed);
    EXPECT_EQ(s.Up(6, 5), kBackground);
    EXPECT_EQ(s.Up(8, 5), kBackground);
    s.gl.PopMatrix();
    EXPECT_EQ(s.gl.ModelView(), host::Matrix4::Identity());
    Quad(s.gl, 1, 1, 2, 2, 0, kGreen);
    EXPECT_EQ(s.Up(1, 1), kGreen);
    EXPECT_THROW(s.gl.PopMatrix(), host::HostError);

    // Load ortho: 0..1 over the viewport.
    s.gl.PushMatrix();
    s.gl.LoadOrtho();
    s.gl.Viewport({20, 10, 10, 10});
    Quad(s.gl, 0, 0, 0.5f, 0.5f, 0, kBlue);
    EXPECT_EQ(s.Up(20, 10), kBlue);
    EXPECT_EQ(s.Up(24, 14), kBlue);
    EXPECT_EQ(s.Up(25, 14), kBackground);
    EXPECT_EQ(s.Up(19, 10), kBackground);
    s.gl.PopMatrix();
    EXPECT_EQ(s.gl.Projection(), host::Matrix4::Ortho(0, 40, 0, 30, -1, 100));
}

// A vertex with a coordinate that is not finite drops the primitives it is part of, whichever
// coordinate it is, under a matrix that scales and moves each axis alone (the pixel matrix) as
// under one that mixes them (x and y swapped); the next primitive is drawn.
TEST(ImmediateGL, AVertexNotFiniteDropsItsPrimitives) {
    const float inf = std::numeric_limits<float>::infinity();
    for (const bool swapped : {false, true}) {
        for (const host::PrimitiveMode mode : {host::PrimitiveMode::Quads, host::PrimitiveMode::Triangles}) {
            for (int axis = 0; axis < 3; ++axis) {
                for (const float bad : {inf, -inf, std::numeric_limits<float>::quiet_NaN()}) {
                    Screen s;
                    if (swapped) {
                        host::Matrix4 m;
                        m.At(0, 0) = m.At(1, 1) = 0;
                        m.At(0, 1) = m.At(1, 0) = 1;
                        s.gl.MultMatrix(m);
                    }
                    s.gl.SetPass(host::PipelineStateForShaderBits(sb::kGui | sb::kOpaque));
                    float last[3] = {4, 20, 0};
                    last[axis] = bad;
                    s.gl.Begin(mode);
                    s.gl.Color(F(kRed));
                    s.gl.Vertex3(4, 4, 0), s.gl.Vertex3(20, 4, 0);
                    if (mode == host::PrimitiveMode::Quads) s.gl.Vertex3(20, 20, 0);
                    s.gl.Vertex3(last[0], last[1], last[2]);
                    s.gl.Vertex3(22, 2, 0), s.gl.Vertex3(28, 2, 0), s.gl.Vertex3(28, 8, 0);
                    if (mode == host::PrimitiveMode::Quads) s.gl.Vertex3(22, 8, 0);
                    s.gl.End();
                    const std::string what = "swapped " + std::to_string(swapped) + " mode " +
                                             std::to_string(static_cast<int>(mode)) + " axis " +
                                             std::to_string(axis) + " value " + std::to_string(bad);
                    EXPECT_EQ(s.Up(12, 6), kBackground) << what;
                    EXPECT_EQ(swapped ? s.Up(6, 27) : s.Up(27, 6), kRed) << what;
                }
            }
        }
    }
}

TEST(ImmediateGL, MisuseIsAnError) {
    Screen s;
    EXPECT_THROW(s.gl.End(), host::HostError);
    EXPECT_THROW(s.gl.Vertex3(0, 0, 0), host::HostError);
    s.gl.Begin(host::PrimitiveMode::Lines);
    EXPECT_THROW(s.gl.Begin(host::PrimitiveMode::Lines), host::HostError);
    EXPECT_THROW(s.gl.SetPass({}), host::HostError);
    s.gl.End();
}

TEST(ImmediateGL, TrianglePairsAndStripsCoverTheirQuadOnce) {
    // Counting coverage in the stencil: a triangle list of two halves, and a strip.
    Screen s;
    host::PipelineState count;
    count.colorMask = 0;
    count.depth = {host::CompareFunction::Always, false};
    count.stencil = {true, 0, host::CompareFunction::Always, host::StencilOp::IncrementSaturate};
    s.gl.SetPass(count);
    s.gl.Begin(host::PrimitiveMode::Triangles);
    for (auto [x, y] :
         {std::pair{2.3f, 2.2f}, {12.7f, 2.2f}, {12.7f, 9.6f}, {2.3f, 2.2f}, {12.7f, 9.6f}, {2.3f, 9.6f}})
        s.gl.Vertex3(x, y, 0);
    s.gl.End();
    s.gl.Begin(host::PrimitiveMode::TriangleStrip);
    for (auto [x, y] :
         {std::pair{20.f, 2.f}, {20.f, 12.f}, {25.5f, 2.f}, {26.f, 12.5f}, {33.f, 3.f}, {31.f, 11.f}})
        s.gl.Vertex3(x, y, 0);
    s.gl.End();
    int once = 0;
    for (uint8_t c : s.fb.Stencil()) {
        EXPECT_LE(c, 1);
        once += c;
    }
    EXPECT_EQ(s.fb.StencilAt(2, 29 - 2), 1);
    EXPECT_EQ(s.fb.StencilAt(12, 29 - 9), 1);
    EXPECT_GT(once, 10 * 7);
}

// Quads given vertex by vertex, drawn again as their two triangles (0, 1, 2) and (0, 2, 3), each
// vertex under the transform in force when the quad gave it: upright ones of either corner order
// (whose window corners the quad takes from two of them), and those that are not, or not quite.
TEST(ImmediateGL, QuadsGiveTheBytesOfTheirTwoTriangles) {
    struct V {
        float x, y, z;
        Color32 c;
    };
    struct Case {
        const char* what;
        std::array<V, 4> v;
        int changeAt = 4;       // the transform changes before this vertex
        bool viewport = false;  // the viewport changes, else the modelview
        bool turned = false;    // under a modelview that is not scales and moves
    };
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    constexpr Color32 kHalf{200, 40, 90, 128};
    const std::vector<Case> cases = {
        {"upright, corner 1 on corner 0's row",
         {{{3, 4, 0, kHalf}, {17, 4, 0, kHalf}, {17, 12, 0, kHalf}, {3, 12, 0, kHalf}}}},
        {"upright, on its column",
         {{{3, 4, 0, kHalf}, {3, 12, 0, kHalf}, {17, 12, 0, kHalf}, {17, 4, 0, kHalf}}}},
        {"upright, mirrored",
         {{{17.5f, 12.25f, 0, kHalf},
           {2.75f, 12.25f, 0, kHalf},
           {2.75f, 3.5f, 0, kHalf},
           {17.5f, 3.5f, 0, kHalf}}}},
        {"upright, corners of their own colours",
         {{{3, 4, 0, kRed}, {17, 4, 0, kHalf}, {17, 12, 0, kBlue}, {3, 12, 0, kGreen}}}},
        {"a corner's depth apart",
         {{{3, 4, 0, kHalf}, {17, 4, 0.5f, kHalf}, {17, 12, 0, kHalf}, {3, 12, 0, kHalf}}}},
        {"a corner off the rectangle",
         {{{3, 4, 0, kHalf}, {17, 4, 0, kHalf}, {17, 12, 0, kHalf}, {3.5f, 12, 0, kHalf}}}},
        {"zeros of either sign",
         {{{0.0f, 4, 0, kHalf}, {17, 4, 0, kHalf}, {17, 12, 0, kHalf}, {-0.0f, 12, 0, kHalf}}}},
        {"not a number on a shared edge",
         {{{3, 4, 0, kHalf}, {nan, 4, 0, kHalf}, {nan, 12, 0, kHalf}, {3, 12, 0, kHalf}}}},
        {"infinite corners",
         {{{3, 4, 0, kHalf}, {17, 4, 0, kHalf}, {17, inf, 0, kHalf}, {3, inf, 0, kHalf}}}},
        {"turned", {{{3, 4, 0, kHalf}, {17, 6, 0, kHalf}, {15, 12, 0, kHalf}, {2, 10, 0, kHalf}}}},
        {"upright under a turn",
         {{{3, 4, 0, kHalf}, {17, 4, 0, kHalf}, {17, 12, 0, kHalf}, {3, 12, 0, kHalf}}},
         4,
         false,
         true},
        {"the modelview changed after corner 0",
         {{{3, 4, 0, kHalf}, {17, 4, 0, kHalf}, {17, 12, 0, kHalf}, {3, 12, 0, kHalf}}},
         1},
        {"the modelview changed before the last",
         {{{3, 4, 0, kHalf}, {17, 4, 0, kHalf}, {17, 12, 0, kHalf}, {3, 12, 0, kHalf}}},
         3},
        {"the viewport changed after corner 1",
         {{{3, 4, 0, kHalf}, {17, 4, 0, kHalf}, {17, 12, 0, kHalf}, {3, 12, 0, kHalf}}},
         2,
         true},
    };
    host::Matrix4 moved = host::Matrix4::Identity();
    moved.At(0, 3) = 3.5f, moved.At(1, 3) = -1.25f;
    host::Matrix4 turn = host::Matrix4::Identity();
    turn.At(0, 0) = 0.8f, turn.At(0, 1) = -0.6f, turn.At(1, 0) = 0.6f, turn.At(1, 1) = 0.8f,
               turn.At(0, 3) = 8;
    for (const Case& c : cases) {
        // Vertex i (of the quad's four) under the transform it is given in, changed only where
        // it changes.
        int current = -1;
        auto under = [&](ImmediateGL& gl, int i) {
            const bool changed = i >= c.changeAt;
            if (current != changed) {
                gl.LoadMatrix(c.turned ? turn : changed && !c.viewport ? moved : host::Matrix4::Identity());
                gl.Viewport(changed && c.viewport ? host::RectInt{2, 1, 36, 27}
                                                  : host::RectInt{0, 0, 40, 30});
                current = changed;
            }
            gl.Color(F(c.v[static_cast<size_t>(i)].c));
            gl.Vertex3(c.v[static_cast<size_t>(i)].x, c.v[static_cast<size_t>(i)].y,
                       c.v[static_cast<size_t>(i)].z);
        };
        Screen quad, halves;
        for (Screen* s : {&quad, &halves})
            s->gl.SetPass(host::PipelineStateForShaderBits(sb::kTransparent));
        quad.gl.Begin(host::PrimitiveMode::Quads);
        for (int i = 0; i < 4; ++i)
            under(quad.gl, i);
        quad.gl.End();
        current = -1;
        halves.gl.Begin(host::PrimitiveMode::Triangles);
        for (int i : {0, 1, 2, 0, 2, 3})
            under(halves.gl, i);
        halves.gl.End();
        if (&c == &cases.front()) {
            EXPECT_NE(quad.Up(10, 8), kBackground);
        }
        EXPECT_TRUE(std::equal(quad.fb.Pixels().begin(), quad.fb.Pixels().end(), halves.fb.Pixels().begin()))
            << c.what;
        EXPECT_TRUE(std::equal(quad.fb.Depth().begin(), quad.fb.Depth().end(), halves.fb.Depth().begin()))
            << c.what;
    }
}

// Upright quads of one colour, which the rasteriser fills from two corners, against the same
// quads with its fast paths off: corner orders, sizes, sub-pixel and clipped edges, culling,
// scissors, and the passes and matrices that take the general way.
TEST(ImmediateGL, SolidRectanglesGiveTheGeneralBytes) {
    enum class Pass { Translucent, Clipped, Opaque, Textured, CullBack, CullFront };
    struct Case {
        const char* what;
        float x0, y0, x1, y1;  // corner 0 and corner 2, y up
        bool column = false;   // corner 1 on corner 0's column, else on its row
        Pass pass = Pass::Translucent;
        bool turned = false;
        std::optional<host::RectInt> scissor;
    };
    const std::vector<Case> cases = {
        {"on its row", 3, 4, 17, 12},
        {"on its column", 3, 4, 17, 12, true},
        {"mirrored", 17.5f, 12.25f, 2.75f, 3.5f},
        {"mirrored, on its column", 17.5f, 12.25f, 2.75f, 3.5f, true},
        {"one pixel", 5, 5, 6, 6},
        {"narrower than a pixel's centre", 5.1f, 5, 5.4f, 9},
        {"edges on pixel centres", 2.5f, 3.5f, 9.5f, 7.5f},
        {"snapped to no width", 6.001f, 2, 6.002f, 9},
        {"sub-pixel corners", 1.126f, 2.873f, 20.377f, 19.621f},
        {"past the target's corners", -7.25f, -3.5f, 45.5f, 33.75f},
        {"past the left and bottom", -4, -2, 6, 8},
        {"wholly off the target", 41, 2, 50, 9},
        {"beyond the guard band", -3e6f, 4, 12, 3e6f},
        {"in a clip", 3, 4, 17, 12, false, Pass::Clipped},
        {"under a scissor", 3, 4, 37, 26, false, Pass::Translucent, false, host::RectInt{5, 6, 20, 11}},
        {"culled at its back", 3, 4, 17, 12, false, Pass::CullBack},
        {"culled at its back, on its column", 3, 4, 17, 12, true, Pass::CullBack},
        {"culled at its front", 17, 4, 3, 12, false, Pass::CullFront},
        {"culled at its front, on its column", 17, 4, 3, 12, true, Pass::CullFront},
        {"opaque", 3, 4, 17, 12, false, Pass::Opaque},
        {"textured", 3, 4, 17, 12, false, Pass::Textured},
        {"under a turn", 3, 4, 17, 12, false, Pass::Translucent, true},
    };
    host::Texture texture(4, 4);
    for (size_t i = 0; i < texture.Texels().size(); ++i)
        texture.Texels()[i] = {static_cast<uint8_t>(40 * i), 90, static_cast<uint8_t>(255 - 9 * i), 160};
    host::Matrix4 turn = host::Matrix4::Identity();
    turn.At(0, 0) = 0.8f, turn.At(0, 1) = -0.6f, turn.At(1, 0) = 0.6f, turn.At(1, 1) = 0.8f,
               turn.At(0, 3) = 8;
    for (const Case& c : cases) {
        Screen fast, general;
        general.gl.Raster().SetFastPathsEnabled(false);
        for (Screen* s : {&fast, &general}) {
            ImmediateGL& gl = s->gl;
            host::PipelineState pass =
                host::PipelineStateForShaderBits(c.pass == Pass::Opaque     ? sb::kOpaque
                                                 : c.pass == Pass::Textured ? sb::kTexture | sb::kTransparent
                                                 : c.pass == Pass::Clipped  ? sb::kUseClip | sb::kTransparent
                                                                            : sb::kTransparent);
            if (c.pass == Pass::CullBack) pass.cull = host::CullMode::Back;
            if (c.pass == Pass::CullFront) pass.cull = host::CullMode::Front;
            if (c.pass == Pass::Clipped) {
                // A clip of the left half.
                gl.SetPass(host::PipelineStateForShaderBits(sb::kSetClip));
                Quad(gl, 0, 0, 20, 30, 0, kRed);
            }
            host::PassProperties props;
            props.mainTexture = &texture;
            gl.SetPass(pass, props);
            gl.Raster().SetScissor(c.scissor);
            if (c.turned) gl.LoadMatrix(turn);
            // Twice in one colour, then in another (the fill's kept fragment).
            for (Color32 colour :
                 {Color32{200, 40, 90, 128}, Color32{200, 40, 90, 128}, Color32{10, 220, 60, 77}}) {
                gl.Begin(host::PrimitiveMode::Quads);
                gl.Color(F(colour));
                gl.TexCoord2(0, 0), gl.Vertex3(c.x0, c.y0, 0.25f);
                if (c.column) {
                    gl.TexCoord2(0, 1), gl.Vertex3(c.x0, c.y1, 0.25f);
                } else {
                    gl.TexCoord2(1, 0), gl.Vertex3(c.x1, c.y0, 0.25f);
                }
                gl.TexCoord2(1, 1), gl.Vertex3(c.x1, c.y1, 0.25f);
                if (c.column) {
                    gl.TexCoord2(1, 0), gl.Vertex3(c.x1, c.y0, 0.25f);
                } else {
                    gl.TexCoord2(0, 1), gl.Vertex3(c.x0, c.y1, 0.25f);
                }
                gl.End();
            }
        }
        if (&c == &cases.front()) {
            EXPECT_NE(fast.Up(10, 8), kBackground);
        }
        EXPECT_TRUE(std::equal(fast.fb.Pixels().begin(), fast.fb.Pixels().end(), general.fb.Pixels().begin()))
            << c.what;
        EXPECT_TRUE(std::equal(fast.fb.Depth().begin(), fast.fb.Depth().end(), general.fb.Depth().begin()))
            << c.what;
        EXPECT_TRUE(
            std::equal(fast.fb.Stencil().begin(), fast.fb.Stencil().end(), general.fb.Stencil().begin()))
            << c.what;
    }
}

TEST(Mesh, BoundsAreThoseOfThePositionsWhenRecalculated) {
    host::Mesh mesh;
    EXPECT_EQ(mesh.GetBounds(), host::Bounds{});
    auto set = [&](std::vector<host::Vec3> points) {
        auto out = mesh.SetVertexCount(points.size());
        std::copy(points.begin(), points.end(), out.begin());
    };
    set({{0, 0, 0}, {4, 2, -2}});
    mesh.RecalculateBounds();
    // Positions loaded again before the bounds are asked for: the box is still the one asked.
    set({{10, 10, 10}});
    const host::Bounds first{{2, 1, -1}, {2, 1, 1}};
    EXPECT_EQ(mesh.GetBounds(), first);
    mesh.RecalculateBounds();
    mesh.SetVertices(std::vector<host::Vec3>{{-1, -1, -1}, {1, 1, 1}});
    EXPECT_EQ(mesh.GetBounds(), (host::Bounds{{10, 10, 10}, {0, 0, 0}}));
    // A clear or a reset drops a box not yet worked out; without positions the box is empty.
    mesh.RecalculateBounds();
    mesh.ResetBounds();
    EXPECT_EQ(mesh.GetBounds(), host::Bounds{});
    mesh.RecalculateBounds();
    mesh.Clear();
    EXPECT_EQ(mesh.GetBounds(), host::Bounds{});
    mesh.RecalculateBounds();
    EXPECT_EQ(mesh.GetBounds(), host::Bounds{});
}

// Indices are checked against the vertices whatever their place in the list (the check takes them
// four at a time, the rest one by one): one outside, at either end or far off, refuses the list
// and keeps the last one.
TEST(Mesh, TrianglesWithAnIndexOutsideTheVerticesAreRefused) {
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min(), kMax = std::numeric_limits<int32_t>::max();
    struct Case {
        size_t vertices;
        std::vector<int32_t> indices;
        bool refused;
    };
    const std::vector<Case> cases = {
        {4, {}, false},
        {4, {0, 1, 2, 0, 2, 3}, false},
        {4, {0, 1, 2, 0, 2, 3, 3, 2, 1}, false},
        {4, {0, 1, 4}, true},
        {4, {0, 1, 2, 4, 2, 3}, true},           // in the first four
        {4, {0, 1, 2, 0, 2, 3, 1, 2, -1}, true},  // in the tail
        {4, {0, 1, 2, 3, kMin, 0, 1, 2}, true},
        {4, {0, 1, 2, 3, 0, 1, kMax, 2}, true},
        {0, {0, 0, 0}, true},
        {1, {0, 0, 0, 0, 0}, false},
    };
    for (const Case& c : cases) {
        host::Mesh mesh;
        mesh.SetVertices(std::vector<host::Vec3>(c.vertices));
        if (c.vertices > 0) mesh.SetTriangles(std::vector<int32_t>{0, 0, 0});
        if (c.refused) {
            EXPECT_THROW(mesh.SetTriangles(c.indices), host::HostError) << c.indices.size();
            if (c.vertices > 0) {
                EXPECT_EQ(mesh.Triangles().size(), 3u);
            }
        } else {
            EXPECT_NO_THROW(mesh.SetTriangles(c.indices)) << c.indices.size();
            EXPECT_EQ(mesh.Triangles().size(), c.indices.size());
        }
    }
}

// A mesh drawn at once gives the bytes of its vertices given one by one, under any scissor:
// quads as triangle pairs, lone and broken pairs, translucent overlaps that would show a
// triangle drawn twice or left out, triangles beyond the target and across its edges.
TEST(ImmediateGL, IndexedTrianglesDrawAsVertexByVertexUnderAnyScissor) {
    std::vector<host::Vec3> vertices;
    std::vector<host::ColorF> colours;
    std::vector<host::Vec2> uv;
    std::vector<int32_t> indices;
    auto corner = [&](float x, float y, float z, uint8_t shade) {
        vertices.push_back({x, y, z});
        colours.push_back(F(Color32{shade, static_cast<uint8_t>(255 - shade), 90, 140}));
        uv.push_back({x / 40, y / 30});
        return static_cast<int32_t>(vertices.size()) - 1;
    };
    for (int32_t i = 0; i < 14; ++i) {
        const float x = -9.7f + 4.3f * static_cast<float>(i), y = -4.2f + 2.6f * static_cast<float>(i % 7);
        const auto shade = static_cast<uint8_t>(17 * i);
        const int32_t a = corner(x, y, 0, shade), b = corner(x + 7.5f, y, 0, shade),
                      c = corner(x + 7.5f, y + 6.25f, 0, shade), d = corner(x, y + 6.25f, 0, shade);
        if (i % 3 == 0) {
            indices.insert(indices.end(), {a, b, c});  // a lone triangle
        } else if (i % 3 == 1) {
            indices.insert(indices.end(), {a, b, c, a, c, d});  // a quad's two halves
        } else {
            indices.insert(indices.end(), {a, b, d, b, c, d});  // halves that do not pair
        }
    }
    indices.insert(indices.end(), {0, 5});  // an incomplete last triangle is dropped
    host::PipelineState over;
    over.combine = host::TextureCombine::VertexColor;
    over.depth = {host::CompareFunction::Always, false};
    over.blend = {true,
                  {host::BlendOp::Add, host::BlendFactor::SrcAlpha, host::BlendFactor::OneMinusSrcAlpha},
                  {host::BlendOp::Add, host::BlendFactor::One, host::BlendFactor::OneMinusSrcAlpha}};
    const std::optional<host::RectInt> scissors[] = {
        std::nullopt, host::RectInt{5, 4, 13, 9}, host::RectInt{0, 0, 1, 1}, host::RectInt{36, 26, 9, 9},
        host::RectInt{12, 3, 0, 7}, host::RectInt{-5, -5, 100, 100}};
    for (const auto& scissor : scissors) {
        SCOPED_TRACE(scissor ? std::to_string(scissor->x) + "," + std::to_string(scissor->y) : "none");
        Screen byVertex, atOnce;
        for (Screen* s : {&byVertex, &atOnce}) {
            s->gl.SetPass(over);
            s->gl.Raster().SetScissor(scissor);
            s->gl.MultMatrix(host::Matrix4::Translate(1.5f, 0.25f, 0));
        }
        byVertex.gl.Begin(host::PrimitiveMode::Triangles);
        for (int32_t index : indices) {
            const auto i = static_cast<size_t>(index);
            byVertex.gl.Color(colours[i]);
            byVertex.gl.TexCoord2(uv[i].x, uv[i].y);
            byVertex.gl.Vertex3(vertices[i].x, vertices[i].y, vertices[i].z);
        }
        byVertex.gl.End();
        atOnce.gl.DrawIndexed(vertices, uv, colours, indices);
        EXPECT_TRUE(std::equal(byVertex.fb.Pixels().begin(), byVertex.fb.Pixels().end(),
                               atOnce.fb.Pixels().begin(), atOnce.fb.Pixels().end()));
    }
    // An index outside the vertices fails, and the calls go on.
    Screen s;
    EXPECT_THROW(s.gl.DrawIndexed(vertices, uv, colours, std::vector<int32_t>{0, 1, 999}), host::HostError);
    EXPECT_NO_THROW(Quad(s.gl, 1, 1, 5, 5, 0, kRed));
}

// ---- the GUI and the two conventions ---------------------------------------------------------

host::Texture Solid(Color32 c) {
    host::Texture t(1, 1);
    t.Texels()[0] = c;
    return t;
}

TEST(ImmediateGui, NestedGroupsMoveTheOriginAndClip) {
    Screen s;
    const host::Texture white = Solid({255, 255, 255, 255});
    s.gui.BeginGroup({10, 8, 20, 20});
    s.gui.BeginGroup({5, 5, 100, 10});  // clipped by the outer group on the right
    EXPECT_EQ(s.gui.OriginX(), 15);
    EXPECT_EQ(s.gui.OriginY(), 13);
    EXPECT_EQ(s.gui.ClipRect(), (host::RectF{15, 13, 15, 10}));
    s.gui.DrawTexture({-3, -3, 50, 50}, &white);
    s.gui.EndGroup();
    s.gui.DrawTexture({0, 18, 2, 2}, &white);  // outer group: at (10, 26)..(12, 28)
    s.gui.EndGroup();
    EXPECT_THROW(s.gui.EndGroup(), host::HostError);

    const Color32 w{255, 255, 255, 255};
    EXPECT_EQ(s.fb.At(15, 13), w);
    EXPECT_EQ(s.fb.At(29, 22), w);
    EXPECT_EQ(s.fb.At(14, 13), kBackground);
    EXPECT_EQ(s.fb.At(15, 12), kBackground);
    EXPECT_EQ(s.fb.At(30, 22), kBackground);
    EXPECT_EQ(s.fb.At(29, 23), kBackground);
    EXPECT_EQ(s.fb.At(10, 26), w);
    EXPECT_EQ(s.fb.At(11, 27), w);
    EXPECT_EQ(s.fb.At(12, 27), kBackground);
    EXPECT_EQ(s.fb.At(10, 28), kBackground);  // outside the outer group (8 + 20)
}

// Textures near the clip's edges, inside, just touching it and a pixel or more outside, also
// drawn with a negative size: each covers the pixels of the clip whose centres it holds.
TEST(ImmediateGui, TexturesAtTheClipsEdgesCoverThePixelCentresTheyHold) {
    host::Texture tex(1, 1);
    tex.Texels()[0] = kRed;
    const float starts[] = {5.4f, 6.6f, 7.5f, 8.6f, 9.4f, 18.6f, 19.4f, 19.6f, 20.4f, 21.2f};
    for (float start : starts) {
        for (float size : {1.2f, 2.5f, -1.2f}) {
            const float lo = std::min(start, start + size), hi = std::max(start, start + size);
            int expected = 0;
            for (int i = 10; i < 20; ++i)
                expected += i + 0.5f >= lo && i + 0.5f < hi;
            for (bool across : {true, false}) {
                Screen s;
                s.gui.BeginGroup({10, 10, 10, 10});  // the clip: pixels 10..19 both ways
                if (across) {
                    s.gui.DrawTexture({start - 10, 4, size, 1}, &tex);
                } else {
                    s.gui.DrawTexture({4, start - 10, 1, size}, &tex);
                }
                s.gui.EndGroup();
                int red = 0;
                for (int y = 0; y < 30; ++y)
                    for (int x = 0; x < 40; ++x)
                        red += s.fb.At(x, y) == kRed;
                EXPECT_EQ(red, expected) << start << " " << size << " " << across;
            }
        }
    }
}

TEST(ImmediateGui, TexCoordsBlendingAndPasses) {
    // Texture rows: top red, bottom translucent blue.
    host::Texture tex(1, 2);
    tex.Texels()[0] = kRed;
    tex.Texels()[1] = {0, 0, 255, 51};
    Screen s;
    s.gui.DrawTextureWithTexCoords({2, 0, 1, 2}, &tex, {0, 0, 1, 1}, true);
    EXPECT_EQ(s.fb.At(2, 0), kRed);
    EXPECT_EQ(s.fb.At(2, 1), (Color32{7, 7, 58, 255}));  // 9 * 0.8, 9 * 0.8 + 255 * 0.2
    s.gui.DrawTextureWithTexCoords({4, 0, 1, 2}, &tex, {0, 0, 1, 1}, false);
    EXPECT_EQ(s.fb.At(4, 1), (Color32{0, 0, 255, 51}));
    // The lower half of the texture only, stretched over two pixels.
    s.gui.DrawTextureWithTexCoords({6, 0, 1, 2}, &tex, {0, 0, 1, 0.5f}, false);
    EXPECT_EQ(s.fb.At(6, 0), (Color32{0, 0, 255, 51}));
    // Tinted.
    s.gui.DrawTextureWithTexCoords({8, 0, 1, 1}, &tex, {0, 0.5f, 1, 0.5f}, false, {0.5f, 1, 1, 1});
    EXPECT_EQ(s.fb.At(8, 0), (Color32{128, 0, 0, 255}));

    // Outside the Repaint pass nothing is drawn; labels draw nothing yet.
    s.gui.BeginPass(false);
    s.gui.DrawTexture({10, 0, 2, 2}, &tex);
    s.gui.Label({10, 0, 20, 10}, "text", {});
    EXPECT_EQ(s.fb.At(10, 0), kBackground);
}

// Sprites one after another, of two textures, blended or not, one texture's texels loaded
// anew between two of them: each pixel as when every sprite is drawn by a GUI of its own (which
// sets its pass for it), though a GUI keeps its pass from sprite to sprite.
TEST(ImmediateGui, SpritesInARowDrawAsEachDrawnAlone) {
    std::vector<Color32> before(12), after(12, Color32{90, 80, 70, 128});
    for (size_t i = 0; i < before.size(); ++i)
        before[i] = {static_cast<uint8_t>(i * 40), 200, static_cast<uint8_t>(i * 9),
                     static_cast<uint8_t>(i * 23)};
    host::Texture a(4, 3), b(2, 2);
    b.Texels()[0] = kRed, b.Texels()[1] = kGreen, b.Texels()[2] = {0, 0, 255, 90},
    b.Texels()[3] = {5, 5, 5, 0};
    struct Sprite {
        host::Texture* texture;
        bool blend;
        ColorF tint;
    };
    const Sprite sprites[] = {{&a, false, ColorF::White()},  {&a, true, ColorF::White()},
                              {&b, true, {1, 0.5f, 1, 1}},   {&a, true, ColorF::White()},
                              {&b, false, ColorF::White()},  {&b, false, ColorF::White()},
                              {&a, true, {0.5f, 1, 1, 0.5f}}};
    auto draw = [&](bool alone) {
        a.LoadTexels(before);
        Screen s;
        int k = 0;
        for (const Sprite& sp : sprites) {
            if (k == 4) a.LoadTexels(4, 3, std::vector<Color32>(after));
            ImmediateGui own{&s.fb};
            ImmediateGui& gui = alone ? own : s.gui;
            gui.DrawTextureWithTexCoords(
                {static_cast<float>(k % 4) * 3.5f, static_cast<float>(k / 4) * 4.5f, 7, 6}, sp.texture,
                {0.1f, 0.05f, 0.8f, 0.9f}, sp.blend, sp.tint);
            ++k;
        }
        return std::vector<Color32>(s.fb.Pixels().begin(), s.fb.Pixels().end());
    };
    EXPECT_TRUE(draw(false) == draw(true));
}

TEST(ImmediateDraw, BothConventionsShareTheFramebufferInCallOrder) {
    Screen s;
    const int h = s.fb.Height();
    // One texture, top texel red and bottom texel blue, drawn both ways shows red on top.
    host::Texture tex(1, 2);
    tex.Texels()[0] = kRed;
    tex.Texels()[1] = kBlue;
    s.gui.DrawTexture({2, 0, 1, 2}, &tex);  // GUI: y down from the top
    host::PassProperties props;
    props.mainTexture = &tex;
    s.gl.SetPass(host::PipelineStateForShaderBits(sb::kGui | sb::kTexture), props);
    Quad(s.gl, 4, 0, 5, 2, 0, {255, 255, 255, 255});  // GL: y up from the bottom
    Quad(s.gl, 6, static_cast<float>(h - 2), 7, static_cast<float>(h), 0, {255, 255, 255, 255});
    EXPECT_EQ(s.fb.At(2, 0), kRed);
    EXPECT_EQ(s.fb.At(2, 1), kBlue);
    EXPECT_EQ(s.fb.At(4, h - 2), kRed);
    EXPECT_EQ(s.fb.At(4, h - 1), kBlue);
    EXPECT_EQ(s.fb.At(6, 0), kRed);
    EXPECT_EQ(s.fb.At(6, 1), kBlue);

    // Overlapping draws of the two kinds: the later one wins at each pixel.
    const host::Texture yellow = Solid({255, 255, 0, 255}), magenta = Solid({255, 0, 255, 255});
    s.gui.DrawTexture({10, 10, 10, 10}, &yellow);  // rows 10..19
    s.gl.SetPass(host::PipelineStateForShaderBits(sb::kGui));
    Quad(s.gl, 15, static_cast<float>(h - 15), 25, static_cast<float>(h - 5), 0, kGreen);  // rows 5..14
    s.gui.DrawTexture({18, 12, 10, 10}, &magenta);                                         // rows 12..21
    EXPECT_EQ(s.fb.At(12, 12), (Color32{255, 255, 0, 255}));
    EXPECT_EQ(s.fb.At(16, 12), kGreen);
    EXPECT_EQ(s.fb.At(16, 8), kGreen);
    EXPECT_EQ(s.fb.At(19, 12), (Color32{255, 0, 255, 255}));
    EXPECT_EQ(s.fb.At(16, 16), (Color32{255, 255, 0, 255}));
}

// ---- repeatability --------------------------------------------------------------------------

uint64_t Fnv(uint64_t h, const void* data, size_t n) {
    const auto* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < n; ++i)
        h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

// Gradients, textures, every blend, depth that varies across triangles, lines and clips.
uint64_t DrawScene() {
    Screen s;
    host::Texture tex(5, 3);
    for (size_t i = 0; i < tex.Texels().size(); ++i)
        tex.Texels()[i] = {static_cast<uint8_t>(40 * i), static_cast<uint8_t>(255 - 17 * i), 90,
                           static_cast<uint8_t>(60 + 13 * i)};
    host::PassProperties props;
    props.mainTexture = &tex;
    props.blendColor = {0.1f, 0.7f, 0.3f, 1};
    props.blendAlpha = 0.6f;
    const uint32_t bits[] = {0,
                             sb::kTexture | sb::kTransparent,
                             sb::kAdd | sb::kIndex1 | sb::kTexture,
                             sb::kSub | sb::kIndex0,
                             sb::kTexture | sb::kBlend,
                             sb::kTexture | sb::kOpaTrans2};
    int k = 0;
    for (uint32_t b : bits) {
        s.gl.SetPass(host::PipelineStateForShaderBits(b), props);
        s.gl.Begin(host::PrimitiveMode::Triangles);
        const float o = static_cast<float>(k++) * 3.3f;
        s.gl.Color({1, 0.2f, 0.1f, 0.9f}), s.gl.TexCoord2(0, 0), s.gl.Vertex3(1.3f + o, 2.1f, -10);
        s.gl.Color({0.1f, 1, 0.4f, 0.5f}), s.gl.TexCoord2(1.7f, 0.2f), s.gl.Vertex3(37.2f, 8.9f + o, -70);
        s.gl.Color({0.3f, 0.3f, 1, 0.2f}), s.gl.TexCoord2(0.4f, 1.3f), s.gl.Vertex3(14.6f - o, 28.4f, 0.5f);
        s.gl.End();
    }
    s.gl.SetPass(host::PipelineStateForShaderBits(sb::kSetClip));
    Quad(s.gl, 5, 5, 25, 20, 0, {255, 255, 255, 255});
    s.gl.SetPass(host::PipelineStateForShaderBits(sb::kUseClip | sb::kTexture), props);
    s.gl.Begin(host::PrimitiveMode::LineStrip);
    s.gl.Color({1, 1, 1, 1}), s.gl.TexCoord2(0, 0), s.gl.Vertex3(0, 0, 0);
    s.gl.Color({0, 0, 1, 0.5f}), s.gl.TexCoord2(1, 1), s.gl.Vertex3(39.5f, 17.25f, -20);
    s.gl.Vertex3(3, 29, 1);
    s.gl.End();
    s.gui.DrawTextureWithTexCoords({3.3f, 4.6f, 17.2f, 9.1f}, &tex, {0.1f, 0.2f, 0.7f, 0.9f}, true,
                                   {0.5f, 1, 1, 0.8f});
    uint64_t h = 14695981039346656037ull;
    h = Fnv(h, s.fb.Pixels().data(), s.fb.Pixels().size_bytes());
    h = Fnv(h, s.fb.Depth().data(), s.fb.Depth().size_bytes());
    h = Fnv(h, s.fb.Stencil().data(), s.fb.Stencil().size_bytes());
    return h;
}

TEST(ImmediateDraw, TheSameSceneGivesTheSameBytes) {
    const uint64_t first = DrawScene();
    EXPECT_EQ(DrawScene(), first);
    // The bytes of every machine: integer coverage and colours, IEEE depth without contraction.
    EXPECT_EQ(first, 0xe8851c8cd4947ef2ull) << std::hex << first;
}

// ---- the engine -----------------------------------------------------------------------------

class GuiApp : public host::ApplicationComponent {
  public:
    host::Texture tex = Solid({255, 255, 255, 128});
    void OnGUI() override {
        host::Engine& e = *AttachedEngine();
        e.Gui().BeginGroup({4, 4, 8, 8});
        e.Gui().DrawTexture({0, 0, 8, 8}, &tex);  // translucent: a second pass would show
    }
};

TEST(ImmediateDraw, TheEngineDrawsTheGuiOnlyInItsRepaintPass) {
    host::EngineSettings settings;
    settings.width = 16, settings.height = 16;
    host::Engine engine(std::move(settings));
    EXPECT_TRUE(engine.Framebuffer().HasDepth());
    EXPECT_TRUE(engine.Framebuffer().HasStencil());
    GuiApp app;
    engine.Attach(app);
    engine.Framebuffer().Clear({0, 0, 0, 255});
    ASSERT_TRUE(engine.RunFrame());
    EXPECT_EQ(engine.Framebuffer().At(5, 5), (Color32{128, 128, 128, 255}));
    EXPECT_EQ(engine.Framebuffer().At(3, 5), (Color32{0, 0, 0, 255}));
}

}  // namespace
}  // namespace hosttest
