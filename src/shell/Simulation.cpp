/*
 * Runs the store without any forms: it loads the content pack's tables, starts a new game or reads
 * a save, steps the game pass by pass and prints the outcome as JSON. RunFromCommandLine reads the
 * options and then calls Start, Run and Digest on one Simulation. LoadTables hooks the tables,
 * worlds, calendar and money book into process-wide state, and the destructor takes them out
 * again, so two simulations must not overlap. The date and the money live in the Simulation
 * itself; the rest sits mostly in the UserData singleton and in Impl.
 */
#include "shell/Simulation.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <exception>
#include <ostream>
#include <sstream>

#include "core/AssetReader.h"
#include "core/ByteArrayInputStream.h"
#include "core/ByteArrayOutputStream.h"
#include "core/Encrypter.h"
#include "core/Exception.h"
#include "core/JarInflater.h"
#include "core/Property.h"
#include "core/RecordStore.h"
#include "gamedata/ActChara.h"
#include "gamedata/ActData.h"
#include "gamedata/ActivityData.h"
#include "gamedata/AttackData.h"
#include "gamedata/BaseGameData.h"
#include "gamedata/EventData.h"
#include "gamedata/GameData.h"
#include "gamedata/GameTables.h"
#include "gamedata/GameUtil.h"
#include "gamedata/GenerationData.h"
#include "gamedata/GuestData.h"
#include "gamedata/HscData.h"
#include "gamedata/ItemData.h"
#include "gamedata/MapchipData.h"
#include "gamedata/RankUpTerm.h"
#include "gamedata/StoreLinks.h"
#include "gamedata/TMBonusData.h"
#include "gamedata/TMData.h"
#include "gamedata/TableFile.h"
#include "gamedata/TableReferences.h"
#include "host/AtomicFile.h"
#include "host/DataFolders.h"
#include "host/HostError.h"
#include "host/HostLog.h"
#include "host/HostMain.h"
#include "shell/AppData.h"
#include "shell/MyConfig.h"
#include "store/GameMachine.h"
#include "store/GameMachineWorld.h"
#include "store/HumanArrivals.h"
#include "store/HumanGameMachineWorld.h"
#include "store/HumanWorld.h"
#include "store/UserData.h"
#include "world/Map.h"
#include "world/MapBuilder.h"
#include "world/MapTablesFromGameData.h"

