/*
 * Renders the cameras once a frame, as a render stage of the engine. RunFrame calls the layout
 * hooks, then passes the enabled cameras in depth order to Render, which sets the target and
 * matrices, clears, and runs the components' post-render steps. Those steps may create, disable or
 * destroy cameras, so Destroy only marks an entry while a render is under way, and the outermost
 * Render removes it through FlushDestroyed at its end.
 */
#include "host/CameraSystem.h"

#include <algorithm>

#include "host/Engine.h"
#include "host/Texture.h"

namespace host {

CameraSystem::CameraSystem(Engine& engine) : engine_(engine) {
    stageId_ = engine_.AddRenderStage(kStageOrder, [this] { RunFrame(); });
}

// Cameras go with the engine without their destroy steps: nothing of the engine is left for
// the components to call.
CameraSystem::~CameraSystem() = default;

Camera* CameraSystem::Create(const Camera& prototype) {
    // The camera sits on the heap, so its pointer stays valid when the vector grows. The copy
    // shares the prototype's components.
    cameras_.push_back(Entry{std::make_unique<Camera>(prototype), false});
    return cameras_.back().camera.get();
}

bool CameraSystem::Contains(const Camera* camera) const {
    return std::any_of(cameras_.begin(), cameras_.end(),
                       [&](const Entry& e) { return !e.destroyed && e.camera.get() == camera; });
}

size_t CameraSystem::Count() const {
    return static_cast<size_t>(
        std::count_if(cameras_.begin(), cameras_.end(), [](const Entry& e) { return !e.destroyed; }));
}

void CameraSystem::Destroy(Camera* camera) {
    auto found = std::find_if(cameras_.begin(), cameras_.end(),
                              [&](const Entry& e) { return !e.destroyed && e.camera.get() == camera; });
    if (found == cameras_.end()) return;
    found->destroyed = true;
    pending_ = true;
    if (rendering_ == 0) FlushDestroyed();
}

void CameraSystem::DestroyAll() {
    for (Entry& e : cameras_) {
        if (!e.destroyed) {
            e.destroyed = true;
            pending_ = true;
        }
    }
    if (rendering_ == 0) FlushDestroyed();
}

void CameraSystem::FlushDestroyed() {
    while (pending_) {
        // Cleared before the sweep, so that a Destroy made from OnDestroy is not lost. With no
        // render under way that call runs a nested flush at once, which works because the outer
        // pass by then walks only its own list.
        pending_ = false;
        // Taken out first: a destroy step may create or destroy cameras.
        std::vector<std::unique_ptr<Camera>> dead;
        for (auto it = cameras_.begin(); it != cameras_.end();) {
            if (it->destroyed) {
                dead.push_back(std::move(it->camera));
                it = cameras_.erase(it);
            } else {
                ++it;
            }
        }
        for (auto& camera : dead) {
            const auto components = camera->components;
            for (const auto& component : components) {
                if (component) component->OnDestroy();
            }
        }
    }
}

// With size 5 at 1920 by 1080 the view spans about -8.89 to 8.89 across and -5 to 5 up. A height
// of 0 gives an aspect of 1 instead of a division by zero.
Matrix4 CameraSystem::Projection(const Camera& camera, int32_t width, int32_t height) {
    const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    const float size = camera.orthographicSize;
    return Matrix4::Ortho(-size * aspect, size * aspect, -size, size, camera.nearClip, camera.farClip);
}

Matrix4 CameraSystem::View(const Camera& camera) {
    // The camera looks along +z; eye space looks along -z.
    return Matrix4::Scale(1, 1, -1) * Matrix4::Translate(-camera.x, -camera.y, -camera.z);
}

void CameraSystem::Render(Camera& camera) {
    ImmediateGL& gl = engine_.GL();
    RenderTarget* previous = gl.Target();
    const RectInt viewport = gl.CurrentViewport();
    RenderTarget* target =
        camera.targetTexture != nullptr ? &camera.targetTexture->Target() : &engine_.Framebuffer();
    gl.SetRenderTarget(target);
    gl.PushMatrix();
    gl.LoadProjectionMatrix(Projection(camera, target->Width(), target->Height()));
    gl.LoadMatrix(View(camera));
    if (camera.clearFlags == CameraClearFlags::SolidColor) {
        gl.Clear(true, true, camera.backgroundColor);
        gl.ClearStencil(0);
    } else if (camera.clearFlags == CameraClearFlags::Depth) {
        gl.Clear(true, false, ColorF{});
    }
    ++rendering_;
    struct Restore {
        CameraSystem& self;
        ImmediateGL& gl;
        RenderTarget* previous;
        RectInt viewport;
        ~Restore() {
            // This also runs when a step throws. The GL state is put back before the flush, so
            // destroy steps see the caller's target. They must not throw here, since a destructor
            // is noexcept.
            --self.rendering_;
            gl.PopMatrix();
            gl.SetRenderTarget(previous);
            gl.Viewport(viewport);
            if (self.rendering_ == 0) self.FlushDestroyed();
        }
    } restore{*this, gl, previous, viewport};
    const auto components = camera.components;  // a step may change the list
    for (const auto& component : components) {
        if (component) component->OnPostRender(camera);
    }
}

int32_t CameraSystem::AddLayoutHook(std::function<void()> hook) {
    const int32_t id = nextHookId_++;
    layoutHooks_.emplace_back(id, std::move(hook));
    return id;
}

void CameraSystem::RemoveLayoutHook(int32_t id) {
    std::erase_if(layoutHooks_, [id](const auto& h) { return h.first == id; });
}

void CameraSystem::RunFrame() {
    // Hooks and cameras present at the start run; what they add waits for the next frame.
    const auto hooks = layoutHooks_;
    for (const auto& hook : hooks) {
        // An earlier hook may have removed this one.
        if (std::any_of(layoutHooks_.begin(), layoutHooks_.end(),
                        [&](const auto& h) { return h.first == hook.first; }))
            hook.second();
    }
    // Collected after the hooks, so a camera that a hook creates or enables still renders in this
    // frame.
    std::vector<Camera*> order;
    for (const Entry& e : cameras_) {
        if (!e.destroyed && e.camera->enabled) order.push_back(e.camera.get());
    }
    // Equal depths keep their creation order: of depths 0, -1 and -1, the second camera renders
    // first, then the third, then the first.
    std::stable_sort(order.begin(), order.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    for (Camera* camera : order) {
        // An earlier camera's steps may have destroyed or disabled this one. Contains comes first
        // because the pointer may no longer be valid to read.
        if (Contains(camera) && camera->enabled) Render(*camera);
    }
}

}  // namespace host
