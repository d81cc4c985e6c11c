/*
 * Gives each machine test a complete small store and a scripted world around it. SetUp fills the
 * lookup tables, binds them, loads an 8 by 8 map and binds the world last; tests then call Place,
 * which adds a new title to the store and builds a machine on it. The machine asks MachineWorld
 * for facts, which come from plain fields a test can change between calls, and its effects come
 * back as text lines to compare. Static game state is copied at construction and put back by
 * TearDown once the machines are cleared.
 */
#pragma once
// A small store for the machine tests: six facility kinds, their titles, a map of build-area
// floor, and a world that answers for people and items from tables and writes every call it
// receives into `log`.

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/JRandom.h"
#include "core/JString.h"
#include "gamedata/BaseGameData.h"
#include "gamedata/GameData.h"
#include "gamedata/GameTables.h"
#include "gamedata/GameUtil.h"
#include "gamedata/HscData.h"
#include "gamedata/PlainStoreLinks.h"
#include "store/GameMachine.h"
#include "store/UserData.h"
#include "world/Map.h"
#include "world/MapFile.h"
#include "world/PlainMapObjects.h"
#include "world/MapTables.h"

namespace game::test {

// Kinds of the fixture table.
enum Kind : int32_t {
    kVideo = 0,  // video game, build animation, players speak
    kMedal = 1,  // medal game, two cells
    kCrane = 2,  // crane (FLAG_UFO)
    kBench = 3,  // bench, no presentation
    kSweet = 4,  // sweets crane (FLAG_UFO_SWEET)
    kBig = 5,    // video game on four cells
    // Count of the kinds, and also the id of the road row that follows them in the facility table.
    kKinds = 6,
};

// Apart from the money, the stock in SubItem, the events run and the occurrence indices, an effect
// is logged and changes no field, so later answers stay as the test set them.
class MachineWorld : public GameMachineWorld {
public:
    struct Person {
        int32_t id = 0;
        int32_t leader = -1;
        std::vector<int32_t> members;
        int32_t money = 0;
        bool aura = false;
        int32_t eva = 0;
        int32_t roopNum = 1;
        int32_t hitRate = 0;
        int32_t medalWin = 0;
        int32_t medals = 100;  // the guest row's medals
        int32_t fire = 0;
        std::array<int32_t, 4> weights{1, 1, 1, 1};
        int32_t generation = 0;
        int32_t gender = 0;
    };

    std::vector<std::string> log;
    std::deque<Person> people;  // AppData.humans_ order (references stay valid)
    std::map<int32_t, PrizeItem> items;
    std::vector<int32_t> ufoInit, ufoSweetInit;
    std::vector<SpCorner> corners;
    std::map<std::pair<int32_t, int32_t>, std::vector<Address>> areas;
    // Filled by ExecEvent and read by CheckAlreadyEvent, so an event run once in a test counts as
    // done for the rest of it.
    std::set<int32_t> eventsRun;
    int32_t month = 0;
    int64_t money = 0;
    Map* map = nullptr;
    // Generation rows: eventOccurIndex_ and the thresholds of EVENTOCCUR_DATA.
    std::vector<int32_t> occur;
    std::vector<int32_t> occurTerms;

    void Log(const std::string& s) { log.push_back(s); }
    static std::string N(int64_t v) { return std::to_string(v); }

