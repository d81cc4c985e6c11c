#pragma once
// A booted game on the built content pack with a live world for the game save: the tables of
// AppData, a store, people, machines, a map built by the new game and a camera, wired the way
// the game screen wires them. `Passes(n)` runs store passes to reach a mid-game state.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "ShellFixture.h"
#include "core/RecordStore.h"
#include "gamedata/GameData.h"
#include "gamedata/GameTables.h"
#include "gamedata/GameUtil.h"
#include "gamedata/ItemData.h"
#include "gamedata/StoreLinks.h"
#include "host/Engine.h"
#include "host/HostLog.h"
#include "resources/SoundPlayer.h"
#include "screen/BootForm.h"
#include "screen/TitleForm.h"
#include "services/DisplayMetrics.h"
#include "services/TovraPlugin.h"
#include "shell/AppData.h"
#include "shell/AppDataSave.h"
#include "shell/AppDataSaveHarness.h"
#include "shell/FormManager.h"
#include "shell/Main.h"
#include "store/GameMachine.h"
#include "store/GameMachineWorld.h"
#include "store/HumanArrivals.h"
#include "store/HumanWorld.h"
#include "store/UserData.h"
#include "world/Camera.h"
#include "world/Map.h"
#include "world/MapBuilder.h"
#include "world/MapTablesFromGameData.h"

namespace shelltest {

using GameSaveTestWorld = game::AppDataSaveWorld;

class GameSaveFixture : public ShellFixture {
protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        ShellFixture::SetUp();
        fs::copy(fs::path(ARCADE_BINARY_DIR) / "apps" / "arcade" / "assets", root_ / "assets", fs::copy_options::recursive);
        host::SetLogSink([](std::string_view) {});
        host::EngineSettings s;
        s.width = 240;
        s.height = 280;
        s.dataRoot = root_ / "engine";
        engine = std::make_unique<host::Engine>(std::move(s));
        main = std::make_unique<game::Main>();
        engine->Attach(*main);
        app = game::AppData::GetInstance();
        for (int i = 0; i < 3000 && !app->IsTopForm(app->frmTitle_.get()); ++i)
            ASSERT_TRUE(engine->RunFrame());
        ASSERT_TRUE(app->IsTopForm(app->frmTitle_.get())) << "the boot did not reach the title";
        savedRandom = game::GameUtil::GetRandom();
        game::GameUtil::SetSeed(7);
        game::WireSaveWorld(world, *app, &savedLinks, &savedMachineWorld);
    }
    void TearDown() override {
        game::UnwireSaveWorld(world, savedLinks, savedMachineWorld);
        game::GameUtil::GetRandom() = savedRandom;
        if (engine) engine->Shutdown();
        engine.reset();
        main.reset();
        tfw::SoundPlayer::Reset();
        host::SetLogSink(nullptr);
        tfw::TovraPlugin::ResetForTest();
        tfw::DisplayMetrics::Reset();
        game::UserData::DestroyInstance();
        ShellFixture::TearDown();
    }
    /// Store passes with the clock's time of the week moving on.
    void Passes(int n) { game::RunStorePasses(n); }
    std::optional<tfw::ByteArray> Record(int32_t record) const {
        const tfw::ByteArray b = tfw::RecordStore::OpenRecordStore(game::AppData::RS_SYSTEM).ReadRecord(record);
        if (b.IsNull() || b.Length() == 0) return std::nullopt;
        return b;
    }
    /// The running game's image bytes as the next save would write them (in memory only).
    tfw::ByteArray Image() const {
        tfw::Property image(*app->save_);
        int32_t line = 0;
        game::GameSaveBlocks::Write(image, line);
        return image.ToByteArray();
    }

    game::AppData* app = nullptr;
    GameSaveTestWorld world;
    std::unique_ptr<game::Main> main;
    std::unique_ptr<host::Engine> engine;
    tfw::JRandom savedRandom;
    game::StoreLinks* savedLinks = nullptr;
    game::GameMachineWorld* savedMachineWorld = nullptr;
};

}  // namespace shelltest
