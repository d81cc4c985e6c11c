#include "host/Rasterizer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "host/RasterKernels.h"
#include "host/RasterSpans.h"
#include "host/Texture.h"

namespace hosttest {
namespace {

using host::Color32;
using host::ColorF;
using host::PipelineState;
using host::RenderTarget;
using host::WindowVertex;

WindowVertex V(double x, double y, ColorF c = ColorF::White(), float u = 0, float v = 0, float z = 0) {
    WindowVertex w;
    w.x = x, w.y = y, w.z = z, w.color = c, w.u = u, w.v = v;
    return w;
}

// Each drawn pixel adds one to the stencil and nothing else changes: the stencil counts coverage.
PipelineState CountingState() {
    PipelineState s;
    s.colorMask = 0;
    s.depth = {host::CompareFunction::Always, false};
    s.stencil.enabled = true;
    s.stencil.compare = host::CompareFunction::Always;
    s.stencil.pass = host::StencilOp::IncrementSaturate;
    return s;
}

RenderTarget CountingTarget(int w, int h) {
    return RenderTarget(w, h, {false, true});
}

// Pixels whose coverage differs from `expected(x, y)`, as "x,y=count" (at most a few).
template <typename F>
std::string CoverageErrors(const RenderTarget& t, F expected) {
    std::string out;
    int errors = 0;
    for (int y = 0; y < t.Height(); ++y) {
        for (int x = 0; x < t.Width(); ++x) {
            const int c = t.StencilAt(x, y);
            if (c != expected(x, y) && errors++ < 8)
                out += std::to_string(x) + "," + std::to_string(y) + "=" + std::to_string(c) + " ";
        }
    }
    return out;
}

TEST(Rasterizer, RectanglesCoverThePixelsWhoseCentresTheyHoldLeftAndTopIncluded) {
    struct Case {
        double x0, y0, x1, y1;
        int cx0, cy0, cx1, cy1;  // covered columns and rows, end excluded
    };
    const Case cases[] = {
        {2, 3, 6, 5, 2, 3, 6, 5},              // whole pixels
        {2.5, 2.5, 5.5, 4.5, 2, 2, 5, 4},      // edges through centres: left and top in, right and bottom out
        {2.49, 2.51, 5.51, 4.49, 2, 3, 6, 4},  // just either side of the centres
        {3.2, 3.2, 3.7, 3.8, 3, 3, 4, 4},      // smaller than a pixel, holding its centre
        {3.6, 3.6, 3.9, 3.9, 0, 0, 0, 0},      // smaller than a pixel, missing its centre
        {-4, -4, 2, 1, 0, 0, 2, 1},            // clipped at the target's corner
        {7, 7, 7, 9, 0, 0, 0, 0},              // no width
    };
    for (bool fast : {true, false}) {
        for (const Case& c : cases) {
            RenderTarget t = CountingTarget(10, 10);
            host::Rasterizer r(&t);
            r.SetFastPathsEnabled(fast);
            r.SetPass(CountingState());
            r.DrawQuad({V(c.x0, c.y0), V(c.x1, c.y0), V(c.x1, c.y1), V(c.x0, c.y1)});
            EXPECT_EQ(
                CoverageErrors(
                    t, [&](int x, int y) { return x >= c.cx0 && x < c.cx1 && y >= c.cy0 && y < c.cy1; }),
                "")
                << "fast " << fast << " rect " << c.x0 << "," << c.y0 << " " << c.x1 << "," << c.y1;
        }
    }
}

TEST(Rasterizer, AJitteredTriangleMeshCoversEveryPixelOnce) {
    // A grid of 8 by 8 cells, 9 pixels apart with sub-pixel jitter, each cell split along a
    // random diagonal, triangles given in random winding: pixels well inside are covered
    // exactly once and none anywhere twice.
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> jitter(-2.9, 2.9);
    constexpr int kCells = 8;
    constexpr double kStep = 9;
    double px[kCells + 1][kCells + 1], py[kCells + 1][kCells + 1];
    for (int j = 0; j <= kCells; ++j) {
        for (int i = 0; i <= kCells; ++i) {
            // Outer vertices stay on the border, so the mesh is the square [4, 76].
            px[j][i] = 4 + i * kStep + (i > 0 && i < kCells ? jitter(rng) : 0);
            py[j][i] = 4 + j * kStep + (j > 0 && j < kCells ? jitter(rng) : 0);
        }
    }
    RenderTarget t = CountingTarget(80, 80);
    host::Rasterizer r(&t);
    r.SetPass(CountingState());
    auto tri = [&](int a, int b, int c, bool flip) {
        auto at = [&](int k) { return V(px[k / 100][k % 100], py[k / 100][k % 100]); };
        if (flip) {
            r.DrawTriangle(at(a), at(c), at(b));
        } else {
            r.DrawTriangle(at(a), at(b), at(c));
        }
    };
    for (int j = 0; j < kCells; ++j) {
        for (int i = 0; i < kCells; ++i) {
            const int a = j * 100 + i, b = a + 1, c = a + 101, d = a + 100;
            if (rng() & 1) {
                tri(a, b, c, rng() & 1), tri(a, c, d, rng() & 1);
            } else {
                tri(a, b, d, rng() & 1), tri(b, c, d, rng() & 1);
            }
        }
    }
    EXPECT_EQ(CoverageErrors(t, [](int x, int y) { return x >= 4 && x < 76 && y >= 4 && y < 76; }), "");
}

TEST(Rasterizer, AFanAroundASubPixelCentreHasNoGapsAndNoOverdraw) {
    constexpr int kSpokes = 23;
    const double cx = 20.3, cy = 17.7, radius = 14;
    RenderTarget t = CountingTarget(40, 40);
    host::Rasterizer r(&t);
    r.SetPass(CountingState());
    auto rim = [&](int k) {
        const double a = 2 * 3.14159265358979 * k / kSpokes;
        return V(cx + radius * std::cos(a), cy + radius * std::sin(a));
    };
    for (int k = 0; k < kSpokes; ++k)
        r.DrawTriangle(V(cx, cy), rim(k), rim(k + 1));
    // Inside the rim's inscribed circle everything is covered once; nothing twice anywhere.
    const double inner = radius * std::cos(3.14159265358979 / kSpokes) - 0.01;
    EXPECT_EQ(CoverageErrors(t,
                             [&](int x, int y) {
                                 const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
                                 const int c = t.StencilAt(x, y);
                                 if (dx * dx + dy * dy < inner * inner) return 1;
                                 return c <= 1 ? c : 1;
                             }),
              "");
}

TEST(Rasterizer, HugeTrianglesAreClippedWithoutGaps) {
    RenderTarget t = CountingTarget(32, 24);
    host::Rasterizer r(&t);
    r.SetPass(CountingState());
    // Two triangles sharing a diagonal far beyond the guard band, covering the target.
    r.DrawTriangle(V(-3e7, -2e7), V(4e7, -1e7), V(5e7, 6e7));
    r.DrawTriangle(V(-3e7, -2e7), V(5e7, 6e7), V(-1e7, 5e7));
    EXPECT_EQ(CoverageErrors(t, [](int, int) { return 1; }), "");
}

TEST(Rasterizer, LinesDrawEachPixelBetweenTheirEndsOnceEndExcluded) {
    RenderTarget t = CountingTarget(12, 12);
    host::Rasterizer r(&t);
    r.SetPass(CountingState());
    // A closed strip of three lines: shared ends are drawn once.
    r.DrawLine(V(1.5, 1.5), V(9.5, 1.5));
    r.DrawLine(V(9.5, 1.5), V(9.5, 7.5));
    r.DrawLine(V(9.5, 7.5), V(1.5, 1.5));
    EXPECT_EQ(t.StencilAt(1, 1), 1);
    EXPECT_EQ(t.StencilAt(8, 1), 1);
    EXPECT_EQ(t.StencilAt(9, 1), 1);  // the second line's start
    EXPECT_EQ(t.StencilAt(9, 7), 1);  // the third line's start
    EXPECT_EQ(t.StencilAt(9, 8), 0);
    int total = 0;
    for (uint8_t s : t.Stencil()) {
        EXPECT_LE(s, 1);
        total += s;
    }
    EXPECT_EQ(total, 8 + 6 + 8);  // each line's major-axis length
}

// Random scenes of quads and triangles under many passes, drawn by the general per-pixel loop
// without the rectangle path, and again by each kernel level with it: the same bytes in
// every plane.
struct Planes {
    std::vector<Color32> color;
    std::vector<float> depth;
    std::vector<uint8_t> stencil;
    bool operator==(const Planes&) const = default;
};

Planes PlanesOf(RenderTarget& t) {
    return {{t.Pixels().begin(), t.Pixels().end()},
            {t.Depth().begin(), t.Depth().end()},
            {t.Stencil().begin(), t.Stencil().end()}};
}

// Draws seeds 1..seeds at every kernel level the machine has, fast paths on and off, and
// expects the general loop's planes (draw(seed, level, fast) gives them).
template <typename Draw>
void ExpectEveryLevelDrawsTheGeneralLoopsBytes(uint32_t seeds, Draw draw) {
    using host::raster::KernelLevel;
    for (uint32_t seed = 1; seed <= seeds; ++seed) {
        const Planes reference = draw(seed, KernelLevel::General, false);
        for (KernelLevel level : {KernelLevel::General, KernelLevel::Portable, KernelLevel::Sse2,
                                  KernelLevel::Avx2, KernelLevel::Avx512}) {
            if (!host::raster::KernelLevelAvailable(level)) continue;
            for (bool fast : {false, true})
                ASSERT_TRUE(draw(seed, level, fast) == reference)
                    << "seed " << seed << " level " << static_cast<int>(level) << " fast " << fast;
        }
    }
}

Planes DrawRandomScene(uint32_t seed, host::raster::KernelLevel level, bool fast) {
    host::raster::SetKernelLevel(level);
    std::mt19937 rng(seed);
    auto uni = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); };
    host::Texture tex(13, 7);
    for (size_t i = 0; i < tex.Texels().size(); ++i)
        tex.Texels()[i] = {static_cast<uint8_t>(i * 37), static_cast<uint8_t>(i * 11),
                           static_cast<uint8_t>(255 - i),
                           static_cast<uint8_t>(i * 53 + (i % 4 == 0 ? 255 : 0))};
    namespace sb = host::shaderbits;
    const uint32_t bits[] = {0,
                             sb::kTexture,
                             sb::kTexture | sb::kUseClip | sb::kTransparent,
                             sb::kOpaque,
                             sb::kOpaque | sb::kTexture | sb::kUntiColor,
                             sb::kAdd | sb::kIndex1,
                             sb::kSub | sb::kIndex0 | sb::kTexture,
                             sb::kTexture | sb::kBlend,
                             sb::kSetClip | sb::kTexture,
                             sb::kSetClip | sb::kMaskMode,
                             sb::kTexture | sb::kAlphaTest | sb::kUntiColor,
                             sb::kTexture | sb::kOpaTrans2,
                             sb::kGui | sb::kUseClip,
                             sb::kClearDepth | sb::kClearStencil,
                             sb::kClearDepth};
    RenderTarget t(48, 40, {true, true});
    t.Clear({10, 20, 30, 200});
    for (size_t i = 0; i < t.Stencil().size(); ++i)
        t.Stencil()[i] = static_cast<uint8_t>(i % 3 == 0);
    for (size_t i = 0; i < t.Depth().size(); ++i)
        t.Depth()[i] = static_cast<float>(i % 5) * 0.25f;
    host::Rasterizer r(&t);
    r.SetFastPathsEnabled(fast);
    for (int q = 0; q < 40; ++q) {
        host::PassProperties props;
        props.mainTexture = &tex;
        props.blendColor = {0.2f, 0.9f, 0.4f, 1};
        props.blendAlpha = 0.3f;
        if (q % 13 == 12) {
            // Writes from outside the rasteriser, which its tiles must not miss.
            t.Stencil()[rng() % t.Stencil().size()] ^= 1;
            t.Depth()[rng() % t.Depth().size()] = 0;
        }
        host::PipelineState st = host::PipelineStateForShaderBits(bits[rng() % std::size(bits)]);
        if (rng() % 6 == 0) st.depth.write = !st.depth.write;
        if (rng() % 5 == 0) st.cull = rng() % 2 ? host::CullMode::Back : host::CullMode::Front;
        r.SetPass(st, props);
        if (rng() % 4 == 0) tex.SetWrap(rng() % 2 ? host::WrapMode::Repeat : host::WrapMode::Clamp);
        if (q % 11 == 10) {
            // Clears only mark the tiles; what is drawn next must see the cleared values.
            t.ClearStencil(static_cast<uint8_t>(rng() % 3));
            if (rng() % 2) t.ClearDepth(static_cast<float>(rng() % 5) * 0.25f);
        }
        double x0 = uni(-8, 40), y0 = uni(-8, 34), x1 = x0 + uni(0.3, 30), y1 = y0 + uni(0.3, 30);
        if (q % 4 == 3) {
            // On whole tiles, and sometimes the whole target: stencil writes that only set tiles.
            x0 = 8.0 * (rng() % 5), y0 = 8.0 * (rng() % 4), x1 = x0 + 8.0 * (1 + rng() % 3),
            y1 = y0 + 8.0 * (1 + rng() % 3);
            if (rng() % 3 == 0) x0 = 0, y0 = 0, x1 = 48, y1 = 40;
        }
        float u0 = static_cast<float>(uni(-0.5, 1)), u1 = static_cast<float>(uni(0, 1.5));
        float v0 = static_cast<float>(uni(-0.5, 1)), v1 = static_cast<float>(uni(0, 1.5));
        const uint8_t alphas[] = {0, 255, static_cast<uint8_t>(rng())};
        ColorF c{static_cast<float>(uni(0, 1)), static_cast<float>(uni(0, 1)), static_cast<float>(uni(0, 1)),
                 alphas[rng() % 3] / 255.0f};
        bool swap = rng() % 2;
        if (q % 9 == 4) {
            // The texture 1:1 at a whole pixel, white or tinted, partly outside the target.
            x0 = static_cast<double>(rng() % 48) - 6, y0 = static_cast<double>(rng() % 40) - 3;
            x1 = x0 + tex.Width(), y1 = y0 + tex.Height();
            u0 = 0, u1 = 1, v0 = 1, v1 = 0, swap = false;
            if (rng() % 2) c = ColorF::White();
        }
        const float z = static_cast<float>(rng() % 5) * 0.25f;
        if (rng() % 5 == 0) {
            // A triangle with its own colours and depths.
            r.DrawTriangle(V(uni(-5, 50), uni(-5, 45), c, u0, v0, z),
                           V(uni(-5, 50), uni(-5, 45), {1, 0, 0, 0.5f}, u1, v0, 0.1f),
                           V(uni(-5, 50), uni(-5, 45), {0, 1, 1, 1}, u0, v1, 0.9f));
            continue;
        }
        // Corners with affine texture coordinates, u along x and v along y or the other way.
        auto corner = [&](double x, double y, int ix, int iy) {
            const float uu = swap ? (iy ? u1 : u0) : (ix ? u1 : u0);
            const float vv = swap ? (ix ? v1 : v0) : (iy ? v1 : v0);
            return V(x, y, c, uu, vv, z);
        };
        std::array<WindowVertex, 4> quad = {corner(x0, y0, 0, 0), corner(x1, y0, 1, 0), corner(x1, y1, 1, 1),
                                            corner(x0, y1, 0, 1)};
        const int start = static_cast<int>(rng() % 4);
        const bool reverse = rng() % 2;
        std::array<WindowVertex, 4> ordered;
        for (int k = 0; k < 4; ++k)
            ordered[static_cast<size_t>(k)] = quad[static_cast<size_t>((start + (reverse ? 4 - k : k)) % 4)];
        r.DrawQuad(ordered);
    }
    host::raster::SetKernelLevel(host::raster::KernelLevel::Auto);
    return PlanesOf(t);
}

