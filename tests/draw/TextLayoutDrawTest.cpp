// TextLayout drawing: the typewriter on an injected clock, blinking, clipping an overflowing box,
// runs outside the box, and the drawers' layout cache.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "TextFixture.h"
#include "core/Clock.h"
#include "draw/Graphics.h"

namespace drawtest {
namespace {

using tfw::Clock;
using tfw::String;
using tfw::TextLayout;
using tfw::ui::Graphics;
using namespace std::chrono_literals;

// Draws text layouts in two ways and checks the result: as the texts queued between BeginGLRender
// and EndGLRender, and as pixels in the engine's framebuffer. Drawing alone does not move a layout
// on. Frame does that, so a test sets the pace by advancing the fixed clock, calling Frame and
// drawing again. The last test goes through Graphics' string drawers instead and watches their
// shared layout cache with a counter and direct lookups.
class TextLayoutDrawTest : public TextTest {
protected:
    TextLayoutDrawTest() {
        g_.ResetRender();
        Clock::SetFixedMillis(1'700'000'000'000);
        engine_.Framebuffer().Clear(kBackground);
    }
    // The texts a draw of the layout queues, joined by '|'.
    std::string Drawn(TextLayout& l, float x = 0, float y = 0, int32_t scroll = 0) {
        // The queued texts are read before EndGLRender, while the pass that collected them is
        // still open.
        g_.BeginGLRender(false);
        l.Draw(g_, x, y, scroll);
        std::string out;
        for (int32_t i = 0; i < g_.GetGLTextCount(); ++i)
            out += (out.empty() ? "" : "|") + g_.GetGLText(i).Text.ToUtf8();
        g_.EndGLRender(false);
        return out;
    }
    // A 12 px layout without auto-scale; -1 leaves that side of the box open. Box and font are set
    // before the text.
    static std::unique_ptr<TextLayout> Make(const char* text, float w = -1, float h = -1) {
        auto l = std::make_unique<TextLayout>(false, true);
        l->SetSize(w, h);
        l->SetFontSize(12);
        l->SetText(String(text));
        return l;
    }
    // Looks at rows y0 up to but not including y1, in the first 200 columns. Any pixel that
    // differs from kBackground counts as ink, so the framebuffer must be cleared to that colour
    // before the draw.
    bool InkInRows(int y0, int y1) const {
        const auto& fb = engine_.Framebuffer();
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < 200; ++x)
                if (!(fb.At(x, y) == kBackground)) return true;
        return false;
    }

