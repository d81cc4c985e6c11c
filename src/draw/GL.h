#pragma once
// The framework's door to the engine's immediate drawing: GL-style primitives in pixel space
// (origin bottom-left, y up) under the pass state of a material, and the immediate GUI (groups
// with a clip and their own top-left origin, y down; labels). Everything here draws into the
// engine's current render target at once.

#include <cstdint>

#include "core/String.h"
#include "draw/Color.h"
#include "draw/GUIStyle.h"
#include "draw/Rectangle.h"
#include "draw/RectangleF.h"

namespace host {
struct Camera;
}
namespace tfw::graphics {
class Material;
}

namespace tfw {

class GL {
public:
    GL() = delete;

    enum Mode { LINES, TRIANGLES, QUADS };

    static void PushMatrix();
    static void PopMatrix();
    /// Maps x and y to pixels of the current target, (0, 0) at its bottom left.
    static void LoadPixelMatrix();
    static void Viewport(int32_t x, int32_t y, int32_t width, int32_t height);
    static void Begin(Mode mode);
    static void End();
    static void Color(const tfw::Color& colour);
    static void TexCoord2(float u, float v);
    static void Vertex3(float x, float y, float z);

    /// Makes the material's pass the state of the following primitives; true when bound.
    static bool SetPass(const graphics::Material& material, int32_t pass);

    /// The screen's size in pixels.
    static int32_t ScreenWidth();
    static int32_t ScreenHeight();
    /// The engine's main camera.
    static host::Camera* MainCamera();
    /// The pixel size of what the camera renders into (the screen for the main camera).
    static float CameraPixelWidth(const host::Camera& camera);
    static float CameraPixelHeight(const host::Camera& camera);
};

class GUI {
public:
    GUI() = delete;

    /// Opens a group: following GUI draws are clipped to it and placed relative to its top-left.
    static void BeginGroup(const graphics::Rect& rect);
    static void EndGroup();
    static void Label(const graphics::Rect& position, const String& text, const GUIStyle& style);
};

}  // namespace tfw
