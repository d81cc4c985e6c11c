#pragma once
// The game view's two images ("buttoneffect.png", "notes.png") and the drawing of their textures
// at three quarters of their nominal size. A missing image draws nothing.
#include <cstdint>

namespace tfw {
class Image;
class JarInflater;
namespace ui {
class Graphics;
}
}  // namespace tfw

namespace game {

class GameViewImages {
public:
    /// Loads each entry the archive holds; a missing or damaged one leaves its slot empty.
    static void Load(tfw::JarInflater& jar);
    /// The image of slot `index`, or null.
    static tfw::Image* Get(int32_t index);
    /// Actual width / nominal width of slot `index` (1 without an image).
    static float Ratio(int32_t index);
    /// The texture at (x, y) plus its offset, 0.75 of its size.
    static void DrawImage(tfw::ui::Graphics* g, int32_t x, int32_t y, int32_t tex);
    /// The texture's source rectangle into (x + 0.75 offset, w, h).
    static void DrawScaledImage(tfw::ui::Graphics* g, int32_t x, int32_t y, int32_t w, int32_t h, int32_t tex);
    /// Empties the slots (tests).
    static void Reset();
};

}  // namespace game
