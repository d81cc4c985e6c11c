/*
 * Loads tournaments, keeps their progress and derives the levels, rewards and opponents other code
 * asks for. Table columns give the base values, while tm_ holds the running counters (victories,
 * level rises, revenge) that the getters combine with them. The four ntm lists run in parallel,
 * one entry per opponent, and SetTmData replaces all of them together when it makes up an
 * exhibition opponent. Several methods read the other tables through GameTables::Current(), so
 * those must be bound first.
 */
#include "gamedata/TMData.h"

#include <algorithm>
#include <string>

#include "core/StreamUtil.h"
#include "gamedata/ActChara.h"
#include "gamedata/BaseGameData.h"
#include "gamedata/GameDataWorld.h"
#include "gamedata/GameUtil.h"
#include "gamedata/GuestData.h"
#include "gamedata/ItemData.h"
#include "gamedata/TableAccess.h"

namespace game {

using tfw::StreamUtil;

const std::array<tfw::String, 5> TMData::SUBPRIZEINFOTYPE_NAME = {"専門ｺｰﾅｰ", "お客さん", "ゲーム機",
                                                                  "優勝ﾄﾛﾌｨｰ", "満足"};

void TMData::Load(const TableRow& c) {
    c.Require(COLUMN_NUM);
    id_ = c.Int(0);
    name_ = c.Text(1);
    type_ = c.Int(2);
    rankUp_ = c.Int(3);
    trophy_ = c.Int(4);
    dispRank_ = c.Int(5);
    prize_ = c.Int(6);
    joinCost_ = c.Int(7);
    tmJoinPrizeLv_ = c.Int(8);
    addPopular_ = c.Int(9);
    ntmPlayerName_ = c.TextList(10);
    ntmGuestData_ = c.RefList(11, u"guestData.txt");
    ntmLv_ = c.IntList(12);
    ntmChara_ = c.RefList(13, u"battleChara.txt");
    entry_type_ = c.Int(14);
    entry_value_ = c.IntList(15);
    termsScript_appear = c.ReadScript(16);
    execsScript_appear_ = c.ReadScript(17);
    execsScript_prize_ = c.ReadScript(18);
    prizeGuest_ = c.Ref(19, u"guestData.txt", true);
    execsScript_pre_ = c.ReadScript(20);
    execsScript_win_ = c.ReadScript(21);
    execsScript_lose_ = c.ReadScript(22);
    explain_ = c.Text(23);
    explain2_ = c.Text(24);
    flag_ = c.Int(25);
    // Opponent k is entry k of all four lists, and the final's opponent 0 must exist.
    const size_t n = ntmPlayerName_.size();
    if (n == 0) c.Fail(10, u"a tournament needs at least one opponent");
    if (ntmGuestData_.size() != n || ntmLv_.size() != n || ntmChara_.size() != n)
        c.Fail(-1,
               u"the opponents' names, guests, levels and characters (columns 10 to 13) differ in number");
    // GetSubPrizeInfo reads s[1] of the heart and game statements, so a missing argument is
    // reported while the table loads. Empty statements are allowed and skipped.
    for (const ScriptStatement& s : execsScript_prize_) {
        if (s.empty()) continue;
        if ((s[0] == SCR_GUEST_GF_HEART || s[0] == SCR_PRIZE_GAME) && s.size() < 2)
            c.Fail(18, u"a heart or game prize statement needs its argument");
        if (s[0] == SCR_PRIZE_GAME) c.NoteRef(18, -1, s[1], u"tenantData.txt", false);
    }
}

void TMData::Init() {
    state_ = STATE_UNFINDED;
    new_ = false;
    meter_ = {0, METERLV_MIN};
    tm_.fill(0);
    ChangeTrophy(TROPHY_00_INIT);
}

void TMData::NewGame() {
    Init();
    if (Check(FLAG_INIT)) {
        state_ = STATE_FINDED;
        stateCnt_ = 0;
        new_ = false;
    }
}

void TMData::ChangeState(int32_t state) {
    ChangeStateBy(state, NewRule::LeavingZero);
}

void TMData::Serialize(tfw::OutputStream& out) const {
    WriteProgress(out, false);
    for (int32_t v : meter_)
        StreamUtil::WriteInt(out, v);
    for (int32_t v : tm_)
        StreamUtil::WriteInt(out, v);
    // popular_ has only 16 bits in the record, so a value beyond that range does not come back
    // unchanged. Deserialize must read the fields in exactly this order.
    WriteShortClamped(out, popular_);
}

void TMData::Deserialize(tfw::InputStream& in) {
    ReadProgress(in, false);
    for (int32_t& v : meter_)
        v = StreamUtil::ReadInt(in);
    for (int32_t& v : tm_)
        v = StreamUtil::ReadInt(in);
    popular_ = StreamUtil::ReadShort(in);
}

int32_t TMData::GetDispRank() const {
    return dispRank_ >= 0 ? dispRank_ : GuestData::GetTmCharaRankIndex(GetTMLv(0, false));
}

// Takes the middle of the rank's two heart values, rounded down for positive sums, plus 3 unless
// IsOneMatch() holds: a pair of 10 and 13 gives 11 or 14. A negative dispRank_ uses the entry for
// rank 0.
int32_t TMData::GetTournamentVictoryHeart() const {
    const auto& h = TMVICTORY_HEARTDATA[static_cast<size_t>(std::clamp(dispRank_, 0, 7))];
    return (h[0] + h[1]) / 2 + (IsOneMatch() ? 0 : 3);
}

// The first victory pays the full addPopular_. After that the share falls as the value grows: 19
// pays 50% (9), 30 pays 30% (9) and 40 pays 20% (8). The result is at least 1, and the product is
// taken in 64 bits so it cannot overflow.
int32_t TMData::GetTournamentVictoryAddPopular() const {
    const int32_t rate = tm_[TM_VICTORYNUM] < 1 ? 100 : addPopular_ > 39 ? 20 : addPopular_ < 20 ? 50 : 30;
    return std::max(Clamp(int64_t{addPopular_} * rate / 100, INT32_MIN, INT32_MAX), 1);
}

int32_t TMData::GetTournamentBossLv(int32_t lvIndex) const {
    return std::clamp(ElemAt(ntmLv_, lvIndex), 0, 1000);
}

// Unlike GetTournamentBossLv, this includes the accumulated rises. A base of 120 with 15 added
// gives 135, or 270 for display, since shown levels are doubled.
int32_t TMData::GetTMLv(int32_t index, bool isDisp) const {
    const int64_t v = int64_t{ElemAt(ntmLv_, index)} + tm_[TM_LVUP_ADD_SUM];
    return Clamp(isDisp ? v * 2 : v, INT32_MIN, INT32_MAX);
}

// Takes 10% of the first opponent's level plus 2% for each earlier rise, held between 10 and 40
// before the random part. Level 150 after 2 rises gives 150 * 14 / 100 = 21. Each call draws anew,
// so a caller needing one value must keep it.
int32_t TMData::GetTMLvUpAddValue() const {
    const int32_t base =
        Clamp(int64_t{ElemAt(ntmLv_, 0)} * (int64_t{tm_[TM_LVUPNUM]} * 2 + 10) / 100, 10, 40);
    return std::max(base + GameUtil::Random(7) - 3, 5);
}

// A revenge is open while fewer level rises than revenges are counted; exhibition and association
// tournaments have none.
bool TMData::IsRevenge() const {
    if (type_ == TYPE_EXHIBITION || type_ == TYPE_ASSCOCIATION) return false;
    return tm_[TM_LVUPNUM] < tm_[TM_REVENGENUM];
}

bool TMData::IsEntryAble(const GuestData& guest) const {
    const auto admits = [this](int32_t v) {
        return std::find(entry_value_.begin(), entry_value_.end(), v) != entry_value_.end();
    };
    switch (entry_type_) {
        case ENTRYTYPE_NONE:
            return true;
        case ENTRYTYPE_GENERATION:
            return admits(guest.generation_);
        case ENTRYTYPE_GENDER:
            return admits(guest.gender_);
        default:
            return false;
    }
}

// The comparison is strict, so a tournament month that is running now is passed over for the next
// one. After the last month the search wraps to the first entry.
int32_t TMData::GetTmMonth() const {
    const int32_t m = GameDataWorld::Current().GameMonth();
    for (int32_t month : TM_MONTH)
        if (month > m) return month;
    return TM_MONTH[0];
}

// The result is a reference to a buffer in this row, which the next call on the same row
// overwrites. Only the kind is reset to -1, so the other entries mean nothing until the kind has
// been checked. An association's trophy comes first, then a guest, then the first matching prize
// statement.
const std::array<int32_t, TMData::SUBPRIZEINFOIDX_MAX>& TMData::GetSubPrizeInfo() const {
    auto& info = subPrizeInfo_;
    info[SUBPRIZEINFOIDX_TYPE] = -1;
    if (type_ == TYPE_ASSCOCIATION) {
        // Without a trophy item there is no trophy to show: the kind stays -1.
        if (ItemData::itemData_trophy_)
            info = {SUBPRIZEINFOTYPE_TROPHY, 3, ItemData::itemData_trophy_->id_, 0};
        return info;
    }
    if (prizeGuest_ != -1) {
        info = {SUBPRIZEINFOTYPE_GUEST, 26, prizeGuest_, 0};
        return info;
    }
    for (const ScriptStatement& s : execsScript_prize_) {
        if (s.empty()) continue;
        const auto arg = [&s]() { return s.size() > 1 ? s[1] : 0; };
        if (s[0] == SCR_GUEST_GF_HEART) {
            info = {SUBPRIZEINFOTYPE_HEART, 18, 0, arg()};
            break;
        }
        if (s[0] == SCR_PRIZE_SPCORNER) {
            info = {SUBPRIZEINFOTYPE_SPCORNER, 29, 0, 0};
            break;
        }
        if (s[0] == SCR_PRIZE_GAME) {
            info = {SUBPRIZEINFOTYPE_GAMEDATA, 6,
                    RowRef(GameTables::Current().baseGameData_, arg(), "tenantData.txt").icon_, 0};
            break;
        }
    }
    return info;
}

// Searches from rank 6 downwards, so the highest association rank whose first opponent's level
// does not exceed the given level wins; 0 also covers finding none.
int32_t TMData::GetExhibitionLv(int32_t level) {
    const RowList<TMData>& rows = Rows(GameTables::Current().tmData_);
    for (int32_t rank = 6; rank >= 0; --rank)
        for (const auto& tm : rows)
            if (tm->type_ == TYPE_ASSCOCIATION && tm->dispRank_ == rank && !tm->ntmLv_.empty() &&
                tm->ntmLv_[0] <= level)
                return rank;
    return 0;
}

// All refusals come before the first write, so a false result leaves tm unchanged, though the
// level draw has already used the random generator.
bool TMData::SetTmData(TMData& tm) {
    const GameTables& t = GameTables::Current();
    int32_t top = 0;
    for (const auto& row : Rows(t.tmData_))
        if (row->tm_[TM_VICTORYNUM] >= 1 && !row->ntmLv_.empty()) top = std::max(top, row->ntmLv_[0]);
    // The level lies between half the strongest beaten first opponent and that opponent's full
    // level: a top of 101 draws from 52 values starting at 50, so 50 to 101. With no victories
    // yet, top is 0 and so is the level.
    const int32_t level = GameUtil::Random(top - top / 2 + 1) + top / 2;

    std::vector<const GuestData*> guests;
    for (const auto& g : Rows(t.guestData_))
        if (!g->tmExhibitionName_.empty()) guests.push_back(g.get());
    std::vector<const ActChara*> charas;
    for (const auto& a : Rows(t.actChara_))
        if (a->state_ == ActChara::STATE_FINDED) charas.push_back(a.get());

    if (tm.type_ == TYPE_GENERAL && tm.tm_[TM_VICTORYNUM] == 0) return false;
    // No candidate means no opponent: the caller offers none rather than drawing from nothing.
    if (guests.empty() || charas.empty()) return false;

    const GuestData& guest =
        *guests[static_cast<size_t>(GameUtil::Random(static_cast<int32_t>(guests.size())))];
    const auto& names = guest.tmExhibitionName_;
    const tfw::String name = names[static_cast<size_t>(GameUtil::Random(static_cast<int32_t>(names.size())))];
    // Each list gets exactly one entry, which keeps the equal lengths that Load demands.
    tm.ntmPlayerName_ = {name};
    tm.ntmGuestData_ = {guest.id_};
    tm.ntmLv_ = {level};
    tm.dispRank_ = GetExhibitionLv(level);
    const ActChara& chara =
        *charas[static_cast<size_t>(GameUtil::Random(static_cast<int32_t>(charas.size())))];
    tm.ntmChara_ = {chara.id_};
    return true;
}

}  // namespace game
