/*
 * Draws a layer into its own render texture through a dedicated camera and exposes the result as
 * an Image. The layout hook resizes the target; the camera's post-render call runs one step that
 * repaints the static drawing if needed, runs the per-frame callback and merges the meshes of both
 * into one render order. Static meshes stay between frames, and their pixels too where the order
 * allows, so a frame may redraw only the rectangles that changed. Creation, resizing and disposal
 * run on the UI thread. The camera's component list shares ownership of the layer, which holds
 * just a plain pointer back.
 */
#include "draw/Offscreen.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <exception>
#include <string>

#include "core/Config.h"
#include "core/Exception.h"
#include "core/Log.h"
#include "core/UiThreadDispatcher.h"
#include "draw/DrawHooks.h"
#include "draw/GL.h"
#include "draw/Graphics.h"
#include "draw/Material.h"
#include "draw/PaintPass.h"
#include "host/Engine.h"
#include "host/ImmediateGL.h"
#include "host/Matrix4.h"
#include "host/Mesh.h"
#include "host/Rasterizer.h"
#include "host/RenderTextures.h"
#include "resources/Image.h"

namespace tfw::graphics {

using ui::Graphics;

namespace {

// Largest side of a target; the engine makes nothing larger.
constexpr int32_t kMaxTargetSide = 16384;

// Both matrix types keep their elements in the same order in `m`, so converting is a plain copy. A
// change to either layout has to reach this pair of helpers and the index arithmetic in
// MoveTaskPositions.
host::Matrix4 ToHost(const Matrix4x4& m) {
    host::Matrix4 r;
    r.m = m.m;
    return r;
}

Matrix4x4 FromHost(const host::Matrix4& m) {
    Matrix4x4 r;
    r.m = m.m;
    return r;
}

// The smallest power of two not below the value (values below 2 unchanged), then at least 32.
int32_t TargetSide(int32_t value) {
    // Tested before rounding: 16384 is a power of two and passes unchanged, while 16385 would
    // round up to 32768. Of the accepted values, 100 gives 128, 20 gives 32, and zero or a
    // negative number also ends at 32.
    if (value > kMaxTargetSide) throw ArgumentOutOfRangeException(String("offscreen target size"));
    return std::max(Image::GetPowerOf2Value(value), 32);
}

host::RenderTextureFormat RenderFormatOf(Image::Format format) {
    return static_cast<host::RenderTextureFormat>(Image::GetRenderTextureFormat(format));
}

// Null covers three cases at once: no image, an image without a texture, and an image whose
// texture is not a render texture.
host::RenderTexture* RenderTextureOf(const Image* image) {
    return image != nullptr ? dynamic_cast<host::RenderTexture*>(image->GetImage()) : nullptr;
}

// Runs a body on the UI thread and waits; failures reach the caller.
template <class F>
void OnUiThread(F&& body) {
    // The lambda holds the body by reference, which works only because the last argument makes Run
    // wait; without waiting, the body could be gone before it is called.
    UiThreadDispatcher::Run(
        [&body]() -> std::any {
            body();
            return std::any();
        },
        true);
}

}  // namespace

// ---- Construction ------------------------------------------------------------------------------

Offscreen::Offscreen() = default;

Offscreen::Offscreen(std::shared_ptr<Image> image, host::Camera* camera)
    : image_(std::move(image)), camera_(camera) {}

// The layout hook holds the layer weakly; ReleaseResources removes it while the engine lives.
Offscreen::~Offscreen() = default;

// Built on first use and then shared by CreateOffscreen and Render. There is no lock, so it has to
// be called on the UI thread, as both callers do. Render copies the camera before changing its
// clear flags, so layers created later still start from these settings.
host::Camera& Offscreen::Template() {
    if (!templateOffscreen_) {
        // The layer template: an orthographic camera looking along +z, one unit a pixel once the
        // layer is sized, seeing every depth a mesh manager hands out; it keeps its target's
        // picture from frame to frame but not its depth (a kept depth would hide each frame's
        // far drawing behind the last frame's near one, leaving trails where things moved).
        auto camera = std::make_unique<host::Camera>();
        camera->orthographicSize = 0.5f;
        camera->x = 0.5f;
        camera->y = 0.5f;
        camera->z = -1.0f;
        camera->nearClip = 0.0f;
        // Reaches past MeshManager::DEPTH_MAX (1500000), so the farthest primitive is not clipped.
        // With the camera at z = -1 and a near plane of 0, geometry at depth 0 lies one unit in
        // front of it.
        camera->farClip = 1600000.0f;
        camera->clearFlags = host::CameraClearFlags::Depth;
        camera->backgroundColor = host::ColorF{0, 0, 0, 0};
        camera->depth = 0;
        templateOffscreen_ = std::move(camera);
    }
    return *templateOffscreen_;
}

std::shared_ptr<Image> Offscreen::MakeTargetImage(int32_t width, int32_t height, Image::Format format,
                                                  Image::Filter filter) {
    host::RenderTextureDesc desc;
    desc.width = width;
    desc.height = height;
    // Depth is required twice over: draw order is expressed as depth, and PrepareStillPixels keeps
    // no pixels for a target that has none.
    desc.depthBits = 24;
    desc.format = RenderFormatOf(format);
    desc.filter = static_cast<host::FilterMode>(filter);
    desc.randomWrite = false;
    return std::make_shared<Image>(host::CreateRenderTexture(desc));
}

// The layer is registered with its camera, the layout hook and the list before it gets its real
// size. The layout callback is asked once right here, so the returned layer already has a target
// of the wanted size.
std::shared_ptr<Offscreen> Offscreen::CreateOffscreen(RenderMethod dynamicRender, RenderMethod staticRender,
                                                      GetLayoutMethod getLayout, int32_t order) {
    std::shared_ptr<Offscreen> made;
    OnUiThread([&] {
        const host::Camera& prototype = Template();
        host::Camera* camera = GL::CreateCamera(prototype);
        if (camera == nullptr)
            throw InvalidOperationException(String("no engine to render an offscreen layer"));
        // Order 0 gives depth -100 and order 30 gives -70, so orders below 100 come out under the
        // template's depth of 0.
        camera->depth = static_cast<float>(order - 100);
        auto layer = std::make_shared<Offscreen>();
        layer->DynamicRender = std::move(dynamicRender);
        layer->StaticRedner = std::move(staticRender);
        layer->GetLayout = std::move(getLayout);
        layer->camera_ = camera;
        // This shared pointer keeps the layer alive as long as its camera, even if the caller
        // drops the returned one. The hook below gets a weak pointer instead, so it never extends
        // the layer's life.
        camera->components.push_back(layer);
        std::weak_ptr<Offscreen> weak = layer;
        layer->layoutHook_ = GL::AddLayoutHook([weak] {
            if (auto alive = weak.lock()) alive->UpdateLayout();
        });
        offscreenList_.push_back(layer);
        // Resize refuses a layer without an image, so a 1 x 1 placeholder goes in first; the
        // forced Resize below disposes it and makes the real target.
        layer->image_ = MakeTargetImage(1, 1, Image::Format::ARGB32, Image::DEFAULT_FILTER);
        layer->requestedFormat_ = static_cast<int32_t>(host::RenderTextureFormat::ARGB32);
        if (!layer->GetLayout) throw NullReferenceException(String("offscreen layout callback"));
        int32_t width = 0, height = 0;
        Image::Format format = Image::Format::Default;
        Image::Filter filter = Image::Filter::Default;
        layer->GetLayout(width, height, format, filter);
        layer->Resize(width, height, format, filter, true);
        // Made after the Resize, so the static graphics starts out on the final target. During
        // that Resize graStatics_ is still null and its rebinding step is skipped.
        layer->graStatics_ = std::make_unique<Graphics>(layer.get(), false);
        made = layer;
    });
    return made;
}

// Draws once into a temporary layer and copies the pixels into the target's texture. The layer has
// no static graphics, no layout hook and no entry in offscreenList_, so DisposeAll never sees it
// and the guard below has to dispose it.
void Offscreen::Render(Image& target, RenderMethod callback) {
    OnUiThread([&] {
        if (rendering_ || DrawHooks::ApplicationRendering()) {
            Log::Info(
                String("Offscreen#Render:アプリケーションがレンダリング中の為、この関数は実行出来ません。"));
        }
        host::Camera prototype = Template();
        // The temporary target holds no earlier picture worth keeping, so colour is cleared to
        // transparent as well, unlike the depth-only clear of lasting layers.
        prototype.clearFlags = host::CameraClearFlags::SolidColor;
        prototype.backgroundColor = host::ColorF{0, 0, 0, 0};
        host::Camera* camera = GL::CreateCamera(prototype);
        if (camera == nullptr)
            throw InvalidOperationException(String("no engine to render an offscreen layer"));
        auto layer = std::make_shared<Offscreen>();
        layer->DynamicRender = std::move(callback);
        layer->camera_ = camera;
        camera->components.push_back(layer);
        layer->image_ = MakeTargetImage(1, 1, Image::Format::ARGB32, Image::DEFAULT_FILTER);
        layer->requestedFormat_ = static_cast<int32_t>(host::RenderTextureFormat::ARGB32);
        // Disposes the temporary layer on every way out, including the two exceptions below and a
        // failing Resize or render.
        struct Gone {
            Offscreen& layer;
            ~Gone() { layer.DisposeOnUiThread(); }
        } gone{*layer};
        host::Texture* texture = target.GetImage();
        if (texture == nullptr)
            throw NullReferenceException(String("offscreen render target has no texture"));
        if (dynamic_cast<host::RenderTexture*>(texture) != nullptr) {
            throw InvalidCastException(String("offscreen render target is a render texture"));
        }
        // The engine's texture formats and filters are numbered as the image's.
        layer->Resize(target.GetWidth(), target.GetHeight(), static_cast<Image::Format>(texture->Format()),
                      static_cast<Image::Filter>(texture->Filter()), true);
        // Resize derived the alpha type from the format alone; the target's own type replaces it
        // before the camera renders.
        layer->image_->SetAlphaType(target.GetAlphaType());
        GL::RenderCamera(*camera);
        // The engine counts rows from the bottom: the target's rows are the top rows of the layer.
        host::RenderTexture* rendered = RenderTextureOf(layer->image_.get());
        if (rendered == nullptr) return;
        const int32_t width = target.GetWidth();
        const int32_t height = target.GetHeight();
        // The layer is usually larger than the target. A 100 x 60 target gets a 128 x 64 layer, so
        // top is 4 and rows 4 to 63 are read. In the editor reading starts at row 0.
        const int32_t top = Config::IN_EDITOR ? 0 : rendered->Height() - height;
        host::ReadPixels(rendered->Target(), host::RectInt{0, top, width, height}, *texture, 0, 0);
        texture->Apply();
    });
}

void Offscreen::DisposeAll() {
    while (!offscreenList_.empty()) {
        // Layers go newest first. The local shared pointer keeps the layer alive through its own
        // disposal, and the entry is removed only after Dispose has returned.
        const std::shared_ptr<Offscreen> last = offscreenList_.back();
        last->Dispose();
        offscreenList_.pop_back();
    }
}

// ---- Target ------------------------------------------------------------------------------------

int32_t Offscreen::GetWidth() const {
    return image_ ? image_->GetWidth() : 0;
}

int32_t Offscreen::GetHeight() const {
    return image_ ? image_->GetHeight() : 0;
}

// True means a new target was made; false means the layer is gone or the existing target still
// fits. Default format and filter are replaced by concrete ones first, since the comparison and
// the engine mapping work on real values.
bool Offscreen::Resize(int32_t width, int32_t height, Image::Format format, Image::Filter filter,
                       bool force) {
    if (!image_ || dispose_) return false;
    if (format == Image::Format::Default) format = Image::Format::ARGB32;
    if (filter == Image::Filter::Default) filter = Image::DEFAULT_FILTER;
    bool result = false;
    OnUiThread([&] { result = ResizeOnUiThread(width, height, format, filter, force); });
    return result;
}

bool Offscreen::ResizeOnUiThread(int32_t width, int32_t height, Image::Format format, Image::Filter filter,
                                 bool force) {
    const int32_t w = TargetSide(width);
    const int32_t h = TargetSide(height);
    const int32_t mapped = static_cast<int32_t>(RenderFormatOf(format));
    const int32_t alphaType =
        Image::IsAlphaFormat(format) ? Image::ALPHATYPE_ALPHATEST : Image::ALPHATYPE_OPAQUE;
    const auto filterMode = static_cast<host::FilterMode>(filter);
    host::RenderTexture* current = RenderTextureOf(image_.get());
    // Compared with the format asked for, not the one the engine gave: an engine that makes
    // another format would otherwise have the target made anew every frame.
    if (!force && current != nullptr && w == image_->GetWidth() && h == image_->GetHeight() &&
        mapped == requestedFormat_) {
        // A new filter alone is applied in place, so the picture, the graphics and the kept pixels
        // survive.
        if (current->Filter() != filterMode) current->SetFilter(filterMode);
        image_->SetAlphaType(alphaType);
        return false;
    }
    // The camera points at the texture inside image_, so it is detached before that image is
    // disposed and attached to the new one further down.
    if (camera_ != nullptr) camera_->targetTexture = nullptr;
    image_->Dispose();
    image_ = MakeTargetImage(w, h, format, filter);
    image_->SetAlphaType(alphaType);
    requestedFormat_ = mapped;
    host::RenderTexture* made = RenderTextureOf(image_.get());
    if (Config::PRINT && made != nullptr && static_cast<int32_t>(host::RenderFormatOf(*made)) != mapped) {
        Log::Info(String(host::RenderFormatName(RenderFormatOf(format))) +
                  String(" は使用しないでください。"));
    }
    if (camera_ != nullptr) {
        // Half the height, with the camera at the centre, maps one unit to one pixel with the
        // origin at a corner. A 256 x 128 target gets size 64 and centre (128, 64), so it sees y
        // from 0 to 128. Sides are powers of two of at least 32, so the halves are exact.
        camera_->orthographicSize = static_cast<float>(h / 2);
        camera_->x = static_cast<float>(w / 2);
        camera_->y = static_cast<float>(h / 2);
        camera_->targetTexture = made;
    }
    // The per-frame graphics is replaced outright because its content is painted again each frame;
    // batches not yet flushed are lost with it.
    if (graDynamics_) graDynamics_->Dispose(false);
    graDynamics_ = std::make_unique<Graphics>(this, true);
    // The static graphics stays (its kept meshes survive) but must draw into the new target:
    // texts and touch areas of a static paint queue on the image it is bound to.
    if (graStatics_) graStatics_->Init(nullptr, image_.get(), camera_);
    // The last full render's managers may be gone with the old graphics.
    std::fill(renderMesh_.begin(), renderMesh_.end(), nullptr);
    stillPixels_.Invalidate();
    stillPixels_.ForgetTextures();
    dirtyTiles_.ForgetTextures();
    isEmpty_ = true;
    // The new texture has no defined picture yet, so the next render step clears it before
    // drawing.
    clear_ = true;
    return true;
}

// Called through the layout hook. Since sides are rounded up, a layout going from 100 x 60 to 101
// x 61 stays at 128 x 64 and keeps its target. A callback that leaves the values untouched gets 32
// x 32 with the default format and filter.
void Offscreen::UpdateLayout() {
    if (!image_ || dispose_ || !GetLayout) return;
    int32_t width = 0, height = 0;
    Image::Format format = Image::Format::Default;
    Image::Filter filter = Image::Filter::Default;
    GetLayout(width, height, format, filter);
    Resize(width, height, format, filter, false);
}

// ---- Transforms --------------------------------------------------------------------------------

Matrix4x4 Offscreen::BuildTransform(int32_t x, int32_t y, int32_t depth, float scaleX, float scaleY) {
    // Screen y grows downwards and the engine's upwards, hence the minus on y; depth is negated
    // too. The negation is done in 64 bits because INT32_MIN has no positive 32-bit counterpart.
    // Scaling applies before the move, so x and y are not scaled.
    const auto tx = static_cast<float>(x);
    const auto ty = static_cast<float>(-static_cast<int64_t>(y));
    const auto tz = static_cast<float>(-static_cast<int64_t>(depth));
    return FromHost(host::Matrix4::Translate(tx, ty, tz) * host::Matrix4::Scale(scaleX, scaleY, 1));
}

void Offscreen::SetStaticsTransform(int32_t x, int32_t y, int32_t depth, float scaleX, float scaleY) {
    SetStaticsTransform(BuildTransform(x, y, depth, scaleX, scaleY));
}

void Offscreen::SetStaticsTransform(const Matrix4x4& m) {
    // Becomes the default for ids without an entry and also overwrites the existing entries, so
    // transforms for single ids must be set after this call.
    staticTransformGen_ = m;
    std::fill(staticTransform_.begin(), staticTransform_.end(), m);
}

void Offscreen::SetMultiStaticsTransform(int32_t id, int32_t x, int32_t y, int32_t depth, float scaleX,
                                         float scaleY) {
    SetMultiStaticsTransform(id, BuildTransform(x, y, depth, scaleX, scaleY));
}

void Offscreen::SetMultiStaticsTransform(int32_t id, const Matrix4x4& m) {
    if (id < 0) throw ArgumentOutOfRangeException(String("static id"));
    // Ids skipped by the growth get the general transform. With an empty list, id 3 makes four
    // entries, of which 0 to 2 hold the default and 3 the new matrix. FullRender reads entry id
    // for slot id + 1.
    if (static_cast<size_t>(id) >= staticTransform_.size()) {
        staticTransform_.resize(static_cast<size_t>(id) + 1, staticTransformGen_);
    }
    staticTransform_[static_cast<size_t>(id)] = m;
}

void Offscreen::SetDynamicsTransform(int32_t x, int32_t y, int32_t depth, float scaleX, float scaleY) {
    dynamicTransform_ = BuildTransform(x, y, depth, scaleX, scaleY);
}

void Offscreen::SetDynamicsTransform(const Matrix4x4& m) {
    dynamicTransform_ = m;
}

// ---- Static paints -----------------------------------------------------------------------------

void Offscreen::RenderStatics() {
    if (!graStatics_ || dispose_) return;
    // Counted and marked before the callback runs, so the kept pixels are checked against the new
    // meshes even if the paint fails halfway. On an exception the pass is still closed but
    // staticRenderd_ is not set, so the next render step tries again.
    ++staticsPaints_;
    stepPaintedStatics_ = false;
    stillPixels_.MarkRepainted();
    if (StaticRedner) {
        Graphics& g = *PaintPass::Begin(*graStatics_, -1, true);
        try {
            StaticRedner(g, *this);
        } catch (...) {
            PaintPass::End(g, -1, false);
            isEmpty_ = false;
            throw;
        }
        PaintPass::End(g, -1, false);
        isEmpty_ = false;
    }
    staticRenderd_ = true;
    isEmpty_ = true;
}

void Offscreen::RenderMultiStatics(int32_t id, const MultiRenderMethod& callback) {
    if (!graStatics_ || dispose_) return;
    ++staticsPaints_;
    stepPaintedStatics_ = false;
    stillPixels_.MarkRepainted();
    // The id selects which static drawing the pass replaces. A null callback still opens and
    // closes the pass, leaving that drawing empty.
    Graphics& g = *PaintPass::Begin(*graStatics_, id, true);
    try {
        if (callback) callback(g, *this, id);
    } catch (...) {
        PaintPass::End(g, id, false);
        throw;
    }
    PaintPass::End(g, id, false);
    isEmpty_ = true;
}

void Offscreen::RenderAlterStatics(const RenderMethod& callback) {
    // Without static graphics there is nothing to add to (a pass on none would be the screen's).
    if (!graStatics_) return;
    stepPaintedStatics_ = false;
    ++staticsPaints_;
    stillPixels_.MarkRepainted();
    // The flags to Begin and End are the reverse of a full static paint: the kept meshes are added
    // to rather than started afresh. RenderStep passes a null callback to run just the closing
    // work for meshes altered elsewhere.
    Graphics& g = *PaintPass::Begin(*graStatics_, -1, false);
    try {
        if (callback) callback(g, *this);
    } catch (...) {
        PaintPass::End(g, -1, true);
        isEmpty_ = false;
        throw;
    }
    PaintPass::End(g, -1, true);
    isEmpty_ = false;
}

// ---- Drawing -----------------------------------------------------------------------------------

void Offscreen::Flush() {
    // Draws what the per-frame graphics has batched so far, using the transform set at this
    // moment. EndMesh must come first because it builds the order RenderMesh walks, and BeginMesh
    // empties the builders so the same geometry is not drawn again by FullRender.
    if (!image_ || dispose_ || !graDynamics_) return;
    MeshManager* dm = graDynamics_->GetMeshManager();
    if (dm == nullptr) return;
    dm->EndMesh();
    dm->RenderMesh(dynamicTransform_);
    dm->BeginMesh();
}

void Offscreen::Clear(int32_t argb) {
    if (!image_ || dispose_) return;
    isEmpty_ = true;
    // The picture no longer shows what the last frame's draws gave, so the next frame cannot limit
    // itself to changed rectangles. The clear below touches colour and leaves depth alone.
    dirtyTiles_.Forget();
    GL::ClearTarget(false, true, Graphics::ArgbToColor(argb));
}

void Offscreen::Clear(int32_t r, int32_t g, int32_t b, int32_t a) {
    Clear(Graphics::GetColorOfRGB(r, g, b, a));
}

// ---- Render step -------------------------------------------------------------------------------

void Offscreen::OnPostRender(host::Camera&) {
    RenderLayers();
}

void Offscreen::RenderLayers() {
    if (!image_ || dispose_) return;
    if (DrawHooks::FormChanging()) return;
    // Shared by all layers, which is how the static Render can see that one of them is drawing.
    // The guard resets it after the handler below as well, so a failed step does not leave it set.
    rendering_ = true;
    struct Done {
        Offscreen* layer;
        ~Done() {
            rendering_ = false;
            layer->stepPaintedStatics_ = false;
        }
    } done{this};
    try {
        RenderStep();
    } catch (const Exception&) {
        Log::Info(std::current_exception());
    }
}

// The order matters: clear a new target, look for disposed materials and images, repaint or
// complete the static meshes, and only then run the per-frame callback. FullRender reads the
// meshes of both, so they must be finished before it.
void Offscreen::RenderStep() {
    if (!graDynamics_) return;
    MeshManager* dm = graDynamics_->GetMeshManager();
    if (clear_) {
        Clear(0, 0, 0, 0);
        clear_ = false;
    }
    // A disposed material or image makes textures remembered from earlier frames unusable for
    // comparison, so both caches drop them.
    if (dm != nullptr && dm->CheckBrokenMesh()) {
        isEmpty_ = true;
        stillPixels_.ForgetTextures();
        dirtyTiles_.ForgetTextures();
    }
    if (graStatics_) {
        for (int32_t i = 0; i < graStatics_->GetMeshManagerCount(); ++i) {
            const MeshManager* m = graStatics_->GetMeshManager(i);
            if (m != nullptr && m->CheckBrokenMesh()) {
                stillPixels_.ForgetTextures();
                dirtyTiles_.ForgetTextures();
                // Makes the test below repaint the static drawing in this same step. One broken
                // manager is enough, so the search stops there.
                staticRenderd_ = false;
                isEmpty_ = true;
                break;
            }
        }
    }
    if (!staticRenderd_) {
        RenderStatics();
        // Set after the call because RenderStatics resets the mark itself. Without static graphics
        // it returns early, staticRenderd_ stays false and so does the mark.
        stepPaintedStatics_ = staticRenderd_;
    }
    // renderMesh_ holds the managers of the last full render. Resize, release and the tail loop in
    // FullRender null its stale entries, so this never reads a manager that has gone.
    if (std::any_of(renderMesh_.begin(), renderMesh_.end(),
                    [](const MeshManager* m) { return m != nullptr && m->AlterStaticMesh; })) {
        RenderAlterStatics(nullptr);
    }
    if (DynamicPaint()) FullRender();
}

// Returns whether a full render is needed. The callback answers false when its drawing has not
// changed; a missing callback counts as true.
bool Offscreen::DynamicPaint() {
    // Only the render step paints here, after it checked the dynamic graphics.
    Graphics& g = *PaintPass::Begin(*graDynamics_, -1, true);
    // The tasks of the last full render go aside; the callback queues this frame's.
    Image& target = *image_;
    // The swaps leave the image with empty task lists for the callback and park the previous ones
    // here. Touch tasks go through ReleaseTouchTasks instead of a plain clear.
    takenText_.clear();
    takenBalloons_.clear();
    Image::ReleaseTouchTasks(takenTouches_);  // left by a failed callback
    std::swap(takenText_, target.textRenderTasks_);
    std::swap(takenBalloons_, target.balloonRenderTasks_);
    std::swap(takenTouches_, target.touchTasks_);
    bool result = true;
    try {
        if (DynamicRender) result = DynamicRender(g, *this);
    } catch (...) {
        PaintPass::End(g, -1, false);
        isEmpty_ = false;
        throw;
    }
    PaintPass::End(g, -1, false);
    isEmpty_ = false;
    if (!result) {
        // The picture of the last full render stays, with its tasks, materials and images.
        std::swap(takenText_, target.textRenderTasks_);
        std::swap(takenBalloons_, target.balloonRenderTasks_);
        std::swap(takenTouches_, target.touchTasks_);
        takenText_.clear();
        takenBalloons_.clear();
        Image::ReleaseTouchTasks(takenTouches_);
        // No mesh is drawn in such a frame, so the materials and images behind the standing
        // picture are stamped as used by hand; otherwise they would look idle although they are
        // still shown.
        for (int32_t i = 0; i < lastRenderMaterialCount_; ++i) {
            Material* material = lastRenderMaterials_[static_cast<size_t>(i)];
            material->NotAccessFrame = 0;
            if (Image* image = material->GetImage()) image->checkCount_ = Config::checkCount_;
        }
        return false;
    }
    takenText_.clear();
    takenBalloons_.clear();
    Image::ReleaseTouchTasks(takenTouches_);
    return true;
}

void Offscreen::MoveTaskPositions() {
    // (X, -Y, 0) through the dynamic transform, with the perspective division.
    const Matrix4x4& t = dynamicTransform_;
    // With a transform built from x 10, y 20 and scale 2, a task at (5, 7) becomes px 5 and py -7,
    // then ox 20 and oy -34, and ends at (20, 34). Doubles keep the intermediate sums exact for
    // ordinary pixel values.
    auto apply = [&](float& x, float& y) {
        const double px = x, py = -static_cast<double>(y);
        const double ox = t.m[0] * px + t.m[4] * py + t.m[12];
        const double oy = t.m[1] * px + t.m[5] * py + t.m[13];
        const double ow = t.m[3] * px + t.m[7] * py + t.m[15];
        x = static_cast<float>(ox / ow);
        y = static_cast<float>(-(oy / ow));
    };
    for (Image::TextRenderTask& task : image_->textRenderTasks_)
        apply(task.X, task.Y);
    for (Image::BalloonRenderTask& task : image_->balloonRenderTasks_)
        apply(task.X, task.Y);
}

// Slot 0 is the per-frame manager and slot s the static manager s - 1. The slots are merged into
// order_, the kept pixels and changed rectangles are worked out, and then the order is drawn.
void Offscreen::FullRender() {
    const int32_t statics = graStatics_ ? graStatics_->GetMeshManagerCount() : 0;
    const auto slots = static_cast<size_t>(1 + statics);
    // The five arrays grow together and never shrink, so the size of renderMesh_ stands for all of
    // them.
    if (slots > renderMesh_.size()) {
        renderMatrix_.assign(slots, Matrix4x4::Identity());
        renderMesh_.assign(slots, nullptr);
        renderIndex_.assign(slots, 0);
        renderLength_.assign(slots, 0);
        renderList_.assign(slots, nullptr);
    }
    const host::Matrix4 up = host::Matrix4::Translate(0, static_cast<float>(GetHeight()), 0);
    for (size_t s = 0; s < slots; ++s) {
        MeshManager* manager = nullptr;
        if (s == 0) {
            manager = graDynamics_->GetMeshManager();
            renderMatrix_[s] = dynamicTransform_;
        } else {
            manager = graStatics_->GetMeshManager(static_cast<int32_t>(s) - 1);
            const Matrix4x4& own =
                s - 1 < staticTransform_.size() ? staticTransform_[s - 1] : staticTransformGen_;
            // Static meshes are first raised by the layer height and then put through their own
            // transform, so the offset is scaled along with them. The per-frame slot uses its
            // transform as it is.
            renderMatrix_[s] = FromHost(ToHost(own) * up);
        }
        renderMesh_[s] = manager;
        renderIndex_[s] = 0;
        renderLength_[s] = 0;
        renderList_[s] = nullptr;
        if (manager != nullptr) {
            renderLength_[s] = manager->LayerMeshesNum();
            renderList_[s] = &manager->LayerMeshes();
        }
    }
    // Slots beyond this frame's count are nulled so that RenderStep does not look at managers of
    // an earlier, larger set.
    for (size_t s = slots; s < renderMesh_.size(); ++s) {
        renderMesh_[s] = nullptr;
        renderLength_[s] = 0;
    }

    // The render order: the slot whose next layer mesh has the lowest queue, the lower slot on
    // equal queues, and that slot's meshes of the queue.
    order_.clear();
    // With queues 3000, 3000, 103000 in slot 0 and 3000, 3001 in slot 1, the order is both 3000s
    // of slot 0, then 3000 and 3001 of slot 1, then 103000. This relies on each list being sorted
    // by queue. The loop ends when no slot has entries left.
    for (;;) {
        size_t picked = slots;
        for (size_t s = 0; s < slots; ++s) {
            if (renderIndex_[s] >= renderLength_[s]) continue;
            const int32_t queue = (*renderList_[s])[static_cast<size_t>(renderIndex_[s])].Queue;
            if (picked == slots ||
                queue < (*renderList_[picked])[static_cast<size_t>(renderIndex_[picked])].Queue) {
                picked = s;
            }
        }
        if (picked == slots) break;
        const auto& list = *renderList_[picked];
        const int32_t q0 = list[static_cast<size_t>(renderIndex_[picked])].Queue;
        while (renderIndex_[picked] < renderLength_[picked] &&
               list[static_cast<size_t>(renderIndex_[picked])].Queue == q0) {
            // Entries without indices are passed over but still consumed. The stored pointers lead
            // into the managers' own lists and are valid only until those lists are rebuilt.
            if (list[static_cast<size_t>(renderIndex_[picked])].Layer->GetIndexCount() >= 1)
                order_.emplace_back(picked, &list[static_cast<size_t>(renderIndex_[picked])]);
            ++renderIndex_[picked];
        }
    }
    const bool kept = PrepareStillPixels();
    stillKept_ = kept;
    if (!kept || !drawChangedOnly_) dirtyTiles_.Forget();
    // Where the frame's draws are last frame's, the picture already holds what they give: only
    // the rectangles around what changed are drawn (none in a steady frame).
    // Something else drew into the picture since the last full render (a flush of the per-frame
    // graphics, a clear): the last frame's pixels are not what its draws gave.
    host::RenderTarget* current = GL::CurrentTarget();
    if (current == nullptr || current->Writes() != writesAfter_) dirtyTiles_.Forget();
    // PlanRepeat comes last because it needs the still meshes to be one unbroken block, which only
    // a true result of PrepareStillPixels guarantees.
    const bool partial = kept && drawChangedOnly_ && PlanRepeat();
    host::Rasterizer* raster = nullptr;
    if (partial) {
        raster = &host::Engine::Current()->GL().Raster();
        ++changedOnlyRenders_;
        changedOnlyRects_ += static_cast<int64_t>(repeatRects_.size());
    }

    // Nothing to draw (a steady frame): no pass is set for it either.
    const bool drawsNothing = partial && repeatRects_.empty();
    lastRenderMaterialCount_ = 0;
    bool remembered = false;
    bool merged = false;
    int32_t rememberedLayer = INT_MIN;
    for (const auto& [slot, entry] : order_) {
        const MeshBuilder::Layer& layer = *entry->Layer;
        const Matrix4x4& matrix = renderMatrix_[slot];
        const bool still = kept && slot > 0;
        // Resetting depth lets a later layer cover an earlier one whatever their depths.
        // PrepareStillPixels accepts only orders with a single depth layer, so this clear can
        // occur only when nothing is kept.
        if (!still && remembered && layer.layer != rememberedLayer) GL::ClearTarget(true, false, Color{});
        remembered = true;
        rememberedLayer = layer.layer;
        Material* material = entry->Material;
        material->NotAccessFrame = 0;
        // A steady frame still walks the order: materials and images are stamped as used and the
        // last-render list is rebuilt; just the passes and draws fall away.
        if (!drawsNothing) material->SetPass(0);
        if (still) {
            // The still meshes come one after another in the order: their kept pixels go in at
            // the first, in their place.
            if (!merged) {
                if (host::RenderTarget* target = GL::CurrentTarget()) {
                    if (partial) {
                        // Merged over the same rectangles the per-frame meshes are redrawn in, so
                        // pixels outside them stay as last frame left them.
                        for (const host::RectInt& r : repeatRects_)
                            stillPixels_.MergeRect(*target, r);
                    } else if (shown_) {
                        stillPixels_.Merge(*target, *shown_);
                    } else {
                        stillPixels_.Merge(*target);
                    }
                }
                merged = true;
            }
            if (Log::IsLoggingDrawCall)
                for (const auto& group : layer.groups)
                    if (group.indexCount >= 1 && group.mesh) Log::AddLogDrawCall(material, 1);
        } else {
            // Only groups in use: an emptied group's engine mesh still holds an older frame.
            for (const auto& group : layer.groups) {
                if (group.indexCount < 1 || !group.mesh) continue;
                if (partial) {
                    for (const host::RectInt& r : repeatRects_) {
                        raster->SetScissor(r);
                        GL::DrawMesh(*group.mesh, matrix);
                    }
                    // A scissor left set would clip later drawing and would also make the next
                    // PrepareStillPixels give up.
                    raster->SetScissor(std::nullopt);
                } else {
                    GL::DrawMesh(*group.mesh, matrix);
                }
                if (Log::IsLoggingDrawCall) Log::AddLogDrawCall(material, 1);
            }
        }
        if (Image* image = material->GetImage()) image->checkCount_ = Config::checkCount_;
        // Entries are reused from frame to frame; those at or past lastRenderMaterialCount_ are
        // leftovers and must not be read.
        if (lastRenderMaterials_.size() <= static_cast<size_t>(lastRenderMaterialCount_)) {
            lastRenderMaterials_.push_back(material);
        } else {
            lastRenderMaterials_[static_cast<size_t>(lastRenderMaterialCount_)] = material;
        }
        ++lastRenderMaterialCount_;
    }
    // Taken after the last draw, so a different count at the next full render means something else
    // wrote to the target in between.
    if (current != nullptr) writesAfter_ = current->Writes();
    MoveTaskPositions();
}

// True when the still meshes can be replaced by kept pixels this frame, in which case stillChange_
// tells what differs from the last frame. On false the caller draws the meshes themselves.
bool Offscreen::PrepareStillPixels() {
    if (!keepStillPixels_ || host::Rasterizer::DiscardAll()) return false;
    host::Engine* engine = host::Engine::Current();
    host::RenderTarget* target = GL::CurrentTarget();
    if (engine == nullptr || target == nullptr || !target->HasDepth()) return false;
    host::ImmediateGL& gl = engine->GL();
    if (gl.Raster().Scissor().has_value()) return false;
    // The still meshes must follow one another in one depth layer (no depth clear among them),
    // with no per-frame mesh between them.
    size_t first = order_.size(), last = 0;
    for (size_t i = 0; i < order_.size(); ++i) {
        if (order_[i].second->Layer->layer != order_.front().second->Layer->layer) return false;
        if (order_[i].first > 0) {
            first = std::min(first, i);
            last = i;
        }
    }
    // No static entry in the order, or an empty order: there is nothing to keep.
    if (first == order_.size()) return false;
    stillDraws_.clear();
    for (size_t i = first; i <= last; ++i) {
        const auto& [slot, entry] = order_[i];
        // Slots 0, 1, 2, 0 are fine, as per-frame meshes may come before or after the block. Slots
        // 1, 0, 1 are refused, because a mesh drawn between still ones cannot be reproduced by
        // merging the block in one go.
        if (slot == 0) return false;
        host::Material* material = entry->Material->GetMaterial();
        if (material == nullptr) return false;
        for (const auto& group : entry->Layer->groups) {
            if (group.indexCount < 1 || !group.mesh) continue;
            stillDraws_.push_back({material, group.mesh.get(), ToHost(renderMatrix_[slot])});
        }
    }
    // Only what is read is kept.
    std::optional<host::RectInt> read;
    if (shown_) read = target->Clip(*shown_);
    stillPixels_.KeepOnly(read);
    // After a static paint the cache is brought up to date, otherwise it only has to match the
    // current draws. If either fails, the code falls through to a rebuild.
    if (stillPixels_.IsRepainted()) {
        if (stillPixels_.Update(*target, gl, stillDraws_)) {
            stillChange_ = stillPixels_.LastUpdate();
            return true;
        }
    } else if (stillPixels_.Matches(*target, gl, stillDraws_)) {
        // An empty rectangle says nothing changed. The reset below says the extent is unknown,
        // which is a different answer for the planner.
        stillChange_ = host::RectInt{};
        return true;
    }
    stillChange_.reset();
    if (!stillPixels_.Replaces(stillDraws_)) return false;
    stillPixels_.Build(*target, gl, stillDraws_);
    return stillPixels_.Valid();
}

// Lists the frame's draws for comparison with the last frame and fills repeatRects_. Failing for
// lack of a target or material also forgets the remembered frame, so the next plan cannot compare
// with an outdated one.
bool Offscreen::PlanRepeat() {
    host::RenderTarget* target = GL::CurrentTarget();
    host::Engine* engine = host::Engine::Current();
    if (target == nullptr || engine == nullptr) {
        dirtyTiles_.Forget();
        return false;
    }
    repeatDraws_.clear();
    bool still = false;
    for (const auto& [slot, entry] : order_) {
        if (slot > 0) {
            // One empty draw stands for the whole still block, so per-frame draws before it and
            // after it stay apart in the comparison. What changed inside the block is passed on as
            // stillChange_.
            if (!still) repeatDraws_.push_back({});
            still = true;
            continue;
        }
        const host::Material* material = entry->Material->GetMaterial();
        if (material == nullptr) {
            dirtyTiles_.Forget();
            return false;
        }
        const host::Matrix4 matrix = ToHost(renderMatrix_[0]);
        for (const auto& group : entry->Layer->groups)
            if (group.indexCount >= 1 && group.mesh) repeatDraws_.push_back({material, group.mesh.get(), matrix});
    }
    const host::RectInt area = shown_ ? *shown_ : host::RectInt{0, 0, target->Width(), target->Height()};
    return dirtyTiles_.Plan(*target, engine->GL(), repeatDraws_, stillChange_, area, repeatRects_);
}

std::vector<Material*> Offscreen::LastRenderMaterials() const {
    return {lastRenderMaterials_.begin(), lastRenderMaterials_.begin() + lastRenderMaterialCount_};
}

// ---- Disposal ----------------------------------------------------------------------------------

void Offscreen::Dispose() {
    OnUiThread([this] { DisposeOnUiThread(); });
}

// A second call only sets the flag again, because camera_ is cleared before the camera is
// destroyed. The target is detached first so the camera no longer refers to the layer's texture;
// the remaining resources go in OnDestroy.
void Offscreen::DisposeOnUiThread() {
    dispose_ = true;
    host::Camera* camera = camera_;
    camera_ = nullptr;
    if (camera != nullptr) {
        camera->targetTexture = nullptr;
        GL::DestroyCamera(camera);
    }
}

void Offscreen::OnDestroy() {
    camera_ = nullptr;  // its camera is going (also at the engine's end): it is not ours to use
    ReleaseResources();
}

// Can be repeated: the hook, image and graphics are tested and then reset. The hook goes first so
// that no layout call arrives while the rest is taken down.
void Offscreen::ReleaseResources() {
    if (layoutHook_ != 0) {
        GL::RemoveLayoutHook(layoutHook_);
        layoutHook_ = 0;
    }
    Image::ReleaseTouchTasks(takenTouches_);
    if (image_) image_->Dispose();
    image_.reset();
    if (graDynamics_) graDynamics_->Dispose(false);
    graDynamics_.reset();
    if (graStatics_) graStatics_->Dispose(false);
    graStatics_.reset();
    ++staticsPaints_;
    // These pointers lead into the graphics just released, and the material count is zeroed below
    // for the same reason: no list may lead to objects that have gone.
    std::fill(renderMesh_.begin(), renderMesh_.end(), nullptr);
    stillPixels_ = StillLayerCache();
    lastRenderMaterialCount_ = 0;
    // Dropping the callbacks also frees whatever they captured, even while someone still holds the
    // layer.
    DynamicRender = nullptr;
    StaticRedner = nullptr;
    isEmpty_ = true;
}

}  // namespace tfw::graphics
