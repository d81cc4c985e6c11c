/*
 * Loads the high-score challenge rows, carries their progress through new game, rank-up and save,
 * and works out targets, costs, scores and adviser lines. rank_ drives both the current target and
 * the entry cost, and LvUp raises it. The static lookups walk the row list of the current
 * GameTables and treat a null list as empty.
 */
#include "gamedata/HscData.h"

#include <algorithm>
#include <limits>
#include <string>

#include "core/Exception.h"
#include "core/StreamUtil.h"
#include "gamedata/BaseGameData.h"
#include "gamedata/GameTables.h"
#include "gamedata/StoreLinks.h"
#include "localisation/Language.h"

namespace game {

using tfw::StreamUtil;
using tfw::String;

void HscData::Load(const TableRow& row) {
    row.Require(COLUMNS);
    id_ = row.Int(0);
    name_ = row.Text(1);
    game_ = row.Ref(2, BaseGameData::TABLE, false);
    joinCost_init_ = row.Int(3);
    joinCost_add_ = row.Int(4);
    score_ = row.IntList(5);
    flag_ = row.Int(6);
    // GetPurposValue needs at least one target, so a row without any is refused here.
    if (score_.empty()) row.Fail(5, u"needs the target of rank 0 at least");
}

void HscData::NewGame() {
    state_ = STATE_UNFINDED;
    new_ = false;
    rank_ = RANKMIN;
    priScore_ = 0;
    if (Check(FLAG_INIT)) state_ = STATE_FINDED;
}

int32_t HscData::GetPurposValue() const {
    if (score_.empty()) throw tfw::InvalidOperationException(u"a challenge without targets");
    // Short lists are allowed: with 3 targets, ranks 2 to 5 all use index 2.
    const size_t last = score_.size() - 1;
    return score_[std::min(static_cast<size_t>(std::max(rank_, 0)), last)];
}

void HscData::LvUp() noexcept {
    // At rank 5 the rank stays put, but the missed total is still cleared.
    rank_ = std::min(rank_ + 1, RANKMAX);
    priScore_ = 0;
}

int32_t HscData::GetCost() const {
    // Summed in 64 bits and clamped at the end, so large table values can't wrap. Money mode at
    // rank 2 gives 30000; an unknown mode costs 0.
    int64_t cost = 0;
    if (COSTMODE == COSTMODE_HEART) {
        cost = int64_t{joinCost_init_} + int64_t{joinCost_add_} * rank_;
    } else if (COSTMODE == COSTMODE_MONEY) {
        cost = (int64_t{rank_} + 1) * 10000;
    }
    return static_cast<int32_t>(
        std::clamp<int64_t>(cost, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

int32_t HscData::GetHighScoreValue(int32_t paramEva) noexcept {
    int64_t low = 5;
    constexpr size_t rows = std::size(HSC_VALUE_DATA);
    // low is the score at the start of each range. For 120 the first two rows bring low to 60, and
    // the third gives 60 + 25 * 20 / 50 = 70.
    for (size_t i = 0; i < rows; ++i) {
        const int64_t from = HSC_VALUE_DATA[i][0], to = HSC_VALUE_DATA[i][1];
        const int64_t high = low + HSC_VALUE_DATA[i][2];
        if (paramEva < to || i == rows - 1) {
            const int64_t v = low + (high - low) * (paramEva - from) / (to - from);
            return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                            std::numeric_limits<int32_t>::max()));
        }
        low = high;
    }
    return 0;
}

int32_t HscData::GetCommentIndex(int32_t expectedTotal, int32_t target, int32_t random60) noexcept {
    // A target of 0 or less counts as 200 percent, which avoids the division. 80 against 100 with
    // a draw of 0 gives c = 50 and index 18; a higher c picks a lower index.
    int64_t r = target > 0 ? int64_t{expectedTotal} * 100 / target : 200;
    r = std::min<int64_t>(r, 200);
    const int64_t c = random60 + (r < 40 ? 10 : r - 30);
    if (c <= 39) return 19;
    if (c > 200) return 0;
    return static_cast<int32_t>(19 - 19 * (c - 40) / 160);
}

String HscData::HSC_NAME() { return tfw::Language::TranslateText(String(HSC_NAME_TEXT), true); }

bool HscData::IsExistNewMark() {
    if (!StoreLinks::Current().IsEventFlag(EVENTFLG_MENU_HIGHSCORE)) return false;
    RowList<HscData>* rows = GameTables::Current().hscData_;
    if (!rows) return false;
    return std::any_of(rows->begin(), rows->end(),
                       [](const std::unique_ptr<HscData>& r) { return r->state_ == STATE_FINDED && r->new_; });
}

void HscData::RemoveNewMark() {
    if (RowList<HscData>* rows = GameTables::Current().hscData_)
        for (const auto& r : *rows) r->new_ = false;
}

HscData* HscData::GetHscDataFromBaseGameData(const BaseGameData& kind) {
    RowList<HscData>* rows = GameTables::Current().hscData_;
    if (!rows) return nullptr;
    for (const auto& r : *rows)
        if (r->game_ == kind.id_) return r.get();
    return nullptr;
}

void HscData::Serialize(tfw::OutputStream& out) const {
    WriteProgress(out, false);
    WriteShortClamped(out, rank_);
    StreamUtil::WriteInt(out, priScore_);
}

void HscData::Deserialize(tfw::InputStream& in) {
    // Reads in the order Serialize writes. The rank check comes last, so the fields already hold
    // the read values when it throws.
    ReadProgress(in, false);
    rank_ = StreamUtil::ReadShort(in);
    priScore_ = StreamUtil::ReadInt(in);
    if (rank_ < RANKMIN || rank_ > RANKMAX) {
        throw tfw::FormatException(String::FromUtf8("rank " + std::to_string(rank_) + " is outside 0 to 5"));
    }
}

}  // namespace game