TEST(Rasterizer, FastPathsAndKernelsGiveTheSameBytesAsTheGeneralLoop) {
    ExpectEveryLevelDrawsTheGeneralLoopsBytes(60, DrawRandomScene);
}

// Quads of every width from 1 to 40 and a few wider than a strip of the sprite path, solid and
// textured (1:1, scaled, mirrored, wrapped, tinted or not) under the passes sprites take.
Planes DrawWidths(uint32_t seed, host::raster::KernelLevel level, bool fast) {
    host::raster::SetKernelLevel(level);
    std::mt19937 rng(seed);
    host::Texture tex(53, 29);
    // Seeds past 12: columns of clear, then opaque, then mixed texels, as sprites have them, so
    // whole vectors of fragments and whole runs are clear or opaque.
    // Seeds past 24: besides, whole rows clear above, below and amid the others, as a figure
    // with empty rows over and under it, and rows whose texels end or start early.
    const bool bands = seed > 12, clearRows = seed > 24;
    for (size_t i = 0; i < tex.Texels().size(); ++i) {
        const size_t x = i % 53, y = i / 53;
        const auto mixed = static_cast<uint8_t>(i % 3 == 0 ? 0 : i % 3 == 1 ? 255 : i * 29);
        const bool clear = clearRows && (y < 5 || y > 22 || y % 6 == 0 || (y % 4 == 1 && x > 30 + y % 3) ||
                                         (y % 4 == 3 && x < 20 + y % 5));
        tex.Texels()[i] = {static_cast<uint8_t>(i * 7), static_cast<uint8_t>(i * 13), static_cast<uint8_t>(i),
                           clear ? uint8_t{0} : bands ? static_cast<uint8_t>(x < 17 ? 0 : x < 35 ? 255 : mixed) : mixed};
    }
    namespace sb = host::shaderbits;
    const uint32_t bits[] = {sb::kTexture | sb::kTransparent, sb::kTexture | sb::kOpaque,
                             sb::kTexture | sb::kTransparent | sb::kUseClip, sb::kTexture | sb::kAlphaTest,
                             sb::kTransparent | sb::kUseClip, sb::kOpaque, sb::kTransparent};
    RenderTarget t(300, 24, {true, true});
    t.Clear({40, 80, 120, 255});
    for (size_t i = 0; i < t.Stencil().size(); ++i)
        t.Stencil()[i] = static_cast<uint8_t>(i % 7 == 0);
    host::Rasterizer r(&t);
    r.SetFastPathsEnabled(fast);
    std::vector<double> widths;
    for (int w = 1; w <= 40; ++w)
        widths.push_back(w);
    for (double w : {255.0, 257.0, 300.0, 17.5, 31.25})
        widths.push_back(w);
    for (double w : widths) {
        host::PassProperties props;
        props.mainTexture = &tex;
        r.SetPass(host::PipelineStateForShaderBits(bits[rng() % std::size(bits)]), props);
        tex.SetWrap(rng() % 3 == 0 ? host::WrapMode::Repeat : host::WrapMode::Clamp);
        const double x0 = static_cast<double>(rng() % 280) - 10 + (rng() % 4 == 0 ? 0.5 : 0);
        const double y0 = static_cast<double>(rng() % 20) - 4, h = 1 + rng() % 12;
        // Texel units: 1:1 mostly (sometimes a hair under, from a source rectangle inset by a
        // fraction of a texel, as images are drawn), else scaled, mirrored (rows too, 1:1 or
        // scaled) or past the edge.
        const bool hair = rng() % 3 == 0;
        const double sx = rng() % 2 ? (hair ? 1 - 0.015 / w : 1) : (rng() % 2 ? 0.5 : -1.5);
        const double sy = rng() % 2 ? (hair ? 1 - 0.015 / h : 1) : (rng() % 2 ? -0.75 : -1);
        const double tx = rng() % 20 + (hair ? 0.005 : 0), ty = rng() % 10 + (hair ? 0.005 : 0);
        const auto u = [&](double px) { return static_cast<float>((tx + px * sx) / tex.Width()); };
        const auto v = [&](double py) { return static_cast<float>(1 - (ty + py * sy) / tex.Height()); };
        const ColorF c = rng() % 2 ? ColorF::White() : ColorF{0.8f, 0.3f, 1, rng() % 2 ? 1 : 0.6f};
        const float z = static_cast<float>(rng() % 3) * 0.5f;
        r.DrawQuad({V(x0, y0, c, u(0), v(0), z), V(x0 + w, y0, c, u(w), v(0), z),
                    V(x0 + w, y0 + h, c, u(w), v(h), z), V(x0, y0 + h, c, u(0), v(h), z)});
        // A slanted triangle of the same colour, depth and texture: textured spans one row at a time.
        r.DrawTriangle(V(x0, y0, c, u(0), v(0), z), V(x0 + w, y0 + h / 2, c, u(w), v(0), z),
                       V(x0 + w / 3, y0 + h, c, u(0), v(h), z));
    }
    host::raster::SetKernelLevel(host::raster::KernelLevel::Auto);
    return PlanesOf(t);
}

