/*
 * Builds the game's concrete worlds, window sink and services, installs them in the class-wide
 * slots and restores the previous ones on destruction; one instance at a time is held.
 */
#include "screen/MainWiring.h"

#include "gamedata/GameDataWorld.h"
#include "screen/AppDataGameServices.h"
#include "screen/GameForm.h"
#include "screen/MatchScreen.h"
#include "screen/ShowScreen.h"
#include "screen/ScriptRowsWorldStore.h"
#include "screen/ScriptWorldGame.h"
#include "shell/AppData.h"
#include "windows/ScriptWindowSink.h"

namespace game {

namespace {

struct Wiring {
    explicit Wiring(AppData& app) : rows(app) {
        rowsBefore = GameDataWorld::Install(&rows);
        worldBefore = ScriptWorld::Install(&world);
        sinkBefore = ScriptWindows::Install(&sink);
        if (auto* screen = dynamic_cast<GameForm*>(app.frmGame_.get())) {
            screen->SetServices(&services);
            this->screen = app.frmGame_;
        }
    }
    // Detaches the form first, because it would otherwise keep a pointer to the services destroyed
    // with this object. The weak pointer covers a form that is already gone, and the comparison
    // leaves services set by someone else alone.
    ~Wiring() {
        if (auto form = screen.lock()) {
            if (auto* s = dynamic_cast<GameForm*>(form.get()); s != nullptr && &s->Services() == &services)
                s->SetServices(nullptr);
        }
        ScriptWindows::Install(sinkBefore);
        ScriptWorld::Install(worldBefore);
        GameDataWorld::Install(rowsBefore);
    }
    Wiring(const Wiring&) = delete;
    Wiring& operator=(const Wiring&) = delete;

    StoreRowsWorld rows;
    GameScriptWorld world;
    ScriptWindowSink sink;
    AppDataGameServices services;
    MatchScreen match;
    ShowScreen show;
    std::weak_ptr<MyFormBase> screen;
    GameDataWorld* rowsBefore = nullptr;
    ScriptWorld* worldBefore = nullptr;
    ScriptWindows* sinkBefore = nullptr;
};

std::unique_ptr<Wiring>& Current() {
    static std::unique_ptr<Wiring> wiring;
    return wiring;
}

}  // namespace

void MainWiring::Install(AppData& app) {
    // The old wiring has to go first: assigning directly would build the new one on top of it, and
    // the old destructor would then overwrite the new installation.
    Current().reset();
    Current() = std::make_unique<Wiring>(app);
}

void MainWiring::Remove() {
    Current().reset();
}

bool MainWiring::Installed() {
    return Current() != nullptr;
}

}  // namespace game
