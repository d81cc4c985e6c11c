#pragma once
// A tournament of "tm.txt": opponents, entry rule, rewards and scripts, the store's record in it
// (the tm_ record), and the rules the tournament windows ask: entry, month, opponents' level-ups,
// side prize and the random set-up of exhibition matches.

#include <array>
#include <cstdint>
#include <vector>

#include "core/InputStream.h"
#include "core/OutputStream.h"
#include "core/String.h"
#include "gamedata/BaseData.h"
#include "gamedata/TableRow.h"

namespace game {

class GuestData;

class TMData : public BaseData {
public:
    static constexpr int32_t TYPE_GENERAL = 0, TYPE_EXHIBITION = 1, TYPE_ASSCOCIATION = 2,
                             TYPE_HUMANMATCH = 3;
    static constexpr int32_t ENTRYTYPE_NONE = -1, ENTRYTYPE_GENERATION = 0, ENTRYTYPE_GENDER = 1;
    static constexpr int32_t FLAG_INIT = 1, FLAG_BACKBOSS = 2;
    static constexpr int32_t STATE_UNFINDED = 0, STATE_FINDED = 1, STATE_FINISH = 2;
    static constexpr int32_t METER_VALUE = 0, METER_LV = 1, METER_MAX = 2, METERLV_MIN = 1, METERLV_MAX = 99;
    static constexpr int32_t TM_HOLDNUM = 0, TM_VICTORYNUM = 1, TM_VICTORYNUM_CONTINUE = 2, TM_STATE = 3,
                             TM_PREPAREWEEK = 4, TM_TROPHY = 5, TM_REVENGENUM = 6, TM_LVUPNUM = 7,
                             TM_LVUP_ADD = 8, TM_LVUP_ADD_SUM = 9, TM_MAX = 10;
    static constexpr int32_t TMSTATE_ENTRY = 0, TMSTATE_PREPARE = 1;
    static constexpr int32_t TROPHY_00_INIT = 0, TROPHY_01_NONE = 1, TROPHY_02_BRONZE = 2,
                             TROPHY_03_SILVER = 3, TROPHY_04_GOLD = 4;
    static constexpr int32_t SUBPRIZEINFOIDX_TYPE = 0, SUBPRIZEINFOIDX_ICONTYPE = 1,
                             SUBPRIZEINFOIDX_ICONINDEX = 2, SUBPRIZEINFOIDX_VALUE = 3,
                             SUBPRIZEINFOIDX_MAX = 4;
    static constexpr int32_t SUBPRIZEINFOTYPE_SPCORNER = 0, SUBPRIZEINFOTYPE_GUEST = 1,
                             SUBPRIZEINFOTYPE_GAMEDATA = 2, SUBPRIZEINFOTYPE_TROPHY = 3,
                             SUBPRIZEINFOTYPE_HEART = 4;
    /// Script statements the side prize is read from.
    static constexpr int32_t SCR_GUEST_GF_HEART = 27, SCR_PRIZE_GAME = 36, SCR_PRIZE_SPCORNER = 37;
    static constexpr int32_t COLUMN_NUM = 26;

    static constexpr std::array<std::array<int32_t, 2>, 8> TMVICTORY_HEARTDATA = {
        {{10, 10}, {12, 12}, {13, 13}, {15, 15}, {16, 16}, {18, 18}, {20, 20}, {20, 20}}};
    static constexpr std::array<int32_t, 7> TMRET_RANKRATE = {50, 70, 90, 110, 130, 150, 170};
    static constexpr std::array<int32_t, 4> TM_MONTH = {3, 6, 9, 12};
    static const std::array<tfw::String, 5> SUBPRIZEINFOTYPE_NAME;

    tfw::String name_;
    int32_t type_ = 0;
    int32_t rankUp_ = 0;
    int32_t trophy_ = 0;
    int32_t dispRank_ = 0;
    int32_t prize_ = 0;
    int32_t joinCost_ = 0;
    int32_t tmJoinPrizeLv_ = 0;
    int32_t addPopular_ = 0;
    std::vector<tfw::String> ntmPlayerName_;
    std::vector<int32_t> ntmGuestData_;
    std::vector<int32_t> ntmLv_;
    std::vector<int32_t> ntmChara_;
    int32_t entry_type_ = ENTRYTYPE_NONE;
    std::vector<int32_t> entry_value_;
    Script termsScript_appear;
    Script execsScript_appear_;
    Script execsScript_prize_;
    int32_t prizeGuest_ = -1;
    Script execsScript_pre_;
    Script execsScript_win_;
    Script execsScript_lose_;
    tfw::String explain_;
    tfw::String explain2_;

    std::array<int32_t, METER_MAX> meter_{0, METERLV_MIN};
    std::array<int32_t, TM_MAX> tm_{};
    int32_t popular_ = 0;

    TMData() = default;
    explicit TMData(const TableRow& row) {
        Init();
        Load(row);
    }
    explicit TMData(const tfw::String& line) : TMData(TableRow(line)) {}
    /// Reads the 26 columns; the four opponent lists must be parallel and name at least one.
    void Load(const TableRow& row);
    void Init();
    void NewGame();
    void ChangeState(int32_t state);
    void ChangeTrophy(int32_t trophy) { tm_[TM_TROPHY] = trophy; }
    void Serialize(tfw::OutputStream& out) const;
    void Deserialize(tfw::InputStream& in);

    const tfw::String& GetTmName() const { return name_; }
    int32_t GetMemberNum() const { return static_cast<int32_t>(ntmPlayerName_.size()); }
    bool IsOneMatch() const { return GetMemberNum() == 1; }
    int32_t GetTournamentVictoryMoney() const { return prize_; }
    /// The displayed rank: dispRank_, or for a negative one the battle rank of the first
    /// opponent's level (plain, with its gains).
    int32_t GetDispRank() const;
    int32_t GetTournamentVictoryHeart() const;
    int32_t GetTournamentVictoryAddPopular() const;
    int32_t GetTournamentBossLv() const { return GetTournamentBossLv(0); }
    int32_t GetTournamentBossLv(int32_t lvIndex) const;
    /// Opponent's base level plus the level gains; doubled for display.
    int32_t GetTMLv(int32_t index, bool isDisp) const;
    int32_t GetTMLvUpAddValue() const;
    bool IsRevenge() const;
    bool IsEntryAble(const GuestData& guest) const;
    int32_t GetTmMonth() const;
    /// {kind, icon type, icon index, value}; kind -1 draws nothing. The shared buffer: the next
    /// call on any row overwrites it.
    const std::array<int32_t, SUBPRIZEINFOIDX_MAX>& GetSubPrizeInfo() const;

    /// Sets up an exhibition match on `tm`: a random level from half the best won opponent's
    /// level up to it, a random exhibition guest with one of its names, a random unlocked battle
    /// character. False, with `tm` unchanged, when a general tournament is not won yet or there
    /// is no candidate guest or character (the caller then offers no opponent).
    static bool SetTmData(TMData& tm);
    static int32_t GetExhibitionLv(int32_t level);

private:
    static inline std::array<int32_t, SUBPRIZEINFOIDX_MAX> subPrizeInfo_{};
};

}  // namespace game