TEST(Rasterizer, QuadsAndSpritesOfEveryWidthGiveTheSameBytesAsTheGeneralLoop) {
    ExpectEveryLevelDrawsTheGeneralLoopsBytes(32, DrawWidths);
}

// Sprites drawn 1:1 from the frames of a picture that holds them side by side, each frame with
// its own clear rows and ends (as map chips are), whole frames and parts of them, rows upright
// and mirrored, tinted or not, under the passes sprites take; the picture changes halfway. More
// strips are drawn than a texture keeps (Texture::kStrips).
Planes DrawFrameStrips(uint32_t seed, host::raster::KernelLevel level, bool fast) {
    host::raster::SetKernelLevel(level);
    std::mt19937 rng(seed);
    constexpr int32_t kFrame = 40, kFrames = 5, kH = 24;
    host::Texture tex(kFrame * kFrames, kH);
    auto paint = [&](int shift) {
        for (int32_t y = 0; y < kH; ++y)
            for (int32_t x = 0; x < kFrame * kFrames; ++x) {
                const int32_t f = x / kFrame, cx = x % kFrame;
                // A diamond a frame, edged with blended texels, over rows that start lower and
                // end higher from frame to frame.
                const int32_t d = std::abs(cx - 20) + 2 * std::abs(y - 13) + f + shift;
                const bool clear = y < 2 + f || y > kH - 2 - f || d > 26;
                // Odd frames have no edge: their rows are opaque all along their bounds.
                const auto a = static_cast<uint8_t>(clear ? 0 : d > 23 && f % 2 == 0 ? 40 + x * 7 + y : 255);
                tex.Texels()[static_cast<size_t>(y * kFrame * kFrames + x)] = {
                    static_cast<uint8_t>(x * 5), static_cast<uint8_t>(y * 9), static_cast<uint8_t>(x + y), a};
            }
    };
    paint(0);
    namespace sb = host::shaderbits;
    const uint32_t bits[] = {sb::kTexture | sb::kTransparent, sb::kTexture | sb::kOpaque,
                             sb::kTexture | sb::kTransparent | sb::kUseClip, sb::kTexture | sb::kAlphaTest};
    RenderTarget t(300, 48, {true, true});
    t.Clear({40, 80, 120, 255});
    for (size_t i = 0; i < t.Stencil().size(); ++i)
        t.Stencil()[i] = static_cast<uint8_t>(i % 7 == 0);
    host::Rasterizer r(&t);
    r.SetFastPathsEnabled(fast);
    for (int i = 0; i < 40; ++i) {
        if (i == 20) paint(3);
        host::PassProperties props;
        props.mainTexture = &tex;
        r.SetPass(host::PipelineStateForShaderBits(bits[rng() % std::size(bits)]), props);
        // A whole frame or a part of one, as tall as the picture or over half of it.
        const int32_t f = static_cast<int32_t>(rng() % kFrames);
        const int32_t inset = rng() % 2 ? 0 : static_cast<int32_t>(rng() % 9);
        const int32_t w = kFrame - inset - (rng() % 2 ? 0 : static_cast<int32_t>(rng() % 9));
        const int32_t h = kH / 2 + static_cast<int32_t>(rng() % (kH / 2 + 1));
        const bool mirrored = rng() % 3 == 0;
        const double tx = f * kFrame + inset;
        const double ty = mirrored ? h + static_cast<int32_t>(rng() % (kH - h + 1)) : rng() % (kH - h + 1);
        const double sy = mirrored ? -1 : 1;
        const double x0 = static_cast<double>(rng() % 280) - 10, y0 = static_cast<double>(rng() % 40) - 8;
        const auto u = [&](double px) { return static_cast<float>((tx + px) / tex.Width()); };
        const auto v = [&](double py) { return static_cast<float>(1 - (ty + py * sy) / tex.Height()); };
        const ColorF c = rng() % 3 ? ColorF::White() : ColorF{0.8f, 0.3f, 1, rng() % 2 ? 1 : 0.6f};
        const float z = static_cast<float>(rng() % 3) * 0.5f;
        r.DrawQuad({V(x0, y0, c, u(0), v(0), z), V(x0 + w, y0, c, u(w), v(0), z),
                    V(x0 + w, y0 + h, c, u(w), v(h), z), V(x0, y0 + h, c, u(0), v(h), z)});
    }
    host::raster::SetKernelLevel(host::raster::KernelLevel::Auto);
    return PlanesOf(t);
}

