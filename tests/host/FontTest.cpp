// The engine's dynamic fonts: the asset table, measuring, labels drawn from glyph coverage, the
// glyph cache and the limits on sizes.
#include "host/Font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "TempFolder.h"
#include "host/FontLibrary.h"
#include "host/ImmediateGui.h"
#include "host/RenderTarget.h"

namespace hosttest {
namespace {

using host::Color32;
using host::Font;
using host::FontLibrary;
using host::FontStyle;
using host::GuiStyle;
using host::ImmediateGui;
using host::RenderTarget;

// Red is low and green is above zero, so red text can only raise the one and lower the other; the
// coverage checks rely on that.
constexpr Color32 kBackground{10, 20, 30, 255};

// The asset table is shared by the process. The destructor restores it even when a failed ASSERT
// leaves the test early, so later tests find the usual fonts.
struct FontTableGuard {
    ~FontTableGuard() { FontLibrary::ResetTable(); }
};

// ASSERT cannot be used in a function that returns a value, so a missing font is reported here but
// null is still returned.
std::shared_ptr<const Font> Default() {
    auto font = FontLibrary::Load("Fonts/default");
    EXPECT_NE(font, nullptr) << "fonts-dejavu-core and fonts-ipafont-gothic are installed";
    return font;
}

// Pixels that differ from the background.
struct Ink {
    // The limits start inverted, so the first differing pixel sets all four. With no ink, right
    // stays below left and loops over the range do not run.
    int count = 0, left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
};
Ink InkOf(const RenderTarget& t) {
    Ink ink;
    for (int y = 0; y < t.Height(); ++y)
        for (int x = 0; x < t.Width(); ++x)
            if (!(t.At(x, y) == kBackground)) {
                ++ink.count;
                // The edges are inclusive: a single pixel at x = 12 gives left = right = 12.
                ink.left = std::min(ink.left, x), ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y), ink.bottom = std::max(ink.bottom, y);
            }
    return ink;
}

TEST(FontLibrary, TableNamesTheFaceOfEachLanguageAndOtherNamesAreNoFont) {
    FontTableGuard guard;
    auto latin = Default();
    auto japanese = FontLibrary::Load("Fonts/default-ja");
    ASSERT_NE(japanese, nullptr);
    EXPECT_EQ(latin->Name(), "Fonts/default");
    EXPECT_EQ(latin->Files().front().filename(), "DejaVuSans.ttf");
    EXPECT_EQ(japanese->Files().front().filename(), "ipagp.ttf");
    // This compares pointers, not contents: the second load has to return the very same font.
    EXPECT_EQ(FontLibrary::Load("Fonts/default"), latin) << "loaded once, then shared";
    // A name that is not in the table gives null; it does not fall back to the default font.
    EXPECT_EQ(FontLibrary::Load("Fonts/default-en"), nullptr);
    EXPECT_EQ(FontLibrary::Load("Images/title"), nullptr);
    EXPECT_NE(FontLibrary::DefaultFont(), nullptr);

    TempFolder dir;
    std::ofstream(dir / "notafont.ttf") << "plain text, no font";
    // The name was loaded successfully above, so new files must also displace the font already
    // loaded. Neither file opens here, which leaves the name without a font.
    FontLibrary::SetAssetFiles("Fonts/default-ja", {dir / "missing.ttf", dir / "notafont.ttf"});
    EXPECT_EQ(FontLibrary::Load("Fonts/default-ja"), nullptr);
    // The first file is skipped and the second opens, so the list of files shrinks from two to
    // one.
    FontLibrary::SetAssetFiles("Fonts/default-ja", {dir / "notafont.ttf", latin->Files().front()});
    ASSERT_NE(FontLibrary::Load("Fonts/default-ja"), nullptr);
    EXPECT_EQ(FontLibrary::Load("Fonts/default-ja")->Files().size(), 1u)
        << "files that do not open are skipped";
    FontLibrary::SetAssetFiles("Fonts/default-ja", {});
    EXPECT_EQ(FontLibrary::Load("Fonts/default-ja"), nullptr);
    // A file that is not found is answered with an empty path, not with an exception.
    EXPECT_EQ(FontLibrary::FindFontFile(dir / "missing.ttf"), std::filesystem::path());
}

TEST(Font, WidthsAddUpLineByLineAndSizesAreClamped) {
    auto font = Default();
    ASSERT_NE(font, nullptr);
    const float a = font->MeasureWidth("A", 20, FontStyle::Normal);
    const float b = font->MeasureWidth("b", 20, FontStyle::Normal);
    EXPECT_GT(a, 5.0f);
    // A width is the plain sum of the advances, so a text can be measured piece by piece.
    EXPECT_FLOAT_EQ(font->MeasureWidth("Ab", 20, FontStyle::Normal), a + b) << "no kerning";
    // The lines measure a + b and a, and the larger one counts.
    EXPECT_FLOAT_EQ(font->MeasureWidth("Ab\nA", 20, FontStyle::Normal), a + b) << "widest line";
    // Tab and carriage return add no width.
    EXPECT_FLOAT_EQ(font->MeasureWidth("A\tb\r", 20, FontStyle::Normal), a + b) << "control characters";
    EXPECT_GT(font->MeasureWidth("A", 20, FontStyle::Bold), a);
    // Slanting leaves the advance alone, whereas bold widens it.
    EXPECT_FLOAT_EQ(font->MeasureWidth("A", 20, FontStyle::Italic), a);
    // The Japanese fallback draws ideographs one em wide.
    EXPECT_FLOAT_EQ(font->MeasureWidth("日本", 20, FontStyle::Normal), 40.0f);

    // Zero and negative sizes mean the default size, sizes above the limit become the limit, and
    // the smallest real size, 1, is kept.
    struct Case {
        int32_t size, effective;
    } cases[] = {{0, Font::kDefaultPixelSize},
                 {-7, Font::kDefaultPixelSize},
                 {100000, Font::kMaxPixelSize},
                 {Font::kMaxPixelSize + 1, Font::kMaxPixelSize},
                 {1, 1}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(font->MeasureWidth("A", c.size, FontStyle::Normal),
                        font->MeasureWidth("A", c.effective, FontStyle::Normal))
            << c.size;
    }
    // A hostile size renders no glyph beyond the clamp.
    int tallest = 0;
    // The clamp has to hold for drawing as well as for measuring, since glyph memory grows with
    // the square of the size.
    font->ForEachGlyph("W", 1 << 30, FontStyle::Bold, 0, [&](const host::Glyph& g, int32_t, int32_t) {
        tallest = std::max(tallest, g.height);
    });
    EXPECT_GT(tallest, 0);
    // A glyph may exceed its nominal size, more so in bold, so half as much again is allowed.
    EXPECT_LE(tallest, Font::kMaxPixelSize * 3 / 2);
}

TEST(Font, MalformedUtf8DecodesAsReplacementCharacters) {
    // Valid sequences of one, two and three bytes, then a byte that can start nothing, then a
    // three-byte sequence cut off after two. The last three bytes give one replacement character
    // each.
    const std::string text = "a\xC3\xA9\xE6\x97\xA5\xFF\xE6\x97";
    std::u32string decoded;
    for (size_t i = 0; i < text.size();)
        decoded.push_back(host::NextCodepoint(text, i));
    EXPECT_EQ(decoded, (std::u32string{U'a', U'é', U'日', 0xFFFD, 0xFFFD, 0xFFFD}));
}

// A text only measured renders no glyph; its first drawing renders each glyph once, and the
// widths stay as measured (a bold glyph's advance includes its emboldening either way).
TEST(Font, AMeasuredTextRendersItsGlyphsOnlyWhenFirstDrawn) {
    auto font = Default();
    ASSERT_NE(font, nullptr);
    for (FontStyle style : {FontStyle::Normal, FontStyle::BoldAndItalic}) {
        SCOPED_TRACE(static_cast<int>(style));
        // Fonts are shared between tests and the count keeps growing, so only differences from
        // this value mean anything.
        const int64_t before = font->RenderedGlyphCount();
        // No other test here uses these letters at this size, so the glyphs cannot have been
        // rendered before.
        const float measured = font->MeasureWidth("Qz", 37, style);
        EXPECT_GT(measured, 0.0f);
        EXPECT_EQ(font->RenderedGlyphCount(), before);
        int32_t drawn = 0;
        font->ForEachGlyph("Qz", 37, style, 0, [&](const host::Glyph& g, int32_t, int32_t) {
            EXPECT_TRUE(g.rendered);
            EXPECT_GT(g.width, 0);
            ++drawn;
        });
        EXPECT_EQ(drawn, 2);
        EXPECT_EQ(font->RenderedGlyphCount(), before + 2);
        // Exact equality is intended: a layout computed before the first drawing must still fit
        // after it.
        EXPECT_EQ(font->MeasureWidth("Qz", 37, style), measured);
        // The second drawing is served from the cache, so the count stays at before + 2.
        font->ForEachGlyph("Qz", 37, style, 0, [](const host::Glyph&, int32_t, int32_t) {});
        EXPECT_EQ(font->RenderedGlyphCount(), before + 2);
    }
}

TEST(ImmediateGuiLabel, DrawsCoverageInTheStyleColourBelowTheBaselineRule) {
    auto font = Default();
    ASSERT_NE(font, nullptr);
    RenderTarget fb(80, 40);
    fb.Clear(kBackground);
    ImmediateGui gui(&fb);
    GuiStyle style;
    style.font = font.get();
    style.fontSize = 20;
    style.textColor = {1, 0, 0, 1};
    // The rectangle is one pixel wide, yet the whole letter is expected: a label is placed by its
    // rectangle but not clipped to it.
    gui.Label(host::RectF{10, 5, 1, 40}, "H", style);
    const Ink ink = InkOf(fb);
    ASSERT_GT(ink.count, 20);
    // 'H' stands on the baseline 7/8 of the size below the top: row 5 + 18 is below its ink.
    EXPECT_EQ(ink.bottom, 5 + Font::BaselineOffset(20) - 1);
    EXPECT_GE(ink.top, 5 + 2);
    EXPECT_GE(ink.left, 10);
    EXPECT_LE(ink.right, 10 + static_cast<int>(font->MeasureWidth("H", 20, FontStyle::Normal)));
    // Full coverage gives the colour itself; partial coverage lies between it and the background.
    bool solid = false;
    for (int y = ink.top; y <= ink.bottom; ++y)
        for (int x = ink.left; x <= ink.right; ++x) {
            const Color32 c = fb.At(x, y);
            // At least one pixel must be covered in full, since blending alone would never show
            // the pure style colour.
            solid = solid || c == Color32{255, 0, 0, 255};
            EXPECT_GE(c.r, kBackground.r);
            EXPECT_LE(c.g, kBackground.g);
        }
    EXPECT_TRUE(solid);

    // The same label on a fresh target gives the same bytes and renders no glyph again.
    const int64_t rendered = font->RenderedGlyphCount();
    // A copy is needed because the clear below overwrites the same pixels.
    const std::vector<Color32> before(fb.Pixels().begin(), fb.Pixels().end());
    fb.Clear(kBackground);
    gui.Label(host::RectF{10, 5, 1, 40}, "H", style);
    EXPECT_EQ(font->RenderedGlyphCount(), rendered);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), fb.Pixels().begin()));
}