    int32_t SaveMonth() const override { return month; }
    void AddMoney(int32_t amount, int32_t recordId) override {
        money += amount;
        Log("money " + N(amount) + " kind " + N(recordId));
    }
    bool CheckAlreadyEvent(int32_t id) const override { return eventsRun.count(id) != 0; }
    void ExecEvent(int32_t id, const tfw::String& args) override {
        eventsRun.insert(id);
        // Empty arguments add nothing, so a line without them has no trailing space to match.
        Log("event " + N(id) + (args.IsNullOrEmpty() ? "" : " " + args.ToUtf8()));
    }
    void AddPopupMessage(int32_t id, const tfw::String& text) override {
        Log("popup " + N(id) + (text.IsNullOrEmpty() ? "" : " " + text.ToUtf8()));
    }
    void AddEffectVStop(int32_t id, int32_t sx, int32_t sy, int32_t wait, int32_t value) override {
        Log("effect " + N(id) + " at " + N(sx) + "," + N(sy) + " wait " + N(wait) + " value " + N(value));
    }
    void PushGenerationBonusUp(int32_t g, int32_t step) override {
        Log("bonus window " + N(g) + " step " + N(step));
    }
    void PushGenerationAllInfo() override { Log("overview window"); }
    void ResetOffscreen() override { Log("redraw"); }
    void AddHeart(int32_t n) override { Log("hearts " + N(n)); }
    Map* GetMap() override { return map; }

    int32_t GenerationCount() const override { return static_cast<int32_t>(occur.size()); }
    // `at` throws for a generation outside `occur`, so a wrong index fails the test instead of
    // reading stray memory.
    int32_t EventOccurIndex(int32_t g) const override { return occur.at(static_cast<size_t>(g)); }
    void SetEventOccurIndex(int32_t g, int32_t i) override { occur.at(static_cast<size_t>(g)) = i; }
    int32_t EventOccurRowCount() const override { return static_cast<int32_t>(occurTerms.size()); }
    int32_t EventOccurTermValue(int32_t row) const override {
        return occurTerms.at(static_cast<size_t>(row));
    }

    int32_t SpCornerCount() const override { return static_cast<int32_t>(corners.size()); }
    SpCorner SpCornerAt(int32_t row) const override { return corners.at(static_cast<size_t>(row)); }
    // A place without an entry answers nullopt, which is different from an entry with an empty
    // list of cells.
    std::optional<std::vector<Address>> SetMathCells(int32_t x, int32_t y) const override {
        auto it = areas.find({x, y});
        if (it == areas.end()) return std::nullopt;
        return it->second;
    }
    void UpdateSpCorner(int32_t x, int32_t y) override { Log("corners at " + N(x) + "," + N(y)); }

    // Returns a copy, so a change to `items` shows in the next call and not in a PrizeItem fetched
    // before.
    std::optional<PrizeItem> ItemAt(int32_t id) const override {
        auto it = items.find(id);
        if (it == items.end()) return std::nullopt;
        return it->second;
    }
    // Takes one off without a floor at 0; whether there is stock to take is the caller's decision,
    // and the stock test expects no call at 0. An unknown id throws.
    void SubItem(int32_t id) override {
        items.at(id).haveNum -= 1;
        Log("stock of " + N(id) + " -1");
    }
    void AddAutoStock(int32_t id) override { Log("restock " + N(id)); }
    std::vector<int32_t> UfoInitList() const override { return ufoInit; }
    std::vector<int32_t> UfoSweetInitList() const override { return ufoSweetInit; }

    const Person* Find(int32_t id) const {
        for (const Person& p : people)
            if (p.id == id) return &p;
        return nullptr;
    }
    // The const_cast is allowed because `people` is not const in a non-const method. The id must
    // exist, as Find's null would be dereferenced.
    Person& Get(int32_t id) { return const_cast<Person&>(*Find(id)); }
    /// A person alone in its group.
    Person& AddPerson(int32_t id) {
        Person p;
        p.id = id;
        p.leader = id;
        p.members = {id};
        // Stored as a copy; the reference returned is to the stored person, so fields set through
        // it count, and the deque keeps it valid when more people are added.
        people.push_back(p);
        return people.back();
    }