TEST(Rasterizer, SpritesFromTheFramesOfAPictureGiveTheSameBytesAsTheGeneralLoop) {
    ExpectEveryLevelDrawsTheGeneralLoopsBytes(16, DrawFrameStrips);
}

// Opaque rows and runs of every length from 1 to past eight vectors of the widest kernel, which
// copies them by overlapping vectors up to eight and by a loop beyond: a picture whose row y is
// opaque over 3y + 1 texels from a column that moves along, in odd rows split by one blended
// texel, drawn whole and in parts.
Planes DrawOpaqueRowsOfEveryLength(uint32_t seed, host::raster::KernelLevel level, bool fast) {
    host::raster::SetKernelLevel(level);
    std::mt19937 rng(seed);
    constexpr int32_t kW = 190, kH = 60;
    host::Texture tex(kW, kH);
    for (int32_t y = 0; y < kH; ++y) {
        const int32_t first = y % 5, end = std::min(kW, first + 3 * y + 1);
        for (int32_t x = 0; x < kW; ++x) {
            const bool inside = x >= first && x < end;
            const auto a = static_cast<uint8_t>(!inside ? 0 : y % 2 == 1 && x == (first + end) / 2 ? 128 : 255);
            tex.Texels()[static_cast<size_t>(y * kW + x)] = {static_cast<uint8_t>(x * 3), static_cast<uint8_t>(y * 4),
                                                             static_cast<uint8_t>(x ^ y), a};
        }
    }
    namespace sb = host::shaderbits;
    RenderTarget t(220, 80, {true, true});
    t.Clear({40, 80, 120, 255});
    host::Rasterizer r(&t);
    r.SetFastPathsEnabled(fast);
    host::PassProperties props;
    props.mainTexture = &tex;
    r.SetPass(host::PipelineStateForShaderBits(sb::kGui | sb::kTexture | sb::kTransparent), props);
    for (int i = 0; i < 6; ++i) {
        // The whole picture first, then parts of it: columns cut off either side, rows as tall
        // as half the picture or more.
        const int32_t left = i == 0 ? 0 : static_cast<int32_t>(rng() % 40);
        const int32_t w = i == 0 ? kW : kW - left - static_cast<int32_t>(rng() % 40);
        const int32_t top = i == 0 ? 0 : static_cast<int32_t>(rng() % (kH / 2));
        const int32_t h = i == 0 ? kH : kH / 2 + static_cast<int32_t>(rng() % (kH / 2 - top + 1));
        const double x0 = static_cast<double>(rng() % 30), y0 = static_cast<double>(rng() % 20);
        const auto u = [&](double px) { return static_cast<float>((left + px) / kW); };
        const auto v = [&](double py) { return static_cast<float>(1 - (top + py) / kH); };
        const ColorF c = ColorF::White();
        r.DrawQuad({V(x0, y0, c, u(0), v(0)), V(x0 + w, y0, c, u(w), v(0)), V(x0 + w, y0 + h, c, u(w), v(h)),
                    V(x0, y0 + h, c, u(0), v(h))});
    }
    host::raster::SetKernelLevel(host::raster::KernelLevel::Auto);
    return PlanesOf(t);
}

TEST(Rasterizer, OpaqueRowsOfEveryLengthGiveTheSameBytesAsTheGeneralLoop) {
    ExpectEveryLevelDrawsTheGeneralLoopsBytes(4, DrawOpaqueRowsOfEveryLength);
}

// Solid quads of every width from 1 to 40 and some wider, of every height to 12, blended,
// opaque and clear, in a clip set over the whole target and over a cleared depth, as the
// drawing engine draws its translucent shapes: where every test is known to pass the fill
// writes the colour alone, in rows of every shape (a vector and a part, two vectors, pairs,
// an overlapping last vector), and gives the general loop's bytes.
Planes DrawClippedWidths(uint32_t seed, host::raster::KernelLevel level, bool fast) {
    host::raster::SetKernelLevel(level);
    std::mt19937 rng(seed);
    RenderTarget t(300, 24, {true, true});
    t.Clear({40, 80, 120, 255});
    t.ClearDepth(1);
    t.ClearStencil(0);
    host::Rasterizer r(&t);
    r.SetFastPathsEnabled(fast);
    namespace sb = host::shaderbits;
    r.SetPass(host::PipelineStateForShaderBits(sb::kSetClip));
    r.DrawQuad({V(0, 0), V(300, 0), V(300, 24), V(0, 24)});
    const uint32_t bits[] = {sb::kTransparent | sb::kUseClip, sb::kTransparent, sb::kOpaque | sb::kUseClip};
    std::vector<int> widths;
    for (int w = 1; w <= 40; ++w)
        widths.push_back(w);
    for (int w : {48, 63, 64, 65, 96, 128, 255, 300})
        widths.push_back(w);
    for (int w : widths) {
        r.SetPass(host::PipelineStateForShaderBits(bits[rng() % std::size(bits)]));
        const double x0 = static_cast<double>(rng() % 300) - 10, y0 = static_cast<double>(rng() % 24) - 3;
        const double h = 1 + rng() % 12;
        const uint8_t alphas[] = {0, 255, static_cast<uint8_t>(rng())};
        const ColorF c{static_cast<float>(rng() % 256) / 255, static_cast<float>(rng() % 256) / 255,
                       static_cast<float>(rng() % 256) / 255, alphas[rng() % 3] / 255.0f};
        r.DrawQuad({V(x0, y0, c), V(x0 + w, y0, c), V(x0 + w, y0 + h, c), V(x0, y0 + h, c)});
    }
    host::raster::SetKernelLevel(host::raster::KernelLevel::Auto);
    return PlanesOf(t);
}

TEST(Rasterizer, SolidQuadsInAClipSetEverywhereGiveTheSameBytesAsTheGeneralLoop) {
    ExpectEveryLevelDrawsTheGeneralLoopsBytes(12, DrawClippedWidths);
}

// Solid rectangles on their edge cases (edges on, beside and a tie away from pixel centres,
// cut by the target's borders or the scissor, no area or none once snapped, off the target,
// past the guard band, depths out of range or not numbers, colours out of range, corners in
// every order) under passes with depth, stencil, blending and culling, some colours drawn
// again after another pass: the solid-rectangle path gives the triangles' bytes.
RenderTarget SolidRectsTarget() {
    RenderTarget t(40, 30, {true, true});
    t.Clear({40, 80, 120, 200});
    for (size_t i = 0; i < t.Stencil().size(); ++i)
        t.Stencil()[i] = static_cast<uint8_t>(i % 5 == 0);
    for (size_t i = 0; i < t.Depth().size(); ++i)
        t.Depth()[i] = static_cast<float>(i % 4) * 0.25f + 0.1f;
    return t;
}

