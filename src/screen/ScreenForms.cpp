#include "screen/ScreenForms.h"

#include <exception>
#include <memory>

#include "core/Log.h"
#include "resources/ResourceManager.h"
#include "screen/BootForm.h"
#include "screen/GameForm.h"
#include "screen/GameFormSaveWriter.h"
#include "screen/GamePad.h"
#include "screen/GameView.h"
#include "screen/HttpForm.h"
#include "screen/MainWiring.h"
#include "screen/ScreenGraphics.h"
#include "screen/ScreenPainters.h"
#include "screen/SurfaceManager.h"
#include "screen/TitleForm.h"
#include "screen/TouchEffect.h"
#include "shell/AppData.h"
#include "shell/CloudSaveBook.h"
#include "shell/ShellHooks.h"
#include "windows/SubForm.h"

namespace game {

namespace {

void MakeForms(AppData& app) {
    SurfaceManager::Setup();
    app.frmBoot_ = std::make_shared<BootForm>();
    app.frmTitle_ = std::make_shared<TitleForm>();
    auto game = std::make_shared<GameForm>();
    // The clock's month-end autosave writes through the game save (the clock rewinds itself),
    // and then goes to the cloud saves when the player is on the game server.
    static struct : GameSaveWriter {
        void SaveGame(bool autosave) override {
            AppData::GetInstance()->SaveGame(autosave);
            if (!autosave) return;
            try {
                UploadMonthEndSave();
            } catch (...) {
                // The cloud copy is extra: the month end goes on without it.
                tfw::Log::Info(std::current_exception());
            }
        }
    } saveWriter;
    game->SetSaveWriter(&saveWriter);
    app.frmGame_ = std::move(game);
    SubForm::Register();
}

void GameReplaced(AppData& app, bool loaded) {
    if (auto* screen = dynamic_cast<GameForm*>(app.frmGame_.get())) screen->OnGameReplaced(loaded);
}

void ReleasePacks(AppData& app) {
    if (!app.frmTitle_ || !app.frmTitle_->resTitle_) return;
    app.frmTitle_->resTitle_->Dispose();
    app.frmTitle_->resTitle_.reset();
}

// The painters the forms share with the game screen, over the packs loaded now (a boot replaces
// them, so they are taken afresh at each use).
ScreenPainters& FramePainters() {
    AppData* ad = AppData::GetInstance();
    if (!ad->painters_) ad->painters_ = std::make_shared<ScreenPainters>();
    ScreenPainters& p = *ad->painters_;
    p.packs_.com = ad->resCom_.get();
    p.packs_.effect = ad->resEffect_.get();
    return p;
}

void RegisterFormServices() {
    ShellHooks::ViewSurface = []() -> tfw::surface::SurfaceBase* { return GameView::Existing(); };
    ShellHooks::PadSurface = []() -> tfw::surface::SurfaceBase* { return GamePad::Existing(); };
    ShellHooks::RemoveViewEffects = [] {
        if (GameView* view = GameView::Existing()) TouchEffectManager::GetInstance()->RemoveSurface(view);
    };
    ShellHooks::DrawWindow = [](tfw::ui::Graphics& g, int32_t w, int32_t h, int32_t top, const tfw::String& title,
                                int32_t yOffset) {
        GraphicsScreen screen(g);
        FramePainters().windows_.DrawWindow(screen, w, h, top, title, yOffset);
    };
    ShellHooks::DrawBox = [](tfw::ui::Graphics& g, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t style) {
        GraphicsScreen screen(g);
        FramePainters().windows_.DrawBox(screen, x1, y1, x2, y2, style);
    };
}

}  // namespace

void RegisterScreenForms() {
    ShellHooks::MakeForms = MakeForms;
    ShellHooks::FirstForm = [](AppData& app) -> std::shared_ptr<tfw::FormBase> { return app.frmBoot_; };
    ShellHooks::GameReplaced = GameReplaced;
    ShellHooks::Wire = [](AppData& app) { MainWiring::Install(app); };
    ShellHooks::Unwire = [] { MainWiring::Remove(); };
    ShellHooks::StopLoader = [](AppData& app) {
        if (app.frmBoot_) app.frmBoot_->StopLoader();
        HttpForm::StopAll();
    };
    ShellHooks::ReleasePacks = ReleasePacks;
    RegisterFormServices();
}

}  // namespace game
