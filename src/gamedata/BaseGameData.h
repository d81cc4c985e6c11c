#pragma once
// A row of "tenantData.txt": one kind of thing the player can put on the map (arcade machines,
// benches, food stands, floors, roads) with its fixed data and its progress in the running game
// (found, parameter raises, development points, genre level, titles developed).

#include <array>
#include <cstdint>
#include <vector>

#include "core/String.h"
#include "gamedata/BaseData.h"
#include "gamedata/BaseGameDataConstants.h"
#include "gamedata/TableFile.h"
#include "gamedata/TableRow.h"

namespace tfw {
class InputStream;
class OutputStream;
namespace ui {
class Graphics;
}
}

namespace game {

class GameData;
class GenerationData;
class MapchipData;

class BaseGameData : public BaseData, public BaseGameDataConstants {
public:
    static constexpr const char16_t* TABLE = u"tenantData.txt";
    static constexpr int32_t COLUMNS = 41;
    /// Bytes of one save record.
    static constexpr int32_t RECORD_SIZE = 55;

    static constexpr int32_t STATE_UNFINDED = 0;
    static constexpr int32_t STATE_FINDED = 1;

    static constexpr int32_t PARAM_QUALITY = 0;
    static constexpr int32_t PARAM_DIFFICULT = 1;
    static constexpr int32_t PARAM_CHARM = 2;
    static constexpr int32_t PARAM_PRICE = 3;
    static constexpr int32_t PARAM_UPKEEP = 4;
    static constexpr int32_t PARAM_MAX = 5;
    static constexpr int32_t DATA_GENREP = 0;
    static constexpr int32_t DATA_MAX = 1;
    static constexpr int32_t GENRELV_MIN = 1;
    static constexpr int32_t GENRELV_MAX = 5;

    static constexpr int32_t BUILDTYPE_ROAD = 0;
    static constexpr int32_t BUILDTYPE_OBJ = 1;
    static constexpr int32_t PREPARATION_STAND = 0;
    static constexpr int32_t PREPARATION_SIT = 1;

    static constexpr int32_t FLAG_INIT = 1;
    static constexpr int32_t FLAG_BUILDABLE = 2;
    static constexpr int32_t FLAG_INVERSION = 4;
    static constexpr int32_t FLAG_BUILDANIME = 8;
    static constexpr int32_t FLAG_ROAD = 16;
    static constexpr int32_t FLAG_BASEROAD = 32;
    static constexpr int32_t FLAG_TMUSE = 64;
    static constexpr int32_t FLAG_BATTLEGAME = 128;
    static constexpr int32_t FLAG_ACTIONGAME = 256;
    static constexpr int32_t FLAG_PLAYFUKIDASHI = 512;
    static constexpr int32_t FLAG_UFO = 1024;
    static constexpr int32_t FLAG_UFO_SWEET = 2048;
    static constexpr int32_t FLAG_TENANT_OSHIBORI = 4096;
    static constexpr int32_t FLAG_TENANT_TAKOYAKI = 8192;
    static constexpr int32_t FLAG_TENANT_DRIVE = 16384;
    static constexpr int32_t FLAG_TENANT_RACE = 32768;
    static constexpr int32_t FLAG_TENANT_SHOTING = 65536;
    static constexpr int32_t FLAG_TENANT_PLANT = 131072;

    static constexpr int32_t INFOTYPE_GAME = 0;
    static constexpr int32_t INFOTYPE_MEDAL = 1;
    static constexpr int32_t INFOTYPE_UFO = 2;
    static constexpr int32_t INFOTYPE_MAPCHIP_EXPLAIN = 3;
    static constexpr int32_t INFOMETERMODE_GREEN = 0;
    static constexpr int32_t INFOMETERMODE_RED = 1;
    static constexpr int32_t INFOMETERMODE_BOTH = 2;

