// The boot's loading block: the master data (fourteen tables, four texts, the event table), the
// resource packs and the post-load preparation.
#include "shell/BootLoader.h"

#include <any>
#include <functional>
#include <string>
#include <utility>

#include "app/Canvas.h"
#include "core/Exception.h"
#include "core/JInteger.h"
#include "core/JString.h"
#include "core/JThread.h"
#include "core/JarInflater.h"
#include "core/Log.h"
#include "core/RecordStore.h"
#include "core/StringUtil.h"
#include "core/UiThreadDispatcher.h"
#include "gamedata/ActChara.h"
#include "gamedata/ActData.h"
#include "gamedata/ActivityData.h"
#include "gamedata/AttackData.h"
#include "gamedata/BaseData.h"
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
#include "gamedata/SpCornerData.h"
#include "gamedata/TMBonusData.h"
#include "gamedata/TMData.h"
#include "gamedata/TableFile.h"
#include "resources/Image.h"
#include "resources/ResourceManager.h"
#include "resources/SoundBase.h"
#include "services/Config.h"
#include "shell/AppData.h"
#include "shell/MyFormBase.h"
#include "shell/TalkRecord.h"
#include "store/DelayEvent.h"
#include "store/HumanTables.h"
#include "store/UserData.h"
#include "tournament/TournamentManager.h"
#include "world/Map.h"
#include "world/Mapchip.h"
#include "world/RouteSearch.h"

namespace game {

using tfw::String;

/// What one loading block reads, before it is moved into AppData.
struct BootLoader::Loaded {
    RowList<TMData> tmData;
    RowList<TMBonusData> tmBonusData;
    RowList<MapchipData> mapchipData;
    RowList<BaseGameData> baseGameData;
    RowList<GuestData> guestData;
    RowList<ActivityData> activityData;
    RowList<GenerationData> generationData;
    RowList<RankUpTerm> rankUpTerm;
    RowList<HscData> hscData;
    RowList<ActData> actData;
    RowList<AttackData> attackData;
    RowList<ActChara> actChara;
    RowList<ItemData> itemData;
    RowList<SpCornerData> spCornerData;
    RowList<EventData> eventData;
    // Filled by LoadTable as each table is read, with the ids that rows hold into other tables.
    // CheckTables resolves them once all the tables are in.
    TableReferences refs;
    std::vector<String> manualTexts;
    std::vector<String> talks;
    std::vector<int32_t> newsTypes;
    std::vector<String> newsTitles;
    std::vector<String> newsTexts;
    std::vector<String> eventMsgs;
    // Packs by record number (the title pack goes to the title form, the sound pack is the UI's).
    std::array<std::unique_ptr<tfw::ResourceManager>, AppData::RSRES_END> packs;

