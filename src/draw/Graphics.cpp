// Graphics: construction, the three kinds of instance, mesh managers and the frame (reset,
// batching blocks, flush, clear) and how the clip reaches each back end.
#include "draw/Graphics.h"

#include <cmath>
#include <limits>

#include "core/DisplayMetrics.h"
#include "core/Exception.h"
#include "core/Finally.h"
#include "core/Log.h"
#include "draw/GL.h"
#include "draw/MaterialManager.h"
#include "draw/MeshManager.h"
#include "draw/Offscreen.h"
#include "draw/TextLayout.h"
#include "resources/Image.h"

namespace tfw::ui {

using graphics::MaterialManager;
using graphics::MeshManager;

namespace {

// Runs a step at scope exit: the drawing code undoes its state changes also when a draw throws.

}  // namespace

void Graphics::Construct() {
    // NaN in all four values is the off state of the image clip, the same one ClearImageClip
    // writes; no real coordinate can be mistaken for it.
    const float off = std::numeric_limits<float>::quiet_NaN();
    imageClip_ = {off, off, off, off};
}

// The only constructor that sets isGUI_. The other two leave it false, so their instances never
// draw in the GUI pass and the batching block calls return at once for them.
Graphics::Graphics() : isGUI_(true) {
    Construct();
    meshManList_.push_back(std::make_unique<MeshManager>(this, nullptr, true));
    Init(nullptr, nullptr, nullptr);
}

Graphics::Graphics(Image* image, host::Camera* camera) {
    Construct();
    meshManList_.push_back(std::make_unique<MeshManager>(this, nullptr, true));
    Init(nullptr, image, camera);
}

Graphics::Graphics(graphics::Offscreen* offscreen, bool dynamic) {
    if (offscreen == nullptr) throw ArgumentNullException(String("offscreen"));
    Construct();
    // A static layer instance shares the layer's image and camera but keeps offscreen_ null, so
    // UpdateGLClip records the clip for it without flushing the layer or writing a mask.
    if (dynamic) offscreen_ = offscreen;
    meshManList_.push_back(std::make_unique<MeshManager>(this, offscreen, dynamic));
    Init(nullptr, offscreen->GetImage(), offscreen->GetCamera());
}

Graphics::~Graphics() {
    // A paint left open on this instance is forgotten; the one current before it takes its place.
    Graphics* before = nullptr;
    // Unlinks every paint of this instance and joins the chain around it. With the paints (A,
    // null), (B, A), (C, B), destroying B leaves (A, null), (C, A), so ending C later makes A
    // current and not a dead pointer.
    for (auto it = paints_.begin(); it != paints_.end();) {
        if (it->first == this) {
            if (it->second != this) before = it->second;
            it = paints_.erase(it);
        } else {
            if (it->second == this) it->second = before;
            ++it;
        }
    }
    if (current_ == this) current_ = before;
}

void Graphics::BeginCurrent(Graphics* g) {
    // Both tests are needed: SetCurrent can make g current without an entry in paints_, and then a
    // paint still has to be recorded for EndCurrent to find.
    if (current_ == g && !paints_.empty() && paints_.back().first == g) return;
    paints_.emplace_back(g, current_);
    current_ = g;
}

void Graphics::EndCurrent(Graphics* g) {
    // Searches from the innermost paint outwards, so an instance begun more than once ends its
    // latest paint. Cutting the list at i drops that entry together with the paints nested inside
    // it.
    for (size_t i = paints_.size(); i-- > 0;) {
        if (paints_[i].first != g) continue;
        current_ = paints_[i].second;
        paints_.resize(i);
        return;
    }
    // Never begun through the canvas: it is at least no longer current.
    if (current_ == g) current_ = nullptr;
}

// Binds the target and puts the font, scale, matrix and render mode to their defaults. The size
// comes from the image first, then from the camera passed in, then from the display.
void Graphics::Init(const Object*, Image* image, host::Camera* camera) {
    mateMan_ = &MaterialManager::GetInstance();
    render_ = image;
    camera_ = camera;
    if (image != nullptr) {
        width_ = image->GetWidth();
        height_ = image->GetHeight();
    } else if (camera != nullptr) {
        // The 0.1 is added because the cast truncates: a width reported as 1079.95 becomes 1080
        // and not 1079.
        width_ = static_cast<int32_t>(GL::CameraPixelWidth(*camera) + 0.1f);
        height_ = static_cast<int32_t>(GL::CameraPixelHeight(*camera) + 0.1f);
    } else {
        width_ = DisplayMetrics::WidthPixels();
        height_ = DisplayMetrics::HeightPixels();
    }
    // After the size: a GUI-mode instance keeps the display's size with the main camera.
    if (camera_ == nullptr) camera_ = GL::MainCamera();
    renderRect_ = {0, 0, width_, height_};
    if (!font_) font_ = std::make_unique<Font>();
    font_->Init();
    SetFont(*font_);
    linearFilter_ = true;
    scale_ = 100;
    UpdateWorldMatrix();
    SetRenderMode(OP_REPL, 255, 0);
    localMatrixIndex_ = -1;
}

MeshManager* Graphics::GetMeshManager() const {
    return GetMeshManager(meshId_);
}

MeshManager* Graphics::GetMeshManager(int32_t id) const {
    if (id < 0 || id >= GetMeshManagerCount()) return nullptr;
    return meshManList_[static_cast<size_t>(id)].get();
}

void Graphics::SetCurrentMeshManager(int32_t id) {
    if (id < 0) throw ArgumentOutOfRangeException(String("mesh manager id"));
    meshId_ = id;
    // Growing the list leaves the slots in between null: asking for id 3 with one manager present
    // makes slots 1 and 2 empty. Loops over meshManList_ therefore test each pointer.
    if (static_cast<size_t>(id) >= meshManList_.size()) meshManList_.resize(static_cast<size_t>(id) + 1);
    auto& slot = meshManList_[static_cast<size_t>(id)];
    if (!slot) {
        // Made from manager 0, which Dispose may have emptied: then from this instance's own kind.
        MeshManager* first = meshManList_[0].get();
        slot = first != nullptr ? std::make_unique<MeshManager>(*first)
                                : std::make_unique<MeshManager>(this, nullptr, true);
        // BeginGLRender starts only the managers that exist when the block opens, so one made
        // later has to be started here.
        slot->BeginMesh();
    }
}

void Graphics::Dispose(bool keep) {
    if (keep) return;
    for (auto& manager : meshManList_) {
        if (manager) manager->Clear();
    }
    meshManList_.clear();
    // One null slot stays because SetCurrentMeshManager reads meshManList_[0] without a size
    // check. GetMeshManager(0) answers null until that slot is filled again.
    meshManList_.resize(1);
}

int32_t Graphics::GetDepthBits() const {
    return render_ != nullptr ? graphics::Offscreen::GetDepthBits() : DepthBits;
}

bool Graphics::IsStencil() const {
    return render_ == nullptr || render_->HasStencil();
}

// Asks the target each time instead of using width_, which Init stored, so a clear covers the size
// the target has now. The image wins over the camera, and the camera over the screen.
int32_t Graphics::TargetPixelWidth() const {
    if (render_ != nullptr) return render_->GetWidth();
    if (camera_ != nullptr) return static_cast<int32_t>(GL::CameraPixelWidth(*camera_));
    return GL::ScreenWidth();
}

int32_t Graphics::TargetPixelHeight() const {
    if (render_ != nullptr) return render_->GetHeight();
    if (camera_ != nullptr) return static_cast<int32_t>(GL::CameraPixelHeight(*camera_));
    return GL::ScreenHeight();
}

// Clears the stacks as well as the current values, so a push left without its pop in one paint
// cannot reach the next.
void Graphics::ResetRender() {
    if (!defaultGuiStyle_) defaultGuiStyle_ = std::make_unique<GUIStyle>();
    isGuiGroupRect_ = false;
    // Copies the font fields only; the text colour of the style is set by SetColor further down.
    guiStyle_.font = defaultGuiStyle_->font;
    guiStyle_.fontSize = defaultGuiStyle_->fontSize;
    guiStyle_.fontStyle = defaultGuiStyle_->fontStyle;

    Font::UnlockLocalizeSetting();
    Font::ClearLocalizeSettings();

    renderModeStack_.Clear();
    blendModeStack_.Clear();
    originStack_.Clear();
    fontStack_.Clear();
    clipStack_.Clear();
    clipEnableStack_.Clear();
    renderQueueStack_.Clear();
    imageClipStack_.Clear();
    ClearAutoTextLayout();

    fontScaleOffsetEnable_ = true;
    ClearImageClip();
    MarkRenderCacheEmpty();

    if (IsStencil()) clipEnable_ = true;
    // Forgets which clip the stencil holds, so the next UpdateGLClip does its work even when the
    // edges are the same as before.
    isClipRegionGL = false;

    ClearRenderRect();

    SetRenderMode(OP_REPL, 255, 0);
    flipmode_ = FLIP_NONE;
    SetColor(BLACK);
    // Takes over the render rectangle, so it has to come after ClearRenderRect.
    ClearClip();
    renderQueue_ = 0;

    // Net effect: a GUI-mode instance clips, image and offscreen instances do not.
    if (!isGUI_ || IsStencil()) {
        clipEnable_ = isGUI_;
        isClipRegionGL = false;
    }

    TextLayout::SetPictographVisible(true);

    meshId_ = 0;
    blendModeStack_.Clear();
    SetBlendMode(BLEND_NONE, 0);

    originX_ = 0;
    originY_ = 0;
    font_->Init();
    scale_ = 100;
    setFigureClip_ = false;

    // The index alone closes all local levels; localMatrixStack_ keeps its storage for later
    // pushes.
    localMatrixIndex_ = -1;
    worldMatrix_.Reset();
    localCoordinateMatrix_.Reset();
    localCoordinateCount_ = 0;

    MarkRenderCacheEmpty();
    scale_ = 100;
    UpdateWorldMatrix();
}

// Levels are counted in glRenderCount_. Two nested opens count 1, then 2; the first end goes back
// to 1 and draws nothing, the second finds 1 and renders. What the inner level batched thus stays
// queued until the outer level ends, unless a flush or a forced end comes first.
void Graphics::BeginGLRender(bool clipEnable) {
    if (offscreen_ != nullptr || !isGUI_) return;
    if (glRender_) {
        // The outer level's batch is drawn before the inner level starts.
        FlushGLRender(false);
    } else {
        for (auto& manager : meshManList_) {
            if (manager) manager->BeginMesh();
        }
        glTextList_.Clear();
        glRender_ = true;
    }
    ++glRenderCount_;
    glMatrix_ = Matrix4x4::Identity();
    MarkRenderCacheEmpty();
    PushClipEnable(clipEnable);
}

void Graphics::EndGLRender(bool force) {
    // The same conditions as in BeginGLRender, so a pair of calls on an image or offscreen
    // instance does nothing at either end. After a forced end the outer levels' calls also return
    // here.
    if (offscreen_ != nullptr || !glRender_ || !isGUI_) return;
    PopClipEnable();
    const int32_t before = glRenderCount_;
    --glRenderCount_;
    // Tests the count from before the decrement: 1 means that the outermost level is closing.
    if (before < 2 || force) {
        FlushGLRender(false);
        glRenderCount_ = 0;
        glRender_ = false;
    }
    MarkRenderCacheEmpty();
}

// Draws in a fixed order: all meshes, then the queued texts on top of them, then a depth clear,
// and finally a restart of the managers. With meshOnly the texts stay in glTextList_ for a later
// flush, and each keeps the clip it was queued with.
void Graphics::FlushGLRender(bool meshOnly) {
    if (offscreen_ != nullptr || !glRender_ || !isGUI_) return;
    for (auto& manager : meshManList_) {
        if (!manager) continue;
        manager->EndMesh();
        manager->RenderMesh(glMatrix_);
    }
    if (!meshOnly && glTextList_.Count() > 0) {
        // Each label borrows guiStyle_ and clipRegion_, so both are saved here and put back after
        // the loop; the last UpdateGUIGroup then returns the GUI group to the caller's clip.
        const GUIStyle saved = guiStyle_;
        const graphics::Rectangle savedClip = clipRegion_;
        for (int32_t i = 0; i < glTextList_.Count(); ++i) {
            const GLText& text = glTextList_[i];
            if (text.IsClip) clipRegion_.Set(text.Clip);
            // Opens a new group only when the edges differ from those of the open one, so a run of
            // texts with the same clip shares one group.
            UpdateGUIGroup();
            guiStyle_.font = text.Font;
            guiStyle_.fontStyle = text.Style;
            guiStyle_.fontSize = text.Size;
            guiStyle_.normalTextColor = text.Color;
            GUI::Label(text.Position, text.Text, guiStyle_);
            if (Log::IsLoggingDrawCall) Log::AddLogDrawCall(String("* DrawString"), 1);
        }
        glTextList_.Clear();
        guiStyle_.font = saved.font;
        guiStyle_.fontStyle = saved.fontStyle;
        guiStyle_.fontSize = saved.fontSize;
        guiStyle_.normalTextColor = saved.normalTextColor;
        clipRegion_ = savedClip;
        UpdateGUIGroup();
    }
    // Clears depth but not colour: the picture stays, while the next batch is not tested against
    // the depth of the one just drawn.
    GLClear(true, false, false, -1);
    for (auto& manager : meshManList_) {
        if (manager) manager->BeginMesh();
    }
}

void Graphics::GLClear(bool clearDepth, bool clearColor, bool clearStencil, int32_t colour) {
    graphics::Material* material = mateMan_->GetMaterial(*this, clearDepth, clearColor, clearStencil);
    const auto width = static_cast<float>(TargetPixelWidth());
    const auto height = static_cast<float>(TargetPixelHeight());
    // Since -1 stands for black here, opaque white, which packs to the same value, cannot be
    // requested.
    const Color c = ArgbToColor(colour == -1 ? BLACK : colour);
    // A GUI-mode instance draws one quad over the whole target at once. The pixel matrix is loaded
    // between push and pop, so the caller's matrix is back afterwards.
    if (isGUI_) {
        GL::PushMatrix();
        GL::LoadPixelMatrix();
        GL::Viewport(0, 0, static_cast<int32_t>(width), static_cast<int32_t>(height));
        material->SetPass(0);
        GL::Begin(GL::QUADS);
        GL::Color(c);
        GL::Vertex3(0, height, -100);
        GL::Vertex3(width, height, -100);
        GL::Vertex3(width, 0, -100);
        GL::Vertex3(0, 0, -100);
        GL::End();
        GL::PopMatrix();
        if (Log::IsLoggingDrawCall) Log::AddLogDrawCall(String("* GLClear"), 1);
        return;
    }
    material->SetPass(0);
    if (!clearMeshBuilt_) {
        // Built once, with the size of its first use.
        clearMesh_ = {Vector3{0, 0, 1499901}, Vector3{width, 0, 1499901}, Vector3{width, height, 1499901},
                      Vector3{0, height, 1499901}};
        clearMeshBuilt_ = true;
    }
    // The stored colour changes only on a clear that writes colour; depth and stencil clears reuse
    // the last one, or white before the first.
    if (clearColor && (!clearMeshHasColor_ || !(clearMeshColor_ == c))) {
        clearMeshColor_ = c;
        clearMeshHasColor_ = true;
    }
    // The mesh is drawn at once with the identity matrix: in the target's pixels, at its depth.
    GL::PushMatrix();
    GL::LoadPixelMatrix();
    GL::Begin(GL::TRIANGLES);
    static constexpr int kTriangles[6] = {0, 1, 2, 0, 2, 3};
    for (int index : kTriangles) {
        const Vector3& v = clearMesh_[static_cast<size_t>(index)];
        GL::Color(clearMeshHasColor_ ? clearMeshColor_ : Color::White());
        // Scales the stored depth into the range of the pixel matrix: 1499901 x -99.9 / 1500000 is
        // about -99.89, just short of the -100 used in the GUI branch.
        GL::Vertex3(v.x, v.y, v.z * -99.9f / 1500000.0f);
    }
    GL::End();
    GL::PopMatrix();
    if (Log::IsLoggingDrawCall) Log::AddLogDrawCall(material, 1);
}

void Graphics::UpdateGLClip() {
    // Set while the mask itself is being drawn. Without this test, a clip update asked for by that
    // drawing would start another mask.
    if (setFigureClip_) return;
    if (isClipRegionGL && clipRegionGL_.SameEdges(clipRegion_)) return;
    clipRegionGL_.Set(clipRegion_);
    isClipRegionGL = true;
    if (!clipEnable_) return;  // only recorded
    const graphics::Rectangle& r = clipRegionGL_;
    // Clears depth and stencil, then draws the clip rectangle as a figure. The flag is reset
    // through Finally, so a throwing draw cannot leave clip updates and GUI groups switched off.
    auto writeMask = [&] {
        GLClear(true, false, true, -1);
        setFigureClip_ = true;
        isFigureClipMask_ = false;
        Finally restore{[&] { setFigureClip_ = false; }};
        FillClipRect(static_cast<float>(r.left), static_cast<float>(r.top), static_cast<float>(r.Width()),
                     static_cast<float>(r.Height()));
    };
    if (!IsRenderGUIMode()) {
        if (offscreen_ != nullptr) {
            // The first flush draws what was batched under the old clip before the stencil
            // changes; the second gets the mask itself drawn before anything that relies on it.
            offscreen_->Flush();
            writeMask();
            offscreen_->Flush();
        } else if (glRender_) {
            // Flushes meshes only, because queued texts carry their own clip and still belong on
            // top of everything in the block.
            FlushGLRender(true);
            writeMask();
            FlushGLRender(true);
        }
        return;
    }
    GLClear(true, false, true, -1);
    graphics::Material* material = mateMan_->GetMaterial(*this, nullptr, 1.0f, true, -1, false, false, false);
    material->SetPass(0);
    GL::PushMatrix();
    GL::LoadPixelMatrix();
    GL::Viewport(0, 0, GL::ScreenWidth(), GL::ScreenHeight());
    const auto screen = static_cast<float>(GL::ScreenHeight());
    const auto left = static_cast<float>(r.left);
    const auto width = static_cast<float>(r.Width());
    const auto height = static_cast<float>(r.Height());
    // Turns y over, since the clip counts down from the top and the pixel matrix up from the
    // bottom. On a screen 1080 high, a clip with top 100 and height 200 gets bottom 780 and covers
    // 780 to 980.
    const float bottom = screen - static_cast<float>(r.top) - height;
    GL::Begin(GL::QUADS);
    GL::Color(Color::White());
    GL::Vertex3(left, bottom, 0);
    GL::Vertex3(left, bottom + height, 0);
    GL::Vertex3(left + width, bottom + height, 0);
    GL::Vertex3(left + width, bottom, 0);
    GL::End();
    GL::PopMatrix();
    if (Log::IsLoggingDrawCall) Log::AddLogDrawCall(String("* UpdateGLClip"), 1);
}

// The group flags and rectangle are static, so all instances share one open group. The old one is
// ended first: groups do not nest here, and the new rectangle is given in device pixels.
void Graphics::OpenGUIGroup() {
    if (guiBeginGroup_) {
        // Reset before the call, so an EndGroup that throws is not tried a second time.
        guiBeginGroup_ = false;
        try {
            GUI::EndGroup();
        } catch (...) {
            // The group counts as closed.
        }
    }
    guiGroupRect_.Set(clipRegion_);
    isGuiGroupRect_ = true;
    GUI::BeginGroup(graphics::Rect{
        static_cast<float>(guiGroupRect_.left), static_cast<float>(guiGroupRect_.top),
        static_cast<float>(guiGroupRect_.Width()), static_cast<float>(guiGroupRect_.Height())});
    // Set only once BeginGroup has returned; if it throws, no EndGroup follows for a group that
    // never opened.
    guiBeginGroup_ = true;
}

void Graphics::InitGUIGroup() {
    // Only forgets the group and does not call EndGroup, as a new GUI pass starts with none of
    // this class's groups open.
    guiBeginGroup_ = false;
    isGuiGroupRect_ = false;
}

void Graphics::EndGUIGroup() {
    if (guiBeginGroup_) {
        guiBeginGroup_ = false;
        try {
            GUI::EndGroup();
        } catch (...) {
            // The group counts as closed.
        }
    }
    // Makes the next UpdateGUIGroup open a group even when the clip has the same edges as the one
    // just closed.
    isGuiGroupRect_ = false;
}

// Switches off the current clip only; saved ones stay in imageClipStack_, which ResetRender
// empties separately.
void Graphics::ClearImageClip() {
    const float off = std::numeric_limits<float>::quiet_NaN();
    imageClip_ = {off, off, off, off};
}

}  // namespace tfw::ui
