/*
 * Turns the running game into a save image and an image back into a running game. Saving gathers
 * the counters, delayed events, table rows, store, map, people and machines into blocks and writes
 * them as one record. Loading has two stages: Prepare checks the image and reads what it can into
 * fresh objects, then Commit moves those in and reads the rest straight into the live owners.
 * Load, restore and new game change the live game inside WithRollBack, which puts the earlier game
 * back on a throw. The map, people and camera are reached through one bound world, so SetSaveWorld
 * must come before these operations.
 */
#include "shell/AppDataSave.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <limits>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "app/Canvas.h"
#include "app/MainPanel.h"
#include "core/ByteArrayInputStream.h"
#include "core/ByteArrayOutputStream.h"
#include "core/Exception.h"
#include "core/IllegalFileException.h"
#include "core/Log.h"
#include "core/RecordStore.h"
#include "core/StreamUtil.h"
#include "gamedata/ActChara.h"
#include "gamedata/ActivityData.h"
#include "gamedata/BaseGameData.h"
#include "gamedata/EventData.h"
#include "gamedata/GameData.h"
#include "gamedata/GameTables.h"
#include "gamedata/GenerationData.h"
#include "gamedata/GuestData.h"
#include "gamedata/HscData.h"
#include "gamedata/ItemData.h"
#include "gamedata/SpCornerData.h"
#include "gamedata/TMBonusData.h"
#include "gamedata/TMData.h"
#include "gamedata/TableFile.h"
#include "services/Config.h"
#include "shell/AppData.h"
#include "shell/MyFormBase.h"
#include "shell/ShellHooks.h"
#include "store/DelayEvent.h"
#include "store/GameMachine.h"
#include "store/HumanWorld.h"
#include "store/UserData.h"
#include "world/Camera.h"
#include "world/Map.h"

using tfw::String;