    // The result only points at this object's own lists, so it is good while this Loaded stays
    // alive and before Commit moves the lists out.
    GameTables Tables() {
        GameTables t;
        t.tmData_ = &tmData;
        t.tmBonusData_ = &tmBonusData;
        t.mapchipData_ = &mapchipData;
        t.baseGameData_ = &baseGameData;
        t.guestData_ = &guestData;
        t.activityData_ = &activityData;
        t.generationData_ = &generationData;
        t.rankUpTerm_ = &rankUpTerm;
        t.hscData_ = &hscData;
        t.actData_ = &actData;
        t.attackData_ = &attackData;
        t.actChara_ = &actChara;
        t.itemData_ = &itemData;
        t.spCornerData_ = &spCornerData;
        t.eventData_ = &eventData;
        return t;
    }
};

namespace {

// Used to name the culprit in error messages. at() throws when the record has no file name,
// instead of reading past the list.
String FileOfRecord(int32_t record) {
    String name = AppData::RSFILENAMESS()[AppData::RS_RESOURCE].at(static_cast<size_t>(record));
    return name + String(u".dat");
}

/// The resource packs in their load order.
constexpr std::array<int32_t, 11> kPackOrder{
    AppData::RSRES_COM,        AppData::RSRES_TITLE, AppData::RSRES_EVENT,      AppData::RSRES_EFFECT,
    AppData::RSRES_TOVRA,      AppData::RSRES_TOURNAMENT, AppData::RSRES_GAMEANIME, AppData::RSRES_HUMAN,
    AppData::RSRES_HUMANWOMAN, AppData::RSRES_CLERK, AppData::RSRES_MAPCHIP};

/// A failure of a step, named by its file, with the cause kept inside.
[[noreturn]] void FailStep(const String& file, const std::exception_ptr& cause) {
    // The message joins the file and the described cause, and the cause itself travels along, so a
    // caller can still get at the first exception.
    throw tfw::IOException(file + String(u": ") + tfw::DescribeException(cause), cause);
}

/// The text entry `name` of the archive, whole, decoded as UTF-8 (through the language pack).
String ReadText(tfw::JarInflater& jar, const String& name) {
    const tfw::ByteArray bytes = jar.GetData(name);
    if (bytes.IsNull()) throw tfw::FileNotFoundException(name + String(u": the file is missing from the archive"));
    return tfw::JString::New(bytes.Span());
}

/// Pieces between "|", each trimmed, empty ones kept (a final "|" gives a last, empty piece).
std::vector<String> Pieces(const String& text) {
    // An empty text becomes one empty piece here, without a split. An empty news.txt therefore
    // counts as one record and then fails the three-field check in ReadTexts.
    if (text.Length() == 0) return {String(u"")};
    return tfw::util::StringUtil::Split(text, String(u"|"));
}

}  // namespace

// Constructor and destructor are defined here because the header only declares ResourceManager;
// the unique_ptr member needs the full type to delete a pack.
BootLoader::BootLoader() = default;

BootLoader::~BootLoader() = default;

std::unique_ptr<tfw::ResourceManager> BootLoader::TakeTitlePack() { return std::move(titlePack_); }

// Order matters throughout: packs are prepared, tables and texts read and checked, packs loaded,
// the sound task awaited, and only then does Commit move the results into app. An exception before
// Commit leaves the tables in app untouched, as everything read so far sits in the local Loaded.
void BootLoader::Load(AppData& app) {
    loadMax_.store(LOAD_MAX);
    loadCnt_.store(0);
    // The old pack goes before anything is read, so resCom_ stays null from here until Commit
    // fills it.
    if (app.resCom_) {
        app.resCom_->Dispose();
        app.resCom_.reset();
    }
    // The first counted step. With 14 tables, 4 texts, the event table, 11 packs and the sound
    // pack, the meter ends at 1 + 14 + 4 + 1 + 11 + 1 = 32, which is LOAD_STEPS.
    loadCnt_.store(1);

    Loaded loaded;
    // Every pack's pictures are queued for the decode threads first, in the packs' load order:
    // they decode while the tables are read and the packs load in turn.
    struct DropQueued {
        // Runs on each way out of Load, exceptions included. It is declared after loaded, so it is
        // destroyed first and the queue is emptied before the packs in loaded go away.
        ~DropQueued() { tfw::ResourceManager::DropQueuedPictures(); }
    } dropQueued;
    // Packs are stored by record number, not by their place in kPackOrder, so that LoadPack and
    // Commit can find them by the same constant.
    for (int32_t record : kPackOrder)
        loaded.packs[static_cast<size_t>(record)] = PreparePack(record);

    std::unique_ptr<tfw::JarInflater> jar;
    struct CloseJar {
        std::unique_ptr<tfw::JarInflater>& jar;
        // Holds a reference to the pointer, so it sees the archive opened later. Once the normal
        // path has reset jar this does nothing, and the archive is not closed a second time.
        ~CloseJar() {
            if (jar) jar->Close();
        }
    } closeJar{jar};
    try {
        // The bytes are null when the record is absent. That case is thrown inside the try, so it
        // leaves with the archive's file name in front like the other failures here.
        const tfw::ByteArray xls = tfw::RecordStore::ReadRecord(AppData::RS_RESOURCE, AppData::RSRES_XLS);
        if (xls.IsNull()) throw tfw::FileNotFoundException(String(u"the master-data archive is missing"));
        jar = std::make_unique<tfw::JarInflater>(xls);
    } catch (...) {
        FailStep(FileOfRecord(AppData::RSRES_XLS), std::current_exception());
    }
    // Tables come before texts: the check of talk.txt needs the row counts of guestData and
    // tmData.
    ReadTables(*jar, loaded);
    ReadTexts(*jar, loaded);
    try {
        // Read apart from the other tables because it takes TableIds::Free and its rows pass
        // through AdjustDataList before they are kept.
        RowList<EventData> events = LoadTable<EventData>(String(EventData::TABLE),
                                                         LoadTableLines(*jar, String(EventData::TABLE)),
                                                         &loaded.refs, TableIds::Free);
        loaded.eventData = AppData::AdjustDataList(std::move(events), AppData::ADJUST_EVENT);
    } catch (...) {
        FailStep(String(EventData::TABLE), std::current_exception());
    }
    Step();
    // Waits until the event table is in too, since a row may refer to a table that is read after
    // its own.
    CheckTables(loaded);

    for (int32_t record : kPackOrder) {
        // The sound pack is made on the UI thread meanwhile, after the game-animation pack.
        LoadPack(*loaded.packs[static_cast<size_t>(record)], record);
        // The sound task is queued once, right after this pack, and runs while the loader goes on
        // with the remaining packs of kPackOrder.
        if (record == AppData::RSRES_GAMEANIME) QueueSoundPack(app);
    }
    // Must come before Commit: a failed sound pack throws here, while the tables in app are still
    // the old ones.
    WaitSoundPack();
    jar->Close();
    jar.reset();
    Commit(app, loaded);

    CreateAllClass();
    GuestData::Setting();
    // Needs the committed list. Before Commit app holds the old rows, and after it the list in
    // loaded has been moved from.
    SpCornerData::ChOverLapData(app.spCornerData_);
    tfw::Image::SetSourceImageValidateFrames(10);
}

void BootLoader::ReadTables(tfw::JarInflater& jar, Loaded& out) {
    // Row is deduced from the list passed in, so a file name and its list are all a call needs. A
    // stop request is looked at before each table, and the step is counted only after the table
    // has read without an exception.
    auto table = [&]<class Row>(const char16_t* name, RowList<Row>& rows) {
        if (stop_.load()) throw tfw::InvalidOperationException(String(u"the boot was stopped"));
        rows = LoadTable<Row>(String(name), LoadTableLines(jar, String(name)), &out.refs);
        Step();
    };
    table(u"tm.txt", out.tmData);
    table(u"tmBonusData.txt", out.tmBonusData);
    table(u"mapchip_main.txt", out.mapchipData);
    table(u"tenantData.txt", out.baseGameData);
    table(u"guestData.txt", out.guestData);
    table(u"activityPlan.txt", out.activityData);
    table(u"generationData.txt", out.generationData);
    table(u"rankUpTerm.txt", out.rankUpTerm);
    table(u"hscData.txt", out.hscData);
    table(u"battleData.txt", out.actData);
    table(u"attackData.txt", out.attackData);
    table(u"battleChara.txt", out.actChara);
    table(u"item.txt", out.itemData);
    table(u"spCornerData.txt", out.spCornerData);
}

void BootLoader::ReadTexts(tfw::JarInflater& jar, Loaded& out) {
    // Wraps whatever the reader throws with the text's name and counts the step only on success.
    // There is no stop check here; a request made during the texts takes effect at the next
    // LoadPack.
    auto text = [&](const char16_t* name, const std::function<void(const String&)>& read) {
        try {
            read(ReadText(jar, String(name)));
        } catch (...) {
            FailStep(String(name), std::current_exception());
        }
        Step();
    };
    text(u"manual.txt", [&](const String& t) { out.manualTexts = Pieces(t); });
    text(u"talk.txt", [&](const String& t) {
        out.talks = Pieces(t);
        // The tables are read by now: a record's speaker is checked against its table.
        TalkRecord::CheckTable(out.talks, static_cast<int32_t>(out.guestData.size()),
                               static_cast<int32_t>(out.tmData.size()));
    });
    text(u"news.txt", [&](const String& t) {
        const std::vector<String> records = Pieces(t);
        // Three parallel lists: index i in each belongs to record i. All are sized up front so
        // that they keep equal lengths.
        out.newsTypes.assign(records.size(), 0);
        out.newsTitles.assign(records.size(), String());
        out.newsTexts.assign(records.size(), String());
        for (size_t i = 0; i < records.size(); ++i) {
            const std::vector<String> fields = tfw::util::StringUtil::Split(records[i], String(u"\t"));
            // A record is type, title and text parted by tabs. "2", "Title" and "Text" give type 2
            // with those strings; fields after the third are ignored, and fewer than three stop
            // the load.
            if (fields.size() < 3) {
                throw tfw::FormatException(String::FromUtf8("record " + std::to_string(i) +
                                                            ": type, title and text are needed"));
            }
            try {
                out.newsTypes[i] = tfw::JInteger::ParseInt(fields[0]);
            } catch (...) {
                // Replaces the parser's own error with one that tells which record is at fault,
                // counted from 0. The text helper then adds the file name.
                throw tfw::FormatException(
                    String::FromUtf8("record " + std::to_string(i) + ": the type is not a number"));
            }
            out.newsTitles[i] = fields[1];
            out.newsTexts[i] = fields[2];
        }
    });
    text(u"evtmsgs.txt", [&](const String& t) { out.eventMsgs = Pieces(t); });
}

void BootLoader::CheckTables(Loaded& loaded) {
    // What one row cannot check: ids into other tables, and each table's own rules.
    const GameTables aside = loaded.Tables();
    // Ids are looked up in the freshly read tables, not in app, which still holds the previous
    // ones at this point.
    loaded.refs.Check([&](const String& target, int32_t id) { return aside.Has(target, id); });
    MapchipData::Setting(loaded.mapchipData);
    // Only the number of generation rows is handed over, so generationData must have been read by
    // now.
    BaseGameData::CheckTable(loaded.baseGameData, static_cast<int32_t>(loaded.generationData.size()));
    GuestData::CheckTable(loaded.guestData);
    GenerationData::CheckTable(loaded.generationData);
    // The limits come from the tournament classes: the size of COLLISION_DATA and the two ACT
    // maxima. Changing those changes which battle tables pass.
    ActData::CheckTables(loaded.actData, loaded.attackData, loaded.actChara,
                         static_cast<int32_t>(TournamentManager::COLLISION_DATA.size()),
                         TournamentPlayer::ACT_MAX, TournamentPlayer::ACT_TYPE_MAX);
}

// First half of a pack's load; LoadPack does the second. The stop check stands outside the try, so
// a stop reaches the caller as it is and is not reported as a failure of this pack's file.
std::unique_ptr<tfw::ResourceManager> BootLoader::PreparePack(int32_t record) {
    if (stop_.load()) throw tfw::InvalidOperationException(String(u"the boot was stopped"));
    try {
        const tfw::ByteArray bytes = tfw::RecordStore::ReadRecord(AppData::RS_RESOURCE, record);
        if (bytes.IsNull()) throw tfw::FileNotFoundException(String(u"the pack is missing"));
        auto pack = std::make_unique<tfw::ResourceManager>();
        pack->Prepare(bytes);
        return pack;
    } catch (...) {
        // FailStep does not return, which is why no return statement follows the handler.
        FailStep(FileOfRecord(record), std::current_exception());
    }
}

void BootLoader::LoadPack(tfw::ResourceManager& pack, int32_t record) {
    if (stop_.load()) throw tfw::InvalidOperationException(String(u"the boot was stopped"));
    try {
        // Works on a pack that PreparePack has already given its bytes. The step is counted here,
        // not at preparation, so each pack adds one to the meter.
        pack.LoadPrepared();
        Step();
    } catch (...) {
        FailStep(FileOfRecord(record), std::current_exception());
    }
}

void BootLoader::QueueSoundPack(AppData& app) {
    {
        // Cleared before the task is queued. Otherwise the result of an earlier load could be
        // taken by WaitSoundPack for the result of this one.
        std::lock_guard<std::mutex> lock(soundMutex_);
        soundDone_ = false;
        soundFailure_ = nullptr;
    }
    // The last argument is false, so the loader does not wait here. The task keeps this and a
    // reference to app, and both must outlive it; WaitSoundPack is where the loader meets it
    // again.
    tfw::UiThreadDispatcher::Run(
        [this, &app]() -> std::any {
            LoadSoundPack(app);
            return {};
        },
        false);
}

// Runs as a UI-thread task, so no exception of the load is let out of it. A failure is kept in
// soundFailure_, and WaitSoundPack throws it again on the loader's side.
void BootLoader::LoadSoundPack(AppData& app) {
    std::exception_ptr failure;
    try {
        const String name = AppData::RSFILENAMESS()[AppData::RS_RESOURCE].at(AppData::RSRES_SOUND);
        auto pack = std::make_unique<tfw::ResourceManager>();
        pack->Load(name, 3);
        auto sound = [&](int32_t index) -> tfw::SoundBase& {
            // Refuses a negative index, one past the end and an empty entry. With 12 sounds, index
            // 12 is refused and 11 passes if its entry is set.
            if (index < 0 || static_cast<size_t>(index) >= pack->sound.size() ||
                !pack->sound[static_cast<size_t>(index)]) {
                throw tfw::FileNotFoundException(String::FromUtf8("no sound " + std::to_string(index)));
            }
            return *pack->sound[static_cast<size_t>(index)];
        };
        // The music gets sound type 0 and the effects type 1. Each listed index goes through the
        // check above, so a pack that lacks one of them fails the whole step.
        for (int32_t index : AppData::BGM) {
            sound(index).SetLoop(-1);
            sound(index).SetSoundType(0);
        }
        for (int32_t index : AppData::SE)
            sound(index).SetSoundType(1);
        // The title starts its music at once: its clip decodes meanwhile, beside the boot.
        sound(AppData::RESSOUND_SND_BGM_TITLE).DecodeAhead();
        // The old pack is replaced only after every listed sound was found in the new one. A
        // failure further up leaves resSound_ as it was.
        if (app.resSound_) app.resSound_->Dispose();
        app.resSound_ = std::move(pack);
        Step();
    } catch (...) {
        failure = std::current_exception();
        if (tfw::Config::PRINT) tfw::Log::Info(failure);
    }
    // Done means that the task ran, not that it succeeded, so it is set after a failure too. Both
    // fields change under one lock and are read together.
    std::lock_guard<std::mutex> lock(soundMutex_);
    soundFailure_ = failure;
    soundDone_ = true;
}

void BootLoader::WaitSoundPack() {
    // Tasks run in queueing order: once this empty one has run, so has the sound task.
    tfw::UiThreadDispatcher::Run([]() -> std::any { return {}; }, true);
    std::exception_ptr failure;
    bool done = false;
    {
        // The outcome is copied under the lock and judged after it is released, so nothing is
        // thrown while the mutex is held.
        std::lock_guard<std::mutex> lock(soundMutex_);
        failure = soundFailure_;
        done = soundDone_;
    }
    // Covers a queue that came back without having run the sound task. Without this test a null
    // soundFailure_ would pass for success.
    if (!done) {
        FailStep(FileOfRecord(AppData::RSRES_SOUND),
                 std::make_exception_ptr(tfw::InvalidOperationException(String(u"the sound task did not run"))));
    }
    if (failure) FailStep(FileOfRecord(AppData::RSRES_SOUND), failure);
}

// Moves everything over, so loaded's lists and packs must not be used afterwards. Nothing here
// reads or checks data; whatever can be wrong with the input has to be found earlier. Note that
// talks_ is a static member of AppData, unlike its neighbours.
void BootLoader::Commit(AppData& app, Loaded& loaded) {
    app.tmData_ = std::move(loaded.tmData);
    app.tmBonusData_ = std::move(loaded.tmBonusData);
    app.mapchipData_ = std::move(loaded.mapchipData);
    app.baseGameData_ = std::move(loaded.baseGameData);
    app.guestData_ = std::move(loaded.guestData);
    app.activityData_ = std::move(loaded.activityData);
    app.generationData_ = std::move(loaded.generationData);
    app.rankUpTerm_ = std::move(loaded.rankUpTerm);
    app.hscData_ = std::move(loaded.hscData);
    app.actData_ = std::move(loaded.actData);
    app.attackData_ = std::move(loaded.attackData);
    app.actChara_ = std::move(loaded.actChara);
    app.itemData_ = std::move(loaded.itemData);
    app.spCornerData_ = std::move(loaded.spCornerData);
    app.eventData_ = std::move(loaded.eventData);
    app.manualTexts_ = std::move(loaded.manualTexts);
    AppData::talks_ = std::move(loaded.talks);
    app.newsTypes_ = std::move(loaded.newsTypes);
    app.newsTitles_ = std::move(loaded.newsTitles);
    app.newsTexts_ = std::move(loaded.newsTexts);
    app.eventMsgs_ = std::move(loaded.eventMsgs);
    // Called after the last list has its new content, so that it works on this load's tables and
    // not on a mix.
    app.BindTables();

    // Disposes of the pack being replaced, then takes over the new one. For titlePack_ that means
    // a title pack from an earlier load that nobody took is disposed of here.
    auto take = [&](std::unique_ptr<tfw::ResourceManager>& holder, int32_t record) {
        if (holder) holder->Dispose();
        holder = std::move(loaded.packs[static_cast<size_t>(record)]);
    };
    take(app.resCom_, AppData::RSRES_COM);
    take(titlePack_, AppData::RSRES_TITLE);
    take(app.resEvent_, AppData::RSRES_EVENT);
    take(app.resEffect_, AppData::RSRES_EFFECT);
    take(app.resTovra_, AppData::RSRES_TOVRA);
    take(app.resTM_, AppData::RSRES_TOURNAMENT);
    take(app.resGameAnime_, AppData::RSRES_GAMEANIME);
    take(app.resHuman_, AppData::RSRES_HUMAN);
    take(app.resHumanWoman_, AppData::RSRES_HUMANWOMAN);
    take(app.resClerk_, AppData::RSRES_CLERK);
    take(app.resMapChip_, AppData::RSRES_MAPCHIP);
}

void BootLoader::CreateAllClass() {
    // Each is made and dropped at once; what lasts is their class-wide set-up and the singletons.
    { ActChara o; }
    { ActData o; }
    { ActivityData o; }
    { AttackData o; }
    { [[maybe_unused]] BaseData o; }
    { BaseGameData o; }
    { EventData o; }
    { GameData o; }
    { GenerationData o; }
    { GuestData o; }
    { HscData o; }
    { ItemData o; }
    { MapchipData o; }
    { RankUpTerm o; }
    { SpCornerData o; }
    { TMBonusData o; }
    { TMData o; }
    { MyFormBase o(0); }
    // The people's: the enthusiasm bar's effect lasts as long as their fire-bar animation.
    AppData::SetFirebarEnd(HumanTables::FIREBAR_ANIME.back());
    // The forms (the title and those to come) have no class-wide set-up of their own; the camera,
    // groups, machines and tournaments join this list as their classes arrive.
    { DelayEvent o; }
    { GameUtil o; }
    { TournamentManager o(0); }
    {
        // The cell is given the map's address, so the map is declared first; being destroyed in
        // reverse order, the cell goes before it.
        Map map;
        Mapchip cell(&map, 0, 0);
    }
    RouteSearch::GetInstance();
    UserData::GetInstance();
}

}  // namespace game
