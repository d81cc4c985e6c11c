// Graphics text drawing: labels and queued labels, anchors and the font offset, outlines, fitted
// text, text tasks of images and the automatic-layout switch.
#include <gtest/gtest.h>

#include <thread>

#include "TextFixture.h"
#include "draw/Graphics.h"
#include "draw/TextFormat.h"
#include "host/Texture.h"
#include "resources/Image.h"

namespace drawtest {
namespace {

using tfw::Font;
using tfw::String;
using tfw::TextLayout;
using tfw::ui::Graphics;

// Colours are ARGB in a signed integer; with full alpha the literal exceeds the signed range,
// hence the cast.
constexpr int32_t kRed = static_cast<int32_t>(0xFFFF0000u);
constexpr int32_t kBlue = static_cast<int32_t>(0xFF0000FFu);

// Adds a GUI Graphics and a framebuffer of known colour to the text fixture. Tests look at text in
// two ways: the labels collected by Queued, for exact positions and styles, and the pixels counted
// by InkIn, for what really reached the screen.
class GraphicsTextTest : public TextTest {
protected:
    GraphicsTextTest() {
        g_.ResetRender();
        engine_.Framebuffer().Clear(kBackground);
    }
    // Counts the pixels that differ from the background. The right and bottom edges are exclusive
    // and the box is cut to the framebuffer, so a box reaching outside is allowed.
    int InkIn(int x0, int y0, int x1, int y1) const {
        int n = 0;
        const auto& fb = engine_.Framebuffer();
        for (int y = std::max(0, y0); y < std::min(fb.Height(), y1); ++y)
            for (int x = std::max(0, x0); x < std::min(fb.Width(), x1); ++x)
                n += !(fb.At(x, y) == kBackground);
        return n;
    }

