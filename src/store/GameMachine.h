#pragma once
// One machine or facility placed on the store's map: the title it shows, its cells, build timer,
// queue and players, five parameters, monthly records, bubbles and the state of its play
// presentation (video game, medal game or prize crane).
//
// The store's machine list owns the machines (`Adopt`, `Remove`, `ClearAll`); the list's order is
// `UserData.gameMachineList_`. Cells point at their machine and the machine at its cells (cells
// never move). People are held by person id and resolved through `GameMachineWorld`, so a person
// who left is "not there", never a dangling pointer.
//
// Split by concern: GameMachine.cpp (state, placement, build end, lists, bubbles, the store list),
// GameMachineParams.cpp (parameters, ratings, records), GameMachineSave.cpp (the save block),
// GameMachinePlay.cpp (the presentation frame, video and medal games), GameMachineCrane.cpp.

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "core/ByteArray.h"
#include "gamedata/GameTables.h"
#include "store/GameMachineTables.h"
#include "store/GameMachineWorld.h"
#include "store/HumanMachine.h"
#include "store/StoreWorld.h"

namespace tfw {
class InputStream;
class OutputStream;
}  // namespace tfw
namespace tfw::ui {
class Graphics;
}

namespace game {

class BaseGameData;
class GameData;
class Mapchip;
class UserData;

// Final: the people's look-ups through a GameMachine then call its answers directly.
class GameMachine final : public GameMachineTables, public HumanMachine {
public:
    GameMachine* AsGameMachine() final { return this; }
    using Address = std::array<int32_t, 2>;

    // Machine states and flags.
    static constexpr int32_t STATE_BUILD = 0, STATE_NORMAL = 1, STATE_FADEOUT = 2;
    static constexpr int32_t FLG_NOT_GOTHROUGH = 1;
    // Setting level.
    static constexpr int32_t GM_DIFFICULT_MIN = 0, GM_DIFFICULT_MAX = 4, GM_DIFFICULT_INIT = 2;
    static constexpr int32_t DIFFICULTLV_MIN = 1, DIFFICULTLV_MAX = 5, DIFFICULT_INIT_NORMAL = 2,
                             DIFFICULT_INIT_UFO = 2, DIFFICULT_INIT_MEDAL = 2;
    static constexpr int32_t VIDEOP_PROCESS_EVA = 0, VIDEOP_MAX = 1;
    static constexpr int32_t PLAYDATA_PLAYNUM = 0, PLAYDATA_CLEARNUM = 1, PLAYDATA_MAX = 2;
    static constexpr int32_t SPCORNER_MAX = 10;
    static constexpr int32_t GOSELECTEVA_GAME_DIFFICULT = 0, GOSELECTEVA_GAME_ATTRACT = 1,
                             GOSELECTEVA_GENERATION = 2, GOSELECTEVA_GENDER = 3, GOSELECTEVA_MAX = 4;
    static constexpr int32_t CALP_GAME_CONTINUENUM = 0, CALP_GAME_USERNUM = 1, CALP_MEDAL_MEDALNUM = 2,
                             CALP_MEDAL_USERNUM = 3, CALP_CRANE_GETNUM = 4, CALP_CRANE_USERNUM = 5,
                             CALP_MAX = 6;
    static constexpr int32_t POPULAR_ADDVALUE = 0, POPULAR_MAX = 1, POPULARADD_FIXRATE = 50;
    static constexpr int32_t POPULARMODE_RESTOCK = 0, POPULARMODE_NEWSTOCK = 1, POPULARMODE_DESTRUCT = 2,
                             POPULARMODE_AFTER_TOURNAMENT = 3, POPULARMODE_GAME_CLEAR = 4,
                             POPULARMODE_GAME_PRIZEGET = 5, POPULARMODE_GAME_MEDALHIT = 6;
    // Bubbles.
    static constexpr int32_t TF_TYPE_OPEN = 0, TF_TYPE_OPEN_MOVEFINISH = 1, TF_TYPE_GENEUP = 2,
                             TF_TYPE_CLEAR = 3, TF_TYPE_UP_PRICE = 4, TF_TYPE_UP_QUALITY = 5,
                             TF_TYPE_UP_CHARM = 6, TF_TYPE_DOWN_PRICE = 7, TF_TYPE_DOWN_QUALITY = 8,
                             TF_TYPE_DOWN_CHARM = 9, TF_TYPE_EQUIP_STOCK = 10, TF_TYPE_POPULAR_UP = 11,
                             TF_TYPE_SPCORNER = 12, TF_TYPE_UP_POPULAR = 13;
    static constexpr int32_t TFP_TYPE = 0, TFP_CNT = 1, TFP_VALUE = 2, TFP_MAX = 3;
    static constexpr int32_t TSTRENBONUS_ITEM = 0, TSTRENBONUS_MONTH = 1, TSTRENBONUS_MAX = 2,
                             TSTRENBONUS_ITEMNUM = 5, TSTRENBONUS_MONTHNUM = 36;
    static constexpr int32_t ADD_MAX = 999;

