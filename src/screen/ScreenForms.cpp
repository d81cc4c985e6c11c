#include "screen/ScreenForms.h"

#include <memory>

#include "resources/ResourceManager.h"
#include "screen/BootForm.h"
#include "screen/GameForm.h"
#include "screen/GameFormSaveWriter.h"
#include "screen/MainWiring.h"
#include "screen/SurfaceManager.h"
#include "screen/TitleForm.h"
#include "shell/AppData.h"
#include "shell/ShellHooks.h"
#include "windows/SubForm.h"

namespace game {

namespace {

void MakeForms(AppData& app) {
    SurfaceManager::Setup();
    app.frmBoot_ = std::make_shared<BootForm>();
    app.frmTitle_ = std::make_shared<TitleForm>();
    auto game = std::make_shared<GameForm>();
    // The clock's month-end autosave writes through the game save (the clock rewinds itself).
    static struct : GameSaveWriter {
        void SaveGame(bool autosave) override { AppData::GetInstance()->SaveGame(autosave); }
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

}  // namespace

void RegisterScreenForms() {
    ShellHooks::MakeForms = MakeForms;
    ShellHooks::FirstForm = [](AppData& app) -> std::shared_ptr<tfw::FormBase> { return app.frmBoot_; };
    ShellHooks::GameReplaced = GameReplaced;
    ShellHooks::Wire = [](AppData& app) { MainWiring::Install(app); };
    ShellHooks::Unwire = [] { MainWiring::Remove(); };
    ShellHooks::StopLoader = [](AppData& app) {
        if (app.frmBoot_) app.frmBoot_->StopLoader();
    };
    ShellHooks::ReleasePacks = ReleasePacks;
}

}  // namespace game
