/*
 * Answers crane-prize questions straight from the loaded item table, giving no item, or no lack,
 * when the table, the id or the row is missing.
 */
#include "store/GameMachineWorld.h"

#include "gamedata/GameTables.h"
#include "gamedata/ItemData.h"

namespace game {

std::optional<GameMachineWorld::PrizeItem> GameMachineWorld::PrizeItemOf(int32_t id) {
    RowList<ItemData>* rows = GameTables::Current().itemData_;
    if (rows == nullptr || id < 0 || static_cast<size_t>(id) >= rows->size() || !(*rows)[static_cast<size_t>(id)])
        return std::nullopt;
    const ItemData& item = *(*rows)[static_cast<size_t>(id)];
    PrizeItem p;
    p.id = item.id_;
    p.ufoParam = item.ufoParam_;
    // A short parameter list falls back to the struct's defaults: kind -1 and amount 0.
    p.getKind = item.ufoItemGetParam_.size() > 0 ? item.ufoItemGetParam_[0] : -1;
    p.getAmount = item.ufoItemGetParam_.size() > 1 ? item.ufoItemGetParam_[1] : 0;
    p.haveNum = item.haveNum_;
    p.isAutoStock = item.isAutoStock_;
    p.lackPrize = item.IsLackPrize();
    return p;
}

// Must accept the same ids as PrizeItemOf; it skips building the whole item.
bool GameMachineWorld::LackPrizeOf(int32_t id) {
    RowList<ItemData>* rows = GameTables::Current().itemData_;
    if (rows == nullptr || id < 0 || static_cast<size_t>(id) >= rows->size() || !(*rows)[static_cast<size_t>(id)])
        return false;
    return (*rows)[static_cast<size_t>(id)]->IsLackPrize();
}

}  // namespace game
