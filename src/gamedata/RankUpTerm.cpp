/*
 * Decides whether the store may rise in rank and performs the rise. Load guarantees four
 * conditions with four values, and Evaluate measures the store against them for both public tests:
 * ChRankUpTerm keeps the results in the shared arrays, MeetsRankUpTerm discards them. UpRank does
 * not test the conditions itself, so its caller has to ask first.
 */
#include "gamedata/RankUpTerm.h"

#include <algorithm>

#include "gamedata/GameDataWorld.h"
#include "gamedata/GuestData.h"
#include "gamedata/TableAccess.h"

namespace game {

using tfw::String;

// One entry per TERMTYPE_ value, in the same order; a new type needs its entry at the matching
// position.
const std::array<std::array<String, 2>, RankUpTerm::TERMTYPE_MAX> RankUpTerm::TERM_NAME = {
    {{"月間収入", "円"},
     {"ゲーム機の数", ""},
     {"お客数", ""},
     {"<0>を設置", ""},
     {"お店の人気", ""},
     {"お店の活動", ""},
     {"大会優勝数", "回"},
     {"ﾊｲｽｺｱﾁｬﾚﾝｼﾞ達成", "回"},
     {"交流会実施数", "回"},
     {"専門ｺｰﾅｰ種類数", ""},
     {"ｹﾞｰﾑ開発回数", ""},
     {"店員数", ""}}};

void RankUpTerm::Load(const TableRow& c) {
    c.Require(5);
    id_ = c.Int(0);
    name_ = c.Text(1);
    terms_ = c.IntList(2);
    termValues_ = c.IntList(3);
    flag_ = c.Int(4);
    // The check and its result arrays hold exactly four conditions.
    if (terms_.size() != TERM_NUM) c.Fail(2, u"a rank step needs exactly 4 conditions");
    if (termValues_.size() != TERM_NUM) c.Fail(3, u"a rank step needs exactly 4 condition values");
    // Only a facility condition has a row id as its value, the others hold thresholds. Types 0, 3,
    // 2, 1 with values 50000, 12, 30, 5 note just the 12.
    for (size_t j = 0; j < terms_.size(); ++j)
        if (terms_[j] == TERMTYPE_TENANT)
            c.NoteRef(3, static_cast<int32_t>(j), termValues_[j], u"tenantData.txt", false);
}

void RankUpTerm::NewGame() {
    state_ = STATE_UNFINDED;
    if (Check(FLAG_INIT)) ChangeState(STATE_FINDED);
}

void RankUpTerm::ChangeState(int32_t state) {
    ChangeStateBy(state, NewRule::ZeroToOne, false);
}

bool RankUpTerm::ChRankUpTerm(int32_t rank) {
    return Evaluate(rank, rankUpTerm_ch, rankUpTerm_value, false);
}

bool RankUpTerm::MeetsRankUpTerm(int32_t rank) {
    std::array<bool, TERM_NUM> met{};
    std::array<int32_t, TERM_NUM> values{};
    return Evaluate(rank, met, values, true);
}

bool RankUpTerm::Evaluate(int32_t rank, std::array<bool, TERM_NUM>& met,
                          std::array<int32_t, TERM_NUM>& values, bool shown) {
    const auto& rows = Rows(GameTables::Current().rankUpTerm_);
    // Rank 5 is the top and has no next step. This answer is false even when RankUpAlwaysOk would
    // allow the rise.
    if (rank < 0 || rank > RANK_MAX - 1 || static_cast<size_t>(rank) >= rows.size()) return false;
    GameDataWorld& w = GameDataWorld::Current();
    const RankUpTerm& row = *rows[static_cast<size_t>(rank)];
    met.fill(false);
    values.fill(0);

    const std::vector<StoreMachineInfo> machines = w.StoreMachines();
    const auto tenantNum =
        static_cast<int32_t>(std::count_if(machines.begin(), machines.end(), [](const auto& m) {
            return m.playHow == PLAYHOW_GAME || m.playHow == PLAYHOW_MEDAL || m.playHow == PLAYHOW_UFO;
        }));
    int32_t charaNum = 0, clerkNum = 0;
    for (const auto& g : Rows(GameTables::Current().guestData_)) {
        if (g->state_ != GuestData::STATE_FINDED) continue;
        // Clerks count in both totals: 10 found guests of whom 3 are clerks give 10 and 3.
        ++charaNum;
        if (g->charaType_ == GuestData::CHARATYPE_CLERK) ++clerkNum;
    }

    for (size_t j = 0; j < row.terms_.size() && j < row.termValues_.size() && j < TERM_NUM; ++j) {
        const int32_t v = row.termValues_[j];
        int32_t measured = 0;
        switch (row.terms_[j]) {
            case TERMTYPE_TENANT:
                // Here v is a facility id, so presence decides and a machine of any play kind will
                // do. The measured value stays 0.
                met[j] = std::any_of(machines.begin(), machines.end(),
                                     [v](const auto& m) { return m.facilityId == v; });
                continue;
            case TERMTYPE_MONTHSELL:
                measured = w.MonthSellTop();
                break;
            case TERMTYPE_TENANTNUM:
                measured = tenantNum;
                break;
            case TERMTYPE_CHARANUM:
                measured = charaNum;
                break;
            case TERMTYPE_TOWNPOPULAR:
                measured = shown ? w.ShownStorePopular() : w.StorePopular();
                break;
            case TERMTYPE_ACTIVITYLV:
                measured = w.ActivityLevel();
                break;
            case TERMTYPE_TM_VICTORYNUM:
                measured = w.TournamentWins();
                break;
            case TERMTYPE_HSC_ACHIEVENUM:
                measured = w.HscAchieveNum();
                break;
            case TERMTYPE_GR_NUM:
                measured = w.GameRoomNum();
                break;
            case TERMTYPE_SPCORNER_NUM:
                measured = w.SpCornerKindNum();
                break;
            case TERMTYPE_DEVEL_NUM:
                measured = w.DevelopedNum();
                break;
            case TERMTYPE_CLERK_NUM:
                measured = clerkNum;
                break;
            default:
                // An unknown type stays unmet and so blocks the rank.
                continue;
        }
        values[j] = measured;
        met[j] = measured >= v;
    }
    // Asked only after the loop, so the arrays hold the real measurements even when the rise is
    // allowed regardless.
    if (w.RankUpAlwaysOk()) return true;
    return std::all_of(met.begin(), met.end(), [](bool b) { return b; });
}

void RankUpTerm::UpRank() {
    GameDataWorld& w = GameDataWorld::Current();
    const int32_t r = w.NowRank();
    if (r >= RANK_MAX) return;
    const int32_t year = w.GameYear(), month = w.GameMonth();
    // The date becomes a month count, so year 2, month 3 is 27. The sum is made in 64 bits and
    // clamped, so a large year cannot overflow.
    w.SetRankLeftMonth(r, Clamp(int64_t{month} + int64_t{12} * year, INT32_MIN, INT32_MAX));
    const int32_t next = std::min(r + 1, RANK_MAX);
    w.SetNowRank(next);
    // The date is filed under the rank just left: rising from 2 to 3 writes entry 2.
    w.SetRankClearDate(next - 1, year, month);
}

}  // namespace game
