/*
 * Checks the drawing state of a Graphics instance by setting it through the public calls and
 * reading it back: render and blend modes, origin, clip, matrices, anchors, mesh manager slots and
 * batching levels. Many tests follow a set, push, pop, compare pattern, and where a position
 * matters they map a point and compare the result, so the combined matrix is checked instead of
 * its parts. Calls that leave no readable state are judged by captured log lines or by counts from
 * the fixture's tally. Some of the settings are static, so what earlier tests did can show in the
 * clip warning counter.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DrawFixture.h"
#include "core/Exception.h"
#include "draw/Offscreen.h"
#include "host/HostLog.h"
#include "host/Texture.h"
#include "resources/Image.h"

using tfw::ui::Graphics;
using tfw::ui::Matrix;

namespace {

class GraphicsStateTest : public drawtest::DrawTest {};

// Maps one point through the current world and local matrices and compares it with the expected
// position. EXPECT is used rather than ASSERT, so a test goes on to its later points after a
// mismatch and the label tells which one failed.
void ExpectPoint(const Graphics& g, float x, float y, float ex, float ey, const std::string& what) {
    const tfw::Vector2 p = g.GetTransPoint(x, y);
    EXPECT_NEAR(p.x, ex, 1e-4) << what;
    EXPECT_NEAR(p.y, ey, 1e-4) << what;
}

// An image whose texture is a render texture without a stencil plane.
std::unique_ptr<tfw::Image> ImageWithoutStencil() {
    // The caller owns the image and has to keep it alive for as long as a Graphics uses it, since
    // the constructor is handed only the raw pointer.
    return std::make_unique<tfw::Image>(
        std::make_shared<host::RenderTexture>(64, 32, host::TargetPlanes{true, false}));
}

}  // namespace

// The destination ratio is stored after a correction, and the replace flag follows from the stored
// values. For example, add with 128 and 128 sums to 256 and stores 127, while add with 255 and 1
// stores 0 and then counts as replace. The short form of add fills in the rest to 255, so 100
// gives 155; the short form of subtract gives 255.
TEST_F(GraphicsStateTest, RenderModeRules) {
    struct Case {
        int32_t op, src, dst;  // dst -1: the two-argument form
        int32_t storedDst;
        bool replace;
    };
    const Case cases[] = {
        {Graphics::OP_ADD, 128, 128, 127, false},  // ratios summing to 256 keep 255
        {Graphics::OP_ADD, 255, 1, 0, true},       // and then count as replace
        {Graphics::OP_ADD, 255, 0, 0, true},
        {Graphics::OP_SUB, 255, 0, 0, false},
        {Graphics::OP_SUB, 128, 128, 128, false},  // only the add is lowered
        {Graphics::OP_REPL, 255, 77, 77, true},    // destination plays no part
        {Graphics::OP_REPL, 254, 0, 0, false},
        {Graphics::OP_ADD, 100, -1, 155, false},
        {Graphics::OP_SUB, 100, -1, 255, false},
        {Graphics::OP_ADD, 300, 400, 400, false},  // nothing is limited to a range
    };
    // One instance serves all rows, so a row also fails if something of the previous mode survives
    // the call.
    Graphics g;
    for (const Case& c : cases) {
        // A negative destination selects the overload here, so this table cannot pass a negative
        // ratio to the three-argument form.
        if (c.dst < 0) {
            g.SetRenderMode(c.op, c.src);
        } else {
            g.SetRenderMode(c.op, c.src, c.dst);
        }
        EXPECT_EQ(g.GetRenderModeDstRatio(), c.storedDst) << c.op << " " << c.src << " " << c.dst;
        EXPECT_EQ(g.IsRenderModeReplace(), c.replace) << c.op << " " << c.src << " " << c.dst;
    }
}

TEST_F(GraphicsStateTest, PopsOnEmptyStacksDoNothingAndPushesRestore) {
    Graphics g;
    g.ResetRender();
    g.SetRenderMode(Graphics::OP_ADD, 10, 20);
    g.SetBlendMode(Graphics::BLEND_LIGHT, 0x11223344);
    g.SetOrigin(7, 8);
    g.SetRenderQueue(5);
    g.SetClip(1, 2, 3, 4);
    // The same list runs twice: first against empty stacks, then to undo one push each. No clip is
    // pushed in between, so PopClip meets an empty stack both times.
    const std::function<void()> pops[] = {[&] { g.PopRenderMode(); }, [&] { g.PopBlendMode(); },
                                          [&] { g.PopOrigin(); },     [&] { g.PopRenderQueue(); },
                                          [&] { g.PopClip(); },       [&] { g.PopClipEnable(); },
                                          [&] { g.PopFont(); }};
    for (const auto& pop : pops)
        pop();
    EXPECT_EQ(g.GetRenderModeSrcRatio(), 10);
    EXPECT_EQ(g.GetRenderModeDstRatio(), 20);
    EXPECT_EQ(g.GetBlendColor(), 0x11223344);
    EXPECT_EQ(g.GetOriginX(), 7);
    EXPECT_EQ(g.GetRenderQueue(), 5);
    EXPECT_EQ(g.GetRenderRect()[2], 3);
    EXPECT_TRUE(g.IsClipEnable());

    g.PushRenderMode(Graphics::OP_SUB, 1, 2);
    // Components outside 0..255 are limited: 300 becomes FF and -5 becomes 00. With 128 as 80 and
    // alpha 255 as FF, the packed ARGB value is FFFF0080, compared unsigned because its top bit is
    // set.
    g.PushBlendMode(Graphics::BLEND_COLOR, 300, -5, 128, 255);
    EXPECT_EQ(static_cast<uint32_t>(g.GetBlendColor()), 0xFFFF0080u);
    // With true the new origin is relative to the current one: 7 + 3 = 10 and 8 + 4 = 12. The pop
    // must bring back 7 and 8, not subtract from a later value.
    g.PushOrigin(3, 4, true);
    EXPECT_EQ(g.GetOriginX(), 10);
    EXPECT_EQ(g.GetOriginY(), 12);
    g.PushRenderQueue(9);
    g.PushClipEnable(false);
    g.PushFont(2);
    EXPECT_EQ(g.CurrentFont().GetSize(), 2);
    for (const auto& pop : pops)
        pop();
    EXPECT_EQ(g.GetRenderModeOperator(), Graphics::OP_ADD);
    EXPECT_EQ(g.GetBlendMode(), Graphics::BLEND_LIGHT);
    EXPECT_EQ(g.GetOriginX(), 7);
    EXPECT_EQ(g.GetOriginY(), 8);
    EXPECT_EQ(g.GetRenderQueue(), 5);
    EXPECT_TRUE(g.IsClipEnable());
    EXPECT_EQ(g.CurrentFont().GetSize(), tfw::Font::SIZE_SMALL);
}

// The rejected calls pass colour 1 instead of 42, so a call that stored the colour before checking
// the mode would be noticed.
TEST_F(GraphicsStateTest, BadBlendModeFailsAndChangesNothing) {
    Graphics g;
    g.SetBlendMode(Graphics::BLEND_GRAYSCALE, 42);
    EXPECT_THROW(g.SetBlendMode(4, 1), tfw::ArgumentException);
    EXPECT_THROW(g.SetBlendMode(-1, 1), tfw::ArgumentException);
    EXPECT_EQ(g.GetBlendMode(), Graphics::BLEND_GRAYSCALE);
    EXPECT_EQ(g.GetBlendColor(), 42);
}

TEST_F(GraphicsStateTest, ClipRules) {
    Graphics g;
    g.ResetRender();
    // Intersection, with an outside rectangle collapsing at the clamped corner.
    g.SetClip(10, 10, 100, 100);
    // The clip spans 10 to 110 on both axes. Its overlap with 50..150 by 60..160 is 50..110 by
    // 60..110, hence size 60 by 50. The final true saves the old clip first.
    g.ClipRect(50, 60, 100, 100, true);
    EXPECT_EQ(g.GetRenderRect(), (std::array<float, 4>{50, 60, 60, 50}));
    // Right and bottom edges end at the old clip, left of and above the new corner. The size is
    // held at 0 instead of going negative.
    g.ClipRect(300, 400, 10, 10, false);
    EXPECT_EQ(g.GetRenderRect(), (std::array<float, 4>{300, 400, 0, 0}));
    // One pop undoes both ClipRect calls, because the second was made with false and saved
    // nothing.
    g.PopClip();
    EXPECT_EQ(g.GetRenderRect(), (std::array<float, 4>{10, 10, 100, 100}));
    // SetClip does not intersect: it widens beyond a pushed clip.
    g.PushClip();
    g.SetClip(0, 0, 400, 400);
    EXPECT_EQ(g.GetRenderRect()[2], 400);
    // The region rounds up from just below a whole pixel; GetClip truncates toward zero.
    g._setClip(10.995f, -1.5f, 5, 5);
    // 10.995 becomes 11 in the region but 10 in GetClip. For -1.5 both give -1, so neither rounds
    // a negative value down.
    EXPECT_EQ(g.GetClipRegion().left, 11);
    EXPECT_EQ(g.GetClipRegion().top, -1);
    EXPECT_EQ(g.GetClip(), (std::array<int32_t, 4>{10, -1, 5, 5}));
    // GetRenderRect is the clip, not the render rectangle; ClearClip goes back to the latter.
    g.SetRenderRect(5, 6, 70, 80);
    // Setting the render rectangle also resets the clip to it, which is why the clip getter
    // returns the new values at once.
    EXPECT_EQ(g.GetRenderRect(), (std::array<float, 4>{5, 6, 70, 80}));
    g.ClipRect(0, 0, 10, 10, false);
    g.ClearClip();
    EXPECT_EQ(g.GetRenderRect(), (std::array<float, 4>{5, 6, 70, 80}));
}

TEST_F(GraphicsStateTest, ClipSettingsWhileClippingIsOffWarnOnce) {
    std::vector<std::string> lines;
    // The sink refers to a local vector, so it has to be replaced before the test returns.
    host::SetLogSink([&](std::string_view line) { lines.emplace_back(line); });
    tfw::Config::PRINT = true;
    Graphics g(static_cast<tfw::Image*>(nullptr), nullptr);
    g.ResetRender();
    ASSERT_FALSE(g.IsClipEnable());  // image instances do not clip
    // The counter is static and may already have been raised by another test in the same process.
    // It is read after ResetRender, so only the two SetClip calls below add to the difference.
    const int32_t before = Graphics::GetClipWarning();
    g.SetClip(0, 0, 5, 5);
    g.SetClip(0, 0, 6, 6);
    EXPECT_GE(Graphics::GetClipWarning(), before + 2);
    host::SetLogSink({});
    int32_t warnings = 0;
    for (const auto& line : lines)
        warnings += line.find("クリップが無効です") != std::string::npos;
    EXPECT_EQ(warnings, before == 0 ? 1 : 0);  // only the first occurrence of the run is logged
    EXPECT_EQ(g.GetRenderRect()[2], 6);        // stored all the same
}

TEST_F(GraphicsStateTest, ClipEnableNeedsAStencilBuffer) {
    auto image = ImageWithoutStencil();
    // The image is declared before the Graphics, so it is destroyed after it.
    Graphics g(image.get(), nullptr);
    g.ResetRender();
    EXPECT_FALSE(g.IsStencil());
    EXPECT_FALSE(g.IsClipEnable());
    EXPECT_FALSE(g.SetClipEnable(true));
    // The return value is the state now in force, not whether an entry was pushed. The entry
    // exists even when enabling is refused, so the matching pop is still due.
    EXPECT_FALSE(g.PushClipEnable(true));  // pushed all the same
    EXPECT_FALSE(g.IsClipEnable());
    g.PopClipEnable();
    EXPECT_FALSE(g.IsClipEnable());
    // A saved "on" cannot come back on a target without stencil.
    Graphics gui;
    gui.ResetRender();
    EXPECT_TRUE(gui.IsClipEnable());
    EXPECT_TRUE(gui.IsStencil());
    // This instance has a stencil, so the saved "on" does come back with the pop.
    gui.PushClipEnable(false);
    EXPECT_FALSE(gui.IsClipEnable());
    gui.PopClipEnable();
    EXPECT_TRUE(gui.IsClipEnable());
    EXPECT_FALSE(gui.IsClipRegionGL());
}

// The four ways to build a Graphics differ in clipping, size and kind of mesh manager. The image
// and both layers share one 64 by 32 texture, so their sizes must agree, while the GUI instance
// takes its size from the display.
TEST_F(GraphicsStateTest, KindsAfterResetRender) {
    auto texture = std::make_shared<host::RenderTexture>(64, 32);
    auto image = std::make_shared<tfw::Image>(texture);
    tfw::graphics::Offscreen layer(image, nullptr);
    Graphics gui;
    Graphics imageGraphics(image.get(), nullptr);
    Graphics dynamicLayer(&layer, true);
    Graphics staticLayer(&layer, false);
    struct Case {
        Graphics* g;
        bool clips;
        int32_t width, height;
        bool dynamic;
        const char* name;
    };
    const Case cases[] = {{&gui, true, 480, 560, true, "GUI keeps the display's size"},
                          {&imageGraphics, false, 64, 32, true, "image"},
                          {&dynamicLayer, false, 64, 32, true, "dynamic layer"},
                          {&staticLayer, false, 64, 32, false, "static layer"}};
    for (const Case& c : cases) {
        c.g->ResetRender();
        EXPECT_EQ(c.g->IsClipEnable(), c.clips) << c.name;
        EXPECT_EQ(c.g->GetWidth(), c.width) << c.name;
        EXPECT_EQ(c.g->GetHeight(), c.height) << c.name;
        EXPECT_EQ(c.g->GetMeshManager()->IsDynamic(), c.dynamic) << c.name;
        EXPECT_EQ(c.g->GetRenderRect(), (std::array<float, 4>{0, 0, float(c.width), float(c.height)}))
            << c.name;
        EXPECT_EQ(c.g->GetColor(), Graphics::BLACK) << c.name;
    }
    EXPECT_EQ(dynamicLayer.GetOffscreen(), &layer);
    // Built from the same layer, but only the dynamic instance reports it.
    EXPECT_EQ(staticLayer.GetOffscreen(), nullptr);
    EXPECT_EQ(gui.GetCamera(), &engine_.MainCamera());
    // Batch coordinates: a dynamic manager flips y within the target, a static one negates it.
    EXPECT_EQ(gui.GetTransPointGL(3, 10).y, 550);
    EXPECT_EQ(imageGraphics.GetTransPointGL(3, 10).y, 22);
    EXPECT_EQ(staticLayer.GetTransPointGL(3, 10).y, -10);
}

TEST_F(GraphicsStateTest, WorldMatrixOfRenderRectScaleAndOrigin) {
    Graphics g;
    g.ResetRender();
    g.Scale(200);
    g.SetRenderRect(10, 20, 30, 40);
    // Scale is a percentage, and the rectangle is stored already multiplied: at 200, 10, 20, 30,
    // 40 becomes 20, 40, 60, 80.
    EXPECT_EQ(g.GetRenderRectangle(), (std::array<int32_t, 4>{20, 40, 60, 80}));
    EXPECT_EQ(g.GetOriginX(), 0);
    g.SetOrigin(5, 5);
    // (0 + 5) * 2 + 20 = 30 and (0 + 5) * 2 + 40 = 50. The offset is a device value and is not
    // scaled again.
    ExpectPoint(g, 0, 0, 30, 50, "origin first, scale, offset last");
    // Scale changes later mappings, not the device values set before.
    g.Scale(100);
    EXPECT_EQ(g.GetRenderRectangle(), (std::array<int32_t, 4>{20, 40, 60, 80}));
    ExpectPoint(g, 0, 0, 25, 45, "scale 100");
    // SetMatrix without a local level replaces the world matrix until it is rebuilt.
    g.SetMatrix(&Matrix::TranslateTemporary(1, 1));
    ExpectPoint(g, 0, 0, 1, 1, "world replaced");
    // Setting the origin is what rebuilds the world matrix here and drops the one given to
    // SetMatrix.
    g.SetOrigin(0, 0);
    ExpectPoint(g, 0, 0, 20, 40, "world rebuilt");
    // Conversions for the GUI group subtract the clip region's corner.
    g.ClipRect(0, 0, 10, 10, false);
    // The point maps to (23, 44) on the device; taking off the clip corner (20, 40) gives (3, 4)
    // again.
    const tfw::Vector2 gui = g.GetTransPointGUI(3, 4);
    EXPECT_EQ(gui.x, 3);
    EXPECT_EQ(gui.y, 4);
    tfw::graphics::RectangleF r;
    g.GetTransRectGUI(1, 2, 3, 4, r);
    // Built from edges, not from a size: right is 1 + 3 = 4 and bottom is 2 + 4 = 6.
    const tfw::graphics::RectangleF expected(1, 2, 4, 6);
    EXPECT_TRUE(r.Equals(&expected));
}

TEST_F(GraphicsStateTest, LocalMatricesActInThePrimitivesFrame) {
    Graphics g;
    g.ResetRender();
    g.SetOrigin(100, 100);
    // The last pushed matrix acts first.
    g.PushMatrix(&Matrix::ScaleTemporary(2, 2, 0, 0));
    g.PushMatrix(&Matrix::TranslateTemporary(1, 0));
    // (0 + 1) * 2 + 100 = 102. In the other order it would be 101.
    ExpectPoint(g, 0, 0, 102, 100, "translate, then scale, then world");
    g.PopMatrix();
    // A primitive at (10, 10) scales about its own draw position.
    float x = 10;
    float y = 10;
    // The position is passed by reference: the call moves it into the matrix and sets it to zero,
    // so the primitive then draws from (0, 0). The point 5 to the right lands at 110 + 2 * 5 =
    // 120.
    ASSERT_TRUE(g.BeginRenderMatrix(x, y));
    EXPECT_EQ(x, 0);
    ExpectPoint(g, 0, 0, 110, 110, "draw position");
    ExpectPoint(g, 5, 0, 120, 110, "scaled about it");
    g.EndRenderMatrix();
    ExpectPoint(g, 5, 0, 110, 100, "restored");
    // Inside a local coordinate system the draw position itself goes through the matrices.
    float ox = 20;
    float oy = 0;
    g.BeginLocalCoordination(ox, oy);
    EXPECT_EQ(ox, 0);
    x = 10;
    y = 0;
    ASSERT_TRUE(g.BeginRenderMatrix(x, y));
    // 100 + 20 + 2 * 10 = 140: the scale acts about the system's origin, so the distance from it
    // doubles.
    ExpectPoint(g, 0, 0, 140, 100, "system origin 20, position 10, both scaled");
    // The two blocks nest, so the primitive's matrix ends before the local system does.
    g.EndRenderMatrix();
    g.EndLocalCoordination();
    EXPECT_TRUE(g.CheckLocalMatrix());
    g.PopMatrix();
    EXPECT_FALSE(g.CheckLocalMatrix());
    // Without a local level or system nothing moves.
    x = 10;
    // On false nothing was set up, and no EndRenderMatrix follows.
    EXPECT_FALSE(g.BeginRenderMatrix(x, y));
    g.BeginLocalCoordination(x, y);
    EXPECT_EQ(x, 10);
    EXPECT_FALSE(g.CheckLocalMatrix());
}

TEST_F(GraphicsStateTest, OnePopMatrixTooManyLogsOnce) {
    std::vector<std::string> lines;
    host::SetLogSink([&](std::string_view line) { lines.emplace_back(line); });
    tfw::Config::PRINT = true;
    Graphics g;
    // A null matrix still opens a level, so the first pop is matched and only the second is one
    // too many.
    g.PushMatrix(nullptr);
    g.PopMatrix();
    g.PopMatrix();
    host::SetLogSink({});
    int32_t messages = 0;
    for (const auto& line : lines)
        messages += line.find("PopMatrix の呼び出し回数が PushMatrix を超えています") != std::string::npos;
    EXPECT_EQ(messages, 1);
    EXPECT_FALSE(g.CheckLocalMatrix());
    ExpectPoint(g, 1, 2, 1, 2, "identity");
}

TEST_F(GraphicsStateTest, AnchorPositions) {
    struct Case {
        int32_t anchor, ex, ey;
    };
    // Offsets are subtracted with integer halves: centre gives 10 - 7 / 2 = 7, right or bottom
    // gives 10 - 7 = 3. Middle likewise beats bottom in the last row, and without a horizontal
    // flag x stays at 10.
    const Case cases[] = {
        {Graphics::ANCHOR_LEFT | Graphics::ANCHOR_TOP, 10, 10},
        {Graphics::ANCHOR_CENTER | Graphics::ANCHOR_RIGHT | Graphics::ANCHOR_MIDDLE, 7,
         7},  // centre wins, 7/2 = 3
        {Graphics::ANCHOR_RIGHT | Graphics::ANCHOR_BOTTOM, 3, 3},
        {Graphics::ANCHOR_MIDDLE | Graphics::ANCHOR_BOTTOM, 10, 7},
    };
    for (const Case& c : cases) {
        const auto& p = Graphics::GetAnchorPosition(10, 10, 7, 7, c.anchor);
        EXPECT_EQ(p[0], c.ex) << c.anchor;
        EXPECT_EQ(p[1], c.ey) << c.anchor;
    }
    // Every call returns the same array, so a result has to be read before the next call
    // overwrites it.
    EXPECT_EQ(&Graphics::GetAnchorPosition(0, 0, 0, 0, 0), &Graphics::GetAnchorPosition(1, 1, 1, 1, 0));
    // -7 / 2 is -3 in integer division, and -5 + 3 = -2; rounding down would give -1.
    EXPECT_EQ(Graphics::GetAnchorPosition(-5, 0, -7, 0, Graphics::ANCHOR_CENTER)[0], -2);  // toward zero
}

TEST_F(GraphicsStateTest, MeshManagerSlots) {
    Graphics g;
    // Choosing slot 3 extends the list to four slots but creates a manager only for the chosen
    // one, so callers walking the slots must expect null.
    g.SetCurrentMeshManager(3);
    EXPECT_EQ(g.GetMeshManagerCount(), 4);
    EXPECT_NE(g.GetMeshManager(3), nullptr);
    EXPECT_EQ(g.GetMeshManager(1), nullptr);
    EXPECT_EQ(g.GetMeshManager(2), nullptr);
    EXPECT_EQ(g.GetMeshManager(), g.GetMeshManager(3));
    EXPECT_THROW(g.SetCurrentMeshManager(-1), tfw::ArgumentException);
    // Disposing with true keeps the number of slots; with false the list shrinks to a single empty
    // one.
    g.Dispose(true);
    EXPECT_EQ(g.GetMeshManagerCount(), 4);
    g.Dispose(false);
    EXPECT_EQ(g.GetMeshManagerCount(), 1);
    EXPECT_EQ(g.GetMeshManager(0), nullptr);
}

TEST_F(GraphicsStateTest, BatchingBlocksNestAndFlush) {
    StartTally();
    Graphics g;
    g.ResetRender();
    g.BeginGLRender(true);
    EXPECT_TRUE(g.IsGLRender());
    EXPECT_FALSE(g.IsRenderGUIMode());
    g.BeginGLRender(false);  // draws the outer level's batch first
    EXPECT_EQ(Tally("* GLClear"), 1);
    // Opening a further level flushes too, which makes the second clear; the closing call below
    // makes the third.
    g.BeginGLRender(true);
    EXPECT_EQ(g.GetGLRenderCount(), 3);
    g.EndGLRender(true);  // closes every level at once, flushing once
    EXPECT_EQ(Tally("* GLClear"), 3);
    EXPECT_FALSE(g.IsGLRender());
    EXPECT_TRUE(g.IsRenderGUIMode());
    // Surplus ends must neither flush nor take the level count below zero.
    g.EndGLRender(false);
    g.EndGLRender(false);
    EXPECT_EQ(Tally("* GLClear"), 3);
    EXPECT_EQ(g.GetGLRenderCount(), 0);

    // Image and offscreen instances always batch; the block calls change nothing.
    Graphics image(static_cast<tfw::Image*>(nullptr), nullptr);
    image.BeginGLRender(true);
    image.FlushGLRender(false);
    image.EndGLRender(true);
    EXPECT_FALSE(image.IsGLRender());
    EXPECT_EQ(image.GetGLRenderCount(), 0);
    EXPECT_EQ(Tally("* GLClear"), 3);
}

TEST_F(GraphicsStateTest, UnchangedClipRegionWritesTheStencilOnce) {
    StartTally();
    Graphics g;
    g.ResetRender();
    g.SetClip(10, 10, 20, 20);
    g.UpdateGLClip();
    g.UpdateGLClip();
    // Setting equal values is no change, so the stencil written by the first update still holds.
    // One pixel more in height is enough to force a new write.
    g.SetClip(10, 10, 20, 20);
    g.UpdateGLClip();
    EXPECT_EQ(Tally("* UpdateGLClip"), 1);
    g.SetClip(10, 10, 20, 21);
    g.UpdateGLClip();
    EXPECT_EQ(Tally("* UpdateGLClip"), 2);
    // With clipping off the region is only recorded.
    g.SetClipEnable(false);
    // The region differs from the last one written, yet the count stays at 2 because no stencil is
    // written while clipping is off.
    g.SetClip(0, 0, 5, 5);
    g.UpdateGLClip();
    EXPECT_EQ(Tally("* UpdateGLClip"), 2);
    EXPECT_TRUE(g.IsClipRegionGL());
}
