#pragma once
// What the drawing engine asks of the application frame, which comes later in the build order
// and registers its answers at start-up. Unset hooks answer as an application without forms.

#include <functional>

namespace tfw {
class ResourceManager;
}  // namespace tfw

namespace tfw::surface {
class SurfaceBase;
class TouchComponent;
}  // namespace tfw::surface

namespace tfw::graphics {

struct DrawHooks {
    /// True while the running application's top form counts as a main window: only then do the
    /// mesh managers count a builder's empty frames. Unset: false.
    static inline std::function<bool()> IsMainWindowOnTop;
    /// True while the form manager changes forms: offscreen layers skip their render step.
    /// Unset: false.
    static inline std::function<bool()> IsFormChanging;
    /// True while the application's own drawing pass runs. Unset: false (an offscreen render
    /// step counts as well, whatever the hook says).
    static inline std::function<bool()> IsApplicationRendering;
    /// The running application's framework pack (its balloon pieces, ...); unset or null: none.
    static inline std::function<ResourceManager*()> FrameworkResources;

    /// Touch areas queued on an image (the touch classes register these). ReleaseTouchTask: the
    /// task lets go of the component (its hold count and its option's drop by one).
    /// ReplayTouchTask: the image was drawn with its source point (sx, sy) at (dx, dy); registers
    /// on the surface a copy of the component moved with it, unless one with its key is there.
    /// Unset: nothing happens.
    static inline std::function<void(surface::TouchComponent& component)> ReleaseTouchTask;
    static inline std::function<void(surface::SurfaceBase& surface, const surface::TouchComponent& component,
                                     float dx, float dy, float sx, float sy)>
        ReplayTouchTask;

    static bool MainWindowOnTop() { return IsMainWindowOnTop && IsMainWindowOnTop(); }
    static bool FormChanging() { return IsFormChanging && IsFormChanging(); }
    static bool ApplicationRendering() { return IsApplicationRendering && IsApplicationRendering(); }
};

}  // namespace tfw::graphics
