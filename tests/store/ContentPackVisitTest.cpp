// A headless day on the bundled content: the content pack's tables and store map, the machines
// it places, guests arriving at the entrances and clerks at work, run pass by pass on a seeded
// stream. Guests choose machines by their tastes, queue, play, pay, rest and leave.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "Content.h"
#include "HumanMachineUseFixture.h"
#include "gamedata/TableFile.h"
#include "gamedata/TableReferences.h"
#include "world/Camera.h"
#include "world/MapFile.h"
#include "world/MapTablesFromGameData.h"

namespace game::test {
namespace {

const std::filesystem::path kSource = std::filesystem::path(ARCADE_TEST_DIR) / ".." / ".." / "content" / "game";

std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<tfw::String> TableLines(const std::string& name) {
    const std::string text = content::TableFromSource(ReadFile(kSource / "tables" / (name + ".tsv")), name);
    return SplitTableText(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

/// Builds the map's machines as the store's machines, one title per kind.
class StoreBuilder : public PlainMapBuilder {
public:
    explicit StoreBuilder(std::function<GameData&(int32_t)> title) : title_(std::move(title)) {}
    void ClearMachines() override { GameMachine::ClearAll(); }
    void BuildMachine(Map&, int32_t x, int32_t y, const MapFacilityRow& kind, int32_t facing) override {
        GameMachine::Build(title_(kind.id_), {x, y}, facing, 0);
    }

private:
    std::function<GameData&(int32_t)> title_;
};

class ContentPackVisit : public PeopleAtMachinesTest {
protected:
    RowList<BaseGameData> packKinds;
    RowList<MapchipData> packChips;
    RowList<GuestData> packGuests;
    std::unique_ptr<ScopedGameTables> packTables;
    MapTables packMapTables;
    std::map<int32_t, GameData*> titles;
    // The tables' class-wide special rows point into the pack's rows: put them back after.
    std::vector<MapchipData*> savedBaseRoad = MapchipData::baseRoadMapchipData;
    std::vector<MapchipData*> savedBuildArea = MapchipData::buildAreaMapchipData;
    decltype(MapchipData::wallDatas) savedWalls = MapchipData::wallDatas;
    MapchipData* savedClerkPos = MapchipData::clerkUsePosMapchipData;
    std::array<BaseGameData*, 10> savedKinds{BaseGameData::gameData_ufo,        BaseGameData::gameData_oshibori,
                                             BaseGameData::gameData_takoyaki,   BaseGameData::gameData_drive,
                                             BaseGameData::gameData_race,       BaseGameData::gameData_shoting,
                                             BaseGameData::gameData_initBaseRoad, BaseGameData::gameData_tmUse,
                                             BaseGameData::gameData_battleGame, BaseGameData::gameData_actionGame};
    decltype(BaseGameData::gameData_outGround) savedOutGround = BaseGameData::gameData_outGround;

    void SetUp() override {
        PeopleAtMachinesTest::SetUp();
        TableReferences refs;
        packKinds = LoadTable<BaseGameData>(u"tenantData.txt", TableLines("tenantData"), &refs);
        packChips = LoadTable<MapchipData>(u"mapchip_main.txt", TableLines("mapchip_main"), &refs);
        packGuests = LoadTable<GuestData>(u"guestData.txt", TableLines("guestData"), &refs);
        GameTables t = GameTables::Current();
        t.baseGameData_ = &packKinds;
        t.mapchipData_ = &packChips;
        t.guestData_ = &packGuests;
        packTables = std::make_unique<ScopedGameTables>(t);
        for (auto& g : packGuests)
            if (g) g->gameFavor_.assign(packKinds.size(), 0);  // what a new game sizes
        MapchipData::Setting(packChips);
        BaseGameData::SettingSpecialRows(packKinds);
        MapchipData::Setting_mapchipDataOffGPos(packChips, [](int32_t x, int32_t y) {
            MapchipData::Vector3D v;
            Camera::ConvertScreenToGlobal(std::array<int32_t, 2>{x, y}, v);
            return v;
        });
        // The pack's machine tiles close all four sides, so no route reaches them (nor leaves a
        // queue spot that lies on a neighbouring machine); open them until the content is mended.
        for (auto& c : packChips)
            if (c && c->baseGameDataId_ >= 0 && c->routeNotDirect_.size() == 4 &&
                c->routeNotDirect_ == std::vector<int32_t>{1, 1, 1, 1})
                c->routeNotDirect_ = {0, 0, 0, 0};
        packMapTables = MapTablesFromGameData(packChips, packKinds);

        const std::string mapText = ReadFile(kSource / "maps" / "game.map.txt");
        const std::string maxText = ReadFile(kSource / "maps" / "game_max.map.txt");
        const auto file = content::MapFromSource(mapText, "game.map.txt");
        const auto maxFile = content::MapFromSource(maxText, "game_max.map.txt");
        const int32_t tiles = static_cast<int32_t>(packChips.size());
        const MapFile f = MapFile::Read(file, "game.gmap", tiles);
        const MapFile m = MapFile::ReadCells(maxFile, "game_max.gmap", tiles, f.width, f.height);
        GameMachine::ClearAll();
        map = std::make_unique<Map>();
        world.map = map.get();
        map->Init(MapEnv{&packMapTables, &doors, nullptr});
        StoreBuilder build([this](int32_t kind) -> GameData& {
            auto it = titles.find(kind);
            if (it != titles.end()) return *it->second;
            auto title = std::make_unique<GameData>(*packKinds.at(static_cast<size_t>(kind)));
            title->setInfo_ = GameData::SETINFO_DEVELOP;
            title->param_ = {300, 300, 300, 300, 300};
            store.gameDataList_.push_back(std::move(title));
            return *(titles[kind] = store.gameDataList_.back().get());
        });
        map->LoadMap(f, m, build);
        world.map = map.get();
        people.SetMap(map.get());
        machines = GameMachine::MapMachines();
    }

    void TearDown() override {
        people.Clear();
        GameMachine::ClearAll();
        packTables.reset();
        MapchipData::baseRoadMapchipData = savedBaseRoad;
        MapchipData::buildAreaMapchipData = savedBuildArea;
        MapchipData::wallDatas = savedWalls;
        MapchipData::clerkUsePosMapchipData = savedClerkPos;
        BaseGameData** kinds[] = {&BaseGameData::gameData_ufo,        &BaseGameData::gameData_oshibori,
                                  &BaseGameData::gameData_takoyaki,   &BaseGameData::gameData_drive,
                                  &BaseGameData::gameData_race,       &BaseGameData::gameData_shoting,
                                  &BaseGameData::gameData_initBaseRoad, &BaseGameData::gameData_tmUse,
                                  &BaseGameData::gameData_battleGame, &BaseGameData::gameData_actionGame};
        for (size_t i = 0; i < savedKinds.size(); ++i) *kinds[i] = savedKinds[i];
        BaseGameData::gameData_outGround = savedOutGround;
        PeopleAtMachinesTest::TearDown();
    }

    /// A new guest of row `row` at an entrance, alone, off to its first machine.
    void Arrive(int32_t row, size_t entrance) {
        const auto e = map->appearPoint_.at(entrance % map->appearPoint_.size());
        Human& h = Person(e[0], e[1], row);
        GuestData& g = *packGuests.at(static_cast<size_t>(row));
        h.SetExpData();
        h.SetMedalData();
        h.SetFireParam(std::max(g.GetParam(GuestData::PARAM_FIRE), 30));
        h.AddCommandGoTenant(Human::GOMODE_FREE);
    }
};

TEST_F(ContentPackVisit, GuestsVisitTheContentStoreAndClerksWork) {
    ASSERT_GT(GameMachine::Count(), 0);
    // Two clerks from the clerk rows, if the pack has any.
    int32_t clerks = 0;
    for (const auto& g : packGuests)
        if (g->charaType_ == Human::CHARATYPE_CLERK && clerks < 2) {
            const auto e = map->appearPoint_.at(0);
            Human& c = Person(e[0], e[1], g->id_, Human::CHARATYPE_CLERK);
            c.DecideClerkWork(0);
            ++clerks;
        }
    std::vector<int32_t> guestRows;
    for (const auto& g : packGuests)
        if (g->charaType_ == 0) guestRows.push_back(g->id_);
    ASSERT_FALSE(guestRows.empty());

    std::map<int32_t, int32_t> kindVisits;  // kind -> players seen
    std::set<std::pair<int32_t, int32_t>> seenPlaying;
    int32_t arrived = 0, maxQueue = 0;
    const int64_t moneyBefore = MoneyPaid();
    for (int32_t pass = 0; pass < 12000; ++pass) {
        if (pass % 150 == 0 && pass < 6000) {
            Arrive(guestRows[static_cast<size_t>(arrived) % guestRows.size()], static_cast<size_t>(arrived));
            ++arrived;
        }
        Pass();
        for (int32_t i = 0; i < GameMachine::Count(); ++i) {
            const GameMachine& m = GameMachine::At(i);
            maxQueue = std::max(maxQueue, static_cast<int32_t>(m.lineList_.size()));
            for (int32_t id : m.playList_)
                if (seenPlaying.insert({m.uid_, id}).second) ++kindVisits[m.baseGameDataId_];
        }
    }
    int32_t guestsLeft = 0;
    for (int32_t i = 0; i < people.HumanListCount(); ++i)
        guestsLeft += people.HumanAt(i).charaType_ == Human::CHARATYPE_GUEST ? 1 : 0;
    EXPECT_EQ(guestsLeft, 0) << "guests still in the store after the day";
    EXPECT_GE(kindVisits.size(), 2u) << "guests all went to one kind";
    EXPECT_GT(MoneyPaid(), moneyBefore);
    EXPECT_LE(maxQueue, 20);
    int64_t exp = 0;
    for (int32_t row : guestRows) exp += packGuests[static_cast<size_t>(row)]->exp_[GuestData::EXP_VALUE_NOW];
    EXPECT_GT(exp, 0);
    if (clerks > 0) {
        EXPECT_EQ(people.HumanListCount(), clerks) << "clerks stay at work";
    }
    std::ostringstream summary;
    for (const auto& [kind, n] : kindVisits) summary << " kind " << kind << ": " << n;
    RecordProperty("visits", summary.str());
}

// A player stands at its machine's front: on the side of the cell the machine faces (the side the
// build offers as its front), in the machine's own cell or the faced one, for every facing and every
// place of a shared machine. A place in any other cell may be a wall, and leaves the player no way home.
TEST_F(ContentPackVisit, PlayersOfEveryMachineStandAtItsFront) {
    // The faced cell of frames 0 to 3, as the build's facing choice names them.
    constexpr std::array<std::array<int32_t, 2>, 4> kFront{{{0, -1}, {1, 0}, {0, 1}, {-1, 0}}};
    constexpr int32_t kX = 5, kY = 5;
    auto check = [&](const MapchipData& chip, int32_t frame, int32_t index, int32_t count, const std::string& what) {
        const auto& o = chip.offGPos[static_cast<size_t>(frame)];
        const float dx = o.GetX() + Human::GetGamePlayYoko(33.333332f, index, count), dz = o.GetZ();
        const std::array<int32_t, 2> cell{static_cast<int32_t>(kX * 100 + 50 + dx) / 100 - kX,
                                          static_cast<int32_t>(kY * 100 + 50 + dz) / 100 - kY};
        const auto& front = kFront[static_cast<size_t>(frame)];
        const bool ownOrFront = cell == front || (cell[0] == 0 && cell[1] == 0);
        EXPECT_TRUE(ownOrFront)
            << what << " facing " << frame << " place " << index << " stands in cell " << cell[0] << ',' << cell[1];
        EXPECT_GT(dx * static_cast<float>(front[0]) + dz * static_cast<float>(front[1]), 0.0f)
            << what << " facing " << frame << " place " << index << " stands behind the machine's middle";
    };
    int32_t checked = 0;
    for (const auto& chip : packChips) {
        if (!chip || chip->baseGameDataId_ < 0) continue;
        const BaseGameData& kind = *packKinds.at(static_cast<size_t>(chip->baseGameDataId_));
        if (kind.capacityNum_ <= 0 || kind.playHow_ == BaseGameData::PLAYHOW_BENCH) continue;
        ++checked;
        for (int32_t frame = 0; frame < 4; ++frame)
            for (int32_t i = 0; i < kind.capacityNum_; ++i)
                check(*chip, frame, i, kind.capacityNum_, "chip " + std::to_string(chip->id_));
    }
    EXPECT_GT(checked, 0);
    // The clerk at a machine stands at its front too.
    ASSERT_NE(MapchipData::clerkUsePosMapchipData, nullptr);
    for (int32_t frame = 0; frame < 4; ++frame) check(*MapchipData::clerkUsePosMapchipData, frame, 0, 1, "clerk");
}

}  // namespace
}  // namespace game::test
