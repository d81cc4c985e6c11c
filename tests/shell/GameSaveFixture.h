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
#include "gamedata/ItemData.h"
#include "gamedata/StoreLinks.h"
#include "host/Engine.h"
#include "host/HostLog.h"
#include "resources/SoundPlayer.h"
#include "services/DisplayMetrics.h"
#include "services/TovraPlugin.h"
#include "shell/AppData.h"
#include "shell/AppDataSave.h"
#include "shell/BootForm.h"
#include "shell/FormManager.h"
#include "shell/Main.h"
#include "shell/TitleForm.h"
#include "store/GameMachine.h"
#include "store/GameMachineWorld.h"
#include "store/UserData.h"
#include "world/Camera.h"
#include "world/GameUtil.h"
#include "world/HumanArrivals.h"
#include "world/HumanWorld.h"
#include "world/Map.h"
#include "world/MapBuilder.h"
#include "world/MapTablesFromGameData.h"

namespace shelltest {

/// The live world of the save tests.
class GameSaveTestWorld : public game::GameSaveWorld, public game::GameMachineWorld, public game::MapBuilder {
public:
    game::Map* CurrentMap() override { return map_.get(); }
    std::unique_ptr<game::Map> SwapMap(std::unique_ptr<game::Map> map) override {
        std::swap(map, map_);
        people.SetMap(map_.get());
        return map;
    }
    game::MapEnv Env() override {
        tables = game::MapTablesFromGameData(*game::GameTables::Current().mapchipData_, *game::GameTables::Current().baseGameData_);
        return game::MapEnv{&tables, &game::UserData::GetInstance()->autoDoorList_, nullptr};
    }
    game::MapBuilder& Builder() override { return *this; }
    game::HumanWorld& People() override { return people; }
    game::Camera& GetCamera() override { return game::Camera::GetInstance(); }
    void MachinesReplaced() override {
        machines = game::GameMachine::MapMachines();
        people.SetMachines(&machines);
        people.SetMachineSteps(&machineSteps);
    }
    void GameReplaced(bool loaded) override { replaced.push_back(loaded); }

    // GameMachineWorld
    int32_t SaveMonth() const override {
        const auto* app = game::AppData::Peek();
        return app != nullptr && app->save_ ? (*app->save_->ints)[game::AppData::SAVEI_MONTH] : 0;
    }
    void AddMoney(int32_t amount, int32_t recordId) override { game::UserData::GetInstance()->AddGameMoney(amount, recordId); }
    game::Map* GetMap() override { return building_ != nullptr ? building_ : map_.get(); }
    std::optional<PrizeItem> ItemAt(int32_t id) const override {
        game::RowList<game::ItemData>* rows = game::GameTables::Current().itemData_;
        if (rows == nullptr || id < 0 || static_cast<size_t>(id) >= rows->size() || !(*rows)[static_cast<size_t>(id)])
            return std::nullopt;
        const game::ItemData& item = *(*rows)[static_cast<size_t>(id)];
        PrizeItem p;
        p.id = item.id_;
        p.ufoParam = item.ufoParam_;
        p.getKind = item.ufoItemGetParam_.size() > 0 ? item.ufoItemGetParam_[0] : -1;
        p.getAmount = item.ufoItemGetParam_.size() > 1 ? item.ufoItemGetParam_[1] : 0;
        p.haveNum = item.haveNum_;
        p.isAutoStock = item.isAutoStock_;
        p.lackPrize = item.IsLackPrize();
        return p;
    }

    // MapBuilder
    void ClearMachines() override { game::GameMachine::ClearAll(); }
    void BuildRoad(game::Map& map, int32_t x, int32_t y, const game::MapFacilityRow& road) override {
        if (game::Mapchip* c = map.GetMapchip(x, y)) c->BuildRoad(road);
    }
    void BuildMachine(game::Map& map, int32_t x, int32_t y, const game::MapFacilityRow& kind, int32_t facing) override {
        if (failBuild) throw tfw::FormatException(tfw::String(u"test: the map cannot be built"));
        game::GameData* title = game::GameData::GetPlainGameData(kind.id_);
        if (title == nullptr) title = &game::GameData::CreatePlainGameData(kind.id_);
        building_ = &map;
        try {
            game::GameMachine::Build(*title, {x, y}, facing, 0);
        } catch (...) {
            building_ = nullptr;
            throw;
        }
        building_ = nullptr;
    }

    game::MapTables tables;
    std::unique_ptr<game::Map> map_;
    game::HumanWorld people;
    game::HumanArrivals arrivals{people};
    game::GameMachineStoreWorld machineSteps;
    std::vector<game::MapMachine*> machines;
    std::vector<bool> replaced;
    /// The build pass refuses every machine (a map that cannot be built).
    bool failBuild = false;

private:
    game::Map* building_ = nullptr;
};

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
        game::UserData* u = game::UserData::GetInstance();
        u->SetPeople(&world.arrivals);
        u->SetWorld(&world.people);
        u->SetCalendar([this] {
            const auto& ints = *app->save_->ints;
            return std::array<int32_t, 3>{ints[game::AppData::SAVEI_YEAR], ints[game::AppData::SAVEI_MONTH],
                                          ints[game::AppData::SAVEI_WEEK]};
        });
        savedLinks = game::StoreLinks::Bind(u);
        savedMachineWorld = game::GameMachineWorld::Bind(&world);
        u->Setting();
        game::AppData::SetSaveWorld(&world);
    }
    void TearDown() override {
        game::AppData::SetSaveWorld(nullptr);
        if (game::UserData* u = game::UserData::GetInstance()) {
            u->SetPeople(nullptr);
            u->SetWorld(nullptr);
            u->SetCalendar(nullptr);
        }
        game::GameMachine::ClearAll();
        world.people.Clear();
        world.map_.reset();
        game::StoreLinks::Bind(savedLinks);
        game::GameMachineWorld::Bind(savedMachineWorld);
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
    void Passes(int n) {
        game::UserData* u = game::UserData::GetInstance();
        for (int i = 0; i < n; ++i) {
            u->weekTime_ = u->monthCnt_ % 400 * game::AppData::FRAME_TIME1;
            u->Update();
            ++u->monthCnt_;
            if (u->monthCnt_ >= 1600) u->monthCnt_ = 0;
        }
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
    std::unique_ptr<game::Main> main;
    std::unique_ptr<host::Engine> engine;
    tfw::JRandom savedRandom;
    game::StoreLinks* savedLinks = nullptr;
    game::GameMachineWorld* savedMachineWorld = nullptr;
};

}  // namespace shelltest
