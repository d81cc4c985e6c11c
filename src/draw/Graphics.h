#pragma once
// The framework's 2D drawing interface. Callers draw with positions in logical pixels; each call
// goes to one of three back ends: immediate drawing in the engine's GUI pass (a GUI-mode
// instance outside a batching block), vertex batches per material in a mesh manager (inside a
// block, and always for image and offscreen instances), or an offscreen layer's batches.
//
// Coordinate spaces: logical (what callers pass) -> device (through the screen matrix; y down,
// pixels of the drawing surface; render rectangle and clip live here) -> GUI group (device minus
// the clip region's top-left) or batch coordinates (y turned over for the mesh back end).
//
// All of it runs on the UI thread. The scratch buffers and result arrays are shared by every
// instance: arrays returned by GetClip, GetRenderRect, GetAnchorPosition and GetRenderPass are
// overwritten by the next call.

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "core/Object.h"
#include "core/String.h"
#include "draw/Color.h"
#include "draw/Font.h"
#include "draw/GUIStyle.h"
#include "draw/Matrix.h"
#include "draw/Matrix4x4.h"
#include "draw/PooledStack.h"
#include "draw/Rectangle.h"
#include "draw/RectangleF.h"
#include "draw/Vector3.h"

namespace host {
struct Camera;
class Texture;
}
namespace tfw {
class Image;
class TextFormat;
}  // namespace tfw
namespace tfw::graphics {
class Material;
class MaterialManager;
class MeshBuilder;
class MeshManager;
class Offscreen;
class ShaderBuilder;
}  // namespace tfw::graphics

namespace tfw::ui {

class Graphics : public Object {
public:
    // Colours (packed ARGB).
    static constexpr int32_t AQUA = -16711681;
    static constexpr int32_t BLACK = -16777216;
    static constexpr int32_t BLUE = -16776961;
    static constexpr int32_t FUCHSIA = -65281;
    static constexpr int32_t GRAY = -8355712;
    static constexpr int32_t GREEN = -16744448;
    static constexpr int32_t LIME = -16711936;
    static constexpr int32_t MAROON = -8388608;
    static constexpr int32_t NAVY = -16777088;
    static constexpr int32_t OLIVE = -8355840;
    static constexpr int32_t PURPLE = -8388480;
    static constexpr int32_t RED = -65536;
    static constexpr int32_t SILVER = -4144960;
    static constexpr int32_t TEAL = -16744320;
    static constexpr int32_t WHITE = -1;
    static constexpr int32_t YELLOW = -256;
    // Image flip modes.
    static constexpr int32_t FLIP_NONE = 0;
    static constexpr int32_t FLIP_HORIZONTAL = 1;
    static constexpr int32_t FLIP_VERTICAL = 2;
    static constexpr int32_t FLIP_ROTATE = 3;
    static constexpr int32_t FLIP_ROTATE_LEFT = 4;
    static constexpr int32_t FLIP_ROTATE_RIGHT = 5;
    // Anchors (bit flags).
    static constexpr int32_t ANCHOR_LEFT = 1;
    static constexpr int32_t ANCHOR_CENTER = 2;
    static constexpr int32_t ANCHOR_RIGHT = 4;
    static constexpr int32_t ANCHOR_TOP = 16;
    static constexpr int32_t ANCHOR_MIDDLE = 32;
    static constexpr int32_t ANCHOR_BOTTOM = 64;
    // Render operators.
    static constexpr int32_t OP_REPL = 0;
    static constexpr int32_t OP_ADD = 1;
    static constexpr int32_t OP_SUB = 2;
    // Blend modes.
    static constexpr int32_t BLEND_NONE = 0;
    static constexpr int32_t BLEND_COLOR = 1;
    static constexpr int32_t BLEND_LIGHT = 2;
    static constexpr int32_t BLEND_GRAYSCALE = 3;

    class RenderPass;