namespace game {

namespace {

// Borrowed, not owned: whoever binds a world must unbind it with SetSaveWorld(nullptr) before
// destroying it.
GameSaveWorld* g_saveWorld = nullptr;

GameSaveWorld& World() {
    if (g_saveWorld == nullptr) throw tfw::InvalidOperationException(String(u"no game world is bound for the save"));
    return *g_saveWorld;
}

std::string TextOf(const std::exception_ptr& e) { return tfw::DescribeException(e).ToUtf8(); }

// Refusals of the image's content go through here as a FormatException. LoadGame treats one thrown
// while it prepares the image as damage to the record.
[[noreturn]] void Fail(const std::string& what) { throw tfw::FormatException(String::FromUtf8("game save: " + what)); }

// Turns a table pointer that is still null into a named failure, so callers can use the returned
// reference without a check of their own.
template <class Row>
RowList<Row>& Rows(RowList<Row>* rows, const char* table) {
    if (rows == nullptr) Fail(std::string("the table ") + table + " is not loaded");
    return *rows;
}

/// A block's stream must be read to its end: trailing bytes mean a count or layout that does
/// not match, so the block is refused instead of half understood.
void ExpectEnd(tfw::InputStream& in, int32_t block) {
    if (in.Remaining() > 0) Fail("block " + std::to_string(block) + " has " + std::to_string(in.Remaining()) + " bytes past its records");
}

template <class F>
tfw::ByteArray Block(F&& write) {
    // One buffer for the blocks of every save: after the first, no block grows it as it is written.
    thread_local tfw::ByteArrayOutputStream out;
    // Cleared at the start and not after use, so that bytes left by a writer that threw halfway
    // cannot lead the next block.
    out.Clear();
    write(out);
    return out.ToByteArray();
}

/// A table's rows read aside: copies of the live rows with the block's progress on them.
template <class Row>
struct RowsAside {
    RowList<Row>* live = nullptr;
    RowList<Row> read;
    // Assigns into the row objects that are already live instead of replacing them, so pointers to
    // rows held elsewhere stay valid. Row i goes back to the row it was copied from, which holds
    // only while the live table is not resized or reordered between ReadRows and here.
    void Commit() {
        for (size_t i = 0; i < read.size(); ++i) *(*live)[i] = std::move(*read[i]);
    }
};

// Starts from full copies of the live rows, so whatever the block does not carry keeps the loaded
// table's value. A throw at any point drops the copies and leaves the live rows alone.
template <class Row>
RowsAside<Row> ReadRows(RowList<Row>* live, const char* table, std::span<const uint8_t> block) {
    RowsAside<Row> aside;
    aside.live = &Rows(live, table);
    aside.read.reserve(aside.live->size());
    for (const auto& row : *aside.live) {
        // The copy below dereferences the row, so a null entry has to be refused first.
        if (!row) Fail(std::string("the table ") + table + " has a gap");
        aside.read.push_back(std::make_unique<Row>(*row));
    }
    DeserializeRows(aside.read, block, String::FromUtf8(table));
    return aside;
}

/// Everything of an image that can be read without touching the live game.
struct Prepared {
    // Kept whole because Commit still reads the store, people, machine and camera blocks from it,
    // and because it becomes AppData's save_ at the end.
    tfw::Property image;
    std::vector<int32_t> eventNum;
    std::vector<DelayEvent> delays;
    RowsAside<ActChara> actChara;
    RowsAside<ActivityData> activity;
    RowsAside<BaseGameData> baseGame;
    RowsAside<GuestData> guest;
    RowsAside<HscData> hsc;
    RowsAside<ItemData> item;
    RowsAside<TMData> tm;
    RowsAside<TMBonusData> tmBonus;
    RowsAside<SpCornerData> spCorner;
    RowsAside<GenerationData> generation;
    RowList<GameData> titles;
    std::unique_ptr<Map> map;
};

// Gives a view into the image's own bytes: the image must outlive it, and the index is not checked
// here. Prepare makes sure of the block count before the first call.
std::span<const uint8_t> BlockOf(const tfw::Property& image, int32_t index) {
    return (*image.bins)[static_cast<size_t>(index)].Span();
}

Prepared Prepare(tfw::Property image) {
    // The sizes must match exactly because the code after this indexes these lists by constant
    // without further checks. At least one child is needed since the run counters are read from
    // child 0.
    if (!image.ints || image.ints->size() != static_cast<size_t>(AppData::SAVEI_END) || !image.lngs ||
        image.lngs->size() != static_cast<size_t>(AppData::SAVEL_END) || !image.strs ||
        image.strs->size() != static_cast<size_t>(AppData::SAVES_END) || !image.bins ||
        image.bins->size() != static_cast<size_t>(AppData::SAVEB_END) || !image.pros || image.pros->empty())
        Fail("the image does not have the game save's shape");
    for (const tfw::ByteArray& b : *image.bins)
        if (b.IsNull()) Fail("a block is missing");
    Prepared p;
    GameTables& t = GameTables::Current();

    // The run counters: as many as are stored and fit the event table.
    p.eventNum.assign(Rows(t.eventData_, "events").size(), 0);
    const tfw::Property* child = (*image.pros)[0].get();
    // With three stored counters 2, 0, 1 and five events the result is 2, 0, 1, 0, 0; with five
    // stored and three events only the first three are taken. A missing child or list leaves them
    // all zero.
    if (child != nullptr && child->ints) {
        const size_t n = std::min(child->ints->size(), p.eventNum.size());
        std::copy_n(child->ints->begin(), n, p.eventNum.begin());
    }
    {
        tfw::ByteArrayInputStream in(BlockOf(image, AppData::SAVEB_DELAY_EVENTS));
        p.delays = DelayEvent::DeserializeList(in);
        ExpectEnd(in, AppData::SAVEB_DELAY_EVENTS);
    }
    p.actChara = ReadRows(t.actChara_, "battleChara.txt", BlockOf(image, AppData::SAVEB_ACTCHARADATA));
    p.activity = ReadRows(t.activityData_, "activityPlan.txt", BlockOf(image, AppData::SAVEB_ACTIVITYDATA));
    p.baseGame = ReadRows(t.baseGameData_, "tenantData.txt", BlockOf(image, AppData::SAVEB_BASEGAMEDATA));
    p.guest = ReadRows(t.guestData_, "guestData.txt", BlockOf(image, AppData::SAVEB_GUESTDATA));
    p.hsc = ReadRows(t.hscData_, "hscData.txt", BlockOf(image, AppData::SAVEB_HSCDATA));
    p.item = ReadRows(t.itemData_, "item.txt", BlockOf(image, AppData::SAVEB_ITEMDATA));
    p.tm = ReadRows(t.tmData_, "tm.txt", BlockOf(image, AppData::SAVEB_TMDATA));
    p.tmBonus = ReadRows(t.tmBonusData_, "tmBonusData.txt", BlockOf(image, AppData::SAVEB_TMBONUSDATA));
    p.spCorner = ReadRows(t.spCornerData_, "spCornerData.txt", BlockOf(image, AppData::SAVEB_SPCORNERDATA));
    p.generation = ReadRows(t.generationData_, "generationData.txt", BlockOf(image, AppData::SAVEB_GENERATIONDATA));
    p.titles = GameData::DeserializeList(BlockOf(image, AppData::SAVEB_GAMEDATA));
    {
        // The map needs its environment before its cells can be read. It stays owned here until
        // Commit, so a block that fails to read destroys this map and not the live one.
        auto map = std::make_unique<Map>();
        map->Init(World().Env());
        tfw::ByteArrayInputStream in(BlockOf(image, AppData::SAVEB_MAP));
        map->Deserialize(in);
        ExpectEnd(in, AppData::SAVEB_MAP);
        p.map = std::move(map);
    }
    // Moved last, since the reads above take their views from the local image.
    p.image = std::move(image);
    return p;
}

/// Puts a prepared image into the live game. The store, people and machines read into their
/// live owners here, so a failure leaves the game mixed: the caller rolls back.
void Commit(Prepared& p) {
    GameSaveWorld& world = World();
    UserData* u = UserData::GetInstance();
    // The old store content and machines are let go first, while the old map is still in place; it
    // is replaced only further down.
    u->ResetStore();
    GameMachine::ClearAll();
    u->titles_ = std::move(p.titles);
    u->SyncGameDataList();
    {
        tfw::ByteArrayInputStream in(BlockOf(p.image, AppData::SAVEB_USERDATA));
        u->Deserialize(in);
        ExpectEnd(in, AppData::SAVEB_USERDATA);
    }
    // The map handed back is not kept, so the old one is destroyed on this line. The prepared map
    // is given away, which is why a Prepared can be committed only once.
    world.SwapMap(std::move(p.map));
    {
        // People are read from two blocks in one call. Both streams are checked afterwards, as
        // either one could hold more than was read.
        tfw::ByteArrayInputStream humans(BlockOf(p.image, AppData::SAVEB_HUMAN));
        tfw::ByteArrayInputStream groups(BlockOf(p.image, AppData::SAVEB_GROUP));
        world.People().Deserialize(humans, groups);
        ExpectEnd(humans, AppData::SAVEB_HUMAN);
        ExpectEnd(groups, AppData::SAVEB_GROUP);
    }
    // The machines are read once the new map is in. The world then refreshes what points at them,
    // and only after that do the map and the store run their final passes, the map's being handed
    // the new machine list.
    GameMachine::LoadList(BlockOf(p.image, AppData::SAVEB_GAMEMACHINE));
    world.MachinesReplaced();
    world.CurrentMap()->DeserializeFinal(GameMachine::MapMachines());
    u->DeserializeFinal();
    {
        tfw::ByteArrayInputStream in(BlockOf(p.image, AppData::SAVEB_CAMERA));
        world.GetCamera().Deserialize(in);
        ExpectEnd(in, AppData::SAVEB_CAMERA);
    }
    // Nothing below can fail.
    p.actChara.Commit();
    p.activity.Commit();
    p.baseGame.Commit();
    p.guest.Commit();
    p.hsc.Commit();
    p.item.Commit();
    p.tm.Commit();
    p.tmBonus.Commit();
    p.spCorner.Commit();
    p.generation.Commit();
    AppData& app = *AppData::GetInstance();
    app.eventNum_ = std::move(p.eventNum);
    app.delayEvents_ = std::move(p.delays);
    // The read blocks are let go; block 0 stays, as the next save rewrites them all anyway.
    for (int32_t i = AppData::SAVEB_DELAY_EVENTS + 1; i < AppData::SAVEB_END; ++i)
        (*p.image.bins)[static_cast<size_t>(i)] = tfw::ByteArray();
    // Apart from the delayed events, the blocks in save_ are now empty, so they must not be read
    // until GameSaveBlocks::Write has filled them again. The integers, strings and children stay
    // in use by the running game.
    app.save_ = std::move(p.image);
}

/// The live game back to having none (the load that failed had no game to fall back on).
void ClearLive(std::unique_ptr<Map> map) {
    GameSaveWorld& world = World();
    UserData* u = UserData::GetInstance();
    u->ResetStore();
    GameMachine::ClearAll();
    world.People().Clear();
    // By now the machines and people have been cleared, so the old map can be destroyed here. A
    // null map leaves the world without one.
    world.SwapMap(std::move(map));
    world.MachinesReplaced();
}

/// The running game as an image, to fall back on; none when no game is running.
std::optional<tfw::ByteArray> Snapshot() {
    // All of these are needed for a full image: app data, a save in progress, a bound world and a
    // map in it. If one is missing, WithRollBack clears the live game instead of restoring it.
    AppData* app = AppData::Peek();
    if (app == nullptr || !app->save_ || g_saveWorld == nullptr || g_saveWorld->CurrentMap() == nullptr)
        return std::nullopt;
    // Works on a copy with a step counter of its own, so taking the snapshot changes neither save_
    // nor the saveLine_ of a real save.
    tfw::Property image(*app->save_);
    int32_t line = 0;
    GameSaveBlocks::Write(image, line);
    return image.ToByteArray();
}

/// Runs `change` on the live game; if it throws, the game before it is put back and the
/// failure goes on to the caller.
template <class F>
void WithRollBack(F&& change) {
    AppData& app = *AppData::GetInstance();
    // Taken before anything changes: if the running game cannot be written out, the throw leaves
    // from here and `change` never runs.
    std::optional<tfw::ByteArray> before = Snapshot();
    // These three are kept beside the image because Commit replaces them, and with emptied blocks
    // in the case of save_. The exact earlier values are put back whichever way the roll-back
    // goes.
    std::optional<tfw::Property> saveBefore = app.save_;
    std::vector<int32_t> eventsBefore = app.eventNum_;
    std::vector<DelayEvent> delaysBefore = app.delayEvents_;
    try {
        change();
    } catch (...) {
        // Held before the inner try, where a second exception could become the current one. The
        // caller is to get the failure that started the roll-back.
        const std::exception_ptr failure = std::current_exception();
        try {
            if (before) {
                // The earlier game comes back by the same Prepare and Commit path that a load
                // takes, so whatever a save writes must also be readable here.
                tfw::Property image = AppData::NewSaveImage();
                image.Load(*before);
                Prepared p = Prepare(std::move(image));
                Commit(p);
            } else {
                ClearLive(nullptr);
            }
        } catch (...) {
            // The game's own image did not read back: nothing sound is left to run.
            tfw::Log::Info(String(u"game save: the running game could not be put back"), std::current_exception());
            ClearLive(nullptr);
            // Without a save the app counts as having no game, and LoadGame then skips rebuilding
            // the screen.
            saveBefore.reset();
        }
        app.save_ = std::move(saveBefore);
        app.eventNum_ = std::move(eventsBefore);
        app.delayEvents_ = std::move(delaysBefore);
        std::rethrow_exception(failure);
    }
}

/// For the log only: an owned title whose facility kind another plain title after it shares.
void LogDuplicateTitles() {
    if (!tfw::Config::PRINT) return;
    UserData* u = UserData::GetInstance();
    const GameData* devel = GameData::Get_develGameData();
    bool found = false;
    const auto& titles = u->titles_;
    // Each pair is compared once and the search stops at a title's first match. Three plain titles
    // of the same facility therefore give two lines: the first matches the second, and the second
    // matches the third.
    for (size_t i = 0; i < titles.size(); ++i) {
        const GameData* a = titles[i].get();
        if (a == nullptr || a == devel) continue;
        for (size_t j = i + 1; j < titles.size(); ++j) {
            const GameData* b = titles[j].get();
            if (b == nullptr || b == devel) continue;
            if (a->setInfo_ == 0 && b->setInfo_ == 0 && a->GetBaseGameData().id_ == b->GetBaseGameData().id_) {
                AppData::LogOut(String(u"duplicate title ") + a->name_ + String(u" of facility ") +
                                String::FromUtf8(std::to_string(a->GetBaseGameData().id_)));
                found = true;
                break;
            }
        }
    }
    if (!found) AppData::LogOut(String(u"no duplicate titles"));
}

}  // namespace

void AppData::SetSaveWorld(GameSaveWorld* world) { g_saveWorld = world; }

GameSaveWorld* AppData::SaveWorld() { return g_saveWorld; }

// Replaces the image's blocks one at a time, so a throw can leave some new and some old; Snapshot
// passes a copy for that reason. `saveLine` keeps the mark of the last step begun, which tells how
// far a failed write got.
void GameSaveBlocks::Write(tfw::Property& image, int32_t& saveLine) {
    AppData& app = *AppData::GetInstance();
    GameSaveWorld& world = World();
    GameTables& t = GameTables::Current();
    UserData* u = UserData::GetInstance();
    Map* map = world.CurrentMap();
    if (map == nullptr) throw tfw::InvalidOperationException(String(u"game save: no map to save"));
    if (!image.pros || image.pros->empty() || !image.bins || image.bins->size() != static_cast<size_t>(AppData::SAVEB_END) ||
        !image.ints || image.ints->size() != static_cast<size_t>(AppData::SAVEI_END))
        throw tfw::InvalidOperationException(String(u"game save: the image does not have the game save's shape"));
    (*image.ints)[AppData::SAVEI_SAVEDATA_VERSION] = 1;
    saveLine = 0;
    // An image may come with an empty slot for this child, so it is made on demand before the
    // counters are stored in it.
    if (!(*image.pros)[0]) (*image.pros)[0] = std::make_unique<tfw::Property>();
    (*image.pros)[0]->ints = app.eventNum_;
    saveLine = 1;
    auto& bins = *image.bins;
    auto put = [&](int32_t index, tfw::ByteArray bytes) { bins[static_cast<size_t>(index)] = std::move(bytes); };
    auto rowsBlock = [](auto* rows, const char* table) {
        return Block([&](tfw::OutputStream& o) { SerializeRows(Rows(rows, table), o); });
    };
    put(AppData::SAVEB_DELAY_EVENTS, Block([&](tfw::OutputStream& o) {
            // The count goes first so that the reader knows how many events follow. Mark 2 means
            // an event is being written and 3 that it is done; with no events the mark goes from 1
            // straight to 4.
            tfw::StreamUtil::WriteInt(o, static_cast<int32_t>(app.delayEvents_.size()));
            for (const DelayEvent& e : app.delayEvents_) {
                saveLine = 2;
                e.Serialize(o);
                saveLine = 3;
            }
        }));
    saveLine = 4;
    put(AppData::SAVEB_ACTCHARADATA, rowsBlock(t.actChara_, "battleChara.txt"));
    saveLine = 8;
    put(AppData::SAVEB_ACTIVITYDATA, rowsBlock(t.activityData_, "activityPlan.txt"));
    put(AppData::SAVEB_BASEGAMEDATA, rowsBlock(t.baseGameData_, "tenantData.txt"));
    put(AppData::SAVEB_GUESTDATA, rowsBlock(t.guestData_, "guestData.txt"));
    put(AppData::SAVEB_HSCDATA, rowsBlock(t.hscData_, "hscData.txt"));
    put(AppData::SAVEB_ITEMDATA, rowsBlock(t.itemData_, "item.txt"));
    put(AppData::SAVEB_TMDATA, rowsBlock(t.tmData_, "tm.txt"));
    put(AppData::SAVEB_TMBONUSDATA, rowsBlock(t.tmBonusData_, "tmBonusData.txt"));
    put(AppData::SAVEB_SPCORNERDATA, rowsBlock(t.spCornerData_, "spCornerData.txt"));
    put(AppData::SAVEB_GENERATIONDATA, rowsBlock(t.generationData_, "generationData.txt"));
    put(AppData::SAVEB_USERDATA, Block([&](tfw::OutputStream& o) { u->Serialize(o); }));
    saveLine = 27;
    // The marks are labels and not a running count: the camera sets 27 and the map after it sets
    // 18, so a larger number does not mean a later step.
    put(AppData::SAVEB_CAMERA, Block([&](tfw::OutputStream& o) { world.GetCamera().Serialize(o); }));
    saveLine = 18;
    // The map is written together with the current machine list, the same kind of list
    // DeserializeFinal is given on loading.
    put(AppData::SAVEB_MAP, Block([&](tfw::OutputStream& o) { map->Serialize(o, GameMachine::MapMachines()); }));
    saveLine = 18;
    put(AppData::SAVEB_HUMAN, Block([&](tfw::OutputStream& o) { world.People().SerializeHumans(o); }));
    put(AppData::SAVEB_GROUP, Block([&](tfw::OutputStream& o) { world.People().SerializeGroups(o); }));
    put(AppData::SAVEB_GAMEDATA,
        Block([&](tfw::OutputStream& o) { GameData::SerializeList(u->titles_, o); }));
    put(AppData::SAVEB_GAMEMACHINE, GameMachine::SerializeList());
    if (tfw::Config::PRINT) {
        for (size_t i = 0; i < bins.size(); ++i)
            AppData::LogOut(String::FromUtf8("save block " + std::to_string(i) + ": " + std::to_string(bins[i].Length()) + " bytes"));
    }
}

// Bytes that do not parse or do not fit are refused by Prepare before the roll-back even takes its
// snapshot. This neither touches the record store nor tells the screen that the game changed;
// LoadGame adds both.
void GameSaveBlocks::Restore(const tfw::ByteArray& bytes) {
    if (bytes.IsNull() || bytes.Length() == 0) Fail("the record is empty");
    tfw::Property image = AppData::NewSaveImage();
    image.Load(bytes);
    Prepared p = Prepare(std::move(image));
    WithRollBack([&] { Commit(p); });
}

void AppData::SaveGame(bool autosave) {
    if (!save_) throw tfw::InvalidOperationException(String(u"game save: no game in progress"));
    if (!sysSave_) throw tfw::InvalidOperationException(String(u"game save: no system save in memory"));
    // Removes the record store's listener however the save ends, by return or by throw. It is
    // declared after the two checks, so a save refused by them leaves the listener in place.
    struct ListenerOff {
        ~ListenerOff() { tfw::RecordStore::SetListener(nullptr); }
    } listenerOff;
    GameSaveBlocks::Write(*save_, saveLine_);
    {
        RowList<GuestData>& guests = Rows(GameTables::Current().guestData_, "guestData.txt");
        tfw::ByteArrayOutputStream out;
        // Guest states also go into the system save, two bytes each in table order, so a state
        // must fit in 16 bits. They reach storage with SaveSystem at the end.
        for (const auto& g : guests) tfw::StreamUtil::WriteShort(out, static_cast<int16_t>(g->state_));
        (*sysSave_->bins)[SYSSAVEB_GUEST_STATE] = out.ToByteArray();
    }
    tfw::RecordStore rs = tfw::RecordStore::OpenRecordStore(RS_SYSTEM);
    // Manual and automatic saves of a slot never share a record: slot 0 uses 1 and 3, slot 1 uses
    // 2 and 4.
    const int32_t length = rs.WriteRecord(GameSaveBlocks::RecordOf(currentSaveSlot_, autosave), *save_);
    if (tfw::Config::PRINT)
        LogOut(String::FromUtf8("game save " + std::to_string(length) + " bytes, " +
                                std::to_string(length / 1024) + " KB"));
    // From this mark on the game's own record has been written, so a failure at 31 or 32 concerns
    // only the slot's stamp or the system save.
    saveLine_ = 31;
    StampSlot(currentSaveSlot_, autosave);
    saveLine_ = 32;
    SaveSystem();
}

// Finds the kind of failure by rethrowing it and seeing which handler catches it. An I/O error
// gives the message about the folder; anything else, a null pointer included, gives the general
// one with the step number.
String AppData::SaveFailureText(const std::exception_ptr& e, int32_t step) {
    // Writing a record fails with an I/O error: a read-only or full folder, or one taken away.
    bool folder = false;
    try {
        if (e) std::rethrow_exception(e);
    } catch (const tfw::IOException&) {
        folder = true;
    } catch (...) {
    }
    if (folder)
        return MyFormBase::LT(
            String(u"セーブできませんでした。\n保存先のフォルダに書き込めません。\n前回のセーブはそのまま残っています。"));
    return MyFormBase::LT(String(u"セーブできませんでした【<0>】。\n前回のセーブはそのまま残っています。"),
                          step);
}

// Writes the autosave with the earlier time in place of the current one. With a time of 1200 and
// an old time of 900, the record holds 900 while the running game continues at 1200.
void AppData::SaveGameAtMonthEnd() {
    if (!save_) throw tfw::InvalidOperationException(String(u"game save: no game in progress"));
    auto& ints = *save_->ints;
    const int32_t now = ints[SAVEI_TIME];
    ints[SAVEI_TIME] = ints[SAVEI_TIME_OLD];
    // A destructor does this so that the running game gets its time back even when SaveGame
    // throws. It refers to the list inside save_, which therefore must not be replaced during the
    // save.
    struct PutBack {
        std::vector<int32_t>& ints;
        int32_t now;
        ~PutBack() { ints[AppData::SAVEI_TIME] = now; }
    } putBack{ints, now};
    SaveGame(true);
}

// Reports a failed load through the returned status instead of throwing it on. The record is read
// and prepared first, and the running game is touched only once that has worked.
GameLoadStatus AppData::LoadGame(int32_t slot, bool autosave) {
    GameLoadStatus status;
    if (slot < 0 || slot > 1) {
        status.ok = false;
        status.error = "game save: no slot " + std::to_string(slot);
        return status;
    }
    bool damaged = false;  // the record was read and is not a game: it goes aside
    // Noted now because a failed roll-back empties save_. The screen is rebuilt at the end only if
    // a game was running before and is still there.
    const bool wasRunning = save_.has_value();
    try {
        tfw::RecordStore rs = tfw::RecordStore::OpenRecordStore(RS_SYSTEM);
        tfw::ByteArray bytes;
        try {
            // Only an illegal file counts as damage at this point. Other read failures, such as an
            // I/O error, say nothing about the content, so the record stays where it is.
            bytes = rs.ReadRecord(GameSaveBlocks::RecordOf(slot, autosave));
        } catch (const tfw::IllegalFileException&) {
            damaged = true;  // cut short or its checksum fails
            throw;
        }
        std::optional<Prepared> prepared;
        try {
            if (bytes.IsNull() || bytes.Length() == 0) Fail("the record is empty");
            tfw::Property image = NewSaveImage();
            image.Load(bytes);
            prepared.emplace(Prepare(std::move(image)));
            // A save written elsewhere may hold a name the panel would not have let through.
            String& storeName = prepared->image.strs->at(SAVES_NAME);
            storeName = StoreName(storeName);
        } catch (...) {
            damaged = true;
            throw;
        }
        // Every step after the swap is inside the roll-back: a load either runs its game on a
        // rebuilt screen or leaves the game before it.
        WithRollBack([&] {
            Commit(*prepared);
            // A facility kind's first value is a size and never negative; older saves may hold it so.
            if (RowList<BaseGameData>* kinds = GameTables::Current().baseGameData_) {
                for (auto& kind : *kinds) {
                    int32_t& v = kind->data_[0];
                    // A stored -6 becomes 6. The smallest 32-bit value has no positive counterpart
                    // and negating it would overflow, so it becomes the largest one instead.
                    if (v < 0) v = v == std::numeric_limits<int32_t>::min() ? std::numeric_limits<int32_t>::max() : -v;
                }
            }
            if (g_saveWorld != nullptr) g_saveWorld->GameReplaced(true);
            if (ShellHooks::GameReplaced) ShellHooks::GameReplaced(*this, true);
        });
    } catch (...) {
        tfw::Log::Info(std::current_exception());
        tfw::RecordStore::SetListener(nullptr);
        status.ok = false;
        status.error = TextOf(std::current_exception());
        // A failure after the image was prepared, in Commit or in the screen rebuild, leaves the
        // record in its slot.
        if (damaged) SetDamagedRecordAside(slot, autosave);
        // The game put back gets its screen back too.
        if (wasRunning && save_) {
            // A second failure here is only logged, so the status keeps the reason the load itself
            // failed.
            try {
                if (g_saveWorld != nullptr) g_saveWorld->GameReplaced(true);
                if (ShellHooks::GameReplaced) ShellHooks::GameReplaced(*this, true);
            } catch (...) {
                tfw::Log::Info(String(u"game save: the screen of the game put back was not rebuilt"),
                               std::current_exception());
            }
        }
        return status;
    }
    tfw::RecordStore::SetListener(nullptr);
    // The slot becomes the running one only with a game from it: a failed load must not let the
    // next autosave write the previous game over this slot's record.
    currentSaveSlot_ = slot;
    if (sysSave_) {
        (*sysSave_->ints)[SYSSAVEI_CURRENT_SAVE] = slot;
        SaveSystem();
    }
    // The duplicate check is only for the log, so an error in it must not turn a finished load
    // into a failed one.
    try {
        LogDuplicateTitles();
    } catch (...) {
        tfw::Log::Info(std::current_exception());
    }
    return status;
}

// Used for new games and loaded ones alike, so both follow the panel's rules. A name with nothing
// left after conforming gets the default one, which keeps the store name from being empty.
String AppData::StoreName(const String& name) {
    const String kept = tfw::panel::MainPanel::Conform(name, kStoreNameMax);
    return kept.Length() > 0 ? kept : String(u"すこやか店");
}

void AppData::NewGame(int32_t slot, const String& name) {
    if (slot < 0 || slot > 1) throw tfw::ArgumentException(String::FromUtf8("game save: no slot " + std::to_string(slot)));
    // The world and the event table are looked up before the roll-back begins, so a missing one
    // throws while the running game is still untouched.
    GameSaveWorld& world = World();
    RowList<EventData>& events = Rows(GameTables::Current().eventData_, "events");
    WithRollBack([&] {
        tfw::Property image = NewSaveImage();
        (*image.strs)[SAVES_NAME] = StoreName(name);
        UserData* u = UserData::GetInstance();
        u->ResetStore();
        world.People().Clear();
        // A map that cannot be built ends the new game here (the roll-back puts the old one back).
        std::unique_ptr<Map> map = Map::CreateMap(world.Env(), world.Builder());
        world.SwapMap(std::move(map));
        world.MachinesReplaced();
        // The new image goes in before the store starts its new game, so anything that reads save_
        // during that call sees the new game's values and not the previous ones.
        save_ = std::move(image);
        eventNum_.assign(events.size(), 0);
        delayEvents_.clear();
        u->NewGame();
        world.GetCamera().Init();
    });
    // Reached only when the new game stands; after a roll-back the old slot remains the current
    // one.
    currentSaveSlot_ = slot;
    if (sysSave_) {
        (*sysSave_->ints)[SYSSAVEI_CURRENT_SAVE] = slot;
        if (!SaveSystem()) tfw::Log::Info(String(u"new game: the system save was not written"));
        (*sysSave_->ints)[SYSSAVEI_SCREEN_ORIENTATION] = 0;
    }
    // Passing false tells the world and the shell hook that the game was started and not loaded.
    world.GameReplaced(false);
    if (ShellHooks::GameReplaced) ShellHooks::GameReplaced(*this, false);
    if (canvas_ != nullptr) canvas_->SetLinearFilterEnable(false);
}

void AppData::ReleaseGame() {
    // ClearLive needs a bound world and would throw without one, so in that case only the store
    // and the machines are cleared.
    if (g_saveWorld != nullptr) {
        ClearLive(nullptr);
    } else if (UserData* u = UserData::GetInstance()) {
        u->ResetStore();
        GameMachine::ClearAll();
    }
    save_.reset();
    delayEvents_.clear();
}

}  // namespace game
