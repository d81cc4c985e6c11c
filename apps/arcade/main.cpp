// The game executable. Until the game's application object lands it shows a placeholder:
// a background and a square that moves with the frame count.
#include "host/Engine.h"
#include "host/HostMain.h"

namespace {

class PlaceholderApp final : public host::ApplicationComponent {
  public:
    void OnGUI() override {
        host::Engine& engine = *AttachedEngine();
        const host::GuiEvent* event = engine.CurrentGuiEvent();
        if (!event || event->type != host::GuiEventType::Repaint) return;
        host::RenderTarget& screen = engine.Framebuffer();
        screen.Clear({24, 32, 56, 255});
        int32_t side = screen.Width() / 6;
        auto travel = static_cast<int32_t>(engine.FrameCount() % (screen.Width() - side));
        screen.FillRect({travel, (screen.Height() - side) / 2, side, side}, {240, 176, 48, 255});
    }
};

}  // namespace

int main(int argc, char** argv) {
    PlaceholderApp app;
    return host::RunHostMain(argc, argv, app);
}
