// Font: rendered heights, copies, the language's font asset and its fallbacks, localised scaling,
// the global offset and measuring.
#include "draw/Font.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "TextFixture.h"
#include "core/Config.h"
#include "core/Exception.h"
#include "core/UiThreadDispatcher.h"
#include "draw/Graphics.h"
#include "draw/TextFormat.h"

namespace drawtest {
namespace {

using tfw::Font;
using tfw::String;

class FontTest : public TextTest {};

// Each height is size times scale over 100 in whole numbers, after a preset number has been
// swapped for its pixel size: preset 1 is 24, so scale 85 gives 20.4, cut to 20. With the preset
// flag off, size 1 is one pixel and 85 percent of it truncates to 0. Sizes 3 and -4 name no
// preset, so they count as pixels even with the flag set.
TEST_F(FontTest, RenderedHeightFollowsPresetsAndTheGlobalScale) {
    struct Case {
        int32_t scale, size;
        bool preset;
        int32_t height;
    } cases[] = {{100, 1, true, 24},   {85, 1, true, 20},  {85, 1, false, 0},
                 {85, 0, true, 10},    {85, 2, true, 25},  {100, 3, true, 3},
                 {100, 30, false, 30}, {150, 2, false, 3}, {100, -4, true, -4}};
    for (const Case& c : cases) {
        Font::SetScale(c.scale);
        Font f;
        EXPECT_EQ(f.GetHeight(), 12 * c.scale / 100) << "a new font is the small preset";
        f.SetSize(c.size, c.preset);
        EXPECT_EQ(f.GetSize(), c.size);
        EXPECT_EQ(f.GetHeight(), c.height) << c.scale << " " << c.size << " " << c.preset;
        EXPECT_EQ(f.GetGUIStyle()->fontSize, c.height);
        // The width is half the scaled height in floating point, so a height of 3 gives 1.5.
        EXPECT_FLOAT_EQ(f.GetWidth(), static_cast<float>(c.height) * 0.5f);
    }
    Font f;
    EXPECT_EQ(f.GetSize(), Font::SIZE_SMALL);
    EXPECT_EQ(f.GetStyle(), Font::STYLE_PLAIN);
    EXPECT_EQ(f.GetFace(), Font::FACE_PROPORTIONAL);
    // An unknown style must be refused by exception; the italic set straight after shows that the
    // font still takes valid styles.
    EXPECT_THROW(f.SetStyle(3), tfw::IndexOutOfRangeException);
    f.SetStyle(Font::STYLE_ITALIC);
    EXPECT_EQ(f.GetGUIStyle()->fontStyle, 2);
}

// There are two ways to copy: the constructor works the height out again from the size and the
// current global scale, while Copy takes over the source's finished height and its font scale.
TEST_F(FontTest, CopiesTakeTheGlobalScaleOrTheSourcesWhole) {
    Font source;
    source.SetSize(Font::SIZE_MEDIUM, true);  // 24 at scale 100
    source.SetStyle(Font::STYLE_BOLD);
    Font::SetScale(85);
    // 24 * 85 / 100 is 20.4, cut to 20, although the source itself stays at 24.
    const Font made(source);
    EXPECT_EQ(made.GetSize(), Font::SIZE_MEDIUM);
    EXPECT_EQ(made.GetHeight(), 20) << "sized again at the scale in force";
    EXPECT_EQ(made.GetStyle(), Font::STYLE_BOLD);

    Font copied;
    // A size unlike the source's, with the preset flag off, makes visible what Copy overwrites and
    // what it leaves alone.
    copied.SetSize(3, false);
    copied.Copy(source);
    EXPECT_EQ(copied.GetHeight(), 24) << "Copy takes the rendered height as it is";
    EXPECT_EQ(copied.GetFontScale(), 100);
    EXPECT_FALSE(copied.IsUsePreset()) << "the preset flag is not copied";

    // The font scale reaches an existing font at its next AdjustFontSize.
    copied.SetSize(Font::SIZE_MEDIUM, true);
    // The global scale is 85 by now, but the font still carries the scale of 100 it took from the
    // source, so medium gives 24 rather than 20.
    EXPECT_EQ(copied.GetHeight(), 24);
    // The argument is a drawing scale: it ends up as a factor of 2 and does not double the height.
    // The drop to 20 comes from the global 85 being picked up here.
    copied.AdjustFontSize(200);
    EXPECT_EQ(copied.GetHeight(), 20);
    EXPECT_FLOAT_EQ(copied.GetScaleFactor(), 2.0f);

    Font::SetOffset(2);
    // The offset is scaled by each font's own font scale, so 2 becomes 1.7 for the font made at 85
    // and stays 2 for the source at 100.
    EXPECT_FLOAT_EQ(made.GetOffset(), 1.7f);
    EXPECT_FLOAT_EQ(source.GetOffset(), 2.0f);
}

// The code is trimmed and put in lower case, and at most its first two parts are used, which is
// why zh-Hant-TW never asks for a Taiwan font. A Japanese display adds the Japanese font before
// the plain default, even if the code has already produced it, hence the repeated entry.
TEST_F(FontTest, DefaultAssetCandidatesByLanguageCode) {
    struct Case {
        const char* code;
        bool japanese;
        std::vector<const char*> tried;
    } cases[] = {
        {"en-US", false, {"Fonts/default-en-us", "Fonts/default-en", "Fonts/default"}},
        {"en", false, {"Fonts/default-en", "Fonts/default"}},
        {" ja-JP ", true, {"Fonts/default-ja-jp", "Fonts/default-ja", "Fonts/default-ja", "Fonts/default"}},
        {"", true, {"Fonts/default-ja", "Fonts/default"}},
        {"", false, {"Fonts/default"}},
        {"zh-Hant-TW", false, {"Fonts/default-zh-hant", "Fonts/default-zh", "Fonts/default"}},
    };
    for (const Case& c : cases) {
        // The default font is remembered per language code, so each case has to start without an
        // earlier answer.
        Font::ResetStatics();
        std::vector<String> tried;
        Font::SetFontLoader([&](const String& path) {
            tried.push_back(path);
            return nullptr;  // nothing installed: every candidate falls through
        });
        SetLanguage(c.code, c.japanese);
        EXPECT_EQ(Font::GetDefaultGUIFont(), nullptr);
        // Stops here on a count mismatch, since the loop below indexes both lists by the same
        // number.
        ASSERT_EQ(tried.size(), c.tried.size()) << c.code;
        for (size_t i = 0; i < tried.size(); ++i)
            EXPECT_EQ(tried[i], String(c.tried[i])) << c.code;
        tried.clear();
        // A failed search is remembered like a successful one: the result was null, yet the loader
        // is not asked a second time.
        Font::GetDefaultGUIFont();
        EXPECT_TRUE(tried.empty()) << "the same code loads nothing again";
        EXPECT_EQ(Font::GetFontKey(nullptr), String("*"));
    }
}

TEST_F(FontTest, LanguageChangeSwitchesFontsThatHoldTheSupersededAsset) {
    SetLanguage("ja-JP", true);
    Font f;
    const tfw::FontAsset japanese = f.GetFont();
    ASSERT_NE(japanese, nullptr);
    EXPECT_EQ(Font::GetFontKey(japanese), String("Fonts/default-ja"));

    SetLanguage("en-US", false);
    // The font still holds the Japanese asset after the switch; this call replaces it and returns
    // the new one, and the engine style must follow.
    const tfw::FontAsset english = f.UpdateGUIFont();
    EXPECT_EQ(Font::GetFontKey(english), String("Fonts/default"));
    EXPECT_EQ(f.GetGUIStyle()->font, english);

    // Back to Japanese: the asset is the default again and no longer superseded.
    SetLanguage("ja-JP", true);
    EXPECT_EQ(Font::GetFontKey(f.UpdateGUIFont()), String("Fonts/default-ja"));

    // A Japanese display whose own font is missing falls back to the plain default.
    Font::ResetStatics();
    // With no files behind it the Japanese asset cannot load, and the search moves on to the last
    // candidate.
    host::FontLibrary::SetAssetFiles("Fonts/default-ja", {});
    EXPECT_EQ(Font::GetFontKey(Font::GetDefaultGUIFont()), String("Fonts/default"));
}

// Scaling applies only if the top of the setting stack is true, the lock is off, the language is
// not Japanese and the font is large enough. Each condition is broken in turn while the others
// hold.
TEST_F(FontTest, LocalisedScalingFollowsTheStackTheLockAndTheLanguage) {
    Font f;  // 12 px
    EXPECT_FALSE(f.IsNeedLocalizeScale()) << "the configuration leaves it off";
    Font::PushLocalizeSetting(true);
    EXPECT_TRUE(f.IsNeedLocalizeScale());
    EXPECT_EQ(f.GetLocalizeScale(), 10);
    Font::LockLocalizeSetting();
    EXPECT_FALSE(f.IsNeedLocalizeScale());
    Font::UnlockLocalizeSetting();
    SetLanguage("ja-JP", true);
    EXPECT_FALSE(f.IsNeedLocalizeScale());
    SetLanguage("en-US", false);
    f.SetSize(5, false);
    EXPECT_FALSE(f.IsNeedLocalizeScale()) << "5 px is never scaled";

    Font::PushLocalizeSetting(false);
    Font::PushLocalizeSetting(true);
    // The stack held true, false, true; removing the last leaves false on top, and the next pop
    // uncovers the first true.
    Font::PopLocalizeSetting();
    EXPECT_FALSE(Font::GetLocalizeSetting());
    Font::PopLocalizeSetting();
    EXPECT_TRUE(Font::GetLocalizeSetting());
    Font::PopLocalizeSetting();
    Font::PopLocalizeSetting();  // at depth 0: nothing
    EXPECT_EQ(Font::GetLocalizeSetting(), tfw::Config::LOCALIZE_FONT_SCALE);
    Font::PushLocalizeSetting(true);
    // Clearing drops the whole stack at once, so the configured value shows through again.
    Font::ClearLocalizeSettings();
    EXPECT_EQ(Font::GetLocalizeSetting(), tfw::Config::LOCALIZE_FONT_SCALE);
}

TEST_F(FontTest, MeasuresTheEngineWidthWithFormatsLocalisationAndScaleRatio) {
    Font f;
    f.SetSize(20, false);
    EXPECT_FLOAT_EQ(f.StringWidthF(String("Hello")), W("Hello", 20));
    EXPECT_FLOAT_EQ(f.StringWidthF(String("a b")), W("a.b", 20)) << "spaces measure as '.'";
    // The whole-number width adds 0.01 before truncating, so a sum that lands just under an
    // integer, such as 49.995, still counts as 50.
    EXPECT_EQ(f.StringWidth(String("Hello")), static_cast<int32_t>(W("Hello", 20) + 0.01f));
    EXPECT_EQ(f.StringWidthF(String(nullptr)), 0.0f);

    // A format's size applies outside Japanese and the font's own size comes back.
    const tfw::TextFormat& big = tfw::TextFormat::Create("30");
    EXPECT_FLOAT_EQ(f.StringWidthF(&big, String("Hi")), W("Hi", 30));
    // The format's size is put on the font only while measuring; size and preset flag must both be
    // restored.
    EXPECT_EQ(f.GetSize(), 20);
    EXPECT_FALSE(f.IsUsePreset());
    SetLanguage("ja-JP", true);
    EXPECT_FLOAT_EQ(
        f.StringWidthF(&big, String("Hi")),
        host::FontLibrary::Load("Fonts/default-ja")->MeasureWidth("Hi", 20, host::FontStyle::Normal));
    SetLanguage("en-US", false);

    // Localised: 20 px measures at 16 px.
    Font::PushLocalizeSetting(true);
    // Only the measuring uses the smaller size; the font's own height stays 20.
    EXPECT_FLOAT_EQ(f.StringWidthF(String("Hi")), W("Hi", 16));
    EXPECT_EQ(f.GetHeight(), 20);
    Font::ClearLocalizeSettings();

    // At a drawing scale of 200 the text is measured at 40 px and given back in logical pixels.
    Font::SetScaleRatioQuery([] { return 200.0f; });
    EXPECT_FLOAT_EQ(f.StringWidthF(String("Hi")), W("Hi", 40) / 2);
    // Without this the checks below would still be measured at 40 px.
    Font::SetScaleRatioQuery(nullptr);

    // Marked-up text with automatic layout: the layout's one-line width.
    tfw::ui::Graphics::SetAutoTextLayout(true);
    // The tag splits the text into two runs that are measured apart and added; the tag itself
    // takes no width.
    EXPECT_FLOAT_EQ(f.StringWidthF(String("ab<co=ff0000>cd")), W("ab", 20) + W("cd", 20));
    EXPECT_EQ(f.StringWidth(String("ab<co=ff0000>cd")),
              static_cast<int32_t>(W("ab", 20) + W("cd", 20) + 0.01f));
    tfw::ui::Graphics::SetAutoTextLayout(false);
    EXPECT_GT(f.StringWidthF(String("ab<co=ff0000>cd")), W("abcd", 20)) << "shown as text";

    f.Dispose();
    EXPECT_TRUE(f.IsDisposed());
    // A disposed font measures 0 instead of throwing.
    EXPECT_EQ(f.StringWidth(String("Hello")), 0);
    EXPECT_EQ(f.StringWidthF(String("Hello")), 0.0f);
}

TEST_F(FontTest, OperationsRunOnTheUiThreadWhenARunnerIsInstalled) {
    int runs = 0;
    // The runner has to hand back the method's result, because the measured width travels through
    // it.
    tfw::UiThreadDispatcher::Install([&](const tfw::UiThreadDispatcher::UIMethod& m, bool) {
        ++runs;
        return m();
    });
    Font f;
    f.SetSize(16, false);
    const float w = f.StringWidthF(String("x"));
    // Removed before the checks, as the runner refers to a local variable of this test.
    tfw::UiThreadDispatcher::Install(nullptr);
    // Construction, sizing and measuring each pass through the runner at least once; nested calls
    // may add more, so only a lower bound is checked.
    EXPECT_GT(runs, 2);
    EXPECT_FLOAT_EQ(w, W("x", 16));
}

}  // namespace
}  // namespace drawtest
