#pragma once
// The state of the player's arcade: rank, money records, points, meters, event flags, placed
// machines, owned titles, clerks, the monthly report, tournaments, development and the store's
// windows. One instance for the whole run (`GetInstance`); `Update` steps it once a logic pass.
//
// Other classes read and write the fields directly. Objects of later subsystems (machines,
// titles, people, rows) are referred to by plain pointers here; their owners are their lists
// in AppData and in this class, settled when those classes arrive.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "core/InputStream.h"
#include "core/OutputStream.h"
#include "core/Vector.h"
#include "gamedata/StoreLinks.h"
#include "gamedata/TableFile.h"
#include "store/StoreBook.h"
#include "store/StoreWorld.h"
#include "store/UserDataPeople.h"
#include "store/UserDataTables.h"
#include "world/CameraWorld.h"

namespace tfw {
class Canvas;
namespace ui {
class Graphics;
}
}

namespace game {

class FormManager;
class GameData;
class GameMachine;
class GuestData;
class Human;
class ItemData;
class TournamentManager;

class UserData : public UserDataTables, public StoreBook, public StoreLinks, public CameraBar {
  public:
    /// The single instance, made (and initialised) on the first call.
    static UserData* GetInstance();
    /// Drops the instance; for tests and the end of the program.
    static void DestroyInstance();
    /// The instance when it exists, else null (nothing is made).
    static UserData* Existing() noexcept { return Instance().get(); }

    /// A store in its creation state.
    UserData();
    ~UserData() override;
    UserData(const UserData&) = delete;
    UserData& operator=(const UserData&) = delete;

    /// The creation values of every field.
    void Init();

    // --- The store pass -----------------------------------------------------------------

    /// Steps the store once: windows, doors, location test, arrivals, benches, bottom bar,
    /// every person's walking step and update (last to first), every machine (first to last).
    void Update();
    /// The people, groups and machines the pass steps (the empty world when none is set).
    void SetWorld(StoreWorld* world);
    /// Inline: the pass asks five times.
    StoreWorld& World() { return world_ != nullptr ? *world_ : EmptyWorld(); }
    /// Told the name of each step of `Update` just before it runs (tests, debug overlay).
    void SetPassTrace(std::function<void(std::string_view)> trace);

    /// The people's side of the store (arrivals, clerks, the map); a neutral one when none is set.
    void SetPeople(UserDataPeople* people);
    UserDataPeople& People() { return people_ != nullptr ? *people_ : Nobody(); }

    // Steps of the pass that belong to the store's other features.
    void UpdateMonthWindow(int32_t monthCnt);
    /// Gathers the month's figures and upkeep as the month window opens.
    void SetMWData();
    /// The select key was pressed in this pass (the game screen tells; the simulation never).
    void SetMonthWindowSkip(bool pressed) { monthWindowSkip_ = pressed; }
    void Update_monthPlan();
    void Update_autoDoor();
    void Proc_chLocationTestFinish();
    void Update_appear();
    void Update_benchTask();
    void Update_btmBarMsg();

    // --- Records, popularity and points (UserDataRecords.cpp) --------------------------

