#pragma once
// The game's global state: one object, made by the first `GetInstance` and kept for the run. It
// owns the three main forms, the resource packs, the two save images, the depth-sort lists and
// the scratch buffers, and carries the game's fixed tables (record and sound names, soft-key
// labels, save defaults, effect table) and its small services (system save, money, sound, random
// numbers, clamps).
//
// The fixed tables are its base, AppDataTables (gamedata/), which the rows, people and store read
// as well. Split by concern: AppData.cpp (creation, forms, keys, texts), AppDataSystemSave.cpp
// (the system save and its error log), AppDataServices.cpp (money, high scores, sound, calendar,
// random numbers, clamps), AppDataScript.cpp (the event scripts, their delay queue and the main
// state's event pass), AppDataTerm.cpp (event conditions).
//
// Everything runs on the UI thread except the boot loader, which fills packs and tables while the
// boot form keeps the UI thread away from them.

#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ByteArray.h"
#include "core/JRandom.h"
#include "core/Property.h"
#include "core/String.h"
#include "gamedata/AppDataTables.h"
#include "gamedata/TableFile.h"
#include "gamedata/TableRow.h"
#include "store/StoreBook.h"

namespace tfw {
class Canvas;
class FormBase;
class ResourceManager;
class SoundBase;
namespace ui {
class Graphics;
}
}  // namespace tfw

namespace game {

class ActChara;
class ActData;
class ActivityData;
class AttackData;
class BaseGameData;
class BootForm;
class DelayEvent;
class EventData;
class GameSaveWorld;
struct GameLoadStatus;
class GenerationData;
class GuestData;
class HscData;
class ItemData;
class MapchipData;
class MyFormBase;
class RankUpTerm;
class ScreenPainters;
class SpCornerData;
class SubFormBase;
class TitleForm;
class TMBonusData;
class TMData;

/// What `AppData.SaveSystem` did: the record was written, or why it was not.
struct SaveStatus {
    bool ok = true;
    /// The failure's text when not ok.
    std::string error;
    explicit operator bool() const { return ok; }
};

class AppData : public AppDataTables {
public:
    // Creation and access -------------------------------------------------------------------
    /// The single instance. The first call constructs it, stores it and only then runs `Init`,
    /// so code that `Init` calls sees the half-initialised instance. A failing `Init` reaches the
    /// caller; the instance stays stored.
    static AppData* GetInstance();
    /// The instance if one was made, else null (makes none).
    static AppData* Peek() noexcept { return instance_.get(); }
    /// Drops the instance and the class-wide state back to their start (tests, new runs).
    static void ResetForTest();

    AppData();
    ~AppData();
    AppData(const AppData&) = delete;
    AppData& operator=(const AppData&) = delete;

    /// The set-up of the instance, in its fixed steps; run once by `GetInstance`.
    void Init();

    // Forms (UI thread) ---------------------------------------------------------------------
    /// Pushes `form` directly above the form manager's current form; true.
    bool Push(std::shared_ptr<tfw::FormBase> form);
    /// `form` is the form manager's top form.
    bool IsTopForm(const tfw::FormBase* form) const;
    /// Marks every menu window on the stack finishing, top down; true.
    bool RemoveAllMenuForms();
    /// The window frame of a width and height, centred on the 240-wide screen, with its title bar
    /// and the title (none for null), `top` + `yOffset` lower; drawn by the game screen's window
    /// painter (nothing before it registers).
    static void DrawWindow(tfw::ui::Graphics* g, int32_t width, int32_t height, int32_t top,
                           const tfw::String& title, int32_t yOffset);
    /// A framed box from (x1, y1) to (x2, y2) in frame `style` (0 the first frame image).
    static void DrawBox(tfw::ui::Graphics* g, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t style);

    // Keys and soft keys -----------------------------------------------------------------------
    /// The left soft key showing label `softlabel` was pressed, else `key` was pressed, else the
    /// right soft key showing it was pressed. Each test consumes the press it finds.
    bool IsPushSoftLabel(int32_t softlabel, int32_t key);

