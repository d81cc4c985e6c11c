#pragma once
// A headless game for the save's tools (fuzzer, benchmarks, tests): the content pack booted
// into AppData without running a screen, a live world bound for the save, a new game and store
// passes. Its users register the screen forms first (RegisterScreenForms): a new game sets up the
// game screen's build areas as the running game does.

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Exception.h"
#include "core/JRandom.h"
#include "gamedata/GameData.h"
#include "gamedata/GameTables.h"
#include "gamedata/GenerationData.h"
#include "gamedata/ItemData.h"
#include "gamedata/SpCornerData.h"
#include "shell/AppData.h"
#include "shell/AppDataSave.h"
#include "shell/ScriptWindows.h"
#include "store/GameMachine.h"
#include "store/GameMachineWorld.h"
#include "store/HumanArrivals.h"
#include "store/HumanGameMachineWorld.h"
#include "store/HumanWorld.h"
#include "store/SpCornerMap.h"
#include "store/UserData.h"
#include "world/Camera.h"
#include "world/Map.h"
#include "world/MapBuilder.h"
#include "world/MapTablesFromGameData.h"
#include "world/Mapchip.h"

namespace game {

class StoreLinks;

/// A live world wired the way the game screen wires it: people, machines, the map's owner and
/// the build pass of a new game's map.
class AppDataSaveWorld : public GameSaveWorld, public GameMachineWorld, public MapBuilder {
public:
    Map* CurrentMap() override { return map_.get(); }
    std::unique_ptr<Map> SwapMap(std::unique_ptr<Map> map) override {
        std::swap(map, map_);
        people.SetMap(map_.get());
        // The corner areas point into the live map's cells.
        SpCornerMap::Unbind();
        if (map_) SpCornerMap::CreateSetMathArea(*map_);
        return map;
    }
    MapEnv Env() override {
        tables = MapTablesFromGameData(*GameTables::Current().mapchipData_, *GameTables::Current().baseGameData_);
        if (map_) map_->RoutingChanged();  // the live map reads these tables too
        return MapEnv{&tables, &UserData::GetInstance()->autoDoorList_, nullptr};
    }
    MapBuilder& Builder() override { return *this; }
    HumanWorld& People() override { return people; }
    Camera& GetCamera() override { return Camera::GetInstance(); }
    void MachinesReplaced() override {
        machines = GameMachine::MapMachines();
        people.SetMachines(&machines);
        people.SetMachineSteps(&machineSteps);
    }
    void GameReplaced(bool loaded) override { replaced.push_back(loaded); }

    // GameMachineWorld
    int32_t SaveMonth() const override {
        const auto* app = AppData::Peek();
        return app != nullptr && app->save_ ? (*app->save_->ints)[AppData::SAVEI_MONTH] : 0;
    }
    void AddMoney(int32_t amount, int32_t recordId) override { UserData::GetInstance()->AddGameMoney(amount, recordId); }
    Map* GetMap() override { return building_ != nullptr ? building_ : map_.get(); }
    std::optional<PrizeItem> ItemAt(int32_t id) const override { return PrizeItemOf(id); }
    bool ItemLacksPrize(int32_t id) const override { return LackPrizeOf(id); }
    void SubItem(int32_t id) override { UserData::GetInstance()->SubPrizeItem(id); }
    void AddAutoStock(int32_t id) override { UserData::GetInstance()->AddAutoStock(id); }
    bool CheckAlreadyEvent(int32_t id) const override {
        const AppData* app = AppData::Peek();
        return app != nullptr && app->CheckAlreadyEvent(id);
    }
    void ExecEvent(int32_t id, const tfw::String& args) override {
        if (AppData* app = AppData::Peek()) app->ExecEvent(id, args, nullptr);
    }
    // Special corners: the rows of the loaded table and the areas of the live map.
    int32_t SpCornerCount() const override {
        const RowList<SpCornerData>* rows = GameTables::Current().spCornerData_;
        return rows != nullptr ? static_cast<int32_t>(rows->size()) : 0;
    }
    SpCorner SpCornerAt(int32_t row) const override {
        const SpCornerData& c = *GameTables::Current().spCornerData_->at(static_cast<size_t>(row));
        return {c.id_, c.efValue1_, c.efValue2_};
    }
    std::optional<std::vector<Address>> SetMathCells(int32_t x, int32_t y) const override {
        const std::vector<Mapchip*>* area = SpCornerMap::GetSetMathMapchips(x, y);
        if (area == nullptr) return std::nullopt;
        std::vector<Address> cells;
        for (const Mapchip* c : *area) cells.push_back({c->X(), c->Y()});
        return cells;
    }
    void UpdateSpCorner(int32_t x, int32_t y) override { SpCornerMap::Update_spCorner(x, y); }
    // The age groups of the loaded table and their bonus ladder; a step reached opens its window,
    // which pays the raise when the player leaves it.
    int32_t GenerationCount() const override {
        const RowList<GenerationData>* rows = GameTables::Current().generationData_;
        return rows != nullptr ? static_cast<int32_t>(rows->size()) : 0;
    }
    int32_t EventOccurIndex(int32_t g) const override {
        const RowList<GenerationData>* rows = GameTables::Current().generationData_;
        return detail::HasRow(rows, g) ? (*rows)[static_cast<size_t>(g)]->eventOccurIndex_ : -1;
    }
    void SetEventOccurIndex(int32_t g, int32_t i) override {
        RowList<GenerationData>* rows = GameTables::Current().generationData_;
        if (detail::HasRow(rows, g)) (*rows)[static_cast<size_t>(g)]->eventOccurIndex_ = i;
    }
    int32_t EventOccurRowCount() const override { return GenerationData::EVENTOCCUR_NUM; }
    int32_t EventOccurTermValue(int32_t r) const override {
        return GenerationData::EVENTOCCUR_DATA.at(static_cast<size_t>(r))[GenerationData::EVENTOCCURIDX_TERMVALUE];
    }
    void PushGenerationBonusUp(int32_t generation, int32_t step) override {
        ScriptWindow w;
        w.type = ScriptWindows::TYPE_GENERATION_BONUSUP;
        w.value1 = generation;
        w.value2 = step;
        ScriptWindows::Current().Open(w);
    }
    void PushGenerationAllInfo() override {
        ScriptWindow w;
        w.type = ScriptWindows::TYPE_GENERATION_ALLINFO;
        ScriptWindows::Current().Open(w);
    }
    void PushLocationTestResult() override {
        ScriptWindow w;
        w.type = ScriptWindows::TYPE_DEVEL_NV_LOCATIONTEST;
        ScriptWindows::Current().Open(w);
    }