    void RecordAddMoney(int32_t recordId, int32_t value);
    void RecordSubMoney(int32_t recordId, int32_t value);
    /// The money book AppData uses: month given by the game save at booking time.
    void RecordAddMoney(int32_t month, int32_t recordId, int64_t add) override;
    void RecordSubMoney(int32_t month, int32_t recordId, int64_t sub) override;
    int32_t ExtendNum() const override { return extendNum_; }
    void RecordReset();
    /// The store's popularity; refreshes its breakdown `storePopularData_`, which the guests'
    /// choice of a machine reads.
    int32_t GetStorePopular();
    /// The popularity and its breakdown as `GetStorePopular` computes them now, the breakdown into
    /// `breakdown`; the store's own stays as the game's passes left it. What a painter shows, so
    /// that a drawn frame steers no guest.
    int32_t ShownStorePopular(std::array<int32_t, STOREPOPULAR_MAX>& breakdown);
    void AddPopularActBonus(int32_t add);
    void AddHeart(int32_t add);
    void SubHeart(int32_t sub);
    void AddDevelPoint(int32_t add);
    void AddActivityMeter(int32_t activityId, int32_t add);
    void OnEventFlg(int32_t id) { eventActFlg_ |= id; }
    void OffEventFlg(int32_t id) { eventActFlg_ &= ~id; }
    bool ChEventFlg(int32_t id) const { return (eventActFlg_ & id) != 0; }
    /// Which machine kinds (info type 0 to 2) stand at the lowest and at the highest setting level,
    /// from the placed machines; for info type 0 the two flags are the other way round.
    void UpdateGameSettingLvInfo();
    /// Kinds of special corner the store's machines form now.
    int32_t GetSpCornerKindNum() const;
    /// year x 48 + month x 4 + week of the game save (0 without a game save).
    int32_t GetGameStartWeekNum() const;
    /// The game clock's {year, month 0-11, week 0-3}: the game save's, or the source set here
    /// (a clock that runs without the game state, e.g. the headless simulation).
    std::array<int32_t, 3> GameCalendar() const;
    /// `weekTime`, when given, answers the time within the week (else the game save's).
    void SetCalendar(std::function<std::array<int32_t, 3>()> calendar, std::function<int32_t()> weekTime = {}) {
        calendar_ = std::move(calendar);
        weekTime_ = std::move(weekTime);
    }
    /// The game clock's time within the week (`SAVEI_TIME`): the source set with the calendar, else
    /// the game save's (0 without a game save).
    int32_t GameWeekTime() const;

    // --- Game money (AppData's unless another book is set) ------------------------------

    struct MoneyBook {
        std::function<int64_t()> money;
        /// Adds (positive) or takes (negative) money and books it under a record kind.
        std::function<void(int64_t delta, int32_t recordId)> change;
    };
    void SetMoneyBook(MoneyBook book) { moneyBook_ = std::move(book); }
    int64_t GameMoney() const;
    void AddGameMoney(int32_t add, int32_t recordId);
    void SubGameMoney(int32_t sub, int32_t recordId);

    // --- Clerks, clear points, shop meter and item trade (UserDataItems.cpp) -------------

    bool IsAbleClerkRecruit() const;
    void SetClearPoint();
    void AddShopMeter(int32_t add);
    /// The shared outMeterValue: the next call overwrites it.
    static const std::array<int32_t, 2>& UpdateShopMeterValue(int32_t level, int32_t value);
    static int32_t GetShopNextLvUpValue(int32_t level) { return 15 * level - 5; }
    /// Buys num pieces; charges only the pieces the stock took (it stops at 999). Returns them.
    int32_t BuyItem2(ItemData& item, int32_t num);
    /// Sells num pieces; pays only the pieces the stock gave (it stops at 0). Returns them.
    int32_t SellItem2(ItemData& item, int32_t num);
    /// What a deal that moved pieces shows and plays (the shop's sound, its thanks line, the
    /// reward window of a buy-once item), installed by the windows; none installed, a deal only
    /// books. Gets the item, the unit price, the pieces moved and whether it was a purchase.
    static inline std::function<void(ItemData& item, int32_t unitPrice, int32_t pieces, bool purchase)> onShopDeal;
    void StockShopItem() {}
    bool IsExistItemNew() const;
    bool IsExistGuestNew() const;
    bool IsExistClerktNew() const;
    bool IsExistNew_activity() const;
    bool IsExistNew_spCornerData() const;
    void RefreshNewItem();
    void RefreshNew_item() { RefreshNewItem(); }
    void RefreshNewGuest();
    void RefreshNew_activity();
    void RefreshNew_spCornerData();
    bool IsExistNew_item() const;
    bool IsExistShopSeeItem() const { return IsExistNew_item(); }
    /// Machine kinds carry no shop-side new mark: always false.
    bool IsExistShopSeeTenant() const { return false; }
    bool IsExistBuildNew() const { return isBuildNew[0] || isBuildNew[1] || isBuildNew[2]; }
    /// Rebuilds the build menu's pages, their new marks and the titles' machine counts.
    void SetIsExistBuildNew();
    /// Appends the year's statistics record to dList_.
    void RegistDParam();