    /// Level factors in percent by info type (0 other kinds, 1 medal games, 2 cranes) and level.
    static constexpr int32_t GM_QUALITY_VALUE[3][5] = {
        {200, 150, 100, 70, 30}, {30, 70, 100, 150, 200}, {30, 70, 100, 150, 200}};
    static constexpr int32_t GM_DIFFICULT_VALUE[3][5] = {
        {30, 70, 100, 150, 200}, {200, 150, 100, 70, 30}, {200, 150, 100, 70, 30}};
    /// The easy and the hard end of the difficulty rating.
    static constexpr int32_t GAMEMACHINE_DIFFICULT_DATA[2][2] = {{0, 100}, {300, 1000}};

    // Events and pop-ups of the build end.
    static constexpr int32_t EVENT_UFO_BUILT = 110, EVENT_STORE_FULL = 148, EVENT_THIRD_UFO = 212,
                             EVENT_OSHIBORI = 213, EVENT_TAKOYAKI = 215, EVENT_MEDAL = 218;
    static constexpr int32_t PUP_HSC_ADDED = 19, PUP_LOCATIONTEST_START = 23;
    // Bubbles a player is asked for, and what a crane winner carries.
    static constexpr int32_t CF_ID_GAMEPLAYING = 2, CF_ID_CONTINUE_PLAY = 8, CF_ID_MEDAL_HIT = 9,
                             CF_ID_MEDAL_OUT = 10, CF_ID_CREAN_GET = 21;
    static constexpr int32_t HAVEOBJ_PRIZE = 2;
    /// Medals a guest puts in on the first turn of a medal game.
    static constexpr int32_t MEDAL_STAKE = 50;
    /// Extra repeats of a payment by a guest with aura: GuestData.FIREAURA_INCOMEADD.
    static constexpr int32_t FIREAURA_INCOMEADD[2] = {1, 4};
    /// Human.FIREBAR_ANIME's last entry and the largest enthusiasm (GuestData.PARAM_VALUE_MAX2[2]).
    static constexpr int32_t FIREBAR_ANIME_END = 58, FIRE_MAX = 100;
    /// Entry 3 of row 24 of AppData.EFFECT_DATA: the length of the value effect.
    static constexpr int32_t EFFECT24_TIME = 26;

    GameMachine();
    GameMachine(const GameMachine&) = delete;
    GameMachine& operator=(const GameMachine&) = delete;
    ~GameMachine() override = default;

    // --- State and lifecycle (GameMachine.cpp) ------------------------------------------

    /// The fields' empty state (identity, lists, records, parameters, presentation).
    void Init();
    /// Prepares the machine for `title` at `address`: numbers, state, level, first prize,
    /// presentation record, parameters.
    void Init(GameData& title, const Address& address);
    void SetGameData(GameData& title);
    GameData* GetGameData() const { return gameData_; }
    /// The kind row; throws when the kind table is not loaded or has no such row. Inline: the
    /// people and the machines ask for it some thirty times a pass.
    BaseGameData& GetBaseGameData() const {
        // A listed row is read here; anything else takes the table's look-up, which throws.
        const RowList<BaseGameData>* rows = GameTables::Current().baseGameData_;
        if (rows != nullptr && static_cast<size_t>(static_cast<uint32_t>(baseGameDataId_)) < rows->size())
            if (BaseGameData* kind = (*rows)[static_cast<size_t>(baseGameDataId_)].get()) return *kind;
        return LookUpBaseGameData();
    }
    static int32_t GetUniqueId();
    static int32_t GetGameMachineUniqueId(int32_t baseGameDataId);
    void ChangeState(int32_t state);
    /// One logic pass: counter, bubbles, presentation, build end.
    void Update() override;
    // Out of line: the machines' every-pass step keeps fewer registers without it.
    [[gnu::noinline]] void BuildFinish();
    void AddLineList(int32_t humanId);
    void AddPlayList(int32_t humanId);
    /// Moves with every change of lineList_ and playList_ (each writer here calls
    /// UseListsChanged; code writing the lists itself calls it too): what a queuer or player
    /// keeps of the lists holds while it stays. Never 0, and never given twice.
    uint64_t UseRevision() const { return useRevision_; }
    void UseListsChanged();
    /// Moves with every change of a machine's level setting, kind or state and of the store's
    /// machine list (SetGameDifficult, ChangeState, the Init calls, SetGameData, Adopt, Remove,
    /// ClearAll, the save's read call SettingChanged; code writing those itself calls it too): what
    /// is kept of the machines (levels, placed kinds) holds while it stays. Shared; never 0.
    static uint64_t SettingRevision() { return settingRevision_.load(std::memory_order_relaxed); }
    static void SettingChanged() { settingRevision_.fetch_add(1, std::memory_order_relaxed); }
    void SetGameDifficult(int32_t level) {
        gameDifficult_ = level;
        SettingChanged();
    }
    /// Takes the person's whole group off both lists; only the leader's call acts.
    void RemoveGameMachineUseHuman(int32_t humanId);
    /// The top player's id, -1 when nobody plays.
    int32_t GetTopHuman() const;
    static int32_t GetUseDirect(int32_t direct, int32_t inversion);

