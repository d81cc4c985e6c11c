/*
 * Sets up and tears down a world in which the store, machines and save can run without a screen.
 * WireSaveWorld connects the parts and hands out the bindings it replaced, which UnwireSaveWorld
 * needs to restore them. The harness adds a temporary data folder, a boot and a new game around
 * that pair, while BindGameWorld uses it for the running game.
 */
#include "shell/AppDataSaveHarness.h"

#include <stdlib.h>

#include <system_error>

#include "core/AssetReader.h"
#include "core/ByteArrayOutputStream.h"
#include "core/Encrypter.h"
#include "core/RecordStore.h"
#include "core/Storage.h"
#include "gamedata/GameUtil.h"
#include "gamedata/StoreLinks.h"
#include "services/Config.h"
#include "shell/BootLoader.h"
#include "shell/MyConfig.h"

namespace game {

void WireSaveWorld(AppDataSaveWorld& world, AppData& app, StoreLinks** savedLinks, GameMachineWorld** savedMachineWorld) {
    UserData* u = UserData::GetInstance();
    u->SetPeople(&world.arrivals);
    u->SetWorld(&world.people);
    // The calendar keeps a reference to `app`, which must outlive the wiring. Before any game
    // exists it answers with year 0, month 3, week 0.
    u->SetCalendar([&app] {
        if (!app.save_) return std::array<int32_t, 3>{0, 3, 0};
        const auto& ints = *app.save_->ints;
        return std::array<int32_t, 3>{ints[AppData::SAVEI_YEAR], ints[AppData::SAVEI_MONTH], ints[AppData::SAVEI_WEEK]};
    });
    *savedLinks = StoreLinks::Bind(u);
    *savedMachineWorld = GameMachineWorld::Bind(&world.machinePeople);
    u->Setting();
    AppData::SetSaveWorld(&world);
}

void UnwireSaveWorld(AppDataSaveWorld& world, StoreLinks* savedLinks, GameMachineWorld* savedMachineWorld) {
    AppData::SetSaveWorld(nullptr);
    if (UserData* u = UserData::GetInstance()) {
        u->SetPeople(nullptr);
        u->SetWorld(nullptr);
        u->SetCalendar(nullptr);
    }
    GameMachine::ClearAll();
    world.people.Clear();
    // The corner areas point into the map's cells, so they are unbound before the map is
    // destroyed.
    SpCornerMap::Unbind();
    world.map_.reset();
    StoreLinks::Bind(savedLinks);
    GameMachineWorld::Bind(savedMachineWorld);
}

void BindGameWorld(AppData& app) {
    // Lives to the end of the program: the store, the machines and the save refer to it.
    static AppDataSaveWorld* world = new AppDataSaveWorld();
    static StoreLinks* savedLinks = nullptr;
    static GameMachineWorld* savedMachineWorld = nullptr;
    // A repeated call unwires first. Otherwise the saved pointers would be overwritten with this
    // world's own bindings and the earlier ones lost.
    if (AppData::SaveWorld() == world)
        UnwireSaveWorld(*world, savedLinks, savedMachineWorld);
    else if (AppData::SaveWorld() != nullptr)
        return;
    WireSaveWorld(*world, app, &savedLinks, &savedMachineWorld);
}

void RunStorePasses(int32_t n) {
    UserData* u = UserData::GetInstance();
    for (int32_t i = 0; i < n; ++i) {
        u->Update();
        // The counter runs from 0 to 1599: a pass that brings it to 1600 sets it back to 0.
        if (++u->monthCnt_ >= 1600) u->monthCnt_ = 0;
    }
}

AppDataSaveHarness::AppDataSaveHarness(const std::string& assets) {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "arcade-save-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw tfw::IOException(tfw::String(u"no temporary folder"));
    root_ = pattern;
    tfw::Config::Create(&MyConfig::Overrides());
    tfw::Storage::SetDataPath(tfw::String((root_ / "data").string().c_str()));
    tfw::AssetReader::SetAssetFolder(assets);
    app = AppData::GetInstance();
    app->StartSystemSave();
    BootLoader().Load(*app);
    // The generator is saved before the fixed seed goes in, so the destructor can put it back. The
    // seed precedes the new game so that its random draws repeat from run to run.
    savedRandom_ = GameUtil::GetRandom();
    GameUtil::SetSeed(7);
    WireSaveWorld(world, *app, &savedLinks_, &savedMachineWorld_);
    app->NewGame(0, tfw::String(u"Harness"));
}

// The world is unwired while the store still exists, and the data folder is deleted last. The
// error code keeps a failed deletion from throwing out of the destructor.
AppDataSaveHarness::~AppDataSaveHarness() {
    UnwireSaveWorld(world, savedLinks_, savedMachineWorld_);
    GameUtil::GetRandom() = savedRandom_;
    UserData::DestroyInstance();
    AppData::ResetForTest();
    tfw::RecordStore::Reset();
    tfw::AssetReader::Reset();
    tfw::Storage::SetDataPath(nullptr);
    tfw::Encrypter::ResetKey();
    tfw::Config::ResetDefaults();
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
}

void AppDataSaveHarness::Passes(int32_t n) { RunStorePasses(n); }

// Writes into a copy with its own step counter, leaving save_ and saveLine_ unchanged. A game must
// be in progress, since save_ is read without a check.
tfw::ByteArray AppDataSaveHarness::Image() const {
    tfw::Property image(*app->save_);
    int32_t line = 0;
    GameSaveBlocks::Write(image, line);
    return image.ToByteArray();
}

}  // namespace game