    // --- The cranes' prize stock and the year's machine records (UserDataCraneStock.cpp) --

    /// A crane handed out a prize of item `id` from stock: one piece leaves it.
    void SubPrizeItem(int32_t id);
    /// A crane handed out a prize of item `id` with none in stock: the automatic restock bought it,
    /// so it goes on this month's restock list.
    void AddAutoStock(int32_t id);
    /// What the month's restock cost: the pieces bought and their buying prices' total.
    struct AutoStockBill {
        int32_t pieces = 0;
        int64_t total = 0;
    };
    /// The month end pays the restock list (under RECORD_ID_SHOP) and empties it.
    AutoStockBill ChargeAutoStock();
    /// The turn of the year: the income records start again, and so do the machines' monthly
    /// records and their medals and prizes of the year (their running totals stay).
    void ResetYearRecords();

    // --- Save block SAVEB_USERDATA (UserDataSave.cpp) -----------------------------------

    void Serialize(tfw::OutputStream& out) const;
    /// Reads the whole block aside and only then takes it over: a block that fails (short,
    /// a negative count, a row outside its table) changes nothing.
    void Deserialize(tfw::InputStream& in);
    /// Rebuilds `clerkList_` from the positions read; a position beyond the people fails and
    /// changes nothing.
    void DeserializeFinal();

    // --- Creation, setting and new game (UserDataSetting.cpp) ----------------------------

    /// The lookups that depend on the loaded tables, rebuilt from scratch each call.
    void Setting();
    /// The widths of the balloon text strips, read from the common pack's sprite records.
    static void SettingBalloonStrips();
    /// Prepares the tables and a fresh store for a new game.
    void NewGame();
    /// The store's state back to a new store's (lists emptied, fields at their creation values).
    void ResetStore();
    void SetInitGameRoomGameData();
    void SetInitVacanceGameData();
    void SetInitGameDevelGameData();
    /// `gameDataList_` again as a view of the owned titles, in their order.
    void SyncGameDataList();
    /// What a finished game carries into a new one (UserDataCarryOver.cpp): the system save's
    /// slots applied to the tables.
    void ReflectContinueGameData();
    /// The carry-over slots {genre points, corner discoveries, guests, battle characters}.
    using ContinueSlots = std::array<tfw::ByteArray, 4>;
    /// Applies the slots; an empty slot is skipped. A slot shorter than its table applies the
    /// rows it holds and throws after the others were applied.
    static void ReflectContinueGameData(const ContinueSlots& slots);
    /// The slots as the current tables give them.
    static ContinueSlots MakeContinueGameData();
    /// Writes the slots into the system save and saves it.
    void SetContinueGameData();
    /// Clears the new mark of every owned title and EVENTFLG_MOVETENANT_NEW.
    void RefreshNewGameData();

    // --- Owned titles, development and location tests (UserDataTitles.cpp) -------------

    /// Takes the title into the list and sorts the list by kind id (exchange sort).
    GameData& AddGameData(std::unique_ptr<GameData> title) override;
    /// Removes (and destroys) that title; nothing when absent.
    void RemoveGameData(const GameData* title);
    /// The finished title of the location-test work title (not added to the list).
    std::unique_ptr<GameData> CreateDevelGameData() const;
    void ChangeDevelParamState(int32_t state);
    /// One guest's verdict on the location-test work title.
    void Regist_locationTestParam(const GuestData& guest);
    /// Called when the location test ends: the machines of the work title to take off (the game
    /// screen installs its removal; without one they are taken off the map here).
    std::function<void(GameMachine&)> destructMachine_;
    /// Entries an item stack or a road holds at most: adding past it is refused.
    static constexpr int32_t DEVELITEM_LIST_MAX = 999;
    int32_t GetDevelItemCost() const;
    /// The shared develItemList refilled: the next call overwrites it.
    const std::vector<ItemData*>& GetDevelItemList() const;
    int32_t GetDevelInfoProcessRate() const { return 0; }
    GameData* GetGameDevelGameData();
    GameData* GetVacanceGameData();
    GameData* GetGameRoomGameData();
    GuestData* GetGameDevelDeveloperData() const;
    /// Verdict tables: rise low/high of popularity, parameter-rise chance, parameter low/high.
    static constexpr std::array<std::array<int32_t, 5>, 4> LOCATIONTEST_GUEST_UPDATA{
        {{3, 5, 40, 3, 5}, {2, 3, 20, 2, 3}, {1, 2, 10, 1, 2}, {-1, -3, 0, 0, 0}}};
    /// Comments per aspect and verdict.
    static constexpr std::array<std::array<int32_t, 4>, 2> LOCATIONTEST_COMMENT_NUM{{{11, 10, 10, 10}, {10, 10, 10, 10}}};
    static constexpr int32_t LOCATIONTEST_WEEKS = 10, LOCATIONTEST_END_TIME = 1620;