    // Sound ---------------------------------------------------------------------------------
    /// Plays sound `jingle` as a sound effect and holds the music muted until it has ended.
    void PlayJingle(int32_t jingle);
    /// Stops every playing music track, then plays `bgm`, unless it is already playing.
    void PlayBgm(int32_t bgm);
    /// The store's main music: track 5 once the store was extended more than 3 times, else 2.
    void PlayBgmMain();
    void PlaySe(int32_t se);
    void StopBgm();

    // Small values --------------------------------------------------------------------------
    static bool En();
    /// The web client's last error text, or the translated hint to check the connection.
    static tfw::String GetHttpErrorText();

    // System save (AppDataSystemSave.cpp) ------------------------------------------------------
    /// Reads record 0 of store 0 over fresh defaults into `sysSave_`; false when store 0 holds no
    /// record at all (first run). A record that cannot be read (bad checksum, too short, empty,
    /// malformed) is moved aside as "bad-0000" and the defaults are written in its place: the
    /// game always starts.
    bool LoadSystem();
    /// `sysSave_` becomes a new image made from copies of the defaults.
    void InitSystemSaveData();
    /// Writes the whole `sysSave_` as record 0 of store 0; says whether it was stored. The
    /// in-memory image is never changed.
    SaveStatus SaveSystem();
    /// First run: creates the record storage, adds records 0 to 3 and writes the defaults.
    SaveStatus CreateSystemRecords();
    /// The boot's first step: the system save loaded, or on the first run created.
    void StartSystemSave();
    /// Stamps save slot `slot` (0 or 1) of the given kind in memory from the game save: the date
    /// year x 10,000 + month x 100 + week, the store name and the money as decimal text.
    void StampSlot(int32_t slot, bool autosave);
    /// Marks the slot's save of that kind empty (date -1); its game record stays.
    void ClearSlotStamp(int32_t slot, bool autosave);
    /// The date stamp of the slot's save of that kind, -1 for none.
    int32_t SlotDate(int32_t slot, bool autosave) const;
    /// Stamps every slot whose game record decodes from that record (its date, name and money),
    /// in memory; true when a stamp changed. A record that is missing or damaged leaves its stamp.
    bool RefreshSlotStamps();
    /// A slot's game record that cannot be loaded is moved aside as the first free "bad-NNNN"
    /// (from bad-0001) for the support screen, and the slot's stamp of that kind is cleared.
    void SetDamagedRecordAside(int32_t slot, bool autosave);
    /// Appends `error` + ":" + `context` to the error log, keeps its last 1,024 characters and
    /// writes the system save.
    SaveStatus AppendErrorLog(const tfw::String& error, const tfw::String& context);
    /// Name of the file a damaged system save is moved to (the record counter passes over it).
    static constexpr const char* kBadSystemSaveName = "bad-0000";
    /// Longest error log kept, in UTF-16 units.
    static constexpr int32_t kErrorLogMax = 1024;

    // Money and high scores (AppDataServices.cpp) ----------------------------------------------
    int64_t AddMoney(int32_t add, int32_t recordId);
    int64_t SubMoney(int32_t sub, int32_t recordId);
    bool ChPayMoney(int32_t cost) const;
    int64_t GetHighScore() const;
    int64_t GetMoneyHighScore() const;
    void SetMoneyHighScore(int64_t value);

    // Calendar, random numbers, clamps ----------------------------------------------------------
    /// Season of the game save's month: 0 spring (2-4), 1 summer (5-7), 2 autumn (8-10), 3 winter.
    int32_t GetSeason() const;
    /// |next int mod n|, 0 to n - 1; `n` must be positive.
    static int32_t Random(int32_t n);
    /// Reseeds the game's own random stream (the command line's --seed, tests).
    static void SetRandomSeed(int64_t seed);
    static int32_t ClampMin(int32_t val, int32_t min) { return val < min ? min : val; }
    static int32_t ClampMax(int32_t val, int32_t max) { return val > max ? max : val; }
    /// Cut to `max` first, then raised to `min`: min wins when min > max.
    static int32_t Clamp(int32_t val, int32_t min, int32_t max) { return ClampMin(ClampMax(val, max), min); }

