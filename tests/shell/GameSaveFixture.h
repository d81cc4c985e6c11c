#pragma once
// A booted game on the built content pack (the headless game of tests/support, run to the title)
// with a live world for the game save: the tables of AppData, a store, people, machines, a map
// built by the new game and a camera, wired the way the game screen wires them. `Passes(n)` runs
// store passes to reach a mid-game state.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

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
#include "support/HeadlessGame.h"
#include "world/Camera.h"
#include "world/Map.h"
#include "world/MapBuilder.h"
#include "world/MapTablesFromGameData.h"

namespace shelltest {

using GameSaveTestWorld = game::AppDataSaveWorld;

class GameSaveFixture : public gametest::HeadlessGameFixture {
protected:
    void SetUp() override {
        gametest::HeadlessGameFixture::SetUp();
        StartEngine(280, false);
        app = game::AppData::GetInstance();
        ASSERT_TRUE(RunUntil([&] { return app->IsTopForm(app->frmTitle_.get()); }))
            << "the boot did not reach the title";
        savedRandom = game::GameUtil::GetRandom();
        game::GameUtil::SetSeed(7);
        game::WireSaveWorld(world, *app, &savedLinks, &savedMachineWorld);
    }
    void TearDown() override {
        game::UnwireSaveWorld(world, savedLinks, savedMachineWorld);
        game::GameUtil::GetRandom() = savedRandom;
        gametest::HeadlessGameFixture::TearDown();
    }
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
    tfw::JRandom savedRandom;
    game::StoreLinks* savedLinks = nullptr;
    game::GameMachineWorld* savedMachineWorld = nullptr;
};

}  // namespace shelltest