    // --- The links the table rows use (bind with StoreLinks::Bind) ------------------------

    int32_t FrameCount() const override { return frame_; }
    bool IsEventFlag(int32_t bits) const override { return ChEventFlg(bits); }
    RowList<GameData>* GameDataList() override { return &titles_; }
    bool IsGameDataShown(const GameData& title) const override;
    /// The owned titles (the store's title list owns them; `gameDataList_` views them).
    RowList<GameData> titles_;

    // --- Bottom bar (UserDataBottomBar.cpp) ------------------------------------------------

    static constexpr int32_t DISPBTMBAR_ANIME = 6, EFFBTMBAR_POPULAR = 50;
    static constexpr int32_t BTMBAR_TYPE_BAR = 1, BTMBAR_TYPE_POPUP = 2, BTMBAR_TYPE_MPLAN = 3;
    static constexpr int32_t BTMBAR_H = 22;
    /// Shows or hides the bar; only a change restarts its slide-in.
    void SetDispBtmBar(bool isStart) override;
    /// The bar's top y (for BTMBAR_TYPE_MPLAN the top of the popup stack standing on it).
    int32_t GetOyBtmBar(int32_t type) const;
    /// The bar, over everything, while the game screen is the top form.
    void Draw_btmBarMsg(tfw::ui::Graphics& g);
    /// Nothing registers bar messages.
    void Regist_btmBarMsg(int32_t /*mode*/, int32_t /*charaDataId*/) {}
    static void Update_effectBtmBar();
    /// The 40-pixel gauge's fill for a point between pointMin and pointMax.
    static int32_t ActivityBarFill(int32_t point, int32_t pointMin, int32_t pointMax);
    static void Draw_activityBar(tfw::ui::Graphics& g, int32_t ox, int32_t oy, int32_t point, int32_t pointMin,
                                 int32_t pointMax);
    /// The popularity and activity panel of the menu windows at (ox, oy); the main menu also lists
    /// the activities in preparation at the right edge.
    void Draw_btmBarActivityInfo2(tfw::ui::Graphics& g, int32_t ox, int32_t oy, int32_t subFormType);
    static constexpr int32_t TYPE_MAIN_MENU = 2;
    /// Plays the sound only for a view position in view; returns whether it played.
    static bool PlaySeMain(int32_t se, const std::array<int32_t, 2>& cpos);

    // --- Display player and walk mode (UserDataDisplay.cpp) ---------------------------------

    /// The shared off-map person (made on first use, uid -1).
    static Human& DispHuman();
    /// A new display person: a guest of row 0 with id 0, then uid -1 (`Setting` makes it).
    static void MakeDispHuman();
    /// The two display machines of the show, of the kind row at position 4 (`Setting`); none
    /// when the kind table has fewer rows.
    static void MakeDispGameMachines();
    static void SetDispPlayerData(int32_t seb, const GuestData& guestData, int32_t animeIndex, int32_t direct,
                                  int32_t updateCnt);
    static void SetDispPlayerData(int32_t seb, int32_t faceImg, int32_t bodyImg, int32_t animeIndex, int32_t direct,
                                  int32_t updateCnt);
    static void DrawDispPlayer(tfw::ui::Graphics& g, int32_t x, int32_t y, int32_t weaponId = 0,
                               int32_t animeIndex = 0);
    static void DrawDispPlayerZSort(tfw::ui::Graphics& g, int32_t x, int32_t y);
    void Set_userPlayerMode();
    void Update_userPlayerMode();
    void Draw_userPlayerMode(tfw::ui::Graphics& g, int32_t frame);
    /// The map layer's hooks: every person queues itself; after the sorted pass every machine draws.
    void Draw(tfw::ui::Graphics& g);
    void Draw_afterZSort(tfw::ui::Graphics& g);
    /// The first person in the store whose guest row is charaData; null when none.
    Human* GetCharaInTownFromCharaInfoWindow(const GuestData& charaData);