    /// What the last image draw computed, so that a repeat of it reuses materials and builders.
    struct RenderCache {
        /// The image asked for in the last full draw (not its atlas image or grey copy).
        tfw::Image* Image = nullptr;
        int32_t AlphaType = 0;
        /// Source x, y, width, height before clamping.
        std::array<float, 4> Source{};
        /// Clamped, inset source in texture coordinates: left, top = lower v, right, bottom.
        graphics::RectangleF SourceRect;
        bool Valid = false;
        std::array<graphics::MeshBuilder*, 5> Meshes{};
        std::array<Color, 5> Colors{};
        int32_t Count = 0;
        bool Empty = true;
        void Reset() { Empty = true; }
    };

    /// A grey copy of a source rectangle of an image, for the grayscale blend mode.
    struct GrayscaleImage {
        tfw::Image* Source = nullptr;
        std::unique_ptr<tfw::Image> Image;
        int32_t X = 0;
        int32_t Y = 0;
        int32_t Width = 0;
        int32_t Height = 0;
    };

    /// Replays the texts and balloons recorded on an image (source and destination rectangles
    /// of the draw, left, top, right, bottom). Installed by the text and balloon drawing.
    using ImageTaskReplay =
        std::function<void(Graphics& g, tfw::Image& image, const graphics::RectangleF& source,
                           const graphics::RectangleF& destination)>;
    static inline ImageTaskReplay imageTaskReplay_;

    /// A text queued while a batching block is open, drawn after the block's meshes.
    struct GLText {
        graphics::Rect Position;  // label rectangle, GUI-group pixels
        String Text;
        FontAsset Font;
        int32_t Size = 0;
        int32_t Style = 0;
        tfw::Color Color;
        graphics::Rectangle Clip;
        bool IsClip = false;
        /// The text with the style's asset, size, style and colour now, and a copy of the clip
        /// (none: IsClip false and Clip untouched).
        void Init(const graphics::Rect& position, const String& text, const GUIStyle& style,
                  const graphics::Rectangle* clip);
    };

    // ---- Construction and the frame -------------------------------------------------------------

    /// The GUI-mode instance (the canvas keeps one): display-sized, main camera, clips after ResetRender.
    Graphics();
    /// An image instance drawing into `image`, else into the camera's target, else the display.
    Graphics(Image* image, host::Camera* camera);
    /// An offscreen layer's instance; the dynamic one draws the layer's dynamic meshes.
    Graphics(graphics::Offscreen* offscreen, bool dynamic);
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;
    ~Graphics() override;

    /// Binds the instance to its target (the first argument is ignored).
    void Init(const Object* ignored, Image* image, host::Camera* camera);

    /// The instance of the paint in progress; null outside every paint.
    static Graphics* GetCurrent() { return current_; }
    /// Makes `g` current outside the paint frame (tests and direct drawing).
    static void SetCurrent(Graphics* g) { current_ = g; }
    /// The canvas's paint begin: `g` is current until its paint ends. Beginning again on the
    /// current instance continues its paint.
    static void BeginCurrent(Graphics* g);
    /// The canvas's paint end: the instance of the paint this one was nested in is current again
    /// (null outside every paint); paints begun inside it and never ended end with it.
    static void EndCurrent(Graphics* g);

    bool IsGUI() const { return isGUI_; }
    /// Drawing goes straight to the GUI pass: a GUI-mode instance with no batching block open.
    bool IsRenderGUIMode() const { return isGUI_ && !glRender_; }
    graphics::MeshManager* GetMeshManager() const;
    /// Slot `id` (null when empty or beyond the list).
    graphics::MeshManager* GetMeshManager(int32_t id) const;
    int32_t GetMeshManagerCount() const { return static_cast<int32_t>(meshManList_.size()); }
    /// Selects mesh manager `id` (0 or more), making it from manager 0 when the slot is empty.
    void SetCurrentMeshManager(int32_t id);
    int32_t GetCurrentMeshManagerId() const { return meshId_; }
    /// Unless `keep`: clears every mesh manager and leaves one empty slot.
    void Dispose(bool keep);

    int32_t GetDepthBits() const;
    /// False only when the target image is a render texture without a stencil buffer.
    bool IsStencil() const;
    int32_t GetWidth() const { return width_; }
    int32_t GetHeight() const { return height_; }
    Image* GetRenderImage() const { return render_; }
    host::Camera* GetCamera() const { return camera_; }
    graphics::Offscreen* GetOffscreen() const { return offscreen_; }
    const GUIStyle& GetGUIStyle() const { return guiStyle_; }

