#pragma once
// A paint pass on a drawing object: its mesh managers opened before the drawing and closed after
// it, the object current meanwhile, the pass's font reset to the default one. The canvas opens the
// screen's passes with it, the offscreen layers their own.

#include <cstdint>

namespace tfw {
class Font;
}  // namespace tfw

namespace tfw::ui {
class Graphics;
}  // namespace tfw::ui

namespace tfw::graphics {

class PaintPass {
public:
    PaintPass() = delete;

    /// Opens a pass on `g` for mesh manager `meshId` (-1: every one); `beginMesh` begins their
    /// meshes (a re-draw of kept static meshes does not). Returns `g`.
    static ui::Graphics* Begin(ui::Graphics& g, int32_t meshId, bool beginMesh);
    /// Closes the pass on `g`: its meshes end (`alter`: the re-draw of kept static meshes ends),
    /// every manager's change marks are cleared and the pass before it is current again.
    static void End(ui::Graphics& g, int32_t meshId, bool alter);

    /// The font every pass starts with; made when first asked for unless made before.
    static const Font& DefaultFont();
    /// Makes the default font anew, as the font scale stands now: the canvas does so when it is
    /// made, and its passes and the offscreen layers' use that one.
    static void MakeDefaultFont();
    /// Drops it: the next ask (or the next canvas) makes it.
    static void DropDefaultFont();
};

}  // namespace tfw::graphics