    int32_t HumanCount() const override { return static_cast<int32_t>(people.size()); }
    int32_t HumanIdAt(int32_t index) const override {
        return index >= 0 && index < HumanCount() ? people[static_cast<size_t>(index)].id : -1;
    }
    int32_t HumanIndexOf(int32_t id) const override {
        for (size_t i = 0; i < people.size(); ++i)
            if (people[i].id == id) return static_cast<int32_t>(i);
        return -1;
    }
    Group GroupOf(int32_t id) const override {
        const Person* p = Find(id);
        if (p == nullptr) return {};
        // Members come from the leader's record, so a group needs its list filled in there alone.
        // With an unknown leader the list is empty, and with an unknown id the whole Group is the
        // default one.
        const Person* leader = Find(p->leader);
        return Group{p->leader, leader ? leader->members : std::vector<int32_t>{}};
    }
    // Here and in the other lookups of a person's fields Find is not checked, so the id must be in
    // `people`.
    int32_t OnePlayMoney(int32_t id) const override { return Find(id)->money; }
    bool IsAura(int32_t id) const override { return Find(id)->aura; }
    int32_t GamePlayEva(int32_t id, const GameMachine&) const override { return Find(id)->eva; }
    int32_t PlayGameRoopNum(int32_t id, GameMachine&) override { return Find(id)->roopNum; }
    int32_t MedalHitRate(int32_t id, const GameMachine&) const override { return Find(id)->hitRate; }
    // A miss costs what a hit pays: with medalWin 5 the answers are 5 and -5.
    int32_t MedalNum(int32_t id, const GameMachine&, bool hit) override {
        return hit ? Find(id)->medalWin : -Find(id)->medalWin;
    }
    void AddMedal(int32_t id, int32_t n) override { Log("medals " + N(id) + " " + N(n)); }
    int32_t GuestRowMedals(int32_t id) const override { return Find(id)->medals; }
    void RegistCharaFukidashi(int32_t id, int32_t kind, int32_t wait) override {
        Log("bubble " + N(id) + " kind " + N(kind) + " wait " + N(wait));
    }
    void AddGameFavor(int32_t id, int32_t kind, int32_t add) override {
        Log("favour " + N(id) + " kind " + N(kind) + " +" + N(add));
    }
    void SetHaveObj(int32_t id, int32_t obj) override { Log("carries " + N(id) + " " + N(obj)); }
    void QueueCraneJoy(int32_t id, int32_t wait) override { Log("joy " + N(id) + " wait " + N(wait)); }
    int32_t FireParam(int32_t id) const override { return Find(id)->fire; }
    void ShowFireGauge(int32_t id, int32_t from, int32_t to) override {
        Log("fire gauge " + N(id) + " " + N(from) + "->" + N(to));
    }
    // Leaves `fire` unchanged, so several plays in one test start from the same gauge, as the
    // bonus test does with 80.
    void AddFireParam(int32_t id, int32_t add) override { Log("fire " + N(id) + " +" + N(add)); }
    void ShowValueEffect(int32_t id, int32_t icon, int32_t index, int32_t value) override {
        Log("value effect " + N(id) + " " + N(icon) + " " + N(index) + " " + N(value));
    }
    void AddGuestParam(int32_t id, int32_t param, int32_t add) override {
        Log("guest param " + N(id) + " " + N(param) + " +" + N(add));
    }
    void MarkUfoGetItem(int32_t id, int32_t item) override { Log("collects " + N(id) + " item " + N(item)); }
    std::array<int32_t, 4> GoSelectWeights(int32_t id) const override { return Find(id)->weights; }
    int32_t GuestGeneration(int32_t id) const override { return Find(id)->generation; }
    int32_t GuestGender(int32_t id) const override { return Find(id)->gender; }

    void DrawCommonClear(tfw::ui::Graphics&, int32_t x, int32_t y, int32_t frame) override {
        Log("draw clear at " + N(x) + "," + N(y) + " frame " + N(frame));
    }
    void DrawUfo(tfw::ui::Graphics&, const GameMachine&, bool, int32_t x, int32_t y) override {
        Log("draw crane at " + N(x) + "," + N(y));
    }