    /// Puts the whole drawing state back to its defaults (start of every paint).
    void ResetRender();
    /// Opens or nests a batching block (GUI-mode instance only); a nested open draws the outer
    /// level's batch first.
    void BeginGLRender(bool clipEnable);
    /// Closes a level; the outermost level, or `force`, renders the batches and closes the block.
    void EndGLRender(bool force);
    /// Renders the batches (then the queued texts unless `meshOnly`), clears depth, restarts.
    void FlushGLRender(bool meshOnly);
    bool IsGLRender() const { return glRender_; }
    int32_t GetGLRenderCount() const { return glRenderCount_; }
    /// Clears the chosen buffers over the whole surface; colour -1 is opaque black.
    void GLClear(bool clearDepth, bool clearColor, bool clearStencil, int32_t colour);
    /// Applies the clip region to the shape and image back ends (the stencil); skipped when unchanged.
    void UpdateGLClip();
    /// Makes the open GUI group equal to the clip region (every immediate draw asks: inline while
    /// it already is).
    void UpdateGUIGroup() {
        if (setFigureClip_ || (isGuiGroupRect_ && guiGroupRect_.SameEdges(clipRegion_))) return;
        OpenGUIGroup();
    }
    /// Start and end of a GUI pass.
    static void InitGUIGroup();
    static void EndGUIGroup();

    // ---- Clip (device coordinates unless said) --------------------------------------------------

    /// Replaces the clip by the logical rectangle mapped through the transforms (no intersection).
    void SetClip(float x, float y, float w, float h);
    /// Narrows the clip to its intersection with the mapped rectangle; `push` saves it first.
    void ClipRect(float x, float y, float width, float height, bool push);
    void PushClip();
    void PopClip();
    /// Clip = the render rectangle.
    void ClearClip();
    /// The clip truncated toward zero (shared array).
    const std::array<int32_t, 4>& GetClip();
    /// A copy of the clip rectangle, not of the render rectangle (shared array).
    const std::array<float, 4>& GetRenderRect();
    /// Stores the clip and its whole-pixel region.
    void _setClip(float x, float y, float w, float h);
    /// True when clipping is on; else counts a warning.
    bool CheckClip();
    /// Switching on without a stencil buffer answers false and changes nothing.
    bool SetClipEnable(bool enable);
    void PushClipEnable();
    bool PushClipEnable(bool enable);
    void PopClipEnable();
    bool IsClipEnable() const { return clipEnable_; }
    const graphics::Rectangle& GetClipRegion() const { return clipRegion_; }
    bool IsClipRegionGL() const { return isClipRegionGL; }
    static int32_t GetClipWarning() { return clipWarning_; }

    // ---- Render rectangle, scale, origin -------------------------------------------------------

    /// Logical rectangle scaled into device pixels; origin (0, 0); clip cleared.
    void SetRenderRect(int32_t x, int32_t y, int32_t w, int32_t h);
    void ClearRenderRect();
    const std::array<int32_t, 4>& GetRenderRectangle() const { return renderRect_; }
    /// Percent; render rectangle and clip keep their device values.
    void Scale(float scaleRatio);
    float GetScale() const { return scale_; }
    void SetOrigin(int32_t x, int32_t y);
    void PushOrigin(int32_t x, int32_t y, bool concat);
    void PopOrigin();
    int32_t GetOriginX() const { return originX_; }
    int32_t GetOriginY() const { return originY_; }

    // ---- Matrices ------------------------------------------------------------------------------

