#include "shell/ShellSurfaces.h"

#include <memory>

#include "app/Canvas.h"
#include "host/Engine.h"
#include "shell/FormManager.h"

namespace game {

namespace {

class ShellView : public tfw::surface::SurfaceBase {
public:
    void Draw(tfw::ui::Graphics* g) override { FormManager::GetInstance()->Draw(g); }
    bool IsGameSurface() const override { return true; }
    void RotateClear() override {}
    void OnTouchEvent(tfw::surface::TouchEvent* /*e*/) override {}
};

struct Surfaces {
    ShellSurfaces manager;
    ShellView view;
};

std::unique_ptr<Surfaces>& Instance() {
    static std::unique_ptr<Surfaces> surfaces;
    return surfaces;
}

}  // namespace

void ShellSurfaces::Setup() {
    if (!Instance()) {
        Instance() = std::make_unique<Surfaces>();
        Instance()->manager.AddSurface(&Instance()->view);
    }
    tfw::Canvas::GetInstance()->SetSurfaceManager(&Instance()->manager);
}

void ShellSurfaces::Teardown() {
    if (!Instance()) return;
    if (tfw::Canvas* canvas = tfw::Canvas::GetInstance(false)) {
        if (canvas->GetSurfaceManager() == &Instance()->manager) canvas->SetSurfaceManager(nullptr);
    }
    Instance().reset();
}

void ShellSurfaces::AdjustSurfaceLayout() {
    host::Engine* engine = host::Engine::Current();
    for (tfw::surface::SurfaceBase* s : GetSurfaceList())
        s->SetSize(engine ? engine->ScreenWidth() : 240, engine ? engine->ScreenHeight() : 280);
}

}  // namespace game
