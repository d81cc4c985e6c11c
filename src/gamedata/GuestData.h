#pragma once
// A named character of "guestData.txt" (guest, clerk or the passer-by template) with its progress
// through one game: found marks, favour, friendship, level, parameters, money raises, tournament
// record, clerk data. Rows live in GameTables::guestData_, id = index.

#include <array>
#include <cstdint>
#include <vector>

#include "core/InputStream.h"
#include "core/OutputStream.h"
#include "core/String.h"
#include "gamedata/BaseData.h"
#include "gamedata/GameTables.h"
#include "gamedata/TableRow.h"

namespace tfw::ui {
class Graphics;
}

namespace game {

class GuestData : public BaseData {
public:
    // Genders, character types, flags and states.
    static constexpr int32_t GENDER_MALE = 0, GENDER_WOMAN = 1;
    static constexpr int32_t CHARATYPE_GUEST = 0, CHARATYPE_CLERK = 1, CHARATYPE_PASSER = 2;
    static constexpr int32_t FLAG_INIT = 1, FLAG_INIT_APPEARGUEST = 2, FLAG_INIT_APPEARCLERK = 4,
                             FLAG_ABUFARA = 8, FLAG_HERO = 16, FLAG_HERO2 = 32, FLAG_PASSER_OK = 64;
    static constexpr int32_t STATE_UNFINDED = 0, STATE_FINDED = 1, STATE_DISMISSAL = 2;
    // Indices of the per-row arrays.
    static constexpr int32_t W_GOSELECT_GAME_DIFFICULT = 0, W_GOSELECT_GAME_ATTRACT = 1,
                             W_GOSELECT_GENERATION = 2, W_GOSELECT_GENDER = 3;
    static constexpr int32_t APPEARACTGROUP_LV = 0, APPEARACTGROUP_ORDER = 1;
    static constexpr int32_t CLERKDATA_SALARY = 0, CLERKDATA_SERVICE = 1, CLERKDATA_CLEANING = 2,
                             CLERKDATA_APPEARRANK = 3;
    static constexpr int32_t EXP_STATE = 0, EXP_STATECNT = 1, EXP_VALUE_NOW = 2, EXP_VALUE_START = 3,
                             EXP_VALUE_STOCK = 4, EXP_VALUE_ADD = 5, EXP_LVUPSTATE = 6, EXP_LVUPSTATECNT = 7,
                             EXP_MAX = 8;
    static constexpr int32_t PARAM_GAME = 0, PARAM_BRAIN = 1, PARAM_FIRE = 2, PARAM_LUCK = 3, PARAM_MAX = 4;
    static constexpr int32_t ADDPLAYMONEY_TYPE_GOODFRIEND = 0, ADDPLAYMONEY_TYPE_ELSE = 1;
    static constexpr int32_t TMRET_WINNUM = 0, TMRET_LOSENUM = 1;
    static constexpr int32_t JOINNUM_GAMEROOM = 0, JOINNUM_TM = 1;
    static constexpr int32_t MEDAL_NUM = 0, MEDAL_PHASE = 1, MEDAL_PHASECNT = 2, MEDAL_ADD = 3,
                             MEDAL_ADD_GOAL = 4, MEDAL_ADD_V = 5, MEDAL_STOCK = 6, MEDAL_MAX = 7;
    static constexpr int32_t TMINFOIDX_STATE = 0, TMINFOIDX_WEEKNUM = 1;
    static constexpr int32_t TMINFOSTATE_NORMAL = 0, TMINFOSTATE_HOLIDAY = 1;
    static constexpr int32_t TMINFO_HOLIDAY_WEEKNUM = 3;
    static constexpr int32_t GAMELV_MIN = 1, GAMELV_MAX = 99;
    static constexpr int32_t UFOGETPARAM_NUM = 0, UFOGETPARAM_BONUS = 1;
    static constexpr int32_t GF_GENDER = 0, GF_GAP = 1, GF_CLERK = 2;
    static constexpr int32_t DIFFERENTGENDER_MULTI = 4;
    static constexpr int32_t FIRE_APPEAR_INITVALUE = 30, FIRE_AFTER_AURA = 10;
    static constexpr int32_t FACEDATAIDX_00_GENDER = 0, FACEDATAIDX_01_IMGID = 1, FACEDATAIDX_02_INDEX = 2;
    static constexpr int32_t PUPID_GUEST_TMRANKUP = 14;
    static constexpr int32_t EVENT_ABUFARA = 214;
    static constexpr int32_t PLAYHOW_MEDAL = 2;
    static constexpr int32_t COLUMN_NUM = 35;

