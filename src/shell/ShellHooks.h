#pragma once
// What the shell asks of the forms above it, which come later in the build order and register
// their answers at start-up (RegisterScreenForms, screen/ScreenForms.h). Unset hooks answer as a
// game without forms: the global state then has no boot, title or game screen, and nothing is
// told of a replaced game (the store's simulation runs so).

#include <cstdint>
#include <functional>
#include <memory>

#include "core/String.h"

namespace tfw {
class FormBase;
namespace surface {
class SurfaceBase;
}
namespace ui {
class Graphics;
}
}  // namespace tfw

namespace game {

class AppData;

struct ShellHooks {
    /// The global state's set-up makes its forms: the surfaces, the boot, title and game screens
    /// (`frmBoot_`, `frmTitle_`, `frmGame_`) and the windows they open.
    static inline std::function<void(AppData& app)> MakeForms;
    /// The form the run starts with (the boot form); unset or null, none is shown.
    static inline std::function<std::shared_ptr<tfw::FormBase>(AppData& app)> FirstForm;
    /// The running game was replaced by a load (true) or a new game (false): the game screen
    /// drops what it held of the old one and sets up the new one's build areas.
    static inline std::function<void(AppData& app, bool loaded)> GameReplaced;
    /// The creation hook wires the running game's features to the forms (the rows' and the
    /// scripts' worlds, the scripts' windows, the game screen's services) until `Unwire`.
    static inline std::function<void(AppData& app)> Wire;
    static inline std::function<void()> Unwire;
    /// The program ends: the boot form's loader and the transmission screens' workers stop if
    /// they still run, and the forms let go of their packs (the title's) while the engine still
    /// exists.
    static inline std::function<void(AppData& app)> StopLoader;
    static inline std::function<void(AppData& app)> ReleasePacks;

    /// What every game form binds and draws through (MyFormBase): the game view and the on-screen
    /// pad (null before the surfaces exist), the removal of the touch effects running on the game
    /// view, and the window painter's frame (`AppData::DrawWindow`) and framed box
    /// (`AppData::DrawBox`). Unset, a form binds no surfaces and draws no frame.
    static inline std::function<tfw::surface::SurfaceBase*()> ViewSurface;
    static inline std::function<tfw::surface::SurfaceBase*()> PadSurface;
    static inline std::function<void()> RemoveViewEffects;
    static inline std::function<void(tfw::ui::Graphics& g, int32_t width, int32_t height, int32_t top,
                                     const tfw::String& title, int32_t yOffset)>
        DrawWindow;
    static inline std::function<void(tfw::ui::Graphics& g, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                     int32_t style)>
        DrawBox;
};

}  // namespace game