    // MapBuilder
    void ClearMachines() override { GameMachine::ClearAll(); }
    void BuildRoad(Map& map, int32_t x, int32_t y, const MapFacilityRow& road) override {
        if (Mapchip* c = map.GetMapchip(x, y)) c->BuildRoad(road);
    }
    void BuildMachine(Map& map, int32_t x, int32_t y, const MapFacilityRow& kind, int32_t facing) override {
        if (failBuild) throw tfw::FormatException(tfw::String(u"the build pass was told to fail"));
        GameData* title = GameData::GetPlainGameData(kind.id_);
        if (title == nullptr) title = &GameData::CreatePlainGameData(kind.id_);
        building_ = &map;
        try {
            GameMachine::Build(*title, {x, y}, facing, 0);
        } catch (...) {
            building_ = nullptr;
            throw;
        }
        building_ = nullptr;
    }

    MapTables tables;
    std::unique_ptr<Map> map_;
    HumanWorld people;
    HumanArrivals arrivals{people};
    /// What machines ask of people (queues and players by person), over this world's answers.
    HumanGameMachineWorld machinePeople{people, this};
    GameMachineStoreWorld machineSteps;
    std::vector<MapMachine*> machines;
    std::vector<bool> replaced;
    /// The build pass refuses every machine (a map that cannot be built).
    bool failBuild = false;

private:
    Map* building_ = nullptr;
};

/// The content pack at `assets` booted into a fresh AppData in a temporary data folder, with an
/// `AppDataSaveWorld` bound; everything is put back at destruction.
class AppDataSaveHarness {
public:
    explicit AppDataSaveHarness(const std::string& assets);
    ~AppDataSaveHarness();
    AppDataSaveHarness(const AppDataSaveHarness&) = delete;
    AppDataSaveHarness& operator=(const AppDataSaveHarness&) = delete;
    /// Store passes with the week's time moving on.
    void Passes(int32_t n);
    /// The running game's image bytes as the next save writes them (in memory only).
    tfw::ByteArray Image() const;

    AppData* app = nullptr;
    AppDataSaveWorld world;

private:
    std::filesystem::path root_;
    tfw::JRandom savedRandom_;
    StoreLinks* savedLinks_ = nullptr;
    GameMachineWorld* savedMachineWorld_ = nullptr;
};

/// Wires the store and the machines to `world` and binds it for the save (the shared part of
/// the harness and the booted tests). `Unwire` undoes it.
void WireSaveWorld(AppDataSaveWorld& world, AppData& app, StoreLinks** savedLinks, GameMachineWorld** savedMachineWorld);
void UnwireSaveWorld(AppDataSaveWorld& world, StoreLinks* savedLinks, GameMachineWorld* savedMachineWorld);

/// The running game's world, wired once the boot has loaded the tables (again after a later boot);
/// a world that someone else bound (a test's) is left in place.
void BindGameWorld(AppData& app);
/// Store passes with the week's time moving on.
void RunStorePasses(int32_t n);

}  // namespace game
