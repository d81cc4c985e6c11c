/*
 * Keeps two kinds of data in one record: the columns of a table row, and the progress held in
 * winNum_ and isAchivePerfect_. The constructors taking a line or a row chain into one Load, so
 * both sources go through the same parsing.
 */
#pragma once
// A battle character of "battleChara.txt": strength, body sizes and looks, and its progress
// (unlocked, matches won, perfect win).

#include <cstdint>
#include <vector>

#include "core/InputStream.h"
#include "core/OutputStream.h"
#include "core/String.h"
#include "gamedata/BaseData.h"
#include "gamedata/GameTables.h"
#include "gamedata/TableRow.h"

namespace game {

class ActChara : public BaseData {
public:
    static constexpr int32_t FLAG_INIT = 1, FLAG_ATK02_TO_SP = 2, FLAG_BIG_AURA = 4;
    static constexpr int32_t STATE_UNFINDED = 0, STATE_FINDED = 1;
    static constexpr int32_t COLUMN_NUM = 14;

    tfw::String name_;
    int32_t attack_ = 0;
    int32_t deffence_ = 0;
    int32_t backImg_ = 0;
    int32_t nameLogoIndex_ = 0;
    int32_t height_ = 0;
    int32_t width_ = 0;
    int32_t sweat_height_ = 0;
    int32_t sweat_width_ = 0;
    // ActData::CheckTables demands at least five entries: three attacks, the special and the
    // guard.
    std::vector<tfw::String> assistFukidashi_;
    // ActData::CheckTables demands at least two entries, attack then special, neither of them
    // negative.
    std::vector<int32_t> costParsent_;
    int32_t shadowSize_ = 0;

    int32_t winNum_ = 0;
    bool isAchivePerfect_ = false;

    ActChara() = default;
    explicit ActChara(const TableRow& row) { Load(row); }
    explicit ActChara(const tfw::String& line) : ActChara(TableRow(line)) {}
    void Load(const TableRow& row);
    void NewGame();
    void ChangeState(int32_t state);
    void Serialize(tfw::OutputStream& out) const;
    void Deserialize(tfw::InputStream& in);
    static ActChara& GetActChara(int32_t charaId);
};

}  // namespace game
