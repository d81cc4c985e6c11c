#pragma once
// Cameras: orthographic, looking along +z at the x-y plane with y up. The main camera renders
// the screen; other cameras (CameraSystem.h) render into their target texture once a frame, in
// ascending depth, and then call their components' post-render step.

#include <cstdint>
#include <memory>
#include <vector>

#include "host/Color.h"

namespace host {

class RenderTexture;
struct Camera;

/// What a camera clears before it renders: colour and depth (and stencil), depth only, nothing.
enum class CameraClearFlags { SolidColor, Depth, Nothing };

/// A script component on a camera's object.
class CameraComponent {
public:
    virtual ~CameraComponent() = default;
    /// Right after the camera has rendered, with its target still current.
    virtual void OnPostRender(Camera& /*camera*/) {}
    /// When the camera's object is destroyed.
    virtual void OnDestroy() {}
};

struct Camera {
    float orthographicSize = 5;  // half the view height, in world units
    float x = 0, y = 0, z = -10;
    /// Place in the render order: lower renders first.
    float depth = -1;
    float nearClip = 0.3f, farClip = 1000;
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    ColorF backgroundColor{0, 0, 0, 0};
    /// Rendered into when set (not owned); the screen otherwise.
    RenderTexture* targetTexture = nullptr;
    bool enabled = true;
    std::vector<std::shared_ptr<CameraComponent>> components;
};

}  // namespace host