    // Event scripts (AppDataScript.cpp) ----------------------------------------------------------
    // Scripts are untrusted data (content pack, saves): a statement that reads past its end, a
    // row index outside its table or an integer reference that cannot be served is skipped with
    // a log line naming the script and the statement, and changes nothing.
    using ScriptResult = std::shared_ptr<SubFormBase>;
    /// Runs `script` from statement `line` to its end, or until a delay statement queues the rest
    /// in `delayEvents_`; returns what the last statement run opened (null for none). `popup` is
    /// not read; `argi` may be null.
    ScriptResult ExecuteScript(const Script* script, bool popup, const tfw::String& args,
                               const std::vector<int32_t>* argi, int32_t line);
    /// The same run; callers pass speaker 0 and -1, and the run does not depend on them.
    ScriptResult ExecuteScript(const Script* script, bool popup, const tfw::String& args,
                               const std::vector<int32_t>* argi, int32_t line, int32_t speakerType,
                               int32_t speakerIndex);
    /// Executes one statement (a delay statement alone does nothing); the window it opened or
    /// null. `script` is not read.
    ScriptResult ExecuteScript(const ScriptStatement* scr, bool popup, const tfw::String& args,
                               const std::vector<int32_t>* argi, const Script* script);
    /// Counts event `id` as run, then runs its exec script; a null `args` means the save's name.
    /// Null for an id outside the table (nothing counted).
    ScriptResult ExecEvent(int32_t id, const tfw::String& args, const std::vector<int32_t>* argi);
    /// The id lies in the event table and the event has run.
    bool CheckAlreadyEvent(int32_t id) const;
    /// The delay id of a script, found by identity among the event and guest rows; -1 for none.
    int32_t GetDelayId(const Script* script) const;
    /// The script a delay id names, or null.
    const Script* GetDelayScript(int32_t delayId) const;
    /// The number with "," before every group of three digits: -1234567 gives "-1,234,567".
    static tfw::String CommaSeparate(int64_t value);
    /// The game screen main state's event step of one logic pass: event 104 when the money is
    /// below 0, then the first event due by its terms, else the delay queue's countdown. True
    /// when an event or a delayed script ran (the pass ends).
    bool UpdateEvents();
    /// Deepest nesting of script runs (events running events); a deeper run is refused.
    static constexpr int32_t SCRIPT_NEST_MAX = 16;
    /// Integer references: 0x80000000 + n for n below this count.
    static constexpr int32_t SCRIPT_ARG_REFS = 100;
    /// The log line of the last statement refused, null for none (tests, the debug overlay).
    const tfw::String& LastScriptError() const { return lastScriptError_; }

    // Event conditions (AppDataTerm.cpp) -----------------------------------------------------------
    /// Every statement holds (the empty script holds); the first that fails ends the test.
    bool CheckTermScript(const Script& script) const;
    /// One term statement {negate, condition, arguments...} holds. A statement too short for its
    /// condition, or an index outside its table, does not hold.
    bool CheckTermScript(const ScriptStatement& term) const;
    /// The statement fails whatever the state: the never-holding condition, not negated, in a
    /// statement long enough to be read (so it fails without a log line).
    static bool TermNeverHolds(const ScriptStatement& term) noexcept {
        return term.size() >= 2 && term[0] != 1 && term[1] == 0;  // EventData::TERM_NG
    }

    // Game save (AppDataSave.cpp) ---------------------------------------------------------------
    /// Writes the running game into its slot's record (autosave or manual) and stamps the slot in
    /// the system save. Failures reach the caller, with `saveLine_` at the last step reached.
    void SaveGame(bool autosave);
    /// What the player reads when a save failed (`e`, at `step` of `saveLine_`), in the game's
    /// language: a folder that cannot be written, or the step, and that the last save is kept.
    /// The exception's own text belongs in the error log, not here.
    static tfw::String SaveFailureText(const std::exception_ptr& e, int32_t step);
    /// A game is in progress: its save image is held.
    bool HasGameSave() const { return save_.has_value(); }
    /// Rebuilds the game from slot `slot`'s record, whole or not at all: on any fault the running
    /// game, `save_`, the running slot and the record stay as they were, and the status says why.
    GameLoadStatus LoadGame(int32_t slot, bool autosave);
    /// The month-end autosave: a pass took the time past the week's end in the month's last
    /// week, so the save holds the time before that step (inside the month) and the new time is
    /// put back afterwards, also when the save fails.
    void SaveGameAtMonthEnd();
    /// Makes `slot` current and builds a fresh game named `name`; writes no game record. A map
    /// that cannot be built fails the new game (exception) and changes nothing.
    void NewGame(int32_t slot, const tfw::String& name);
    /// The store name's limit in half-width units (7 full-width characters), as its panel says.
    static constexpr int32_t kStoreNameMax = 14;
    /// A store name from anywhere (the panel, a script, a save) within the panel's limits and
    /// character filter; the default name when nothing is left.
    static tfw::String StoreName(const tfw::String& name);
    /// Lets the running game go (back at the title): the store, machines, people and map are
    /// emptied and the game save and delayed scripts dropped; the records on disk stay.
    void ReleaseGame();
    /// The live world (map owner, people, camera) the save works on; null for none.
    static void SetSaveWorld(GameSaveWorld* world);
    static GameSaveWorld* SaveWorld();