    // --- The tournament show (UserDataTournament.cpp) -------------------------------------

    /// Starts a show for the tournament of the holding record (its entrants in tHoldList_):
    /// the show record from slots THOLD_TM_MAKER and THOLD_TM_TMINDEX, the start state and the
    /// two display machines. A holding record naming no tournament row, or no entrant, is
    /// refused (an exception) with nothing changed.
    void Init_tm();
    /// Enters a show state and performs its entry actions.
    void ChangeTmState(int32_t tmState);
    /// One show step; true when the show is over (at once in TMSTATE_NONE).
    bool Update_tm();
    /// Adds TMDATA_ADDPOINT[mode] to the tournament points.
    void AddTmDataPoint(int32_t mode);
    /// Some tournament row carries its new mark.
    bool IsExistNew_tm() const;
    /// Clears the new mark of every tournament row.
    void RefreshNew_tm();
    /// The result mode of a show that has ended, as the settlement derives it: 0 the first (or
    /// only) match lost, 1 the final lost, 2 won.
    int32_t TmResultMode() const;

    // --- Show staging (UserDataTournamentStage.cpp) -----------------------------------------

    /// Every member of a team at its start place off stage.
    void TmGameAppearSetInitPos(int32_t teamIndex);
    /// One walking step of a team toward its entry places.
    void TmGameAppearSetPos(int32_t teamIndex);
    /// One walking step of the store team and the opponent team (2 when isFinal, else 1) toward
    /// the display machines and their queues.
    void TmGamePlay(int32_t isPrepare, int32_t isFinal);
    /// One walking step of record aryIndex of a team toward a goal.
    void TmPlMove(tfw::Vector<std::array<int32_t, PL_MAX>>& playerList, int32_t aryIndex, int32_t goalX,
                  int32_t goalY, int32_t defaultDirect, int32_t teamIndex);
    /// The seated play motions of a team during a fight.
    void TmGamePlayMotion(int32_t teamIndex);
    /// The winners cheer, the losers are sad (result states).
    void TmResultPose(int32_t winTeam, int32_t loseTeam);
    /// Every record's motion advances one step.
    void TmAdvanceMotions();
    /// Opponents to 0, 0 and the store team lined up for the award.
    void TmAwardLineUp();
    /// One award step on the winner; true when the award is done.
    bool TmAwardStep();
    void Init_anime(int32_t type);
    /// One step of the award animation; true when it has finished.
    bool Update_anime(int32_t type);
    void ChangeAnimeState(int32_t state);
    /// The spectators' cheers of one step (result and award states).
    void TmUpdateGallery();

    // --- Show drawing (UserDataTournamentDraw.cpp) ------------------------------------------

    /// The whole show for the current state; lays the veil once a step.
    void Draw_tm(tfw::ui::Graphics& g);
    /// Sorts zsortList by depth and paints its figures at an offset.
    void DrawZSortList(tfw::ui::Graphics& g, int32_t ox, int32_t oy);
    /// A curtain of height h over the rectangle (ox, oy, w, ...).
    void Draw_curtain(tfw::ui::Graphics& g, int32_t ox, int32_t oy, int32_t w, int32_t h);
    /// The curtain's height in the current state, -1 when none is drawn.
    int32_t TmCurtainHeight() const;
    /// The stage's top offset b for the game view height.
    static int32_t TmStageTop(int32_t gameHeight) { return (gameHeight - 240) / 2; }

    // --- Good-friend notices ------------------------------------------------------------

