#pragma once
// A drawing layer that renders into an image of its own through its own camera.
//
// Stand-in: only what Graphics calls. No layer renders yet, so `IsRendering` is false and
// `Flush` has no batches to draw.

#include <cstdint>

namespace host {
struct Camera;
}
namespace tfw {
class Image;
}

namespace tfw::graphics {

class Offscreen {
public:
    Offscreen(Image* image, host::Camera* camera) : image_(image), camera_(camera) {}

    /// True while some layer's camera renders.
    static bool IsRendering() { return false; }
    /// Depth-buffer bits of the layers' render textures (set by the canvas's start-up probe).
    static int32_t GetDepthBits() { return depthBits_; }
    static void SetDepthBits(int32_t bits) { depthBits_ = bits; }
    /// Scale of explicit depths in low-depth managers.
    static inline float lowDepthScaling_ = 1.0f;

    Image* GetImage() const { return image_; }
    host::Camera* GetCamera() const { return camera_; }
    /// Renders the layer's dynamic batch so far.
    void Flush() {}

private:
    static inline int32_t depthBits_ = 0;
    Image* image_;
    host::Camera* camera_;
};

}  // namespace tfw::graphics