    // An unusual colour that none of the texts here uses, so a drawn pixel cannot pass for
    // background.
    static constexpr host::Color32 kBackground{1, 2, 3, 255};
    Graphics g_;
};

TEST_F(GraphicsTextTest, QueuedTextsKeepTheirStyleAndClipAndDrawAtTheFlush) {
    g_.SetColor(kRed);
    // Queued runs the drawing, returns the labels it left and has flushed them by the time it
    // returns. That is why the lambda still sees no ink and the pixel checks come afterwards.
    const auto queued = Queued(g_, [&] {
        g_.DrawString(String("Hi"), 10, 20);
        EXPECT_EQ(InkIn(0, 0, 480, 560), 0) << "nothing before the flush";
        g_.ClipRect(0, 0, 15, 560, true);
        g_.DrawString(String("MMMM"), 0, 100);
        g_.PopClip();
        g_.DrawString(-5LL, 0, 200);
    });
    ASSERT_EQ(queued.size(), 3u);
    EXPECT_EQ(queued[0].Text, String("Hi"));
    // The label box starts at the draw position; its height of 24 is twice the font size of 12.
    EXPECT_EQ(queued[0].Position, (tfw::graphics::Rect{10, 20, 1, 24}));
    EXPECT_EQ(queued[0].Size, 12);
    EXPECT_EQ(queued[0].Style, 0);
    EXPECT_EQ(queued[0].Color, (tfw::Color{1, 0, 0, 1}));
    EXPECT_EQ(tfw::GUI::GetSkinFont(), queued[0].Font) << "the label skin takes the style's font";
    EXPECT_TRUE(queued[1].IsClip);
    EXPECT_EQ(queued[1].Clip.right, 15);
    EXPECT_EQ(queued[2].Text, String("-5"));

    EXPECT_GT(InkIn(10, 20, 30, 36), 10) << "drawn at the flush";
    EXPECT_GT(InkIn(0, 100, 15, 116), 10);
    // The clip was popped before the flush, so the cut at x = 15 can come only from the copy kept
    // with the label.
    EXPECT_EQ(InkIn(15, 100, 480, 116), 0) << "with the clip in force when it was queued";
    EXPECT_GT(InkIn(0, 200, 20, 216), 5);
    const host::Color32 solid = engine_.Framebuffer().At(0, 0);
    EXPECT_EQ(solid, kBackground);
}

// Anchors move the label by its measured width or by the font height of 12: middle gives 50 - 6 =
// 44 and bottom gives 50 - 12 = 38.
TEST_F(GraphicsTextTest, AnchorsScaleAndTheGlobalOffsetPlaceTheLabel) {
    const float w = W("Hi", 12);
    struct Case {
        int32_t anchor;
        float x, y;
    } cases[] = {{17, 100, 50},
                 {Graphics::ANCHOR_CENTER | 16, 100 - w / 2, 50},
                 {4 | 16, 100 - w, 50},
                 {1 | Graphics::ANCHOR_MIDDLE, 100, 44},
                 {1 | Graphics::ANCHOR_BOTTOM, 100, 38}};
    for (const Case& c : cases) {
        const auto q = Queued(g_, [&] { g_.DrawString(String("Hi"), 100, 50, c.anchor); });
        ASSERT_EQ(q.size(), 1u);
        EXPECT_FLOAT_EQ(q[0].Position.x, c.x) << c.anchor;
        EXPECT_FLOAT_EQ(q[0].Position.y, c.y) << c.anchor;
    }
    // Top-anchored text moves by the offset at the font's scale, plus the integer bracket.
    Font::SetOffset(3);
    EXPECT_FLOAT_EQ(Queued(g_, [&] { g_.DrawString(String("Hi"), 0, 50); })[0].Position.y, 53);
    g_.SetFontScaleOffsetEnable(false);
    EXPECT_FLOAT_EQ(Queued(g_, [&] { g_.DrawString(String("Hi"), 0, 50); })[0].Position.y, 50);
    g_.SetFontScaleOffsetEnable(true);
    Font::SetScale(85);
    g_.ResetRender();
    g_.SetFont(g_.CurrentFont());  // as the canvas does: the font takes the scale, 10 px at 85
    const auto scaled = Queued(g_, [&] { g_.DrawString(String("Hi"), 0, 50); });
    EXPECT_EQ(scaled[0].Size, 10);
    // The bracket is integer arithmetic: 1000 / 85 is 11, 11 - 10 is 1 and half of that is 0. Only
    // the scaled offset of 2.55 remains.
    EXPECT_FLOAT_EQ(scaled[0].Position.y, 50 + 3 * 0.85f) << "(1000 / 85 - 10) / 2 adds nothing";
    // Scale and offset are static, so they are put back before the next part, which expects a
    // plain 12 pixel font.
    Font::SetScale(100);
    Font::SetOffset(0);
    g_.ResetRender();

    // A drawing scale of 200 doubles the pixel size and the position.
    g_.Scale(200);
    // The font takes up the new scale only when it is set again; 12 then becomes 24 and the box
    // height 48.
    g_.SetFont(g_.CurrentFont());
    const auto big = Queued(g_, [&] { g_.DrawString(String("Hi"), 10, 20); });
    EXPECT_EQ(big[0].Size, 24);
    EXPECT_EQ(big[0].Position, (tfw::graphics::Rect{20, 40, 1, 48}));
}

TEST_F(GraphicsTextTest, RenderModesTintTheLabelColour) {
    g_.SetColor(static_cast<int32_t>(0xFFFFFFFFu));
    g_.SetRenderMode(Graphics::OP_ADD, 51, 255);
    // In add mode the source ratio goes into the alpha: 51 / 255 = 0.2. In replace mode below it
    // darkens the colour instead and alpha stays 1.
    EXPECT_FLOAT_EQ(Queued(g_, [&] { g_.DrawString(String("x"), 0, 0); })[0].Color.a, 0.2f);
    g_.SetRenderMode(Graphics::OP_REPL, 51, 0);
    const tfw::Color c = Queued(g_, [&] { g_.DrawString(String("x"), 0, 0); })[0].Color;
    EXPECT_FLOAT_EQ(c.r, 0.2f);
    EXPECT_FLOAT_EQ(c.a, 1.0f);
    EXPECT_EQ(g_.GetGUIStyle().normalTextColor, (tfw::Color{1, 1, 1, 1})) << "the style's colour comes back";
}

TEST_F(GraphicsTextTest, OutlinesDrawEightCopiesThenTheText) {
    g_.SetColor(kRed);
    const auto q = Queued(g_, [&] { g_.DrawStringBold(String("A"), 10, 10, kBlue); });
    ASSERT_EQ(q.size(), 9u);
    // The copies go row by row around the centre, and the text itself comes last so that it lies
    // on top of its outline.
    const float at[9][2] = {{9, 9},  {10, 9},  {11, 9},  {9, 10}, {11, 10},
                            {9, 11}, {10, 11}, {11, 11}, {10, 10}};
    for (size_t i = 0; i < 9; ++i) {
        EXPECT_FLOAT_EQ(q[i].Position.x, at[i][0]) << i;
        EXPECT_FLOAT_EQ(q[i].Position.y, at[i][1]) << i;
        EXPECT_EQ(q[i].Color, i < 8 ? (tfw::Color{0, 0, 1, 1}) : (tfw::Color{1, 0, 0, 1})) << i;
    }
    // The outline colour is in force only during the call.
    EXPECT_EQ(g_.GetColor(), kRed);

    // Marked up: the outline copies lose their colour tags, the final copy keeps them.
    Graphics::SetAutoTextLayout(true);
    const auto marked = Queued(g_, [&] { g_.DrawStringBold(String("a<co=00ff00>b"), 10, 10, kBlue); });
    // Each outline copy is one label without tags. The final text splits where the colour changes,
    // giving a red "a" and a green "b", so ten labels in all.
    ASSERT_EQ(marked.size(), 8u + 2);
    EXPECT_EQ(marked[1].Text, String("ab"));
    EXPECT_EQ(marked[1].Color, (tfw::Color{0, 0, 1, 1}));
    EXPECT_EQ(marked[8].Color, (tfw::Color{1, 0, 0, 1}));
    EXPECT_EQ(marked[9].Text, String("b"));
    EXPECT_EQ(marked[9].Color, (tfw::Color{0, 1, 0, 1}));
}

TEST_F(GraphicsTextTest, FormatsAndLocalisedSizesApplyForTheDrawOnly) {
    // The first field sets the size to 20; the second, with its sign, shifts x from 10 to 15.
    const tfw::TextFormat& f = tfw::TextFormat::Create("20,+5,,");
    auto q = Queued(g_, [&] { g_.DrawString(&f, String("x"), 10, 10, 17); });
    EXPECT_EQ(q[0].Size, 20);
    EXPECT_FLOAT_EQ(q[0].Position.x, 15);
    EXPECT_EQ(g_.CurrentFont().GetHeight(), 12);
    EXPECT_TRUE(g_.CurrentFont().IsUsePreset());

    SetLanguage("ja-JP", true);
    q = Queued(g_, [&] { g_.DrawString(&f, String("x"), 10, 10, 17); });
    EXPECT_EQ(q[0].Size, 12) << "a Japanese display ignores the format";
    EXPECT_FLOAT_EQ(q[0].Position.x, 10);
    SetLanguage("en-US", false);

    Font::PushLocalizeSetting(true);
    q = Queued(g_, [&] { g_.DrawString(String("x"), 10, 10); });
    EXPECT_EQ(q[0].Size, 10);
    // The size drops from 12 to 10, so y moves down by (12 - 10) / 2 = 1.
    EXPECT_FLOAT_EQ(q[0].Position.y, 11) << "the smaller text keeps the full size's middle";
    EXPECT_FALSE(Font::IsLocalizeSettingLocked());
    EXPECT_EQ(g_.CurrentFont().GetHeight(), 12);
    // The localise settings are static and would otherwise carry over to later tests.
    Font::ClearLocalizeSettings();
}

// The y coordinate is that of the anchor, and the box is 12 high: middle starts at 100 - 6 = 94
// and bottom at 100 - 12 = 88.
TEST_F(GraphicsTextTest, FittedTextStandsInABoxOneFontHeightTall) {
    struct Case {
        int32_t anchor;
        float y;
    } cases[] = {{1, 100}, {1 | Graphics::ANCHOR_MIDDLE, 94}, {1 | Graphics::ANCHOR_BOTTOM, 88}};
    for (const Case& c : cases) {
        const auto q = Queued(g_, [&] { g_.DrawText(String("ab"), 5, 100, 200, c.anchor); });
        ASSERT_EQ(q.size(), 1u);
        EXPECT_FLOAT_EQ(q[0].Position.y, c.y) << c.anchor;
        EXPECT_EQ(q[0].Size, 12);
    }
    // Too wide for the box: shrunk until it fits, still one line.
    const auto q = Queued(g_, [&] { g_.DrawText(String("abcdefghij"), 0, 100, 30, 1); });
    ASSERT_EQ(q.size(), 1u);
    EXPECT_LT(q[0].Size, 12);
    // The width is measured again at the size actually chosen, so the test does not depend on
    // which size that is.
    EXPECT_LE(W("abcdefghij", q[0].Size), 30);
}

TEST_F(GraphicsTextTest, AutomaticLayoutTakesMarkedUpTextPerThread) {
    // The counter runs on across tests, so only differences from this value mean anything.
    const int64_t before = TextLayout::LayoutCount();
    Queued(g_, [&] { g_.DrawString(String("a<b"), 0, 0); });
    Queued(g_, [&] { g_.DrawString(String("a\nb"), 0, 0); });
    EXPECT_EQ(TextLayout::LayoutCount(), before) << "off: drawn as one label each";

    Graphics::SetAutoTextLayout(true);
    const auto q = Queued(g_, [&] { g_.DrawString(String("a<b"), 0, 0); });
    EXPECT_EQ(TextLayout::LayoutCount(), before + 1);
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0].Text, String("a<b")) << "a '<' that opens no tag is shown";