    /// Queues a notice {type, appear, 0, data1, data2}.
    void AddRTWindow(int32_t type, int32_t data1, int32_t data2);
    /// Advances the first notice through appear, stay and disappear, then drops it.
    void UpdateRTWindow();

    // --- Instance fields, in declaration order -------------------------------------------

    tfw::Canvas* canvas_ = nullptr;
    FormManager* formMan_ = nullptr;
    TournamentManager* tournamentManager_ = nullptr;
    tfw::Vector<GameMachine*> gameMachineList_;
    tfw::Vector<GameData*> gameDataList_;
    tfw::Vector<Human*> clerkList_;
    int32_t nowRank_ = 0;
    int32_t monthWindowState_ = 0;
    int32_t monthWindowStateCnt_ = 0;
    int32_t monthCnt_ = 0;
    int32_t eventActFlg_ = 0;
    /// [month][RECORD_ID_][income, expense].
    std::array<std::array<std::array<int32_t, 2>, RECORD_ID_END>, 12> records_{};
    int32_t monthSellTop = 0;
    int32_t appear_rate = 0;
    std::array<std::array<int32_t, TPPLAY_ID_END>, TPPLAY_STOCK_NUM> tpplay_stock{};
    std::array<std::array<std::array<int32_t, 2>, 7>, TPCLEAR_MAX> tpClear_{};
    tfw::Vector<std::array<int32_t, BENCHTASKIDX_MAX>> benchTask_;
    int32_t heartNum_ = 0;
    int32_t develPointNum_ = 0;
    std::array<int32_t, 3> gameClearNum_{};
    tfw::Vector<GuestData*> tHoldList_;
    std::array<int32_t, THOLD_MAX> tHold_{};
    std::array<int32_t, TM_MAX> tm_{};
    std::array<int32_t, TTD_MAX> tmTotalData_{};
    int32_t buildNum_ = 0;
    int32_t popularActBonus_ = 0;
    std::array<int32_t, ACTCAP_MAX> activityCapData_{};
    tfw::Vector<GuestData*> activityCapList_;
    std::array<int32_t, ACTM_MAX> actMeter_{};
    std::array<int32_t, SHOPM_MAX> shopMeter_{};
    tfw::Vector<std::array<int32_t, ADIDX_MAX>> autoDoorList_;
    int32_t mapchipFloorId_ = 0;
    std::array<int32_t, 3> grGuestAry_{};
    std::array<int32_t, GRDATA_MAX> grData_{};
    std::array<int32_t, 3> hscGuestAry_{};
    std::array<int32_t, 10> activityEffUp_{};
    std::array<int32_t, UPKEEPIDX_MAX> upKeep_{};
    std::array<int32_t, MPLAN_MAX> mPlan_{};
    std::array<int32_t, MDISP_MAX> monthDispData_{};
    std::array<int32_t, MDISP_MAX> monthDispDataHigh_{};
    std::array<bool, MDISP_MAX> monthDispDataHighFlg_{};
    int32_t extendNum_ = 0;
    int32_t extendAbleNum_ = 0;
    bool isTmJoin_exhibitionMatch_ = false;
    int32_t hscAchieveNum_ = 0;
    int32_t grNum_ = 0;
    std::array<int32_t, DEVELPARAM_MAX> develParam_{};
    tfw::Vector<std::array<std::array<int32_t, 15>, 2>> develBtmItemList_;
    tfw::Vector<std::array<int32_t, 8>> develRoadItemList;
    std::array<int32_t, 12> ary_develAdd_{};
    int32_t uniformFlag_ = 0;
    std::array<int32_t, PRANK_NAME.size()> pRankMonth_{};
    /// [info type][0 lowest level, 1 highest level], brought up to date every main pass (not saved).
    std::array<std::array<bool, 2>, 3> isExistGameSettingLvInfo{};
    /// Statistics records: entries D_YEAR .. D_RANK, then from D_RANK_MONTH the months per
    /// PRANK_NAME entry.
    static constexpr int32_t D_ENTRY_LEN = D_RANK_MONTH + static_cast<int32_t>(PRANK_NAME.size());
    tfw::Vector<std::array<int32_t, D_ENTRY_LEN>> dList_;
    tfw::Vector<std::array<int32_t, LOCATIONTESTPARAM_ARY_MAX>> locationTestParamList_;
    tfw::Vector<ItemData*> creanItemAutoStockList_;
    /// Logic-pass counter, wrapping to 0 after 2,147,483,646.
    int32_t frame_ = 0;
    std::vector<int32_t> deserialize_clerkList_;
    tfw::Vector<int32_t> appearList;
    std::array<int32_t, 2> appearRate{};
    int32_t appear_guestSum = 0;
    int32_t appear_guestNowNum = 0;
    int32_t appear_guestRate = 0;
    int32_t PASSER_LIMIT = 22;
    std::array<int32_t, 2> PASSER_RATE{20, 50};
    tfw::Vector<> btmBarMsgList_;
    bool isDispBtmBar = false;
    int32_t cntDispBtmBar = 0;
    std::array<std::array<int64_t, 2>, CP_MAX> clear_point{};
    /// Good-friend notices, entries indexed by RTWIN_.
    tfw::Vector<std::array<int32_t, 5>> trwin_;
    /// The show's spectators, one record (GALLERY_ slots) each.
    tfw::Vector<std::array<int32_t, GALLERY_MAX>> galleryList_;
    /// The show's figures, one player record (PL_ slots) each, by team (PLTEAM_).
    std::array<tfw::Vector<std::array<int32_t, PL_MAX>>, PLTEAM_MAX> playerList_;
    /// The figures of the frame being drawn, copies of player records.
    tfw::Vector<std::array<int32_t, PL_MAX>> zsortList;
    bool isDrawBackAlpha = false;
    std::array<int32_t, ANIME_MAX> animeData_{};