    /// Replaces the world matrix (no local level) or the top level's own matrix; null is identity.
    void SetMatrix(const Matrix* m);
    /// The world matrix or the top level's own matrix, copied into `dst`.
    Matrix& GetMatrix(Matrix& dst) const;
    Matrix GetMatrix() const;
    /// Opens a local level whose own matrix is a copy of `matrix` (identity when null); the last
    /// pushed acts first.
    void PushMatrix(const Matrix* matrix);
    /// Closes the top level; one pop too many logs a line when printing is on.
    void PopMatrix();
    void UpdateWorldMatrix();
    void UpdateScreenMatrix();
    /// Moves a primitive's draw position into the transforms while a local transform or system is
    /// active (x and y become 0); paired with EndRenderMatrix around every primitive.
    bool BeginRenderMatrix(float& x, float& y);
    void EndRenderMatrix();
    /// Opens a local coordinate system at (x, y) so that a group of primitives turns together.
    void BeginLocalCoordination(float& x, float& y);
    void EndLocalCoordination();
    bool CheckLocalMatrix() const { return localMatrixIndex_ >= 0 || localCoordinateCount_ > 0; }
    const Matrix& GetWorldMatrix() const { return worldMatrix_; }
    const Matrix& GetScreenMatrix() const { return screenMatrix_; }

    // ---- Coordinate conversions -----------------------------------------------------------------

    Vector2 GetTransPoint(float x, float y) const;
    Vector2 GetTransPointGUI(float x, float y) const;
    /// Device point with y turned over for the batches: H - y for a dynamic mesh manager (H the
    /// target image's, else the camera's, else the screen's height), -y for a static one.
    Vector2 GetTransPointGL(float x, float y) const;
    void GetTransPointGL(std::span<Vector3> vertices) const;
    /// Corners (left, top) and (right, bottom) mapped; nothing reordered. `out` may be `rect`.
    graphics::RectangleF& GetTransRect(const graphics::RectangleF& rect, graphics::RectangleF& out) const;
    graphics::RectangleF& GetTransRect(float x, float y, float width, float height,
                                       graphics::RectangleF& dst) const;
    graphics::RectangleF& GetTransRectGUI(const graphics::RectangleF& rect, graphics::RectangleF& out) const;
    graphics::RectangleF& GetTransRectGUI(float x, float y, float width, float height,
                                          graphics::RectangleF& dst) const;
    /// Corners (x, y), (x + w, y), (x + w, y + h), (x, y + h) at z 0, mapped when `transform`, then
    /// y turned over as for the batches.
    void GetTransRectGL(float x, float y, float width, float height, std::span<Vector3, 4> output,
                        bool transform) const;
    void GetTransRectGL(const graphics::RectangleF& rect, std::span<Vector3, 4> output) const;
    /// The height that batch coordinates turn y over within.
    float GetBatchHeight() const;

    /// Top-left corner of a box placed at (x, y) with the anchor (shared array): centre wins over
    /// right, middle over bottom; halves truncate toward zero.
    static const std::array<int32_t, 2>& GetAnchorPosition(int32_t x, int32_t y, int32_t width,
                                                           int32_t height, int32_t anchor);

    // ---- Font ----------------------------------------------------------------------------------

    void SetFont(const Font& f);
    Font& GetFont(Font& copy) const;
    Font GetFont() const;
    const Font& CurrentFont() const { return *font_; }
    void PushFont();
    void PushFont(const Font& f);
    void PushFont(int32_t fontSize);
    void PopFont();

    // ---- Text (logical coordinates; anchors of GetAnchorPosition, 17 = left | top) ------------