    static constexpr host::Color32 kBackground{200, 200, 200, 255};
    Graphics g_;
};

TEST_F(TextLayoutDrawTest, TypewriterRevealsACharacterEvery50ms) {
    auto l = Make("abcdefghijklmnop");
    EXPECT_EQ(Drawn(*l), "") << "nothing before the first frame";
    l->Frame();
    EXPECT_EQ(Drawn(*l), "a") << "the first frame shows one";
    // 500 ms at 50 ms a character adds ten to the one already shown: eleven, "a" to "k".
    Clock::Advance(500ms);
    l->Frame();
    EXPECT_EQ(Drawn(*l), "abcdefghijk");
    EXPECT_FALSE(l->IsEnd());
    l->Flush();
    EXPECT_TRUE(l->IsEnd());
    Clock::Advance(20ms);
    l->Frame();
    EXPECT_EQ(Drawn(*l), "abcdefghijklmnop") << "stays whole after a flush";
    l->SetText(String("xyz"));
    EXPECT_EQ(l->GetPos(), 0) << "a new text starts again";

    // A picture counts one character, drawn once the characters before it are shown.
    auto pic = Make("ab<pic=star>cd");
    pic->Frame();
    // One character from the first frame plus two for 100 ms makes three: a, b and the picture,
    // which queues no text. The next 50 ms reach c, which is a run of its own after the picture.
    Clock::Advance(100ms);
    pic->Frame();
    EXPECT_EQ(Drawn(*pic), "ab");
    Clock::Advance(50ms);
    pic->Frame();
    EXPECT_EQ(Drawn(*pic), "ab|c");

    // A speed of 0 stops the typewriter instead of dividing by it.
    auto stopped = Make("abc");
    // With speed 0 a frame reveals nothing, not even the first character, but Flush still
    // completes the text.
    stopped->SetSpeed(0);
    stopped->Frame();
    EXPECT_EQ(stopped->GetPos(), 0);
    stopped->Flush();
    stopped->Frame();
    EXPECT_TRUE(stopped->IsEnd());
}

TEST_F(TextLayoutDrawTest, BlinkingAdvancesOnlyWithFrames) {
    // The clock stands still here, so only the frame count drives the blinking. The run changes at
    // each tenth frame: shown for frames 1 to 9, hidden for 10 to 19, shown for 20 to 29, hidden
    // for 30 to 39 and shown again at 40.
    auto l = Make("<bl=10>x</bl>y");
    l->Flush();
    std::string seen;
    for (int frame = 0; frame < 40; ++frame) {
        l->Frame();
        seen += Drawn(*l) == "x|y" ? 'x' : '-';
    }
    EXPECT_EQ(seen,
              std::string(9, 'x') + std::string(10, '-') + std::string(10, 'x') + std::string(10, '-') + 'x');
    // Through the drawers the cached layout never gets frames: steady.
    Graphics::SetAutoTextLayout(true);
    // With an interval of 1 a layout that got frames would change at every one of them; here each
    // draw must queue the text.
    for (int i = 0; i < 3; ++i) {
        g_.BeginGLRender(false);
        g_.DrawString(String("<bl=1>x"), 0, 0);
        EXPECT_EQ(g_.GetGLTextCount(), 1);
        g_.EndGLRender(false);
    }
}

TEST_F(TextLayoutDrawTest, OverflowingTextIsClippedToTheBox) {
    const std::string m(60, 'M');
    for (bool japanese : {false, true}) {
        SetLanguage(japanese ? "ja-JP" : "en-US", japanese);
        // Cleared for each language, or ink from the first pass would be found in the second.
        engine_.Framebuffer().Clear(kBackground);
        auto l = Make(m.c_str(), 100, 30);
        ASSERT_TRUE(l->IsOverArea());
        l->Flush();
        g_.ResetRender();
        l->Draw(g_, 0, 0);
        Graphics::EndGUIGroup();
        // The clip edge depends on the language mode: Japanese cuts exactly at the box height of
        // 30, the spaced mode two rows lower.
        const int limit = japanese ? 30 : 32;

        // Ink just above the limit shows that the text really reaches the edge; without it the
        // check below would also pass for a draw that stopped early.
        EXPECT_TRUE(InkInRows(limit - 4, limit)) << japanese;
        EXPECT_FALSE(InkInRows(limit, 80)) << japanese;
    }
    // With a width alone nothing can overflow downwards.
    EXPECT_FALSE(Make("a<br>b<br>c", 100, -1)->IsOverArea());
}

TEST_F(TextLayoutDrawTest, RunsWhollyOutsideTheBoxAreSkipped) {
    auto l = Make("a<br>b", 100, 30);
    l->Flush();
    // The scroll moves the text up. Line a covers 0 to 12, so at 12 its bottom touches the box top
    // and at 13 it is past it. Line b ends at 24, so 25 hides it too.
    EXPECT_EQ(Drawn(*l, 0, 0, 12), "a|b") << "the bottom of a on the box top: still drawn";
    EXPECT_EQ(Drawn(*l, 0, 0, 13), "b");
    EXPECT_EQ(Drawn(*l, 0, 0, 25), "");
}

TEST_F(TextLayoutDrawTest, TheDrawersCacheTwentyLayoutsInARing) {
    auto draw = [&](const std::string& text) {
        g_.BeginGLRender(false);
        g_.DrawString2(String(text.c_str()), 0, 0);
        g_.EndGLRender(false);
    };
    const int64_t start = TextLayout::LayoutCount();
    for (int i = 0; i < 21; ++i)
        draw("same");
    EXPECT_EQ(TextLayout::LayoutCount(), start + 1);
    // "same" holds slot 0, so texts 0 to 18 fill slots 1 to 19 and text 19 wraps round into slot
    // 0. Drawing "same" again must lay it out anew, this time in slot 1.
    for (int i = 0; i < 20; ++i)
        draw("text " + std::to_string(i));
    EXPECT_EQ(TextLayout::LayoutCount(), start + 21);
    draw("same");
    EXPECT_EQ(TextLayout::LayoutCount(), start + 22) << "its slot was reused";

    const tfw::Font& font = g_.CurrentFont();
    // ClearCache moves the ring back to slot 0 but leaves the entries in place. The next new text
    // therefore replaces "text 19", while "same" in slot 1 can still be found.
    TextLayout::ClearCache();
    EXPECT_NE(TextLayout::SearchCache(String("text 19"), -1, -1, g_.GetColor(), 0, 17, font.GetSize(), 100),
              nullptr)
        << "still findable until overwritten";
    // The last argument is part of the key: the same text with 200 instead of 100 is a miss.
    EXPECT_EQ(TextLayout::SearchCache(String("text 19"), -1, -1, g_.GetColor(), 0, 17, font.GetSize(), 200),
              nullptr);
    draw("another");
    EXPECT_EQ(TextLayout::SearchCache(String("text 19"), -1, -1, g_.GetColor(), 0, 17, font.GetSize(), 100),
              nullptr)
        << "slot 0 overwritten";
    EXPECT_NE(TextLayout::SearchCache(String("same"), -1, -1, g_.GetColor(), 0, 17, font.GetSize(), 100),
              nullptr);

    // The one-line width of marked-up text adds its runs.
    tfw::Font f;
    f.SetSize(20, false);
    EXPECT_FLOAT_EQ(TextLayout::StringWidthF(nullptr, f, String("ab<co=ff0000>cd")),
                    W("ab", 20) + W("cd", 20));
    EXPECT_EQ(f.GetSize(), 20);
}

}  // namespace
}  // namespace drawtest