    // --- Static state -------------------------------------------------------------------

    static inline Human* dispHuman_ = nullptr;
    static inline GameMachine* dispGameMachine1_ = nullptr;
    static inline GameMachine* dispGameMachine2_ = nullptr;
    static inline std::array<int32_t, STOREPOPULAR_MAX> storePopularData_{};
    static inline int32_t save_storePopular_ = 0;
    static inline std::array<int32_t, 2> outMeterValue{};
    static inline tfw::Vector<> effBtmBar;
    static inline std::array<bool, 3> isBuildNew{};
    /// The build menu's pages: owned titles by their kind's buildTabType_.
    static inline std::array<std::vector<GameData*>, 3> buildList{};
    static inline tfw::Vector<> getAppearChara_vec;
    static inline std::array<int32_t, 4> AUTODOOR_REDT{};
    static inline tfw::Vector<> develItemList;
    static inline int32_t ch_extension_direct = 0;
    static inline int32_t ch_extension_dis = 0;
    static inline int32_t rankup_ok = 0;
    static inline int32_t DEBUG_DISP_SELECTRATE = 0;
    static inline int32_t DEBUG_DISP_SELECTRATE_UPDATE = 0;
    static inline int32_t DEBUG_DISP_MAPCHIPCOST = 0;
    static inline int32_t DEBUG_BENCH = 0;
    static inline int32_t DEBUG_USEOBJ = 0;

  private:
    friend struct UserDataSaveImage;
    void Trace(std::string_view step);
    UserDataPeople* people_ = nullptr;
    std::function<std::array<int32_t, 3>()> calendar_;
    std::function<int32_t()> weekTime_;
    MoneyBook moneyBook_;
    bool monthWindowSkip_ = false;
    void WalkPeople();
    void UpdatePeople();
    /// The setting-level flags as the machines give them now.
    std::array<std::array<bool, 2>, 3> GameSettingLvInfoNow() const;
    /// What the flags were last computed from: the machines' setting revision (0: never) and the
    /// kind table.
    uint64_t settingLvRevisionSeen_ = 0;
    const void* settingLvKindsSeen_ = nullptr;

    StoreWorld* world_ = nullptr;
    std::function<void(std::string_view)> passTrace_;

    static std::unique_ptr<UserData>& Instance();
    static StoreWorld& EmptyWorld();
    static UserDataPeople& Nobody();
};

}  // namespace game