    void DrawString(const String& str, float x, float y) { DrawString(nullptr, str, x, y, 17); }
    void DrawString(const String& str, float x, float y, int32_t anchor) {
        DrawString(nullptr, str, x, y, anchor);
    }
    /// The number's decimal text.
    void DrawString(int64_t value, float x, float y) { DrawString(value, x, y, 17); }
    void DrawString(int64_t value, float x, float y, int32_t anchor);
    void DrawString(const TextFormat* lf, const String& str, float x, float y) {
        DrawString(lf, str, x, y, 17);
    }
    /// The main drawer: translates; marked-up text goes to the layout (automatic layout on, or a
    /// line spacing with line breaks); else a GUI label now, a label queued in a batching block,
    /// or a text task on the target image.
    void DrawString(const TextFormat* lf, const String& str, float x, float y, int32_t anchor);
    void DrawString2(const String& str, float x, float y) { DrawString2(nullptr, str, x, y, 17); }
    void DrawString2(const String& str, float x, float y, int32_t anchor) {
        DrawString2(nullptr, str, x, y, anchor);
    }
    /// Marked-up text through the layout cache, in the current colour and font size.
    void DrawString2(const TextFormat* lf, const String& str, float x, float y, int32_t anchor);
    void DrawText(const String& str, float x, float y, float width, int32_t anchor) {
        DrawText(nullptr, str, x, y, width, anchor);
    }
    /// One line fitted into `width` (shrunk until it fits), placed in a box one font height tall.
    void DrawText(const TextFormat* lf, const String& str, float x, float y, float width, int32_t anchor);
    /// Outlined in `color` (eight copies at one pixel), then the text in the current colour.
    void DrawStringBold(const String& str, float x, float y, int32_t color) {
        DrawStringBold(nullptr, str, x, y, color, 17);
    }
    void DrawStringBold(const String& str, float x, float y, int32_t color, int32_t anchor) {
        DrawStringBold(nullptr, str, x, y, color, anchor);
    }
    void DrawStringBold(const TextFormat* lf, const String& str, float x, float y, int32_t color,
                        int32_t anchor);
    /// Marked-up and outlined: the outline copies without colour tags.
    void DrawStringBold2(const TextFormat* lf, const String& str, float x, float y, int32_t color,
                         int32_t anchor);
    /// The current font's width of the text.
    int32_t StringWidth(const String& str);
    static int32_t GetLineSpace() { return lineSpacing_; }

    /// Whether marked-up text goes to the layout: the global flag, or the calling thread's
    /// pushed setting.
    static void SetAutoTextLayout(bool enable) { autoTextLayout_ = enable; }
    static bool IsAutoTextLayout() { return autoTextLayout_; }
    static void PushAutoTextLayout(bool enable);
    /// The calling thread's top setting, removed; on an empty stack the global flag.
    static bool PopAutoTextLayout();
    static bool PeekAutoTextLayout();
    /// The calling thread's stack emptied (the paint start does it).
    static void ClearAutoTextLayout();

    bool IsFontScaleOffsetEnable() const { return fontScaleOffsetEnable_; }
    void SetFontScaleOffsetEnable(bool enable) { fontScaleOffsetEnable_ = enable; }
    int32_t GetGLTextCount() const { return glTextList_.Count(); }
    /// Queued text `i` (below GetGLTextCount).
    const GLText& GetGLText(int32_t i) { return glTextList_[i]; }

    // ---- Render mode, blend mode, render queue --------------------------------------------------

    /// An add whose ratios sum to 256 keeps 255 of them (destination lowered by one).
    void SetRenderMode(int32_t op, int32_t srcRatio, int32_t dstRatio);
    void SetRenderMode() { SetRenderMode(OP_REPL, 255, 0); }
    /// Destination 255 - srcRatio for OP_ADD, else 255.
    void SetRenderMode(int32_t op, int32_t srcRatio);
    int32_t GetRenderModeOperator() const { return renderOperator_; }
    int32_t GetRenderModeSrcRatio() const { return renderSrcRatio_; }
    int32_t GetRenderModeDstRatio() const { return renderDstRatio_; }
    bool IsRenderModeReplace() const { return renderIsReplace_; }
    void PushRenderMode();
    void PushRenderMode(int32_t op, int32_t srcRatio, int32_t dstRatio);
    void PopRenderMode();
    /// Mode 0 to 3, else ArgumentException and nothing changes.
    void SetBlendMode(int32_t mode, int32_t color);
    int32_t GetBlendMode() const { return blendMode_; }
    int32_t GetBlendColor() const { return blendRgba_; }
    void PushBlendMode();
    void PushBlendMode(int32_t mode, int32_t color);
    /// Channels limited to 0..255.
    void PushBlendMode(int32_t mode, int32_t r, int32_t g, int32_t b, int32_t a);
    void PopBlendMode();
    void SetRenderQueue(int32_t queue) { renderQueue_ = queue; }
    int32_t GetRenderQueue() const { return renderQueue_; }
    void PushRenderQueue();
    void PushRenderQueue(int32_t queue);
    void PopRenderQueue();
    /// Accepted and ignored.
    void SetPictoColorEnabled(bool) {}
    bool IsRenderCacheEmpty() const { return renderCache_.Empty; }
    const RenderCache& GetRenderCache() const { return renderCache_; }

