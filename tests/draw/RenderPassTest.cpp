/*
 * Checks how Graphics turns a render mode, a blend mode and an image's alpha type into an ordered
 * list of passes, and what a pass does to Graphics while it runs. The first two tests copy the
 * passes into PassShape values and compare whole lists. The last one runs the passes: BeginShape
 * or Begin yields the colours and puts the pass's own state into Graphics, and End puts the
 * caller's state back, so each begin needs its End before the next check.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DrawFixture.h"
#include "draw/Material.h"
#include "draw/MaterialManager.h"
#include "host/Texture.h"
#include "resources/Image.h"

using tfw::Color;
using tfw::ui::Graphics;

namespace {

class RenderPassTest : public drawtest::DrawTest {};

struct PassShape {
    int32_t op, src, dst, colorRatio, alphaRatio, order;
    friend bool operator==(const PassShape&, const PassShape&) = default;
};

// gtest finds this operator through the argument's namespace and prints the numbers when two lists
// differ.
std::ostream& operator<<(std::ostream& out, const PassShape& p) {
    return out << "{" << p.op << "," << p.src << "," << p.dst << " c" << p.colorRatio << " a" << p.alphaRatio
               << " o" << p.order << "}";
}

// Copies the numbers out, so a list taken earlier can still be compared after Graphics has been
// asked for new passes.
std::vector<PassShape> Shapes(std::span<Graphics::RenderPass> passes) {
    std::vector<PassShape> out;
    for (const auto& p : passes) {
        out.push_back({p.RenderOperator, p.RenderSrcRatio, p.RenderDstRatio, p.colorRatio_, p.alphaRatio_,
                       p.opaqueTransOrder_});
    }
    return out;
}

}  // namespace

TEST_F(RenderPassTest, PassesOfEachRenderMode) {
    struct Case {
        int32_t op, src, dst;
        std::vector<PassShape> passes;
    };
    const int32_t ADD = Graphics::OP_ADD;
    const int32_t SUB = Graphics::OP_SUB;
    // Ratios that add up to 255 need one pass: 100 and 155 give alpha ratio 100. With 100 and 100
    // the target is reduced first, at alpha ratio 255 - 100 = 155, then the source is added at 100
    // with the target factor at 255. SUB 128, 0 splits the same way, with 255 - 0 = 255 first. A
    // target ratio of 255 or more needs no target pass, and a source ratio of 0 no source pass,
    // hence the empty list for 0, 300.
    const Case cases[] = {
        {Graphics::OP_REPL, 255, 0, {{-1, 255, 255, 255, 255, -1}}},
        {Graphics::OP_REPL, 128, 0, {{-1, 255, 255, 128, 255, -1}}},  // half brightness, alpha kept
        {ADD, 255, 0, {{-1, 255, 255, 255, 255, -1}}},                // a replace
        {ADD, 0, 255, {{ADD, 0, 255, 255, 0, -1}}},                   // sum rule: target unchanged
        {ADD, 100, 155, {{ADD, 100, 155, 255, 100, -1}}},
        {ADD, 100, 100, {{ADD, 0, 100, 255, 155, -1}, {ADD, 100, 255, 255, 100, -1}}},
        {ADD, 255, 255, {{ADD, 255, 255, 255, 255, -1}}},  // source pass only
        {SUB, 255, 255, {{SUB, 255, 255, 255, 255, -1}}},
        {SUB, 128, 0, {{SUB, 0, 0, 255, 255, -1}, {SUB, 128, 255, 255, 128, -1}}},
        {SUB, 0, 300, {}},  // nothing drawn
    };
    Graphics g;
    g.ResetRender();
    for (const Case& c : cases) {
        g.SetRenderMode(c.op, c.src, c.dst);
        EXPECT_EQ(Shapes(g.GetRenderPass(Color{1, 1, 1, 1})), c.passes)
            << c.op << " " << c.src << " " << c.dst;
    }
    // While the clip figure is drawn every mode is one plain pass (checked through the clip update).
}

TEST_F(RenderPassTest, SplitImagesDoubleTheBatchedPasses) {
    auto image = std::make_unique<tfw::Image>(std::make_shared<host::Texture>(4, 4));
    image->SetAlphaType(tfw::Image::ALPHATYPE_OPATRANS);
    Graphics g;
    g.ResetRender();
    g.SetRenderMode(Graphics::OP_ADD, 100, 100);
    const auto immediate = Shapes(g.GetRenderPass(image.get()));
    ASSERT_EQ(immediate.size(), 2u);
    EXPECT_EQ(immediate[0].order, -1);
    // The split depends on the batching state, so the passes must be fetched again inside the
    // block.
    g.BeginGLRender(false);
    const auto batched = Shapes(g.GetRenderPass(image.get()));
    ASSERT_EQ(batched.size(), 4u);
    // Both passes of order 1 come before both of order 2: 2 passes x 2 orders = 4, with target
    // before source inside each order.
    const int32_t orders[4] = {1, 1, 2, 2};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(batched[i].order, orders[i]) << i;
    EXPECT_EQ(batched[0].src, 0);  // destination, source, destination, source
    EXPECT_EQ(batched[1].src, 100);
    EXPECT_EQ(batched[2].src, 0);
    EXPECT_EQ(batched[3].src, 100);
    g.EndGLRender(true);
}

TEST_F(RenderPassTest, PassColoursAndTheStateTheyLeave) {
    Graphics g;
    g.ResetRender();
    const Color grey{0.5f, 0.5f, 0.5f, 0.8f};
    auto near = [](const Color& c, const Color& e) {
        return std::abs(c.r - e.r) < 1e-5 && std::abs(c.g - e.g) < 1e-5 && std::abs(c.b - e.b) < 1e-5 &&
               std::abs(c.a - e.a) < 1e-5;
    };
    // Colour tint: the source pass mixes in the blend colour, the destination pass does not.
    g.SetBlendMode(Graphics::BLEND_COLOR, static_cast<int32_t>(0x80FF0000u));  // red at 128/255
    g.SetRenderMode(Graphics::OP_ADD, 100, 100);
    auto passes = g.GetRenderPass(grey);
    ASSERT_EQ(passes.size(), 2u);
    {
        // Only the alpha changes here: 0.8 x 155 / 255 is about 0.486. The colour is copied out
        // because it is compared after other calls on g.
        const Color dest = passes[0].BeginShape()[0];
        EXPECT_EQ(g.GetBlendMode(), Graphics::BLEND_NONE);  // suspended while it runs
        EXPECT_EQ(g.GetRenderModeSrcRatio(), 0);
        EXPECT_TRUE(near(dest, Color{0.5f, 0.5f, 0.5f, 0.8f * 155 / 255.0f}));
        passes[0].End();
    }
    EXPECT_EQ(g.GetBlendMode(), Graphics::BLEND_COLOR);
    EXPECT_EQ(g.GetRenderModeSrcRatio(), 100);
    {
        // With k about 0.502, red becomes 0.502 + 0.5 x 0.498 = 0.751, green and blue 0.249, and
        // alpha 0.8 x 100 / 255 = 0.314.
        const Color source = passes[1].BeginShape()[0];
        const float k = 128 / 255.0f;
        EXPECT_TRUE(
            near(source, Color{1 * k + 0.5f * (1 - k), 0.5f * (1 - k), 0.5f * (1 - k), 0.8f * 100 / 255.0f}));
        EXPECT_EQ(g.GetRenderModeDstRatio(), 255);  // the pass sets its own ratios
        passes[1].End();
        // Textured drawing leaves the tint to the material.
        const Color textured = passes[1].Begin()[0];
        EXPECT_TRUE(near(textured, Color{0.5f, 0.5f, 0.5f, 0.8f * 100 / 255.0f}));
        passes[1].End();
    }
    EXPECT_EQ(g.GetRenderModeDstRatio(), 100);
    // Light multiplies by the blend colour's channels times its alpha; a replace ratio scales rgb.
    g.SetBlendMode(Graphics::BLEND_LIGHT, static_cast<int32_t>(0xFF8000FFu));
    g.SetRenderMode(Graphics::OP_REPL, 128, 0);
    passes = g.GetRenderPass(grey);
    ASSERT_EQ(passes.size(), 1u);
    const float c = 0.5f * 128 / 255.0f;
    EXPECT_TRUE(near(passes[0].BeginShape()[0], Color{c * (128 / 255.0f), 0, c, 0.8f}));
    passes[0].End();
}