    /// The log lines that start with `prefix`.
    std::vector<std::string> Lines(const std::string& prefix) const {
        // rfind at position 0 can match nowhere but the start of a line; the matches come back in
        // call order.
        std::vector<std::string> out;
        for (const auto& l : log)
            if (l.rfind(prefix, 0) == 0) out.push_back(l);
        return out;
    }
};

/// Kinds, titles, a map and the world, bound for one test; everything put back at its end.
class MachineTest : public ::testing::Test {
protected:
    // Declared before `store`, so the kinds are destroyed after the titles built from them.
    RowList<BaseGameData> kinds;
    RowList<HscData> hsc;
    PlainStoreLinks store;
    MachineWorld world;
    MapTables mapTables;
    tfw::Vector<AutoDoorEntry> doors;
    PlainMapBuilder builder;
    std::unique_ptr<Map> map = std::make_unique<Map>();
    // The three bindings are pointers so that SetUp can make them after the data is filled and
    // TearDown can drop them in a fixed order.
    std::unique_ptr<ScopedGameTables> tables;
    std::unique_ptr<ScopedStoreLinks> links;
    std::unique_ptr<ScopedGameMachineWorld> bound;
    // Initialised when the test object is constructed, before SetUp seeds the generator, so this
    // copy holds the state to put back. The two members below work the same way.
    tfw::JRandom savedRandom = GameUtil::GetRandom();
    std::array<int32_t, UserData::STOREPOPULAR_MAX> savedPopular = UserData::storePopularData_;
    std::array<BaseGameData*, 3> savedSpecial{BaseGameData::gameData_ufo, BaseGameData::gameData_oshibori,
                                              BaseGameData::gameData_takoyaki};

    static constexpr int32_t kMapW = 8, kMapH = 8;
    // Tile ids equal positions in mapTables.tiles, so the push order in SetUp has to match: grass,
    // floor, then one tile per kind.
    static constexpr int32_t kGrassTile = 0, kFloorTile = 1;