    // ---- Colours ---------------------------------------------------------------------------------

    /// Stores the colour and its float form as the GUI style's text colour.
    void SetColor(int32_t argb);
    void SetColor(int32_t r, int32_t g, int32_t b);
    void SetColor(int32_t r, int32_t g, int32_t b, int32_t a);
    int32_t GetColor() const { return color_; }
    static int32_t GetColorOfRGB(int32_t r, int32_t g, int32_t b);
    static int32_t GetColorOfRGB(int32_t r, int32_t g, int32_t b, int32_t a);
    static int32_t GetColorOfName(int32_t name) { return name; }
    static Color ArgbToColor(int32_t argb);
    /// Alpha 1; the top byte is ignored.
    static Color RgbToColor(int32_t rgb);
    /// Each channel c x 255 + 0.001 truncated, limited to 0..255.
    static int32_t ColorToArgb(const Color& c);

    // ---- Render passes ---------------------------------------------------------------------------

    /// The zero to four passes of the current render and blend mode for an image (or null) and
    /// colours (one per vertex, or one for all). Shared: valid until the next call.
    std::span<RenderPass> GetRenderPass(Image* image, std::span<const Color> colors);
    std::span<RenderPass> GetRenderPass(const Color& colour);
    std::span<RenderPass> GetRenderPass(Image* image);

    // ---- Shapes (logical coordinates, y down) -----------------------------------------------------

    void FillRect(float x, float y, float width, float height);
    /// One-pixel outline over x..x+width and y..y+height inclusive.
    void DrawRect(float x, float y, float width, float height);
    /// An outline of outer size width by height.
    void DrawRect2(float x, float y, float width, float height) { DrawRect(x, y, width - 1, height - 1); }
    void DrawLine(float x1, float y1, float x2, float y2, float lineWidth = 1);
    /// Elliptic ring segment in the box; degrees, 0 along +x, positive counter-clockwise on screen.
    void DrawArc(float x, float y, float width, float height, float startAngle, float arcAngle,
                 float lineWidth = 1);
    /// Elliptic sector.
    void FillArc(float x, float y, float width, float height, float startAngle, float arcAngle);
    /// A rectangle in render-target pixels: the clip figure of the clip update.
    void FillClipRect(float x, float y, float width, float height);
    /// Indexed triangles: x, y, z per vertex; u, v per vertex in image pixels (top-left origin);
    /// a packed colour per vertex; three indices per triangle; pivot two floats or null. Image,
    /// texCoords, colors and pivot may be empty. The caller's arrays are never changed.
    void DrawPolygons(Image* image, std::span<const float> verticies, std::span<const float> texCoords,
                      std::span<const int32_t> colors, std::span<const int32_t> indicies, const float* pivot);

    // ---- Images (GraphicsImage.cpp; logical coordinates, source in standard units) ------------

    /// The whole image at (x, y): an optimised one block by block, any other at its standard size.
    void DrawImage(Image* image, float x, float y);
    /// The source rectangle at its own size.
    void DrawImage(Image* image, float dx, float dy, int32_t sx, int32_t sy, int32_t width, int32_t height);
    /// The source rectangle into the destination rectangle.
    void DrawScaledImage(Image* image, float dx, float dy, float width, float height, int32_t sx, int32_t sy,
                         int32_t swidth, int32_t sheight);
    /// Flip handling and optimised images.
    void _drawImage(Image* image, float dx, float dy, float width, float height, int32_t sx, int32_t sy,
                    float swidth, float sheight);
    /// One source rectangle of one image as one quad per render pass.
    void _drawBitmap(Image* image, float dx, float dy, float width, float height, float sx, float sy,
                     float swidth, float sheight);
    static void ImageCheckUse(Image* image);
    void SetFlipMode(int32_t flipmode) { flipmode_ = flipmode; }
    int32_t GetFlipMode() const { return flipmode_; }
    void LinearFilter(bool enable) { linearFilter_ = enable; }
    bool IsLinearFilter() const { return linearFilter_; }
    /// The image clip, or null while it is off.
    const std::array<float, 4>* GetImageClip() const;
    /// The grey copies made so far.
    const std::vector<GrayscaleImage>& GetGrayscaleImages() const { return grayscaleImages_; }

