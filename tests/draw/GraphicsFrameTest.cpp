// End to end: a frame of 240 x 280 logical pixels at scale 2 (a 480 x 560 target) drawn by a
// GUI-mode Graphics in the engine's repaint pass, read back at chosen pixels. Expected colours
// follow the pass rules: destination x d/255 plus or minus source x s/255, tints mixed into
// the pass colours, and the blend equation of each pass's material.
#include <gtest/gtest.h>

#include <cmath>
#include <exception>
#include <string>
#include <vector>

#include "core/DisplayMetrics.h"
#include "draw/Graphics.h"
#include "draw/Matrix.h"
#include "host/Engine.h"

using tfw::ui::Graphics;
using tfw::ui::Matrix;

namespace {

constexpr int32_t kSource = static_cast<int32_t>(0xFFC82800u);  // (200, 40, 0)
constexpr int32_t kGrey = static_cast<int32_t>(0xFF646464u);    // (100, 100, 100)

struct Rgb {
    double r, g, b;
    double a = 255;
};

// One swatch of a render or blend mode over the grey bar, sampled at its centre.
struct Swatch {
    const char* name;
    int32_t op, src, dst;
    int32_t blend;
    uint32_t blendColor;
    int32_t colour;
    Rgb expected;
};

constexpr double k128 = 128 / 255.0;
constexpr double k100 = 100 / 255.0;

const Swatch kSwatches[] = {
    {"replace", Graphics::OP_REPL, 255, 0, 0, 0, kSource, {200, 40, 0}},
    {"replace at half", Graphics::OP_REPL, 128, 0, 0, 0, kSource, {200 * k128, 40 * k128, 0}},
    {"add all", Graphics::OP_ADD, 255, 255, 0, 0, kSource, {255, 140, 100}},
    {"add 100 over 155",
     Graphics::OP_ADD,
     100,
     155,
     0,
     0,
     kSource,
     {200 * k100 + 100 * (1 - k100), 40 * k100 + 100 * (1 - k100), 100 * (1 - k100)}},
    {"add 100 and 100",
     Graphics::OP_ADD,
     100,
     100,
     0,
     0,
     kSource,
     {100 * k100 + 200 * k100, 100 * k100 + 40 * k100, 100 * k100}},
    // Subtracting takes alpha away too: Da - Sa Sa for variant 1, Da (1 - Sa) - Sa for variant 0.
    {"sub all", Graphics::OP_SUB, 255, 255, 0, 0, kSource, {0, 60, 100, 0}},
    {"sub 128 of 127", Graphics::OP_SUB, 128, 127, 0, 0, kSource, {0, 100 - 40 * k128, 100, 0}},
    {"sub nothing, keep 128", Graphics::OP_SUB, 0, 128, 0, 0, kSource, {100 * k128, 100 * k128, 100 * k128}},
    {"add nothing", Graphics::OP_ADD, 0, 255, 0, 0, kSource, {100, 100, 100}},
    {"colour tint",
     Graphics::OP_REPL,
     255,
     0,
     Graphics::BLEND_COLOR,
     0x800000FFu,
     kSource,
     {200 * (1 - k128), 40 * (1 - k128), 255 * k128}},
    {"light", Graphics::OP_REPL, 255, 0, Graphics::BLEND_LIGHT, 0xFFFF8000u, kSource, {200, 40 * k128, 0}},
    {"grayscale leaves shapes",
     Graphics::OP_REPL,
     255,
     0,
     Graphics::BLEND_GRAYSCALE,
     0,
     kSource,
     {200, 40, 0}},
    {"tint on the source pass only",
     Graphics::OP_ADD,
     100,
     100,
     Graphics::BLEND_COLOR,
     0x800000FFu,
     kSource,
     {100 * k100 + 200 * (1 - k128) * k100, 100 * k100 + 40 * (1 - k128) * k100,
      100 * k100 + 255 * k128* k100}},
    {"light then subtract",
     Graphics::OP_SUB,
     255,
     255,
     Graphics::BLEND_LIGHT,
     0xFFFF8000u,
     kSource,
     {0, 100 - 40 * k128, 100, 0}},
    {"translucent colour",
     Graphics::OP_REPL,
     255,
     0,
     0,
     0,
     static_cast<int32_t>(0x80C82800u),
     {200 * k128 + 100 * (1 - k128), 40 * k128 + 100 * (1 - k128), 100 * (1 - k128)}},
};

int32_t SwatchX(size_t i) {
    return 5 + 26 * static_cast<int32_t>(i % 9);
}
int32_t SwatchY(size_t i) {
    return 140 + 26 * static_cast<int32_t>(i / 9);
}

const float kTriangle[] = {150, 60, 0, 190, 60, 0, 150, 90, 0};

void DrawScene(Graphics& g) {
    g.ResetRender();
    g.Scale(200);
    g.GLClear(true, true, true, -1);  // opaque black

    // Shapes.
    g.SetColor(Graphics::RED);
    g.FillRect(10, 10, 30, 20);
    g.SetColor(Graphics::WHITE);
    g.DrawRect(50, 10, 20, 10);
    g.SetColor(Graphics::YELLOW);
    g.DrawLine(80, 10, 120, 30, 2);
    g.SetColor(Graphics::LIME);
    g.FillArc(130, 5, 40, 40, 0, 90);
    g.SetColor(Graphics::BLUE);
    g.DrawArc(180, 5, 40, 40, 0, 360, 3);

    // Polygons: one colour, a gradient, and one under a rotation that reuses its array.
    const float square[] = {10, 50, 0, 60, 50, 0, 60, 80, 0, 10, 80, 0};
    const int32_t quad[] = {0, 1, 2, 0, 2, 3};
    const int32_t teal[] = {Graphics::TEAL, Graphics::TEAL, Graphics::TEAL, Graphics::TEAL};
    g.DrawPolygons(nullptr, square, {}, teal, quad, nullptr);
    const float band[] = {70, 50, 0, 120, 50, 0, 120, 80, 0, 70, 80, 0};
    const int32_t gradient[] = {Graphics::RED, Graphics::RED, Graphics::BLUE, Graphics::BLUE};
    g.DrawPolygons(nullptr, band, {}, gradient, quad, nullptr);
    g.SetColor(Graphics::FUCHSIA);
    const int32_t triangle[] = {0, 1, 2};
    g.PushMatrix(&Matrix::RotateTemporary(90, 0, 0));
    g.DrawPolygons(nullptr, kTriangle, {}, {}, triangle, nullptr);
    g.PopMatrix();

    // A clip in the GUI pass, and a clip set off: the rectangle spills past the first only.
    g.SetColor(Graphics::PURPLE);
    g.ClipRect(10, 100, 20, 20, true);
    g.FillRect(0, 95, 60, 40);
    g.PopClip();

    // Render and blend modes over a grey bar.
    g.SetColor(kGrey);
    g.FillRect(0, 135, 240, 56);
    for (size_t i = 0; i < std::size(kSwatches); ++i) {
        const Swatch& s = kSwatches[i];
        g.SetColor(s.colour);
        g.PushRenderMode(s.op, s.src, s.dst);
        g.PushBlendMode(s.blend, static_cast<int32_t>(s.blendColor));
        g.FillRect(static_cast<float>(SwatchX(i)), static_cast<float>(SwatchY(i)), 20, 20);
        g.PopBlendMode();
        g.PopRenderMode();
    }

    // A batching block: depth keeps the draw order whatever order the batches render in, and a
    // clip inside the block goes through the stencil between two flushes.
    g.BeginGLRender(true);
    g.SetColor(Graphics::BLUE);
    g.FillRect(10, 200, 40, 30);
    g.SetColor(static_cast<int32_t>(0x8000FF00u));
    g.FillRect(30, 205, 40, 20);
    g.SetColor(Graphics::RED);
    g.FillRect(40, 210, 8, 10);
    g.ClipRect(100, 200, 20, 20, true);
    g.SetColor(Graphics::LIME);
    g.FillRect(90, 195, 50, 40);
    g.PopClip();
    g.SetColor(Graphics::WHITE);
    g.PushRenderMode(Graphics::OP_ADD, 100, 100);
    g.FillRect(150, 200, 20, 20);
    g.PopRenderMode();
    g.EndGLRender(false);
}

class FrameSceneApp : public host::ApplicationComponent {
public:
    void OnGUI() override {
        if (AttachedEngine()->CurrentGuiEvent()->type != host::GuiEventType::Repaint) return;
        Graphics::InitGUIGroup();
        try {
            DrawScene(g_);
        } catch (...) {
            failure = std::current_exception();
        }
        Graphics::EndGUIGroup();
    }
    std::exception_ptr failure;

private:
    Graphics g_;
};

// Two frames of a fresh engine; the framebuffer after each.
std::vector<std::vector<host::Color32>> RunFrames() {
    tfw::DisplayMetrics::SetPixels(480, 560);
    host::Engine engine(host::EngineSettings{});
    FrameSceneApp app;
    engine.Attach(app);
    std::vector<std::vector<host::Color32>> frames;
    for (int i = 0; i < 2; ++i) {
        engine.RunFrame();
        if (app.failure) std::rethrow_exception(app.failure);
        const auto pixels = engine.Framebuffer().Pixels();
        frames.emplace_back(pixels.begin(), pixels.end());
    }
    engine.Shutdown();
    tfw::DisplayMetrics::Reset();
    return frames;
}

host::Color32 At(const std::vector<host::Color32>& frame, int32_t x, int32_t y) {
    return frame.at(static_cast<size_t>(y) * 480 + static_cast<size_t>(x));
}

::testing::AssertionResult Near(const host::Color32& got, Rgb expected, int tolerance = 2) {
    const double channels[4][2] = {{double(got.r), expected.r},
                                   {double(got.g), expected.g},
                                   {double(got.b), expected.b},
                                   {double(got.a), expected.a}};
    for (const auto& c : channels) {
        if (std::abs(c[0] - std::clamp(c[1], 0.0, 255.0)) > tolerance) {
            return ::testing::AssertionFailure()
                   << "got (" << int(got.r) << ", " << int(got.g) << ", " << int(got.b) << ", " << int(got.a)
                   << ") expected (" << expected.r << ", " << expected.g << ", " << expected.b << ", "
                   << expected.a << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace

TEST(GraphicsFrameTest, PixelsOfShapesClipsAndEveryRenderAndBlendMode) {
    const auto runs = RunFrames();
    const auto& f = runs[0];
    const Rgb black{0, 0, 0};
    struct Probe {
        const char* name;
        int32_t x, y;  // device pixels
        Rgb expected;
    };
    const Probe probes[] = {
        {"fill: top-left pixel", 20, 20, {255, 0, 0}},
        {"fill: bottom-right pixel", 79, 59, {255, 0, 0}},
        {"fill: right of it", 80, 40, black},
        {"fill: below it", 40, 60, black},
        {"outline: outer corner", 100, 20, {255, 255, 255}},
        {"outline: two device pixels wide", 101, 21, {255, 255, 255}},
        {"outline: hollow inside", 120, 30, black},
        {"outline: far corner (width + 1 logical)", 141, 41, {255, 255, 255}},
        {"outline: beyond it", 142, 41, black},
        {"line: on it", 200, 40, {255, 255, 0}},
        {"line: off it", 200, 56, black},
        {"sector: inside the quarter", 314, 36, {0, 255, 0}},
        {"sector: other quarter", 286, 36, black},
        {"ring: on it", 437, 50, {0, 0, 255}},
        {"ring: centre", 400, 50, black},
        {"polygon: one colour", 60, 130, {0, 128, 128}},
        {"clip: inside", 40, 220, {128, 0, 128}},
        {"clip: left of it", 10, 220, black},
        {"clip: right of it", 70, 220, black},
        {"block: opaque", 30, 430, {0, 0, 255}},
        {"block: translucent over opaque", 70, 430, {0, 255 * k128, 255 * (1 - k128)}},
        {"block: translucent over black", 120, 430, {0, 255 * k128, 0}},
        {"block: drawn last stays in front of the translucent batch", 90, 430, {255, 0, 0}},
        {"block: clipped inside", 220, 420, {0, 255, 0}},
        {"block: clipped away", 190, 420, black},
        {"block: add 100 and 100 over black", 320, 420, {255 * k100, 255 * k100, 255 * k100}},
    };
    for (const Probe& p : probes)
        EXPECT_TRUE(Near(At(f, p.x, p.y), p.expected)) << p.name;
    for (size_t i = 0; i < std::size(kSwatches); ++i) {
        const int32_t x = 2 * SwatchX(i) + 20;
        const int32_t y = 2 * SwatchY(i) + 20;
        EXPECT_TRUE(Near(At(f, x, y), kSwatches[i].expected)) << kSwatches[i].name;
    }
    // The gradient runs from red at the top to blue at the bottom.
    const host::Color32 middle = At(f, 190, 130);
    EXPECT_GT(middle.r, 100);
    EXPECT_GT(middle.b, 100);
    EXPECT_GT(At(f, 190, 102).r, 240);
    EXPECT_GT(At(f, 190, 158).b, 240);
    // The rotated triangle lands where the rotation about its pivot puts it: (150, 60) and
    // the edge along +x turned to +y.
    EXPECT_TRUE(Near(At(f, 299, 125), {255, 0, 255}));
    EXPECT_TRUE(Near(At(f, 320, 125), black));

    // The second frame redraws the same arrays: nothing drifts. Two runs give the same bytes.
    EXPECT_TRUE(runs[0] == runs[1]);
    EXPECT_TRUE(RunFrames() == runs);
}
