#pragma once
// The conditions of "rankUpTerm.txt" for the store to rise from one rank to the next (row r for
// rank r), their check and the rank rise itself.

#include <array>
#include <cstdint>
#include <vector>

#include "core/String.h"
#include "gamedata/BaseData.h"
#include "gamedata/TableRow.h"

namespace game {

class RankUpTerm : public BaseData {
public:
    static constexpr int32_t RANK_MIN = 0, RANK_MAX = 5;
    static constexpr int32_t TERM_NUM = 4;
    static constexpr int32_t TERMTYPE_MONTHSELL = 0, TERMTYPE_TENANTNUM = 1, TERMTYPE_CHARANUM = 2,
                             TERMTYPE_TENANT = 3, TERMTYPE_TOWNPOPULAR = 4, TERMTYPE_ACTIVITYLV = 5,
                             TERMTYPE_TM_VICTORYNUM = 6, TERMTYPE_HSC_ACHIEVENUM = 7, TERMTYPE_GR_NUM = 8,
                             TERMTYPE_SPCORNER_NUM = 9, TERMTYPE_DEVEL_NUM = 10, TERMTYPE_CLERK_NUM = 11,
                             TERMTYPE_MAX = 12;
    static constexpr int32_t FLAG_INIT = 1;
    static constexpr int32_t STATE_UNFINDED = 0, STATE_FINDED = 1;
    /// Play kinds of the facilities that count as game machines (game play, medal, crane).
    static constexpr int32_t PLAYHOW_GAME = 0, PLAYHOW_MEDAL = 2, PLAYHOW_UFO = 4;
    static const std::array<std::array<tfw::String, 2>, TERMTYPE_MAX> TERM_NAME;
    static constexpr std::array<std::array<int32_t, 2>, TERMTYPE_MAX> TERM_NUM_SEB = {{{11, 9},
                                                                                       {11, 9},
                                                                                       {11, 9},
                                                                                       {11, 9},
                                                                                       {11, 9},
                                                                                       {11, 9},
                                                                                       {11, 9},
                                                                                       {11, 9},
                                                                                       {11, 9},
                                                                                       {11, 9},
                                                                                       {11, 9},
                                                                                       {11, 9}}};
    static inline std::array<int32_t, TERMTYPE_MAX> TERM_VALUE{};
    /// The last check: condition j met, and its measured value. The next check overwrites them.
    static inline std::array<bool, TERM_NUM> rankUpTerm_ch{};
    static inline std::array<int32_t, TERM_NUM> rankUpTerm_value{};

    tfw::String name_;
    std::vector<int32_t> terms_;
    std::vector<int32_t> termValues_;

    RankUpTerm() = default;
    explicit RankUpTerm(const TableRow& row) { Load(row); }
    explicit RankUpTerm(const tfw::String& line) : RankUpTerm(TableRow(line)) {}
    /// Reads the five columns; a row must hold exactly four conditions and four values.
    void Load(const TableRow& row);
    void NewGame();
    void ChangeState(int32_t state);

    /// Whether the store meets every condition of the row for `rank`; fills the result arrays
    /// (left as they were for a rank above 4 or without a row).
    static bool ChRankUpTerm(int32_t rank);
    /// The same test, recording nothing: the result arrays and the store's popularity breakdown
    /// stay as they are (what a painter asks, so that a drawn frame changes no state).
    static bool MeetsRankUpTerm(int32_t rank);
    /// The store's rank rises by one (not above 5), stamping the month the rank was left and the
    /// date the new one was reached.
    static void UpRank();

private:
    /// The test into `met` and `values`; `shown` measures the popularity without refreshing it.
    static bool Evaluate(int32_t rank, std::array<bool, TERM_NUM>& met, std::array<int32_t, TERM_NUM>& values,
                         bool shown);
};

}  // namespace game