    /// Image clip off (the image drawing keeps its own stack).
    void ClearImageClip();

    /// Depth-buffer bits of the screen (16 or 24, set by the canvas start-up).
    static inline int32_t DepthBits = 0;
    /// Expansion of image edges; half of it pads a polygon's default pivot.
    static inline float imageExpand_ = 0.2f;

private:
    friend class graphics::ShaderBuilder;
    friend class graphics::MaterialManager;
    friend class RenderPass;

    void Construct();
    /// Ends the open GUI group and opens one over the clip region.
    void OpenGUIGroup();
    /// A rectangle in GUI-group pixels of which the GUI pass would draw nothing: one a pixel or more
    /// outside the group's clip, which lies within the group (half a busy store's sprites are two
    /// pixels or more outside, the margin taking the pass's rounding to pixel centres). Inline: every
    /// GUI sprite asks.
    bool OutsideGUIGroup(const graphics::RectangleF& position) const {
        // Only the group UpdateGUIGroup opened over the clip region is known here.
        if (setFigureClip_ || !guiBeginGroup_) return false;
        constexpr float margin = 2;
        const auto w = static_cast<float>(clipRegion_.Width());
        const auto h = static_cast<float>(clipRegion_.Height());
        return std::max(position.left, position.right) <= -margin ||
               std::max(position.top, position.bottom) <= -margin ||
               std::min(position.left, position.right) >= w + margin ||
               std::min(position.top, position.bottom) >= h + margin;
    }
    void MarkRenderCacheEmpty() { renderCache_.Empty = true; }
    /// _drawBitmap's way for the GUI pass's usual sprite, past the image's own look-ups.
    void DrawGUIBitmap(tfw::Image* image, tfw::Image* drawn, const host::Texture& texture, float dx, float dy,
                       float width, float height, float sx, float sy, float swidth, float sheight);
    void DrawPiece(tfw::Image* image, const std::array<int32_t, 7>& piece, float dx, float dy, float width,
                   float height, float swidth, float sheight, int32_t rx, int32_t ry);
    tfw::Image* GrayscaleCopy(tfw::Image* asked, tfw::Image* drawn, float sx, float sy, float swidth,
                              float sheight, float atlasSx, float atlasSy);
    int32_t TargetPixelWidth() const;
    int32_t TargetPixelHeight() const;
    /// Draws a quad of four device-space corners immediately or into the batch, once per pass.
    void DrawQuads(std::span<const Vector3> corners, std::span<const int32_t> batchIndices,
                   std::span<const int32_t> quadOrder, const char* logName);
    void DrawArcSegments(float x, float y, float width, float height, float startAngle, float arcAngle,
                         float lineWidth, bool fill);

    static inline Graphics* current_ = nullptr;
    // Open paints, innermost last: the instance and the one current before it.
    static inline std::vector<std::pair<Graphics*, Graphics*>> paints_;
    static inline graphics::MaterialManager* mateMan_ = nullptr;
    static inline std::unique_ptr<GUIStyle> defaultGuiStyle_;
    static inline graphics::Rectangle guiGroupRect_;
    static inline bool isGuiGroupRect_ = false;
    static inline bool guiBeginGroup_ = false;
    static inline int32_t clipWarning_ = 0;
    static inline bool autoTextLayout_ = false;
    static constexpr float outlineWidth_ = 1.0f;
    static constexpr int32_t outlineQuality_ = 0;
    static constexpr int32_t lineSpacing_ = 0;

    // Target and kind.
    bool isGUI_ = false;
    Image* render_ = nullptr;
    host::Camera* camera_ = nullptr;
    int32_t width_ = 0;
    int32_t height_ = 0;
    graphics::Offscreen* offscreen_ = nullptr;
    std::vector<std::unique_ptr<graphics::MeshManager>> meshManList_;
    int32_t meshId_ = 0;
    bool glRender_ = false;
    int32_t glRenderCount_ = 0;
    Matrix4x4 glMatrix_;
    bool clearMeshBuilt_ = false;
    std::array<Vector3, 4> clearMesh_{};
    Color clearMeshColor_{};
    bool clearMeshHasColor_ = false;
    GUIStyle guiStyle_;
    int32_t color_ = 0;
    bool linearFilter_ = true;
    int32_t flipmode_ = FLIP_NONE;