    /// The cells a machine of `pattern` covers from `base`: pattern 0 the base; 1 the base and
    /// (x, y - 1), or (x + 1, y) mirrored; 2 the base, (x, y - 1), (x + 1, y), (x + 1, y - 1).
    static std::vector<Address> CoveredCells(int32_t pattern, int32_t inversion, const Address& base);

    /// Places a machine of the title at `address` (the kind's build operation): every covered cell
    /// must lie on the map; the base takes the machine's tile, the others point at it. With
    /// `playerBuild` 1 and a kind with build animation it starts under construction.
    static GameMachine& Build(GameData& title, const Address& address, int32_t mapchipFrame,
                              int32_t playerBuild);

    // --- The store list -----------------------------------------------------------------

    /// Appends to UserData.gameMachineList_, owned from now on.
    static GameMachine& Adopt(std::unique_ptr<GameMachine> machine);
    /// Takes the machine off its cells and out of the list, and destroys it.
    static void Remove(GameMachine* machine, int32_t effect);
    /// Empties the list (the cells are left to the map, which is made anew with it).
    static void ClearAll();
    /// The list as the map's machines, in list order (Map::Serialize, Mapchip::DeserializeFinal).
    static std::vector<MapMachine*> MapMachines();
    /// The machine at a position of the list.
    static GameMachine& At(int32_t index);
    static int32_t Count();

    // --- Bubbles ------------------------------------------------------------------------

    void Update_fukidashi();
    void RegistFukidashi(int32_t type, int32_t index, int32_t value);
    void RegistFukidashi(int32_t type, int32_t value);
    /// The screen centre of the machine (shared array: the next call overwrites it).
    const std::array<int32_t, 2>& GetCenterSpos() const;

    // --- Drawing (GameMachineDraw.cpp, GameMachineCraneDraw.cpp) ------------------------

    /// The machine's overlay over the map: presentation, bubble or marks.
    void Draw(tfw::ui::Graphics& g);
    /// The display parameters of the current play (shared array), or null for a kind whose
    /// map chip does not animate.
    const int32_t* GetGameDisplayMode() const;
    /// The display parameters of a kind shown running at `frame` (shared array).
    static const std::array<int32_t, 3>& GetGameDisplayModeUpdate(const BaseGameData* gameData, int32_t frame);
    /// The crane box with its top-left corner at (ox, oy).
    void Draw_ufo(tfw::ui::Graphics& g, bool isTournament, int32_t ox, int32_t oy) const;
    /// The prize information bubble centred at (ox, oy).
    void Draw_creanPrizeInfo(tfw::ui::Graphics& g, int32_t ox, int32_t oy) const;

    // --- Parameters, ratings, records (GameMachineParams.cpp) ---------------------------

