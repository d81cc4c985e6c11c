// A headless frame of English and Japanese marked-up text through the engine's GUI pass: the runs'
// colours stand where the layout puts them, and a second run gives the same bytes.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/Clock.h"
#include "core/DisplayMetrics.h"
#include "core/LanguageHooks.h"
#include "draw/Font.h"
#include "draw/GL.h"
#include "draw/Graphics.h"
#include "draw/TextLayout.h"
#include "host/ApplicationComponent.h"
#include "host/Engine.h"
#include "host/FontLibrary.h"
#include "host/PngCodec.h"

namespace drawtest {
namespace {

using tfw::String;
using tfw::ui::Graphics;

constexpr host::Color32 kPaper{250, 250, 240, 255};

// These settings are static and outlive an engine. Clearing them before and after a page makes
// both renders start from the same empty caches.
void ResetText() {
    tfw::LanguageHooks::Reset();
    tfw::TextLayout::DisposeCache();
    tfw::Font::ResetStatics();
    tfw::GUI::SetSkinFont(nullptr);
    Graphics::ClearAutoTextLayout();
    Graphics::SetAutoTextLayout(false);
}

void Language(const char* code, bool japanese) {
    const String c(code);
    // The hook is called later, during layout, so it keeps its own copy of the string.
    tfw::LanguageHooks::SetGetLanguageCode([c] { return c; });
    tfw::LanguageHooks::SetJapanese([japanese] { return japanese; });
}

// Draws the page in the Repaint pass.
class Page : public host::ApplicationComponent {
public:
    void OnGUI() override {
        // The handler also gets other GUI events; drawing in those would run the page more than
        // once per frame.
        if (AttachedEngine()->CurrentGuiEvent()->type != host::GuiEventType::Repaint) return;
        AttachedEngine()->Framebuffer().Clear(kPaper);
        Graphics::InitGUIGroup();
        g_.ResetRender();
        Graphics::SetAutoTextLayout(true);

        Language("en-US", false);
        g_.SetColor(Graphics::BLACK);
        g_.DrawString(String("Score: <co=ff0000>1234</co> <si=2>BIG</si>"), 10, 10);
        g_.DrawString(String("Hello <co=0000ff>world</co>!"), 10, 60);
        g_.SetColor(Graphics::WHITE);
        g_.DrawStringBold(String("Outline"), 10, 90, Graphics::RED);

        // The language changes in mid-frame, so lines laid out after this point follow the
        // Japanese rules while those above keep the English ones.
        Language("ja-JP", true);
        g_.SetColor(Graphics::BLACK);
        g_.DrawString(String("日本語の<co=00a000>テキスト</co>です"), 10, 150);
        // Text inside this block is queued and drawn at the end of it, so the frame covers the
        // batched path besides the direct one. The block has to close before the GUI group does.
        g_.BeginGLRender(false);
        g_.DrawText(String("とても長い日本語の文章を枠に合わせる"), 10, 200, 150, Graphics::ANCHOR_LEFT);
        g_.EndGLRender(false);
        Graphics::EndGUIGroup();
    }

private:
    Graphics g_;
};

// The order matters: the metrics need the engine's screen size, the page must be attached before
// the frame runs, and the pixels are copied while the engine that owns them is still up.
std::vector<host::Color32> RenderPage() {
    ResetText();
    host::Engine engine{host::EngineSettings{}};
    tfw::DisplayMetrics::SetPixels(engine.ScreenWidth(), engine.ScreenHeight());
    Page page;
    engine.Attach(page);
    EXPECT_TRUE(engine.RunFrame());
    // Setting the environment variable saves the frame as an image for viewing; the result of the
    // test does not depend on it.
    if (const char* out = std::getenv("ARCADE_TEXT_FRAME_PNG")) host::WritePng(out, engine.Framebuffer());
    const auto pixels = engine.Framebuffer().Pixels();
    std::vector<host::Color32> copy(pixels.begin(), pixels.end());
    engine.Shutdown();
    ResetText();
    tfw::DisplayMetrics::Reset();
    return copy;
}

// The right and bottom edges are exclusive: rows 19 to 31 mean 19 through 30, the 12 rows of a 12
// px line.
struct Region {
    int x0, y0, x1, y1;
};

// Assumes rows of 480 pixels and does not check bounds, so a region must lie inside the 480 x 560
// frame.
int Count(const std::vector<host::Color32>& px, Region r, const std::function<bool(host::Color32)>& is) {
    int n = 0;
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x)
            n += is(px[static_cast<size_t>(y) * 480 + static_cast<size_t>(x)]);
    return n;
}

// Only nearly full colour counts: a pixel halfway between the red and the paper is about (252,
// 125, 120) and fails on green.
bool Red(host::Color32 c) {
    return c.r > 180 && c.g < 90 && c.b < 90;
}
bool Blue(host::Color32 c) {
    return c.b > 180 && c.r < 90 && c.g < 90;
}
// The bound is lower than for red and blue because the page's green is 0xa0 = 160, which a limit
// of 180 would reject.
bool Green(host::Color32 c) {
    return c.g > 100 && c.r < 90 && c.b < 90;
}
bool Dark(host::Color32 c) {
    return c.r < 80 && c.g < 80 && c.b < 80;
}
// An exact comparison, so even the faintest trace of drawing counts.
bool Ink(host::Color32 c) {
    return !(c == kPaper);
}

TEST(TextFrame, EnglishAndJapaneseMarkUpAtChosenPixelsAndTheSameOnTwoRuns) {
    const std::vector<host::Color32> first = RenderPage();
    // Stops the test on a wrong size before Count indexes past the end.
    ASSERT_EQ(first.size(), 480u * 560u);

    // Line 1 is 30 px high for <si=2>: "Score: " black, "1234" red, both centred 9 px down.
    const float score =
        host::FontLibrary::Load("Fonts/default")->MeasureWidth("Score:.", 12, host::FontStyle::Normal);
    // The measured string has a dot in place of the space, and the cast drops the fraction, so
    // this is a close estimate; the black region therefore ends one pixel earlier.
    const int redStart = 10 + static_cast<int>(score);
    EXPECT_GT(Count(first, {10, 19, redStart - 1, 31}, Dark), 20);
    EXPECT_EQ(Count(first, {10, 19, redStart - 1, 31}, Red), 0);
    EXPECT_GT(Count(first, {redStart, 19, redStart + 30, 31}, Red), 20);
    EXPECT_EQ(Count(first, {0, 0, 480, 19}, Red), 0) << "the small runs sit in the tall line's middle";
    EXPECT_GT(Count(first, {redStart + 30, 10, 200, 40}, Dark), 60) << "BIG at 30 px";
    EXPECT_GT(Count(first, {60, 60, 120, 72}, Blue), 15) << "world";
    EXPECT_GT(Count(first, {8, 88, 70, 104}, Red), 30) << "the outline";
    // Japanese line: 日本語の in black, テキスト in green, です black again.
    EXPECT_GT(Count(first, {10, 150, 58, 162}, Dark), 40);
    // Four characters of 12 px make 48, so the black run spans 10 to 58 and the green one 58 to
    // 106.
    EXPECT_GT(Count(first, {58, 150, 106, 162}, Green), 40);
    // Equal counts mean that no green lies outside the smaller box, which leaves a few pixels of
    // slack on both sides of the run.
    EXPECT_EQ(Count(first, {0, 140, 480, 175}, Green), Count(first, {50, 150, 115, 162}, Green));
    // The fitted line stays inside its 150 px box and its row.
    EXPECT_GT(Count(first, {10, 200, 160, 212}, Ink), 40);
    // The box ends at 10 + 150 = 160, so a line that was not fitted would leave ink here.
    EXPECT_EQ(Count(first, {160, 195, 480, 220}, Ink), 0);
    EXPECT_EQ(Count(first, {0, 260, 480, 560}, Ink), 0);

    // A new engine and cleared text state are used, so equality cannot come from reusing the first
    // frame.
    const std::vector<host::Color32> second = RenderPage();
    EXPECT_TRUE(first == second) << "repeatable to the byte";
}

}  // namespace
}  // namespace drawtest