    /// The painters the game screen and the windows share (packs, depth lists, effects, popups),
    /// made by the game screen on first use and kept here for the run; a form that uses them holds
    /// them too (forms may outlive this state).
    std::shared_ptr<ScreenPainters> painters_;

    // Instance fields, in declaration order ------------------------------------------------------
    std::shared_ptr<BootForm> frmBoot_;
    std::shared_ptr<TitleForm> frmTitle_;
    /// The game screen (a `GameForm`).
    std::shared_ptr<MyFormBase> frmGame_;
    std::unique_ptr<tfw::ResourceManager> resCom_;
    std::unique_ptr<tfw::ResourceManager> resMapChip_;
    std::unique_ptr<tfw::ResourceManager> resEvent_;
    std::unique_ptr<tfw::ResourceManager> resEffect_;
    std::unique_ptr<tfw::ResourceManager> resHuman_;
    std::unique_ptr<tfw::ResourceManager> resHumanWoman_;
    std::unique_ptr<tfw::ResourceManager> resClerk_;
    std::unique_ptr<tfw::ResourceManager> resTovra_;
    std::unique_ptr<tfw::ResourceManager> resTM_;
    std::unique_ptr<tfw::ResourceManager> resGameAnime_;
    int32_t shopSeIndex = 0;
    std::unique_ptr<tfw::ResourceManager> resSound_;
    /// The system save image; none before the boot.
    std::optional<tfw::Property> sysSave_;
    /// The game save image; none until a game is started or loaded.
    std::optional<tfw::Property> save_;
    std::vector<int32_t> newsTypes_;
    std::vector<tfw::String> newsTitles_;
    std::vector<tfw::String> newsTexts_;
    std::vector<tfw::String> manualTexts_;
    std::array<int32_t, 4> tmpInt4_{};
    /// The event table (gaps of unused ids are null rows).
    RowList<EventData> eventData_;
    std::vector<int32_t> eventNum_;
    /// The delayed event scripts, in pausing order.
    std::vector<DelayEvent> delayEvents_;
    std::vector<tfw::String> eventMsgs_;
    tfw::String platform_;
    std::array<int32_t, 4> gameObjectSize_{};
    /// The four depth-sort lists: [list][entry][GOBJP_ value].
    std::vector<std::array<std::array<int32_t, GOBJP_END>, 100>> gameObjects_;
    std::array<int32_t, 2> screen_pos{};
    std::array<int32_t, 2> camera_pos{};
    // The master-data tables loaded by the boot, in its loading order.
    RowList<TMData> tmData_;
    RowList<TMBonusData> tmBonusData_;
    RowList<MapchipData> mapchipData_;
    RowList<BaseGameData> baseGameData_;
    RowList<GuestData> guestData_;
    RowList<ActivityData> activityData_;
    RowList<GenerationData> generationData_;
    RowList<RankUpTerm> rankUpTerm_;
    RowList<HscData> hscData_;
    RowList<ActData> actData_;
    RowList<AttackData> attackData_;
    RowList<ActChara> actChara_;
    RowList<ItemData> itemData_;
    RowList<SpCornerData> spCornerData_;
    int32_t saveLine_ = 0;
    std::array<int32_t, EFID_MAX> effectV0_{};
    std::array<int32_t, EFID_MAX> effectA_{};
    std::array<int32_t, 2> ef_cpos{};
    std::array<int32_t, 2> getEvenlyDivisionArea_tmp_{};
    std::array<int32_t, 100> drawPopupMessage_heights{};
    std::array<int32_t, 4> ICON_EP_LEN{};