Planes DrawSolidRects(host::raster::KernelLevel level, bool fast) {
    host::raster::SetKernelLevel(level);
    RenderTarget t = SolidRectsTarget();
    host::Rasterizer r(&t);
    r.SetFastPathsEnabled(fast);
    const double nan = std::nan(""), tie = 1.0 / 512;
    struct Rect {
        double x0, y0, x1, y1;
        float z;
    };
    const Rect rects[] = {
        {2, 3, 9, 8, 0.3f},                              // whole pixels
        {2.5, 2.5, 7.5, 6.5, 0.3f},                      // edges through centres
        {2.49, 2.51, 7.51, 6.49, 0.6f},                  // just either side of them
        {2.5 - tie, 1.5 + tie, 6.5 + tie, 4.5 - tie, 0},  // half a snapping step off: ties to even
        {3.2, 3.2, 3.7, 3.8, 0.5f},                      // under a pixel, holding its centre
        {3.6, 3.6, 3.9, 3.9, 0.5f},                      // under a pixel, missing it
        {-3.3, -2.7, 5.6, 4.4, 0.2f},                    // over the top-left corner
        {35.2, 25.7, 45, 33, 0.8f},                      // over the bottom-right corner
        {-100, 12.25, 1000, 13.75, 0.4f},                // across the whole width
        {-10, -8, -2, -1, 0.1f},                         // off the target
        {41, 5, 48, 9, 0.1f},                            // off its right
        {7, 7, 7, 12, 0.5f},                             // no width
        {7, 7, 12, 7, 0.5f},                             // no height
        {7, 7, 7 + 1.0 / 1024, 12, 0.5f},                // none once snapped
        {-2e6, 4, 20, 9, 0.5f},                          // past the guard band
        {9, 9, 19, 19, static_cast<float>(nan)},         // not numbers: nothing drawn
        {nan, 9, 19, 19, 0.5f},
        {10, 10, 20, std::numeric_limits<double>::infinity(), 0.5f},
        {5, 5, 15, 15, -0.5f},                           // depths out of range, clamped
        {6, 4, 16, 14, 1.5f},
        {8, 2, 18, 12, -0.0f},
    };
    // Colours in range, out of it and not numbers; channels of n/512, n odd, lie half a step
    // between two of 1/65280 (ties, to even).
    const float inf = std::numeric_limits<float>::infinity(), nanf = std::numeric_limits<float>::quiet_NaN();
    const ColorF colours[] = {{1, 0.5f, 0.25f, 0.5f},           {0.2f, 0.9f, 0.4f, 1},
                              {0.7f, 0.1f, 1, 0},               {1.5f, -0.2f, 0.5f, 0.3f},
                              {0.3f, 0.3f, 0.3f, 0.999f},       {1.0f / 512, 3.0f / 512, 5.0f / 512, 0.75f},
                              {nanf, inf, -inf, 0.6f},          {-0.0f, 0.5f, 255.0f / 512, nanf},
                              {0.25f, 0.75f, 0.125f, 1.0f / 512}};
    namespace sb = host::shaderbits;
    const uint32_t bits[] = {sb::kTransparent | sb::kUseClip, sb::kOpaque, sb::kTransparent, sb::kOpaque | sb::kUntiColor,
                             sb::kAdd | sb::kIndex1, sb::kSetClip, sb::kSetClip | sb::kMaskMode, sb::kGui | sb::kUseClip,
                             sb::kClearDepth | sb::kClearStencil, sb::kTransparent | sb::kUntiColor};
    size_t k = 0;
    for (size_t p = 0; p < std::size(bits) * 3; ++p) {
        PipelineState st = host::PipelineStateForShaderBits(bits[p % std::size(bits)]);
        if (p / std::size(bits) == 1) st.depth.write = !st.depth.write;
        if (p / std::size(bits) == 2) st.cull = p % 2 ? host::CullMode::Back : host::CullMode::Front;
        r.SetPass(st);
        r.SetScissor(p % 4 == 3 ? std::optional<host::RectInt>(host::RectInt{3, 4, 30, 19}) : std::nullopt);
        for (const Rect& q : rects) {
            // Five quads a colour, so that the last colour of a pass comes again under the
            // next, where its fragment differs.
            const ColorF c = colours[(k++ / 5) % std::size(colours)];
            const std::array<WindowVertex, 4> corners = {V(q.x0, q.y0, c, 0, 0, q.z), V(q.x1, q.y0, c, 0, 0, q.z),
                                                         V(q.x1, q.y1, c, 0, 0, q.z), V(q.x0, q.y1, c, 0, 0, q.z)};
            const size_t start = k % 4;
            const bool reverse = k % 3 == 0;
            std::array<WindowVertex, 4> ordered;
            for (size_t i = 0; i < 4; ++i)
                ordered[i] = corners[(start + (reverse ? 4 - i : i)) % 4];
            r.DrawQuad(ordered);
        }
    }
    host::raster::SetKernelLevel(host::raster::KernelLevel::Auto);
    return PlanesOf(t);
}

TEST(Rasterizer, SolidRectanglesOnTheirEdgeCasesGiveTheTrianglesBytes) {
    using host::raster::KernelLevel;
    const Planes reference = DrawSolidRects(KernelLevel::General, false);
    // The cases draw something in every plane.
    RenderTarget blank = SolidRectsTarget();
    const Planes untouched = PlanesOf(blank);
    EXPECT_NE(reference.color, untouched.color);
    EXPECT_NE(reference.depth, untouched.depth);
    EXPECT_NE(reference.stencil, untouched.stencil);
    for (KernelLevel level :
         {KernelLevel::General, KernelLevel::Portable, KernelLevel::Sse2, KernelLevel::Avx2, KernelLevel::Avx512}) {
        if (!host::raster::KernelLevelAvailable(level)) continue;
        for (bool fast : {false, true})
            EXPECT_TRUE(DrawSolidRects(level, fast) == reference) << "level " << static_cast<int>(level) << " fast " << fast;
    }
}