    static constexpr int32_t GAMETYPE_VIDEO = 0;
    static constexpr int32_t GAMETYPE_UFOCATCHER = 1;
    static constexpr int32_t GAMETYPE_ELSE = 2;
    static constexpr int32_t GAMEGENRE_MAX = 32;
    static constexpr int32_t TENANTINFO_TYPE_TENANT = 3;

    static constexpr int32_t OUTGROUNDINFO_OUT = 0;
    static constexpr int32_t OUTGROUNDINFO_OUTWALK = 1;
    static constexpr int32_t OUTGROUNDINFO_OUTSP1 = 2;
    static constexpr int32_t OUTGROUNDINFO_OUTSP2 = 3;
    static constexpr int32_t OUTGROUNDINFO_ENTRANCE00 = 4;
    static constexpr int32_t OUTGROUNDINFO_ENTRANCE01 = 5;
    static constexpr int32_t OUTGROUNDINFO_ENTRANCE02 = 6;
    static constexpr int32_t OUTGROUNDINFO_ENTRANCE03 = 7;
    static constexpr int32_t OUTGROUNDINFO_FENCE00 = 8;
    static constexpr int32_t OUTGROUNDINFO_FENCE01 = 9;
    static constexpr int32_t OUTGROUNDINFO_MAX = 10;

    static constexpr int32_t D_PRICE = 0;
    static constexpr int32_t D_POPULAR = 1;
    static constexpr int32_t D_DIFFICULT = 2;
    static constexpr int32_t D_ATTRACT = 3;
    static constexpr int32_t D_GENE00 = 4;
    static constexpr int32_t D_GENE01 = 5;
    static constexpr int32_t D_GENE02 = 6;
    static constexpr int32_t D_GENE03 = 7;
    static constexpr int32_t D_GENE04 = 8;
    static constexpr int32_t D_GENE05 = 9;
    static constexpr int32_t D_GENDER00 = 10;
    static constexpr int32_t D_GENDER01 = 11;
    static constexpr int32_t D_DEVELCOST = 12;
    static constexpr int32_t D_BONUSUPRATE = 13;
    static constexpr int32_t D_UPKEEP = 14;
    static constexpr int32_t D_MAX = 15;

    static constexpr int32_t DEVELLV_MIN = 1;
    static constexpr int32_t DEVELLV_MAX = 10;
    static constexpr int32_t DEVELMETER_VALUE = 0;
    static constexpr int32_t DEVELMETER_LV = 1;
    static constexpr int32_t DEVELMETER_MAX = 2;
    static constexpr int32_t DEVELMETERLV_MIN = 1;
    static constexpr int32_t DEVELMETERLV_MAX = 99;
    static constexpr const char* GENREDATA_NAME = "開発ﾎﾟｲﾝﾄ";

    static constexpr int32_t GAMEPOPULAR_MIN = 1;
    static constexpr int32_t GAMEPOPULAR_MAX = 300;
    static constexpr int32_t GAMEPLAY_CAPTURE_MAX = 100;
    static constexpr int32_t RELEASEINFO_OLD_WEEK = 8;
    static constexpr int32_t ACTGM_MOVEHOUSEWARE = 0;
    static constexpr int32_t ACTGM_BUY = 1;
    static constexpr int32_t ACTGM_SET = 2;
    static constexpr int32_t GRUPVALUE_TYPE = 0;
    static constexpr int32_t GRUPVALUE_VALUE = 1;
    static constexpr int32_t GRUPVALUE_MAX = 2;
    static constexpr int32_t GAMEROOM_JOINMAX = 7;
    static constexpr int32_t GAMEROOM_GUEST_FIREUP = 10;
    static constexpr const char* GAMEROOM_STR = "交流";
    static constexpr int32_t MEDAL_PRICE_RATE = 30;
    static constexpr const char* PARAM_NAME_MEDAL = "ﾒﾀﾞﾙﾚｰﾄ";
    static constexpr int32_t LIMIT_RATE = 3;
    static constexpr int32_t GAMEAFFINITY_VERYGOOD = 0;
    static constexpr int32_t GAMEAFFINITY_GOOD = 1;
    static constexpr int32_t GAMEAFFINITY_NORMAL = 2;
    static constexpr double GAMEAFFINITY_CRITICAL_RATEVALUE = 1.5;