namespace game {

namespace {

/// What the machines need of the simulation: the map and the money.
class SimulationMachineWorld : public GameMachineWorld {
public:
    // The month comes through a callback because the simulation's counter moves on while this
    // object lives.
    explicit SimulationMachineWorld(std::function<int32_t()> month) : month_(std::move(month)) {}
    int32_t SaveMonth() const override { return month_(); }
    void AddMoney(int32_t amount, int32_t recordId) override { UserData::GetInstance()->AddGameMoney(amount, recordId); }
    Map* GetMap() override { return map_; }
    std::optional<PrizeItem> ItemAt(int32_t id) const override { return PrizeItemOf(id); }
    void SubItem(int32_t id) override { UserData::GetInstance()->SubPrizeItem(id); }
    void AddAutoStock(int32_t id) override { UserData::GetInstance()->AddAutoStock(id); }
    // Not owned. Null until a map has been built or loaded, except that BuildMachine lends it the
    // map under construction for the length of one build.
    Map* map_ = nullptr;

private:
    std::function<int32_t()> month_;
};

/// The map's build pass: roads on their cells, finished machines of the kind's plain title.
class SimulationBuilder : public MapBuilder {
public:
    explicit SimulationBuilder(SimulationMachineWorld& world) : world_(world) {}
    void ClearMachines() override { GameMachine::ClearAll(); }
    void BuildRoad(Map& map, int32_t x, int32_t y, const MapFacilityRow& road) override {
        if (Mapchip* c = map.GetMapchip(x, y)) c->BuildRoad(road);
    }
    // Runs while CreateMap is still at work, when world_.map_ does not point at the new map yet.
    // The map under construction is lent for the build, and the earlier pointer comes back on the
    // normal and on the throwing path. A kind that has no plain title yet gets one first.
    void BuildMachine(Map& map, int32_t x, int32_t y, const MapFacilityRow& kind, int32_t facing) override {
        GameData* title = GameData::GetPlainGameData(kind.id_);
        if (title == nullptr) title = &GameData::CreatePlainGameData(kind.id_);
        Map* before = world_.map_;
        world_.map_ = &map;
        try {
            GameMachine::Build(*title, {x, y}, facing, 0);
        } catch (...) {
            world_.map_ = before;
            throw;
        }
        world_.map_ = before;
    }

private:
    SimulationMachineWorld& world_;
};

// Folds the bytes into h by xor and then multiply, the FNV-1a order, in unsigned arithmetic that
// wraps. As h is passed in, SaveHash can chain buffers: the second call goes on from the result of
// the first.
uint64_t Fnv(uint64_t h, std::span<const uint8_t> bytes) {
    for (uint8_t b : bytes) {
        h ^= b;
        h *= 1099511628211ULL;
    }
    return h;
}

// Takes a whole decimal number or nothing: from_chars has to stop exactly at the terminating zero.
// So "-3" passes, while "12x", "+5", " 7", an empty string and a value beyond int64 fail. On "12x"
// out already holds 12, so callers must not use it after false.
bool ParseInt(const char* s, int64_t& out) {
    if (s == nullptr || *s == 0) return false;
    const char* end = s + std::strlen(s);
    auto [ptr, ec] = std::from_chars(s, end, out);
    return ec == std::errc() && ptr == end;
}

}  // namespace

// Owns what the bound globals point into: GameTables and GameMachineWorld are given addresses of
// members, so they have to be rebound before this goes. Declaration order counts: world stands
// before arrivals, which is built from it, and machineWorld before peopleWorld and builder, which
// are thus destroyed ahead of the object they were given.
struct Simulation::Impl {
    RowList<TMData> tm;
    RowList<TMBonusData> tmBonus;
    RowList<MapchipData> mapchip;
    RowList<BaseGameData> baseGame;
    RowList<GuestData> guest;
    RowList<ActivityData> activity;
    RowList<GenerationData> generation;
    RowList<RankUpTerm> rankUp;
    RowList<HscData> hsc;
    RowList<ActData> act;
    RowList<AttackData> attack;
    RowList<ActChara> actChara;
    RowList<ItemData> item;
    RowList<EventData> events;
    GameTables savedTables;
    // True once GameTables::Bind has replaced the caller's tables and savedTables holds them.
    bool tablesBound = false;
    StoreLinks* savedLinks = nullptr;
    GameMachineWorld* savedMachineWorld = nullptr;
    int32_t savedFirebarEnd = 0;
    tfw::JRandom savedRandom;
    // The content pack's reading set-up, put back at the end.
    bool readerSet = false;
    tfw::ByteArray savedKey;
    std::string savedAssetFolder;
    bool savedSecurity = false;
    MapTables mapTables;
    std::unique_ptr<Map> map;
    HumanWorld world;
    HumanArrivals arrivals{world};
    GameMachineStoreWorld machineSteps;
    // Refilled from GameMachine::MapMachines after a build or a load. The world is passed the
    // address of this vector.
    std::vector<MapMachine*> machines;
    std::unique_ptr<SimulationMachineWorld> machineWorld;
    /// What the machines ask of the people (queues and players by person, their pay), handing
    /// the rest to `machineWorld`.
    std::unique_ptr<HumanGameMachineWorld> peopleWorld;
    std::unique_ptr<SimulationBuilder> builder;
};

// Saves the random generator and the firebar end before anything can change them; Start sets the
// seed later, so the state kept here is the caller's. The reader's settings and the bound tables
// are saved in LoadTables, at the point where they are replaced.
Simulation::Simulation(SimulationOptions options) : options_(std::move(options)), impl_(std::make_unique<Impl>()) {
    impl_->savedRandom = GameUtil::GetRandom();
    impl_->savedFirebarEnd = AppData::EFFECT_DATA()[AppData::EFID_DISP_FIREBAR][AppData::ED_END];
}

// Order matters. The store first lets go of the people, the world and the calendar, which point
// into impl_ or at this object. Machines and people are cleared while the store still exists, then
// the store is destroyed, and only after that do the earlier global bindings return.
Simulation::~Simulation() {
    if (UserData* u = UserData::GetInstance()) {
        u->SetPeople(nullptr);
        u->SetWorld(nullptr);
        u->SetCalendar(nullptr);
    }
    GameMachine::ClearAll();
    impl_->world.Clear();
    UserData::DestroyInstance();
    StoreLinks::Bind(impl_->savedLinks);
    GameMachineWorld::Bind(impl_->savedMachineWorld);
    // These are statics of the row classes and outlive this object; resetting them keeps a later
    // run from seeing values left by this one.
    ItemData::ufoInitList.clear();
    ItemData::ufoSweetInitList.clear();
    ItemData::itemData_trophy_ = nullptr;
    GuestData::passerData_ = nullptr;
    // Each group is put back only if LoadTables got as far as saving it. Without the flags, a load
    // that threw early would have the caller's settings overwritten by empty saved values.
    if (impl_->tablesBound) GameTables::Bind(impl_->savedTables);
    if (impl_->readerSet) {
        tfw::RecordStore::SetResourceFiles(std::nullopt);
        tfw::AssetReader::SetSecurity({}, impl_->savedSecurity);
        tfw::Encrypter::SetEncryptionKey(impl_->savedKey);
        tfw::AssetReader::SetAssetFolder(impl_->savedAssetFolder);
    }
    GameUtil::GetRandom() = impl_->savedRandom;
    AppData::SetFirebarEnd(impl_->savedFirebarEnd);
}

// Works in three stages: swap in the reader's settings, read and check the tables, then bind them
// and set up a fresh store on top. The checks come before the Bind, so a pack that fails them
// throws while the caller's tables are still bound.
void Simulation::LoadTables() {
    Impl& m = *impl_;
    m.savedKey = tfw::Encrypter::GetEncryptionKey();
    m.savedAssetFolder = tfw::AssetReader::AssetFolder();
    m.savedSecurity = tfw::AssetReader::Security();
    // Raised before the first setting changes, so the destructor puts the saved values back even
    // when reading the pack throws.
    m.readerSet = true;
    if (!options_.assetFolder.empty()) tfw::AssetReader::SetAssetFolder(options_.assetFolder);
    tfw::Encrypter::SetEncryptionKey(MyConfig::RecordKey());
    tfw::AssetReader::SetSecurity({}, true);
    tfw::RecordStore::SetResourceFiles(AppData::RSFILENAMESS()[AppData::RS_RESOURCE]);

    tfw::ByteArray xls = tfw::RecordStore::ReadRecord(AppData::RS_RESOURCE, AppData::RSRES_XLS);
    if (xls.IsNull() || xls.Size() == 0) throw tfw::IOException(u"the content pack's tables (xls) are missing");
    tfw::JarInflater jar(xls);
    // Gathers the references between tables while they load. They are checked together after the
    // last table, when the rows they point to are there to be looked up.
    TableReferences refs;
    auto lines = [&](const char16_t* name) { return LoadTableLines(jar, tfw::String(name)); };
    m.tm = LoadTable<TMData>(u"tm.txt", lines(u"tm.txt"), &refs);
    m.tmBonus = LoadTable<TMBonusData>(u"tmBonusData.txt", lines(u"tmBonusData.txt"), &refs);
    m.mapchip = LoadTable<MapchipData>(MapchipData::TABLE, lines(MapchipData::TABLE), &refs);
    m.baseGame = LoadTable<BaseGameData>(BaseGameData::TABLE, lines(BaseGameData::TABLE), &refs);
    m.guest = LoadTable<GuestData>(u"guestData.txt", lines(u"guestData.txt"), &refs);
    m.activity = LoadTable<ActivityData>(u"activityPlan.txt", lines(u"activityPlan.txt"), &refs);
    m.generation = LoadTable<GenerationData>(u"generationData.txt", lines(u"generationData.txt"), &refs);
    m.rankUp = LoadTable<RankUpTerm>(u"rankUpTerm.txt", lines(u"rankUpTerm.txt"), &refs);
    m.hsc = LoadTable<HscData>(HscData::TABLE, lines(HscData::TABLE), &refs);
    m.act = LoadTable<ActData>(u"battleData.txt", lines(u"battleData.txt"), &refs);
    m.attack = LoadTable<AttackData>(u"attackData.txt", lines(u"attackData.txt"), &refs);
    m.actChara = LoadTable<ActChara>(u"battleChara.txt", lines(u"battleChara.txt"), &refs);
    m.item = LoadTable<ItemData>(u"item.txt", lines(u"item.txt"), &refs);
    m.events = EventData::IndexById(
        LoadTable<EventData>(EventData::TABLE, lines(EventData::TABLE), &refs, TableIds::Free));
    jar.Close();

    GameTables t;
    t.tmData_ = &m.tm;
    t.tmBonusData_ = &m.tmBonus;
    t.mapchipData_ = &m.mapchip;
    t.baseGameData_ = &m.baseGame;
    t.guestData_ = &m.guest;
    t.activityData_ = &m.activity;
    t.generationData_ = &m.generation;
    t.rankUpTerm_ = &m.rankUp;
    t.hscData_ = &m.hsc;
    t.actData_ = &m.act;
    t.attackData_ = &m.attack;
    t.actChara_ = &m.actChara;
    t.itemData_ = &m.item;
    t.eventData_ = &m.events;
    // The special-corner table has no rows class yet: ids into it are taken as they stand.
    refs.Check([&](const tfw::String& table, int32_t id) { return table == u"spCornerData.txt" || t.Has(table, id); });
    GuestData::CheckTable(m.guest);
    GenerationData::CheckTable(m.generation);
    MapchipData::CheckTable(m.mapchip);
    BaseGameData::CheckTable(m.baseGame, static_cast<int32_t>(m.generation.size()));
    m.savedTables = GameTables::Bind(t);
    m.tablesBound = true;

    // Drops any earlier store, so the one used from here on is made with the new tables already
    // bound.
    UserData::DestroyInstance();
    UserData* u = UserData::GetInstance();
    u->SetPeople(&m.arrivals);
    u->SetWorld(&m.world);
    // Both functions read their values when asked, not now. The second gives the time within the
    // week: the passes since the week began times FRAME_TIME1, so a remainder of 2 gives 2 *
    // FRAME_TIME1, and it falls back to 0 when a new week begins.
    u->SetCalendar([this] { return std::array<int32_t, 3>{year_, month_, week_}; },
                   [u] { return u->monthCnt_ % PASSES_PER_WEEK * AppData::FRAME_TIME1; });
    m.savedLinks = StoreLinks::Bind(u);
    m.machineWorld = std::make_unique<SimulationMachineWorld>([this] { return month_; });
    // The sum itself is kept in money_, and the store reaches it through these two functions. A
    // delta of 0 or more is recorded as added; a negative one is recorded as spent with its sign
    // removed, so -300 lowers money_ by 300 and records 300 under the current month_.
    u->SetMoneyBook({[this] { return money_; },
                     [this](int64_t delta, int32_t recordId) {
                         money_ += delta;
                         UserData* store = UserData::GetInstance();
                         if (delta >= 0)
                             store->RecordAddMoney(month_, recordId, delta);
                         else
                             store->RecordSubMoney(month_, recordId, -delta);
                     }});
    m.peopleWorld = std::make_unique<HumanGameMachineWorld>(m.world, m.machineWorld.get());
    m.savedMachineWorld = GameMachineWorld::Bind(m.peopleWorld.get());
    // The builder gets machineWorld itself and not peopleWorld, because it is machineWorld's map_
    // that BuildMachine swaps.
    m.builder = std::make_unique<SimulationBuilder>(*m.machineWorld);
    // Comes last, when the tables, worlds, calendar and money book are all in place.
    u->Setting();
}

// The seed is set before the tables load, so any random draw during set-up already comes from the
// seeded sequence. With a load file the new-game steps are skipped altogether; a file that cannot
// be opened throws.
void Simulation::Start() {
    Impl& m = *impl_;
    GameUtil::SetSeed(options_.seed);
    LoadTables();
    UserData* u = UserData::GetInstance();
    if (!options_.loadFile.empty()) {
        std::ifstream file(options_.loadFile, std::ios::binary);
        if (!file) throw tfw::IOException(tfw::String::FromUtf8("cannot read " + options_.loadFile));
        LoadImage(std::vector<uint8_t>(std::istreambuf_iterator<char>(file), {}));
        return;
    }
    // A new game: a fresh store, the map and its machines, then the store's own new game.
    u->ResetStore();
    m.world.Clear();
    // Filled before the map is made, because MapEnv carries the address of mapTables and not a
    // copy.
    m.mapTables = MapTablesFromGameData(m.mapchip, m.baseGame);
    // CreateMap calls back into the builder, which places the roads and machines. The machine list
    // can therefore be taken only after it returns.
    m.map = Map::CreateMap(MapEnv{&m.mapTables, &u->autoDoorList_, nullptr}, *m.builder);
    m.machineWorld->map_ = m.map.get();
    m.world.SetMap(m.map.get());
    m.machines = GameMachine::MapMachines();
    m.world.SetMachines(&m.machines);
    m.world.SetMachineSteps(&m.machineSteps);
    // Set before NewGame, so that anything booked there counts from the starting sum.
    money_ = START_MONEY;
    u->NewGame();
}

// Plays one pass, then moves the counters, so Update still sees the date of the pass being played.
// Between passes monthCnt_ stays within 0 to PASSES_PER_MONTH - 1; the pass that brings it to
// PASSES_PER_MONTH also settles the month.
void Simulation::Pass() {
    UserData* u = UserData::GetInstance();
    // While fewer people than asked are present, the passer limit is raised to the crowd size, but
    // never lowered, and appear_rate is zeroed ahead of the update. Once the crowd is reached,
    // both are left alone.
    if (options_.crowd > 0 && PeopleCount() < options_.crowd) {
        u->PASSER_LIMIT = std::max(u->PASSER_LIMIT, options_.crowd);
        u->appear_rate = 0;
    }
    u->Update();
    ++passes_;
    time_ += AppData::FRAME_TIME1;
    ++u->monthCnt_;
    // On a month's last pass monthCnt_ equals PASSES_PER_MONTH, where the division could step past
    // the last week; the minimum holds week_ inside the month.
    week_ = std::min(u->monthCnt_ / PASSES_PER_WEEK, WEEKS_PER_MONTH - 1);
    if (u->monthCnt_ < PASSES_PER_MONTH) return;
    // Month change: the upkeep gathered by the month window is charged.
    const std::array<std::pair<int32_t, int32_t>, 3> upkeep{{{UserData::UPKEEPIDX_CHARA, UserData::RECORD_ID_CLERK},
                                                             {UserData::UPKEEPIDX_GAMEMACHINE, UserData::RECORD_ID_GAMEMACHINE},
                                                             {UserData::UPKEEPIDX_ACTIVITY, UserData::RECORD_ID_ELSE}}};
    // Charged before month_ moves on, because the money book files amounts under the current
    // month_: the upkeep of month 0 has to land in month 0.
    for (const auto& [index, kind] : upkeep) {
        u->SubGameMoney(u->upKeep_[static_cast<size_t>(index)], kind);
    }
    // The prizes the cranes' restock bought this month.
    u->ChargeAutoStock();
    u->monthCnt_ = 0;
    week_ = 0;
    time_ = 0;
    // Months run from 0 to 11, so reaching 12 means the year is over.
    if (++month_ == 12) {
        month_ = 0;
        ++year_;
        // Adds up both figures of each record kind over the year, and must do so before
        // ResetYearRecords. If two months hold {5, 1} and {7, 2} for a kind and the others hold
        // zeros, its entry becomes {12, 3}. The first month's size sets the number of kinds, so no
        // month may have more.
        lastYear_.assign(u->records_[0].size(), {0, 0});
        for (const auto& month : u->records_)
            for (size_t k = 0; k < month.size(); ++k) {
                lastYear_[k][0] += month[k][0];
                lastYear_[k][1] += month[k][1];
            }
        u->ResetYearRecords();
    }
}

// A digestEveryWeeks of 0 writes no period lines. Otherwise a line follows whenever passes_ is a
// multiple of the period: with 2 weeks, after 2 * PASSES_PER_WEEK passes, then after 4 *
// PASSES_PER_WEEK. The factors are widened to 64 bits before they are multiplied, so large options
// cannot overflow.
void Simulation::Run(std::ostream& periodLines) {
    const int64_t total = int64_t{options_.months} * PASSES_PER_MONTH;
    const int64_t period = int64_t{options_.digestEveryWeeks} * PASSES_PER_WEEK;
    for (int64_t i = 0; i < total; ++i) {
        Pass();
        if (period > 0 && passes_ % period == 0) periodLines << PeriodLine() << '\n';
    }
}

int32_t Simulation::PeopleCount() const {
    return impl_->world.HumanListCount();
}

// Hashes the serialized store, people, groups, map and machines, so runs can be compared by one
// short text. The value depends on the order of these calls; reordering them changes it for the
// same state. The simulation's own date and money_ are not fed in here, and Digest prints them
// beside it.
std::string Simulation::SaveHash() const {
    tfw::ByteArrayOutputStream out;
    UserData::GetInstance()->Serialize(out);
    impl_->world.SerializeHumans(out);
    impl_->world.SerializeGroups(out);
    if (impl_->map) impl_->map->Serialize(out, impl_->machines);
    tfw::ByteArray machines = GameMachine::SerializeList();
    tfw::ByteArray bytes = out.ToByteArray();
    uint64_t h = Fnv(1469598103934665603ULL, bytes.Span());
    h = Fnv(h, machines.Span());
    // Room for 16 hex digits and the terminator; the format pads with zeros, so the text has a
    // fixed length.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

namespace {

// Slots of the table-row blocks in the simulation's save.
constexpr int32_t kSlotGuest = 1, kSlotItem = 2, kSlotKind = 3, kSlotTm = 4, kSlotHsc = 5, kSlotActivity = 6,
                  kSlotGeneration = 7, kSlotActChara = 8, kSlotTmBonus = 9;

// The save's slots hold byte arrays while the serializers write to a stream; this turns one into
// the other.
tfw::ByteArray Block(const std::function<void(tfw::OutputStream&)>& write) {
    tfw::ByteArrayOutputStream out;
    write(out);
    return out.ToByteArray();
}

}  // namespace

// Writes the slots that LoadImage reads, so a change to either needs its counterpart in the other.
// The mapchip, rankUp, act, attack and events tables are not stored and come from the content pack
// on a load. A map must exist, so Start has to have succeeded first.
std::vector<uint8_t> Simulation::SaveImage() const {
    const Impl& m = *impl_;
    UserData* u = UserData::GetInstance();
    tfw::Property save = AppData::NewSaveImage();
    auto& ints = *save.ints;
    ints.at(AppData::SAVEI_YEAR) = year_;
    ints.at(AppData::SAVEI_MONTH) = month_;
    ints.at(AppData::SAVEI_WEEK) = week_;
    ints.at(AppData::SAVEI_TIME) = time_;
    save.lngs->at(AppData::SAVEL_MONEY) = money_;
    auto& bins = *save.bins;
    bins.at(kSlotGuest) = SerializeRows(m.guest);
    bins.at(kSlotItem) = SerializeRows(m.item);
    bins.at(kSlotKind) = SerializeRows(m.baseGame);
    bins.at(kSlotTm) = SerializeRows(m.tm);
    bins.at(kSlotHsc) = SerializeRows(m.hsc);
    bins.at(kSlotActivity) = SerializeRows(m.activity);
    bins.at(kSlotGeneration) = SerializeRows(m.generation);
    bins.at(kSlotActChara) = SerializeRows(m.actChara);
    bins.at(kSlotTmBonus) = SerializeRows(m.tmBonus);
    bins.at(AppData::SAVEB_USERDATA) = Block([&](tfw::OutputStream& o) { u->Serialize(o); });
    bins.at(AppData::SAVEB_MAP) = Block([&](tfw::OutputStream& o) { m.map->Serialize(o, m.machines); });
    bins.at(AppData::SAVEB_HUMAN) = Block([&](tfw::OutputStream& o) { m.world.SerializeHumans(o); });
    bins.at(AppData::SAVEB_GROUP) = Block([&](tfw::OutputStream& o) { m.world.SerializeGroups(o); });
    bins.at(AppData::SAVEB_GAMEDATA) = GameData::SerializeList(u->titles_);
    bins.at(AppData::SAVEB_GAMEMACHINE) = GameMachine::SerializeList();
    tfw::ByteArray bytes = save.ToByteArray();
    return {bytes.Span().begin(), bytes.Span().end()};
}

// Expects LoadTables to have run, since it overwrites rows of tables already loaded. The order
// carries the dependencies: table rows, the emptied store, titles, user data, map, people,
// machines, and last the two DeserializeFinal calls, made when everything else is in place.
void Simulation::LoadImage(const std::vector<uint8_t>& image) {
    Impl& m = *impl_;
    UserData* u = UserData::GetInstance();
    tfw::Property save;
    save.Load(tfw::ByteArray(image));
    // Tested before anything is overwritten, so an image without the needed sections is refused
    // while the rows and the store are still untouched.
    if (!save.ints || !save.lngs || !save.bins || save.bins->size() < static_cast<size_t>(AppData::SAVEB_END) ||
        save.ints->size() <= static_cast<size_t>(AppData::SAVEI_TIME) || save.lngs->empty())
        throw tfw::FormatException(u"not a game save");
    const auto& bins = *save.bins;
    // The spans view memory held by save, which therefore has to outlive the steps below.
    auto span = [&](int32_t slot) { return bins.at(static_cast<size_t>(slot)).Span(); };
    DeserializeRows(m.guest, span(kSlotGuest), u"guestData.txt");
    DeserializeRows(m.item, span(kSlotItem), u"item.txt");
    DeserializeRows(m.baseGame, span(kSlotKind), BaseGameData::TABLE);
    DeserializeRows(m.tm, span(kSlotTm), u"tm.txt");
    DeserializeRows(m.hsc, span(kSlotHsc), HscData::TABLE);
    DeserializeRows(m.activity, span(kSlotActivity), u"activityPlan.txt");
    DeserializeRows(m.generation, span(kSlotGeneration), u"generationData.txt");
    DeserializeRows(m.actChara, span(kSlotActChara), u"battleChara.txt");
    DeserializeRows(m.tmBonus, span(kSlotTmBonus), u"tmBonusData.txt");
    u->ResetStore();
    GameMachine::ClearAll();
    u->titles_ = GameData::DeserializeList(span(AppData::SAVEB_GAMEDATA));
    u->SyncGameDataList();
    {
        tfw::ByteArrayInputStream in(span(AppData::SAVEB_USERDATA));
        u->Deserialize(in);
    }
    // Made anew because the baseGame rows have just been replaced from the save, and the map has
    // to be set up on those.
    m.mapTables = MapTablesFromGameData(m.mapchip, m.baseGame);
    // Read into a separate object and moved into m.map only when that has worked, so a throw on
    // the way does not leave a half-read map there.
    auto map = std::make_unique<Map>();
    map->Init(MapEnv{&m.mapTables, &u->autoDoorList_, nullptr});
    {
        tfw::ByteArrayInputStream in(span(AppData::SAVEB_MAP));
        map->Deserialize(in);
    }
    m.map = std::move(map);
    // The move above destroyed any earlier map, so the holders of its address are pointed at the
    // new one straight away.
    m.machineWorld->map_ = m.map.get();
    m.world.SetMap(m.map.get());
    {
        tfw::ByteArrayInputStream humans(span(AppData::SAVEB_HUMAN));
        tfw::ByteArrayInputStream groups(span(AppData::SAVEB_GROUP));
        m.world.Deserialize(humans, groups);
    }
    GameMachine::LoadList(span(AppData::SAVEB_GAMEMACHINE));
    m.machines = GameMachine::MapMachines();
    m.world.SetMachines(&m.machines);
    m.world.SetMachineSteps(&m.machineSteps);
    // The map was written with the machine list but read without it, as the machines load later.
    // This call hands it the list now that they exist.
    m.map->DeserializeFinal(m.machines);
    u->DeserializeFinal();
    year_ = save.ints->at(AppData::SAVEI_YEAR);
    // A month past 11 would never meet the test for 12 in Pass, so the year would not end. A
    // stored 14 becomes 11, and a stored -1 becomes 0.
    month_ = std::clamp(save.ints->at(AppData::SAVEI_MONTH), 0, 11);
    week_ = std::clamp(save.ints->at(AppData::SAVEI_WEEK), 0, WEEKS_PER_MONTH - 1);
    time_ = save.ints->at(AppData::SAVEI_TIME);
    money_ = save.lngs->at(AppData::SAVEL_MONEY);
    // Held below PASSES_PER_MONTH so that a loaded month has at least one pass left before it is
    // settled.
    u->monthCnt_ = std::clamp(u->monthCnt_, 0, PASSES_PER_MONTH - 1);
}

// The week here counts whole weeks played by this object, not week_ within the month: it does not
// restart at a month change, and a loaded game begins again from 0.
std::string Simulation::PeriodLine() const {
    UserData* u = UserData::GetInstance();
    std::ostringstream s;
    s << "{\"week\":" << passes_ / PASSES_PER_WEEK << ",\"year\":" << year_ << ",\"month\":" << month_
      << ",\"money\":" << money_ << ",\"popularity\":" << UserData::save_storePopular_ << ",\"people\":"
      << PeopleCount() << ",\"appearRate\":" << u->appear_rate << "}";
    return s.str();
}

// Builds one JSON object by hand. The values are numbers and a hex text, so nothing needs
// escaping, and the commas in the arrays go before each element but the first.
std::string Simulation::Digest() const {
    UserData* u = UserData::GetInstance();
    int32_t guests = 0, clerks = 0, passers = 0;
    for (int32_t i = 0; i < impl_->world.HumanListCount(); ++i) {
        // Whoever is neither guest nor clerk counts as a passer, so the three counts add up to the
        // total.
        switch (impl_->world.HumanAt(i).charaType_) {
            case Human::CHARATYPE_GUEST: ++guests; break;
            case Human::CHARATYPE_CLERK: ++clerks; break;
            default: ++passers; break;
        }
    }
    std::ostringstream s;
    s << "{\"seed\":" << options_.seed << ",\"months\":" << options_.months << ",\"passes\":" << passes_
      << ",\"year\":" << year_ << ",\"month\":" << month_ << ",\"money\":" << money_
      << ",\"popularity\":" << u->GetStorePopular() << ",\"rank\":" << u->nowRank_ << ",\"hearts\":" << u->heartNum_
      << ",\"people\":{\"total\":" << PeopleCount() << ",\"guests\":" << guests << ",\"clerks\":" << clerks
      << ",\"passers\":" << passers << "},\"groups\":" << impl_->world.GroupListCount()
      << ",\"machines\":" << u->gameMachineList_.Size() << ",\"titles\":" << u->titles_.size() << ",\"records\":[";
    for (size_t mo = 0; mo < u->records_.size(); ++mo) {
        s << (mo ? "," : "") << "[";
        for (size_t k = 0; k < u->records_[mo].size(); ++k)
            s << (k ? "," : "") << "[" << u->records_[mo][k][0] << "," << u->records_[mo][k][1] << "]";
        s << "]";
    }
    s << "],\"lastYear\":[";
    for (size_t k = 0; k < lastYear_.size(); ++k)
        s << (k ? "," : "") << "[" << lastYear_[k][0] << "," << lastYear_[k][1] << "]";
    s << "],\"saveHash\":\"" << SaveHash() << "\"}";
    return s.str();
}

// Returns -1 when --simulate is absent, which tells the caller that no simulation was asked for; 0
// after a finished run; 1 when the run or the writing of the save fails; 2 for a bad option. A
// --seed option replaces the seed passed in.
int Simulation::RunFromCommandLine(int argc, char** argv, std::ostream& out, std::ostream& err, int64_t seed) {
    SimulationOptions options;
    options.seed = seed;
    bool simulate = false;
    std::vector<std::string> others;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        // Reads the following argument as a number and steps past it only on success, so the loop
        // does not meet the value again as an option.
        auto value = [&](int64_t& v) {
            if (i + 1 >= argc || !ParseInt(argv[i + 1], v)) return false;
            ++i;
            return true;
        };
        int64_t v = 0;
        if (std::strcmp(a, "--simulate") == 0) {
            if (!value(v) || v < 0 || v > 12000) {
                err << "arcade: --simulate needs a number of months (0 to 12000)\n";
                return 2;
            }
            simulate = true;
            options.months = static_cast<int32_t>(v);
        } else if (std::strcmp(a, "--digest-every") == 0) {
            if (!value(v) || v < 1 || v > 1000000) {
                err << "arcade: --digest-every needs a number of weeks (1 or more)\n";
                return 2;
            }
            options.digestEveryWeeks = static_cast<int32_t>(v);
        } else if (std::strcmp(a, "--load") == 0 || std::strcmp(a, "--save") == 0) {
            // The two options differ at their third character, 'l' for --load and 's' for --save,
            // and that picks the field to fill.
            if (i + 1 >= argc) {
                err << "arcade: " << a << " needs a file\n";
                return 2;
            }
            (a[2] == 'l' ? options.loadFile : options.saveFile) = argv[++i];
        } else if (std::strcmp(a, "--seed") == 0) {
            if (!value(v)) {
                err << "arcade: --seed needs a number\n";
                return 2;
            }
            options.seed = v;
        } else {
            // Not refused here: the host's parser below judges it, and only if a simulation was
            // asked for.
            others.emplace_back(a);
        }
    }
    if (!simulate) return -1;
    // The host's options mean nothing to a simulation, but a mistake among them is still one.
    host::HostOptions hostOptions;
    try {
        hostOptions = host::ParseHostOptions(others);
    } catch (const host::HostError& e) {
        err << "arcade: " << e.what() << '\n';
        return 2;
    }
    // Standard error carries the run's errors only; the game's log lines go to a log file in
    // the data folder (or nowhere when there is none).
    std::ofstream logFile;
    try {
        const std::filesystem::path root = host::DataFolders::ResolveRoot(hostOptions.dataDir);
        host::MakeFolders(root);
        logFile.open(root / "simulate.log", std::ios::trunc);
    } catch (const host::HostError&) {
    }
    // A stream that was never opened still tests true at first; its first write fails and sets the
    // error state, and later lines are skipped.
    host::SetLogSink([&logFile](std::string_view line) {
        if (logFile) logFile << line << '\n';
    });
    // The sink holds logFile by reference. As this object is declared after the file, it is
    // destroyed first and removes the sink while the file still exists, whichever return is taken.
    struct SinkReset {
        ~SinkReset() { host::SetLogSink({}); }
    } sinkReset;
    try {
        // Lives inside the try block, so its destructor has restored the global state before the
        // log sink is removed, also when the run throws.
        Simulation sim(options);
        sim.Start();
        sim.Run(out);
        out << sim.Digest() << '\n';
        // The digest is already printed by now, so a failed write costs the save and the exit code
        // but not the results.
        if (!options.saveFile.empty()) {
            const std::vector<uint8_t> image = sim.SaveImage();
            // Written whole or not at all: a failed write keeps the file that was there.
            try {
                host::WriteFileAtomically(options.saveFile,
                                          std::string_view(reinterpret_cast<const char*>(image.data()), image.size()),
                                          host::FileAccess::Shared);
            } catch (const host::HostError& e) {
                err << "arcade: " << e.what() << '\n';
                return 1;
            }
        }
    } catch (const std::exception& e) {
        err << "arcade: simulation failed: " << e.what() << '\n';
        return 1;
    }
    return 0;
}

}  // namespace game