    void UpdateParam();
    void UpdateParam(std::span<const int32_t> ignored) {
        (void)ignored;
        UpdateParam();
    }
    void AddParam(int32_t id, int32_t amount);
    int32_t GetParam(int32_t id) const { return param_.at(static_cast<size_t>(id)); }
    int32_t GetVirtualUpParam(int32_t id, int32_t amount) const;
    int32_t GetParamEva(int32_t id) const;
    int32_t GetPopular() const;
    void AddPopular(int32_t amount);
    int32_t GetUpkeepCutRate() const;
    void AddDataParam(int32_t id, int32_t amount);
    int32_t GetDataParam(int32_t id) const;
    int32_t GetVirtualAddData(int32_t id, int32_t amount) const;
    void RecordAddValue(int32_t amount, int32_t month);
    void RecordSubValue(int32_t amount, int32_t month);
    void RecordReset();
    int32_t GetRecordIncome(bool total) const;
    void SetHumanSelectRateValue(int32_t humanId, bool fixed);
    /// The `fixed` argument of a guest's choice: true with chance 70 %, drawn afresh for every
    /// candidate machine (one draw per call of SetHumanSelectRateValue).
    static bool DrawSelectFixed();
    int32_t GetPlayerAbilityEva() const;
    int32_t GetGameMachineDifficultEva() const;
    /// Corner id n is bit n mod 32 of word n / 32 (SpCornerData.ChSpCornerData).
    bool IsInSpCorner(int32_t cornerId) const;

    // --- Save block (GameMachineSave.cpp) -----------------------------------------------

    void Serialize(tfw::OutputStream& out) const;
    /// Reads a block into a machine just made by the constructor; references stay indices.
    void Deserialize(tfw::InputStream& in);
    /// Turns the indices into references; checks every one first, so a bad index changes nothing.
    void DeserializeFinal();
    /// The list's block (SAVEB_GAMEMACHINE): a short count and every machine.
    static tfw::ByteArray SerializeList();
    /// Reads a whole block and relinks it aside; only a block that reads and relinks in full
    /// replaces the store list (the map's cells are pointed at the new machines then).
    static void LoadList(std::span<const uint8_t> block);

    // --- Play presentation (GameMachinePlay.cpp, GameMachineCrane.cpp) -------------------

    void Init_gameAnimeParam(const GameData& title);
    void Init_gameAnimeParamStart(const GameData& title);
    void Init_gameAnimeParamParts(const GameData& title);
    void Start_gameAnime();
    bool Update_gameAnime();
    void Draw_gameAnime(tfw::ui::Graphics& g, bool isTournament, int32_t ox, int32_t oy);
    int32_t GetAddExp() const;
    bool Update_commonGamePlay(int32_t playHow);
    void Draw_commonGamePlay(tfw::ui::Graphics& g, int32_t ox, int32_t oy, int32_t playHow);
    void Draw_commonGameClear(tfw::ui::Graphics& g, int32_t x, int32_t y, int32_t cnt);
    void ChangeCommonState(int32_t state);
    void ChangeCommonGameState(int32_t state);
    void SetCommonResult(int32_t result);
    bool IsPlayGameRoop(int32_t playHow) const;
    /// The presentation record length a kind gets: 17, 42, 21 or 0.
    static int32_t GameAnimeLength(int32_t playHow);

    void ChangeUfoState(int32_t state);
    void ChangePrizeState(int32_t phase);
    bool Update_ufoCatcher();
    bool IsCreanGameLackPrize() const override;
    /// IsCreanGameLackPrize for a machine already known to be a crane (its kind not looked up).
    bool CranePrizeLacking() const;
    int32_t GetUfoItem() const { return ufoItem_; }
    void SetUfoItem(int32_t item) { ufoItem_ = item; }
    int32_t GetPlayUfoItem() const { return playUfoItem_; }
    void SetPlayUfoItem(int32_t item) { playUfoItem_ = item; }

    // --- MapMachine ---------------------------------------------------------------------

    int32_t Uid() const override { return uid_; }
    int32_t BaseGameDataId() const override { return baseGameDataId_; }
    int32_t State() const override { return state_; }
    int32_t Flag() const override { return flag_; }
    void SetFlag(int32_t flag) override { flag_ = flag; }
    const std::vector<Mapchip*>& Mapchips() const override { return mapchips_; }
    int32_t StateCnt() const override { return stateCnt_; }
    const int32_t* DisplayMode() const override { return GetGameDisplayMode(); }

    // --- HumanMachine: what people ask (GameMachineHuman.cpp); people by their uid_ --------

    int32_t PlayHow() const override;
    int32_t PlayInfo() const override;
    Address BaseAddress() const override { return baseAddress_; }
    int32_t SetHumanSelectRateValue(const Human& human, bool fixedRate) override;
    bool HasMapchipData() const override;
    /// The kind's map-chip row, the kind kept in `kind`: null where the machine has no kind
    /// (`kind` null too) or its kind no map-chip row.
    const MapchipData* KindMapchipRow(BaseGameData*& kind) const;
    bool IsLineNoTaken(int32_t lineNo) const override;
    void AddLineList(Human& human) override;
    void RemoveGameMachineUseHuman(Human& human) override;

