#pragma once
// The framework's door to the engine's immediate drawing: GL-style primitives in pixel space
// (origin bottom-left, y up) under the pass state of a material, and the immediate GUI (groups
// with a clip and their own top-left origin, y down; labels). Everything here draws into the
// engine's current render target at once.

#include <cstdint>

#include <functional>

#include "core/String.h"
#include "draw/Color.h"
#include "draw/GUIStyle.h"
#include "draw/Matrix4x4.h"
#include "draw/Rectangle.h"
#include "draw/RectangleF.h"

namespace host {
struct Camera;
class Material;
class Mesh;
class RenderTarget;
class RenderTexture;
class Texture;
}  // namespace host

namespace tfw {

class Image;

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

    /// Makes the engine material's pass the state of the following primitives; true when bound.
    static bool SetPass(const host::Material& material, int32_t pass);
    /// Draws an engine mesh at once with the matrix (then the current camera's view).
    static void DrawMesh(const host::Mesh& mesh, const Matrix4x4& matrix);
    /// Clears the current target's depth (to the farthest) and/or colour.
    static void ClearTarget(bool clearDepth, bool clearColor, const tfw::Color& colour);
    /// The target the following draws go into, or null without an engine.
    static host::RenderTarget* CurrentTarget();

    /// The screen's size in pixels.
    static int32_t ScreenWidth();
    static int32_t ScreenHeight();
    /// The engine's main camera.
    static host::Camera* MainCamera();
    /// The pixel size of what the camera renders into (its target texture, else the screen).
    static float CameraPixelWidth(const host::Camera& camera);
    static float CameraPixelHeight(const host::Camera& camera);

    // Cameras of layers ---------------------------------------------------------------------
    /// A camera of the engine, a copy of `prototype`; null without an engine.
    static host::Camera* CreateCamera(const host::Camera& prototype);
    /// Destroys a camera made by CreateCamera (its components' destroy steps run).
    static void DestroyCamera(host::Camera* camera);
    /// Renders the camera once, now.
    static void RenderCamera(host::Camera& camera);
    /// A hook run once a frame before the cameras render; an id for removal (0 without engine).
    static int32_t AddLayoutHook(std::function<void()> hook);
    static void RemoveLayoutHook(int32_t id);
};

class GUI {
public:
    GUI() = delete;

    /// Opens a group: following GUI draws are clipped to it and placed relative to its top-left.
    static void BeginGroup(const graphics::Rect& rect);
    static void EndGroup();
    /// A text on one line per line break, from the rectangle's top-left corner, neither wrapped
    /// nor clipped by the rectangle.
    static void Label(const graphics::Rect& position, const String& text, const GUIStyle& style);
    /// What sees each label a Repaint pass draws: its text, its top-left corner in target pixels,
    /// its width, its pixel size and the clip rectangle it is drawn in (target pixels). Tests read
    /// every text a played session shows through it; empty: none.
    using LabelObserver = std::function<void(const String& text, float x, float y, float width, int32_t size,
                                             const graphics::Rect& clip)>;
    static void SetLabelObserver(LabelObserver observer);
    /// Draws the texture rectangle (u, v from the bottom, width, height) of the image's texture
    /// into `position`, blended by alpha when asked.
    static void DrawTextureWithTexCoords(const graphics::Rect& position, const Image* image,
                                         const graphics::Rect& texCoords, bool alphaBlend);
    /// The width in pixels the label of `text` would have (its widest line); 0 without fonts.
    static float CalcTextWidth(const String& text, const GUIStyle& style);
    /// The global label skin's font asset, which labels whose style has none use.
    static FontAsset GetSkinFont();
    static void SetSkinFont(const FontAsset& font);
};

/// The engine's resource loader, for the assets the drawing engine loads by name.
class Resources {
public:
    Resources() = delete;

    /// The font asset at `path` ("Fonts/default"); null when there is none or it is no font.
    static FontAsset LoadFont(const String& path);
    /// The asset's name; null for none.
    static String FontName(const FontAsset& font);
};

}  // namespace tfw