TEST(ImmediateGuiLabel, GroupsClipAndNothingDrawsOutsideRepaintOrWithoutAlpha) {
    auto font = Default();
    ASSERT_NE(font, nullptr);
    RenderTarget fb(60, 30);
    ImmediateGui gui(&fb);
    GuiStyle style;
    style.fontSize = 16;  // no font: the skin's, then the engine default
    style.textColor = {1, 1, 1, 1};
    // Each case starts from a cleared target, so the ink found belongs to that case alone.
    auto draw = [&](auto&& body) {
        fb.Clear(kBackground);
        body();
        return InkOf(fb);
    };
    const Ink whole = draw([&] { gui.Label(host::RectF{0, 0, 1, 1}, "MMMM", style); });
    ASSERT_GT(whole.count, 0);
    const Ink clipped = draw([&] {
        gui.BeginGroup(host::RectF{10, 0, 10, 30});
        // -10 inside a group that starts at 10 is column 0 of the target, so the text lies where
        // the unclipped one did and only the clipping differs.
        gui.Label(host::RectF{-10, 0, 1, 1}, "MMMM", style);  // group coordinates
        gui.EndGroup();
    });
    EXPECT_GE(clipped.left, 10);
    // A group 10 wide starting at 10 covers columns 10 to 19.
    EXPECT_LE(clipped.right, 19);
    EXPECT_GT(clipped.count, 0);
    EXPECT_EQ(draw([&] {
                  // The style is shared by the cases, so the alpha is put back before the lambda
                  // ends.
                  style.textColor.a = 0;
                  gui.Label(host::RectF{0, 0, 1, 1}, "MMMM", style);
                  style.textColor.a = 1;
              }).count,
              0);
    EXPECT_EQ(draw([&] {
                  gui.BeginPass(false);
                  gui.Label(host::RectF{0, 0, 1, 1}, "MMMM", style);
                  // Without the return to a repaint pass, the next case would draw nothing for the
                  // wrong reason.
                  gui.BeginPass(true);
              }).count,
              0);
    // Far off the target: nothing, and no overflow on the way.
    EXPECT_EQ(draw([&] { gui.Label(host::RectF{-3e9f, 1e30f, 1, 1}, "MMMM", style); }).count, 0);
    // The skin's font serves styles without one.
    gui.SetSkinFont(FontLibrary::Load("Fonts/default-ja"));
    // The style still has no font, so the width must now be that of the skin's font.
    EXPECT_FLOAT_EQ(gui.CalcWidth("A", style),
                    FontLibrary::Load("Fonts/default-ja")->MeasureWidth("A", 16, FontStyle::Normal));
}

}  // namespace
}  // namespace hosttest
