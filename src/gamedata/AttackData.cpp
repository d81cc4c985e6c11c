/*
 * Fills an attack from one table row, asking for the full column count before reading the cells by
 * fixed position.
 */
#include "gamedata/AttackData.h"

namespace game {

void AttackData::Load(const TableRow& c) {
    c.Require(COLUMN_NUM);
    id_ = c.Int(0);
    name_ = c.Text(1);
    atk_start_ = c.Int(2);
    atk_continue_ = c.Int(3);
    atk_atkNum_ = c.Int(4);
    atk_damage_ = c.Int(5);
    // Columns 6 to 9 land in the order RANGE_OX, RANGE_OY, RANGE_W, RANGE_H.
    for (int i = 0; i < 4; ++i)
        atk_range_[static_cast<size_t>(i)] = c.Int(6 + i);
    atk_yarareGround_ = c.Int(10);
    atk_yarareAir_ = c.Int(11);
    flag_ = c.Int(12);
}

}  // namespace game