    static constexpr const char* PARAM_NAME[PARAM_MAX] = {"面白さ", "難しさ", "魅力", "1ﾌﾟﾚｲ", "電気代"};
    static constexpr int32_t PARAM_MAXVALUE[PARAM_MAX] = {999, 999, 999, 9900, 9900};
    static constexpr int32_t PARAM_ICON_DATA[4][2] = {{18, 6}, {18, 5}, {18, 4}, {31, 0}};
    static constexpr const char* DATA_NAME[DATA_MAX] = {"開発P"};
    static constexpr const char* INFO_DIFFICULTSTR4[3] = {"ゲーム難易度", "当たる確率", "アームの強さ"};
    static constexpr const char* INFO_DIFFICULTSTR3[3][5] = {
        {"超簡単", "簡単", "普通", "難しい", "激ﾑｽﾞ"},
        {"最低", "低い", "普通", "高い", "最高"},
        {"最低", "低い", "普通", "高い", "最高"},
    };
    static constexpr int32_t SETUP_DATA[3][5] = {
        {50, 75, 100, 125, 150}, {150, 125, 100, 75, 50}, {150, 125, 100, 75, 50}};
    /// Largest development points (data counter 0).
    static constexpr int32_t DATA_GENREP_MAX = 99999;

    // Special rows, filled by SettingSpecialRows once the table is loaded.
    static inline BaseGameData* gameData_ufo = nullptr;
    static inline BaseGameData* gameData_oshibori = nullptr;
    static inline BaseGameData* gameData_takoyaki = nullptr;
    static inline BaseGameData* gameData_drive = nullptr;
    static inline BaseGameData* gameData_race = nullptr;
    static inline BaseGameData* gameData_shoting = nullptr;
    static inline BaseGameData* gameData_initBaseRoad = nullptr;
    static inline BaseGameData* gameData_tmUse = nullptr;
    static inline BaseGameData* gameData_battleGame = nullptr;
    static inline BaseGameData* gameData_actionGame = nullptr;
    static inline std::array<BaseGameData*, OUTGROUNDINFO_MAX> gameData_outGround{};
    /// Development values by the D_ indices; nothing writes them.
    static inline std::array<int32_t, D_MAX> dParam{};
    /// Development items of the title being developed; nothing fills it.
    static inline std::vector<int32_t> develItemList;

    // --- Build mode: the game screen's build state. The map operations it calls are the
    // store's (store/BaseGameDataBuild.h); the map set-up places and lays through the same ones.
    using Address = std::array<int32_t, 2>;
    static constexpr int32_t TBMODE_B_TENANT = 0, TBMODE_B_ROAD1 = 1, TBMODE_B_ROAD2 = 2, TBMODE_D_TENANT = 3,
                             TBMODE_D_ROAD1 = 4, TBMODE_D_ROAD2 = 5, TBMODE_M_TENANT1 = 6, TBMODE_M_TENANT2 = 7,
                             TBMODE_MAX = 8;
    static constexpr const char16_t* TBMODE_HELPMSGS[TBMODE_MAX] = {
        u"どこに設置しますか", u"どこから敷きますか", u"どこまで敷きますか", u"どこを撤去しますか",
        u"どこから撤去しますか", u"どこまで撤去しますか", u"どれを移動しますか", u"どこに移動しますか"};
    static constexpr const char16_t* TBMODE_HELPMSG_OUTTOWN = u"敷地内を選択してください";
    static constexpr const char16_t* TBMODE_HELPMSG_NOTSELECT = u"そこは設置できません";
    static constexpr const char16_t* TBMODE_HELPMSG_NOTMOVE = u"そこは移動できません";
    static constexpr const char16_t* TBMODE_HELPMSG_DESTRUCT = u"撤去しました";
    static constexpr const char16_t* TBMODE_HELPMSG_BUILD = u"設置しました";
    static constexpr int32_t TBMODE_HELPMSG_TIME = 20;
    static constexpr int32_t TENANTID_DESTRUCT = -1, TENANTID_MOVE = -2;
    static constexpr int32_t COST_DESTRUCT = 0, COST_MOVE = 300;
    static constexpr const char16_t* MOVETENANT_NAME = u"配置移動";
    /// Cells of a kind's pattern, and the offsets from the selected cell tested before placing.
    static constexpr int32_t SETMAPCHIP_SIZE[3] = {1, 2, 4};
    static constexpr int32_t SETMAPCHIP_ADDRESS[3][4][2] = {
        {{0, 0}}, {{0, 1}, {0, 0}}, {{-1, 1}, {-1, 0}, {0, 1}, {0, 0}}};

