// Text: laying out a screen of 20 marked-up lines, and drawing it into the headless framebuffer
// through the string drawers (layouts from the cache, glyphs from the font's cache).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/LanguageHooks.h"
#include "draw/Font.h"
#include "draw/Graphics.h"
#include "draw/TextLayout.h"
#include "host/Engine.h"
#include "services/DisplayMetrics.h"

namespace {

using tfw::String;
using tfw::TextLayout;
using tfw::ui::Graphics;

std::vector<String> Screen(bool japanese) {
    std::vector<String> lines;
    for (int i = 0; i < 20; ++i) {
        const std::string n = std::to_string(i * 37 + 5);
        lines.emplace_back(
            japanese ? ("第" + n + "位 <co=ff0000>ゲームセンター</co>の売上 <si=1>" + n + "</si>円").c_str()
                     : ("Rank " + n + ": <co=ff0000>Arcade</co> takings <si=1>" + n +
                        "</si> <bo=ffffff>coins</bo> today")
                           .c_str());
    }
    return lines;
}

void Language(bool japanese) {
    const String code(japanese ? "ja-JP" : "en-US");
    tfw::LanguageHooks::SetGetLanguageCode([code] { return code; });
    tfw::LanguageHooks::SetJapanese([japanese] { return japanese; });
    tfw::Font::ResetStatics();
    TextLayout::DisposeCache();
}

// Each line in a 460 x 40 box, laid out anew (what a window does when its text changes).
void BM_LayOutScreenOf20Lines(benchmark::State& state) {
    const bool japanese = state.range(0) != 0;
    Language(japanese);
    const std::vector<String> lines = Screen(japanese);
    for (auto _ : state) {
        for (const String& line : lines) {
            TextLayout layout(true, true);
            layout.SetSize(460, 40);
            layout.SetFontSize(tfw::Font::SIZE_SMALL);
            layout.SetText(line);
            benchmark::DoNotOptimize(layout.GetTextWidthF());
        }
    }
    state.SetItemsProcessed(state.iterations() * 20);
    tfw::LanguageHooks::Reset();
}
BENCHMARK(BM_LayOutScreenOf20Lines)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The 20 lines drawn by the marked-up drawer in the GUI pass, as each repaint does.
void BM_DrawScreenOf20Lines(benchmark::State& state) {
    const bool japanese = state.range(0) != 0;
    Language(japanese);
    const std::vector<String> lines = Screen(japanese);
    host::Engine engine{host::EngineSettings{}};
    tfw::DisplayMetrics::SetPixels(engine.ScreenWidth(), engine.ScreenHeight());
    Graphics g;
    for (auto _ : state) {
        Graphics::InitGUIGroup();
        g.ResetRender();
        for (size_t i = 0; i < lines.size(); ++i)
            g.DrawString2(lines[i], 10, 10 + 26 * static_cast<float>(i));
        Graphics::EndGUIGroup();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 20);
    TextLayout::DisposeCache();
    tfw::LanguageHooks::Reset();
    tfw::DisplayMetrics::Reset();
}
BENCHMARK(BM_DrawScreenOf20Lines)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