    // Class-wide tables.
    static const std::array<tfw::String, 2> GENDER_STR;
    static const std::array<tfw::String, 2> GENDER_STR2;
    /// The manager's looks of the new game: gender, sheet, face. A person's face and body are one
    /// sheet of the people packs (0 to 7): a man's four of the men's sheets, a woman's four of the
    /// women's, each starting with the default manager's.
    static constexpr std::array<std::array<int32_t, 3>, 8> INIT_SELECT_FACEDATA = {
        {{0, 0, 0}, {0, 2, 2}, {0, 4, 4}, {0, 6, 6}, {1, 1, 1}, {1, 3, 3}, {1, 5, 5}, {1, 7, 7}}};
    static constexpr std::array<int32_t, 7> EXP_ANIME = {0, 0, 5, 12, 5, -1, 12};
    static const std::array<tfw::String, 4> PARAM_NAME;
    static constexpr std::array<int32_t, 4> PARAM_VALUE_MAX2 = {9999, 9999, 100, 9999};
    static const std::array<tfw::String, 4> INFO_NAME;
    static const std::array<tfw::String, 4> CLERKDATA_NAME;
    static const std::array<std::vector<tfw::String>, 3> PLAY_FUKIDASHI;
    static constexpr std::array<int32_t, 4> APPEAR_FIRE_BONUS = {40, 30, 20, 10};
    static constexpr std::array<int32_t, 5> FIRE_SUB_AFTERPLAY = {0, 20, 30, 35, 40};
    static constexpr std::array<std::array<int32_t, 2>, 11> FIRE_RETURN_DATA = {{{0, 100},
                                                                                 {10, 90},
                                                                                 {20, 80},
                                                                                 {30, 70},
                                                                                 {40, 30},
                                                                                 {50, 30},
                                                                                 {60, 20},
                                                                                 {70, 10},
                                                                                 {80, 0},
                                                                                 {90, 0},
                                                                                 {100, 0}}};
    static constexpr std::array<int32_t, 2> FIRE_PLAYUP_VALUE = {0, 35};
    static constexpr std::array<int32_t, 2> FIREAURA_INCOMEADD = {1, 4};
    static constexpr std::array<int32_t, 7> ADDMEDAL_ANIME = {0, 3, 3, 6, 3, 60, 10};
    static constexpr std::array<int32_t, 3> GFBONUS = {5, 1, 3};
    static constexpr std::array<int32_t, 7> RANK_VALUE = {100, 200, 400, 700, 1100, 1600, 2000};
    static const std::array<tfw::String, 7> RANK_STR;
    static constexpr std::array<std::array<int32_t, 5>, 10> CLERK_HEART_DATA = {{{100, 0, 0, 0, 0},
                                                                                 {90, 10, 0, 0, 0},
                                                                                 {82, 15, 3, 0, 0},
                                                                                 {65, 27, 5, 3, 0},
                                                                                 {52, 36, 8, 4, 0},
                                                                                 {50, 35, 10, 5, 1},
                                                                                 {40, 40, 12, 7, 2},
                                                                                 {35, 35, 15, 10, 3},
                                                                                 {30, 30, 20, 12, 4},
                                                                                 {25, 25, 20, 15, 5}}};
    static const tfw::String ONEPLAYPRICE_STR;
    /// Scratch of the machine rating (the store's guest choice writes it).
    static inline std::array<int32_t, 4> EVA_GOSELECT{};
    /// Result buffer of GetUfoGetParam: the next call overwrites it.
    static inline std::array<int32_t, 2> UFO_GETPARAM{};
    // New-game defaults, index 0 male and 1 female; filled by Setting.
    static inline std::array<tfw::String, 2> DEFAULT_HERO_NAME{};
    static inline std::array<int32_t, 2> DEFAULT_HERO_FACEIMG{};
    static inline std::array<int32_t, 2> DEFAULT_HERO_FACEINDEX{};
    static inline std::array<int32_t, 2> DEFAULT_HERO_GENDER{};
    static inline std::array<int32_t, 2> DEFAULT_HERO_TMUSERCHARA{};
    /// The passer-by row, set by the store's set-up.
    static inline GuestData* passerData_ = nullptr;