// Rectangles drawn by their edges, on their edge cases (mirrored either way, whole pixels 1:1,
// a hair under 1:1, no area once snapped, past the guard band, not finite, depth out of range,
// off the target) under the passes sprites and shapes take (blended, replacing, alpha tested,
// in a clip, culled, without a texture), tinted or not, clamped or wrapped, in a scissor or
// not, each under the main texture swapped in after its pass, some drawn again wrapped the other
// way: the general loop's bytes for their corners' quads under a pass set with that texture.
TEST(Rasterizer, RectanglesGiveTheBytesOfTheirCornersQuad) {
    using host::raster::KernelLevel;
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    struct Edges {
        double left, top, right, bottom;
    };
    const Edges edges[] = {
        {2.3, 1.7, 30.6, 20.2},
        {30.6, 1.7, 2.3, 20.2},
        {2.3, 20.2, 30.6, 1.7},
        {30.6, 20.2, 2.3, 1.7},
        {4, 3, 17, 10},
        {-6, 30, 34, 59},
        {5.005, 2.005, 17.99, 8.99},
        {7, 4, 7, 20},
        {7.0001, 4, 7.0002, 9},
        {-3e6, 2, 20, 9},
        {kNaN, 2, 20, 9},
        {3, 2, 20, kNaN},
        {-20, -20, 70, 60},
        {50, 10, 60, 20},
        {0.5, 0.5, 1.5, 39.5},
        {11.5, 3.25, 12.49, 30},
    };
    namespace sb = host::shaderbits;
    const uint32_t bits[] = {sb::kGui | sb::kTexture | sb::kTransparent,
                             sb::kGui | sb::kTexture | sb::kOpaque,
                             sb::kTexture | sb::kAlphaTest | sb::kUntiColor,
                             sb::kTexture | sb::kTransparent | sb::kUseClip,
                             sb::kTexture | sb::kBlend,
                             sb::kTransparent};
    auto draw = [&](KernelLevel level, bool rects, bool fast) {
        host::raster::SetKernelLevel(level);
        host::Texture noise(13, 7), figure(40, 30);
        for (size_t i = 0; i < noise.Texels().size(); ++i)
            noise.Texels()[i] = {static_cast<uint8_t>(i * 37), static_cast<uint8_t>(i * 11),
                                 static_cast<uint8_t>(255 - i),
                                 static_cast<uint8_t>(i * 53 + (i % 4 == 0 ? 255 : 0))};
        // A sprite's texels: clear rows above and below, clear, opaque and mixed columns.
        for (size_t i = 0; i < figure.Texels().size(); ++i) {
            const size_t x = i % 40, y = i / 40;
            const bool clear = y < 4 || y > 25 || x < 6;
            figure.Texels()[i] = {static_cast<uint8_t>(i * 7), static_cast<uint8_t>(i * 13),
                                  static_cast<uint8_t>(i),
                                  clear    ? uint8_t{0}
                                  : x < 24 ? uint8_t{255}
                                           : static_cast<uint8_t>(i * 29)};
        }
        RenderTarget t(48, 40, {true, true});
        t.Clear({10, 20, 30, 200});
        for (size_t i = 0; i < t.Stencil().size(); ++i)
            t.Stencil()[i] = static_cast<uint8_t>(i % 3 == 0);
        host::Rasterizer r(&t);
        r.SetFastPathsEnabled(fast);
        std::vector<Planes> after;  // each draw's, so that none is hidden by those over it
        int n = 0;
        for (const uint32_t b : bits) {
            for (const Edges& e : edges) {
                ++n;
                host::PipelineState st = host::PipelineStateForShaderBits(b);
                if (n % 7 == 3) st.cull = n % 2 ? host::CullMode::Back : host::CullMode::Front;
                host::Texture& tex = n % 3 == 0 ? noise : figure;
                tex.SetWrap(n / 2 % 2 == 0 ? host::WrapMode::Repeat : host::WrapMode::Clamp);
                host::PassProperties props;
                props.mainTexture = rects ? (n % 2 ? &noise : &figure) : &tex;
                r.SetPass(st, props);
                if (rects) r.SetMainTexture(&tex);
                r.SetScissor(n % 4 == 1 ? std::optional<host::RectInt>({5, 3, 30, 20}) : std::nullopt);
                host::WindowRect w;
                w.left = e.left, w.top = e.top, w.right = e.right, w.bottom = e.bottom;
                w.z = n % 6 == 5 ? -0.5f : n % 6 == 4 ? 2.0f : static_cast<float>(n % 4) * 0.25f;
                if (n % 11 == 10) w.z = std::numeric_limits<float>::quiet_NaN();
                w.color = n % 2 ? ColorF::White() : ColorF{0.8f, 0.3f, 1, n % 4 == 0 ? 1 : 0.6f};
                // Texel units 1:1 from the edges for the most part, else scaled, past the edge
                // (the whole strip in the texture's next repeat, too) or turned round.
                const double width = std::abs(e.right - e.left), height = std::abs(e.bottom - e.top);
                const double su = n % 3 == 2 ? 0.5 : 1, sv = n % 5 == 4 ? 1.25 : 1;
                const double uFirst = 0.1 + (n % 6 == 1 ? tex.Width() : 0);
                w.u0 = static_cast<float>(uFirst / tex.Width());
                w.u1 = static_cast<float>((uFirst + su * width) / tex.Width());
                w.vTop = static_cast<float>(1 - 0.2 / tex.Height());
                w.vBottom = static_cast<float>(1 - (0.2 + sv * height) / tex.Height());
                if (n % 4 == 2) std::swap(w.u0, w.u1);
                if (n % 8 == 5) std::swap(w.vTop, w.vBottom);
                auto drawOne = [&] {
                    if (rects) {
                        r.DrawRect(w);
                        return;
                    }
                    auto corner = [&](double x, double y, float u, float v) {
                        return V(x, y, w.color, u, v, w.z);
                    };
                    r.DrawQuad({corner(w.left, w.top, w.u0, w.vTop), corner(w.right, w.top, w.u1, w.vTop),
                                corner(w.right, w.bottom, w.u1, w.vBottom),
                                corner(w.left, w.bottom, w.u0, w.vBottom)});
                };
                drawOne();
                after.push_back(PlanesOf(t));
                if (n % 3 == 1) {
                    // The same again, wrapped the other way: what is known of the last sprite's
                    // texels does not hold for it.
                    tex.SetWrap(tex.Wrap() == host::WrapMode::Repeat ? host::WrapMode::Clamp
                                                                     : host::WrapMode::Repeat);
                    r.SetMainTexture(&tex);
                    if (!rects) r.SetPass(st, {&tex});
                    drawOne();
                    after.push_back(PlanesOf(t));
                }
            }
        }
        host::raster::SetKernelLevel(KernelLevel::Auto);
        return after;
    };
    // Against the general loop's bytes, as the quads themselves.
    const std::vector<Planes> reference = draw(KernelLevel::General, false, false);
    for (KernelLevel level : {KernelLevel::General, KernelLevel::Portable, KernelLevel::Sse2,
                              KernelLevel::Avx2, KernelLevel::Avx512}) {
        if (!host::raster::KernelLevelAvailable(level)) continue;
        for (bool rects : {true, false}) {
            const std::vector<Planes> drawn = draw(level, rects, true);
            ASSERT_EQ(drawn.size(), reference.size());
            for (size_t i = 0; i < drawn.size(); ++i)
                ASSERT_TRUE(drawn[i] == reference[i])
                    << "level " << static_cast<int>(level) << " rectangles " << rects << " draw " << i;
        }
    }
}

TEST(Texture, AlphaRunsTellEachTexelsKindAndTheRunItStarts) {
    // One row each: alpha values, then the expected kinds and lengths.
    struct Case {
        std::vector<uint8_t> alpha;
        std::vector<std::pair<int, int>> runs;  // (kind, texels) in order
    };
    auto repeat = [](std::initializer_list<std::pair<uint8_t, int>> parts) {
        std::vector<uint8_t> a;
        for (const auto& [value, count] : parts)
            a.insert(a.end(), static_cast<size_t>(count), value);
        return a;
    };
    using T = host::Texture;
    constexpr int M = T::kMinAlphaRun;
    const Case cases[] = {
        // Clear and opaque runs of kMinAlphaRun or more; a shorter one is blended with its
        // neighbours.
        {repeat({{0, M + 2}, {255, 3}, {128, 1}, {255, M}}), {{T::kRunClear, M + 2}, {T::kRunMixed, 4}, {T::kRunOpaque, M}}},
        {repeat({{0, M - 1}, {255, M - 1}, {0, M}}), {{T::kRunMixed, 2 * M - 2}, {T::kRunClear, M}}},
        // Long runs count at most kMaxAlphaRun ahead.
        {repeat({{255, T::kMaxAlphaRun + 1}}), {{T::kRunOpaque, T::kMaxAlphaRun + 1}}},
        {repeat({{3, 5}}), {{T::kRunMixed, 5}}},
    };
    for (const Case& c : cases) {
        const auto w = static_cast<int32_t>(c.alpha.size());
        host::Texture tex(w, 2);
        for (int32_t i = 0; i < w; ++i)
            tex.Texels()[static_cast<size_t>(i)] = tex.Texels()[static_cast<size_t>(w + i)] = {1, 2, 3, c.alpha[static_cast<size_t>(i)]};
        const T::AlphaRun* runs = tex.AlphaRuns();
        ASSERT_NE(runs, nullptr);
        std::vector<T::AlphaRun> expected;
        for (const auto& [kind, count] : c.runs)
            for (int k = count; k > 0; --k)
                expected.push_back(static_cast<T::AlphaRun>(kind << T::kAlphaRunShift | std::min(k, T::kMaxAlphaRun)));
        // Both rows alike: runs end at the row's end.
        EXPECT_EQ(std::vector<T::AlphaRun>(runs, runs + w), expected);
        EXPECT_EQ(std::vector<T::AlphaRun>(runs + w, runs + 2 * w), expected);
    }
    EXPECT_EQ(host::RenderTexture(4, 4).AlphaRuns(), nullptr);
    EXPECT_EQ(host::RenderTexture(4, 4).RowBounds(), nullptr);
}

TEST(Texture, RowBoundsHoldEachRowsFirstAndEndOfTexelsNotClear) {
    using T = host::Texture;
    // Rows of alpha, and the bounds (first, one past the last) of the texels not clear.
    const std::vector<std::pair<std::vector<uint8_t>, std::pair<uint32_t, uint32_t>>> rows = {
        {{0, 0, 0, 0, 0, 0}, {0, 0}},       {{0, 0, 1, 0, 255, 0}, {2, 5}}, {{9, 0, 0, 0, 0, 0}, {0, 1}},
        {{0, 0, 0, 0, 0, 255}, {5, 6}},     {{1, 1, 1, 1, 1, 1}, {0, 6}},
    };
    host::Texture tex(6, static_cast<int32_t>(rows.size()));
    for (size_t y = 0; y < rows.size(); ++y)
        for (size_t x = 0; x < 6; ++x)
            tex.Texels()[y * 6 + x] = {7, 7, 7, rows[y].first[x]};
    const uint32_t* bounds = tex.RowBounds();
    ASSERT_NE(bounds, nullptr);
    for (size_t y = 0; y < rows.size(); ++y) {
        EXPECT_EQ(bounds[y] & 0xFFFF, rows[y].second.first) << "row " << y;
        EXPECT_EQ(bounds[y] >> 16 & T::kBoundsEndMask, rows[y].second.second) << "row " << y;
        // Only the row whose one texel not clear is opaque is opaque all along its bounds.
        EXPECT_EQ((bounds[y] & T::kBoundsOpaque) != 0, y == 3) << "row " << y;
    }
    // The rows with texels not clear: the first row is clear all along.
    EXPECT_EQ(tex.FirstRowNotClear(), 1);
    EXPECT_EQ(tex.EndRowNotClear(), 5);
    // Learned again when the texels change.
    tex.Texels()[0] = {7, 7, 7, 40};
    EXPECT_EQ(tex.RowBounds()[0], 0u | 1u << 16);
    EXPECT_EQ(tex.FirstRowNotClear(), 0);
    for (Color32& c : tex.Texels())
        c.a = 0;
    ASSERT_NE(tex.RowBounds(), nullptr);
    EXPECT_EQ(tex.FirstRowNotClear(), 0);
    EXPECT_EQ(tex.EndRowNotClear(), 0);
}

