#pragma once
// The engine's cameras besides the main one, and the per-frame hooks of the layers they carry.
//
// Each frame, in the engine's render stage (after the GUI event passes, before the final layout
// and repaint): the layout hooks in the order added, then every enabled camera in ascending
// depth (equal depths in creation order). Rendering a camera: its target becomes the target of
// immediate drawing, with the camera's projection; the clear; each component's post-render
// step; then the previous target and matrices come back.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "host/Camera.h"
#include "host/Matrix4.h"

namespace host {

class Engine;

class CameraSystem {
public:
    /// Where the cameras render among the engine's render stages.
    static constexpr int32_t kStageOrder = 0;

    explicit CameraSystem(Engine& engine);
    ~CameraSystem();
    CameraSystem(const CameraSystem&) = delete;
    CameraSystem& operator=(const CameraSystem&) = delete;

    /// A new camera, a copy of `prototype`, owned by the system.
    Camera* Create(const Camera& prototype);
    /// Destroys a camera of this system (others are ignored): it renders no more; its components'
    /// destroy step runs and it is freed now, or once the render in progress has ended.
    void Destroy(Camera* camera);
    /// Destroys every camera as Destroy does (the engine's end: their components let go of them
    /// while the engine still exists).
    void DestroyAll();
    bool Contains(const Camera* camera) const;
    /// Cameras alive (not yet destroyed).
    size_t Count() const;

    /// Renders the camera now, whether enabled or not.
    void Render(Camera& camera);
    /// The camera's projection and view for a target of that size.
    static Matrix4 Projection(const Camera& camera, int32_t width, int32_t height);
    static Matrix4 View(const Camera& camera);

    int32_t AddLayoutHook(std::function<void()> hook);
    void RemoveLayoutHook(int32_t id);

    /// The frame's stage: layouts, then cameras.
    void RunFrame();

private:
    struct Entry {
        std::unique_ptr<Camera> camera;
        bool destroyed = false;
    };
    void FlushDestroyed();

    Engine& engine_;
    int32_t stageId_ = 0;
    std::vector<Entry> cameras_;
    std::vector<std::pair<int32_t, std::function<void()>>> layoutHooks_;
    int32_t nextHookId_ = 1;
    int32_t rendering_ = 0;
    bool pending_ = false;
};

}  // namespace host