    /// Moves whenever a row's gender may have changed: a row made, copied, assigned or gone
    /// (through `genderNote_`), and a gender set by a load, a save's block or the game info. A
    /// copy of a row's gender kept with a revision holds while the revision (and the row list)
    /// stands; a write to `gender_` elsewhere must call NoteGenderChange.
    static inline uint64_t genderRevision_ = 1;
    static void NoteGenderChange() noexcept { ++genderRevision_; }
    /// Moves whenever a row's id, flags, state, character type or level may have changed: a row
    /// made, copied, assigned or gone (through `appearNote_`), a table load, a new game, a state
    /// change, a level up and a load. The arrival step and the passers-by's looks keep what they
    /// read of the rows with it; a write to those fields elsewhere must call NoteAppearChange.
    static inline uint64_t appearRevision_ = 1;
    static void NoteAppearChange() noexcept { ++appearRevision_; }

    // Columns.
    tfw::String name_;
    int32_t faceImg_ = 0;
    int32_t faceIndex_ = 0;
    int32_t bodyImg_ = 0;
    int32_t gender_ = 0;
    int32_t generation_ = 0;
    int32_t charaType_ = 0;
    std::array<int32_t, 2> xlsInit_playMoney_{};
    std::array<std::array<int32_t, 2>, 4> xlsInit_param_{};
    int32_t needFriendHeart_ = 0;
    std::vector<int32_t> w_goSelect_;
    Script execsScript_appear;
    Script execsScript_goodFriend1_;
    Script execsScript_goodFriend2_;
    Script execsScript_goodFriend3_;
    std::array<int32_t, 2> appearActGroup_{};
    int32_t tmUseChara_ = 0;
    int32_t tmJoinCommentId_ = 0;
    std::array<int32_t, 4> clerkData_{};
    int32_t clerkInitPopular_ = 0;
    std::vector<tfw::String> tmExhibitionName_;

    // Progress (saved).
    std::vector<int32_t> gameFavor_;
    std::vector<int32_t> goodFriend_;
    std::vector<bool> goodFriend_appearWin_;
    int32_t gameLv_ = 1;
    std::array<int32_t, EXP_MAX> exp_{};
    int32_t favorGenreClearNum_ = 0;
    int32_t haveItem_ = -1;
    std::array<int32_t, PARAM_MAX> param_{};
    std::array<int32_t, PARAM_MAX> addParam_{};
    int32_t heartNum_ = 0;
    int32_t playMoneyAdd_goodFriend_ = 0;
    int32_t playMoneyAdd_else_ = 0;
    std::array<int32_t, 2> playFukidashi_{};
    std::array<int32_t, 2> tmResult_{};
    std::array<int32_t, 2> joinNum_{};
    std::array<int32_t, MEDAL_MAX> medal_{};
    std::vector<bool> ufoGetItem_;
    int32_t uniform_ = 0;
    int32_t clerkPopular_ = 0;
    int32_t battleExp_ = 0;
    bool isJoinGameRoom_ = false;
    std::array<int32_t, 2> tmInfo_{};
    int32_t battleRankUpPopupFlag_ = 0;

    // Scratch, not saved.
    int32_t tempPoint_ = 0;
    int32_t appearAbleNum_ = 0;
    int32_t addGoodFriendPoint_ = 0;
    /// Calls Note as the row is made, copied, assigned or destroyed (an empty member, so that
    /// the row keeps its own implicit copies and moves): genderRevision_ and appearRevision_.
    template <void (*Note)() noexcept>
    struct RevisionNote {
        RevisionNote() noexcept { Note(); }
        RevisionNote(const RevisionNote&) noexcept { Note(); }
        RevisionNote& operator=(const RevisionNote&) noexcept {
            Note();
            return *this;
        }
        ~RevisionNote() { Note(); }
    };
    [[no_unique_address]] RevisionNote<&GuestData::NoteGenderChange> genderNote_;
    [[no_unique_address]] RevisionNote<&GuestData::NoteAppearChange> appearNote_;

    // Construction and loading ----------------------------------------------------------------
    GuestData() = default;
    /// Reads the line's 35 columns, then Init.
    explicit GuestData(const TableRow& row);
    explicit GuestData(const tfw::String& line) : GuestData(TableRow(line)) {}
    void Load(const TableRow& row);
    void Init();
    /// Fills the new-game defaults from the two hero rows (table order).
    static void Setting();
    /// Refuses a table without its two hero rows (TableException). The age group and battle
    /// character of every row are checked with the other references.
    static void CheckTable(const RowList<GuestData>& rows);
    void NewGame();
    void ChangeState(int32_t state);
    void Serialize(tfw::OutputStream& out) const;
    /// Reads the record; arrays indexed by other tables' ids are then fitted to those tables.
    void Deserialize(tfw::InputStream& in);

