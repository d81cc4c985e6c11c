// Draws one game form's screen in its engine's repaint pass, for programs that run the game screen
// without the form stack (benchmarks, tests of the drawing).
#pragma once

#include <exception>

#include "draw/Graphics.h"
#include "host/ApplicationComponent.h"
#include "host/Engine.h"
#include "screen/GameForm.h"
#include "screen/ScreenGraphics.h"

namespace game {

class GameScreenComponent : public host::ApplicationComponent {
public:
    explicit GameScreenComponent(GameForm& form) : form_(form) {}

    void OnGUI() override {
        if (AttachedEngine()->CurrentGuiEvent()->type != host::GuiEventType::Repaint) return;
        tfw::ui::Graphics::InitGUIGroup();
        try {
            g_.ResetRender();
            GraphicsScreen screen(g_);
            form_.DrawScreen(screen);
        } catch (...) {
            // Kept, not thrown through the engine's frame: the GUI group must close.
            if (!failure_) failure_ = std::current_exception();
        }
        tfw::ui::Graphics::EndGUIGroup();
    }

    /// Throws the first failure of a drawn frame, if any.
    void RethrowFailure() const {
        if (failure_) std::rethrow_exception(failure_);
    }

private:
    GameForm& form_;
    tfw::ui::Graphics g_;
    std::exception_ptr failure_;
};

}  // namespace game
