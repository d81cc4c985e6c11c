#pragma once
// A tournament bonus of "tmBonusData.txt": a one-time reward for a tournament achievement, the
// test of its condition after each match and the chain of bonus windows.

#include <cstdint>

#include "core/InputStream.h"
#include "core/OutputStream.h"
#include "core/String.h"
#include "gamedata/BaseData.h"
#include "gamedata/TableRow.h"

namespace game {

class TMBonusData : public BaseData {
public:
    static constexpr int32_t TERMTYPE_00_WINNUM = 0, TERMTYPE_01_PERFECT = 1, TERMTYPE_02_STRENGTH_S = 2,
                             TERMTYPE_03_ALLWIN = 3, TERMTYPE_04_LASTBOSS = 4;
    static constexpr int32_t PRIZETYPE_HEART = 0, PRIZETYPE_ITEM = 1;
    static constexpr int32_t FLAG_INIT = 1;
    static constexpr int32_t STATE_UNFINDED = 0, STATE_FINDED = 1, STATE_ACHIVE = 2;
    /// The bonus window (pop-up type 42) and the popups of its prize.
    static constexpr int32_t WINDOW_TMBONUS = 42;
    static constexpr int32_t PUPID_GET_ITEM = 20, PUPID_GET_ITEMS = 21, PUPID_GET_HEART = 9;
    static constexpr int32_t COLUMN_NUM = 9;

    tfw::String name_;
    int32_t term_type_ = 0;
    int32_t term_value_ = 0;
    int32_t actChara_ = 0;
    int32_t prize_type_ = 0;
    int32_t prize_dataId_ = 0;
    int32_t prize_num_ = 0;

    TMBonusData() = default;
    explicit TMBonusData(const TableRow& row) { Load(row); }
    explicit TMBonusData(const tfw::String& line) : TMBonusData(TableRow(line)) {}
    void Load(const TableRow& row);
    void NewGame();
    void ChangeState(int32_t state);
    void Serialize(tfw::OutputStream& out) const;
    void Deserialize(tfw::InputStream& in);

    /// Whether the bonus's condition holds now.
    bool ChArchive() const;
    /// After a match: opens the bonus window for the first not yet achieved bonus whose
    /// condition holds (table order) and returns it; null when there is none.
    static TMBonusData* ChTMBonus();
    /// What the bonus window does at the end of its animation: gives the prize, marks the bonus
    /// achieved and looks for the next one.
    void GivePrize();
};

}  // namespace game