    // Class-wide fields -------------------------------------------------------------------------
    static tfw::Canvas* canvas_;
    /// The store's money book; null until the store state registers it (StoreBook::registered).
    static inline StoreBook*& udat_ = StoreBook::registered;
    static std::vector<tfw::String> talks_;
    static int32_t currentSaveSlot_;
    static bool smallFlag;
    /// The game's own random stream (not the store's).
    static tfw::JRandom& random();

    // Loading (AppDataLoad.cpp) ----------------------------------------------------------------
    /// Kind 1 of `AdjustDataList`: event rows.
    static constexpr int32_t ADJUST_EVENT = 1;
    /// The rows re-indexed by id: a list of length largest id + 1 (at least 1), gaps null. Kind 1
    /// (event rows) is the only kind. A negative id, an id two rows share or one past the event
    /// table's limit fails, naming the row: a duplicate would silently drop an event.
    static RowList<EventData> AdjustDataList(RowList<EventData> list, int32_t id);
    /// Points the rows' look-ups (`GameTables::Current`) at this instance's tables.
    void BindTables();
    /// Disposes and drops every resource pack (the title form's too). The program's end calls it
    /// while the engine and the sound list still exist.
    void ReleasePacks();

private:
    void InitRecordStorage();
    /// One statement of a run, failures caught and logged with the script and the statement.
    ScriptResult RunStatement(const ScriptStatement& scr, const tfw::String& args,
                              const std::vector<int32_t>* argi, const Script* script, int32_t line);
    /// The statement interpreter; throws on a statement it cannot serve, before changing anything.
    ScriptResult ExecStatement(const ScriptStatement& scr, const tfw::String& args,
                               const std::vector<int32_t>* argi);
    /// The run counter of an event id in the table (the counters grow to the table's length).
    int32_t& EventCounter(int32_t id);
    /// The ids of the events that may start by their terms, in table order: the rows whose first
    /// term never holds are left out. Learnt again when the table's storage or length, or any
    /// event's terms changed (a row moved to another slot with no terms made or dropped is not seen).
    const std::vector<uint32_t>& EventCandidates();
    /// The term that stopped a candidate's terms at its last look, where that term reads one figure
    /// (the money, a save number, an event's run, a store figure): while the figure keeps the value
    /// it had, the terms still fail. `source` 0: none kept, the terms are read.
    struct TermBlock {
        int32_t source = 0;
        int32_t arg = 0;
        int64_t value = 0;
    };
    struct EventCandidateList {
        const void* rows = nullptr;
        size_t size = 0;
        uint64_t generation = 0;
        bool known = false;
        std::vector<uint32_t> ids;
        std::vector<TermBlock> blocks;  ///< one an id
        /// After a look at every candidate that started none: the figures that stopped them (one
        /// entry a figure), the ids of those already run, and the positions of the others (read
        /// every pass). While every figure and run stays, only those others are looked at.
        bool watched = false;
        std::vector<TermBlock> watch;
        std::vector<uint32_t> runs;
        std::vector<uint32_t> open;
    };
    /// The delayed scripts' countdown of the event step.
    bool CountDownDelays();
    /// The terms hold; else `block` takes the failing term's figure (or none).
    bool CheckTermScript(const Script& script, TermBlock& block) const;
    /// The one figure a well-formed term reads and its value now; false for the other terms.
    bool TermFigure(const ScriptStatement& term, TermBlock& block) const;
    /// The kept figure can be read and still has its value.
    bool StillBlocked(const TermBlock& block) const;
    /// StillBlocked for every one of the blocks.
    bool AllStillBlocked(const std::vector<TermBlock>& blocks) const;
    EventCandidateList eventCandidates_;
    /// Script runs in progress, for the nesting bound.
    int32_t scriptDepth_ = 0;
    tfw::String lastScriptError_;
    tfw::SoundBase* SoundAt(int32_t index) const;
    bool SoundOff() const;
    void StopMusic();

    static std::unique_ptr<AppData> instance_;
};

}  // namespace game