    // Parameters ------------------------------------------------------------------------------
    void UpdateParam();
    void AddParam(int32_t id, int32_t add);
    int32_t GetParam(int32_t id) const;
    int32_t GetParamEva(int32_t id) const;
    int32_t GetVirtualAddParam(int32_t id, int32_t add) const;
    void SetFireParam(int32_t value) { param_[PARAM_FIRE] = value; }
    bool IsAura() const { return param_[PARAM_FIRE] >= PARAM_VALUE_MAX2[PARAM_FIRE]; }

    // Favour and medals -----------------------------------------------------------------------
    int32_t GetGameFavor(int32_t gameId) const;
    void AddGameFavor(int32_t gameId, int32_t add);
    int32_t GetGameFavorEva(int32_t gameId) const;
    int32_t GetBuyMedalNum() const;

    // Friendship ------------------------------------------------------------------------------
    void AddGoodFriendPoint(int32_t otherId, int32_t points);
    static bool IsBeGoodFriend(const GuestData& g1, const GuestData& g2);
    int32_t GetGoodFriendNum() const;
    static int32_t GetGoodFriendBonusHeart(const GuestData& g1, const GuestData& g2);
    static int32_t GetGoodFriendBonusUpMoney(int32_t kind, int32_t value);
    void AddPlayMoney(int32_t add, int32_t kind);
    /// The good-friend count with its mark, as Draw_goodFriendNum(g, ox, oy, true).
    void Draw_goodFriendNum(tfw::ui::Graphics& g, int32_t ox, int32_t oy) const {
        Draw_goodFriendNum(g, ox, oy, true);
    }
    void Draw_goodFriendNum(tfw::ui::Graphics& g, int32_t ox, int32_t oy, bool effect) const;
    static constexpr int32_t RESCOM_IMG_GOODFRIEND00 = 223, RESCOM_IMG_GOODFRIEND01 = 224;

    // Level, battle and money -----------------------------------------------------------------
    static int32_t GetNextLvUpExp(int32_t level);
    void AddExp(int32_t add) { exp_[EXP_VALUE_NOW] += add; }
    /// With a walking person's experience record, tests that; with null the row's own.
    bool IsLvUp(const std::array<int32_t, EXP_MAX>* personExp) const;
    void LvUp();
    int32_t GetTmCharaEva() const;
    static int32_t GetTmCharaRankIndex(int32_t strength);
    void AddBattleExp(int32_t add);
    void Proc_battleRankUpPopup();
    bool IsTmHoliday() const { return tmInfo_[TMINFOIDX_STATE] == TMINFOSTATE_HOLIDAY; }
    void AddHeart(int32_t add) { heartNum_ += add; }
    int32_t Get1PlayMoney() const { return Get1PlayMoney(false); }
    /// With the flag (the guest information window) the store's activity raise is left out.
    int32_t Get1PlayMoney(bool forInfo) const;
    /// {prizes won, money bonus}: the shared buffer, overwritten by the next call.
    const std::array<int32_t, 2>& GetUfoGetParam() const;
    int32_t GetGRCost() const;
    int32_t GetActivityJoinCost() const;

    // Clerks and heroes -----------------------------------------------------------------------
    int32_t GetClerkData(int32_t id) const;
    int32_t GetSalary() const;
    int32_t GetClerkGreetingHeart() const;
    int32_t GetClerkMaintenanceGenre() const;
    void AddClerkPopular(int32_t add) { clerkPopular_ += add; }
    int32_t GetClerkPopular() const { return clerkPopular_; }
    /// Three to five recruitment candidates in draw order (AppData's stream).
    static std::vector<GuestData*> GetClerkList();
    static int32_t GetEmployClerkNum();
    /// The first row flagged hero (0) or second hero (1); null when there is none.
    static GuestData* GetHeroData(int32_t index);
    void SetGameInfo(const tfw::String& name, int32_t faceImg, int32_t faceIndex, int32_t gender,
                     int32_t tmUseChara);

private:
    static int32_t DrawClerkHeart(int32_t value);
    static std::vector<GuestData*> ClerkCandidates();
};

}  // namespace game