    // --- Fields, in declaration order ---------------------------------------------------

    /// The store at construction; the rules ask UserData::GetInstance, so a machine never
    /// reaches a store that was dropped.
    UserData* udat_ = nullptr;
    /// Owned by the store's title list.
    GameData* gameData_ = nullptr;
    int32_t uid_ = 0;
    int32_t gameMachineUId_ = 0;
    int32_t mapchipFrame_ = 0;
    int32_t baseGameDataId_ = 0;
    int32_t state_ = 0;
    int32_t stateCnt_ = 0;
    int32_t flag_ = 0;
    /// Person ids, in the order they joined / element 0 the top player.
    std::vector<int32_t> lineList_;
    std::vector<int32_t> playList_;
    /// Bubbles {type, count, value}.
    std::vector<std::array<int32_t, 3>> gameMachineFukidashi;
    int32_t inversion_ = 0;
    Address baseAddress_{};
    std::array<std::array<int32_t, 2>, 12> records_{};
    int32_t recordsTotal_ = 0;
    int32_t buildTime_ = 0;
    std::array<int32_t, 1> data_{};
    std::array<int32_t, 5> param_{};
    std::array<int32_t, 5> paramUp_{};
    std::vector<int32_t> game_;
    std::vector<std::vector<int32_t>> gameStage_;
    std::vector<std::vector<int32_t>> meterEvent_;
    std::array<int32_t, 1> popular_{};
    int32_t gameLoseNum_ = 0;
    std::array<int32_t, 1> videoP_{};
    std::array<int32_t, 2> playData_{};
    std::vector<Mapchip*> mapchips_;
    std::array<int32_t, SPCORNER_MAX> spCornerFlag_{};
    std::array<int32_t, GOSELECTEVA_MAX> goSelectEva_{};
    int32_t gameDifficult_ = GM_DIFFICULT_INIT;
    int32_t ufoItem_ = 0;
    int32_t playUfoItem_ = 0;
    int32_t yearMedal_ = 0;
    int32_t yearMedalTotal_ = 0;
    int32_t yearPrize_ = 0;
    std::array<int32_t, CALP_MAX> calP_{};
    bool isGameAnimeWin_ = false;
    bool isTenantMove_ = false;
    int32_t deserialize_gameDataIndex_ = -1;
    std::vector<int32_t> deserialize_lineList_;
    std::vector<int32_t> deserialize_playList_;
    std::vector<Address> deserialize_mapchips_;
    int32_t selectRateValue = 0;
    std::array<std::array<int32_t, 5>, 5> METEREVENT_DATA{};

private:
    uint64_t useRevision_ = NextUseRevision();
    static inline std::atomic<uint64_t> settingRevision_{1};
    static uint64_t NextUseRevision();
    /// GetBaseGameData's failure, out of line so that the look-up stays small.
    [[noreturn, gnu::noinline, gnu::cold]] static void ThrowNoFacilityKind();
    /// GetBaseGameData through the table's look-up: its failures (no table, no row, no kind).
    [[gnu::noinline, gnu::cold]] BaseGameData& LookUpBaseGameData() const;
    bool IsPlayHow(int32_t playHow) const;
    /// The play fee from person `p` (once per crane play, once per video-game turn).
    void CollectPlayFee(int32_t p);
    /// 1, or 2 to 5 for a person with aura (drawn).
    int32_t PaymentRepeats(int32_t p) const;
    void RunEventOnce(int32_t eventId, const tfw::String& args);
    int32_t& GameAt(int32_t index) { return game_.at(static_cast<size_t>(index)); }
    int32_t GameAt(int32_t index) const { return game_.at(static_cast<size_t>(index)); }
    /// The checked relink of DeserializeFinal, computed without changing the machine.
    struct Relink;
    Relink ComputeRelink() const;
    void ApplyRelink(Relink&& r);

    static std::vector<std::unique_ptr<GameMachine>>& Owned();
};

/// The store pass's machine steps over UserData.gameMachineList_; the people's steps keep their
/// neutral answers until the people's class derives from this.
class GameMachineStoreWorld : public StoreWorld {
public:
    int32_t MachineCount() override;
    void UpdateMachine(int32_t i) override;
    /// Walks the list in place: a call a machine cost a pass more than most machines' steps.
    void UpdateMachines() override;
};

}  // namespace game