TEST(Texture, AStripsBoundsAndRowsAreThoseOfItsOwnColumns) {
    // Six rows of alpha over eight columns; the strip is columns 2..5.
    const std::vector<std::vector<uint8_t>> rows = {
        {9, 0, 0, 0, 0, 0, 0, 9}, {0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 5, 0, 0, 0, 0},
        {0, 0, 1, 0, 0, 255, 3, 0}, {0, 0, 0, 0, 7, 0, 0, 0}, {255, 255, 0, 0, 0, 0, 255, 255},
    };
    const std::pair<uint32_t, uint32_t> expected[] = {{0, 0}, {0, 0}, {1, 2}, {0, 4}, {2, 3}, {0, 0}};
    host::Texture tex(8, static_cast<int32_t>(rows.size()));
    for (size_t y = 0; y < rows.size(); ++y)
        for (size_t x = 0; x < 8; ++x)
            tex.Texels()[y * 8 + x] = {7, 7, 7, rows[y][x]};
    auto check = [&](const host::Texture::Strip* s) {
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->column, 2);
        EXPECT_EQ(s->width, 4);
        EXPECT_EQ(s->firstRow, 2);
        EXPECT_EQ(s->endRow, 5);
        for (size_t y = 0; y < rows.size(); ++y) {
            EXPECT_EQ(s->bounds[y] & 0xFFFF, expected[y].first) << "row " << y;
            EXPECT_EQ(s->bounds[y] >> 16, expected[y].second) << "row " << y;
        }
    };
    check(tex.StripOf(2, 4));
    // The picture's own rows are wider.
    EXPECT_EQ(tex.FirstRowNotClear(), 0);
    EXPECT_EQ(tex.EndRowNotClear(), 6);
    // More strips than are kept, each its own, and the first again.
    for (int32_t c = 0; c < 8; ++c) {
        const host::Texture::Strip* s = tex.StripOf(c, 1);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->bounds[0] >> 16, c == 0 || c == 7 ? 1u : 0u) << "column " << c;
    }
    check(tex.StripOf(2, 4));
    // Learned again when the texels change; none outside the picture or for a render texture.
    tex.Texels()[8 + 3] = {7, 7, 7, 1};
    ASSERT_NE(tex.StripOf(2, 4), nullptr);
    EXPECT_EQ(tex.StripOf(2, 4)->firstRow, 1);
    EXPECT_EQ(tex.StripOf(2, 4)->bounds[1], 1u | 2u << 16);
    EXPECT_EQ(tex.StripOf(5, 4), nullptr);
    EXPECT_EQ(tex.StripOf(-1, 2), nullptr);
    EXPECT_EQ(host::RenderTexture(4, 4).StripOf(0, 4), nullptr);
}

TEST(Texture, RowsAndStripsOpaqueAllAlongTheirBoundsAreFlagged) {
    // Rows of alpha, whether the picture's row is opaque between its bounds, and whether the
    // strip of columns 1..4 is: clear ends do not count, a clear or blended texel between does.
    using T = host::Texture;
    struct Case {
        std::vector<uint8_t> alpha;
        bool row, strip;
    };
    const std::vector<Case> cases = {
        {{0, 255, 255, 255, 255, 0}, true, true},  {{255, 255, 255, 255, 255, 255}, true, true},
        {{0, 255, 0, 255, 0, 0}, false, false},    {{0, 255, 254, 255, 0, 0}, false, false},
        {{9, 255, 255, 255, 0, 0}, false, true},   {{0, 0, 0, 0, 0, 0}, false, false},
        {{255, 0, 0, 0, 0, 255}, false, false},    {{0, 0, 0, 255, 0, 0}, true, true},
    };
    T tex(6, static_cast<int32_t>(cases.size()));
    for (size_t y = 0; y < cases.size(); ++y)
        for (size_t x = 0; x < 6; ++x)
            tex.Texels()[y * 6 + x] = {7, 7, 7, cases[y].alpha[x]};
    const uint32_t* bounds = tex.RowBounds();
    const T::Strip* strip = tex.StripOf(1, 4);
    ASSERT_NE(bounds, nullptr);
    ASSERT_NE(strip, nullptr);
    for (size_t y = 0; y < cases.size(); ++y) {
        EXPECT_EQ((bounds[y] & T::kBoundsOpaque) != 0, cases[y].row) << "row " << y;
        EXPECT_EQ((strip->bounds[y] & T::kBoundsOpaque) != 0, cases[y].strip) << "row " << y;
    }
    // The widest picture's end fits below the flag.
    T wide(16384, 1);
    for (Color32& c : wide.Texels())
        c.a = 255;
    EXPECT_EQ(wide.RowBounds()[0], 0u | 16384u << 16 | T::kBoundsOpaque);
}

// A texture drawn, changed each way the texels change (written in place, loaded, set and
// applied), and drawn again: the kernels see the new alpha, as the general loop does.
TEST(Rasterizer, KernelsFollowATexturesAlphaWhenItChanges) {
    using host::raster::KernelLevel;
    auto draw = [](KernelLevel level) {
        host::raster::SetKernelLevel(level);
        host::Texture tex(24, 4);
        for (Color32& c : tex.Texels())
            c = {200, 100, 50, 255};
        RenderTarget t(24, 4);
        t.Clear({10, 20, 30, 255});
        host::Rasterizer r(&t);
        host::PassProperties props;
        props.mainTexture = &tex;
        namespace sb = host::shaderbits;
        r.SetPass(host::PipelineStateForShaderBits(sb::kTexture | sb::kTransparent), props);
        auto sprite = [&] {
            r.DrawQuad({V(0, 0, ColorF::White(), 0, 1), V(24, 0, ColorF::White(), 1, 1),
                        V(24, 4, ColorF::White(), 1, 0), V(0, 4, ColorF::White(), 0, 0)});
        };
        std::vector<Color32> frames;
        auto keep = [&] { frames.insert(frames.end(), t.Pixels().begin(), t.Pixels().end()); };
        sprite(), keep();
        for (size_t i = 0; i < 48; ++i)
            tex.Texels()[i].a = 0;  // the top two rows clear
        sprite(), keep();
        tex.LoadTexels(std::vector<Color32>(96, Color32{5, 250, 5, 255}));
        sprite(), keep();
        tex.SetPixels(0, 0, 24, 4, std::vector<ColorF>(96, ColorF{0.5f, 0.5f, 1, 0}));
        tex.Apply();
        sprite(), keep();
        host::raster::SetKernelLevel(KernelLevel::Auto);
        return frames;
    };
    const std::vector<Color32> reference = draw(KernelLevel::General);
    for (KernelLevel level : {KernelLevel::Portable, KernelLevel::Sse2, KernelLevel::Avx2, KernelLevel::Avx512}) {
        if (!host::raster::KernelLevelAvailable(level)) continue;
        EXPECT_TRUE(draw(level) == reference) << "level " << static_cast<int>(level);
    }
}

