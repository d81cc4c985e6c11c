#pragma once
// The draw fixture with the text state put back after each test: the font statics, the layout
// cache and picture registry, the language hooks, the clock and the automatic-layout switch.
// The display language is English ("en-US") unless a test says otherwise.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "DrawFixture.h"
#include "core/Clock.h"
#include "core/LanguageHooks.h"
#include "draw/Font.h"
#include "draw/GL.h"
#include "draw/TextLayout.h"
#include "host/Font.h"
#include "host/FontLibrary.h"

namespace drawtest {

class TextTest : public DrawTest {
protected:
    TextTest() {
        Reset();
        SetLanguage("en-US", false);
    }
    ~TextTest() override { Reset(); }

    static void Reset() {
        tfw::LanguageHooks::Reset();
        tfw::TextLayout::DisposeCache();
        tfw::TextLayout::ClearPictographs();
        tfw::TextLayout::SetPictographVisible(true);
        tfw::Font::ResetStatics();
        tfw::GUI::SetSkinFont(nullptr);
        tfw::ui::Graphics::ClearAutoTextLayout();
        tfw::ui::Graphics::SetAutoTextLayout(false);
        tfw::Clock::UseReal();
        host::FontLibrary::ResetTable();
    }
    static void SetLanguage(const char* code, bool japanese) {
        tfw::String c(code);
        tfw::LanguageHooks::SetGetLanguageCode([c] { return c; });
        tfw::LanguageHooks::SetJapanese([japanese] { return japanese; });
    }
    /// Runs `draw` inside a batching block of `g` and returns what it queued (before the flush).
    static std::vector<tfw::ui::Graphics::GLText> Queued(tfw::ui::Graphics& g,
                                                         const std::function<void()>& draw) {
        g.BeginGLRender(false);
        draw();
        std::vector<tfw::ui::Graphics::GLText> out;
        for (int32_t i = 0; i < g.GetGLTextCount(); ++i)
            out.push_back(g.GetGLText(i));
        g.EndGLRender(false);
        return out;
    }
    /// The width of a plain text in the engine's "Fonts/default" at a pixel size.
    static float W(const char* utf8, int32_t pixels) {
        return host::FontLibrary::Load("Fonts/default")->MeasureWidth(utf8, pixels, host::FontStyle::Normal);
    }
};

}  // namespace drawtest
