#pragma once
// A drawing layer that renders into an image of its own: a component on an engine camera whose
// target is the layer's render texture. After the camera has rendered, the layer's render step
// paints its dynamic content (every frame, through its dynamic callback) and draws the kept
// static meshes with it, merged by render queue. Anything can then draw the layer's image.
//
// Layers made by CreateOffscreen live until DisposeAll; the caller and the list share them. A
// one-shot Render draws once into an ordinary image and is gone when it returns.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "draw/DirtyTiles.h"
#include "draw/Matrix4x4.h"
#include "draw/MeshManager.h"
#include "draw/StillLayerCache.h"
#include "host/Camera.h"
#include "resources/Image.h"

namespace tfw::ui {
class Graphics;
}

namespace tfw::graphics {

class Material;

class Offscreen : public host::CameraComponent, public std::enable_shared_from_this<Offscreen> {
public:
    /// Draws with the graphics into the layer; true when it drew a new picture (false keeps the
    /// picture of the last full render).
    using RenderMethod = std::function<bool(ui::Graphics& g, Offscreen& layer)>;
    using MultiRenderMethod = std::function<void(ui::Graphics& g, Offscreen& layer, int32_t id)>;
    /// Reports the wanted width, height (pixels), format and filter.
    using GetLayoutMethod =
        std::function<void(int32_t& width, int32_t& height, Image::Format& format, Image::Filter& filter)>;

    /// A layer with the initial fields and no target; CreateOffscreen and Render make real ones.
    Offscreen();
    /// A layer around an image of the caller's (no camera): graphics of this layer draw into it.
    Offscreen(std::shared_ptr<Image> image, host::Camera* camera);
    ~Offscreen() override;
    Offscreen(const Offscreen&) = delete;
    Offscreen& operator=(const Offscreen&) = delete;

    // ---- Class operations ---------------------------------------------------------------------

    /// Makes a persistent layer on the UI thread (waiting): its camera renders at order - 100,
    /// its target follows the layout callback (which must not be null).
    static std::shared_ptr<Offscreen> CreateOffscreen(RenderMethod dynamicRender, RenderMethod staticRender,
                                                      GetLayoutMethod getLayout, int32_t order);
    /// Draws once into `target` (an ordinary texture image) through the callback, on the UI
    /// thread, waiting.
    static void Render(Image& target, RenderMethod callback);
    /// Disposes every layer CreateOffscreen made, last first, and forgets them.
    static void DisposeAll();
    static void SetLowDepthScaling(float scaling) { lowDepthScaling_ = scaling; }
    static int32_t GetDepthBits() { return DepthBits; }
    static void SetDepthBits(int32_t bits) { DepthBits = bits; }
    /// Whether layers keep their still meshes' pixels between frames (on by default; off draws
    /// the meshes every frame, giving the same pixels).
    static void SetKeepStillPixels(bool on) { keepStillPixels_ = on; }
    static bool KeepStillPixels() { return keepStillPixels_; }
    /// Whether a frame whose draws are mostly the last frame's draws only the tiles around what
    /// changed (on by default; off draws everything, giving the same pixels where read).
    static void SetDrawChangedOnly(bool on) { drawChangedOnly_ = on; }
    /// True while a render step runs.
    static bool IsRendering() { return rendering_; }
    /// Layers made by CreateOffscreen, in creation order.
    static const std::vector<std::shared_ptr<Offscreen>>& List() { return offscreenList_; }

    /// Bits of the depth buffer available to layers (the canvas's start-up probe sets it).
    static inline int32_t DepthBits = 0;
    /// Depth scale of low-depth mesh managers.
    static inline float lowDepthScaling_ = 1.0f;

    // ---- Layer operations ---------------------------------------------------------------------