// A large opaque quad drawn, something done to its target or texture, and the quad drawn with
// the same inputs again: with the fast paths it is drawn again only where its target was written
// since and where it samples texels written since (as the colour logs tell), without them whole,
// and both give the same bytes.
TEST(Rasterizer, AQuadDrawnAgainGivesTheBytesOfDrawingItWhole) {
    using Step = void (*)(RenderTarget&, host::RenderTexture&, host::Rasterizer&);
    struct Case {
        const char* name;
        Step between;
        bool blended;     // the quad blends: drawn whole each time
        bool drawnAgain;  // the fast paths draw it only in part
        bool skewed = false;
    };
    namespace sb = host::shaderbits;
    static const auto blendedSquare = [](host::Rasterizer& r, double x, double y, double side) {
        r.SetPass(host::PipelineStateForShaderBits(sb::kGui | sb::kTransparent));
        const ColorF c{0.2f, 0.9f, 0.4f, 0.5f};
        r.DrawQuad({V(x, y, c), V(x + side, y, c), V(x + side, y + side, c), V(x, y + side, c)});
    };
    const Case cases[] = {
        {"nothing between", [](RenderTarget&, host::RenderTexture&, host::Rasterizer&) {}, false, true},
        {"a blended square over it",
         [](RenderTarget&, host::RenderTexture&, host::Rasterizer& r) { blendedSquare(r, 40.5, 30.25, 21); },
         false, true},
        {"squares from another rasteriser",
         [](RenderTarget& t, host::RenderTexture&, host::Rasterizer&) {
             host::Rasterizer other(&t);
             blendedSquare(other, 3, 3, 9);
             blendedSquare(other, 150, 120, 30);
         },
         false, true},
        {"a filled rectangle",
         [](RenderTarget& t, host::RenderTexture&, host::Rasterizer&) {
             t.FillRect({100, 50, 7, 90}, {1, 2, 3, 255});
         },
         false, true},
        {"rows written",
         [](RenderTarget& t, host::RenderTexture&, host::Rasterizer&) {
             for (int32_t y = 60; y < 64; ++y)
                 t.Row(y)[static_cast<size_t>(y)] = {9, 9, 9, 9};
         },
         false, true},
        {"the pixels written",
         [](RenderTarget& t, host::RenderTexture&, host::Rasterizer&) {
             t.Pixels()[5000] = {9, 9, 9, 9};
         },
         false, true},
        {"more places than it keeps",
         [](RenderTarget& t, host::RenderTexture&, host::Rasterizer&) {
             for (int32_t i = 0; i < 40; ++i)
                 t.FillRect({i * 37 % 190, i * 23 % 170, 2, 2}, {static_cast<uint8_t>(i), 0, 0, 255});
         },
         false, false},
        {"its texels written",
         [](RenderTarget&, host::RenderTexture& tex, host::Rasterizer&) {
             tex.Texels()[77] = {0, 0, 0, 255};
         },
         false, true},
        {"its texture loaded again",
         [](RenderTarget&, host::RenderTexture& tex, host::Rasterizer&) {
             tex.LoadTexels(
                 std::vector<Color32>(static_cast<size_t>(tex.Width() * tex.Height()), {5, 6, 7, 255}));
         },
         false, true},
        {"squares drawn into its texture",
         [](RenderTarget&, host::RenderTexture& tex, host::Rasterizer&) {
             host::Rasterizer into(&tex.Target());
             blendedSquare(into, 0, 0, 3);
             blendedSquare(into, 101.5, 70.5, 13);
             blendedSquare(into, 190, 150, 30);
         },
         false, true},
        {"a skewed quad's texels drawn",
         [](RenderTarget&, host::RenderTexture& tex, host::Rasterizer&) {
             host::Rasterizer into(&tex.Target());
             blendedSquare(into, 101.5, 70.5, 13);
         },
         false, false, true},
        {"a skewed quad, nothing between", [](RenderTarget&, host::RenderTexture&, host::Rasterizer&) {},
         false, true, true},
        {"its texture's wrap changed",
         [](RenderTarget&, host::RenderTexture& tex, host::Rasterizer&) {
             tex.SetWrap(host::WrapMode::Repeat);
             tex.Texels()[0] = {1, 1, 1, 255};
         },
         false, false},
        {"a quad that blends", [](RenderTarget&, host::RenderTexture&, host::Rasterizer&) {}, true, false},
    };
    for (const Case& c : cases) {
        std::vector<Color32> pictures[2];
        int64_t again[2] = {0, 0};
        for (int fast = 0; fast < 2; ++fast) {
            host::RenderTexture tex(200, 160, {false, false});
            for (size_t i = 0; i < tex.Texels().size(); ++i)
                tex.Texels()[i] = {static_cast<uint8_t>(i * 7), static_cast<uint8_t>(i / 200),
                                   static_cast<uint8_t>(i % 200),
                                   static_cast<uint8_t>(c.blended ? 128 : 255)};
            RenderTarget t(200, 180, {true, true});
            t.Clear({30, 40, 50, 255});
            host::Rasterizer r(&t);
            r.SetFastPathsEnabled(fast == 1);
            const auto quad = [&] {
                host::PassProperties props;
                props.mainTexture = &tex;
                PipelineState state = host::PipelineStateForShaderBits(
                    sb::kGui | sb::kTexture | (c.blended ? sb::kTransparent : sb::kOpaque));
                state.depth.compare = host::CompareFunction::Always;  // as the screen's materials draw
                r.SetPass(state, props);
                r.SetScissor(host::RectInt{0, 10, 200, 170});
                const double skew = c.skewed ? 3 : 0;
                r.DrawQuad({V(skew, 12, ColorF::White(), 0, 1), V(200, 12, ColorF::White(), 1, 1),
                            V(200, 172, ColorF::White(), 1, 0), V(0, 172, ColorF::White(), 0, 0)});
                r.SetScissor(std::nullopt);
            };
            quad();
            c.between(t, tex, r);
            quad();
            pictures[fast].assign(t.Pixels().begin(), t.Pixels().end());
            again[fast] = r.QuadsDrawnAgain();
        }
        EXPECT_TRUE(pictures[0] == pictures[1]) << c.name;
        EXPECT_EQ(again[0], 0) << c.name;
        EXPECT_EQ(again[1], c.drawnAgain ? 1 : 0) << c.name;
    }
}

TEST(Rasterizer, TexturesSampleTheTexelUnderEachPixelCentre) {
    // A 4 by 2 texture drawn 1:1, and again stretched to twice the size: texel rows from the
    // top of the texture land on the top rows of the target.
    host::Texture tex(4, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            tex.Texels()[static_cast<size_t>(y * 4 + x)] = {static_cast<uint8_t>(x * 10),
                                                            static_cast<uint8_t>(y * 100), 0, 255};
    RenderTarget t(16, 8);
    host::Rasterizer r(&t);
    PipelineState s;
    s.depth.compare = host::CompareFunction::Always;
    host::PassProperties props;
    props.mainTexture = &tex;
    r.SetPass(s, props);
    r.DrawQuad({V(0, 0, ColorF::White(), 0, 1), V(4, 0, ColorF::White(), 1, 1),
                V(4, 2, ColorF::White(), 1, 0), V(0, 2, ColorF::White(), 0, 0)});
    r.DrawQuad({V(8, 0, ColorF::White(), 0, 1), V(16, 0, ColorF::White(), 1, 1),
                V(16, 4, ColorF::White(), 1, 0), V(8, 4, ColorF::White(), 0, 0)});
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(t.At(x, y), tex.TexelAt(x, y)) << x << "," << y;
            EXPECT_EQ(t.At(8 + 2 * x + 1, 2 * y), tex.TexelAt(x, y)) << x << "," << y;
        }
}

TEST(Rasterizer, ColoursInterpolateExactlyAlongAGradient) {
    // Red 0 at x = 0 to 1 at x = 255: the pixel centred at x + 0.5 holds x + 0.5 colour steps,
    // which rounds to x + 1.
    RenderTarget t(256, 2);
    host::Rasterizer r(&t);
    PipelineState s;
    s.combine = host::TextureCombine::VertexColor;
    r.SetPass(s);
    const ColorF black{0, 0, 0, 1}, red{1, 0, 0, 1};
    r.DrawQuad({V(0, 0, black), V(255, 0, red), V(255, 2, red), V(0, 2, black)});
    for (int x = 0; x < 255; ++x) {
        ASSERT_EQ(t.At(x, 0).r, x + 1) << x;
        ASSERT_EQ(t.At(x, 1), t.At(x, 0));
    }
}

TEST(Rasterizer, DivisionsBy255RoundToNearest) {
    for (int32_t x = 0; x <= 2 * 255 * 255; ++x)
        ASSERT_EQ(host::raster::Div255(x), (x + 127) / 255) << x;
    for (uint32_t x = 0; x <= 255 * 255; ++x) {  // the vector kernels' range and their form
        ASSERT_EQ(host::raster::Div255Fast(x), (x + 127) / 255) << x;
        ASSERT_EQ(((x + 128) * 257) >> 16, (x + 127) / 255) << x;
        ASSERT_EQ((x + 128 + ((x + 128) >> 8)) >> 8, (x + 127) / 255) << x;  // the portable kernel's
    }
}

}  // namespace
}  // namespace hosttest
