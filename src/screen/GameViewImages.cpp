#include "screen/GameViewImages.h"

#include <array>
#include <memory>

#include "core/JarInflater.h"
#include "draw/Graphics.h"
#include "resources/Image.h"
#include "screen/GameView.h"

namespace game {

namespace {

std::array<std::unique_ptr<tfw::Image>, 2>& Slots() {
    static std::array<std::unique_ptr<tfw::Image>, 2> slots;
    return slots;
}

}  // namespace

void GameViewImages::Load(tfw::JarInflater& jar) {
    for (size_t i = 0; i < GameView::FILENAMES.size(); ++i) {
        try {
            tfw::String name(GameView::FILENAMES[i]);
            if (jar.GetSize(name) == -1) continue;
            Slots()[i] = tfw::Image::Load(jar.GetData(name), tfw::Image::Format::Default, tfw::Image::Filter::Default);
        } catch (...) {
            // A damaged image leaves its slot empty; touch handling does not need it.
        }
    }
}

tfw::Image* GameViewImages::Get(int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= Slots().size()) return nullptr;
    return Slots()[static_cast<size_t>(index)].get();
}

float GameViewImages::Ratio(int32_t index) {
    tfw::Image* img = Get(index);
    if (!img) return 1.0f;
    return static_cast<float>(img->GetWidth()) / static_cast<float>(GameView::IMAGE_WIDTH[static_cast<size_t>(index)]);
}

void GameViewImages::DrawImage(tfw::ui::Graphics* g, int32_t x, int32_t y, int32_t tex) {
    const auto& t = GameView::TEXTURES[static_cast<size_t>(tex)];
    DrawScaledImage(g, x, y, static_cast<int32_t>(0.75f * t[GameView::T_W]), static_cast<int32_t>(0.75f * t[GameView::T_H]),
                    tex);
}

void GameViewImages::DrawScaledImage(tfw::ui::Graphics* g, int32_t x, int32_t y, int32_t w, int32_t h, int32_t tex) {
    const auto& t = GameView::TEXTURES[static_cast<size_t>(tex)];
    tfw::Image* img = Get(t[GameView::T_IMG]);
    if (!g || !img) return;
    const float r = Ratio(t[GameView::T_IMG]);
    auto src = [r](int32_t v) { return static_cast<int32_t>(static_cast<float>(v) * r + 0.5f); };
    g->DrawScaledImage(img, static_cast<float>(x) + 0.75f * t[GameView::T_X], static_cast<float>(y) + 0.75f * t[GameView::T_Y],
                       static_cast<float>(w), static_cast<float>(h), src(t[GameView::T_U]), src(t[GameView::T_V]),
                       src(t[GameView::T_W]), src(t[GameView::T_H]));
}

void GameViewImages::Reset() {
    for (auto& s : Slots()) s.reset();
}

}  // namespace game
