/*
 * Tests tournament bonuses and hands out their prizes one window at a time. ChTMBonus finds the
 * first row that is due and pushes its window; GivePrize later pays it, marks it achieved and
 * calls ChTMBonus again, so the chain goes on until no row is due. The row's state_ is what keeps
 * a paid bonus from coming up again.
 */
#include "gamedata/TMBonusData.h"

#include <algorithm>
#include <string>

#include "gamedata/ActChara.h"
#include "gamedata/GameDataWorld.h"
#include "gamedata/GuestData.h"
#include "gamedata/ItemData.h"
#include "gamedata/TMData.h"
#include "gamedata/TableAccess.h"

namespace game {

void TMBonusData::Load(const TableRow& c) {
    c.Require(COLUMN_NUM);
    id_ = c.Int(0);
    name_ = c.Text(1);
    term_type_ = c.Int(2);
    term_value_ = c.Int(3);
    actChara_ = c.Int(4);
    prize_type_ = c.Int(5);
    prize_dataId_ = c.Int(6);
    prize_num_ = c.Int(7);
    flag_ = c.Int(8);
    // Only the first three conditions read actChara_, so only they have it checked as a reference.
    if (term_type_ >= TERMTYPE_00_WINNUM && term_type_ <= TERMTYPE_02_STRENGTH_S)
        c.NoteRef(4, -1, actChara_, u"battleChara.txt", false);
    if (prize_type_ == PRIZETYPE_ITEM) c.NoteRef(6, -1, prize_dataId_, u"item.txt", false);
}

void TMBonusData::NewGame() {
    state_ = STATE_UNFINDED;
    new_ = false;
    if (Check(FLAG_INIT)) state_ = STATE_FINDED;
}

void TMBonusData::ChangeState(int32_t state) {
    ChangeStateBy(state, NewRule::ZeroToOne, false);
}

void TMBonusData::Serialize(tfw::OutputStream& out) const {
    WriteProgress(out, false);
}

void TMBonusData::Deserialize(tfw::InputStream& in) {
    ReadProgress(in, false);
}

// The answer is computed afresh from the current tables and does not look at state_. An unknown
// condition type never holds.
bool TMBonusData::ChArchive() const {
    const GameTables& t = GameTables::Current();
    switch (term_type_) {
        case TERMTYPE_00_WINNUM:
            return RowRef(t.actChara_, actChara_, "battleChara.txt").winNum_ >= term_value_;
        case TERMTYPE_01_PERFECT:
            return RowRef(t.actChara_, actChara_, "battleChara.txt").isAchivePerfect_;
        case TERMTYPE_02_STRENGTH_S: {
            const auto& guests = Rows(t.guestData_);
            return std::any_of(guests.begin(), guests.end(), [this](const auto& g) {
                // The last index of RANK_VALUE is the required rank; one guest using this
                // character at that rank is enough.
                return g->tmUseChara_ == actChara_ &&
                       GuestData::GetTmCharaRankIndex(g->GetTmCharaEva()) ==
                           static_cast<int32_t>(GuestData::RANK_VALUE.size()) - 1;
            });
        }
        case TERMTYPE_03_ALLWIN: {
            const auto& tms = Rows(t.tmData_);
            // all_of is also true for an empty range, so a tournament table without rows would
            // satisfy this condition.
            return std::all_of(tms.begin(), tms.end(),
                               [](const auto& tm) { return tm->tm_[TMData::TM_VICTORYNUM] > 0; });
        }
        case TERMTYPE_04_LASTBOSS: {
            const auto& tms = Rows(t.tmData_);
            return std::any_of(tms.begin(), tms.end(), [](const auto& tm) {
                return tm->Check(TMData::FLAG_BACKBOSS) && tm->tm_[TMData::TM_VICTORYNUM] > 0;
            });
        }
        default:
            return false;
    }
}

// Pushing the window leaves the row's state alone, so a second call before GivePrize can push the
// same bonus again.
TMBonusData* TMBonusData::ChTMBonus() {
    for (const auto& row : Rows(GameTables::Current().tmBonusData_)) {
        if (row->state_ != STATE_ACHIVE && row->ChArchive()) {
            GameDataWorld::Current().PushWindow(WINDOW_TMBONUS, row->id_);
            return row.get();
        }
    }
    return nullptr;
}

void TMBonusData::GivePrize() {
    GameDataWorld& w = GameDataWorld::Current();
    if (prize_type_ == PRIZETYPE_ITEM) {
        ItemData& item = RowRef(GameTables::Current().itemData_, prize_dataId_, "item.txt");
        item.AddItem(prize_num_);
        w.AddPopupMessage(prize_num_ == 1 ? PUPID_GET_ITEM : PUPID_GET_ITEMS,
                          item.name_ + u"\t" + tfw::String::FromUtf8(std::to_string(prize_num_)));
    } else {
        w.AddHeart(prize_num_);
        w.AddPopupMessage(PUPID_GET_HEART, tfw::String::FromUtf8(std::to_string(prize_num_)));
    }
    // The state must change before the next search; otherwise a condition that still holds would
    // bring this same row up again.
    ChangeState(STATE_ACHIVE);
    ChTMBonus();
}

}  // namespace game