    Image* GetImage() const { return image_.get(); }
    const std::shared_ptr<Image>& SharedImage() const { return image_; }
    host::Camera* GetCamera() const { return camera_; }
    bool IsEmpty() const { return isEmpty_; }
    bool IsDisposed() const { return dispose_; }
    int32_t GetWidth() const;
    int32_t GetHeight() const;
    ui::Graphics* GetDynamicGraphics() const { return graDynamics_.get(); }
    ui::Graphics* GetStaticGraphics() const { return graStatics_.get(); }

    /// Makes the target w x h (powers of two, at least 32) in the format and filter; true when
    /// the target was made anew. Format Default is ARGB32, filter Default the image's default.
    bool Resize(int32_t width, int32_t height, Image::Format format, Image::Filter filter, bool force);

    /// Transform of every static mesh manager (and of ids beyond the table): translation
    /// (x, -y, -depth), scale (sx, sy, 1).
    void SetStaticsTransform(int32_t x, int32_t y, int32_t depth, float scaleX, float scaleY);
    void SetStaticsTransform(const Matrix4x4& m);
    /// Transform of the static mesh manager `id`; the table grows with the general transform.
    void SetMultiStaticsTransform(int32_t id, int32_t x, int32_t y, int32_t depth, float scaleX,
                                  float scaleY);
    void SetMultiStaticsTransform(int32_t id, const Matrix4x4& m);
    void SetDynamicsTransform(int32_t x, int32_t y, int32_t depth, float scaleX, float scaleY);
    void SetDynamicsTransform(const Matrix4x4& m);
    const Matrix4x4& GetDynamicsTransform() const { return dynamicTransform_; }
    const std::vector<Matrix4x4>& GetStaticsTransforms() const { return staticTransform_; }
    const Matrix4x4& GetStaticsTransformGen() const { return staticTransformGen_; }
    /// The translate-rotate-scale matrix of the transform setters.
    static Matrix4x4 BuildTransform(int32_t x, int32_t y, int32_t depth, float scaleX, float scaleY);

    /// Repaints the statics with the static callback (all static managers start anew).
    void RenderStatics();
    /// True inside the render step when the step itself painted the statics (a new layer, a
    /// broken mesh) and nothing was painted into them since: a repaint asked for by the dynamic
    /// callback, with nothing changed in between, would paint the same again.
    bool StaticsPaintedThisStep() const { return stepPaintedStatics_; }
    /// Paints into the statics so far: repaints, additions and the step's own.
    int64_t StaticsPaints() const { return staticsPaints_; }
    /// Repaints the static manager `id` with the callback.
    void RenderMultiStatics(int32_t id, const MultiRenderMethod& callback);
    /// Adds to the kept static meshes with the callback (or nothing) without starting anew.
    void RenderAlterStatics(const RenderMethod& callback);
    /// Draws what the dynamic graphics batched so far into the current target.
    void Flush();
    /// Clears the current target's colour (the layer's own inside its render step); packed ARGB.
    void Clear(int32_t argb);
    void Clear(int32_t r, int32_t g, int32_t b, int32_t a);
    /// Starts disposal on the UI thread, waiting: the layer does nothing more and its camera goes.
    void Dispose();

    // ---- Steps the engine calls ----------------------------------------------------------------

    /// The render step, after the camera has rendered.
    void RenderLayers();
    /// Once a frame before the cameras: the target follows the layout callback.
    void UpdateLayout();
    /// When the camera's object is destroyed.
    void ReleaseResources();

    void OnPostRender(host::Camera& camera) override;
    void OnDestroy() override;

    /// The part of the layer's picture that is read (top-left origin), when nothing else is and
    /// the per-frame drawing fills it opaque under the still meshes each frame: the kept still
    /// pixels then go in only there while it stays the same. Unset: the whole picture.
    void SetShownRect(std::optional<host::RectInt> shown) { shown_ = shown; }
    /// True when the last full render put the still meshes in as kept pixels.
    bool StillPixelsKept() const { return stillKept_; }
    /// The kept still pixels: how often a repaint was brought in by drawing only what changed.
    int64_t StillPixelsPartialUpdates() const { return stillPixels_.PartialUpdates(); }
    /// Full renders that drew only around what changed, and the rectangles they drew.
    int64_t ChangedOnlyRenders() const { return changedOnlyRenders_; }
    int64_t ChangedOnlyRects() const { return changedOnlyRects_; }
    /// Materials drawn by the last full render, in drawing order.
    std::vector<Material*> LastRenderMaterials() const;