    static inline int32_t buildMode = TBMODE_B_TENANT;
    static inline int32_t buildGameDataIndex = 0;
    /// The chosen title (owned by the store's title list); in move mode the moved machine's.
    static inline GameData* buildGameData = nullptr;
    static inline int32_t buildMapchipFrame = 0;
    static inline Address firstSelectAddress{};
    /// Corner 0 the smaller x and y, corner 1 the larger.
    static inline std::array<Address, 2> roadAddress{};
    static inline tfw::String tbmode_helpMsg;
    static inline int32_t tbmode_helpMsgCnt = 0;
    static inline int32_t tbmode_helpMsgId = 0;

    static void ChangeTBMode(int32_t mode);
    static void SetHelpMsgInit();
    /// The text for 20 frames; the price shows beside it only for the two refusals of a place.
    static void SetHelpMsg(const tfw::String& text);
    static void UpdateHelpMsg();
    static void BuildRoadFirstSelect(const Address& address) { firstSelectAddress = address; }
    static void MoveTenantFirstSelect(const Address& address) { firstSelectAddress = address; }

    /// An empty row with the progress start values.
    BaseGameData() { Init(); }
    /// A row from a line of the table: start values, columns, then its parameters.
    explicit BaseGameData(const TableRow& row);
    explicit BaseGameData(const tfw::String& line) : BaseGameData(TableRow(line)) {}

    void Load(const TableRow& row);
    /// Zeroed parameters, raises and counters, genre level 1, no titles developed.
    void Init();

    /// Effective parameters at `genreLv` into `out`: the level's value between the pair's level-1
    /// and level-5 values, plus the raise, cut at PARAM_MAXVALUE.
    void UpdateParam(std::array<int32_t, PARAM_MAX>& out, int32_t genreLv) const;
    /// `param_` at the row's own genre level.
    void UpdateParam() { UpdateParam(param_, genreLv_); }
    int32_t GetParam(int32_t id) const { return param_.at(static_cast<size_t>(id)); }
    /// Adds to the raise (held at 0 or above) and recomputes the parameters.
    void AddParam(int32_t id, int32_t amount);
    int32_t GetDataParam(int32_t id) const { return data_.at(static_cast<size_t>(id)); }
    /// Adds to a counter, held between 0 and 99,999 (counter 0) or the largest int.
    void AddDataParam(int32_t id, int32_t amount);
    /// The counter plus `amount`, cut at the same upper bound but not held at 0; changes nothing.
    int32_t GetVirtualAddData(int32_t id, int32_t amount) const;

