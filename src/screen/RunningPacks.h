#pragma once
// The running game's shared painters and resource packs, for the screens that answer a lower
// layer's drawing interface (the match, the tournament show) by pack numbers of their own.

#include <array>
#include <cstddef>
#include <cstdint>

namespace tfw {
class Image;
class ResourceManager;
class Seb;
}  // namespace tfw

namespace tfw::ui {
class Graphics;
}  // namespace tfw::ui

namespace game {

class ScreenPainters;

enum class RunningPack { Tournament, Effect, Common, Fighters, Human, Clerk };

/// Null before the game has its painters.
ScreenPainters* RunningPainters();
/// Null before the pack is loaded.
tfw::ResourceManager* RunningPackOf(RunningPack pack);
/// A sprite set or image of a pack through the shared painters; null when either is missing.
tfw::Seb* RunningSeb(RunningPack pack, int32_t seb);
tfw::Image* RunningImage(RunningPack pack, int32_t img);
/// Draws frame `frame` of a sprite set of `pack` (its images from the pack) on layer `layer` (-1:
/// all), or an image or part of one; nothing when the set or frame, or the image, is missing.
void DrawRunningSebFrame(tfw::ui::Graphics& g, tfw::ResourceManager* pack, tfw::Seb* set, int32_t frame,
                         int32_t x, int32_t y, int32_t layer);
void DrawRunningImage(tfw::ui::Graphics& g, tfw::Image* image, int32_t x, int32_t y);
void DrawRunningImagePart(tfw::ui::Graphics& g, tfw::Image* image, int32_t x, int32_t y, int32_t sx, int32_t sy,
                          int32_t w, int32_t h);

/// An interface's own pack numbers (0, 1, 2, ... in order) as the running game's packs; a number
/// outside them names no pack.
template <size_t N>
class RunningPackNumbers {
public:
    constexpr explicit RunningPackNumbers(std::array<RunningPack, N> packs) : packs_(packs) {}
    tfw::ResourceManager* Pack(int32_t n) const { return Known(n) ? RunningPackOf(At(n)) : nullptr; }
    tfw::Seb* Seb(int32_t n, int32_t seb) const { return Known(n) ? RunningSeb(At(n), seb) : nullptr; }
    tfw::Image* Image(int32_t n, int32_t img) const { return Known(n) ? RunningImage(At(n), img) : nullptr; }
    /// The drawing of the interfaces by these numbers.
    void DrawSebFrame(tfw::ui::Graphics& g, int32_t n, int32_t seb, int32_t frame, int32_t x, int32_t y,
                      int32_t layer) const {
        DrawRunningSebFrame(g, Pack(n), Seb(n, seb), frame, x, y, layer);
    }
    void DrawImage(tfw::ui::Graphics& g, int32_t n, int32_t img, int32_t x, int32_t y) const {
        DrawRunningImage(g, Image(n, img), x, y);
    }
    void DrawImagePart(tfw::ui::Graphics& g, int32_t n, int32_t img, int32_t x, int32_t y, int32_t sx, int32_t sy,
                       int32_t w, int32_t h) const {
        DrawRunningImagePart(g, Image(n, img), x, y, sx, sy, w, h);
    }

private:
    static constexpr bool Known(int32_t n) { return n >= 0 && static_cast<size_t>(n) < N; }
    RunningPack At(int32_t n) const { return packs_[static_cast<size_t>(n)]; }
    std::array<RunningPack, N> packs_;
};

}  // namespace game