    RenderMethod DynamicRender;
    RenderMethod StaticRedner;
    GetLayoutMethod GetLayout;

private:
    static host::Camera& Template();
    static std::shared_ptr<Image> MakeTargetImage(int32_t width, int32_t height, Image::Format format,
                                                  Image::Filter filter);
    bool ResizeOnUiThread(int32_t width, int32_t height, Image::Format format, Image::Filter filter,
                          bool force);
    void MoveTaskPositions();
    void DisposeOnUiThread();
    void RenderStep();
    bool DynamicPaint();
    void FullRender();
    /// True when this frame's still meshes go in as kept pixels (made now when stale).
    bool PrepareStillPixels();
    /// True when this frame draws only repeatRects_ (the kept still pixels go in).
    bool PlanRepeat();

    static inline std::unique_ptr<host::Camera> templateOffscreen_;
    static inline std::vector<std::shared_ptr<Offscreen>> offscreenList_;
    static inline bool rendering_ = false;
    static inline bool keepStillPixels_ = true;
    static inline bool drawChangedOnly_ = true;

    std::shared_ptr<Image> image_;
    host::Camera* camera_ = nullptr;
    int32_t layoutHook_ = 0;
    int32_t requestedFormat_ = 0;  // the render format asked for when the target was made
    bool isEmpty_ = true;
    bool clear_ = true;
    bool dispose_ = false;
    std::vector<Matrix4x4> staticTransform_{Matrix4x4::Identity()};
    Matrix4x4 staticTransformGen_ = Matrix4x4::Identity();
    Matrix4x4 dynamicTransform_ = Matrix4x4::Identity();
    bool staticRenderd_ = false;
    bool stepPaintedStatics_ = false;
    int64_t staticsPaints_ = 0;
    std::unique_ptr<ui::Graphics> graDynamics_;
    std::unique_ptr<ui::Graphics> graStatics_;
    std::vector<Matrix4x4> renderMatrix_ = std::vector<Matrix4x4>(2);
    std::vector<MeshManager*> renderMesh_ = std::vector<MeshManager*>(2);
    std::vector<int32_t> renderIndex_ = std::vector<int32_t>(2);
    std::vector<int32_t> renderLength_ = std::vector<int32_t>(2);
    std::vector<const std::vector<MeshManager::LayerMesh>*> renderList_ =
        std::vector<const std::vector<MeshManager::LayerMesh>*>(2);
    // The last full render's order (slot, layer mesh) and its still draws, reused.
    std::vector<std::pair<size_t, const MeshManager::LayerMesh*>> order_;
    std::vector<StillLayerCache::Draw> stillDraws_;
    StillLayerCache stillPixels_;
    DirtyTiles dirtyTiles_;
    std::vector<DirtyTiles::Draw> repeatDraws_;
    std::vector<host::RectInt> repeatRects_;
    int64_t changedOnlyRenders_ = 0, changedOnlyRects_ = 0;
    uint64_t writesAfter_ = 0;  // the target's writes when the last full render ended
    // Where the kept still pixels changed in this frame's preparing (none: all may have).
    std::optional<host::RectInt> stillChange_;
    bool stillKept_ = false;
    std::optional<host::RectInt> shown_;
    int32_t lastRenderMaterialCount_ = 0;
    std::vector<Material*> lastRenderMaterials_;
    // The image's task lists of the last full render, while the dynamic callback fills new ones.
    std::vector<Image::TextRenderTask> takenText_;
    std::vector<Image::BalloonRenderTask> takenBalloons_;
    std::vector<Image::TouchTask> takenTouches_;
};

}  // namespace tfw::graphics