    int32_t GetGenerationPopular(int32_t generationId) const;
    int32_t GetGenderPopular(int32_t genderId) const;
    /// The generation rows (bound table) this kind is popular with, in generation order. The list
    /// is kept by the row: the next call overwrites it.
    const std::vector<GenerationData*>& GetGenerationPlusList();
    /// Affinity with a guest of generation `generationId`: 0 very good, 1 good, 2 normal.
    int32_t GetGameAffinity(int32_t generationId) const;
    int32_t GetInfoType() const noexcept;
    int32_t GetInfoTypeIndex() const noexcept;
    /// The first parameter weighted 1 or more in `playNeedParam_` (position 2 reads 0); 0 for none.
    int32_t GetHscNeedParamId() const noexcept;
    /// The map-chip row drawn for the kind; null for -1.
    MapchipData* GetMapchipData() const;

    /// Moves to `state`; the new mark is set when it becomes 1 from another state.
    void ChangeState(int32_t state) { ChangeStateBy(state, NewRule::IntoOne); }
    /// Back to the start; kinds found from the start (FLAG_INIT or stock) get their plain title
    /// with the initial stock.
    void NewGame();
    /// Makes the kind `id` found and returns a new title of it carrying the new mark.
    static GameData& GetGame(int32_t id);
    static void Update_gameDevelItemList(const GameData& title);
    /// Draws the kind's explanation line of the info window at `y` through the bound painter
    /// (nothing when none is bound): popular generations for roads, what an object does for
    /// others. `machinePrice` is the price of the machine shown, if any, else the row's.
    void Draw_explain(tfw::ui::Graphics& g, int32_t y, const int32_t* machinePrice, const GameData& title);

    /// Fills the special-row references from the table (later rows replace earlier ones).
    static void SettingSpecialRows(const RowList<BaseGameData>& rows);
    /// Checks what needs another table: every kind has a popularity for each of the
    /// `generationRows` generations, and no more generations than a title keeps gains for.
    static void CheckTable(const RowList<BaseGameData>& rows, int32_t generationRows);

    /// The 55-byte save record.
    void Serialize(tfw::OutputStream& out) const;
    /// Reads the record; `param_` is taken as saved.
    void Deserialize(tfw::InputStream& in);

    // Columns.
    tfw::String name_;
    tfw::String nameInitSet_;
    int32_t icon_ = 0;
    int32_t playInfo_ = 0;
    int32_t type_ = 0;
    int32_t category_ = 0;
    int32_t buildTabType_ = 0;
    int32_t itemStrenType_ = 0;
    int32_t buildType_ = 0;
    int32_t preparation_ = 0;
    int32_t playHow_ = 0;
    int32_t viewFukidashiIndex_ = 0;
    int32_t capacityNum_ = 0;
    int32_t capacityGroupNum_ = 0;
    int32_t mapchipDataId_ = -1;
    int32_t mapchipPattern_ = 0;
    int32_t mapchipIndex_ = 0;
    int32_t buildCost_ = 0;
    int32_t develCost_ = 0;
    int32_t buildTime_ = 0;
    /// By parameter id: {value at genre level 1, value at genre level 5}.
    std::array<std::array<int32_t, 2>, PARAM_MAX> initParam_{};
    int32_t upkeepAround_ = 0;
    std::vector<int32_t> generationPopular_;
    std::vector<int32_t> generationGenderPopular_;
    std::vector<int32_t> playNeedParam_;
    std::array<int32_t, GRUPVALUE_MAX> gameRoomUpValue_{};
    int32_t recoverFire_ = 0;
    int32_t initHaveNum_ = 0;
    int32_t outGroundInfo_ = -1;

    // Progress.
    std::array<int32_t, PARAM_MAX> param_{};
    std::array<int32_t, PARAM_MAX> paramUp_{};
    std::array<int32_t, DATA_MAX> data_{};
    int32_t genreLv_ = GENRELV_MIN;
    int32_t develNum_ = 0;

    // Working counts, not saved.
    int32_t baseGameNum_ = 0;
    int32_t buildNumInStore_ = 0;

private:
    std::vector<GenerationData*> generationPlusList;
};

}  // namespace game