    // A pushed value hides the global flag for the pushing thread only. The second thread is
    // joined before its result is read, so the plain bool is enough.
    Graphics::PushAutoTextLayout(false);
    EXPECT_FALSE(Graphics::PeekAutoTextLayout());
    bool other = false;
    std::thread([&] { other = Graphics::PeekAutoTextLayout(); }).join();
    EXPECT_TRUE(other) << "another thread sees the global flag";
    // Pop returns the value it removes, here false; on an empty stack it returns the global flag
    // and removes nothing.
    EXPECT_FALSE(Graphics::PopAutoTextLayout());
    EXPECT_TRUE(Graphics::PopAutoTextLayout()) << "empty: the global flag";
    // Left without a pop on purpose: ResetRender has to discard it, so a forgotten pop cannot
    // reach into the next paint.
    Graphics::PushAutoTextLayout(false);
    g_.ResetRender();
    EXPECT_TRUE(Graphics::PeekAutoTextLayout()) << "the paint start empties the stack";
}

// Text drawn into an image is not rendered at once but kept as a task with its own font, colour
// and anchor. It becomes a label when the image is drawn in the GUI pass.
TEST_F(GraphicsTextTest, DrawingIntoAnImageQueuesTextTasks) {
    tfw::Image image(std::make_shared<host::Texture>(64, 64));
    Graphics gi(&image, nullptr);
    gi.ResetRender();
    gi.SetColor(kBlue);
    gi.DrawString(String("Hi"), 5, 6, 33);
    gi.Scale(200);
    gi.SetFont(gi.CurrentFont());
    gi.DrawString(String("Ho"), 5, 6);
    ASSERT_EQ(image.textRenderTasks_.size(), 2u);
    const auto& t = image.textRenderTasks_[0];
    EXPECT_EQ(t.Text, String("Hi"));
    EXPECT_FLOAT_EQ(t.X, 5);
    EXPECT_FLOAT_EQ(t.Y, 6);
    EXPECT_EQ(t.Anchor, 33);
    EXPECT_EQ(t.Color, kBlue);
    EXPECT_EQ(t.Font.GetHeight(), 12);
    const auto& scaled = image.textRenderTasks_[1];
    EXPECT_EQ(scaled.Font.GetHeight(), 24) << "the image's pixels";
    // Tasks hold image pixels with the scale already applied: 5 and 6 become 10 and 12.
    EXPECT_FLOAT_EQ(scaled.X, 10);
    EXPECT_FLOAT_EQ(scaled.Y, 12);

    // Drawn in the GUI pass, the image replays its texts scaled with it.
    image.textRenderTasks_.resize(1);
    // Drawing 64 source pixels onto 128 doubles everything, the font from 12 to 24 included.
    const auto q = Queued(g_, [&] { g_.DrawScaledImage(&image, 100, 200, 128, 128, 0, 0, 64, 64); });
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0].Text, String("Hi"));
    EXPECT_EQ(q[0].Size, 24);
    EXPECT_EQ(q[0].Clip.left, 100) << "clipped to the image";
    EXPECT_EQ(q[0].Clip.top, 200);
    // In the clip's group: at 2 x (5, 6), anchored in the middle.
    EXPECT_FLOAT_EQ(q[0].Position.x, 110 - 100);
    // 200 + 2 * 6 = 212, less half the height of 24, less the clip's top of 200, gives 0. Label
    // positions are relative to the clip's corner.
    EXPECT_FLOAT_EQ(q[0].Position.y, 212 - 12 - 200);
    // The colour comes from the task, not from the Graphics that draws the image.
    EXPECT_EQ(q[0].Color, (tfw::Color{0, 0, 1, 1}));
    EXPECT_EQ(g_.CurrentFont().GetHeight(), 12);

    Graphics none(static_cast<tfw::Image*>(nullptr), nullptr);
    none.ResetRender();
    none.DrawString(String("lost"), 0, 0);  // no target: silently nothing
}

}  // namespace
}  // namespace drawtest
