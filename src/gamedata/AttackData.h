#pragma once
// An attack of "attackData.txt": when and how often it hits, its damage, hit box and the
// reactions of an opponent hit on the ground or in the air.

#include <array>
#include <cstdint>

#include "core/String.h"
#include "gamedata/BaseData.h"
#include "gamedata/TableRow.h"

namespace game {

class AttackData : public BaseData {
public:
    static constexpr int32_t FLAG_INIT = 1;
    static constexpr int32_t RANGE_OX = 0, RANGE_OY = 1, RANGE_W = 2, RANGE_H = 3;
    static constexpr int32_t COLUMN_NUM = 13;

    tfw::String name_;
    int32_t atk_start_ = 0;
    int32_t atk_continue_ = 0;
    int32_t atk_atkNum_ = 0;
    int32_t atk_damage_ = 0;
    std::array<int32_t, 4> atk_range_{};
    int32_t atk_yarareGround_ = 0;
    int32_t atk_yarareAir_ = 0;

    AttackData() = default;
    explicit AttackData(const TableRow& row) { Load(row); }
    explicit AttackData(const tfw::String& line) : AttackData(TableRow(line)) {}
    void Load(const TableRow& row);
};

}  // namespace game