    void SetUp() override {
        UserData::DestroyInstance();
        GameUtil::SetSeed(1234);
        struct K {
            int32_t playHow, pattern, flag, buildTime;
        };
        // One row per Kind, in enum order, since the loop below uses the index as the id.
        const K k[kKinds] = {
            {BaseGameData::PLAYHOW_GAMEPLAY, 0,
             BaseGameData::FLAG_BUILDANIME | BaseGameData::FLAG_PLAYFUKIDASHI, 5},
            {BaseGameData::PLAYHOW_MEDAL, 1, BaseGameData::FLAG_PLAYFUKIDASHI, 0},
            {BaseGameData::PLAYHOW_UFO, 0, BaseGameData::FLAG_UFO | BaseGameData::FLAG_BUILDANIME, 3},
            {BaseGameData::PLAYHOW_BENCH, 0, 0, 0},
            {BaseGameData::PLAYHOW_UFO, 0, BaseGameData::FLAG_UFO_SWEET, 0},
            {BaseGameData::PLAYHOW_GAMEPLAY, 2, 0, 0},
        };
        mapTables.tiles.push_back(MapTileRow{});  // grass
        MapTileRow floor;
        floor.id_ = kFloorTile;
        floor.flag_ = MapTileRow::FLAG_ROAD | MapTileRow::FLAG_INSTORE;
        floor.buildAreaInfo_ = MapTileRow::BUILDAREAINFO_BASE;
        floor.buildMathDataId_ = kFloorTile;
        mapTables.tiles.push_back(floor);
        for (int32_t i = 0; i < kKinds; ++i) {
            auto kind = std::make_unique<BaseGameData>();
            kind->id_ = i;
            kind->playHow_ = k[i].playHow;
            kind->mapchipPattern_ = k[i].pattern;
            kind->flag_ = k[i].flag;
            kind->buildTime_ = k[i].buildTime;
            kind->nameInitSet_ = tfw::String(u"kind") + tfw::JString::ValueOf(i);
            for (auto& p : kind->initParam_)
                p = {100, 100};
            // A different value per kind, 10 for kVideo up to 60 for kBig, so a mix-up of kinds
            // can be told.
            kind->upkeepAround_ = 10 * (i + 1);
            kind->generationGenderPopular_ = {3, 4};
            kinds.push_back(std::move(kind));
            MapTileRow tile;
            // Read before the push, so the id is the index the row is about to get: kind i has
            // tile i + 2.
            tile.id_ = mapTables.TileCount();
            tile.flag_ = MapTileRow::FLAG_INSTORE;
            tile.baseGameDataId_ = i;
            tile.movableBlockType_ = MapTileRow::MOVABLEBLOCKTYPE_GAMEMACHINE;
            mapTables.tiles.push_back(tile);
            mapTables.facilities.push_back({i, MapFacilityRow::TYPE_TENANT, tile.id_, k[i].playHow});
        }
        mapTables.facilities.push_back({kKinds, MapFacilityRow::TYPE_ROAD, kFloorTile, 0});
        mapTables.initBaseRoad = kKinds;
        mapTables.buildAreaTile = kFloorTile;
        GameTables t;
        t.baseGameData_ = &kinds;
        t.hscData_ = &hsc;
        tables = std::make_unique<ScopedGameTables>(t);
        links = std::make_unique<ScopedStoreLinks>(store);
        BaseGameData::gameData_ufo = kinds[kCrane].get();
        BaseGameData::gameData_oshibori = nullptr;
        BaseGameData::gameData_takoyaki = nullptr;

        map->Init(MapEnv{&mapTables, &doors, nullptr});
        MapFile f;
        f.width = kMapW;
        f.height = kMapH;
        // 8 * 8 = 64 cells, all of the build-area floor, so a test can place machines without
        // preparing the ground.
        f.tiles.assign(kMapW * kMapH, kFloorTile);
        f.facings.assign(kMapW * kMapH, 0);
        f.entrances = {{0, 0}};
        map->LoadMap(f, f, builder);
        world.map = map.get();
        // Gives item id 0 an entry with default values, so ItemAt(0) does not answer nullopt.
        world.items[0] = {};
        bound = std::make_unique<ScopedGameMachineWorld>(world);
    }

    void TearDown() override {
        // Machines go first, while the world, links and tables are still bound; the bindings then
        // come off in the reverse of the order SetUp made them.
        GameMachine::ClearAll();
        UserData::DestroyInstance();
        bound.reset();
        links.reset();
        tables.reset();
        GameUtil::GetRandom() = savedRandom;
        UserData::storePopularData_ = savedPopular;
        BaseGameData::gameData_ufo = savedSpecial[0];
        BaseGameData::gameData_oshibori = savedSpecial[1];
        BaseGameData::gameData_takoyaki = savedSpecial[2];
    }

    /// A developed title of the kind with parameters `param`, added to the store's list.
    GameData& Title(int32_t kind, std::array<int32_t, 5> param = {100, 100, 100, 100, 100}) {
        auto t = std::make_unique<GameData>(*kinds.at(static_cast<size_t>(kind)));
        t->setInfo_ = GameData::SETINFO_DEVELOP;
        t->param_ = param;
        // The list holds pointers, so the reference returned stays valid when later titles make
        // the list grow.
        store.gameDataList_.push_back(std::move(t));
        return *store.gameDataList_.back();
    }

    GameMachine& Place(int32_t kind, int32_t x, int32_t y, int32_t playerBuild = 0) {
        // Each machine gets a title of its own, so changing one machine's title leaves the others
        // alone.
        return GameMachine::Build(Title(kind), {x, y}, 0, playerBuild);
    }
};

}  // namespace game::test