    // State stacks, clip, transforms.
    float scale_ = 100;
    std::array<int32_t, 4> renderRect_{};
    int32_t originX_ = 0;
    int32_t originY_ = 0;
    PooledStack<std::array<int32_t, 2>> originStack_;
    Matrix worldMatrix_;
    std::vector<std::array<Matrix, 2>> localMatrixStack_;  // own matrix, product of the levels below
    int32_t localMatrixIndex_ = -1;
    Matrix screenMatrix_;
    PooledStack<Matrix> backupWorldMatrix_;
    Matrix localCoordinateMatrix_;
    int32_t localCoordinateCount_ = 0;
    std::array<float, 4> clipRect_{};
    PooledStack<std::array<float, 4>> clipStack_;
    graphics::Rectangle clipRegion_;
    graphics::Rectangle clipRegionGL_;
    bool isClipRegionGL = false;
    bool clipEnable_ = false;
    PooledStack<bool> clipEnableStack_;
    bool setFigureClip_ = false;
    bool isFigureClipMask_ = false;
    int32_t renderOperator_ = OP_REPL;
    int32_t renderSrcRatio_ = 255;
    int32_t renderDstRatio_ = 0;
    bool renderIsReplace_ = true;
    PooledStack<std::array<int32_t, 3>> renderModeStack_;
    int32_t blendMode_ = BLEND_NONE;
    int32_t blendRgba_ = 0;
    Color blendColor_{};
    PooledStack<std::array<int32_t, 2>> blendModeStack_;
    std::unique_ptr<Font> font_;
    PooledStack<Font> fontStack_;
    int32_t renderQueue_ = 0;
    PooledStack<int32_t> renderQueueStack_;
    std::array<int32_t, 4> getClip_tmp{};
    std::array<float, 4> getRenderRect_tmp{};

    // Owned by the image and text drawing.
    std::array<float, 4> imageClip_;
    PooledStack<std::array<float, 4>> imageClipStack_;
    RenderCache renderCache_;
    std::vector<GrayscaleImage> grayscaleImages_;
    PooledStack<GLText> glTextList_;
    bool fontScaleOffsetEnable_ = true;
};

/// One drawing pass of a render and blend mode: the render mode it sets while it runs and the
/// factors that turn the input colours into the pass colours.
class Graphics::RenderPass {
public:
    RenderPass() = default;
    RenderPass(const RenderPass&) = delete;
    RenderPass& operator=(const RenderPass&) = delete;

    /// Operator -1 leaves the render mode as it is. One colour is copied; none means white; more
    /// are used by reference.
    void Init(Graphics* g, int32_t renderOperator, int32_t renderSrcRatio, int32_t renderDstRatio,
              int32_t colorRatio, int32_t alphaRatio, std::span<const Color> colors);
    /// Every field but the pass's own colour copy (the colours are shared).
    void Copy(const RenderPass& other);
    /// Starts the pass and returns the pass colours for shapes (blend colour mixed in) or for
    /// textured drawing (the material tints). Shared by passes of the same colour count.
    std::span<const Color> BeginShape();
    std::span<const Color> Begin();
    /// Undoes what the start did; callers end every pass, also when drawing throws.
    void End();

    int32_t RenderOperator = -1;
    int32_t RenderSrcRatio = 255;
    int32_t RenderDstRatio = 255;
    std::span<const Color> Colors;
    int32_t opaqueTransOrder_ = -1;
    int32_t colorRatio_ = 255;
    int32_t alphaRatio_ = 255;

private:
    void _begin();
    std::span<const Color> Fill(bool shape);

    Graphics* g_ = nullptr;
    std::array<Color, 1> OneColors{};
    bool pushBlendColor_ = false;
    bool pushedRenderMode_ = false;
    bool immediate_ = false;
    std::vector<Color>* resultColors_ = nullptr;
};

}  // namespace tfw::ui
